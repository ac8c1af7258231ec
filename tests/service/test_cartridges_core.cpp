// The cartridge record: the entry with its debit, the status that puts a cartridge into stock
// once, the lists, the payment with its paid mark, the receipt's bytes and the ticket settings.
#include "service/core/cartridges.h"

#include "cash/core/entries.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/testing/testing.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace service;

namespace {

// The group is a QVariant so that a test can pass a null one as well as an empty string;
// stockTableAndLists needs both. The price is the same 12,50 for each product, as the tests look
// only at description, group and stock.
void product(const QString& code, const QString& description, const QVariant& group, double stock = 0)
{
    db::Transaction tx(QStringLiteral("Esto.Mdb"));
    db::insertRow(tx, "Esto.Mdb", "ESTO",
                  {{"CODIGO", code}, {"E5", description}, {"E8", Money::fromCents(1250).toVariant()}, {"E26", group}, {"E30", stock}});
    // A failing QVERIFY returns from this helper alone: the test is marked as failed, but its
    // remaining lines still run.
    QVERIFY(tx.commit());
}

// Text that is no number turns into 0 here, so the tests compare with stocks other than zero.
double stockOf(const QString& code)
{
    return db::selectText("Esto.Mdb", "SELECT E30 FROM ESTO WHERE CODIGO = ?", {code}).toDouble();
}

// Gives back the entry number, or an empty string when the save fails, which is how lockedCashBook
// sees the refusal. The day goes in as the entry's today, so periods can place entries on fixed
// dates.
QString entry(const QString& customer, const QList<EntryLine>& lines, bool debit = false, const QDate& day = QDate::currentDate())
{
    Entry e;
    e.customer = customer;
    e.phone = "3333-1111";
    e.lines = lines;
    e.debit = debit;
    e.today = day;
    const EntryOutcome out = saveEntry(e);
    return out.result ? out.codigo : QString();
}

EntryLine line(const QString& d, int cents, const QString& ident = {}) { return {d, Money::fromCents(cents), ident}; }

int cashRows() { return db::selectText(cash::kCashFile, "SELECT COUNT(*) FROM Cada").toInt(); }
int cartridgeRows() { return db::selectText(kCartridgeFile, "SELECT COUNT(*) FROM CARTU").toInt(); }

// The empty test date and technician are part of the save: the date already stored stays, while
// the technician is cleared. A test that cares about either calls saveCartridgeStatus itself.
void setStatus(const QString& nr, const QString& status)
{
    QVERIFY(saveCartridgeStatus({nr, status, {}, {}}));
}

} // namespace

class TestCartridgesCore : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> m_folder;
private slots:
    // QtTest runs init before and cleanup after each test slot. The new folder is why the tests
    // can name literal numbers such as 00000001: counting starts afresh in each of them.
    void init()
    {
        m_folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    void cleanup()
    {
        // The connections are closed while the folder object still exists, so that none stays open
        // on its files when the next test makes its own.
        db::closeAll();
        m_folder.reset();
    }

    // Numbers run on from the greatest; the rows are open, upper-cased; the debit keeps the name
    // as typed and the entry number.
    void entryWithDebit()
    {
        // Two lines of 5,00 and 7,50 make a single debit of 12,50. They take cartridges 00000001
        // and 00000002 under entry 000001; the next entry, without debit, takes 00000003 and adds
        // no cash row.
        QCOMPARE(entry("Ana Souza", {line("HP 21", 500, "X1"), line("HP 22", 750)}, true), QString("000001"));
        QCOMPARE(entry("José", {line("HP 21", 100)}), QString("000002"));
        // A null cursor asks for the first page, and 100 is well above the three rows stored.
        const auto rows = cartridgePage(CartridgeList::All, nullptr, 100);
        QVERIFY(rows);
        QCOMPARE(rows->size(), 3);
        QCOMPARE(rows->at(0).nr, QString("00000001"));
        QCOMPARE(rows->at(2).nr, QString("00000003"));
        QCOMPARE(rows->at(0).customer, QString("ANA SOUZA"));
        QCOMPARE(rows->at(0).status, kCartridgeOpen);
        QCOMPARE(rows->at(1).codigo, QString("000001"));
        QCOMPARE(rows->at(0).ident, QString("X1"));
        const auto cash = db::selectRows(cash::kCashFile, "SELECT * FROM Cada");
        QCOMPARE(cash->size(), 1);
        const QVariantMap c = cash->first();
        QCOMPARE(db::text(c, "A2"), cash::kDebit);
        QCOMPARE(db::text(c, "A3"), QString("000001"));
        QCOMPARE(Money::fromVariant(c["A5"]).toString(), QString("12,50"));
        QCOMPARE(db::text(c, "A6"), QString("Ana Souza"));
        QCOMPARE(db::text(c, "PLANO"), QString("Compra cartuchos."));
        QCOMPARE(db::text(c, "A1"), dates::toIso(QDate::currentDate()));
        QCOMPARE(entryCartridges("000001")->size(), 2);
        // Paid at the entry: once tested, the payment panel refuses them; unpaid ones it takes.
        for (const char* nr : {"00000001", "00000003"}) setStatus(nr, "APROVADO");
        // These rows were read before the statuses changed, so the paid mark seen here came from
        // the entry with its debit and not from the approval.
        QVERIFY(rows->at(0).paid && !rows->at(2).paid);
        // Cartridges 1 and 3 now have the same status; only the paid mark can make one refused and
        // the other accepted.
        QVERIFY(!payableCartridge("00000001")->has_value());
        QVERIFY(payCartridges({"00000001"}, Money::fromCents(500), "", QDate::currentDate()).unavailable);
        QCOMPARE(cashRows(), 1);
        QVERIFY(payableCartridge("00000003")->has_value());
    }

    // Another station holds the cash book: no cartridge and no debit are stored.
    void lockedCashBook()
    {
        // The wait for a lock is cut to 200 ms, so the blocked save gives up quickly instead of
        // holding up the test.
        db::setBusyTimeout(200);
        // SQLite locks belong to a connection, so a second named connection in the same process
        // stands in for another station.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "station2");
        other.setDatabaseName(datafolder::dbPath(cash::kCashFile));
        QVERIFY(other.open());
        {
            // The block destroys the query before its connection is closed and removed below.
            QSqlQuery oq(other);
            // BEGIN IMMEDIATE takes the write lock at once, before any row is written, so the
            // debit cannot be stored while this transaction is open.
            QVERIFY(oq.exec("BEGIN IMMEDIATE"));
            QVERIFY(entry("Ana", {line("HP 21", 500)}, true).isEmpty());
            QVERIFY(oq.exec("ROLLBACK"));
        }
        other.close();
        // Qt wants no QSqlDatabase object left on a connection when it is removed; assigning an
        // empty one lets go of the last.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("station2");
        db::setBusyTimeout(5000);
        QCOMPARE(cartridgeRows(), 0);
        QCOMPARE(cashRows(), 0);
        // The number is still 000001: the failed attempt used none up.
        QCOMPARE(entry("Ana", {line("HP 21", 500)}, true), QString("000001"));
    }

    // The approved status enters stock once; a description with no product moves nothing.
    void approvedEntersStockOnce()
    {
        // Stock starts at 2, so one approval gives 3 and a repeated one would show as 4. The entry
        // below types the description in small letters and must still find this product.
        product("0001", "HP 21", "REMANUFATURADOS", 2);
        entry("Ana", {line("hp 21", 500), line("SEM PRODUTO", 500)});
        setStatus("00000001", kCartridgeApproved);
        setStatus("00000001", kCartridgeApproved);
        QCOMPARE(stockOf("0001"), 3.0);
        // Leaving the approved status and coming back must also end at 3, so comparing the new
        // status with the previous one would not be enough to decide the movement.
        setStatus("00000001", "TESTADO - REPROVADO");
        setStatus("00000001", kCartridgeApproved);
        QCOMPARE(stockOf("0001"), 3.0);
        setStatus("00000002", kCartridgeApproved);
        // A missing product does not stop the save: the status is stored although no stock moves.
        QCOMPARE(cartridgeByNr("00000002")->value().status, kCartridgeApproved);
        QCOMPARE(stockOf("0001"), 3.0);
        // The test date is written only when given; the technician always.
        QVERIFY(saveCartridgeStatus({"00000002", "X", "10/05/2024", "PEDRO"}));
        QVERIFY(saveCartridgeStatus({"00000002", "Y", "", ""}));
        const Cartridge c = *cartridgeByNr("00000002").value;
        QCOMPARE(c.testDate, QString("10/05/2024"));
        QCOMPARE(c.technician, QString());
        // Starts as true, so the false checked below must have been written by the call. An
        // unknown number counts as a successful save that found nothing.
        bool found = true;
        QVERIFY(saveCartridgeStatus({"99999999", kCartridgeApproved, {}, {}}, &found));
        QVERIFY(!found);
    }

    // The stock table lists the group whatever its case, with the open count; an empty group not.
    void stockTableAndLists()
    {
        product("0001", "HP 21", "remanufaturados", 4);
        // Products 0002 to 0004 have a null, an empty and a different group; none of them may
        // appear in the list or the table.
        product("0002", "HP 22", QVariant());
        product("0003", "HP 23", "");
        product("0004", "TONER", "OUTROS");
        QCOMPARE(*cartridgeProducts(), QStringList{"HP 21"});
        entry("Zé", {line("HP 21", 500), line("HP 21", 500), line("HP 22", 100)});
        entry("Ana", {line("HP 21", 500)});
        // Cartridges 1, 2 and 4 are HP 21. With 2 no longer open, the table must count 2 for that
        // product, and the open lists keep 1, 3 and 4.
        setStatus("00000002", "TESTADO - OK - A PAGAR");
        const auto t = stockTable();
        // HP 22 has an open cartridge too, but its product has no group, so it gets no row.
        QCOMPARE(t->size(), 1);
        QCOMPARE(t->first().open, 2.0);
        QCOMPARE(t->first().stock, 4.0);
        QCOMPARE(openCartridges(OpenOrder::Number)->size(), 3);
        QCOMPARE(openCartridges(OpenOrder::Customer)->first().customer, QString("ANA"));
        QCOMPARE(openCartridges(OpenOrder::Everything)->size(), 4);
        // The long lists, a page at a time, come in the same order as read whole.
        const auto pagesOf = [](CartridgeList list) {
            QStringList nrs;
            std::optional<Cartridge> after;
            // The last row of each page is the cursor for the next, and an empty page ends the
            // loop. Four rows in pages of two take three reads; the guard stops a cursor that
            // never moves on.
            for (int guard = 0; guard < 10; ++guard) {
                const auto page = cartridgePage(list, after ? &*after : nullptr, 2);
                if (!page || page->isEmpty()) break;
                for (const Cartridge& c : *page) nrs << c.nr;
                after = page->last();
            }
            return nrs;
        };
        const auto numbers = [](const QList<Cartridge>& l) {
            QStringList out;
            for (const Cartridge& c : l) out << c.nr;
            return out;
        };
        // Ana's cartridge comes first, then Zé's two, so the first page ends between two rows of
        // the same customer. A cursor on the name alone would repeat or skip one there.
        QCOMPARE(pagesOf(CartridgeList::OpenByCustomer), numbers(*openCartridges(OpenOrder::Customer)));
        QCOMPARE(pagesOf(CartridgeList::OpenByNumber), numbers(*openCartridges(OpenOrder::Number)));
        QCOMPARE(pagesOf(CartridgeList::All).size(), 4);
        QCOMPARE(pagesOf(CartridgeList::Payable), QStringList{"00000002"});
        QCOMPARE(*cartridgeCount(CartridgeList::OpenByNumber), 3);
        QCOMPARE(*cartridgeCount(CartridgeList::All), 4);
        QCOMPARE(*firstPayableNumber("0000000"), QString("00000002"));
        // Cartridge 3 is still open, so asking for it gives a successful read with an empty
        // number.
        QCOMPARE(*firstPayableNumber("00000003"), QString());
    }

    void periods()
    {
        const QDate d(2024, 3, 10);
        entry("Bia", {line("HP 21", 500)}, false, d);
        entry("Ana", {line("HP 21", 700)}, false, d.addDays(5));
        // Both ends of the period belong to it: the second entry is dated on the very last day, 15
        // March. Ending on the 14th, as in the next check, leaves it out.
        QCOMPARE(periodCartridges(d, d.addDays(5), std::nullopt)->first().customer, QString("ANA"));
        QCOMPARE(periodCartridges(d, d.addDays(4), std::nullopt)->size(), 1);
        QCOMPARE(periodCartridges(d, d.addDays(9), QString(kCartridgeOpen))->size(), 2);
        QCOMPARE(periodCartridges(d, d.addDays(9), QString("APROVADO"))->size(), 0);
        // A period whose end comes before its start is an empty list, not a failed read.
        QVERIFY(periodCartridges(d.addDays(9), d, std::nullopt)->isEmpty());
    }

    // Only a stored, tested, unpaid cartridge pays; a second confirm posts nothing.
    void payment()
    {
        // Cartridge 1 stays open, while 2 and 3 are tested below; their 7,00 and 9,00 make the
        // 16,00 paid.
        entry("Ana", {line("HP 21", 500), line("HP 22", 700), line("HP 23", 900)});
        setStatus("00000002", "TESTADO - REPROVADO");
        setStatus("00000003", "TESTADO - OK - A PAGAR");
        QVERIFY(!payableCartridge("00000001")->has_value());  // open
        QVERIFY(!payableCartridge("00000009")->has_value());  // no such cartridge
        QVERIFY(payableCartridge("00000002")->has_value());   // failed ones are paid too
        const Money total = Money::fromCents(1600);
        PaymentOutcome p = payCartridges({"00000002", "00000003"}, total, "CARTUCHOS", QDate::currentDate());
        QVERIFY(p.result);
        QVERIFY(!p.unavailable);
        QCOMPARE(p.cashNumber, QString("0000001"));
        QVERIFY(!payableCartridge("00000003")->has_value());
        // Payment sets its own mark and leaves the status as it was, so the status alone does not
        // tell whether a cartridge can still be paid.
        QCOMPARE(cartridgeByNr("00000003")->value().status, QString("TESTADO - OK - A PAGAR"));
        p = payCartridges({"00000002", "00000003"}, total, "CARTUCHOS", QDate::currentDate());
        QVERIFY(p.unavailable);
        QCOMPARE(cashRows(), 1);
        const QVariantMap c = db::selectRows(cash::kCashFile, "SELECT * FROM Cada")->first();
        QCOMPARE(db::text(c, "A4"), QString("CARTUCHO"));
        QCOMPARE(db::text(c, "A6"), QString("REC.PGTO. CARTUCHO"));
        QCOMPARE(db::text(c, "PLANO"), QString("CARTUCHOS"));
        // Unlike the debit made at an entry, which keeps the entry number in A3, a payment leaves
        // that field empty.
        QCOMPARE(db::text(c, "A3"), QString());
        QCOMPARE(Money::fromVariant(c["A5"]).toString(), QString("16,00"));
        // An open cartridge in the list stops the whole payment.
        QVERIFY(payCartridges({"00000001"}, total, "", QDate::currentDate()).unavailable);
        QCOMPARE(cashRows(), 1);
    }

    void receiptBytes()
    {
        // The time is passed in, so the date and hour printed on the receipt are fixed.
        const QDateTime now(QDate(2024, 5, 7), QTime(14, 5));
        const QByteArray b = paymentReceipt({{"00000002", "TESTADO - REPROVADO", Money::fromCents(700)},
                                             {"00000003", "TESTADO - OK - A PAGAR", Money::fromCents(123456)}},
                                            Money::fromCents(124156), now)
                                 .bytes();
        const QByteArray p = QByteArray("\x1b\x0f");
        const QByteArray rule = "  " + QByteArray(53, '-');
        QByteArray want;
        // Each line, blank ones included, carries the same prefix and ends in CR LF; a blank line
        // is a single space between them.
        auto add = [&](const QByteArray& l) { want += p + l + "\r\n"; };
        add(" ");
        add(rule);
        add("   COMPROVANTE DE PAGAMENTO DE CARTUCHO(S)");
        add(rule);
        add("  07/05/2024" + QByteArray(25, ' ') + "14:05");
        add(rule);
        add("  Nr. Controle   Status                     - Sub.Total");
        add("  00000002   TESTADO - REPROVADO 7,00");
        add("  00000003   TESTADO - OK - A PAGAR 1.234,56");
        add(rule);
        add("                     TOTAL:   R$ 1.241,56");
        for (int i = 0; i < 4; ++i) add(" ");
        add("  Recebi o valor acima , referente ao pagamento do(s)");
        add("  acima indicados.");
        for (int i = 0; i < 6; ++i) add(" ");
        add(QByteArray(28, ' ') + QByteArray(28, '-'));
        add("                                     Ass. Cliente");
        for (int i = 0; i < 6; ++i) add(" ");
        // The whole output is compared, so a change of one space or line ending in the receipt
        // fails here.
        QCOMPARE(b, want);
    }

    // The first row is written back; an empty table gets its row.
    void ticketSettingsRow()
    {
        QVERIFY(ticketSettings()->has_value());
        {
            db::Transaction tx(kTicketFile);
            QVERIFY(tx.exec("DELETE FROM C30"));
            QVERIFY(tx.commit());
        }
        // Two levels are checked: the read itself succeeds, and the optional inside it is empty
        // because the table has no row.
        QVERIFY(!ticketSettings()->has_value());
        // The first save meets an empty table and must insert; the second must change that same
        // row, so the count stays 1 and the later name is read back.
        QVERIFY(saveTicketSettings({"ÓTICA SOL", "3333", "CAMPINAS/SP", "RUA A, 1", "T", "Volte sempre", "05"}));
        QVERIFY(saveTicketSettings({"ÓTICA LUA", "3333", "CAMPINAS/SP", "RUA A, 1", "T", "Volte sempre", "05"}));
        QCOMPARE(db::selectText(kTicketFile, "SELECT COUNT(*) FROM C30").toInt(), 1);
        const TicketSettings t = *ticketSettings().value;
        QCOMPARE(t.a1, QString("ÓTICA LUA"));
        QCOMPARE(t.a9, QString("RUA A, 1"));
        QCOMPARE(t.nr, QString("05"));
    }
};

// The tests need no window, so a core application is enough. The moc file is included because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCartridgesCore)
#include "test_cartridges_core.moc"
