// The service-order closing save at "Executado" (10 part lines, 5 service lines: header, closing
// record, service lines, stock of 10 products, the stock record, the machine history) beside the
// same statements run bare: every statement the save ran (reads, writes, BEGIN and COMMIT over
// the same attached files), caught as it ran and run again through SQLite's C API on a copy of
// the folder kept a save behind, alternated with the order swapped every other pair; measured
// with 2,000 orders stored and again with 200,000 (500,000 OS2 and 400,000 OSER rows, 50,000
// products, 60,000 machines), the growth judged as the ratio to bare at each size. Then the
// consultation of that order ("< BUSCAR") with 200,000 stored, beside its own statements bare.
#include "service/core/closing.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "products/core/product.h"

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

// Six names, picked with an index modulo 6; a change in their number must be carried to each of
// those places.
const char* kParts[] = {"CABEÇA DE IMPRESSÃO", "ROLO TRACIONADOR", "FUSOR", "CORREIA", "FONTE", "PLACA LÓGICA"};

// Pads to five digits without cutting: 42 gives "00042", 100001 stays "100001".
QString number(int i) { return QString::number(i).rightJustified(5, '0'); }
// Wraps at 60,000, the number of machine rows filled in main(), so each order's serial has a
// history row: order 60,001 shares SN0000001 with order 1.
QString serial(int i) { return QString("SN%1").arg(i % 60000, 7, 10, QChar('0')); }
// Maps any count to products 1..50,000: both 0 and 50,000 give product 1. The product rows use the
// same function, so every code on a part line exists in the stock.
QString productCode(int i) { return bench::code(i % 50000 + 1); }

using bench::bindText;
using bench::name;
using bench::fillRows;

// Orders from..to with their closing rows (5 per 2 orders) and labour lines (2 per order).
bool fillOrders(int from, int to)
{
    // The upper bound is left out, so 1..2001 writes 2,000 orders and a later call can start at
    // 2001 without repeating one. The && chain stops at the first table that fails.
    return fillRows(service::kOrderFile,
                    "INSERT INTO OS (CODIGO, O1, O2, O4, O6, O7, O11, O13, O14, O15, O16, O19, O20, O21, O23, T3) "
                    "VALUES (?,?,?,?,?,'CENTRO','BALCÃO','IMPRESSORA','EPSON',?,'NÃO LIGA','SÃO PAULO','SP',"
                    "'Executado','10:15:00','PEDRO')",
                    from, to,
                    [](sqlite3_stmt* s, int i) {
                        bindText(s, 1, number(i));
                        bindText(s, 2, name(i));
                        // Dates move on by a day every 55 orders: order 110 falls on 2016-01-03.
                        bindText(s, 3, QDate(2016, 1, 1).addDays(i / 55).toString(Qt::ISODate));
                        bindText(s, 4, QString("(11) 9%1").arg(i % 100000000, 8, 10, QChar('0')));
                        bindText(s, 5, QString::fromUtf8("RUA DAS FLORES %1").arg(i % 900));
                        bindText(s, 6, serial(i));
                    }) &&
           fillRows(service::kClosingFile,
                    "INSERT INTO OS2 (CODIGO, O1, O2, O21, T3, T4, T5, T6, T7, T8, T9, T11, T12, T15, T16, T22, T25) "
                    "VALUES (?,?,?,'Executado','PEDRO','Executado','LIMPEZA E TROCA',1,?,?,'UN',350000,350000,"
                    "850000,?,'OK',350000)",
                    from * 5 / 2, to * 5 / 2,
                    [](sqlite3_stmt* s, int r) {
                        // Turns a closing row back into its order: rows 5, 6 and 7 give order 2,
                        // rows 8 and 9 give order 3, which averages five rows for two orders. The
                        // bounds from * 5 / 2 and to * 5 / 2 follow the same ratio, so consecutive
                        // calls join without a gap.
                        const int i = r * 2 / 5;
                        bindText(s, 1, number(i));
                        bindText(s, 2, name(i));
                        bindText(s, 3, QDate(2016, 1, 1).addDays(i / 55).toString(Qt::ISODate));
                        bindText(s, 4, productCode(r));
                        bindText(s, 5, QString::fromUtf8(kParts[r % 6]));
                        bindText(s, 6, QDate(2016, 4, 1).addDays(i / 55).toString(Qt::ISODate));
                    }) &&
           fillRows(service::kServiceLinesFile, "INSERT INTO OSER (CODIGO, SS1, SS2, SS3) VALUES (?,?,250000,1)",
                    from * 2, to * 2, [](sqlite3_stmt* s, int r) {
                        // Rows 2 and 3 both belong to order 1, which matches the bounds from * 2
                        // and to * 2.
                        bindText(s, 1, number(r / 2));
                        bindText(s, 2, r % 2 ? QString("LIMPEZA") : QString::fromUtf8("REVISÃO GERAL"));
                    });
}

// Builds the closing of order k as the screen would hand it over, with dates in day/month/year
// form. The number, name and serial are derived from k as in the filled rows, so the closing meets
// its own order and machine.
service::ClosingSheet sheetOf(int k)
{
    service::ClosingSheet s;
    s.number = number(k);
    s.header = {{"O1", name(k)},   {"O2", "17/12/2026"}, {"O4", "(11) 98888-7777"}, {"O6", "RUA DAS FLORES 12"},
                {"O11", QString::fromUtf8("BALCÃO")}, {"O13", "IMPRESSORA"}, {"O14", "EPSON"}, {"O15", serial(k)},
                {"O16", QString::fromUtf8("NÃO LIGA")}, {"Text3", "L355"}};
    s.technician = "PEDRO";
    s.newPosition = service::kClosedPosition;
    s.service = QString::fromUtf8("TROCA DE PEÇAS E LIMPEZA");
    s.warrantyEnd = "17/03/2027";
    s.closed = "17/12/2026";
    // Order k uses products k * 10 to k * 10 + 9, so one closing touches ten different stock rows
    // and the next order touches ten others.
    for (int j = 0; j < 10; ++j) {
        // Prices rise from 15.00 to 24.00, so the parts add up to 195.00.
        const Money price = Money::fromCents(1500 + j * 100);
        s.partLines << service::PartLine{1, productCode(k * 10 + j), QString::fromUtf8(kParts[j % 6]), "UN", price, price};
        s.parts += price;
    }
    for (int j = 0; j < 5; ++j) s.serviceLines << service::ServiceLine{QString("SERVIÇO %1").arg(j), Money::fromReais(25), 1};
    // Written out by hand as 5 lines of 25.00; change it together with the loop above. With the
    // parts the total is 320.00.
    s.labour = Money::fromReais(125);
    s.total = s.parts + s.labour;
    s.hours = 5;
    return s;
}

} // namespace

// The order of the steps matters: the small tables are measured first, then grown in place and
// measured again, and the consultation reads orders closed by the second round. The exit code
// tells only whether the data could be prepared; the goals are reported in the printed text.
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
    bool ok = fillOrders(1, 2001);
    // Each later fill runs only while ok is still true, so one failure skips the rest. Rows
    // 0..59,999 give one history row for each serial that serial() can return.
    ok = ok && fillRows(service::kHistoryFile, "INSERT INTO C19 (CODIGO, HISTO, EQUI, MARCA, NOME, GAR) VALUES (?,?,?,?,?,?)", 0,
                        60000, [](sqlite3_stmt* s, int i) {
                            bindText(s, 1, serial(i));
                            bindText(s, 2, QString::fromUtf8(" >Em: 01/02/2020 O.S. Nº: %1 Realizado: LIMPEZA").arg(i));
                            bindText(s, 3, "IMPRESSORA");
                            bindText(s, 4, "EPSON");
                            bindText(s, 5, name(i));
                            bindText(s, 6, QDate(2020, 1, 1).addDays(i % 3000).toString(Qt::ISODate));
                        });
    ok = ok && fillRows(products::kProductFile,
                        "INSERT INTO ESTO (CODIGO, E3, E5, E6, E22, E23, E26, E30) VALUES (?,?,?,'UN',?,'REAL',?,1000000)", 0,
                        50000, [](sqlite3_stmt* s, int i) {
                            bindText(s, 1, productCode(i));
                            bindText(s, 2, QString("789%1").arg(i, 10, 10, QChar('0')));
                            bindText(s, 3, QString::fromUtf8(kParts[i % 6]) + QString(" %1").arg(i));
                            // Values repeat every 500 products, from 150,000 to 649,000.
                            sqlite3_bind_int64(s, 4, 150000 + (i % 500) * 1000);
                            // One product in seven falls in MANUTENÇÃO, the others in PEÇAS.
                            bindText(s, 5, i % 7 ? QString::fromUtf8("PEÇAS") : QString::fromUtf8("MANUTENÇÃO"));
                        });
    if (!ok) return 1;
    std::printf("2,000 orders, 5,000 OS2 and 4,000 OSER rows, 50,000 products, 60,000 machines (filled in %.1f s)\n",
                filling.elapsed() / 1000.0);

    const int runs = 30;
    int k = 0;
    // Measures closings of the orders after "from": saves(0) starts with order 1, saves(100000)
    // with order 100,001. If the folder cannot be copied, it returns empty figures.
    const auto saves = [&](int from) {
        k = from;
        QTemporaryDir copy;
        // The copy has to be taken before the first save, so that the replayed statements find the
        // same rows as the real save did.
        if (!bench::copyDatabaseFiles(dir.path(), copy.path())) return bench::Paired{};
        // Declared after the copy folder and therefore destroyed before it, so the replay is gone
        // by the time its files are deleted.
        bench::LaggingReplay bare(dir.path(), copy.path());
        const auto save = [&] {
            // Each save closes the next order, so none is closed twice and the work stays alike
            // from run to run.
            ++k;
            const service::ClosingSaved r = service::saveClosing(sheetOf(k), number(k));
            // A save that succeeds without moving the stock would be doing less than the benchmark
            // claims, so it is reported as a failure too.
            if (!r.result.ok || !r.stockMoved) std::printf("save failed: %s: NOT MET\n", qPrintable(r.result.message));
        };
        bare.prime(save);
        bare.pairs(save, 3);  // warm files on both sides
        // Only these 30 pairs enter the figures; the priming and the three warming pairs before
        // them use up orders of their own.
        const bench::Paired f = bare.pairs(save, runs);
        if (bare.failures()) std::printf("the bare side's statements refused: %d\n", bare.failures());
        // Closes the program's connections, so the next round opens the grown files afresh.
        db::closeAll();
        return f;
    };
    // Must run before the tables are grown, as both rounds work in the same folder.
    const bench::Paired small = saves(0);
    bench::reportGoal("closing save, 2,000 stored", small, 0, 2.0);

    if (!fillOrders(2001, 200001)) return 1;
    // The counts are read back from the files, so they also include what the first round of
    // closings wrote.
    std::printf("grown to 200,000 orders (%s OS2, %s OSER rows)\n",
                qPrintable(db::selectText(service::kClosingFile, "SELECT COUNT(*) FROM OS2")),
                qPrintable(db::selectText(service::kServiceLinesFile, "SELECT COUNT(*) FROM OSER")));
    const bench::Paired large = saves(100000);  // orders deep in the table
    bench::reportGoal("closing save, 200,000 stored", large, 0, 2.0);
    bench::reportGrowth("save growth with the table", small, large, 1.2);

    // "< BUSCAR" of an order just saved (10 part lines, 5 service lines, its machine history).
    int c = 100000;
    // The statements of each consultation are caught beforehand, one list per order, so that the
    // catching itself stays out of the timed part.
    std::vector<std::vector<bench::Ran>> consulted;
    for (int i = 0; i < runs; ++i)
        consulted.push_back(bench::statementsOf([&] { service::consultOrder(number(100001 + i)); }));
    // Source and target are the same folder: consultations only read, so no separate copy is
    // needed.
    bench::StatementReplay bareReads(dir.path(), dir.path());
    int b = 0;
    // Both sides walk through the same orders, from 100,001 on: ++c starts there and so does
    // consulted[0]. The remainder keeps the bare side's index within the 30 lists.
    const auto consult = bench::alternate(
        [&] {
            const auto r = service::consultOrder(number(++c));
            // Ten part lines prove that the closing saved above was read, since the filled orders
            // have only two or three.
            if (!r.ok() || !r.value || r.value->partLines.size() != 10) std::printf("consultation failed\n");
        },
        [&] { bareReads.run(consulted[size_t(b++ % runs)]); }, runs);
    bench::reportGoal("consultation (< BUSCAR), 200,000 stored", consult, 20, 0);
    return 0;
}
