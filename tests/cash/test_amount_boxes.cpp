// "1 250,00" pasted into each amount box of the cash and bank screens: the command is refused
// with "Valor inválido: <caption>.", the focus goes to the box and nothing is stored.
#include "cash/core/banks.h"
#include "cash/core/entries.h"
#include "cash/ui/bancos.h"
#include "cash/ui/caixa.h"
#include "cash/ui/extrato.h"

#include "common/testing/screens.h"
#include "shell/core/users.h"

#include <QApplication>
#include <QtTest>

using namespace cash;
using namespace testing;

namespace {

// Gives the content of the three files as one string to compare before and after a command. The B7
// and B21 of the accounts are part of it because a wrong LIMITE or IMPOSTOS would change a row
// without changing a count. COALESCE is needed since joining a NULL with || gives NULL, and
// group_concat would then drop the whole account.
QString stored()
{
    return db::selectText(kCashFile, "SELECT COUNT(*) FROM Cada") + "/" +
           db::selectText(kMovementsFile, "SELECT COUNT(*) FROM BAN") + "/" +
           db::selectText(kBanksFile, "SELECT group_concat(CODIGO || ':' || COALESCE(B7, '') || ':' || COALESCE(B21, ''), ',') "
                                      "FROM BANCOS");
}

// A name other than CAIXA or BANCOS gives the EXTRATO screen, so a misspelt name in a data row
// does not fail here.
std::unique_ptr<QWidget> make(const QString& screen)
{
    if (screen == QLatin1String("CAIXA")) return std::make_unique<CAIXA>();
    if (screen == QLatin1String("BANCOS")) return std::make_unique<BANCOS>();
    return std::make_unique<EXTRATO>();
}

} // namespace

class TestAmountBoxes : public QObject {
    Q_OBJECT
private slots:
    void init() { shell::useMinimalHashCost(); }

    void unreadableAmountRefused_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("CAIXA VALOR") << "CAIXA" << "A5" << "Command1" << "Valor inválido: VALOR.";
        QTest::newRow("BANCOS LIMITE") << "BANCOS" << "B7" << "Command1" << "Valor inválido: LIMITE.";
        QTest::newRow("BANCOS IMPOSTOS") << "BANCOS" << "B21" << "Command1" << "Valor inválido: IMPOSTOS.";
        QTest::newRow("EXTRATO Lança VALOR") << "EXTRATO" << "D5" << "Command1" << "Valor inválido: VALOR.";
        QTest::newRow("EXTRATO Altera VALOR") << "EXTRATO" << "D5" << "Command3" << "Valor inválido: VALOR.";
    }
    void unreadableAmountRefused()
    {
        QFETCH(QString, screen);
        QFETCH(QString, box);
        QFETCH(QString, command);
        QFETCH(QString, message);
        // Declared before the prompter and the screen, so it is destroyed after them.
        ProgramFolder folder;
        BankAccount a;
        a.code = "0001";
        a.texts["B3"] = "MARIA DAS GRAÇAS";
        a.texts["B4"] = "123-4";
        a.texts["B6"] = "BANCO DO BRASIL";
        const auto saved = saveBankAccount(a, "SEGREDO");
        QVERIFY2(saved.result.ok, qPrintable(saved.result.message));
        // Taken after the account is saved and before the screen opens, so a write made by merely
        // opening the screen would show as well.
        const QString before = stored();
        PrompterScope prompts;
        auto s = make(screen);
        s->show();
        s->activateWindow();
        // Qt reports a focus widget only while a window of the application is active; the focus
        // check below depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(s.get()));
        settle();
        // The other fields are filled so that the amount is what the command has to object to.
        if (screen == "CAIXA") fill(s.get(), "A6", "VENDA");
        if (screen == "BANCOS") {
            fill(s.get(), "B2", "NOVA");
            fill(s.get(), "B3", "JOSÉ");
        }
        if (screen == "EXTRATO") {
            fill(s.get(), "E1", "segredo");
            fill(s.get(), "D3", "TARIFA");
        }
        paste(s.get(), box.toLatin1().constData(), "1 250,00");
        // The box must keep the pasted space: this shows that the refusal comes from the command
        // and not from a box that filtered the text.
        QCOMPARE(textOf(s.get(), box.toLatin1().constData()), QString("1 250,00"));
        click(s.get(), command.toLatin1().constData());
        // The whole filtered list is compared, so a second amount message or another caption fails
        // too.
        QCOMPARE(prompts->messages().filter("Valor inválido"), QStringList{message});
        QCOMPARE(QApplication::focusWidget(), child(s.get(), box.toLatin1().constData()));
        QCOMPARE(stored(), before);
    }
};

QTEST_MAIN(TestAmountBoxes)
#include "test_amount_boxes.moc"
