// The service-order closing save at "Executado" (10 part lines, 5 service lines: header, closing
// record, service lines, stock of 10 products, the stock record, the machine history) beside a
// bare SQLite transaction writing the same rows and stock updates into the same files on a
// connection of its own, alternated run by run; measured with 2,000 orders stored and again with
// 200,000 (500,000 OS2 and 400,000 OSER rows, 50,000 products, 60,000 machines). Then the
// consultation of that order ("< BUSCAR") with 200,000 stored.
#include "service/core/closing.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "products/core/product.h"

#include "bench/common/filling.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

const char* kParts[] = {"CABEÇA DE IMPRESSÃO", "ROLO TRACIONADOR", "FUSOR", "CORREIA", "FONTE", "PLACA LÓGICA"};

QString number(int i) { return QString::number(i).rightJustified(5, '0'); }
QString serial(int i) { return QString("SN%1").arg(i % 60000, 7, 10, QChar('0')); }
QString productCode(int i) { return bench::code(i % 50000 + 1); }

using bench::bindText;
using bench::name;
using bench::fillRows;
using bench::handleOf;
using bench::runSql;

// Orders from..to with their closing rows (5 per 2 orders) and labour lines (2 per order).
bool fillOrders(int from, int to)
{
    return fillRows(service::kOrderFile,
                    "INSERT INTO OS (CODIGO, O1, O2, O4, O6, O7, O11, O13, O14, O15, O16, O19, O20, O21, O23, T3) "
                    "VALUES (?,?,?,?,?,'CENTRO','BALCÃO','IMPRESSORA','EPSON',?,'NÃO LIGA','SÃO PAULO','SP',"
                    "'Executado','10:15:00','PEDRO')",
                    from, to,
                    [](sqlite3_stmt* s, int i) {
                        bindText(s, 1, number(i));
                        bindText(s, 2, name(i));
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
                        bindText(s, 1, number(r / 2));
                        bindText(s, 2, r % 2 ? QString("LIMPEZA") : QString::fromUtf8("REVISÃO GERAL"));
                    });
}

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
    for (int j = 0; j < 10; ++j) {
        const Money price = Money::fromCents(1500 + j * 100);
        s.partLines << service::PartLine{1, productCode(k * 10 + j), QString::fromUtf8(kParts[j % 6]), "UN", price, price};
        s.parts += price;
    }
    for (int j = 0; j < 5; ++j) s.serviceLines << service::ServiceLine{QString("SERVIÇO %1").arg(j), Money::fromReais(25), 1};
    s.labour = Money::fromReais(125);
    s.total = s.parts + s.labour;
    s.hours = 5;
    return s;
}

// The bare side: OS.Mdb with the other four files attached, statements prepared once.
struct Bare {
    QSqlDatabase conn;
    sqlite3* h = nullptr;
    sqlite3_stmt *found = nullptr, *header = nullptr, *dropLines = nullptr, *line = nullptr, *dropServices = nullptr,
                 *service = nullptr, *taken = nullptr, *stock = nullptr, *dropTaken = nullptr, *take = nullptr,
                 *history = nullptr, *grow = nullptr;

    bool prepare(sqlite3_stmt** st, const char* sql)
    {
        if (sqlite3_prepare_v2(h, sql, -1, st, nullptr) == SQLITE_OK) return true;
        std::printf("bare prepare: %s\n", sqlite3_errmsg(h));
        return false;
    }

    bool open()
    {
        conn = QSqlDatabase::addDatabase("QSQLITE", "bare");
        conn.setDatabaseName(datafolder::dbPath(service::kOrderFile));
        if (!conn.open()) return false;
        db::registerFunctions(conn);
        h = handleOf(conn);
        runSql(h, "PRAGMA journal_mode=DELETE");
        runSql(h, "PRAGMA busy_timeout=5000");
        for (const auto& [file, alias] : {std::pair{service::kClosingFile, "os2"}, std::pair{service::kServiceLinesFile, "oser"},
                                          std::pair{service::kHistoryFile, "c19"}, std::pair{products::kProductFile, "esto"}}) {
            const QByteArray sql = "ATTACH DATABASE '" + datafolder::dbPath(file).toUtf8() + "' AS " + alias;
            if (!runSql(h, sql.constData())) return false;
        }
        return prepare(&found, "SELECT 1 FROM OS WHERE CODIGO = ? LIMIT 1") &&
               prepare(&header, "UPDATE OS SET O1 = ?, O2 = ?, O4 = ?, O6 = ?, O11 = ?, O13 = ?, O14 = ?, O15 = ?, O16 = ?, "
                                "O21 = ?, T3 = ?, T1 = ?, O12 = ? WHERE CODIGO = ?") &&
               prepare(&dropLines, "DELETE FROM os2.OS2 WHERE CODIGO = ?") &&
               prepare(&line, "INSERT INTO os2.OS2 (CODIGO, O1, O2, O4, O6, O11, O13, O14, O15, O16, O21, T3, T4, T5, T6, "
                              "T7, T8, T9, T11, T12, T13, T15, T16, T17, T22, T25, FE, DI) "
                              "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'OK',?,?,'0')") &&
               prepare(&dropServices, "DELETE FROM oser.OSER WHERE CODIGO = ?") &&
               prepare(&service, "INSERT INTO oser.OSER (CODIGO, SS1, SS2, SS3) VALUES (?,?,?,?)") &&
               prepare(&taken, "SELECT T7, QT FROM os2.OSESTO WHERE CODIGO = ?") &&
               prepare(&stock, "UPDATE esto.ESTO SET E30 = COALESCE(E30, 0) - ? WHERE CODIGO = ? COLLATE FOLD") &&
               prepare(&dropTaken, "DELETE FROM os2.OSESTO WHERE CODIGO = ?") &&
               prepare(&take, "INSERT INTO os2.OSESTO (CODIGO, T7, QT) VALUES (?,?,?)") &&
               prepare(&history, "SELECT HISTO FROM c19.C19 WHERE CODIGO = ? COLLATE FOLD") &&
               prepare(&grow, "UPDATE c19.C19 SET CODIGO = ?, HISTO = ?, EQUI = ?, MARCA = ?, NOME = ?, GAR = ? "
                              "WHERE CODIGO = ? COLLATE FOLD");
    }

    static bool step(sqlite3_stmt* st)
    {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }

    bool save(const service::ClosingSheet& s)
    {
        bool ok = runSql(h, "BEGIN IMMEDIATE");
        const QString n = s.number;
        bindText(found, 1, n);
        ok = ok && sqlite3_step(found) == SQLITE_ROW;
        sqlite3_reset(found);
        int i = 1;
        for (const char* f : {"O1", "O2", "O4", "O6", "O11", "O13", "O14", "O15", "O16"})
            bindText(header, i++, s.header.value(QString::fromLatin1(f)));
        bindText(header, i++, s.newPosition);
        bindText(header, i++, s.technician);
        bindText(header, i++, s.header.value("Text3"));
        bindText(header, i++, "2026-12-17");
        bindText(header, i++, n);
        ok = ok && step(header);
        bindText(dropLines, 1, n);
        ok = ok && step(dropLines);
        for (const service::PartLine& l : s.partLines) {
            int c = 1;
            bindText(line, c++, n);
            for (const char* f : {"O1", "O2", "O4", "O6", "O11", "O13", "O14", "O15", "O16"})
                bindText(line, c++, s.header.value(QString::fromLatin1(f)));
            bindText(line, c++, s.newPosition);
            bindText(line, c++, s.technician);
            bindText(line, c++, s.newPosition);
            bindText(line, c++, s.service);
            sqlite3_bind_double(line, c++, l.quantity);
            bindText(line, c++, l.code);
            bindText(line, c++, l.description);
            bindText(line, c++, l.unit);
            sqlite3_bind_int64(line, c++, l.price.raw());
            sqlite3_bind_int64(line, c++, l.total.raw());
            sqlite3_bind_int64(line, c++, s.labour.raw());
            sqlite3_bind_int64(line, c++, s.total.raw());
            bindText(line, c++, "2027-03-17");
            sqlite3_bind_double(line, c++, s.hours);
            sqlite3_bind_int64(line, c++, s.parts.raw());
            bindText(line, c++, "2026-12-17");
            ok = ok && step(line);
        }
        bindText(dropServices, 1, n);
        ok = ok && step(dropServices);
        for (const service::ServiceLine& l : s.serviceLines) {
            bindText(service, 1, n);
            bindText(service, 2, l.description);
            sqlite3_bind_int64(service, 3, l.value.raw());
            sqlite3_bind_double(service, 4, l.hours);
            ok = ok && step(service);
        }
        bindText(taken, 1, n);
        while (sqlite3_step(taken) == SQLITE_ROW) sqlite3_column_text(taken, 0);
        sqlite3_reset(taken);
        for (const service::PartLine& l : s.partLines) {
            sqlite3_bind_double(stock, 1, l.quantity);
            bindText(stock, 2, l.code);
            ok = ok && step(stock);
        }
        bindText(dropTaken, 1, n);
        ok = ok && step(dropTaken);
        for (const service::PartLine& l : s.partLines) {
            bindText(take, 1, n);
            bindText(take, 2, l.code);
            sqlite3_bind_double(take, 3, l.quantity);
            ok = ok && step(take);
        }
        const QString serialNumber = s.header.value("O15");
        bindText(history, 1, serialNumber);
        QString histo;
        if (sqlite3_step(history) == SQLITE_ROW)
            histo = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(history, 0)));
        sqlite3_reset(history);
        histo += " >Em: 17/12/2026 O.S. Nº: " + n + " Realizado: " + s.service;
        i = 1;
        for (const QString& v : {serialNumber, histo, s.header.value("O13"), s.header.value("O14"), s.header.value("O1"),
                                 QString("2027-03-17"), serialNumber})
            bindText(grow, i++, v);
        ok = ok && step(grow);
        return runSql(h, "COMMIT") && ok;
    }
};

std::pair<testing::Figures, testing::Figures> measureSaves(Bare& bare, int runs, int& k)
{
    return bench::alternate(
        [&] {
            ++k;
            const service::ClosingSaved r = service::saveClosing(sheetOf(k), number(k));
            if (!r.result.ok || !r.stockMoved) std::printf("save failed: %s\n", qPrintable(r.result.message));
        },
        [&] {
            if (!bare.save(sheetOf(++k))) std::printf("bare save failed\n");
        },
        runs);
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
    bool ok = fillOrders(1, 2001);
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
                            sqlite3_bind_int64(s, 4, 150000 + (i % 500) * 1000);
                            bindText(s, 5, i % 7 ? QString::fromUtf8("PEÇAS") : QString::fromUtf8("MANUTENÇÃO"));
                        });
    if (!ok) return 1;
    std::printf("2,000 orders, 5,000 OS2 and 4,000 OSER rows, 50,000 products, 60,000 machines (filled in %.1f s)\n",
                filling.elapsed() / 1000.0);

    Bare bare;
    if (!bare.open()) {
        std::printf("bare connection failed\n");
        return 1;
    }
    const int runs = 30;
    int k = 0;
    measureSaves(bare, 3, k);  // warm files on both sides
    const auto small = measureSaves(bare, runs, k);
    bench::reportGoal("closing save, 2,000 stored", small, 0, 2.0);

    if (!fillOrders(2001, 200001)) return 1;
    std::printf("grown to 200,000 orders (%s OS2, %s OSER rows)\n",
                qPrintable(db::selectText(service::kClosingFile, "SELECT COUNT(*) FROM OS2")),
                qPrintable(db::selectText(service::kServiceLinesFile, "SELECT COUNT(*) FROM OSER")));
    k = 100000;  // orders deep in the table
    measureSaves(bare, 3, k);
    const auto large = measureSaves(bare, runs, k);
    bench::reportGoal("closing save, 200,000 stored", large, 0, 2.0);
    const double growth = large.first.median / small.first.median;
    std::printf("%-38s %.2f (200,000 / 2,000 medians) | goal <= 1.20: %s\n", "save growth with the table", growth,
                growth <= 1.2 ? "MET" : "NOT MET");

    // "< BUSCAR" of an order just saved (10 part lines, 5 service lines, its machine history).
    int c = 100000;
    const auto consult = bench::alternate(
        [&] {
            const auto r = service::consultOrder(number(++c));
            if (!r.ok() || !r.value || r.value->partLines.size() != 10) std::printf("consultation failed\n");
        },
        [&] {
            const QString n = number(++c);
            bench::bareRun(bare.h, "SELECT * FROM OS WHERE CODIGO = ?", {n});
            bench::bareRun(bare.h, "SELECT * FROM os2.OS2 WHERE CODIGO = ? ORDER BY rowid", {n});
            bench::bareRun(bare.h, "SELECT * FROM oser.OSER WHERE CODIGO = ? ORDER BY rowid", {n});
            bench::bareRun(bare.h, "SELECT HISTO FROM c19.C19 WHERE CODIGO = ? COLLATE FOLD", {serial(c)});
        },
        runs);
    bench::reportGoal("consultation (< BUSCAR), 200,000 stored", consult, 20, 0);
    return 0;
}
