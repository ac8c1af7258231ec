// The service invoice screen as the shop uses it: numbering (padding, a proposal another station
// took first), load and replace, the deletion of a new invoice, "SOMAR >", the customer fill, the
// list's order by date and the print of the stored row.

#include "common/db.h"
#include "common/report/report.h"
#include "common/testing/screens.h"
#include "common/testing/reports.h"
#include "common/testing/testing.h"
#include "documents/core/serviceinvoice.h"
#include "documents/ui/nfser2.h"
#include "registries/core/customer.h"

#include "common/datafolder.h"
#include "common/ui/screens.h"

#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

using namespace documents;
using namespace testing;

namespace {

// Another station's save, straight through the core.
void store(const QString& number, const QString& date, const QString& customer, const QMap<QString, QString>& more = {})
{
    ServiceInvoice f = newServiceInvoice(QDate(2026, 1, 1));
    f["A5"] = number;
    f["A4"] = date;
    f["A6"] = customer;
    for (auto it = more.cbegin(); it != more.cend(); ++it) f[it.key()] = it.value();
    const db::WriteOutcome out = saveServiceInvoice(f, false, nullptr, false, QDate(2026, 1, 1));
    QVERIFY2(out.ok(), qPrintable(out.result.message));
}

// Returns the raw column of one row. A column name cannot be bound as a parameter in SQL, so it is
// put in the text, while the number is bound. Amounts come back as stored, that is, as scaled
// whole numbers.
QString stored(const QString& number, const QString& field)
{
    return db::selectText(kServiceInvoiceFile, QStringLiteral("SELECT %1 FROM SERVI2 WHERE A5 = ?").arg(field), {number});
}

int count() { return db::selectText(kServiceInvoiceFile, "SELECT COUNT(*) FROM SERVI2").toInt(); }

// Reads the rows in the order of the view's own model, so the result shows the sorting as well as
// the contents.
QStringList listColumn(QWidget* s, int column)
{
    auto* model = child<QTableView>(s, "Grid1")->model();
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r) out << model->data(model->index(r, column)).toString();
    return out;
}

// Index 0 is "Parte 1" and 1 is "Parte 2". The call settles before returning, so that the boxes of
// the page are ready for the next fill or click.
void page(QWidget* s, int index)
{
    child<QTabWidget>(s, "SSTab1")->setCurrentIndex(index);
    settle();
}

// The command is also the failure text, so the log names the menu entry that could not be
// triggered.
void menu(QWidget* s, const char* word) { QVERIFY2(triggerMenu(s, QString::fromUtf8(word)), word); }

} // namespace

class TestNfser2Screen : public QObject {
    Q_OBJECT
private slots:
    void typedNumberIsPaddedAndFound()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<nfser2>();
        // With nothing stored the screen proposes 0001, opens as issued and shows a total of 0,00.
        QCOMPARE(textOf(s.get(), "A5"), QString("0001"));
        QCOMPARE(textOf(s.get(), "A3"), kIssued);
        QCOMPARE(textOf(s.get(), "A58"), QString("0,00"));
        QVERIFY(listColumn(s.get(), 0).isEmpty());

        fill(s.get(), "A6", QString::fromUtf8("JOSÉ DA SILVA"));
        // The digit typed over the proposal has to be stored as 0007, and as one new row.
        fill(s.get(), "A5", "7");
        menu(s.get(), ">Grava");
        QCOMPARE(prompts->messages(), QStringList{QString::fromUtf8("Operação realizada com sucesso.")});
        QCOMPARE(stored("0007", "A6"), QString::fromUtf8("JOSÉ DA SILVA"));
        QCOMPARE(count(), 1);

        menu(s.get(), ">Novo");
        // One row is stored, yet the proposal is 0008: it follows the highest number and not the
        // count of rows, which would give 0002.
        QCOMPARE(textOf(s.get(), "A5"), QString("0008"));
        QCOMPARE(textOf(s.get(), "A6"), QString());
        fill(s.get(), "A5", "7");
        click(s.get(), "Command1");
        QCOMPARE(textOf(s.get(), "A5"), QString("0007"));
        QCOMPARE(textOf(s.get(), "A6"), QString::fromUtf8("JOSÉ DA SILVA"));

        // Past four digits numbers keep counting as numbers.
        store("9999", "01/02/2026", "ANA");
        menu(s.get(), ">Novo");
        // The padding gives at least four digits and cuts none, so 9999 + 1 is shown with five.
        QCOMPARE(textOf(s.get(), "A5"), QString("10000"));
    }

    // Enter from A15 brings up "Parte 2" at the first line's unit, and from A70 goes back to
    // "Parte 1" at the number.
    void enterTurnsThePage()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<nfser2>();
        auto* tabs = testing::child<QTabWidget>(s.get(), "SSTab1");
        // The focus is set by hand with the reason a Tab key would give, so the box is entered as
        // from the keyboard.
        testing::child(s.get(), "A15")->setFocus(Qt::TabFocusReason);
        testing::settle();
        // The key goes to whatever box holds the focus and not to A15 by name, so the test fails
        // if the focus did not really arrive there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        testing::settle();
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("A16"));
        // A70 can take the focus because the first Enter already brought up its page; the two
        // halves of this test depend on that order.
        testing::child(s.get(), "A70")->setFocus(Qt::TabFocusReason);
        testing::settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        testing::settle();
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("A5"));
    }

    // Another station stores the number this screen proposed: Exclui on the proposal deletes
    // nothing, and a save goes in under the next number with the notice.
    void proposalTakenMeanwhile()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<nfser2>();
        QCOMPARE(textOf(s.get(), "A5"), QString("0001"));
        // Stored after the screen opened, so the 0001 it shows is out of date without the screen
        // knowing.
        store("0001", "02/03/2026", "OUTRA ESTAÇÃO");
        // The answer is queued before the command because the question comes up while the command
        // runs.
        prompts->answer(ui::Answer::Yes);
        menu(s.get(), ">Exclui");
        QCOMPARE(prompts->last(), QString::fromUtf8("Confirma exclusão?"));
        // The answer was Yes and the row is still there: it belongs to the other station and was
        // not loaded here. The screen then moves its proposal on to 0002.
        QCOMPARE(count(), 1);
        QCOMPARE(stored("0001", "A6"), QString::fromUtf8("OUTRA ESTAÇÃO"));
        QCOMPARE(textOf(s.get(), "A5"), QString("0002"));

        // The new proposal is taken in turn, so the save below has to find the next free number,
        // 0003.
        store("0002", "02/03/2026", "OUTRA ESTAÇÃO");
        prompts->clear();
        fill(s.get(), "A6", "ANA");
        fill(s.get(), "A1", "MANUTENÇÃO");
        menu(s.get(), ">Grava");
        // The order counts: first the notice of the changed number, then the success message.
        QCOMPARE(prompts->messages(),
                 (QStringList{QString::fromUtf8("O número 0002 já foi usado; a nota foi gravada com o número 0003."),
                              QString::fromUtf8("Operação realizada com sucesso.")}));
        // The screen takes over the number the invoice was stored under. The second save below
        // depends on it to replace 0003 and not ask for 0004.
        QCOMPARE(textOf(s.get(), "A5"), QString("0003"));
        QCOMPARE(stored("0002", "A6"), QString::fromUtf8("OUTRA ESTAÇÃO"));
        QCOMPARE(stored("0003", "A6"), QString("ANA"));

        // Saved again, the invoice now stored is replaced, not added.
        prompts->clear();
        fill(s.get(), "A1", "CONSERTO");
        menu(s.get(), ">Grava");
        QCOMPARE(prompts->messages(), QStringList{QString::fromUtf8("Operação realizada com sucesso.")});
        // Two rows from the other station and one from this screen.
        QCOMPARE(count(), 3);
        QCOMPARE(stored("0003", "A1"), QString("CONSERTO"));
    }

    void loadedInvoiceIsReplacedAndChecked()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // One text, one amount and a date before today, so that the three checks after loading
        // cannot pass on a new invoice's own values.
        store("0005", "10/03/2026", "ANA", {{"A1", "MANUTENÇÃO"}, {"A48", "100,00"}});
        auto s = open<nfser2>();
        fill(s.get(), "A5", "5");
        click(s.get(), "Command1");
        QCOMPARE(textOf(s.get(), "A1"), QString::fromUtf8("MANUTENÇÃO"));
        QCOMPARE(textOf(s.get(), "A48"), QString("100,00"));
        QCOMPARE(textOf(s.get(), "A4"), QString("10/03/2026"));
        fill(s.get(), "A1", "REVISÃO");
        menu(s.get(), ">Grava");
        QCOMPARE(count(), 1);
        QCOMPARE(stored("0005", "A1"), QString::fromUtf8("REVISÃO"));
        // Money is kept as a whole number scaled by Money::kScale, so the 100,00 typed is stored
        // as 100 times that scale and not as text with a comma.
        QCOMPARE(stored("0005", "A48"), QString::number(100 * Money::kScale));

        // Another station changes it before the next save: asked first; No writes nothing.
        store("0005", "10/03/2026", "ANA", {{"A1", "OUTRA"}});
        // Cleared so that the first prompt seen below is the question of this save and not the
        // success message of the one before.
        prompts->clear();
        fill(s.get(), "A1", "MINHA");
        menu(s.get(), ">Grava");
        QCOMPARE(prompts->shown.first().text, db::kChangedMeanwhile);
        // No Yes was queued, and the other station's text stays in the row.
        QCOMPARE(stored("0005", "A1"), QString("OUTRA"));

        // Exclui on the loaded invoice asks and deletes it.
        click(s.get(), "Command1");
        prompts->clear();
        prompts->answer(ui::Answer::Yes);
        menu(s.get(), ">Exclui");
        QCOMPARE(count(), 0);
        // With the last row gone the numbering starts again.
        QCOMPARE(textOf(s.get(), "A5"), QString("0001"));
    }

    // `totals` fills the boxes from A48 on, `sum` is what A58 must show, and `after` is how the
    // line totals are rewritten. For "two lines", 1500 + 250,5 gives 1.750,50, and the boxes come
    // back as 1.500,00 and 250,50.
    void sums_data()
    {
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("two lines") << QStringList{"1500", "250,5"} << "1.750,50" << QStringList{"1.500,00", "250,50"};
        QTest::newRow("none") << QStringList{} << "0,00" << QStringList{};
        // A line of 0 adds nothing and its box is blanked, while a sum of nothing, as in the row
        // above, is still written as 0,00.
        QTest::newRow("a zero is emptied") << QStringList{"0", "10"} << "10,00" << QStringList{"", "10,00"};
    }
    void sums()
    {
        QFETCH(QStringList, totals);
        QFETCH(QString, sum);
        QFETCH(QStringList, after);
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<nfser2>();
        // The line totals are on "Parte 2", which must be up before they can be typed in.
        page(s.get(), 1);
        for (int i = 0; i < totals.size(); ++i) fill(s.get(), qPrintable(QString("A%1").arg(48 + i)), totals[i]);
        click(s.get(), "Command2");
        // With OTICA_SHOT naming a folder, a picture of the page is saved there. Without it the
        // block does nothing, and the checks are the same either way.
        if (!qEnvironmentVariableIsEmpty("OTICA_SHOT"))
            s->grab().save(qEnvironmentVariable("OTICA_SHOT") + "/nfser2-parte2.png");
        QCOMPARE(textOf(s.get(), "A58"), sum);
        // Checks the eight boxes A48 to A55 and not just those typed in. value(i) past the end of
        // the list gives an empty string, so the lines not filled must be blank.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(textOf(s.get(), qPrintable(QString("A%1").arg(48 + i))), after.value(i));
        QVERIFY(prompts->shown.isEmpty());
    }

    void customerFillsTheAddress()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // The field names of the registry and of the invoice overlap but do not mean the same: the
        // registry's A16 ends up in the invoice's A12, and its A23 in A13.
        registries::CustomerForm c;
        for (const auto& [k, v] : QList<QPair<QString, QString>>{{"A1", "ÓTICA CENTRAL"}, {"A9", "RUA A, 10"}, {"A10", "SALA 2"},
                                                                 {"A11", "CENTRO"}, {"A12", "CAMPINAS"}, {"A13", "SP"},
                                                                 {"A14", "13000-000"}, {"A16", "RUA B, 20"},
                                                                 {"A23", "11.222.333/0001-81"}, {"A25", "123456"}})
            c[k] = v;
        QVERIFY(registries::saveCustomer(c, "Ótica").result.ok);
        auto s = open<nfser2>();
        // Typed before the customer is chosen, to show that the fill leaves A15 alone.
        fill(s.get(), "A15", "999");
        // Typed in lower case, accent included, and still matched to the customer stored in
        // capitals.
        fill(s.get(), "A6", QString::fromUtf8("ótica central"));
        // The registry's A9 and A10 are joined with a blank into A7: "RUA A, 10" and "SALA 2"
        // become "RUA A, 10 SALA 2". The fields after that are carried over one to one.
        const QList<QPair<const char*, QString>> expected{{"A7", "RUA A, 10 SALA 2"}, {"A8", "CENTRO"}, {"A9", "CAMPINAS"},
                                                          {"A10", "SP"}, {"A11", "13000-000"}, {"A12", "RUA B, 20"},
                                                          {"A13", "11.222.333/0001-81"}, {"A14", "123456"}, {"A15", "999"}};
        for (const auto& [f, v] : expected) QCOMPARE(textOf(s.get(), f), v);
    }

    void listSortsByDate()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // The dates are picked so that text and calendar disagree: "01/12/2026" comes before
        // "31/01/2026" as text but is ten months later. A list sorted as text would come out in
        // the opposite order.
        store("0001", "31/01/2026", "ANA", {{"A58", "10,00"}});
        store("0002", "01/12/2026", "BETO", {{"A58", "1.234,50"}});
        auto s = open<nfser2>();
        // On opening, the latest date comes first.
        QCOMPARE(listColumn(s.get(), 1), (QStringList{"01/12/2026", "31/01/2026"}));
        // The amounts follow their rows, with the thousands point.
        QCOMPARE(listColumn(s.get(), 3), (QStringList{"1.234,50", "10,00"}));
        menu(s.get(), ">Novo");
        // After Novo the list stands the other way round, oldest first, which is why row 1 below
        // is invoice 0002.
        QCOMPARE(listColumn(s.get(), 1), (QStringList{"31/01/2026", "01/12/2026"}));
        // A double click loads the row's invoice.
        auto* list = child<QTableView>(s.get(), "Grid1");
        // visualRect() answers in the viewport's coordinates, so the clicks below go to the
        // viewport and not to the view itself.
        const QRect cell = list->visualRect(list->model()->index(1, 0));
        // A double click on a view follows a press on the same cell.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        settle();
        QCOMPARE(textOf(s.get(), "A5"), QString("0002"));
        QCOMPARE(textOf(s.get(), "A6"), QString("BETO"));
    }

    // The print reads the stored row: a change not saved is not printed.
    void printShowsTheStoredText()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // One service line is filled and the others are left blank, which the last check of this
        // test needs.
        store("0003", "05/05/2026", "ANA", {{"A1", "TEXTO GRAVADO"}, {"A32", "LIMPEZA DE LENTES"}, {"A48", "80,00"},
                                           {"A58", "80,00"}});
        auto s = open<nfser2>();
        fill(s.get(), "A5", "3");
        click(s.get(), "Command1");
        // Typed after loading and not saved, so it must be missing from the print.
        fill(s.get(), "A1", "TEXTO ALTERADO");
        // Set up before the command, so that the print's request is caught and can be read.
        testing::ReportRuns runs;
        menu(s.get(), ">Imprime");
        QCOMPARE(runs.list.size(), 1);
        QCOMPARE(runs.list[0].layout, QString("SERVI2"));
        // The report is limited to one invoice by its padded number, although "3" was typed.
        QCOMPARE(runs.list[0].formula, QString("{SERVI2.A5} = '0003'"));
        QCOMPARE(runs.list[0].output, report::Output::Preview);
        const QString text = testing::reportText(runs.list[0]);
        QVERIFY2(text.contains("TEXTO GRAVADO") && !text.contains("TEXTO ALTERADO"), qPrintable(text));
        QVERIFY2(text.contains("LIMPEZA DE LENTES") && text.contains("80,00"), qPrintable(text));
        // The blank service lines print blank, not 0,00.
        QVERIFY2(!text.split(QRegularExpression("\\s+")).contains("0,00"), qPrintable(text));
    }

    // Imprime prints the invoice stored under the number shown and never loads it over what is
    // typed; a number not stored is said, and nothing printed.
    void printLeavesTheScreen()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        store("0001", "05/05/2026", "ANA", {{"A1", "TEXTO GRAVADO"}});
        auto s = open<nfser2>();
        fill(s.get(), "A1", "TEXTO DIGITADO");
        fill(s.get(), "A6", "BIA");
        // setText() changes the box without the steps that follow leaving it, so "1" stays as
        // typed and is not padded. The command has to work out 0001 by itself.
        child<QLineEdit>(s.get(), "A5")->setText("1");
        QStringList typed;
        const QStringList names{"A1", "A5", "A6"};
        // The boxes are noted before the print and compared after it, so a silent reload or
        // padding would show as a difference.
        for (const QString& n : names) typed << textOf(s.get(), qPrintable(n));
        testing::ReportRuns runs;
        menu(s.get(), ">Imprime");
        QStringList now;
        for (const QString& n : names) now << textOf(s.get(), qPrintable(n));
        QCOMPARE(now, typed);
        QCOMPARE(runs.list.size(), 1);
        QCOMPARE(runs.list[0].formula, QString("{SERVI2.A5} = '0001'"));
        const QString text = testing::reportText(runs.list[0]);
        QVERIFY2(text.contains("TEXTO GRAVADO") && !text.contains("TEXTO DIGITADO"), qPrintable(text));

        prompts->clear();
        child<QLineEdit>(s.get(), "A5")->setText("7");
        menu(s.get(), ">Imprime");
        // The message gives the padded number that was looked up, while the box keeps its "7".
        QCOMPARE(prompts->messages(), QStringList{ui::notStoredToPrint("0007")});
        // Still the one run of the first print; the second command added none.
        QCOMPARE(runs.list.size(), 1);
        QCOMPARE(textOf(s.get(), "A5"), QString("7"));
        QCOMPARE(textOf(s.get(), "A1"), QString("TEXTO DIGITADO"));
    }

    // A date left that is no date becomes today.
    void aDateThatIsNoDateBecomesToday()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<nfser2>();
        // Reads as 31/02/2026, which no calendar has.
        fill(s.get(), "A4", "31022026");
        QCOMPARE(textOf(s.get(), "A4"), QDate::currentDate().toString("dd/MM/yyyy"));
    }

    // A lock held by another station is said once, and nothing is stored or deleted.
    void aLockIsSaidOnce()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        store("0001", "05/05/2026", "ANA");
        auto s = open<nfser2>();
        // The invoice is loaded and changed before the lock is taken, so that the three commands
        // are what meets it.
        fill(s.get(), "A5", "1");
        click(s.get(), "Command1");
        fill(s.get(), "A1", "ALTERADA");
        {
            // The lock lasts until the end of this block, so it is released before the row is read
            // back below.
            FileLock lock(kServiceInvoiceFile);
            QVERIFY(lock.ok());
            for (const char* command : {">Grava", ">Imprime", ">Exclui"}) {
                prompts->clear();
                // Exclui asks before it touches the file. Without a Yes it would stop at its
                // question and not reach the lock.
                if (QByteArray(command) == ">Exclui") prompts->answer(ui::Answer::Yes);   // its question
                menu(s.get(), command);
                // The last prompt is checked because Exclui's question comes before its failure
                // message.
                QCOMPARE(prompts->shown.last().text, QString::fromUtf8(db::kNotDone));
                QCOMPARE(prompts->shown.last().icon, ui::Icon::Critical);
            }
        }
        // The row was stored without A1, so an empty text shows that "ALTERADA" did not get in.
        QCOMPARE(stored("0001", "A1"), QString());
        QCOMPARE(count(), 1);
    }

    void companyIsRequiredAndAmountsMustRead()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<nfser2>();
        // Nothing has been typed, so the missing company is what refuses this save.
        menu(s.get(), ">Grava");
        QCOMPARE(prompts->last(), kCompanyRequired);
        fill(s.get(), "A6", "ANA");
        auto* total = child<QLineEdit>(s.get(), "A48");
        // Set directly, while "Parte 1" is up, so that the unreadable amount is still in the box
        // when the save reads it.
        total->setText("1,2,3");
        menu(s.get(), ">Grava");
        QCOMPARE(prompts->last(), QString::fromUtf8("Valor inválido: TOTAL (linha 1)."));
        QCOMPARE(count(), 0);
        // The refused box's page comes up with the focus in it; a save that reads stays where it is.
        QCOMPARE(child<QTabWidget>(s.get(), "SSTab1")->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), total);
        total->setText("10");
        // Goes back to "Parte 1" before saving, to show that a page is brought up for a refused
        // box and not for a save that succeeds.
        page(s.get(), 0);
        menu(s.get(), ">Grava");
        QCOMPARE(count(), 1);
        QCOMPARE(child<QTabWidget>(s.get(), "SSTab1")->currentIndex(), 0);
    }

    // The list that could not be read says so instead of showing no invoices.
    void listReadFailureIsSaid()
    {
        ProgramFolder folder;
        // Shortened so that the blocked read gives up after 100 ms. The setting outlives this
        // test, so it is put back at the end.
        db::setBusyTimeout(100);
        PrompterScope prompts;
        // The lock needs a connection of its own, under its own name; the screen's connection
        // would not be held up by its own transaction.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "lock-servi2");
        other.setDatabaseName(datafolder::dbPath(kServiceInvoiceFile));
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec("BEGIN EXCLUSIVE"));
        {
            // The list is read while the screen opens, so the failure has been reported by the
            // time open() returns.
            auto s = open<nfser2>();
            QVERIFY(!prompts->shown.isEmpty());
            QVERIFY2(prompts->shown.last().icon == ui::Icon::Critical, qPrintable(prompts->last()));
        }
        QSqlQuery(other).exec("ROLLBACK");
        other.close();
        // Qt wants no copy of the connection left when its name is removed, so the variable is
        // emptied first.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("lock-servi2");
        db::setBusyTimeout(5000);
    }

    // Each of the three models opens the one service invoice screen; none chosen opens nothing.
    void modelChooserOpensTheInvoice()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // The chooser finds the invoice screen through the register of screens, so this program
        // has to enter it before the click.
        ui::registerScreen("nfser2", [](QWidget* p) { return new nfser2(p); });
        auto m = open<modnf>();
        click(m.get(), "Command1");
        QVERIFY(!QApplication::activeModalWidget());
        child<QRadioButton>(m.get(), "Option3")->setChecked(true);
        QString seen;
        // The invoice opens as a modal window and holds up the click until it closes. The timer
        // runs inside that wait, notes the title and closes the window; without it the click below
        // would not return.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                seen = w->windowTitle();
                w->close();
            }
        });
        poll.start(50);
        click(m.get(), "Command1");
        poll.stop();
        QCOMPARE(seen, QString::fromUtf8("Nota Fiscal de Serviço"));
    }
};

QTEST_MAIN(TestNfser2Screen)
#include "test_nfser2_screen.moc"
