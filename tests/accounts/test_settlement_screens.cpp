// The settlement screens driven like a user: the open search with its default bounds, count and
// total; a double click that settles part of a receivable and the list rebuilt with its balance;
// interest left twice without compounding; the excess of the amount paid; a settled account
// refused; the reversal screen and the bulk deletion.
#include "accounts/core/settlement.h"
#include "accounts/ui/buscon.h"
#include "accounts/ui/bx.h"
#include "accounts/ui/bxx.h"
#include "accounts/ui/conbx.h"
#include "accounts/screens.h"

#include <QAbstractItemView>
#include <QTableWidget>

#include "common/core/printerport.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/db.h"
#include "common/datafolder.h"
#include "common/testing/plans.h"
#include "common/testing/screens.h"
#include "common/ui/document.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <sqlite3.h>
#include <cstring>
#include <QSqlQuery>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace accounts;
using testing::child;
using testing::click;
using testing::fill;
using testing::textOf;

namespace {

QString add(const QString& operation, const QString& amount, const QDate& due, const QString& mark = kOpen)
{
    db::Transaction tx(kAccountsFile);
    Account a;
    a.operation = operation;
    a.issued = due.addDays(-30);
    a.due = due;
    a.document = "NF 7";
    a.amount = *Money::parse(amount);
    a.history = "VENDA";
    a.name = "ANA";
    a.mark = mark;
    if (mark == kSettled) a.paid = a.amount;
    const QString code = appendAccount(tx, a);
    return tx.commit() ? code : QString();
}

// The settlement form of a stored account as another station would send it.
SettlementForm storedForm(const QString& code)
{
    const auto a = accountByCode(code);
    SettlementForm f;
    f.code = code;
    f.operation = a->operation;
    f.issued = a->issued;
    f.due = a->due;
    f.amount = a->amount;
    f.history = a->history;
    f.name = a->name;
    f.paid = a->amount;
    return f;
}

QStringList column(QWidget* screen, int c)
{
    auto* g = child<QTableView>(screen, "Grid1");
    while (g->model()->canFetchMore({})) g->model()->fetchMore({});
    QStringList out;
    for (int r = 0; r < g->model()->rowCount(); ++r) out << g->model()->index(r, c).data().toString();
    return out;
}

void doubleClickRow(QWidget* s, int row)
{
    auto* g = child<QTableView>(s, "Grid1");
    const QRect r = g->visualRect(g->model()->index(row, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

// Runs `act` on the modal screen that the next step opens, once it is up.
void onModal(std::function<void(QWidget*)> act)
{
    QTimer::singleShot(0, [act] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        testing::settle();
        act(QApplication::activeModalWidget());
    });
}

} // namespace

class TestSettlementScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> folder;

private slots:
    void initTestCase() { accounts::registerScreens(); }
    void init()
    {
        folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(folder->ok(), qPrintable(folder->error()));
    }
    void cleanup() { folder.reset(); }

    // Enter walks the search as its form lists it, from the side to the document number; Enter in
    // the control number moves on and opens no settlement.
    void enterWalksTheSearchFields()
    {
        testing::PrompterScope p;
        auto s = testing::open<BUSCON>();
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.get()));
        testing::settle();
        QStringList walked;
        for (QWidget* w : testing::enterWalk(s.get(), 12)) walked << w->objectName();
        QCOMPARE(walked, QStringList({"A26", "a2", "A3", "Combo1", "Text1", "Text2"}));
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(p->shown.isEmpty());
    }

    // Untouched bounds search every open account of the side and show the bounds used.
    void periodSearchWithDefaultBounds()
    {
        testing::PrompterScope p;
        add(kPayable, "0,50", QDate(2020, 1, 2));
        add(kPayable, "1.000,00", QDate(2030, 5, 6));
        add(kPayable, "7,00", QDate(2026, 1, 1), kSettled);
        add(kReceivable, "3,00", QDate(2026, 1, 1));
        auto s = testing::open<BUSCON>();
        click(s.get(), "Command1");
        QCOMPARE(textOf(s.get(), "a2"), QString("01/01/1900"));
        QCOMPARE(textOf(s.get(), "A3"), QString("30/12/2999"));
        QCOMPARE(column(s.get(), 2), QStringList({",50", "1.000,00"}));
        QCOMPARE(column(s.get(), 0), QStringList({"02/01/2020", "06/05/2030"}));
        QCOMPARE(textOf(s.get(), "NN"), QString("2"));
        QCOMPARE(textOf(s.get(), "D11"), QString("1.000,50"));
        // A re-sort counts the rows it lists.
        auto* order = child<QComboBox>(s.get(), "Combo1");
        order->setCurrentText("VALOR");
        emit order->activated(order->currentIndex());
        QCOMPARE(column(s.get(), 2), QStringList({",50", "1.000,00"}));
        QCOMPARE(textOf(s.get(), "NN"), QString("2"));
        // A period with nothing in it.
        child<QLineEdit>(s.get(), "a2")->setText("01/01/2021");
        child<QLineEdit>(s.get(), "A3")->setText("31/12/2021");
        click(s.get(), "Command1");
        QCOMPARE(column(s.get(), 0).size(), 0);
        QCOMPARE(textOf(s.get(), "NN"), QString("0"));
        QCOMPARE(textOf(s.get(), "D11"), QString("0,00"));
        // The document search lists both sides.
        fill(s.get(), "Text2", "NF 7");
        click(s.get(), "Command3");
        QCOMPARE(column(s.get(), 2).size(), 3);
        QCOMPARE(textOf(s.get(), "NN"), QString("3"));
    }

    // A receivable of 100,00 paid with 60,00 through a double click: the rebuilt list holds the
    // balance of 40,00 in its place; messages come after the questions.
    void partialSettlementRebuildsTheList()
    {
        testing::PrompterScope p;
        add(kReceivable, "100,00", QDate::currentDate());
        auto s = testing::open<BUSCON>();
        child<QComboBox>(s.get(), "A26")->setCurrentText("CONTAS A RECEBER");
        click(s.get(), "Command1");
        QCOMPARE(column(s.get(), 2), QStringList({"100,00"}));
        p->answer(ui::Answer::Yes);  // cash movement
        p->answer(ui::Answer::No);   // not credited to the cash
        bool done = false;
        onModal([&](QWidget* w) {
            QCOMPARE(w->objectName(), QString("bxx"));
            QCOMPARE(textOf(w, "NN"), QString("000001"));
            QCOMPARE(textOf(w, "TT"), QString("CONTA A RECEBER EM ABERTO."));
            QCOMPARE(textOf(w, "VP"), QString("100,00"));
            fill(w, "VP", "60");
            click(w, "Command1");
            done = true;
        });
        doubleClickRow(s.get(), 0);
        QTRY_VERIFY(done);
        QCOMPARE(p->messages(), QStringList({"Confirma movimento no caixa?", "Deseja creditar o caixa?",
                                             "Conta baixada com sucesso.",
                                             "Atenção está conta teve relançamento automático, pois o valor recebido foi "
                                             "menor que o valor devido."}));
        QCOMPARE(column(s.get(), 2), QStringList({"40,00"}));
        QCOMPARE(column(s.get(), 5), QStringList({"000002"}));
        QCOMPARE(textOf(s.get(), "NN"), QString("1"));
        QCOMPARE(textOf(s.get(), "D11"), QString("40,00"));
        QCOMPARE(db::selectText("Caixa.Mdb", "SELECT COUNT(*) FROM Cada"), QString("0"));
    }

    // 1 % a day for 10 days on 100,00 gives 110,00, and leaving the rate again does not compound;
    // three days early lowers it; a typed 120,00 shows its excess.
    void interestAndExcess()
    {
        testing::PrompterScope p;
        const QString late = add(kPayable, "100,00", QDate::currentDate().addDays(-10));
        const QString early = add(kPayable, "100,00", QDate::currentDate().addDays(3));
        auto s = std::make_unique<bxx>();
        s->setCode(late);
        s->show();
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.get()));
        testing::settle();
        QCOMPARE(textOf(s.get(), "G1"), QString("10"));
        fill(s.get(), "G2", "1");
        QCOMPARE(textOf(s.get(), "G3"), QString("10,00"));
        QCOMPARE(textOf(s.get(), "VP"), QString("110,00"));
        fill(s.get(), "G2", "1");
        QCOMPARE(textOf(s.get(), "VP"), QString("110,00"));
        QCOMPARE(textOf(s.get(), "G3"), QString("10,00"));
        fill(s.get(), "VP", "120");
        QCOMPARE(textOf(s.get(), "G3"), QString("20,00"));

        s->setCode(early);
        testing::settle();
        QCOMPARE(textOf(s.get(), "G1"), QString("-3"));
        fill(s.get(), "G2", "1");
        QCOMPARE(textOf(s.get(), "G3"), QString("-3,00"));
        QCOMPARE(textOf(s.get(), "VP"), QString("97,00"));
    }

    // A settled account opened by its code is refused before any question, and stays as it was.
    void settledAccountRefused()
    {
        testing::PrompterScope p;
        const QString code = add(kPayable, "100,00", QDate::currentDate(), kSettled);
        auto s = std::make_unique<bxx>();
        s->setCode(code);
        s->show();
        testing::settle();
        QCOMPARE(textOf(s.get(), "TT"), QString());
        click(s.get(), "Command1");
        QCOMPARE(p->messages(), QStringList({"Esta conta já foi baixada, [Verifique]."}));
        QVERIFY(s->isVisible());
    }

    // Altera and Apaga on a screen whose account was settled (or deleted) at another station
    // since it was loaded: refused with a message, the settlement and its cash entry stay.
    void staleAlterAndDeleteRefused()
    {
        testing::PrompterScope p;
        const QString code = add(kReceivable, "100,00", QDate::currentDate());
        auto s = std::make_unique<bxx>();
        s->setCode(code);
        s->show();
        testing::settle();
        QCOMPARE(textOf(s.get(), "TT"), QString("CONTA A RECEBER EM ABERTO."));
        SettlementForm elsewhere = storedForm(code);
        elsewhere.paid = *Money::parse("60,00");
        QCOMPARE(int(settle(elsewhere, {false, true, true}).outcome), int(Outcome::Done));
        fill(s.get(), "D5", "150,00");
        click(s.get(), "Command2");  // Altera
        QCOMPARE(p->messages(), QStringList({"Esta conta já foi baixada, [Verifique]."}));
        p->answer(ui::Answer::Yes);
        click(s.get(), "Command3");  // Apaga
        QCOMPARE(p->last(), QString("Esta conta já foi baixada, [Verifique]."));
        QVERIFY(s->isVisible());
        QCOMPARE(accountByCode(code)->amount.toString(), QString("100,00"));
        QCOMPARE(accountByCode(code)->mark, kSettled);
        QCOMPARE(db::selectText(kAccountsFile, "SELECT COUNT(*) FROM CADA WHERE BX = 'A'"), QString("1"));  // the 40,00
        QCOMPARE(db::selectText("Caixa.Mdb", "SELECT COUNT(*) FROM Cada"), QString("1"));

        // Deleted elsewhere: Altera says so and stores nothing again.
        const QString gone = add(kPayable, "10,00", QDate::currentDate());
        s->setCode(gone);
        testing::settle();
        QVERIFY(deleteAccount(accountByCode(gone)->snapshot).outcome == Outcome::Done);
        p->clear();
        click(s.get(), "Command2");
        QCOMPARE(p->messages(), QStringList({"Este registro foi excluído em outra tela ou estação."}));
        QVERIFY(!accountByCode(gone));

        // Changed elsewhere: the standing question; No writes nothing.
        const QString changed = add(kPayable, "10,00", QDate::currentDate());
        s->setCode(changed);
        testing::settle();
        {
            SettlementForm f = storedForm(changed);
            f.history = "OUTRA ESTAÇÃO";
            QCOMPARE(int(alter(f, accountByCode(changed)->snapshot).outcome), int(Outcome::Done));
        }
        p->clear();
        fill(s.get(), "D5", "12,00");
        click(s.get(), "Command2");
        QCOMPARE(p->messages(),
                 QStringList({"Este registro foi alterado em outra tela ou estação depois de aberto. Gravar por cima?"}));
        QCOMPARE(accountByCode(changed)->history, QString("OUTRA ESTAÇÃO"));
        QCOMPARE(accountByCode(changed)->amount.toString(), QString("10,00"));
    }

    // A typed control number is padded and opens the settlement; the receipt goes to the port
    // with the fields as shown and leaves the issue date alone.
    void controlNumberAndReceipt()
    {
        testing::PrompterScope p;
        add(kPayable, "1234,5", QDate(2026, 1, 10));
        QTemporaryDir spool;
        const QString lp = spool.filePath("lp");
        QFile script(lp);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\ncat > '%1/data'\n").arg(spool.path()).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        printerport::setSpoolProgram(lp);
        printerport::setReceiptQueue("matricial");
        auto s = testing::open<BUSCON>();
        child<QLineEdit>(s.get(), "Text1")->setText("1");
        p->answer(ui::Answer::Yes);  // print the receipt
        bool done = false;
        onModal([&](QWidget* w) {
            QCOMPARE(textOf(w, "NN"), QString("000001"));
            const QString issued = textOf(w, "D2");
            click(w, "Command5");
            QCOMPARE(textOf(w, "D2"), issued);
            w->close();
            done = true;
        });
        click(s.get(), "Command2");
        QTRY_VERIFY(done);
        printerport::setSpoolProgram({});
        printerport::setReceiptQueue({});
        QCOMPARE(textOf(s.get(), "Text1"), QString("000001"));
        QCOMPARE(p->messages(), QStringList({"Confirma impressão do recibo? - Somente impressora matricial."}));
        QFile data(spool.filePath("data"));
        QVERIFY(data.open(QIODevice::ReadOnly));
        const QByteArray bytes = data.readAll();
        QVERIFY(bytes.contains("\x1b\x0f  VLR.PARC....1.234,50(+)\r\n"));
        QVERIFY(bytes.contains("\x1b\x0f  VENCIMENTO..10/01/2026\r\n"));
        QCOMPARE(bytes.count("\r\n"), 41);
        QCOMPARE(accountByCode("000001")->issued, QDate(2026, 1, 10).addDays(-30));
    }

    // The reversal reopens the account for the amount shown; the bulk deletion asks, reports and
    // closes.
    void reversalAndBulkDeletion()
    {
        testing::PrompterScope p;
        const QString code = add(kPayable, "100,00", QDate::currentDate(), kSettled);
        add(kPayable, "5,00", QDate::currentDate());
        auto s = std::make_unique<BX>();
        s->setCode(code);
        s->show();
        testing::settle();
        QCOMPARE(textOf(s.get(), "TT"), QString("CONTA PAGA."));
        QCOMPARE(textOf(s.get(), "G1"), QString());
        fill(s.get(), "G2", "2");
        QCOMPARE(textOf(s.get(), "VP"), QString("102,00"));
        click(s.get(), "Command1");
        QCOMPARE(p->last(), QString("Conta estornada com sucesso."));
        QCOMPARE(accountByCode(code)->amount.toString(), QString("102,00"));
        QCOMPARE(accountByCode(code)->mark, kOpen);

        auto c = testing::open<CONBX>();
        QCOMPARE(textOf(c.get(), "D1"), dates::today());
        child<QComboBox>(c.get(), "Combo1")->setCurrentText("CONTAS A PAGAR");
        p->answer(ui::Answer::Yes);
        click(c.get(), "Command2");
        QCOMPARE(p->messages().mid(1), QStringList({"Deseja apagar todas as contas a pagar, dentro do período selecionado?",
                                                    "Operação realizada."}));
        QCOMPARE(db::selectText(kAccountsFile, "SELECT COUNT(*) FROM CADA"), QString("0"));
        QVERIFY(!c->isVisible());
    }

    // The list and its totals are one reading: another station saving an account between the
    // two (here, as the rows begin to be read) changes neither, and they agree.
    void listAndTotalsAgreeWhateverIsSavedMeanwhile()
    {
        testing::PrompterScope p;
        add(kPayable, "10,00", QDate(2026, 1, 2));
        add(kPayable, "20,00", QDate(2026, 1, 3));
        auto s = testing::open<BUSCON>();
        static bool saved = false;
        saved = false;
        QSqlDatabase mine = db::connection(kAccountsFile);
        sqlite3* h = *static_cast<sqlite3* const*>(mine.driver()->handle().constData());
        sqlite3_trace_v2(h, SQLITE_TRACE_STMT,
                         [](unsigned, void*, void* stmt, void*) -> int {
                             if (saved || !strstr(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)), "AS orderKey")) return 0;
                             saved = true;
                             // The other station gives up at once when this one is reading.
                             QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "station2");
                             other.setDatabaseName(datafolder::dbPath(kAccountsFile));
                             other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=50");
                             if (other.open() && db::registerFunctions(other))
                                 QSqlQuery(other).exec("INSERT INTO CADA (CODIGO, D1, D3, D5, BX) "
                                                       "VALUES ('000099', 'Pagar', '2026-01-04', 300000, 'A')");
                             other.close();
                             return 0;
                         },
                         nullptr);
        click(s.get(), "Command1");
        sqlite3_trace_v2(h, 0, nullptr, nullptr);
        QSqlDatabase::removeDatabase("station2");
        QVERIFY(saved);
        const QStringList amounts = column(s.get(), 2);
        QCOMPARE(textOf(s.get(), "NN"), QString::number(amounts.size()));
        Money sum;
        for (const QString& a : amounts) sum = sum + *Money::parse(a);
        QCOMPARE(textOf(s.get(), "D11"), fmt::money(sum));
    }

    // A reversal screen opened before another station reversed the account and received 60,00 of
    // its 100,00 (40,00 re-launched) reopens nothing: 40,00 stays all that is open, not 140,00.
    void staleReversalIsRefused()
    {
        testing::PrompterScope p;
        const QString code = add(kReceivable, "100,00", QDate::currentDate(), kSettled);
        auto s = std::make_unique<BX>();
        s->setCode(code);
        s->show();
        testing::settle();
        QCOMPARE(textOf(s.get(), "VP"), QString("100,00"));
        QCOMPARE(int(reverse(accountByCode(code)->snapshot, *Money::parse("100,00")).outcome), int(Outcome::Done));
        SettlementForm elsewhere = storedForm(code);
        elsewhere.paid = *Money::parse("60,00");
        QCOMPARE(int(settle(elsewhere, {}).outcome), int(Outcome::Done));
        click(s.get(), "Command1");
        QCOMPARE(p->messages(), QStringList{ui::kChangedBeforeCommand});
        QCOMPARE(db::selectText(kAccountsFile, "SELECT SUM(D5) FROM CADA WHERE BX = 'A'"), Money::parse("40,00")->toVariant().toString());
        QCOMPARE(accountByCode(code)->mark, kSettled);
    }

    // A settlement started from the accounts of one name lists the open search underneath
    // again: 100,00 + 50,00 open, the 100,00 received, the search shows 50,00 and one row.
    void settlementFromTheNameSearchRefreshesTheList()
    {
        testing::PrompterScope p;
        const QDate today = QDate::currentDate();
        add(kReceivable, "100,00", today);
        add(kReceivable, "50,00", today.addDays(1));
        auto s = testing::open<BUSCON>();
        child<QComboBox>(s.get(), "A26")->setCurrentText("CONTAS A RECEBER");
        click(s.get(), "Command1");
        QCOMPARE(textOf(s.get(), "D11"), QString("150,00"));
        p->answer(ui::Answer::No);  // no cash movement
        bool done = false;
        onModal([&](QWidget* byName) {
            QCOMPARE(byName->objectName(), QString("CONCLIE"));
            child<QLineEdit>(byName, "A3")->setText(dates::toDisplay(today.addDays(5)));
            fill(byName, "D9", "ANA");
            click(byName, "Command1");
            onModal([&](QWidget* w) {
                QCOMPARE(w->objectName(), QString("bxx"));
                click(w, "Command1");  // settles and closes
            });
            emit child<QTableWidget>(byName, "Grid1")->cellDoubleClicked(0, 0);
            byName->close();
            done = true;
        });
        click(s.get(), "Command4");
        QTRY_VERIFY(done);
        QCOMPARE(column(s.get(), 2), QStringList({"50,00"}));
        QCOMPARE(textOf(s.get(), "NN"), QString("1"));
        QCOMPARE(textOf(s.get(), "D11"), QString("50,00"));
    }

    // Enter in the settlement date of the settled view goes to the amount paid.
    void settlementDateEnterGoesToThePaidAmount()
    {
        testing::PrompterScope p;
        const QString code = add(kPayable, "100,00", QDate::currentDate(), kSettled);
        auto s = std::make_unique<BX>();
        s->setCode(code);
        s->show();
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.get()));
        testing::settle();
        QWidget* pg = child(s.get(), "PG");
        pg->setFocus();
        QTest::keyClick(pg, Qt::Key_Return);
        testing::settle();
        QVERIFY(child(s.get(), "VP")->hasFocus());
    }

    // The side list drops down when the search opens and whenever it is entered again.
    void sideListDropsDownOnEntry()
    {
        testing::PrompterScope p;
        auto s = testing::open<BUSCON>();
        s->activateWindow();
        auto* side = child<QComboBox>(s.get(), "A26");
        QTRY_VERIFY(side->view()->isVisible());
        side->hidePopup();
        testing::settle();
        child(s.get(), "a2")->setFocus();
        QVERIFY(!side->view()->isVisible());
        QTest::keyClick(child(s.get(), "a2"), Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(side->view()->isVisible());
        side->hidePopup();
    }

    // The settled search by settlement date, by name and re-sorted.
    void settledSearches()
    {
        testing::PrompterScope p;
        add(kPayable, "10,00", QDate(2026, 1, 5), kSettled);
        add(kPayable, "20,00", QDate(2026, 1, 6), kSettled);
        add(kReceivable, "30,00", QDate(2026, 1, 6), kSettled);
        auto c = testing::open<CONBX>();
        fill(c.get(), "a2", "01012026");
        fill(c.get(), "A3", "31012026");
        fill(c.get(), "OPE", "PELO VENCIMENTO");
        QCOMPARE(column(c.get(), 2), QStringList({"10,00", "20,00"}));
        QCOMPARE(textOf(c.get(), "D11"), QString("30,00"));
        QCOMPARE(textOf(c.get(), "D12"), QString("30,00"));
        fill(c.get(), "OPE", "OUTRA");
        QCOMPARE(column(c.get(), 2).size(), 0);
        QCOMPARE(textOf(c.get(), "D11"), QString("0,00"));
        fill(c.get(), "D9", "ana");
        QCOMPARE(column(c.get(), 2).size(), 0);
        fill(c.get(), "D9", "ANA");
        QCOMPARE(column(c.get(), 2).size(), 2);
        auto* order = child<QComboBox>(c.get(), "Combo2");
        order->setCurrentText("VALOR");
        emit order->activated(order->currentIndex());
        QCOMPARE(column(c.get(), 2), QStringList({"10,00", "20,00"}));
    }

    // The customer boxes of a registry of years (the settled search, the settlement) hold a page of names, not every name; its
    // type-ahead still reaches a name far down the registry.
    void customerBoxReadAsShown()
    {
        QVERIFY(testing::fillTable("Cada.Mdb", "CADA", 450, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(4, '0')},
                               {"A1", QStringLiteral("CLIENTE %1").arg(i + 1, 3, 10, QChar('0'))}};
        }));
        auto c = testing::open<CONBX>();
        auto settle = std::make_unique<BX>();
        for (QWidget* screen : {static_cast<QWidget*>(c.get()), static_cast<QWidget*>(settle.get())}) {
            auto* name = child<QComboBox>(screen, "D9");
            QVERIFY(name->count() > 0);
            QVERIFY2(name->count() < 450, qPrintable(QString::number(name->count())));
            QCOMPARE(name->itemText(0), QString("CLIENTE 001"));
            name->setFocus();
            testing::typeText(name, "cliente 44");
            QCOMPARE(name->currentText(), QString("CLIENTE 440"));
        }
    }

    // The bank accounts cannot be read (another station holds the file): the settlement says so
    // rather than offering no bank account.
    void unreadableBankListSaid()
    {
        db::setBusyTimeout(100);
        const QString code = add(kPayable, "10,00", QDate::currentDate());
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "lock-bancos");
        other.setDatabaseName(datafolder::dbPath("Bancos.Mdb"));
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec("BEGIN EXCLUSIVE"));
        {
            testing::PrompterScope p;
            auto s = std::make_unique<bxx>();
            QCOMPARE(p->messages().size(), 1);
            QVERIFY2(!p->messages().first().isEmpty(), "the storage message");
            s->setCode(code);
        }
        QSqlQuery(other).exec("ROLLBACK");
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("lock-bancos");
    }
};

QTEST_MAIN(TestSettlementScreens)
#include "test_settlement_screens.moc"
