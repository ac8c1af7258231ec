// The tooling model registry, worked from its screen as a user would.
#include "products/core/tooling.h"
#include "products/ui/produto.h"
#include "registries/core/customer.h"

#include "common/db.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"

#include <QApplication>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace products;
using testing::child;
using testing::click;
using testing::fill;
using testing::textOf;

namespace {

// Counts through the registry, not the grid, so a search that narrows the screen does not change
// the figure.
int rows() { return modelCount(); }

// First column of the grid, top to bottom, so one comparison checks both which models a search
// kept and the order they are shown in.
QStringList gridNumbers(QWidget* s) { return testing::gridColumn(s, "DBGrid1", 0); }

} // namespace

// Each slot makes its own program folder and prompter before it opens the screen, so no slot
// depends on rows or answers left by another. Widgets are reached by object name and driven by
// typing and clicks; the outcome is then read back through `loadModel`, `modelCount` or the table
// itself.
class TestProduto : public QObject {
    Q_OBJECT
private slots:
    void saveTwiceKeepsOneRowInCapitals()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        // The customer is registered first, so the name typed in E5 further down belongs to one
        // that exists.
        registries::CustomerForm f;
        f["A1"] = "Fundição Alvorada";
        QVERIFY(registries::saveCustomer(f, {}).result.ok);
        auto s = testing::open<PRODUTO>();
        QCOMPARE(textOf(s.get(), "E3"), QString("0,00"));
        QCOMPARE(textOf(s.get(), "E4"), QDate::currentDate().toString("dd/MM/yyyy"));

        // Saving the untouched screen is refused for the blank number alone: the value and date
        // already hold their defaults.
        click(s.get(), "SSCommand1");
        QCOMPARE(prompter->last(), QString("O campo [Código], não pode ficar em branco."));
        QCOMPARE(rows(), 0);

        fill(s.get(), "E1", "Mod-7");
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("E2"));   // Enter moves on in screen order
        fill(s.get(), "E2", "tampa de válvula");
        fill(s.get(), "E3", "1250,5");
        fill(s.get(), "E4", "31022024");   // no such date: today
        child<QComboBox>(s.get(), "E5")->setEditText("Fundição Alvorada");
        child<QComboBox>(s.get(), "E16")->setEditText("alumínio");
        fill(s.get(), "E11", "4");
        fill(s.get(), "e21", "12,50 kg");
        QCOMPARE(textOf(s.get(), "E4"), QDate::currentDate().toString("dd/MM/yyyy"));
        click(s.get(), "SSCommand1");
        QCOMPARE(prompter->last(), QString("Operação realizada com sucesso."));
        QCOMPARE(textOf(s.get(), "E2"), QString("tampa de válvula"));   // the screen keeps the model as typed

        // Saved again, in other letters: the same row is edited.
        fill(s.get(), "E1", "MOD-7");
        // E13 comes back exactly as typed, "3,2", whereas E3 is reformatted from "1250,5" to
        // "1.250,50".
        fill(s.get(), "E13", "3,2");
        click(s.get(), "SSCommand1");
        QCOMPARE(rows(), 1);
        // The lookup ignores case: "mod-7" finds the row stored as "Mod-7". The result is tested
        // before it is dereferenced below.
        const auto m = loadModel("mod-7");
        QVERIFY(m);
        QCOMPARE(m->value("e1"), QString("Mod-7"));   // as first typed
        QCOMPARE(m->value("e2"), QStringLiteral("TAMPA DE VÁLVULA"));
        QCOMPARE(m->value("e5"), QStringLiteral("FUNDIÇÃO ALVORADA"));
        QCOMPARE(m->value("e16"), QStringLiteral("ALUMÍNIO"));
        QCOMPARE(m->value("e3"), QString("1.250,50"));
        QCOMPARE(m->value("e13"), QString("3,2"));
        QCOMPARE(m->value("e21"), QString("12,50 KG"));
        // Reads the row past the formatting of `loadModel`: the value is a whole number of
        // ten-thousandths, 1250,5 x 10000 = 12505000, and the date is ISO text.
        const auto raw = db::selectRows(kToolingFile, "SELECT e6, e3, e4 FROM ESTO");
        QCOMPARE(raw->first().value("e6").toString(), QString(""));
        QCOMPARE(raw->first().value("e3").toLongLong(), 12505000LL);
        QCOMPARE(raw->first().value("e4").toString(), QDate::currentDate().toString(Qt::ISODate));

        // Novo clears; leaving E1 with the number loads the model in capitals.
        click(s.get(), "SSCommand2");
        QCOMPARE(textOf(s.get(), "E2"), QString());
        QCOMPARE(textOf(s.get(), "E3"), QString("0,00"));
        fill(s.get(), "E1", "mod-7");
        QCOMPARE(textOf(s.get(), "E2"), QStringLiteral("TAMPA DE VÁLVULA"));
        QCOMPARE(textOf(s.get(), "E1"), QString("Mod-7"));
        QCOMPARE(textOf(s.get(), "E11"), QString("4"));

        // Deleting an unknown number only clears the screen; a known one goes.
        fill(s.get(), "E1", "NAO-EXISTE");
        // An answer is queued before the click that raises the question, and it does not carry
        // over: this Yes no longer counts at the unanswered delete below.
        prompter->answer(ui::Answer::Yes);
        click(s.get(), "SSCommand5");
        QCOMPARE(rows(), 1);
        QCOMPARE(textOf(s.get(), "E1"), QString());
        fill(s.get(), "E1", "Mod-7");
        // No leaves the model on the screen as well as in the table, so the next click asks about
        // it again without a reload.
        click(s.get(), "SSCommand5");   // unanswered: No
        QCOMPARE(rows(), 1);
        prompter->answer(ui::Answer::Yes);
        click(s.get(), "SSCommand5");
        QCOMPARE(prompter->last(), QStringLiteral("Deseja realmente apagar este cadastro (Mod-7 - TAMPA DE VÁLVULA)?"));
        QCOMPARE(rows(), 0);
    }

    // A model changed or deleted at another station after it was loaded is not written over
    // without a word.
    void staleSaveAsksOrSays()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        QVERIFY(saveModel({{"e1", "10"}, {"e2", "POLIA"}}).ok);
        auto s = testing::open<PRODUTO>();
        fill(s.get(), "E1", "10");
        QCOMPARE(textOf(s.get(), "E2"), QString("POLIA"));
        // Stands for the other station: it goes straight to the registry, so the screen still
        // holds POLIA as loaded when it comes to save.
        QVERIFY(saveModel({{"e1", "10"}, {"e2", "POLIA NOVA"}}).ok);
        fill(s.get(), "E11", "4");
        // No must drop the whole save, so both the other station's name and the still empty e11
        // are checked.
        prompter->answer(ui::Answer::No);
        click(s.get(), "SSCommand1");
        QCOMPARE(prompter->messages(), QStringList{db::kChangedMeanwhile});
        QCOMPARE(loadModel("10")->value("e2"), QString("POLIA NOVA"));
        QCOMPARE(loadModel("10")->value("e11"), QString());
        // Forgets the earlier question, so the exact list compared below can hold only what the
        // next save says.
        prompter->clear();
        // With the row gone, the save must not insert it again as a new model; hence the count of
        // zero at the end.
        QVERIFY(deleteModel("10").ok);
        click(s.get(), "SSCommand1");
        QCOMPARE(prompter->messages(), QStringList{kDeletedModel});
        QCOMPARE(rows(), 0);
    }

    // A value that does not read is refused by its caption, with the focus in it; nothing stored.
    void unreadableValueIsRefused()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        auto s = testing::open<PRODUTO>();
        fill(s.get(), "E1", "55");
        // The space in "1 250,00" is what makes the value unreadable. The message names the field
        // by its caption, VALOR, not by E3.
        testing::paste(s.get(), "E3", "1 250,00");
        click(s.get(), "SSCommand1");
        QCOMPARE(prompter->messages(), QStringList{"Valor inválido: VALOR."});
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("E3"));
        QCOMPARE(rows(), 0);
    }

    void searchesNarrowAndDoubleClickLoads()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        // Saved in number order, which differs from name order, so the first grid check proves the
        // sorting. Two names contain "50%", but only model 30 starts with it.
        for (const auto& [number, name, customer] : QList<std::tuple<QString, QString, QString>>{
                 {"10", "POLIA", "ACME"}, {"11", "POLIA 50% MAIOR", "ACME"}, {"20", "PORCA", "BETA"},
                 {"30", "50% DESCONTO", "BETA"}}) {
            QVERIFY(saveModel({{"e1", number}, {"e2", name}, {"e5", customer}}).ok);
        }
        auto s = testing::open<PRODUTO>();
        QCOMPARE(gridNumbers(s.get()), QStringList({"30", "10", "11", "20"}));   // in name order
        auto* tabs = child<QTabWidget>(s.get(), "SSTab1");
        tabs->setCurrentIndex(1);
        QWidget* byName = child(s.get(), "Text1");
        byName->setFocus();
        // Typing adds to what is in the box, so the searches are "p", "poli" and "polia 50%",
        // matched from the start of the name whatever the case.
        testing::typeText(byName, "p");
        QCOMPARE(gridNumbers(s.get()), QStringList({"10", "11", "20"}));
        testing::typeText(byName, "oli");
        QCOMPARE(gridNumbers(s.get()), QStringList({"10", "11"}));
        testing::typeText(byName, "a 50%");
        QCOMPARE(gridNumbers(s.get()), QStringList({"11"}));
        // "%" is a plain character: it matches only itself.
        child<QLineEdit>(s.get(), "Text1")->clear();
        // No name starts with "%", so the grid is empty; as an SQL wildcard it would have matched
        // all four.
        testing::typeText(byName, "%");
        QCOMPARE(gridNumbers(s.get()), QStringList());

        // The "%" is still in the name box, yet 10 and 11 appear: the latest search replaces the
        // earlier one instead of adding to it.
        QWidget* byNumber = child(s.get(), "MaskEdBox1");
        byNumber->setFocus();
        testing::typeText(byNumber, "1");
        QCOMPARE(gridNumbers(s.get()), QStringList({"10", "11"}));

        // Typing a name on the first tab narrows the grid too.
        tabs->setCurrentIndex(0);
        QWidget* name = child(s.get(), "E2");
        name->setFocus();
        testing::typeText(name, "PO");
        QCOMPARE(gridNumbers(s.get()), QStringList({"10", "11", "20"}));

        // The customer search, then a double click on a row loads it on the first tab.
        child<QComboBox>(s.get(), "E5")->setEditText("bet");
        // "bet" is enough to find BETA. Model 30 is listed although E2 still says "PO", so the
        // customer search stands alone too.
        click(s.get(), "Command1");
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(gridNumbers(s.get()), QStringList({"30", "20"}));
        auto* grid = child<QTableWidget>(s.get(), "DBGrid1");
        // Rows count from zero in the narrowed grid, so row 1 is model 20; in the full list it
        // would be 10. The column is not the number's, as a double click anywhere on the row has
        // to load it.
        emit grid->cellDoubleClicked(1, 2);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(textOf(s.get(), "E1"), QString("20"));
        QCOMPARE(textOf(s.get(), "E2"), QString("PORCA"));
        QCOMPARE(textOf(s.get(), "E5"), QString("BETA"));
    }
};

QTEST_MAIN(TestProduto)
#include "test_produto.moc"
