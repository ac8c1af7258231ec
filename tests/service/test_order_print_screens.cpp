// The print screens of a service order as the shop uses them: the papers of the opening screen
// (the order handed over as shown), the observations, the label's questions, the print menu
// without a consulted order, its period screens and the individual print's Cancel.
#include "common/core/instance.h"
#include "common/db.h"
#include "common/testing/reports.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "common/ui/screens.h"
#include "orderfixtures.h"
#include "orders/core/documents.h"
#include "service/ui/abreos.h"
#include "service/ui/orderprints.h"

#include <QApplication>
#include <QRadioButton>
#include <QTimer>

using namespace service;
using namespace testing;

namespace {

OrderTexts shownOrder(const QString& number)
{
    return {{"CODIGO", number}, {"O1", "MARIA"}, {"O2", "10/12/2026"}, {"O11", "BALCÃO"}, {"O13", "IMPRESSORA"},
            {"O15", ""}, {"Text1", "LX-300"}, {"SERVI", "Limpeza"}};
}

QString storeOrder()
{
    OrderTexts f = shownOrder({});
    f.remove("CODIGO");
    return saveOpening(f, orders::kNetworkMode, false).number;
}

int workRows(const QString& file, const QString& table)
{
    return db::selectText(file, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE INSTANCE = ?").arg(table),
                          {workrows::instanceId()})
        .toInt();
}

// Runs check on the modal screen the next command opens, then closes it.
void onNextModal(std::function<void(QWidget*)> check, int tries = 200)
{
    QTimer::singleShot(10, [check, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (tries > 0) onNextModal(check, tries - 1);
            else QFAIL("no modal screen opened");
            return;
        }
        check(modal);
        modal->close();
    });
}

} // namespace

class TestOrderPrintScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerPrintScreens(); }

    // "Impressão" of the opening screen hands its order over: the date box gets the order date.
    void openingHandsTheOrderOver()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<Abreos>();
        fill(s.get(), "O1", "MARIA");
        QString date;
        onNextModal([&](QWidget* m) { date = m->findChild<QLineEdit*>("A3")->text(); });
        click(s.get(), "Command2");
        QCOMPARE(date, textOf(s.get(), "O2"));
    }

    // "Dados" loads its texts under the hourglass and is then worked with the normal pointer.
    void observationsOpenWithTheNormalPointer()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<Abreos>();
        bool opened = false;
        const QCursor* pointer = nullptr;
        onNextModal([&](QWidget* m) {
            opened = m->objectName() == "DADOS";
            pointer = QApplication::overrideCursor();
        });
        click(s.get(), "Command37");
        QVERIFY(opened);
        QCOMPARE(pointer, nullptr);
    }

    // Model 1 asks the preview question and runs OS3 on this instance's row; the back side runs
    // at once in the preview; an order not stored is said and nothing runs; the text receipt
    // answered No prints nothing.
    void papersOfTheOpeningScreen()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        ReportRuns runs;
        const QString number = storeOrder();
        auto s = open<IMPEOS>();
        s->setOrder(shownOrder(number));
        QCOMPARE(textOf(s.get(), "A3"), QString("10/12/2026"));
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command3");
        QCOMPARE(prompts->last(), QString("Deseja visualizar a impressão?"));
        QCOMPARE(runs.list.size(), 1);
        QCOMPARE(runs.list[0].layout, QString("OS3"));
        QCOMPARE(runs.list[0].output, report::Output::Preview);
        QCOMPARE(workRows(kOrderPrintFile, kOrderPrintTable), 1);

        prompts->clear();
        click(s.get(), "Command5");
        QVERIFY(prompts->shown.isEmpty());
        QCOMPARE(runs.list.size(), 2);
        QCOMPARE(runs.list[1].layout, QString("verso"));

        s->setOrder(shownOrder("00999"));
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), kOrderNotFound);
        QCOMPARE(runs.list.size(), 2);

        prompts->answer(ui::Answer::No);
        click(s.get(), "Command2");
        QCOMPARE(prompts->last(), kConfirmPrint);
        QVERIFY(!QDir(folder.path() + "/Impressos").exists() || QDir(folder.path() + "/Impressos").isEmpty());
    }

    // Both texts confirmed: the message, and the screen opened again shows them.
    void observations()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        {
            auto s = open<DADOS>();
            child<QPlainTextEdit>(s.get(), "A1")->setPlainText("Retirar em 30 dias.");
            child<QPlainTextEdit>(s.get(), "A2")->setPlainText("Garantia de 90 dias.");
            click(s.get(), "Command1");
            QCOMPARE(prompts->last(), kObservationsSaved);
        }
        auto again = open<DADOS>();
        QCOMPARE(textOf(again.get(), "A1"), QString("Retirar em 30 dias."));
        QCOMPARE(textOf(again.get(), "A2"), QString("Garantia de 90 dias."));
    }

    // Texts that could not be read are never written over: after a failed opening "&CONFIRMA"
    // stores nothing and says so; texts another station changed meanwhile are written over only
    // on Yes.
    void observationsUnreadAreNotStored()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        const auto put = [](const QString& receipt, const QString& form) {
            servicetests::exec(kObservationsFile, "UPDATE C17 SET A1 = ?, A2 = ? WHERE CODIGO = '1'", {receipt, form});
        };
        put("Retirar em 30 dias.", "Garantia de 90 dias.");
        const auto stored = [] { return *printObservations(); };
        {
            std::unique_ptr<DADOS> s;
            {
                FileLock lock(kObservationsFile);
                QVERIFY(lock.ok());
                s = open<DADOS>();
            }
            QCOMPARE(prompts->messages(), QStringList{"Operação não realizada."});
            QCOMPARE(textOf(s.get(), "A1"), QString());
            click(s.get(), "Command1");
            QVERIFY(prompts->last() != kObservationsSaved);
            QCOMPARE(stored().receipt, QString("Retirar em 30 dias."));
            QCOMPARE(stored().orderForm, QString("Garantia de 90 dias."));
        }
        prompts->clear();
        auto s = open<DADOS>();
        child<QPlainTextEdit>(s.get(), "A1")->setPlainText("Retirar em 60 dias.");
        put("Outra estação", "Garantia de 90 dias.");
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), db::kChangedMeanwhile);
        QCOMPARE(stored().receipt, QString("Outra estação"));
    }

    // The graphic label: an order not stored is said without a question; a stored one is asked
    // before its empty serial is said; with a serial it runs etx on that order only.
    void labelQuestions()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        ReportRuns runs;
        auto s = open<etix>();
        s->setOrder(shownOrder("00999"));
        click(s.get(), "Command1");
        QCOMPARE(prompts->messages(), QStringList{kLabelNotStored});

        const QString number = storeOrder();
        prompts->clear();
        s->setOrder(shownOrder(number));
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command1");
        QCOMPARE(prompts->messages(), (QStringList{kLabelQuestion, kLabelSerialMissing}));
        QVERIFY(runs.list.isEmpty());

        OrderTexts withSerial = shownOrder(number);
        withSerial["O15"] = "SN-1";
        s->setOrder(withSerial);
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command1");
        QCOMPARE(runs.list.size(), 1);
        QCOMPARE(runs.list[0].layout, QString("etx"));
        QCOMPARE(runs.list[0].formula, QString("{OS.CODIGO} = '%1'").arg(number));
        // The label prints the stored order (its serial, the number when none was typed).
        QVERIFY(reportText(runs.list[0]).contains("O.S. Nº " + number));
    }

    void menuWithoutOrder_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("message");
        QTest::newRow("01") << "Option1" << "Antes da impressão, faça a consulta da O.S.";
        QTest::newRow("02") << "Option11" << "Antes de enviar, faça a consulta da O.S.";
    }

    // Options 01 and 02 with no order consulted: their message, the menu closes, nothing opens.
    void menuWithoutOrder()
    {
        QFETCH(QString, option);
        QFETCH(QString, message);
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<IMPEOSF>();
        QVERIFY(child<QRadioButton>(s.get(), "Option1")->isChecked());
        child<QRadioButton>(s.get(), qPrintable(option))->setChecked(true);
        const QStringList before = ui::requestedNames();
        click(s.get(), "Command1");
        QCOMPARE(prompts->messages(), QStringList{message});
        QVERIFY(!s->isVisible());
        QCOMPARE(ui::requestedNames(), before);
    }

    // The period options set the heading (05 without a blank after the comma) and only the lists
    // their report needs; a missing selection is said and nothing prints.
    void periodScreens()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        ReportRuns runs;
        auto s = open<IMPEOSF>();
        child<QRadioButton>(s.get(), "Option2")->setChecked(true);
        onNextModal([&](QWidget* m) {
            QCOMPARE(m->findChild<QLabel*>("X")->text(), QString("> RELATÓRIO DE O.S. POR PERÍODO,CLIENTE E POSIÇÃO"));
            QVERIFY(m->findChild<QWidget*>("A1")->isEnabled());
            QVERIFY(m->findChild<QWidget*>("A4")->isEnabled());
            const QDate today = QDate::currentDate();
            QCOMPARE(textOf(m, "A2"), QDate(today.year(), today.month(), 1).toString("dd/MM/yyyy"));
            QCOMPARE(textOf(m, "A3"), today.toString("dd/MM/yyyy"));
            QCOMPARE(textOf(m, "Combo1"), QString("PELA EMISSÃO"));
            click(m, "Command1");
            QCOMPARE(prompts->last(), QString("Selecione o cliente antes."));
            QVERIFY(runs.list.isEmpty());
        });
        click(s.get(), "Command1");
        QVERIFY(s->isVisible());  // the menu stays open

        child<QRadioButton>(s.get(), "Option4")->setChecked(true);
        onNextModal([&](QWidget* m) {
            QCOMPARE(m->findChild<QLabel*>("X")->text(), QString("> RELATÓRIO DE O.S. POR PERÍODO"));
            QVERIFY(!m->findChild<QWidget*>("A1")->isEnabled());
            QVERIFY(!m->findChild<QWidget*>("A4")->isEnabled());
            prompts->answer(ui::Answer::Cancel);
            click(m, "Command1");
            QCOMPARE(prompts->last(), QString("Deseja visualizar a impressão?"));
        });
        click(s.get(), "Command1");
        QVERIFY(runs.list.isEmpty());
    }

    // The individual print: Cancel prints nothing but the table holds the new rows.
    void individualCancel()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        ReportRuns runs;
        ClosingSheet sheet;
        sheet.number = storeOrder();
        sheet.header = shownOrder(sheet.number);
        sheet.warrantyEnd = "10/03/2027";
        sheet.partLines << PartLine{1, "P1", "Fonte", "UN", Money::fromReais(10), Money::fromReais(10)};
        auto s = open<Impeos2>();
        s->setOrder(sheet);
        QCOMPARE(textOf(s.get(), "TT"), QString("ORD. DE SERVIÇO"));
        prompts->answer(ui::Answer::Cancel);
        pressKey(child(s.get(), "TT"), Qt::Key_F1);
        QCOMPARE(prompts->last(), QString("Deseja visualizar a impressão?"));
        QVERIFY(runs.list.isEmpty());
        QCOMPARE(workRows(kOrderPrintFile, kOrderPrintTable), 1);
        const auto row = db::selectRows(kOrderPrintFile, "SELECT T16, TT FROM IMPEOS2")->first();
        QCOMPARE(db::text(row, "T16"), QString("10/03/2027"));
    }
};

QTEST_MAIN(TestOrderPrintScreens)
#include "test_order_print_screens.moc"
