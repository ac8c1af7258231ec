// The order search's listings, its print fill and the follow-up sheet over 200,000 orders of
// 1,000,000 lines and 50,000 products (10 sellers, 200 suppliers, 8 positions, ten years), each
// beside the very statements it runs, caught from one call and run bare through SQLite's C API,
// alternated pair by pair. A listing's figure is what its grid shows first: the count, the
// totals and the first page.
#include "orders/core/documents.h"
#include "orders/core/searches.h"

#include "bench/common/bare.h"
#include "bench/common/filling.h"
#include "bench/common/replay.h"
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
    // What the grid shows first: the count and totals and its first page of rows; beside it, the
    // same statements run bare.
    const auto figure = [&](const char* what, const ListingQuery& q, double ms) {
        reportGoal(what, besideItsStatements([&] {
            const auto r = openListing(q);
            QString error;
            const auto page = r ? r->rows(nullptr, 200, &error) : std::nullopt;
            if (!r || !page || page->isEmpty()) {
                std::printf("%s: %s\n", qPrintable(listingName(q.kind)),
                            !r ? qPrintable(r.error) : page ? "nothing listed" : qPrintable(error));
                allOk = false;
            }
            return page ? page->size() : 0;
        }, runs), ms, 0);
    };
    figure("GERAL, a month", listing(Listing::General, monthFrom), 50);
    figure("GERAL, a year", listing(Listing::General, yearFrom), 300);
    figure("PRODUTOS, a month", listing(Listing::Products, monthFrom), 150);
    figure("PRODUTOS, a year", listing(Listing::Products, yearFrom), 1000);
    figure("POR VENDEDOR, history", listing(Listing::BySeller, ever), 100);
    figure("POR FORNECEDOR, history", listing(Listing::BySupplier, ever), 100);
    figure("PRODUTOS X CLIENTE, history", listing(Listing::ProductsByCustomer, ever), 100);
    figure("VENDEDOR X FORNECEDOR, history", listing(Listing::SellerSupplier, ever), 100);
    figure("POSIÇÃO X FORNECEDOR, history", listing(Listing::PositionSupplier, ever), 100);
    figure("PRODUTOS X VENDEDOR, a year", listing(Listing::ProductsBySeller, yearFrom), 1000);
    figure("PRODUTOS X FORNECEDOR, a year", listing(Listing::ProductsBySupplier, yearFrom), 1000);

    // The print: the month's GERAL read and written into this station's rows of Rela14, beside
    // the same statements (the read and the rows written in its transaction) run bare.
    const ListingQuery month = listing(Listing::General, monthFrom);
    reportGoal("Rela14 fill, GERAL of a month", besideItsStatements([&] {
        const bool ok = bool(fillListingPrint(month, QStringLiteral("ÓTICA"), {}));
        allOk = allOk && ok;
        return ok;
    }, runs), 200, 0);
    reportGoal("plani, a year", besideItsStatements([&] {
        const auto r = followUpListing(yearFrom, last);
        if (!r || r->rows.isEmpty()) allOk = false;
        return r ? r->rows.size() : 0;
    }, runs), 300, 0);
    if (!allOk) std::printf("a listing failed or came back empty\n");
    return allOk ? 0 : 1;
}
