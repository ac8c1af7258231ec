// Opening the order screen Pedido with 100,000 customers, 50,000 products and 500 kits (its
// lists filled, its name and product boxes completing from the registries), and the name look-up
// with its credit check among 500,000 accounts. Each beside a bare baseline of the same reads: the
// SELECTs the program ran (traced once, with their values in place) run again through SQLite's C
// API on connections of their own, alternated pair by pair.
// Run headless: QT_QPA_PLATFORM=offscreen bench_orderopen
#include "orders/core/customerblock.h"
#include "orders/ui/documentscreen.h"

#include "accounts/core/accounts.h"
#include "bench/common/replay.h"
#include "bench/common/filling.h"
#include "bench/common/orderfill.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "frontdesk/core/consignment.h"
#include "products/core/product.h"
#include "registries/core/customer.h"
#include "registries/core/people.h"
#include "shell/core/session.h"

#include <QApplication>
#include <QComboBox>
#include <QLocale>
#include <QMap>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <vector>

using namespace bench;

namespace {

constexpr int kCustomers = 100000;

QString customerName(int i) { return name(i) + QStringLiteral(" %1").arg(i); }

bool fill()
{
    bool ok = fillRows(QString::fromLatin1(registries::kCustomerFile),
                       "INSERT INTO CADA (CODIGO, A1, A2, A4, A9, A12, A13, A26, A32) VALUES (?,?,?,?,?,?,'SP',?,?)", 0,
                       kCustomers, [](sqlite3_stmt* s, int i) {
                           bindText(s, 1, QString::number(i + 1).rightJustified(6, '0'));
                           bindText(s, 2, customerName(i));
                           bindText(s, 3, QString::fromUtf8(kFirst[i % 10]) + QStringLiteral(" %1").arg(i));
                           bindText(s, 4, QStringLiteral("(11) 9%1").arg(i, 8, 10, QChar('0')));
                           bindText(s, 5, QStringLiteral("RUA DAS PALMEIRAS %1").arg(i % 2000));
                           bindText(s, 6, "SÃO PAULO");
                           bindText(s, 7, i % 100 ? "CLIENTE" : registries::kClassSupplier);
                           sqlite3_bind_int64(s, 8, 50000000);
                       });
    ok = ok && fillGoods(50000);
    // 500 kits of three products each.
    ok = ok && fillRows(frontdesk::kKitFile, "INSERT INTO KIT (NOME, COD, QTDA, K4) VALUES (?,?,1,10000)", 0, 1500,
                        [](sqlite3_stmt* s, int i) {
                            bindText(s, 1, QStringLiteral("KIT ÓCULOS COMPLETO %1").arg(i / 3 + 1, 3, 10, QChar('0')));
                            bindText(s, 2, code(i * 31 % 50000 + 1));
                        });
    ok = ok && fillRows(registries::kEmployeeFile, "INSERT INTO SALA (X2, X9) VALUES (?,?)", 0, 30,
                        [](sqlite3_stmt* s, int i) {
                            bindText(s, 1, name(i));
                            bindText(s, 2, "5");
                        });
    // Five accounts for each customer.
    ok = ok && fillAccountRows(500000, [](int i) { return customerName(i % kCustomers); });
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) {
        std::printf("lay-out failed\n");
        return 1;
    }
    QElapsedTimer filling;
    filling.start();
    if (!fill()) return 1;
    std::printf("100,000 customers, 50,000 products, 500 kits, 500,000 accounts (filled in %.1f s)\n",
                filling.elapsed() / 1000.0);
    shell::setSession(name(3), {});
    const int runs = 15;

    // Opening: built, shown and its first events handled, its lists filled.
    int named = 0, products = 0;
    const auto openOrder = [&] {
        orders::Pedido s;
        s.show();
        QApplication::processEvents();
        named = s.findChild<QComboBox*>("A1")->count();
        products = s.findChild<QComboBox*>("P3")->count() + s.findChild<QComboBox*>("P2")->count();
    };
    openOrder();  // connections opened and the schema checked once, as the program's start does
    traceConnections();
    BareReads openingBare;
    const std::vector<Traced> opening = traceOf(openOrder);
    if (!openingBare.prepare(opening)) return 1;
    std::printf("opening: %zu reads; name box %d entries, product boxes %d entries shown first\n", opening.size(), named,
                products);
    reportGoal("Pedido opens", alternate(openOrder, [&] { openingBare.run(); }, runs), 500, 0);

    // The name look-up with its credit check, as leaving the name box runs them.
    int k = 0;
    bool over = false;
    const auto nameLeft = [&] {
        const QString who = customerName(k++ * 7919 % kCustomers);
        const orders::BlockLookUp r = orders::lookUpCustomer(orders::BlockKey::Name, who, orders::BlockScreen::Order);
        const orders::CreditCheck c = orders::creditCheck(who, r.fill.value(QStringLiteral("A32")));
        over = over || (r.found && !c.balance.isEmpty() && c.error.isEmpty() && c.over);
    };
    nameLeft();
    traceConnections();
    std::vector<std::vector<Traced>> lookUps;
    for (int i = 0; i < runs; ++i) lookUps.push_back(traceOf(nameLeft));
    std::vector<BareReads> lookUpBare(lookUps.size());
    for (size_t i = 0; i < lookUps.size(); ++i)
        if (!lookUpBare[i].prepare(lookUps[i])) return 1;
    std::printf("name look-up: %zu reads per look-up\n", lookUps.front().size());
    for (const Traced& t : lookUps.front()) std::printf("  %s\n", t.sql.left(160).constData());
    k = 1;
    size_t b = 0;
    reportGoal("Name look-up + credit check", alternate(nameLeft, [&] { lookUpBare[b++ % lookUpBare.size()].run(); }, runs),
               20, 0);
    return 0;
}
