// The optical order screen as the shop uses it: saves with their two questions and postings, the
// number taken by another station, the required fields, the load by number, the history and
// searches that compare names exactly, the prints, and the customer screen's history.
#include "fixtures.h"

#include "accounts/core/accounts.h"
#include "cash/core/entries.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/report/report.h"
#include "common/testing/screens.h"
#include "frontdesk/core/optical.h"
#include "frontdesk/ui/atendimento.h"
#include "registries/ui/cadastro.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace frontdesk;
using namespace testing;

namespace {

// The tests compare these texts whole and in order with what the prompter recorded, so a changed
// word or an extra question fails them.
const QString kDeposit = QString::fromUtf8("Deseja lançar o valor de sinal no caixa?");
const QString kBalance = QString::fromUtf8("Deseja lançar o valor do saldo no contas a receber?");
const QString kDone = QString::fromUtf8("Operação realizada com sucesso.");

int count(const QString& file, const QString& table)
{
    // The table name is placed in the text because an SQL parameter can stand only for a value.
    return db::selectText(file, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// The fields a clerk fills on both pages; the money as given.
void fillOrder(QWidget* s, const QString& name, const QString& total, const QString& deposit, const QString& balance)
{
    // Each page is brought forward before its boxes are filled, since a box on a hidden page
    // cannot take the focus. The second page is left showing.
    auto* tabs = child<QTabWidget>(s, "SSTab1");
    tabs->setCurrentIndex(0);
    fill(s, "K1", name);
    fill(s, "k20", "-1,25");
    tabs->setCurrentIndex(1);
    // This box and the next are required by the save, along with the name, so an order filled here
    // is not refused for a blank field.
    fill(s, "k40", "ANA");
    fill(s, "k49", "PRONTO");
    fill(s, "K7", total);
    fill(s, "K8", deposit);
    // The balance comes last because entering its box proposes one from the total and the deposit;
    // the value given here is the one that must stay.
    fill(s, "K9", balance);
}

QString pdfText(const QString& pdf)
{
    QProcess p;
    // The final "-" sends the text to standard output, where it is read back, and -layout keeps
    // the columns in place. If the program cannot be started the result is empty, and the callers'
    // searches in it fail.
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Drives the order screen through its own boxes and buttons, then checks the messages shown and
// the rows stored. Each test builds its own ProgramFolder before the screen, so it starts with no
// orders and the folder is destroyed after the screen that uses it. The buttons go by their object
// names: Command16 saves, Command8 starts a new order, Command9 loads by number, Command11
// deletes, Command1 prints the order and Command12 prints the list.
class TestAtendimentoScreen : public QObject {
    Q_OBJECT
private slots:
    // The deposit is posted by difference: 50,00 at the first save, nothing at the second, and
    // 30,00 once it rises to 80,00. The balance is zero throughout, so its question never comes.
    void depositIsPostedOnceThenOnlyWhatIsNew()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<Atendimento>();
        QCOMPARE(textOf(s.get(), "K3"), QString("0000001"));
        fillOrder(s.get(), QString::fromUtf8("Maria Conceição"), "50,00", "50,00", "0,00");
        // The answer is given before the click because the question is asked and answered while
        // the click is still running.
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command16");
        QCOMPARE(prompts->messages(), (QStringList{kDeposit, kDone}));
        prompts->clear();
        click(s.get(), "Command16");   // nothing new to post: no question
        QCOMPARE(prompts->messages(), QStringList{kDone});
        QCOMPARE(count(kOpticalFile, "OSFE"), 1);
        QCOMPARE(count(cash::kCashFile, cash::kCashTable), 1);

        fill(s.get(), "K7", "80,00");
        fill(s.get(), "K8", "80,00");
        prompts->clear();
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command16");
        QCOMPARE(prompts->messages(), (QStringList{kDeposit, kDone}));
        QCOMPARE(count(kOpticalFile, "OSFE"), 1);
        // The highest code is the latest cash entry. A5 holds the amount in Money's raw units, so
        // it is compared with raw() and not with a formatted text: 80,00 less the 50,00 already
        // posted is 30,00.
        QCOMPARE(db::selectText(cash::kCashFile, "SELECT A5 FROM Cada ORDER BY codigo DESC LIMIT 1").toLongLong(),
                 Money::fromReais(30).raw());
        // Three saves leave two cash entries but a single order, as the later saves update the
        // stored one.
        QCOMPARE(count(cash::kCashFile, cash::kCashTable), 2);
    }

    // Each question depends on its own amount. With no deposit only the balance is asked about;
    // with both amounts the deposit comes first, and each answer governs only its own posting.
    void theQuestionsAskOnlyWhatThereIs()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<Atendimento>();
        fillOrder(s.get(), "Ana", "150,00", "0,00", "150,00");
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command16");
        QCOMPARE(prompts->messages(), (QStringList{kBalance, kDone}));
        QCOMPARE(count(accounts::kAccountsFile, accounts::kAccountsTable), 1);
        QCOMPARE(count(cash::kCashFile, cash::kCashTable), 0);

        click(s.get(), "Command8");   // Novo
        QCOMPARE(textOf(s.get(), "K3"), QString("0000002"));
        QCOMPARE(textOf(s.get(), "K7"), QString("0,00"));
        fillOrder(s.get(), "Bia", "150,00", "50,00", "100,00");
        prompts->clear();
        // Answers are used in the order of the questions: No to the deposit, Yes to the balance.
        // Cash therefore stays empty, and accounts reach two with the one left by the first order.
        prompts->answer(ui::Answer::No);
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command16");
        QCOMPARE(prompts->messages(), (QStringList{kDeposit, kBalance, kDone}));
        QCOMPARE(count(cash::kCashFile, cash::kCashTable), 0);
        QCOMPARE(count(accounts::kAccountsFile, accounts::kAccountsTable), 2);
    }

    void balanceIsProposedOnEnteringIt()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<Atendimento>();
        child<QTabWidget>(s.get(), "SSTab1")->setCurrentIndex(1);
        fill(s.get(), "K7", "1250,00");
        fill(s.get(), "K8", "250,00");
        // Nothing is typed in the balance box. Giving it the focus is enough to propose 1.250,00 -
        // 250,00 = 1.000,00.
        child<QWidget>(s.get(), "K9")->setFocus(Qt::TabFocusReason);
        settle();
        QCOMPARE(textOf(s.get(), "K9"), QString("1.000,00"));
        auto* total = child<QLineEdit>(s.get(), "K7");
        total->setFocus(Qt::TabFocusReason);
        // A total left blank becomes 0,00 when Enter is pressed.
        total->clear();
        pressEnter(total);
        QCOMPARE(textOf(s.get(), "K7"), QString("0,00"));
    }

    void twoScreensProposingOneNumber()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto first = open<Atendimento>();
        // Both screens must be open before either saves, or the second would already propose the
        // next number.
        auto second = open<Atendimento>();
        QCOMPARE(textOf(second.get(), "K3"), QString("0000001"));
        // With no deposit and no balance there is no posting question, so these saves need no
        // prepared answers.
        fillOrder(first.get(), "Primeiro", "10,00", "0,00", "0,00");
        click(first.get(), "Command16");
        fillOrder(second.get(), "Segundo", "20,00", "0,00", "0,00");
        prompts->clear();
        click(second.get(), "Command16");
        // The new number is announced before the success message, and the checks below show that
        // the first order was not overwritten.
        QCOMPARE(prompts->messages(),
                 (QStringList{QString::fromUtf8("O número 0000001 já foi usado; o atendimento foi gravado com o número 0000002."),
                              kDone}));
        QCOMPARE(textOf(second.get(), "K3"), QString("0000002"));
        QCOMPARE(loadOpticalOrder("1")->value("k1"), QString("Primeiro"));
        QCOMPARE(loadOpticalOrder("2")->value("k1"), QString("Segundo"));
        // The first screen saves again: its own order, not the second's.
        fill(first.get(), "K7", "15,00");
        click(first.get(), "Command16");
        QCOMPARE(loadOpticalOrder("1")->value("k7"), QString("15,00"));
        QCOMPARE(loadOpticalOrder("2")->value("k1"), QString("Segundo"));
    }

    // Another station edits or deletes the order on the screen before Grava.
    void anOrderChangedOrDeletedElsewhere()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<Atendimento>();
        fillOrder(s.get(), "Ana", "300,00", "100,00", "200,00");
        // Yes posts the deposit of 100,00 and No leaves the balance of 200,00 unposted. The later
        // questions and the final counts follow from these two answers.
        prompts->answer(ui::Answer::Yes);
        prompts->answer(ui::Answer::No);
        click(s.get(), "Command16");
        QCOMPARE(prompts->messages(), (QStringList{kDeposit, kBalance, kDone}));

        // The other station is imitated by a direct save of a freshly read copy under the same
        // number, which the open screen knows nothing about.
        OpticalSheet other = *loadOpticalOrder("1");
        other["k7"] = "320,00";
        other["k44"] = "ARO ACETATO";
        QVERIFY(saveOpticalOrder(other, "0000001", {}).result.ok);
        fill(s.get(), "K10", "30 dias");
        prompts->clear();
        // No at the warning abandons the save: no posting question follows and the other station's
        // 320,00 stays stored.
        prompts->answer(ui::Answer::No);
        click(s.get(), "Command16");
        QCOMPARE(prompts->messages(), QStringList{db::kChangedMeanwhile});
        QCOMPARE(loadOpticalOrder("1")->value("k7"), QString("320,00"));
        prompts->clear();
        // Yes writes this screen's order over the other one. The deposit is not asked about again
        // because its 100,00 is already in the cash.
        prompts->answer(ui::Answer::Yes);
        prompts->answer(ui::Answer::No);   // the balance, still unposted
        click(s.get(), "Command16");
        QCOMPARE(prompts->messages(), (QStringList{db::kChangedMeanwhile, kBalance, kDone}));
        QCOMPARE(loadOpticalOrder("1")->value("k10"), QString("30 dias"));

        bool deleted = false;
        QVERIFY(deleteOpticalOrder("0000001", &deleted).ok && deleted);
        // Raising the deposit from 100,00 to 150,00 gives the save 50,00 that it would otherwise
        // ask to post, so the single message proves that the deletion is noticed first.
        fill(s.get(), "K8", "150,00");
        prompts->clear();
        click(s.get(), "Command16");   // no posting question is asked about a deleted order
        QCOMPARE(prompts->messages(), QStringList{db::kDeletedMeanwhile});
        QCOMPARE(count(kOpticalFile, "OSFE"), 0);
        QCOMPARE(count(cash::kCashFile, cash::kCashTable), 1);
        // The 100,00 posted earlier stays in the cash: deleting the order does not take it back,
        // and the refused save adds nothing.
        QCOMPARE(db::selectText(cash::kCashFile, "SELECT A5 FROM Cada").toLongLong(), Money::fromReais(100).raw());
        QCOMPARE(count(accounts::kAccountsFile, accounts::kAccountsTable), 0);
        // Its print says it is not stored rather than printing nothing.
        prompts->clear();
        click(s.get(), "Command1");
        QCOMPARE(prompts->messages(), QStringList{QString::fromUtf8("Primeiro grave para depois imprimir.")});
    }

    // Enter on the second page goes as the form is filled: the prescription date after the
    // doctor, the payer's phone after the document; the remarks keep their Enter.
    void enterFollowsTheSecondPage()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<Atendimento>();
        child<QTabWidget>(s.get(), "SSTab1")->setCurrentIndex(1);
        QCOMPARE(fixtures::enterWalk(s.get(), "k38", 2), (QStringList{"k39", "k40"}));
        // The order does not follow the numbers in the names: K51 comes right after k43, and k44
        // waits until after k49.
        QCOMPARE(fixtures::enterWalk(s.get(), "k42", 12),
                 (QStringList{"k43", "K51", "k45", "k46", "k47", "k48", "k49", "k44", "K7", "K8", "K9", "K10"}));
        fill(s.get(), "k38", "DR. PAULO");
        // A complete date stays in its own box, and the next box is still empty afterwards.
        fill(s.get(), "k39", "01/03/2026");
        QCOMPARE(textOf(s.get(), "k39"), QString("01/03/2026"));
        QVERIFY(textOf(s.get(), "k40").isEmpty());
    }

    // Enter after the first page's last box (AP.E) goes on to the second page's doctor, never
    // back to the name, whose text it would select for the next typing to replace.
    void enterGoesFromTheFirstPageToTheSecond()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<Atendimento>();
        auto* tabs = child<QTabWidget>(s.get(), "SSTab1");
        // The second step crosses from k37 to a box on the other page, so the screen has to change
        // page as well; the check below confirms it.
        QCOMPARE(fixtures::enterWalk(s.get(), "k36", 2), (QStringList{"k37", "k38"}));
        QCOMPARE(tabs->currentIndex(), 1);
    }

    // The registry held by another station: the payer look-up says so and leaves the payer's
    // fields as they were, rather than looking like "no such payer".
    void payerReadFailureIsSaid()
    {
        ProgramFolder folder;
        // The customer is stored while the file is still free. The look-up made later, under the
        // lock, therefore fails because of the lock and not because the payer is missing.
        fixtures::customer("PEDRO PAGADOR", {{"A24", "12345678909"}});
        PrompterScope prompts;
        auto s = open<Atendimento>();
        child<QTabWidget>(s.get(), "SSTab1")->setCurrentIndex(1);
        fill(s.get(), "k43", "anterior");
        // The wait for a locked file is cut to 100 ms so that the look-up gives up quickly. The
        // usual 5000 is put back further down, because the setting would otherwise outlast this
        // test.
        db::setBusyTimeout(100);
        db::closeAll();
        {
            // The block ends the life of this connection object before removeDatabase is called;
            // Qt requires that no object still uses a connection when it is removed.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "outra estação");
            other.setDatabaseName(datafolder::dbPath(QString::fromLatin1(registries::kCustomerFile)));
            QVERIFY(other.open());
            // The exclusive transaction is held while the payer's name is filled in, so the
            // look-up runs against a locked file. The ROLLBACK then frees it for the second try.
            QVERIFY(QSqlQuery(other).exec("BEGIN EXCLUSIVE"));
            fill(s.get(), "k42", "PEDRO PAGADOR");
            QSqlQuery(other).exec("ROLLBACK");
            other.close();
        }
        QSqlDatabase::removeDatabase("outra estação");
        db::setBusyTimeout(5000);
        db::closeAll();
        // An empty list would pass the loop below without checking anything, so at least one
        // message is required first.
        QVERIFY(!prompts->messages().isEmpty());
        for (const QString& m : prompts->messages())
            QVERIFY2(m.startsWith(QString::fromUtf8("Operação não realizada.")), qPrintable(m));
        QCOMPARE(textOf(s.get(), "k43"), QString("anterior"));
        // Free again: the look-up fills the payer.
        fill(s.get(), "k42", "PEDRO PAGADOR");
        QCOMPARE(textOf(s.get(), "k43"), QString("12345678909"));
    }

    // An amount pasted with a space is refused in its box, never stored as 0,00.
    void anAmountThatDoesNotReadIsRefused_data()
    {
        // The test runs once for each row, and the column names must match those fetched in it.
        // The caption is the name by which the message calls the box.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        QTest::newRow("total") << "K7" << "TOTAL R$";
        QTest::newRow("sinal") << "K8" << "SINAL R$";
        QTest::newRow("saldo") << "K9" << "SALDO R$";
    }
    void anAmountThatDoesNotReadIsRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, caption);
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<Atendimento>();
        // The order is complete and valid before one amount is spoiled, so the refusal can only
        // come from that box.
        fillOrder(s.get(), "Ana", "300,00", "100,00", "200,00");
        auto* amount = child<QLineEdit>(s.get(), qPrintable(box));
        amount->setText("1 250,00");   // pasted: the key filter never saw it
        click(s.get(), "Command16");
        QCOMPARE(prompts->messages(), QStringList{QString::fromUtf8("Valor inválido: %1.").arg(caption)});
        // The focus goes to the refused box, and the counts below show that neither the order nor
        // a posting was stored.
        QCOMPARE(QApplication::focusWidget(), amount);
        QCOMPARE(count(kOpticalFile, "OSFE"), 0);
        QCOMPARE(count(cash::kCashFile, cash::kCashTable), 0);
    }

    // A save names only the first blank field it meets. Filling that one and saving again brings
    // the next: name, then seller, then position.
    void requiredFieldsComeInOrder()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<Atendimento>();
        click(s.get(), "Command16");
        QCOMPARE(prompts->last(), QString("O campo [Nome], não pode ficar em branco."));
        fill(s.get(), "K1", "Ana");
        click(s.get(), "Command16");
        QCOMPARE(prompts->last(), QString("O campo [Vendedor/Atendente], não pode ficar em branco."));
        child<QTabWidget>(s.get(), "SSTab1")->setCurrentIndex(1);
        fill(s.get(), "k40", "ANA");
        click(s.get(), "Command16");
        QCOMPARE(prompts->last(), QString::fromUtf8("O campo [Posição], não pode ficar em branco."));
        QCOMPARE(count(kOpticalFile, "OSFE"), 0);
    }

    void loadByNumber()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        OpticalSheet o{{"k1", "Carla"}, {"k2", "05/03/2026"}, {"k3", "0000007"}, {"k7", "300,00"}, {"k8", "0,00"},
                       {"k9", "0,00"}, {"k40", "ANA"}, {"k49", "PRONTO"}, {"k44", "ARO TITÂNIO"}};
        QVERIFY(saveOpticalOrder(o, {}, {}).result.ok);
        auto s = open<Atendimento>();
        // The proposed number is one above the highest stored, 7 + 1, even though the numbers
        // below 7 were never used.
        QCOMPARE(textOf(s.get(), "K3"), QString("0000008"));
        fill(s.get(), "K3", "7");
        // A typed number is padded to seven digits as it is entered, before anything is loaded.
        QCOMPARE(textOf(s.get(), "K3"), QString("0000007"));
        click(s.get(), "Command9");
        QCOMPARE(textOf(s.get(), "K1"), QString("Carla"));
        QCOMPARE(textOf(s.get(), "K2"), QString("05/03/2026"));
        QCOMPARE(textOf(s.get(), "K7"), QString("300,00"));
        QCOMPARE(textOf(s.get(), "k44"), QString::fromUtf8("ARO TITÂNIO"));
        // Loading a number that has no order changes only the number box: the fields of the order
        // loaded before stay, and no message is shown.
        fill(s.get(), "K3", "99");
        click(s.get(), "Command9");
        QCOMPARE(textOf(s.get(), "K3"), QString("0000099"));
        QCOMPARE(textOf(s.get(), "K1"), QString("Carla"));
        QVERIFY(prompts->shown.isEmpty());
        // "Exclui" of the loaded order deletes it; of a new one deletes nothing.
        fill(s.get(), "K3", "7");
        click(s.get(), "Command9");
        // The deletion asks for confirmation, so the answer must be ready before the click.
        // Afterwards the order is gone and the screen is cleared.
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command11");
        QCOMPARE(prompts->last(), QString::fromUtf8("Exclusão realizada com sucesso."));
        QVERIFY(!opticalOrderExists("7"));
        QCOMPARE(textOf(s.get(), "K1"), QString());
    }

    void historyAndSearchCompareNamesExactly()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        const QString today = dates::today();
        // The two names differ only in their capitals, so a comparison that ignored case would
        // find both orders where the checks expect one.
        for (const auto& [n, name] : QList<std::pair<QString, QString>>{{"0000001", "Ana Souza"}, {"0000002", "ANA SOUZA"}})
            QVERIFY(saveOpticalOrder({{"k1", name}, {"k2", today}, {"k3", n}, {"k4", "3333-0000"}, {"k7", "120,00"},
                                      {"k8", "0"}, {"k9", "0"}, {"k40", "ANA"}, {"k49", "PRONTO"}},
                                     {}, {}).result.ok);
        auto s = open<Atendimento>();
        click(s.get(), "Command13");
        QCOMPARE(prompts->last(), QString("Selecione o cliente antes."));
        // The history window is built directly with a name. "Ana Souza" gives its one order, while
        // "ana souza" matches neither stored name and gives none.
        atehisto h(nullptr, "Ana Souza");
        QCOMPARE(gridColumn(&h, "Grid1", 1), QStringList{"0000001"});
        QCOMPARE(gridColumn(&h, "Grid1", 2), QStringList{"3333-0000"});
        QCOMPARE(gridColumn(&h, "Grid1", 4), QStringList{"120,00"});
        atehisto none(nullptr, "ana souza");
        QCOMPARE(child<QTableWidget>(&none, "Grid1")->rowCount(), 0);

        child<QTabWidget>(s.get(), "SSTab1")->setCurrentIndex(2);
        click(s.get(), "VerPeriodo");
        // Both orders carry today's date, and the period as the screen opens takes them in.
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), (QStringList{"0000001", "0000002"}));
        fill(s.get(), "nt", "ana souza");
        click(s.get(), "VerNome");
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 0);
        fill(s.get(), "nt", "ANA SOUZA");
        click(s.get(), "VerNome");
        QCOMPARE(gridColumn(s.get(), "Grid1", 2), QStringList{"ANA SOUZA"});
        child<QComboBox>(s.get(), "vv")->setEditText(QString());
        click(s.get(), "VerVendedor");   // empty seller: the list stays
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 1);

        // A double click brings the order back to the first page.
        auto* grid = child<QTableWidget>(s.get(), "Grid1");
        // The signal is emitted directly in place of a mouse action. Row 0 is the only row left by
        // the search for "ANA SOUZA", so it is that order that opens.
        emit grid->cellDoubleClicked(0, 0);
        settle();
        QCOMPARE(textOf(s.get(), "K1"), QString("ANA SOUZA"));
        QCOMPARE(child<QTabWidget>(s.get(), "SSTab1")->currentIndex(), 0);

        // The list print goes through its work table.
        QList<report::Request> runs;
        // The hook receives the report request in place of the device, so nothing is sent to a
        // printer. It keeps a reference to the local `runs`, and is therefore removed right after
        // the click.
        report::setDeviceHook([&](const report::Request& r) {
            runs << r;
            return db::Result::success();
        });
        click(s.get(), "Command12");
        report::setDeviceHook({});
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].layout, QString("TMP8"));
        QVERIFY(runs[0].formula.isEmpty());
        // Joining the three columns checks the name, amount and date of the printed row in a
        // single read.
        QCOMPARE(db::selectText(kOpticalListFile, "SELECT A3 || '|' || A5 || '|' || d1 FROM TMP"),
                 QString("ANA SOUZA|120,00|") + today);
        // The captured request is run again with only its output changed to a PDF, so the text
        // checked comes from the same layout and data as the print.
        report::Request pdf = runs[0];
        pdf.output = report::Output::Pdf;
        QTemporaryDir out;
        pdf.pdfPath = out.filePath("tmp8.pdf");
        QVERIFY(report::run(pdf).ok);
        QVERIFY(pdfText(pdf.pdfPath).contains("ANA SOUZA"));
    }

    void orderPrint()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<Atendimento>();
        click(s.get(), "Command1");
        // An order that was never saved has nothing to print, and the screen says so.
        QCOMPARE(prompts->last(), QString("Primeiro grave para depois imprimir."));
        fillOrder(s.get(), QString::fromUtf8("Maria Conceição"), "1250,00", "250,00", "1000,00");
        // The deposit and the balance are both above zero, so the save asks two questions. Both
        // are declined, since this test needs only the stored order.
        prompts->answer(ui::Answer::No);
        prompts->answer(ui::Answer::No);
        click(s.get(), "Command16");
        QList<report::Request> runs;
        report::setDeviceHook([&](const report::Request& r) {
            runs << r;
            return db::Result::success();
        });
        click(s.get(), "Command1");
        report::setDeviceHook({});
        QCOMPARE(runs.size(), 1);
        // The formula limits the print to the number just saved.
        QCOMPARE(runs[0].formula, QString("{osfe.k3} = '0000001'"));
        report::Request pdf = runs[0];
        pdf.output = report::Output::Pdf;
        QTemporaryDir out;
        pdf.pdfPath = out.filePath("osre.pdf");
        QVERIFY(report::run(pdf).ok);
        const QString text = pdfText(pdf.pdfPath);
        QVERIFY2(text.contains(QString::fromUtf8("Maria Conceição")), qPrintable(text));
        // The total typed as 1250,00 is printed with its thousands separator. The -1,25 comes from
        // the first page, so the sheet carries data from both pages.
        QVERIFY(text.contains("1.250,00"));
        QVERIFY(text.contains("-1,25"));
        QVERIFY(text.contains("0000001"));
    }

    void customerScreenShowsTheOrder()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        fixtures::customer("Carla");
        // The order carries no customer code; what it shares with the registered customer is the
        // name "Carla".
        QVERIFY(saveOpticalOrder({{"k1", "Carla"}, {"k2", "05/03/2026"}, {"k3", "0000003"}, {"k7", "99,00"},
                                  {"k8", "0"}, {"k9", "0"}, {"k40", "ANA"}, {"k49", "PRONTO"}},
                                 {}, {}).result.ok);
        registries::Cadastro c;
        c.show();
        // The customer saved above is the first in a new folder, so the number 1 brings her up.
        fill(&c, "NN", "1");
        click(&c, "Command21");
        // The whole column is compared, so the order must be the only row of the history.
        QCOMPARE(gridColumn(&c, "Grid12", 0), QStringList{"Atendimento"});
        QVERIFY(gridColumn(&c, "Grid12", 2).contains("0000003"));
    }
};

QTEST_MAIN(TestAtendimentoScreen)
#include "test_atendimento_screen.moc"
