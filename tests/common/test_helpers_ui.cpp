// The widget helpers: grid editing and sorting, column sums, clearing, required fields, the
// e-mail check and the date boxes.
#include "common/testing/testing.h"
#include "common/ui/fields.h"
#include "common/ui/helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The column count comes from the first row, so no later row may be longer. An empty list gives a
// grid without rows or columns, since value(0) then returns an empty list. The parent owns the
// grid.
QTableWidget* grid(QWidget* parent, const QList<QStringList>& rows)
{
    auto* g = new QTableWidget(int(rows.size()), rows.value(0).size(), parent);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) g->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    return g;
}

// A cell that has no item reads as empty text, so the result has one entry for each row of the
// grid.
QStringList column(QTableWidget* g, int c)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) out << (g->item(r, c) ? g->item(r, c)->text() : QString());
    return out;
}

} // namespace

class TestHelpersUi : public QObject {
    Q_OBJECT
private slots:
    void sums()
    {
        QWidget w;
        auto* g = grid(&w, {{"a", "1,50"}, {"b", "2,25"}});
        // 1,50 and 2,25 are added as money: 150 and 225 cents make 375.
        QCOMPARE(ui::sumGridColumn(g, 1), Money::fromCents(375));
        QLineEdit count, sum;
        ui::countAndSumColumn(g, 1, &count, &sum);
        QCOMPARE(count.text(), QStringLiteral("2"));
        QCOMPARE(sum.text(), QStringLiteral("3,75"));
    }

    void rowsMoveAndGo()
    {
        QWidget w;
        auto* g = grid(&w, {{"1"}, {"2"}, {"3"}});
        g->setCurrentCell(0, 0);
        ui::moveGridRow("cima", g);  // top: nothing
        QCOMPARE(column(g, 0), (QStringList {"1", "2", "3"}));
        ui::moveGridRow("baixo", g);
        QCOMPARE(column(g, 0), (QStringList {"2", "1", "3"}));
        // The current row moves along with its contents, so repeated calls carry the same row
        // further.
        QCOMPARE(g->currentRow(), 1);
        g->setCurrentCell(2, 0);
        ui::moveGridRow("baixo", g);  // bottom: nothing
        QCOMPARE(column(g, 0), (QStringList {"2", "1", "3"}));
        // The refused move left the current row at 2, so it is "3" that changes places with "1".
        ui::moveGridRow("cima", g);
        QCOMPARE(column(g, 0), (QStringList {"2", "3", "1"}));
        // Striped: first data row light blue, second white.
        QCOMPARE(g->item(0, 0)->background().color(), QColor(0xDE, 0xF7, 0xFE));
        QCOMPARE(g->item(1, 0)->background().color(), QColor(Qt::white));

        auto* one = grid(&w, {{"x"}});
        // No current cell was set on this grid, and its single row is removed all the same.
        ui::removeGridRow(one);
        QCOMPARE(one->rowCount(), 0);
    }

    void gridActions()
    {
        QWidget w;
        auto* g = grid(&w, {{"B", "10/01/2020"}, {"A", ""}, {"C", "05/01/2020"}});
        // The grid is remembered by the helpers, and the gridAction() calls below act on it
        // without naming it again.
        ui::setActionGrid(g, 0);
        // The current column is the one sorted, so it has to be set before action 5 (ascending) or
        // 6 (descending). An empty date comes first ascending and last descending.
        g->setCurrentCell(0, 1);
        ui::gridAction(5);
        QCOMPARE(column(g, 1), (QStringList {"", "05/01/2020", "10/01/2020"}));
        ui::gridAction(6);
        QCOMPARE(column(g, 1), (QStringList {"10/01/2020", "05/01/2020", ""}));
        // Whole rows move, not just the sorted cells: B still stands beside 10/01/2020 and A
        // beside the empty date.
        QCOMPARE(column(g, 0), (QStringList {"B", "C", "A"}));

        testing::PrompterScope prompter;
        g->setCurrentCell(1, 0);
        // Answers are queued before the action that asks, because the question is answered while
        // gridAction() runs.
        prompter->answer(ui::Answer::No);
        ui::gridAction(3);
        QCOMPARE(prompter->last(), QStringLiteral("Deseja retirar o item C da tabela?"));
        QCOMPARE(prompter->shown.last().title, QStringLiteral("Escolha"));
        QCOMPARE(g->rowCount(), 3);
        prompter->answer(ui::Answer::Yes);
        ui::gridAction(3);
        QCOMPARE(column(g, 0), (QStringList {"B", "A"}));
        // Action 8 adds a row without a question. Action 7 empties the grid, but not before a Yes.
        ui::gridAction(8);
        QCOMPARE(g->rowCount(), 3);
        prompter->answer(ui::Answer::No);
        ui::gridAction(7);
        QCOMPARE(g->rowCount(), 3);
        prompter->answer(ui::Answer::Yes);
        ui::gridAction(7);
        QCOMPARE(g->rowCount(), 0);
    }

    void formsAndFields()
    {
        QWidget form;
        form.setWindowTitle("Cadastro");
        auto* lay = new QVBoxLayout(&form);
        auto* name = new QLineEdit("Maria", &form);
        auto* list = new QComboBox(&form);
        list->addItems({"A", "B"});
        // The second entry is chosen so that the reset to -1 can be seen below.
        list->setCurrentIndex(1);
        auto* editable = new QComboBox(&form);
        editable->setEditable(true);
        editable->setEditText("livre");
        auto* flag = new QCheckBox(&form);
        flag->setChecked(true);
        // The casts give the braced list one element type; without them the loop does not compile.
        for (QWidget* x : {static_cast<QWidget*>(name), static_cast<QWidget*>(list), static_cast<QWidget*>(editable),
                           static_cast<QWidget*>(flag)})
            lay->addWidget(x);
        // Highlighting gives the normal pointer back, however many hourglasses were set.
        ui::hourglassCursor();
        // Qt stacks override cursors, so after two calls a single restore would still leave an
        // hourglass.
        ui::hourglassCursor();
        ui::highlightControl(name);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(name->selectedText(), QString("Maria"));
        ui::clearForm(&form);
        QVERIFY(name->text().isEmpty());
        // Clearing takes away the choice but keeps the entries of the list.
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->count(), 2);
        QVERIFY(editable->currentText().isEmpty());
        QVERIFY(!flag->isChecked());

        testing::PrompterScope prompter;
        // True means that the field is empty and the user was told, so a caller stops on true. The
        // message takes its title from the form.
        QVERIFY(ui::requireField(&form, name));
        QCOMPARE(prompter->last(), QStringLiteral("Preencha os campo(s) necessário(s)."));
        QCOMPARE(prompter->shown.last().title, QStringLiteral("Cadastro"));
        name->setText("x");
        QVERIFY(!ui::requireField(&form, name));

        // Only a Tab forward moves on.
        QVERIFY(!ui::focusIfTab(flag, Qt::BacktabFocusReason));
        QVERIFY(!ui::focusIfTab(flag, Qt::MouseFocusReason));
        QVERIFY(ui::focusIfTab(flag, Qt::TabFocusReason));
        ui::addWindowStyle(&form, Qt::WindowStaysOnTopHint);
        QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
        // Adding a style has to keep the flags already there, so the window flag must still be
        // set.
        QVERIFY(form.windowFlags() & Qt::Window);
    }

    // The handlers' program text: three for a box and a combo (its type-ahead before Enter), the
    // key press alone for a check box, each followed by an empty line.
    void eventCodeOfAForm()
    {
        QWidget form;
        // Object names become the class and handler names in the generated text, so each widget
        // needs one.
        form.setObjectName("Tela");
        (new QLineEdit(&form))->setObjectName("A1");
        auto* combo = new QComboBox(&form);
        combo->setObjectName("A2");
        combo->setEditable(true);
        (new QCheckBox(&form))->setObjectName("A3");
        QPlainTextEdit out;
        out.setPlainText("// gerado\n");
        ui::generateEventCode(&form, &out);
        const QString text = out.toPlainText();
        QVERIFY(text.startsWith("// gerado\nvoid Tela::A1_GotFocus()\n{\n    ui::highlightControl(A1);\n}\n\n"));
        // Three handlers for A1, three for A2 and one for A3 make seven closing braces, each
        // followed by an empty line.
        QCOMPARE(text.count("\n}\n\n"), 7);
        QVERIFY(text.indexOf("ui::comboAutoComplete(A2, keyAscii);") < text.indexOf("ui::focusNextField(A2);"));
        QVERIFY(text.contains("void Tela::A3_KeyPress(int& keyAscii)") && !text.contains("A3_GotFocus"));
    }

    void emailCheck()
    {
        testing::PrompterScope prompter;
        QVERIFY(!ui::checkEmail("  "));
        QCOMPARE(prompter->last(), QStringLiteral("O Email está em branco. Verifique."));
        // An address ending in .COM.br passes without a question, whatever its case.
        QVERIFY(ui::checkEmail("x@loja.COM.br"));
        prompter->answer(ui::Answer::Yes);
        // For this ending the user decides, and the answer is the return value: Yes gives true and
        // No gives false.
        QVERIFY(ui::checkEmail("x@loja.net"));
        QCOMPARE(prompter->last(), QStringLiteral("Este parece ser um Email inválido. Deseja prosseguir?"));
        prompter->answer(ui::Answer::No);
        QVERIFY(!ui::checkEmail("x@loja.net"));
    }

    void dateBoxes()
    {
        QLineEdit box;
        box.setText("010150");
        ui::expandShortYear(&box);
        QCOMPARE(box.text(), QStringLiteral("01/01/2050"));
        box.setText("310299");
        ui::expandShortYear(&box);
        // An impossible date, here 31 February, empties the box instead of leaving the typed
        // digits.
        QVERIFY(box.text().isEmpty());
    }

    void upperCaseAndEnter()
    {
        QLineEdit box;
        int key = 'a';
        QVERIFY(!ui::upperCaseEnterTab(&box, key));
        QCOMPARE(key, int('A'));
        key = 0xE7;  // ç
        // The accented letter has to change as well: in Latin-1 ç is 0xE7 and Ç is 0xC7, which a
        // conversion limited to a-z would miss.
        ui::upperCaseEnterTab(&box, key);
        QCOMPARE(key, 0xC7);
        key = 13;
        QVERIFY(ui::upperCaseEnterTab(&box, key));
        // Enter is used up: the key is set to 0 so that the box does not handle it again.
        QCOMPARE(key, 0);
    }

    void comboKeepsTypedCase()
    {
        QComboBox combo;
        combo.setEditable(true);
        combo.addItems({"CARTÃO", "Cheque", "Dinheiro"});
        // Adding entries to an empty combo box selects the first one, so the text has to be
        // cleared before typing is simulated.
        combo.setEditText("");
        int key = 'c';
        ui::comboAutoComplete(&combo, key);
        QCOMPARE(key, 0);
        // CARTÃO is the first entry that begins with c. The typed letter keeps its case, and the
        // rest is filled in and selected so that the next key replaces it. The key becomes 0
        // because the helper has already entered it.
        QCOMPARE(combo.currentText(), QStringLiteral("cARTÃO"));
        QCOMPARE(combo.lineEdit()->selectedText(), QStringLiteral("ARTÃO"));
    }
};

QTEST_MAIN(TestHelpersUi)
#include "test_helpers_ui.moc"
