// Settlement figures over the books of ten years (bench/common/tenyears.h: 1,000,000 accounts):
// the open search with its default bounds and the settled search by settlement date over one
// month, timed as the screens run them (grid filled) under the screens' goal beside the same
// statements read bare; and the settlement save (settled row, re-launched balance, bank movement
// and cash entry) beside the same statements run bare through SQLite's C API over the same three
// files. Ours and the bare one alternated pair by pair.
#include "accounts/core/settlement.h"
#include "accounts/ui/buscon.h"
#include "accounts/ui/conbx.h"

#include "bench/common/bare.h"
#include "bench/common/tenyears.h"
#include "cash/core/banks.h"
#include "cash/core/entries.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

// One prepared statement kept for the whole run, as the program keeps its own.
struct Stmt {
    // Stays null when the prepare fails; sqlite3_finalize takes a null statement as a no-op, so
    // the destructor needs no test.
    sqlite3_stmt* s = nullptr;
    // A failed prepare is only printed, with SQLite's message, and the run goes on, so a wrong
    // column or index name shows up in the output and not in the exit code.
    Stmt(sqlite3* h, const char* sql)
    {
        if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) std::printf("bare prepare: %s\n", sqlite3_errmsg(h));
    }
    // Each Stmt is declared after the BareFile whose handle it uses, so reverse destruction
    // finalizes the statement before that object goes. Keep that order when adding one.
    ~Stmt() { sqlite3_finalize(s); }
    // Parameters count from 1, and returning the object lets a whole row be bound in one chain
    // ending in run(). SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer need
    // not outlive the call. An empty value is stored as empty text, not as NULL; null() is there
    // for that.
    Stmt& text(int i, const QByteArray& v)
    {
        sqlite3_bind_text(s, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& integer(int i, qint64 v)
    {
        sqlite3_bind_int64(s, i, v);
        return *this;
    }
    Stmt& null(int i)
    {
        sqlite3_bind_null(s, i);
        return *this;
    }
    // Steps it through, reading the first row's columns into `row`.
    bool run(QList<QByteArray>* row = nullptr)
    {
        int rc;
        bool first = true;
        // Every row is stepped and every column fetched even when nothing is kept, so the bare
        // side pays for reading the whole result.
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                // sqlite3_column_text returns null for an SQL NULL, which is kept here as empty
                // bytes: callers can't tell NULL from ''. Only the first row is appended, so `row`
                // has to come in empty for its indexes to match the columns.
                if (row && first) *row << QByteArray(t ? t : "");
            }
            first = false;
        }
        // Without the reset the next bind on this statement would be refused, and a read left
        // unfinished would stay open. Clearing the bindings keeps a value of one run from slipping
        // into the next: a parameter left unbound becomes NULL.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        // True only when the stepping reached its end; an error or a busy database gives false.
        return rc == SQLITE_DONE;
    }
};

// Takes a statement that yields one MAX and gives the following number padded with zeros: 41 at
// width 6 becomes "000042". On an empty table MAX is NULL, read as empty and so as 0, which gives
// "000001". rightJustified does not cut, so a number wider than `width` stays whole.
QByteArray nextOf(Stmt& max, int width)
{
    QList<QByteArray> row;
    max.run(&row);
    return QByteArray::number(row.value(0).toLongLong() + 1).rightJustified(width, '0');
}

} // namespace

// Runs three measurements in turn: two searches, which only read, then the save, which changes the
// books. Goals not met are counted and printed but leave the exit code at 0; it is 1 only when the
// books are missing or there are too few open receivables.
int main(int argc, char** argv)
{
    // Has to come before QApplication is built, since Qt picks its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::TenYears data = bench::tenYears();
    if (data.folder.isEmpty()) {
        std::printf("sem dados: %s\n", qPrintable(data.error));
        return 1;
    }
    std::printf("%d accounts, %d bank movements, %d cash rows\n", data.accountRows, data.bankRows, data.cashRows);
    const QDate today = QDate::currentDate();
    const QString todayIso = dates::toIso(today);
    bench::BareFile contas(accounts::kAccountsFile);
    sqlite3* h = contas.h;
    const int runs = 7;
    int failures = 0;
    const auto goal = [&](const char* what, const bench::Paired& f, double ms, double ratio) {
        if (!bench::reportGoal(what, f, ms, ratio)) ++failures;
    };

    // The open search with the default bounds, list included, beside the same statements run
    // bare (the totals from the sums kept by due date, then the first page).
    const char* columns = "SELECT rowid, CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, NOME, GRUPO, BX, PG, VP, DVP, G1, "
                          "G2, G3, D3 AS orderKey FROM CADA ";
    {
        accounts::BUSCON screen;
        auto* search = screen.findChild<QPushButton*>("Command1");
        // Both date boxes are emptied before each click, so every run searches with the default
        // bounds, which the bare side binds as 1900-01-01 and 2999-12-30.
        const auto ours = [&] {
            screen.findChild<QLineEdit*>("a2")->clear();
            screen.findChild<QLineEdit*>("A3")->clear();
            search->click();
        };
        bench::showStatements("BUSCON search", ours);
        goal("BUSCON default search", bench::alternate(ours, [&] {
                 // One list serves both statements, so their placeholders must keep the same
                 // order: BX, D1, then the two bounds of D3. The dates are ISO text, whose
                 // alphabetical order is also date order, which BETWEEN relies on.
                 const QStringList binds{"A", "Pagar", "1900-01-01", "2999-12-30"};
                 return bench::bareRun(h, "SELECT SUM(N), SUM(D5), SUM(VP) FROM CADA_Dia WHERE BX = ? AND D1 = ? "
                                          "AND D3 BETWEEN ? AND ?", binds)
                        + bench::bareRun(h, (QByteArray(columns) + "WHERE BX = ? AND D1 = ? AND D3 BETWEEN ? AND ? "
                                                                   "ORDER BY D3, rowid LIMIT 200").constData(), binds);
             }, runs), 150, 0);
    }

    // The settled search by settlement date over one month.
    {
        accounts::CONBX screen;
        const QDate from(today.year(), today.month(), 1);
        // The last day of the current month, whatever its length: from 2024-02-01, a month on is
        // 2024-03-01 and a day back is 2024-02-29.
        const QDate to = from.addMonths(1).addDays(-1);
        screen.findChild<QLineEdit*>("a2")->setText(from.toString("dd/MM/yyyy"));
        screen.findChild<QLineEdit*>("A3")->setText(to.toString("dd/MM/yyyy"));
        screen.findChild<QComboBox*>("OPE")->setEditText("PELA OPERAÇÃO (PAG./REC.)");
        bench::showStatements("CONBX by settlement date", [&] { screen.searchByDate(); });
        goal("CONBX by settlement date, 1 month", bench::alternate([&] { screen.searchByDate(); }, [&] {
                 const QStringList binds{from.toString(Qt::ISODate), to.toString(Qt::ISODate), "F", "Pagar"};
                 // INDEXED BY makes the prepare fail when CADA_PG can't be used, where SQLite
                 // would otherwise quietly pick another plan and change what is being compared.
                 return bench::bareRun(h, "SELECT COUNT(*), SUM(D5), SUM(VP) FROM CADA INDEXED BY CADA_PG "
                                          "WHERE PG BETWEEN ? AND ? AND BX = ? AND D1 = ?", binds)
                        + bench::bareRun(h, "SELECT rowid, CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, NOME, GRUPO, BX, PG, VP, "
                                            "DVP, G1, G2, G3, COALESCE(D3, '') AS orderKey FROM CADA INDEXED BY CADA_PG "
                                            "WHERE PG BETWEEN ? AND ? AND BX = ? AND D1 = ? ORDER BY COALESCE(D3, ''), rowid LIMIT 200",
                                         binds);
             }, runs), 150, 0);
    }

    // The settlement save: half of an open receivable paid through the bank and into the cash,
    // its balance re-launched; the bare side settles another open receivable the same way.
    {
        QStringList open;
        {
            // Stepped by hand because run() keeps only the first row. The codes are gathered
            // before any save, since a save changes BX, the very column this filters on, and the
            // inner block finalizes the query before the writing starts.
            Stmt q(h, "SELECT CODIGO FROM CADA WHERE BX = 'A' AND D1 = 'Receber' ORDER BY CODIGO LIMIT 200");
            while (sqlite3_step(q.s) == SQLITE_ROW) open << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)));
        }
        const int saves = 21;
        if (open.size() < 2 * saves) {
            std::printf("open receivables: %d, fewer than %d\n", int(open.size()), 2 * saves);
            return 1;
        }
        const QString bankNumber = QStringLiteral("C-1");
        // Half is an integer division of the raw amount, the same as the bare side's: a raw 101
        // pays 50 and leaves 51 to re-launch. The 3 late days match the 3 the bare update binds to
        // G1.
        const auto form = [&](const QString& code) {
            const auto a = accounts::accountByCode(code);
            accounts::SettlementForm f = accounts::formFor(*a, Money::fromRaw(a->amount.raw() / 2), today);
            f.lateDays = 3;
            f.bankAccount = bankNumber;
            return f;
        };
        // Ours takes the even places of `open` and the bare side the odd ones, each moving on by
        // two: 0 is spent on the printed save, then 2, 4, 6 against 1, 3, 5. A save uses up its
        // account, so neither side may meet one already settled.
        int nextOurs = 0, nextBare = 1;
        {
            // Printed with the statements of one save (the account it settles is not timed).
            const accounts::SettlementForm f = form(open[nextOurs]);
            nextOurs += 2;
            bench::showStatements("settlement save", [&] { return accounts::settle(f, {true, true, true}, today).outcome; });
        }
        bench::BareFile bancos(cash::kBanksFile);
        // The accounts file is `main` here and the other two are attached, so a single BEGIN and
        // COMMIT covers all three. Table names ignore case in SQLite, so CADA and the cash file's
        // Cada differ only by their prefix; without one, main's is found first.
        bench::BareFile three(accounts::kAccountsFile);
        for (const auto& [alias, file] : {std::pair{"ban", cash::kMovementsFile}, std::pair{"caixa", QString(cash::kCashFile)}})
            bench::runSql(three.h, ("ATTACH DATABASE '" + datafolder::dbPath(file).toUtf8() + "' AS " + alias).constData());
        // FOLD is not among SQLite's built-in collations, so the connection must have it
        // registered before this can be prepared.
        Stmt bankRow(bancos.h, "SELECT * FROM BANCOS WHERE B4 = ? COLLATE FOLD ORDER BY CODIGO LIMIT 1");
        Stmt find(three.h, "SELECT BX, D10, GRUPO FROM CADA WHERE CODIGO = ?");
        Stmt read(three.h, "SELECT D1, D2, D3, D4, D5, D6, D7, D8, D9 FROM CADA WHERE CODIGO = ?");
        Stmt update(three.h, "UPDATE CADA SET D1 = ?, D2 = ?, D3 = ?, D4 = ?, D5 = ?, D6 = ?, D7 = ?, D8 = ?, D9 = ?, BX = ?, "
                             "VP = ?, DVP = ?, G1 = ?, G2 = ?, G3 = ?, PG = ? WHERE CODIGO = ?");
        // The codes are text, and as text "999999" sorts after "1000000"; the cast makes MAX
        // compare them as numbers.
        Stmt maxAccount(three.h, "SELECT MAX(CAST(CODIGO AS INTEGER)) FROM main.CADA");
        Stmt insertAccount(three.h, "INSERT INTO main.CADA (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, NOME, GRUPO, BX, PG, VP) "
                                    "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        Stmt unlink(three.h, "DELETE FROM main.CADA_BAN WHERE CODIGO = ?");
        Stmt maxMovement(three.h, "SELECT MAX(CAST(Codigo AS INTEGER)) FROM ban.BAN");
        Stmt movementNumber(three.h, "SELECT ULTIMO FROM ban.NUMERACAO WHERE TABELA = ?");
        Stmt setMovementNumber(three.h, "UPDATE ban.NUMERACAO SET ULTIMO = ? WHERE TABELA = ?");
        Stmt insertMovement(three.h, "INSERT INTO ban.BAN (Codigo, D1, D2, D20, D3, D4, D5, D6, D7, E1, E2, E3, E4) "
                                     "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
        Stmt maxEntry(three.h, "SELECT MAX(CAST(codigo AS INTEGER)) FROM caixa.Cada");
        Stmt entryNumber(three.h, "SELECT ULTIMO FROM caixa.NUMERACAO WHERE TABELA = ?");
        Stmt setEntryNumber(three.h, "UPDATE caixa.NUMERACAO SET ULTIMO = ? WHERE TABELA = ?");
        Stmt insertEntry(three.h, "INSERT INTO caixa.Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME) VALUES (?,?,?,?,?,?,?,?,?)");
        const QByteArray day = todayIso.toUtf8(), settledMark = accounts::kSettled.toUtf8(), openMark = accounts::kOpen.toUtf8(),
                         credit = cash::kCredit.toUtf8(), number = bankNumber.toUtf8();
        // The next number of a book: past the highest stored and the one kept in NUMERACAO.
        const auto numbered = [](Stmt& max, Stmt& kept, Stmt& keep, const char* table, int width) {
            QList<QByteArray> high, last;
            max.run(&high);
            kept.text(1, table).run(&last);
            // With 120 the highest stored and 125 kept, the next is 126, returned as "0000126" at
            // width 7. A missing row on either side counts as 0. Going past the kept number means
            // that deleting the last row does not free its number for reuse.
            const qint64 n = std::max(high.value(0).toLongLong(), last.value(0).toLongLong()) + 1;
            // The number is kept in the same transaction as the row that uses it, so a rollback
            // would undo both together.
            keep.integer(1, n).text(2, table).run();
            return QByteArray::number(n).rightJustified(width, '0');
        };
        const auto f = bench::alternate(
            [&] {
                const accounts::SettlementForm f = form(open[nextOurs]);
                nextOurs += 2;
                const auto o = accounts::settle(f, {true, true, true}, today);
                // A failed save is printed but not counted as a goal not met, and its time still
                // enters the figures: look for this line before trusting them.
                if (o.outcome != accounts::Outcome::Done || o.relaunchedCode.isEmpty()) std::printf("settle failed\n");
            },
            [&] {
                // The screen's form, read as ours reads it before the save.
                const QByteArray code = open[nextBare].toUtf8();
                nextBare += 2;
                QList<QByteArray> a;
                read.text(1, code).run(&a);
                // `a` follows the SELECT's order, D1 at 0 to D9 at 8, so place 4 is D5, the
                // amount.
                const qint64 amount = a.value(4).toLongLong(), paid = amount / 2;
                QList<QByteArray> bank;
                bankRow.text(1, number).run(&bank);
                int bankCode = 0, bankName = 0, owner = 0;
                // The statement selects *, so its columns are found by name and not by place.
                // Names and count belong to the prepared statement and can still be read after
                // run() has reset it.
                for (int c = 0; c < sqlite3_column_count(bankRow.s); ++c) {
                    const QByteArray name = sqlite3_column_name(bankRow.s, c);
                    if (name == "CODIGO") bankCode = c;
                    else if (name == "B6") bankName = c;
                    else if (name == "B3") owner = c;
                }
                // IMMEDIATE takes the write lock on all three files at the start, so the numbers
                // read below can't be taken by another writer before the commit.
                bench::runSql(three.h, "BEGIN IMMEDIATE");
                // Gives BX, D10 and GRUPO: the first confirms that the account is still open, the
                // other two pass to the re-launched row.
                QList<QByteArray> found;
                find.text(1, code).run(&found);
                if (found.value(0) != openMark) std::printf("bare: not open\n");
                // D1 to D9 are written back as they were read; what changes is the settled mark,
                // the paid amount in VP, the late days in G1 and today in PG.
                update.text(1, a[0]).text(2, a[1]).text(3, a[2]).text(4, a[3]).integer(5, amount).text(6, a[5]).text(7, a[6])
                    .text(8, a[7]).text(9, a[8]).text(10, settledMark).integer(11, paid).text(12, "").integer(13, 3)
                    .integer(14, 0).integer(15, 0).text(16, day).text(17, code).run();
                // The balance becomes a new open account: D5 is what was left unpaid, and PG and
                // VP are NULL because nothing of it has been settled yet. Parameter 12, NOME,
                // repeats D9.
                insertAccount.text(1, nextOf(maxAccount, 6)).text(2, a[0]).text(3, a[1]).text(4, a[2]).text(5, a[3])
                    .integer(6, amount - paid).text(7, a[5]).text(8, a[6]).text(9, a[7]).text(10, a[8]).text(11, found.value(1))
                    .text(12, a[8]).text(13, found.value(2)).text(14, openMark).null(15).null(16).run();
                unlink.text(1, code).run();
                // value() gives empty text when no bank row was found, so the movement is still
                // written, with its bank fields blank.
                insertMovement.text(1, numbered(maxMovement, movementNumber, setMovementNumber, "BAN", 7)).text(2, day)
                    .text(3, credit).text(4, "").text(5, a[5]).text(6, day).integer(7, paid).null(8).null(9)
                    .text(10, bank.value(bankCode)).text(11, number).text(12, bank.value(bankName)).text(13, bank.value(owner)).run();
                insertEntry.text(1, numbered(maxEntry, entryNumber, setEntryNumber, "Cada", 7)).text(2, day).text(3, credit)
                    .text(4, a[3]).text(5, a[6]).integer(6, paid).text(7, a[5] + " (*) ").text(8, a[7]).text(9, "").run();
                // The commit stays inside the timed part, since writing three files to disk is
                // part of what a save costs.
                bench::runSql(three.h, "COMMIT");
            },
            saves);
        // Judged by its ratio to the bare save, 1.5, with 0 in place of a time limit; the searches
        // above do the reverse, with 150 ms and a ratio of 0.
        goal("settlement save (3 files)", f, 0, 1.5);
    }
    std::printf("goals not met: %d\n", failures);
    return 0;
}
