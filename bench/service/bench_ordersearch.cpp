// The closing screen's search list and the site export with ten years of orders: 200,000 orders
// (300 open) and 500,000 OS2 rows. Each search shows its first page (200 rows) and its count;
// each key of the phone and address searches shows its first page; the export writes net from
// every OS2 row. Beside each, the very statements it runs, caught from one call and run bare
// through SQLite's C API, alternated pair by pair.
#include "service/core/ordersearch.h"
#include "service/core/serviceorder.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "registries/core/customer.h"

#include "bench/common/filling.h"
#include "bench/common/replay.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

using bench::bindText;
using bench::fillRows;
using bench::handleOf;
using bench::name;

// Fills orders, closing rows and customers in a temporary data folder, then times the searches and
// the site export beside the SQL they issue. Each figure hands a lambda to besideItsStatements, so
// whatever the lambda calls is what gets measured on both sides. The filters are set once in main
// and searchFigure changes only the kind of search between figures. The export comes last and is
// timed a second time against a single INSERT ... SELECT into the same table. Goals are printed
// and don't change the exit code.
const int kOrders = 200000;
const int kClosingRows = 500000;
const int kPage = 200;

// Codes have at least five digits: 42 becomes "00042", while 100000 keeps its six.
QString number(int i) { return QString::number(i).rightJustified(5, '0'); }
QString day(int i) { return QDate(2016, 12, 1).addDays(i / 55).toString(Qt::ISODate); }
// The factor scatters neighbouring orders over the number range: order 1 gets "900007919". The
// product is an int and reaches 1,583,800,000 at order 200,000; above order 271,181 it would
// overflow. Each number starts with 9, so the one-digit key "9" fits every order.
QString phone(int i) { return QString("9%1").arg((i * 7919) % 100000000, 8, 10, QChar('0')); }
// The name depends on i % 10 and the house number on i % 900, so streets repeat often; kLast needs
// at least ten entries.
QString street(int i) { return QString::fromUtf8("RUA SÃO %1 %2").arg(QString::fromUtf8(bench::kLast[i % 10])).arg(i % 900); }

bool fill()
{
    return fillRows(service::kOrderFile,
                    "INSERT INTO OS (CODIGO, O1, O2, O4, O6, O12, O13, O15, O21, O23, T3) "
                    "VALUES (?,?,?,?,?,?,'IMPRESSORA',?,?,'10:15:00',?)",
                    1, kOrders + 1,
                    [](sqlite3_stmt* s, int i) {
                        // The first open order is 667 and the last 199,433, which makes 299.
                        const bool open = i % 667 == 0;
                        bindText(s, 1, number(i));
                        bindText(s, 2, name(i));
                        bindText(s, 3, day(i));
                        bindText(s, 4, phone(i));
                        bindText(s, 5, street(i));
                        // Adding 100 to the index moves the date on by one or two days, at 55
                        // orders a day: order 1 opens on 1 December 2016 and closes on the 2nd.
                        bindText(s, 6, open ? QString() : day(i + 100));
                        // Serials repeat after 60,000 orders, so orders 1 and 60,001 share SN1.
                        bindText(s, 7, QString("SN%1").arg(i % 60000));
                        bindText(s, 8, open ? QString("Aberta") : QString("Executado"));
                        bindText(s, 9, i % 2 ? QString("PEDRO") : QString::fromUtf8("JOÃO"));
                    }) &&
           fillRows(service::kClosingFile,
                    "INSERT INTO OS2 (CODIGO, O1, O13, O11, O15, O16, T5, T2, T15, RE, T16) "
                    "VALUES (?,?,'IMPRESSORA','BALCÃO',?,'NÃO LIGA','LIMPEZA E TROCA DA FONTE','5 DIAS',?,?,?)",
                    0, kClosingRows,
                    [](sqlite3_stmt* s, int r) {
                        // Spreads five rows over two orders: rows 0 to 2 go to order 1, rows 3 and
                        // 4 to order 2, row 5 starts order 3. The last row, 499,999, lands on
                        // order 200,000, so no closing row lacks its order.
                        const int i = r * 2 / 5 + 1;
                        bindText(s, 1, number(i));
                        bindText(s, 2, name(i));
                        bindText(s, 3, QString("SN%1").arg(i % 60000));
                        sqlite3_bind_int64(s, 4, 150000 + (i % 5000) * 3700);
                        bindText(s, 5, day(i + 100));
                        bindText(s, 6, day(i + 190));
                    }) &&
           fillRows(QString::fromLatin1(registries::kCustomerFile), "INSERT INTO CADA (CODIGO, A1, A15) VALUES (?,?,?)", 0,
                    10000, [](sqlite3_stmt* s, int i) {
                        bindText(s, 1, bench::code(i + 1));
                        bindText(s, 2, name(i));
                        bindText(s, 3, QString("cliente%1@exemplo.com.br").arg(i));
                    });
}

// Our first page and count of a search beside the same statements bare.
void searchFigure(const char* what, service::OrderSearchKind kind, const service::OrderSearch& base)
{
    // Works on a copy, so the filters the caller reuses for the next figure stay as they were.
    service::OrderSearch s = base;
    s.kind = kind;
    bench::reportGoal(what, bench::besideItsStatements([&] {
        const auto rows = service::orderSearchRows(s, 0, kPage);
        // The count is a second call to the core, so the figure covers page and count together, as
        // opening a list needs both.
        const auto n = service::orderSearchCount(s);
        if (!rows.ok() || !n.ok()) std::printf("search failed\n");
        return n.value;
    }, 7), 200, 0);
}

// Unlike searchFigure this asks for no count, since a key press shows just the first page; the
// goal is therefore 100 instead of 200.
void keyFigure(const char* what, service::OrderSearchKind kind, const QString& typed)
{
    service::OrderSearch s;
    s.kind = kind;
    s.text = typed;
    bench::reportGoal(what, bench::besideItsStatements([&] {
        const auto rows = service::orderSearchRows(s, 0, kPage);
        if (!rows.ok()) std::printf("search failed\n");
        return rows.value.size();
    }, 7), 100, 0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) {
        std::printf("lay-out failed\n");
        return 1;
    }
    QElapsedTimer filling;
    filling.start();
    if (!fill()) return 1;
    // The counts are read back from the files rather than taken from the constants, so the line
    // shows what was really stored.
    std::printf("%s orders (%s open), %s OS2 rows (filled in %.1f s)\n",
                qPrintable(db::selectText(service::kOrderFile, "SELECT COUNT(*) FROM OS")),
                qPrintable(db::selectText(service::kOrderFile, "SELECT COUNT(*) FROM OS WHERE O21 = 'Aberta'")),
                qPrintable(db::selectText(service::kClosingFile, "SELECT COUNT(*) FROM OS2")), filling.elapsed() / 1000.0);

    using K = service::OrderSearchKind;
    service::OrderSearch period;
    // The period is wider than the filled dates on both sides, so the date filter drops no order
    // and the searches face the whole table.
    period.from = "01/01/2001";
    period.to = "01/01/2099";
    period.dateField = QString::fromUtf8("EMISSÃO");
    period.customer = QString::fromUtf8("JOSÉ");
    // Only the beginning of "Executado", the position given to the closed orders.
    period.position = "Exec";
    period.technician = "PEDRO";
    searchFigure("open orders (opening the screen)", K::Open, period);
    searchFigure("period", K::Period, period);
    searchFigure("period and customer", K::Customer, period);
    searchFigure("period and position", K::Position, period);
    searchFigure("period and technician", K::Technician, period);
    searchFigure("every order (Ver todas)", K::All, period);
    // The keys grow as a user types them, one character at a time.
    for (const char* typed : {"9", "98", "987", "9876"})
        keyFigure(qPrintable(QString("phone key, \"%1\"").arg(typed)), K::Phone, typed);
    // Typed in small letters while the streets are stored in capitals, and with an accent in the
    // last key, so the texts differ in case. fromUtf8 keeps the "ã" whole.
    for (const char* typed : {"r", "ru", "rua s", "rua são l"})
        keyFigure(qPrintable(QString::fromUtf8("address key, \"%1\"").arg(QString::fromUtf8(typed))), K::Address,
                  QString::fromUtf8(typed));

    // The export beside the statements it runs (its reads, the 500,000 rows written, one
    // transaction), caught from one export and run bare on the same folder; then, as a floor of
    // the engine alone, one INSERT ... SELECT writing the same rows without their texts formed.
    const auto exportAll = [] {
        const service::OrdersExported e = service::exportOrdersToSite();
        // A run that wrote fewer rows would look fast, so each one must report all 500,000.
        if (!e.ok || e.rows != kClosingRows) std::printf("export failed: %s (%d rows)\n", qPrintable(e.message), e.rows);
        return e.rows;
    };
    const bench::Paired exported = bench::besideItsStatements(exportAll, 5);
    bench::reportGoal("site export, 500,000 OS2 rows", exported, 5000, 0);
    // reportGoal is followed by the slowest single run, held to the same 5,000 ms.
    std::printf("site export, worst run %.0f ms | goal < 5000 ms: %s\n", exported.first.max,
                exported.first.max < 5000 ? "MET" : "NOT MET");
    {
        bench::BareFile net(service::kSiteOrdersFile);
        // Attached so that one connection can read OS2 while it writes net.
        const QByteArray attach = ("ATTACH DATABASE '" + datafolder::dbPath(service::kClosingFile) + "' AS os2b").toUtf8();
        bench::runSql(net.h, attach.constData());
        bench::reportFloor("site export beside INSERT ... SELECT", bench::alternate(exportAll, [&] {
            bench::runSql(net.h, "BEGIN IMMEDIATE");
            // Empties the table so that each run writes the same 500,000 rows and doesn't add to
            // those of the run before.
            bench::runSql(net.h, "DELETE FROM net");
            // The double cast drops leading zeros: '00042' becomes 42 and then '42'. There is no
            // column list, so the twelve values must match the columns of net in number and order.
            bench::runSql(net.h, "INSERT INTO net SELECT CAST(CAST(CODIGO AS INTEGER) AS TEXT), O1, O13, O11, O15, O16, T5, T2, "
                                 "T15, RE, T16, NULL FROM os2b.OS2");
            bench::runSql(net.h, "COMMIT");
        }, 3), 5000);
    }
    return 0;
}
