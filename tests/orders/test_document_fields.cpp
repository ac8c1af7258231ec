// The document fields of the order and budget screens as the keyboard finds them: the colour on
// entering and leaving, where Enter goes, the boxes that take digits only, the carrier and seller
// completing on the budget screen only, and the products total that never shows empty.
#include "common/testing/plans.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "common/ui/fields.h"
#include "orders/ui/documentscreen.h"
#include "registries/core/people.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace orders;
using namespace testing;

namespace {

// Shows the page that holds the field and puts the focus there as a Tab would.
QWidget* focusField(DocumentScreen* s, const char* name)
{
    QWidget* w = child(s, name);
    auto* tabs = child<QTabWidget>(s, "SSTab1");
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(w)) tabs->setCurrentIndex(i);
    settle();
    w->setFocus(Qt::TabFocusReason);
    settle();
    return w;
}

QColor backOf(QWidget* w) { return w->palette().color(QPalette::Base); }

bool holdsFocus(QWidget* w)
{
    QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

} // namespace

class TestDocumentFields : public QObject {
    Q_OBJECT
    // One folder and one screen of each kind for every row: the rows only type and move.
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<PrompterScope> m_prompts;
    std::unique_ptr<DocumentScreen> m_order, m_budget;

    DocumentScreen* screen(bool order)
    {
        DocumentScreen* s = order ? m_order.get() : m_budget.get();
        s->activateWindow();
        if (!QTest::qWaitForWindowActive(s)) qWarning("window not active");
        return s;
    }

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<ProgramFolder>();
        m_prompts = std::make_unique<PrompterScope>();
        m_order = open<Pedido>();
        m_budget = open<ORCA>();
    }
    void cleanupTestCase()
    {
        m_order.reset();
        m_budget.reset();
        m_prompts.reset();
        m_folder.reset();
    }

    void colours_data()
    {
        QTest::addColumn<bool>("order");
        QTest::addColumn<QString>("field");
        for (bool order : {true, false})
            for (const char* f : {"NP", "A3", "VD", "A19", "A38", "A22", "A36", "A37", "A18"})
                QTest::addRow("%s %s", order ? "Pedido" : "ORCA", f) << order << QString::fromLatin1(f);
    }
    // Light yellow on entering (NP with its whole text selected), white again on leaving.
    void colours()
    {
        QFETCH(bool, order);
        QFETCH(QString, field);
        DocumentScreen* s = screen(order);
        QWidget* w = focusField(s, field.toLatin1().constData());
        QCOMPARE(backOf(w), ui::kFocusColour);
        if (field == QLatin1String("NP") && order) {
            auto* np = qobject_cast<QLineEdit*>(w);
            QCOMPARE(np->text(), QString("00001"));
            QCOMPARE(np->selectedText(), np->text());
        }
        child(s, field == QLatin1String("A19") ? "A38" : "A19")->setFocus(Qt::TabFocusReason);
        settle();
        QCOMPARE(backOf(w), QColor(Qt::white));
    }

    void enter_data()
    {
        QTest::addColumn<bool>("order");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("movesOn");
        for (bool order : {true, false}) {
            for (const char* f : {"NP", "A3", "VD", "A19", "A38", "A22", "A37", "A18", "Combo3", "RD"})
                QTest::addRow("%s %s", order ? "Pedido" : "ORCA", f) << order << QString::fromLatin1(f) << true;
            QTest::addRow("%s A36", order ? "Pedido" : "ORCA") << order << QStringLiteral("A36") << false;
        }
        for (const char* f : {"Combo1", "nro", "Text1", "Text2"})
            QTest::addRow("Pedido %s", f) << true << QString::fromLatin1(f) << true;
    }
    // Enter moves on from every field of the document but the observations, where it starts a
    // new line and Tab moves on.
    void enter()
    {
        QFETCH(bool, order);
        QFETCH(QString, field);
        QFETCH(bool, movesOn);
        DocumentScreen* s = screen(order);
        QWidget* w = focusField(s, field.toLatin1().constData());
        QVERIFY(holdsFocus(w));
        if (!movesOn) {
            qobject_cast<QPlainTextEdit*>(w)->clear();
            typeText(QApplication::focusWidget(), "UM");
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        QCOMPARE(holdsFocus(w), !movesOn);
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == s);
        if (movesOn) return;
        typeText(QApplication::focusWidget(), "DOIS");
        QCOMPARE(qobject_cast<QPlainTextEdit*>(w)->toPlainText(), QString("UM\nDOIS"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        QVERIFY(!holdsFocus(w));
        QCOMPARE(qobject_cast<QPlainTextEdit*>(w)->toPlainText(), QString("UM\nDOIS"));
    }

    void digits_data()
    {
        QTest::addColumn<bool>("order");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Pedido NP") << true << "NP" << "123";
        QTest::newRow("ORCA NP") << false << "NP" << "123";
        QTest::newRow("Pedido nro") << true << "nro" << "123";
        QTest::newRow("Pedido Text1") << true << "Text1" << "123";
        QTest::newRow("Pedido Text2 takes any key") << true << "Text2" << "1A2-3";
    }
    // Only digits and Backspace pass in the number boxes.
    void digits()
    {
        QFETCH(bool, order);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        DocumentScreen* s = screen(order);
        auto* box = qobject_cast<QLineEdit*>(focusField(s, field.toLatin1().constData()));
        box->selectAll();
        typeText(box, "1A2-39");
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text().toUpper(), shown);
    }

    void completion_data()
    {
        QTest::addColumn<bool>("order");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ORCA A37 completes") << false << "A37" << "TRANSPORTES SUL";
        QTest::newRow("ORCA A18 completes") << false << "A18" << "TRANSPORTES SUL";
        QTest::newRow("Pedido A37 as typed") << true << "A37" << "TRA";
        QTest::newRow("Pedido A18 as typed") << true << "A18" << "TRA";
    }
    // The budget screen completes the carrier and the seller from their lists; the order screen
    // takes what is typed, and Enter moves on from both.
    void completion()
    {
        QFETCH(bool, order);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        DocumentScreen* s = screen(order);
        auto* box = qobject_cast<QComboBox*>(child(s, field.toLatin1().constData()));
        box->addItems({"ANA", "TRANSPORTES SUL", "TRAVESSA"});
        focusField(s, field.toLatin1().constData());
        box->lineEdit()->selectAll();
        typeText(QApplication::focusWidget(), "TRA");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        QVERIFY(!holdsFocus(box));
        QCOMPARE(box->currentText(), shown);
    }

    void enterOrder_data()
    {
        QTest::addColumn<bool>("order");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("walk");
        const QStringList block{"A1", "a2", "A4", "A6", "A8", "A9", "A10", "A11", "A12", "A13", "A14", "A23", "A24"};
        const QStringList right{"Combo2", "A3", "A22", "NP", "Grid2"};
        QTest::newRow("Pedido customer page") << true << "A1" << block + QStringList{"A25"} + right;
        // The budget's number stands above its tabs.
        QTest::newRow("ORCA customer page") << false << "A1" << block + QStringList{"Combo2", "A3", "A22", "Grid2"};
        const QStringList extra{"A19", "A15", "A37", "A38", "A36"};
        QTest::newRow("Pedido additional data") << true << "A19" << extra;
        QTest::newRow("ORCA additional data") << false << "A19" << extra;
    }
    // Enter walks each page in the order the form is filled, down the customer block, then the
    // document's own column; on the additional data it stops in the observations.
    void enterOrder()
    {
        QFETCH(bool, order);
        QFETCH(QString, start);
        QFETCH(QStringList, walk);
        DocumentScreen* s = screen(order);
        focusField(s, start.toLatin1().constData());
        QStringList names;
        for (QWidget* w : enterWalk(s, 60)) names << w->objectName();
        QCOMPARE(names, walk);
    }

    // Leaving the seller looks its commission up on the order screen only ("0" for a seller
    // without one); leaving the type with "ORD.COMPRA" makes the name box offer and complete the
    // suppliers, and another type afterwards keeps them.
    void leaving()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        QVERIFY(fillTable(registries::kEmployeeFile, "SALA", 2, [](int i) {
            return QVariantMap{{"X2", i ? "PAULO" : "BEATRIZ"}, {"X9", i ? "" : "7,5"}};
        }));
        QVERIFY(fillTable(registries::kSupplierFile, "CLI", 1, [](int) {
            return QVariantMap{{"A1", "0001"}, {"A2", "LENTES DO SUL"}};
        }));
        auto budget = open<ORCA>();
        focusField(budget.get(), "A18");
        fill(budget.get(), "A18", "BEATRIZ");
        QCOMPARE(textOf(budget.get(), "A46"), QString("0,00"));
        auto order = open<Pedido>();
        for (const auto& [seller, pct] : {std::pair{"BEATRIZ", "7,5"}, std::pair{"PAULO", "0"}}) {
            focusField(order.get(), "A18");
            fill(order.get(), "A18", seller);
            QCOMPARE(textOf(order.get(), "A46"), QString(pct));
        }
        auto* names = child<QComboBox>(order.get(), "A1");
        for (const char* type : {"ORD.COMPRA", "PEDIDO"}) {
            focusField(order.get(), "Combo1");
            child<QComboBox>(order.get(), "Combo1")->setCurrentText(type);
            pressEnter(QApplication::focusWidget());
            QCOMPARE(names->count(), 1);
            QCOMPARE(names->itemText(0), QString("LENTES DO SUL"));
        }
        focusField(order.get(), "A1");
        names->lineEdit()->selectAll();
        typeText(QApplication::focusWidget(), "LEN");
        QCOMPARE(names->currentText(), QString("LENTES DO SUL"));
    }

    // The products total shows "0,00" whenever its text becomes empty, on both screens.
    void totalNeverEmpty()
    {
        for (bool order : {true, false}) {
            DocumentScreen* s = screen(order);
            auto* total = child<QLineEdit>(s, "TL");
            QCOMPARE(total->text(), QString("0,00"));
            total->setText("12,00");
            total->clear();
            QCOMPARE(total->text(), QString("0,00"));
            click(s, "Command4");
            QCOMPARE(total->text(), QString("0,00"));
        }
    }
};

QTEST_MAIN(TestDocumentFields)
#include "test_document_fields.moc"
