// The service-order period list with 200,000 orders stored (ten years, one closing row each but
// the open ones): the fill of Rela for one month and for one year (about 20,000 orders), each
// beside a bare SQLite connection doing the same work (this instance's rows deleted, the orders of
// the period read through the date index with their first closing total, the rows inserted, one
// transaction), alternated run by run; then the year's list grouped by position (R20X) drawn into
// a PDF, beside the bare read of the same rows in the layout's order.
#include "service/core/printing.h"

#include "common/core/instance.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "common/report/report.h"

#include "bench/common/bare.h"
#include "bench/common/serviceorderdata.h"

#include <QDate>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

using benchorders::kMachines;
using benchorders::name;

// Stores orders and closing rows in a temporary data folder, then times the period fill and the
// PDF against SQL on a second connection. Both fills write to the same Rela table and are kept
// apart by their INSTANCE value, so neither deletes the other's rows. The order files must be
// filled before the bare side opens, and the year must be filled before the PDF is drawn, since
// the report reads what the fill left in Rela. Goals are printed and don't change the exit code.
const char* kPositions[] = {"Executado", "Aguardando peça", "Em orçamento", "Entregue"};

using bench::bindText;
using bench::fillRows;
using bench::handleOf;
using bench::runSql;

// 55 orders a day: order 55 is the first of 2 January 2017, and order 200,000 falls on 16 December
// 2026, so the whole of 2024 lies inside the data.
QDate opened(int i) { return QDate(2017, 1, 1).addDays(i / 55); }
// Multiples of 666 up to 199,800 are open, which makes 300 of the 200,000.
bool isOpen(int i) { return i % 666 == 0; }

// The bare side: rela4.db with the order files attached, statements prepared once.
struct Bare {
    QSqlDatabase conn;
    sqlite3* h = nullptr;
    sqlite3_stmt *del = nullptr, *read = nullptr, *insert = nullptr;

    bool open()
    {
        // A connection name of its own keeps this connection from replacing the default one or
        // another the program holds.
        conn = QSqlDatabase::addDatabase("QSQLITE", "bare");
        conn.setDatabaseName(datafolder::dbPath(service::kPeriodPrintFile));
        if (!conn.open()) return false;
        // Comes before the prepares below because SQLite looks up functions and collations while
        // it prepares a statement.
        db::registerFunctions(conn);
        h = handleOf(conn);
        runSql(h, "PRAGMA journal_mode=DELETE");
        // Attaching the order files lets one connection read them and write Rela inside a single
        // transaction.
        const QByteArray os = ("ATTACH '" + datafolder::dbPath(service::kOrderFile) + "' AS os").toUtf8();
        const QByteArray os2 = ("ATTACH '" + datafolder::dbPath(service::kClosingFile) + "' AS os2").toUtf8();
        // The order of this chain matters: the read statement names os.OS and os2.OS2, so
        // preparing it fails unless both files are attached. Its subselect takes the closing row
        // with the lowest rowid and gives NULL where there is none. Sorting by length first puts
        // text codes in number order, 99999 before 100000.
        return runSql(h, os.constData()) && runSql(h, os2.constData()) &&
               sqlite3_prepare_v2(h, "DELETE FROM Rela WHERE INSTANCE = ?", -1, &del, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(h,
                                  "SELECT CODIGO, O2, O23, O1, O11, O13, O21, "
                                  "(SELECT T15 FROM os2.OS2 WHERE os2.OS2.CODIGO = os.OS.CODIGO ORDER BY rowid LIMIT 1) "
                                  "FROM os.OS WHERE O2 >= ? AND O2 <= ? ORDER BY LENGTH(CODIGO), CODIGO",
                                  -1, &read, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(h,
                                  "INSERT INTO Rela (INSTANCE, CODIGO, DATA, HORA, CLIENTE, TIPO, EQUIPAMENTO, POSICAO, "
                                  "EMPE, DI, DF, T15) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
                                  -1, &insert, nullptr) == SQLITE_OK;
    }

    bool fill(const QDate& from, const QDate& to)
    {
        bool ok = runSql(h, "BEGIN IMMEDIATE");
        // The suffix gives the bare rows their own INSTANCE, so the delete below clears the
        // previous bare run and leaves the program's rows alone.
        const QString instance = workrows::instanceId() + "-bare";
        bindText(del, 1, instance);
        sqlite3_step(del);
        sqlite3_reset(del);
        // Dates are stored as ISO text, which sorts like the dates themselves, so a text
        // comparison picks the period with both end days included.
        bindText(read, 1, from.toString(Qt::ISODate));
        bindText(read, 2, to.toString(Qt::ISODate));
        const QString di = from.toString("dd/MM/yyyy"), df = to.toString("dd/MM/yyyy");
        while (sqlite3_step(read) == SQLITE_ROW) {
            // The text SQLite hands out is valid only until the statement steps again; fromUtf8
            // copies it in time.
            const auto col = [&](int c) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, c)));
            };
            bindText(insert, 1, instance);
            bindText(insert, 2, col(0));
            bindText(insert, 3, QDate::fromString(col(1), Qt::ISODate).toString("dd/MM/yyyy"));
            // Columns 2 to 5 of the read (O23, O1, O11, O13) go to parameters 4 to 7 (HORA,
            // CLIENTE, TIPO, EQUIPAMENTO), hence the shift of 2.
            for (int c = 2; c <= 5; ++c) bindText(insert, c + 2, col(c));
            bindText(insert, 8, col(6));
            bindText(insert, 9, QString::fromUtf8("ÓTICA CENTRAL"));
            bindText(insert, 10, di);
            bindText(insert, 11, df);
            // An order without a closing row keeps a NULL total instead of 0.00. Others are stored
            // as integers of 1/10000: order 1 has 1000100, written as "100.01".
            if (sqlite3_column_type(read, 7) == SQLITE_NULL) sqlite3_bind_null(insert, 12);
            else bindText(insert, 12, QString::number(sqlite3_column_int64(read, 7) / 10000.0, 'f', 2));
            ok = ok && sqlite3_step(insert) == SQLITE_DONE;
            sqlite3_reset(insert);
        }
        // Ends the read so that it holds no cursor open across the commit and can be bound again
        // in the next run.
        sqlite3_reset(read);
        // The commit stands first in the && so that the transaction is closed even when an insert
        // failed; ok then still reports the failure.
        return runSql(h, "COMMIT") && ok;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QGuiApplication is built, which picks its platform plugin then;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) {
        std::printf("lay-out failed\n");
        return 1;
    }
    QElapsedTimer filling;
    filling.start();
    const int orders = 200000;
    bool ok = fillRows(service::kOrderFile,
                       "INSERT INTO OS (CODIGO, O1, O2, O4, O6, O7, O10, O11, O12, O13, O14, O15, O16, O19, O20, O21, O22, "
                       "O23, T3) VALUES (?,?,?,?,?,'CENTRO','CARLOS','BALCÃO',?,?,'EPSON',?,'NÃO LIGA','SÃO PAULO','SP',?,"
                       "'CABO','10:15:00',?)",
                       1, orders + 1, [](sqlite3_stmt* s, int i) {
                           // Padding to five digits leaves codes from 100000 on with six, so plain
                           // text order would not be number order.
                           bindText(s, 1, QString::number(i).rightJustified(5, '0'));
                           bindText(s, 2, name(i));
                           bindText(s, 3, opened(i).toString(Qt::ISODate));
                           bindText(s, 4, QString("(11) 9%1").arg(i % 100000000, 8, 10, QChar('0')));
                           bindText(s, 5, QString::fromUtf8("RUA DAS FLORES %1").arg(i % 900));
                           if (isOpen(i)) sqlite3_bind_null(s, 6);
                           else bindText(s, 6, opened(i).addDays(7).toString(Qt::ISODate));
                           bindText(s, 7, QString::fromUtf8(kMachines[i % 6]));
                           bindText(s, 8, QString("SN%1").arg(i, 7, 10, QChar('0')));
                           bindText(s, 9, isOpen(i) ? QString("Aberta") : QString::fromUtf8(kPositions[i % 4]));
                           bindText(s, 10, i % 3 ? QString("PEDRO") : QString::fromUtf8("JOÃO"));
                       });
    ok = ok && fillRows(service::kClosingFile, "INSERT INTO OS2 (CODIGO, O1, O2, T15) VALUES (?,?,?,?)", 1, orders + 1,
                        [](sqlite3_stmt* s, int i) {
                            // Open orders have no closing row; bind a code no order has for them.
                            bindText(s, 1, isOpen(i) ? QString("X%1").arg(i) : QString::number(i).rightJustified(5, '0'));
                            bindText(s, 2, name(i));
                            bindText(s, 3, opened(i).toString(Qt::ISODate));
                            // Totals go from 1000000 to 1499900 and repeat after 5,000 orders,
                            // which is 100.00 to 149.99 once divided by 10000.
                            sqlite3_bind_int64(s, 4, 1000000 + (i % 5000) * 100);
                        });
    if (!ok) return 1;
    std::printf("200,000 orders and their closing rows (filled in %.1f s)\n", filling.elapsed() / 1000.0);

    Bare bare;
    if (!bare.open()) {
        std::printf("bare connection failed\n");
        return 1;
    }
    // Shared by the untimed counts and the timed runs; a failure is printed and the row count is
    // still returned.
    const auto fill = [](const QDate& from, const QDate& to, service::PeriodReport report) {
        service::PeriodRequest rq;
        rq.report = report;
        rq.from = from;
        rq.to = to;
        rq.companyName = QString::fromUtf8("ÓTICA CENTRAL");
        const service::PeriodFill f = service::fillPeriodReport(rq);
        if (!f.result.ok) std::printf("fill failed: %s\n", qPrintable(f.result.message));
        return f.rows;
    };
    const QDate monthFrom(2024, 3, 1), monthTo(2024, 3, 31), yearFrom(2024, 1, 1), yearTo(2024, 12, 31);
    // At 55 orders a day March 2024 should give 1,705 and the leap year 2024 should give 20,130.
    // These first fills are not timed.
    std::printf("orders in the month: %d, in the year: %d\n", fill(monthFrom, monthTo, service::PeriodReport::All),
                fill(yearFrom, yearTo, service::PeriodReport::All));
    const int runs = 9;
    const auto month = bench::alternate([&] { fill(monthFrom, monthTo, service::PeriodReport::All); },
                                        [&] { bare.fill(monthFrom, monthTo); }, runs);
    bench::reportGoal("period list fill, one month", month, 100, 0);
    const auto year = bench::alternate([&] { fill(yearFrom, yearTo, service::PeriodReport::ByPosition); },
                                       [&] { bare.fill(yearFrom, yearTo); }, 5);
    bench::reportGoal("period list fill, one year", year, 1000, 0);

    // The year grouped by position, drawn into a PDF; the bare side reads the same rows in the
    // layout's order.
    fill(yearFrom, yearTo, service::PeriodReport::ByPosition);
    const QString pdf = dir.filePath("r20x.pdf");
    const auto render = bench::alternate(
        [&] {
            report::Request r;
            r.layout = "R20X";
            r.file = service::kPeriodPrintFile;
            r.output = report::Output::Pdf;
            r.pdfPath = pdf;
            const db::Result done = report::run(r);
            if (!done.ok) std::printf("render failed: %s\n", qPrintable(done.message));
        },
        [&] {
            // Binds the plain instance id, without "-bare", so it reads the very rows the report
            // draws.
            bench::bareRun(bare.h, "SELECT * FROM Rela WHERE INSTANCE = ? ORDER BY POSICAO, CODIGO",
                           {workrows::instanceId()});
        },
        3);
    bench::reportGoal("R20X of the year to PDF", render, 3000, 0);
    return 0;
}
