// A month at the shop through the subsystems' own calls, replayed month after month into one data
// folder: the cash opened, a budget of three lines and the sales order made of it (stock taken,
// a plan of one cash and two receivable rows, a follow-up), a purchase order, a maintenance
// contract billed, a fleet trip with a payable and a revenue, the order reversed and saved again,
// the documents up to a month back deleted, the cash closed. Beside it, in a second folder, a bare
// month: the same number of rows written in the same number of transactions through one SQLite
// connection, statements prepared once. The figures: the first and the last month of each side,
// then, on the final folder, the data folder's opening (the program's start) and the order
// screen's opening.
// Run headless: QT_QPA_PLATFORM=offscreen bench_month [months]
#include "bench/common/filling.h"
#include "accounts/core/accounts.h"
#include "cash/core/cashbook.h"
#include "cash/core/entries.h"
#include "orders/core/agenda.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"
#include "fleet/core/trips.h"
#include "fleet/core/vehicles.h"
#include "orders/core/purge.h"
#include "orders/core/reversal.h"
#include "orders/core/save.h"
#include "orders/ui/documentscreen.h"
#include "products/core/product.h"
#include "registries/core/customer.h"
#include "service/core/contracts.h"
#include "shell/core/session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

#include "common/testing/bench.h"

namespace {

const QString kCustomer = QString::fromUtf8("JOÃO BATISTA ARAÚJO");
const QString kSupplier = QString::fromUtf8("DISTRIBUIDORA ÓPTICA BRASIL");

bool fail(const char* what, const QString& message = {})
{
    std::printf("%s failed: %s\n", what, qPrintable(message));
    return false;
}

bool setUpShop()
{
    for (const auto& [code, description, price] : {std::tuple{"000001", "ARMACAO ACETATO", "150,00"},
                                                    {"000002", "LENTE ANTIRREFLEXO", "80,00"},
                                                    {"000003", "ESTOJO RIGIDO", "25,00"}}) {
        products::Product p;
        p.fields = {{"CODIGO", code}, {"E5", description}, {"E23", "REAL"}, {"E30", "100000"}, {"E22", price}};
        if (const db::Result r = products::saveProduct(p); !r.ok) return fail("product", r.message);
    }
    registries::CustomerForm c;
    c["A1"] = kCustomer;
    if (!registries::saveCustomer(c, QStringLiteral("Ótica")).result.ok) return fail("customer");
    service::Contract k;
    k.customer = kCustomer;
    k.number = "100";
    k.start = QDate(2000, 1, 1);
    k.end = QDate(2099, 12, 31);
    k.dueDay = "15";
    k.monthly = Money::fromReais(180);
    k.machines << service::ContractMachine{"IMPRESSORA", "SN-77"};
    if (!service::saveContract(k, nullptr, false).ok()) return fail("contract");
    fleet::Vehicle v;
    v.plate = "ABC1D23";
    return fleet::saveVehicle(v).ok || fail("vehicle");
}

orders::DocumentSheet sheet(const QDate& day, const QString& name, const QString& type)
{
    orders::DocumentSheet s;
    s.fields = {{"A1", name}, {"A22", "ABERTO"}, {"A3", dates::toDisplay(day)}, {"A4", "(11) 5555-1234"},
                {"A18", "ANA PAULA"}, {"RD", orders::kLocalMode}, {"Combo1", type}, {"A45", "335,00"},
                {"A39", "335,00"}, {"A41", "0"}, {"A42", "0"}, {"A43", "0"}, {"A44", "0"}, {"A46", "0"},
                {"A47", "0"}, {"IP", "0"}, {"VD", dates::toDisplay(day.addDays(21))}};
    for (const auto& [qty, code, price, sub] : {std::tuple{"1", "000001", "150,00", "150,00"},
                                                {"2", "000002", "80,00", "160,00"},
                                                {"1", "000003", "25,00", "25,00"}})
        s.body.lines << orders::ItemLine::fromCells({qty, code, "ITEM", "UN", price, sub, "0,00", "0"});
    return s;
}

// One month of the shop through the program's calls; `first` is its first day.
bool month(const QDate& first)
{
    const auto day = [&first](int d) { return first.addDays(d - 1); };
    dates::setCurrentDateForTesting(day(1));
    if (!cash::postOpening("500,00").result.ok) return fail("opening");
    orders::DocumentSheet budget = sheet(day(1), kCustomer, orders::kSalesOrder);
    budget.fields.remove("Combo1");
    const auto b = orders::saveBudget(budget, true);
    if (!b.result.ok) return fail("budget", b.result.message);
    orders::DocumentSheet order = sheet(day(1), kCustomer, orders::kSalesOrder);
    order.body.receipts << orders::Receipt{dates::toDisplay(day(1)), "NF", "", orders::kToCash, "135,00"}
                        << orders::Receipt{dates::toDisplay(day(31)), "NF", "", orders::kToAccounts, "100,00"}
                        << orders::Receipt{dates::toDisplay(day(61)), "NF", "", orders::kToAccounts, "100,00"};
    const auto o = orders::saveOrder(order, true, true);
    if (!o.result.ok) return fail("order", o.result.message);

    dates::setCurrentDateForTesting(day(2));
    const auto p = orders::saveOrder(sheet(day(2), kSupplier, orders::kPurchaseOrder), true, false);
    if (!p.result.ok) return fail("purchase order", p.result.message);

    dates::setCurrentDateForTesting(day(10));
    const auto contracts = service::listContracts(service::ContractSearch::All);
    if (!contracts) return fail("contracts");
    const auto billed = service::billContracts(*contracts, day(10).month(), day(10));
    if (!billed.result.ok) return fail("billing", billed.result.message);

    dates::setCurrentDateForTesting(day(12));
    fleet::Trip t;
    t.date = t.departure = t.arrival = day(12);
    t.plate = "ABC1D23";
    t.customer = kCustomer;
    t.trips = 1;
    t.kmOut = "1250";
    t.kmIn = "1480";
    t.km = Money::fromReais(230);
    t.expenses << fleet::TripLine{day(15), "COMBUSTIVEL", "COMBUSTIVEL", Money::fromReais(180), {}};
    t.revenues << fleet::TripLine{day(25), "ENTREGA", "FRETE", Money::fromReais(320), {}};
    if (!fleet::saveTrip(t, fleet::Numbering::Proposed, nullptr, false).outcome.ok()) return fail("trip");

    dates::setCurrentDateForTesting(day(20));
    if (const auto r = orders::reverseOrder(o.number, true, &o.snapshot); r.outcome != orders::Acted::Done) return fail("reversal", r.message);
    order.number = o.number;
    order.body.lines.removeLast();
    const auto again = orders::saveOrder(order, false, true);
    if (!again.result.ok) return fail("order again", again.result.message);

    dates::setCurrentDateForTesting(day(30));
    if (!orders::purgeOrderDocuments(day(3).addMonths(-1)).ok) return fail("purge");
    if (!cash::postClosing("635,00").result.ok) return fail("closing");
    return true;
}

// ---------------------------------------------------------------- the bare month

struct Bare {
    sqlite3* db = nullptr;
    sqlite3_stmt* row = nullptr;
    bool open(const QString& file)
    {
        if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK) return false;
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS t (k INTEGER PRIMARY KEY, a TEXT, b TEXT, "
                         "c TEXT, d INTEGER); CREATE INDEX IF NOT EXISTS t_a ON t (a)",
                     nullptr, nullptr, nullptr);
        return sqlite3_prepare_v2(db, "INSERT INTO t (a, b, c, d) VALUES (?, ?, ?, ?)", -1, &row, nullptr) == SQLITE_OK;
    }
    // One transaction of `rows` rows.
    void transaction(int rows, int at)
    {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < rows; ++i) {
            sqlite3_bind_text(row, 1, "2027-03-01", -1, SQLITE_STATIC);
            sqlite3_bind_text(row, 2, "JOAO BATISTA ARAUJO", -1, SQLITE_STATIC);
            sqlite3_bind_text(row, 3, "Recebimento de pedido de venda", -1, SQLITE_STATIC);
            sqlite3_bind_int64(row, 4, at * 100 + i);
            sqlite3_step(row);
            sqlite3_reset(row);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // The month's rows as the program writes them: opening 1; budget 1+3+1; order 1+3+3+1+3+1+2;
    // purchase order 1+3; billing 1; trip 1+1+1+1+1; reversal 3; order again 1+2+2; purge 1;
    // closing 1 (11 transactions).
    void month(int m)
    {
        for (int rows : {1, 5, 14, 4, 1, 5, 3, 5, 1, 1}) transaction(rows, m);
        transaction(0, m);
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int months = argc > 1 ? std::max(2, atoi(argv[1])) : 120;
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) return fail("folder"), 1;
    shell::setSession("ANA PAULA", {});
    if (!setUpShop()) return 1;
    Bare bare;
    QTemporaryDir bareDir;
    if (!bare.open(bareDir.filePath("bare.db"))) return fail("bare"), 1;

    QVector<double> ours, theirs;
    const QDate start(2017, 1, 1);
    for (int m = 0; m < months; ++m) {
        QElapsedTimer t;
        t.start();
        if (!month(start.addMonths(m))) return 1;
        ours << t.nsecsElapsed() / 1e6;
        t.restart();
        bare.month(m);
        theirs << t.nsecsElapsed() / 1e6;
        if (m % 12 == 11) std::printf("month %3d: %.1f ms (bare %.2f ms)\n", m + 1, ours.last(), theirs.last());
        std::fflush(stdout);
    }
    const auto avg = [](const QVector<double>& v, int from, int n) {
        double s = 0;
        for (int i = from; i < from + n; ++i) s += v[i];
        return s / n;
    };
    const int n = std::min(5, months / 2);
    const double first = avg(ours, 0, n), last = avg(ours, months - n, n);
    std::printf("\nmonths replayed: %d; rows in the final folder: cash %s, accounts %s, orders %s, agenda %s, trips %s\n",
                months, qPrintable(db::selectText(cash::kCashFile, "SELECT COUNT(*) FROM Cada")),
                qPrintable(db::selectText(accounts::kAccountsFile, "SELECT COUNT(*) FROM CADA")),
                qPrintable(db::selectText(orders::kOrderHeaderFile, "SELECT COUNT(*) FROM TLPED")),
                qPrintable(db::selectText(orders::kAgendaFile, "SELECT COUNT(*) FROM AGENDA")),
                qPrintable(db::selectText(fleet::kTripFile, "SELECT COUNT(*) FROM frota")));
    std::printf("first %d months, mean: %.1f ms   bare %.2f ms\n", n, first, avg(theirs, 0, n));
    std::printf("last %d months, mean:  %.1f ms   bare %.2f ms\n", n, last, avg(theirs, months - n, n));
    std::printf("last / first: %.2f (target <= 1.20): %s\n", last / first, last <= first * 1.2 ? "MET" : "NOT MET");

    // The program's start on the final folder: its checks and lay-out over every file, afresh.
    const testing::Figures start2 = testing::measure(
        [&] {
            db::closeAll();
            datafolder::setPath(dir.path());
            const auto check = datafolder::checkBeforeLayOut();
            return check.missing.isEmpty() && datafolder::layOut().ok;
        },
        5);
    std::printf("data folder opening (program start): median %.1f ms (max %.1f) (target < 500 ms): %s\n",
                start2.median, start2.max, start2.max < 500 ? "MET" : "NOT MET");
    const testing::Figures bareOpen = testing::measure(
        [&] {
            sqlite3* h = nullptr;
            sqlite3_open(datafolder::dbPath(orders::kOrderHeaderFile).toUtf8().constData(), &h);
            sqlite3_exec(h, "SELECT COUNT(*) FROM TLPED", nullptr, nullptr, nullptr);
            return sqlite3_close(h);
        },
        5);
    std::printf("  bare: one file opened and counted: median %.2f ms\n", bareOpen.median);
    const testing::Figures screen = testing::measure(
        [] {
            orders::Pedido s;
            s.show();
            QCoreApplication::processEvents();
            return s.isVisible();
        },
        5);
    std::printf("order screen opening: median %.1f ms (max %.1f) (target < 500 ms): %s\n", screen.median, screen.max,
                screen.max < 500 ? "MET" : "NOT MET");
    return 0;
}
