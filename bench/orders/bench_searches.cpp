// The order search's listings, its print fill and the follow-up sheet over 200,000 orders of
// 1,000,000 lines and 50,000 products (10 sellers, 200 suppliers, 8 positions, ten years), each
// beside the same statements stepped bare through SQLite's C API, alternated pair by pair. A
// listing's figure is what its grid shows first: the count, the totals and the first page.
#include "orders/core/documents.h"
#include "orders/core/searches.h"

#include "bench/common/bare.h"
#include "bench/common/filling.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "products/core/product.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <cstdio>

using namespace orders;
using namespace bench;

namespace {

const int kOrders = 200000;

QString seller(int i) { return QStringLiteral("VENDEDOR %1").arg(i % 10); }
QString supplier(int i) { return QStringLiteral("FORNECEDOR %1").arg(i % 200, 3, 10, QChar('0')); }
QString position(int i) { return QStringLiteral("POSIÇÃO %1").arg(i % 8); }

bool fill()
{
    bool ok = fillRows(products::kProductFile, "INSERT INTO ESTO (CODIGO, E5, E19, E23) VALUES (?,?,?,?)", 1, 50001,
                       [](sqlite3_stmt* s, int i) {
                           bindText(s, 1, code(i));
                           bindText(s, 2, QString::fromUtf8(kGoods[i % 7]) + QString(" MOD %1").arg(i));
                           sqlite3_bind_int64(s, 3, 400000 + i);
                           bindText(s, 4, i % 10 ? QStringLiteral("REAL") : QStringLiteral("DÓLAR"));
                       });
    ok = ok && fillRows(kOrderHeaderFile,
                        "INSERT INTO TLPED (CODIGO, NOME, DATA, VALOR, VENDEDOR, TIPO, A46, A47, TP, FORNE) "
                        "VALUES (?,?,?,?,?,?,5,?,'PEDIDO',?)",
                        0, kOrders, [](sqlite3_stmt* s, int i) {
                            bindText(s, 1, QString::number(i + 1).rightJustified(5, '0'));
                            bindText(s, 2, name(i));
                            bindText(s, 3, isoDay(i / 50));
                            sqlite3_bind_int64(s, 4, 5000000);
                            bindText(s, 5, seller(i));
                            bindText(s, 6, position(i));
                            sqlite3_bind_int64(s, 7, 250000);
                            bindText(s, 8, supplier(i));
                        });
    ok = ok && fillRows(kOrderLinesFile,
                        "INSERT INTO PEDIDO (Codigo, LINHA, A1, A3, A10, A18, A22, COMBO2, A45, A46, A47, P1, P2, P3, P4, P7) "
                        "VALUES (?,?,?,?,'PEDIDO',?,?,?,5000000,5,250000,1,?,?,'UN',1000000)",
                        0, kOrders * 5, [](sqlite3_stmt* s, int i) {
                            const int order = i / 5;
                            bindText(s, 1, QString::number(order + 1).rightJustified(5, '0'));
                            sqlite3_bind_int(s, 2, i % 5 + 1);
                            bindText(s, 3, name(order));
                            bindText(s, 4, isoDay(order / 50));
                            bindText(s, 5, seller(order));
                            bindText(s, 6, position(order));
                            bindText(s, 7, supplier(order));
                            bindText(s, 8, code(i % 50000 + 1));
                            bindText(s, 9, QString::fromUtf8(kGoods[i % 7]));
                        });
    // One order in four has a follow-up row.
    ok = ok && fillRows(kFollowUpFile, "INSERT INTO PLA (CODIGO, DATA, V1, V2) VALUES (?,?,1000000,0)", 0, kOrders / 4,
                        [](sqlite3_stmt* s, int i) {
                            bindText(s, 1, QString::number(i * 4 + 1).rightJustified(5, '0'));
                            bindText(s, 2, isoDay(i * 4 / 50));
                        });
    return ok;
}

// A bare connection of its own with the data files attached and the folding collation.
sqlite3* bareConnection()
{
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
    c.setDatabaseName(datafolder::dbPath(kOrderLinesFile));
    if (!c.open() || !db::registerFunctions(c)) return nullptr;
    sqlite3* h = handleOf(c);
    const auto attach = [h](const QString& file, const char* as) {
        return runSql(h, QStringLiteral("ATTACH '%1' AS %2").arg(datafolder::dbPath(file), QString::fromLatin1(as)).toUtf8());
    };
    if (!attach(kOrderHeaderFile, "tlped") || !attach(products::kProductFile, "esto") || !attach(kFollowUpFile, "pla"))
        return nullptr;
    return h;
}

QString iso(const QDate& d) { return d.toString(Qt::ISODate); }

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
    std::printf("200,000 orders, 1,000,000 lines, 50,000 products (filled in %.1f s)\n", filling.elapsed() / 1000.0);
    sqlite3* bare = bareConnection();
    if (!bare) {
        std::printf("bare connection failed\n");
        return 1;
    }
    const int runs = 7;
    // isoDay() spreads the orders over 3,900 days from 01/01/2015.
    const QDate last = QDate(2015, 1, 1).addDays(3899);
    const QDate monthFrom = last.addDays(-30), yearFrom = last.addDays(-364), ever(2000, 1, 1);

    const auto listing = [&](Listing kind, const QDate& from) {
        ListingQuery q;
        q.kind = kind;
        q.type = QStringLiteral("PEDIDO");
        q.from = from;
        q.to = last;
        // Supplier 17's orders are those of seller 7 (and of position 1).
        q.seller = kind == Listing::SellerSupplier ? seller(7) : seller(3);
        q.supplier = supplier(17);
        q.party = kind == Listing::ProductsByCustomer ? name(12345) : supplier(17);
        q.position = kind == Listing::PositionSupplier ? position(1) : QString();
        return q;
    };
    bool allOk = true;
    // What the grid shows first: the count and totals and its first page of rows.
    const auto ours = [&](const ListingQuery& q) {
        return [&allOk, q] {
            const auto r = openListing(q);
            QString error;
            const auto page = r ? r->rows(nullptr, 200, &error) : std::nullopt;
            if (!r || !page || page->isEmpty()) {
                std::printf("%s: %s\n", qPrintable(listingName(q.kind)),
                            !r ? qPrintable(r.error) : page ? "nothing listed" : qPrintable(error));
                allOk = false;
            }
        };
    };
    const auto bareOf = [&](const char* sql, QStringList binds) { return [=] { bareRun(bare, sql, binds); }; };
    // The header kinds bare: the count and sum, then the first page.
    const auto bareHeaders = [&](const char* totals, const char* page, QStringList binds) {
        return [=] {
            bareRun(bare, totals, binds);
            bareRun(bare, page, binds);
        };
    };

    const char* general = "SELECT CODIGO, NOME, DATA, VALOR, VENDEDOR, A46, A47 FROM tlped.TLPED WHERE TP = ? AND DATA >= ? "
                          "AND DATA <= ? ORDER BY DATA, CODIGO LIMIT 200";
    const char* generalTotals = "SELECT COUNT(*), SUM(VALOR) FROM tlped.TLPED WHERE TP = ? AND DATA >= ? AND DATA <= ?";
    const char* products = "SELECT g.P2, g.P3, g.P4, g.q, g.s, e.E23, e.E19 FROM (SELECT P2, P3, P4, SUM(P1) AS q, SUM(P7) AS s "
                           "FROM main.PEDIDO WHERE A10 = ? AND A3 >= ? AND A3 <= ? GROUP BY P2, P3, P4) g LEFT JOIN "
                           "esto.ESTO e ON e.CODIGO = g.P2 COLLATE FOLD ORDER BY g.P2, g.P3, g.P4";
    const QString lastIso = iso(last);
    reportGoal("GERAL, a month", alternate(ours(listing(Listing::General, monthFrom)),
                                           bareHeaders(generalTotals, general, {"PEDIDO", iso(monthFrom), lastIso}), runs), 50, 0);
    reportGoal("GERAL, a year", alternate(ours(listing(Listing::General, yearFrom)),
                                          bareHeaders(generalTotals, general, {"PEDIDO", iso(yearFrom), lastIso}), runs), 300, 0);
    reportGoal("PRODUTOS, a month", alternate(ours(listing(Listing::Products, monthFrom)),
                                              bareOf(products, {"PEDIDO", iso(monthFrom), lastIso}), runs), 150, 0);
    reportGoal("PRODUTOS, a year", alternate(ours(listing(Listing::Products, yearFrom)),
                                             bareOf(products, {"PEDIDO", iso(yearFrom), lastIso}), runs), 1000, 0);

    const QString everIso = iso(ever);
    reportGoal("POR VENDEDOR, history", alternate(ours(listing(Listing::BySeller, ever)),
        bareHeaders("SELECT COUNT(*), SUM(A47) FROM tlped.TLPED WHERE TP = ? AND DATA >= ? AND DATA <= ? AND VENDEDOR = ?",
                    "SELECT CODIGO, NOME, DATA, VALOR, A46, A47 FROM tlped.TLPED WHERE TP = ? AND DATA >= ? AND DATA <= ? "
                    "AND VENDEDOR = ? ORDER BY DATA, CODIGO LIMIT 200", {"PEDIDO", everIso, lastIso, seller(3)}), runs), 100, 0);
    reportGoal("POR FORNECEDOR, history", alternate(ours(listing(Listing::BySupplier, ever)),
        bareHeaders("SELECT COUNT(*), SUM(VALOR) FROM tlped.TLPED WHERE TP = ? AND DATA >= ? AND DATA <= ? AND FORNE = ?",
                    "SELECT CODIGO, NOME, DATA, VALOR, VENDEDOR FROM tlped.TLPED WHERE TP = ? AND DATA >= ? AND DATA <= ? "
                    "AND FORNE = ? ORDER BY DATA, CODIGO LIMIT 200", {"PEDIDO", everIso, lastIso, supplier(17)}), runs), 100, 0);
    reportGoal("PRODUTOS X CLIENTE, history", alternate(ours(listing(Listing::ProductsByCustomer, ever)),
        bareOf("SELECT A3, Codigo, P3, P1, P7, SUM(P1) FROM main.PEDIDO WHERE A10 = ? AND A3 >= ? AND A3 <= ? AND A1 = ? "
               "GROUP BY A3, Codigo, P3, P1, P7 ORDER BY A3, Codigo, P3, P1, P7", {"PEDIDO", everIso, lastIso, name(12345)}),
        runs), 100, 0);
    reportGoal("VENDEDOR X FORNECEDOR, history", alternate(ours(listing(Listing::SellerSupplier, ever)),
        bareOf("SELECT A3, P3, Codigo, P7, A46, A47, SUM(P1) FROM main.PEDIDO WHERE A10 = ? AND A3 >= ? AND A3 <= ? "
               "AND COMBO2 = ? AND A18 = ? GROUP BY A3, P3, Codigo, P7, A46, A47 ORDER BY A3, P3, Codigo, P7, A46, A47",
               {"PEDIDO", everIso, lastIso, supplier(17), seller(7)}), runs), 100, 0);
    reportGoal("POSIÇÃO X FORNECEDOR, history", alternate(ours(listing(Listing::PositionSupplier, ever)),
        bareOf("SELECT A3, A1, Codigo, A45, A18, SUM(P1) FROM main.PEDIDO WHERE A10 = ? AND A3 >= ? AND A3 <= ? "
               "AND A22 = ? AND COMBO2 = ? GROUP BY A3, A1, Codigo, A45, A18 ORDER BY A3, A1, Codigo, A45, A18",
               {"PEDIDO", everIso, lastIso, position(1), supplier(17)}), runs), 100, 0);
    reportGoal("PRODUTOS X VENDEDOR, a year", alternate(ours(listing(Listing::ProductsBySeller, yearFrom)),
        bareOf("SELECT P2, P3, P4, SUM(P1), SUM(P7) FROM main.PEDIDO WHERE A10 = ? AND A3 >= ? AND A3 <= ? AND A18 = ? "
               "GROUP BY P2, P3, P4", {"PEDIDO", iso(yearFrom), lastIso, seller(3)}), runs), 1000, 0);
    reportGoal("PRODUTOS X FORNECEDOR, a year", alternate(ours(listing(Listing::ProductsBySupplier, yearFrom)),
        bareOf("SELECT P2, P3, P4, SUM(P1), SUM(P7) FROM main.PEDIDO WHERE A10 = ? AND A3 >= ? AND A3 <= ? AND COMBO2 = ? "
               "GROUP BY P2, P3, P4, A18", {"PEDIDO", iso(yearFrom), lastIso, supplier(17)}), runs), 1000, 0);

    // The print: the month's GERAL read and written into this station's rows of Rela14; bare, the
    // same read and the same rows inserted in one transaction.
    const ListingQuery month = listing(Listing::General, monthFrom);
    const auto barePrint = [&] {
        runSql(bare, "ATTACH '" + datafolder::dbPath(kSearchPrintFile).toUtf8() + "' AS rela");
        runSql(bare, "BEGIN");
        runSql(bare, "DELETE FROM rela.Rela14 WHERE INSTANCE = 'bare'");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(bare,
                           "INSERT INTO rela.Rela14 (INSTANCE, N, CODIGO, DATA, NOME, VALOR, VENDEDOR, EMPE, DI, DF, TIPO) "
                           "SELECT 'bare', ROW_NUMBER() OVER (ORDER BY DATA, CODIGO), CODIGO, DATA, NOME, VALOR, VENDEDOR, "
                           "'ÓTICA', ?1, ?2, 'POSIÇÃO: ' FROM tlped.TLPED WHERE TP = 'PEDIDO' AND DATA >= ?1 AND DATA <= ?2",
                           -1, &st, nullptr);
        const QByteArray a = iso(monthFrom).toUtf8(), b = lastIso.toUtf8();
        sqlite3_bind_text(st, 1, a.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, b.constData(), -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_finalize(st);
        runSql(bare, "COMMIT");
        runSql(bare, "DETACH rela");
    };
    reportGoal("Rela14 fill, GERAL of a month", alternate([&] {
        if (!fillListingPrint(month, QStringLiteral("ÓTICA"), {})) allOk = false;
    }, barePrint, runs), 200, 0);

    reportGoal("plani, a year", alternate([&] {
        const auto r = followUpListing(yearFrom, last);
        if (!r || r->rows.isEmpty()) allOk = false;
    }, bareOf("SELECT h.CODIGO, h.NOME, h.DATA, h.VALOR, h.A47, p.CODIGO, p.DATA, p.V1, p.V2 FROM tlped.TLPED h LEFT JOIN "
              "pla.PLA p ON p.CODIGO = h.CODIGO WHERE h.TP = ? AND h.DATA >= ? AND h.DATA <= ? ORDER BY h.DATA, h.CODIGO",
              {"PEDIDO", iso(yearFrom), lastIso}), runs), 300, 0);
    if (!allOk) std::printf("a listing failed or came back empty\n");
    return allOk ? 0 : 1;
}
