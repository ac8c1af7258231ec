// A month at the shop through the subsystems' own calls, replayed month after month into one data
// folder, the steps of the month's scenario on their days: the cash opened, a budget and the sales
// order made of it (stock taken, a plan of one cash and two receivable rows, a follow-up), a
// purchase order paid through CDFOR in two payables, the delivery's goods invoice with its stock,
// the trade bill and the receipt of the instalments, a service order opened and closed with its
// FINA postings, a contract billed, a support call, cartridges bought back with a cash debit, a
// fleet trip with a payable and a revenue, the second instalment settled, the order reversed and
// saved again, the documents up to a month back deleted (TELA), the cash closed.
// Beside it, a bare month: every statement the program ran that month (its reads, its writes,
// its BEGIN and COMMIT over the same attached files), caught as it ran and run again through
// SQLite's C API on a copy of the folder kept a month behind, the two sides alternated month by
// month with the order swapped. The figures: the first and the last months of each side, then,
// on the final folder, the program's start and the order screen's opening, each beside the same
// opens and reads done bare.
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
#include "shell/core/users.h"
#include "shell/ui/inicio.h"
#include "shell/ui/veri.h"
#include "accounts/core/postings.h"
#include "accounts/core/settlement.h"
#include "documents/core/invoice.h"
#include "documents/core/receipt.h"
#include "documents/core/tradebill.h"
#include "service/core/cartridges.h"
#include "service/core/closing.h"
#include "service/core/serviceorder.h"
#include "service/core/supportcalls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QLocale>
#include <array>
#include <map>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>

#include "bench/common/replay.h"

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

using Line = std::tuple<const char*, const char*, const char*, const char*>;  // quantity, code, price, subtotal
const QList<Line> kSale{{"1", "000001", "150,00", "150,00"}, {"2", "000002", "80,00", "160,00"}, {"1", "000003", "25,00", "25,00"}};

orders::DocumentSheet sheet(const QDate& day, const QString& name, const QString& type, const QList<Line>& lines,
                            const QString& total)
{
    orders::DocumentSheet s;
    s.fields = {{"A1", name}, {"A22", "ABERTO"}, {"A3", dates::toDisplay(day)}, {"A4", "(11) 5555-1234"},
                {"A18", "ANA PAULA"}, {"RD", orders::kLocalMode}, {"Combo1", type}, {"A45", total},
                {"A39", total}, {"A41", "0"}, {"A42", "0"}, {"A43", "0"}, {"A44", "0"}, {"A46", "0"},
                {"A47", "0"}, {"IP", "0"}, {"VD", dates::toDisplay(day.addDays(21))}};
    for (const auto& [qty, code, price, sub] : lines)
        s.body.lines << orders::ItemLine::fromCells({qty, code, "ITEM", "UN", price, sub, "0,00", "0"});
    return s;
}

// The month's steps, each named for the figures of a failure.
bool step(const char* what, bool ok, const QString& message = {}) { return ok || fail(what, message); }

// The delivery's goods invoice: 5 frames at 150,00 in, ICMS 18% and IPI 10%, the stock moved.
documents::Invoice delivery(const QDate& day)
{
    documents::Invoice n;
    for (const QString& c : documents::invoiceTextColumns()) n.header.text.insert(c, QString());
    for (const QString& c : documents::invoiceMoneyColumns()) n.header.money.insert(c, Money());
    n.header.text["A2"] = "COMPRA";
    n.header.text["A5"] = kSupplier;
    const auto proposed = documents::proposedInvoiceNumber();
    if (proposed.ok()) n.header.text["A1"] = proposed.value;
    n.header.money["A132"] = Money::fromReais(135);
    n.header.money["A139"] = Money::fromReais(75);
    n.header.money["A140"] = Money::fromReais(825);
    n.header.outgoing = false;
    n.header.issued = n.header.moved = day;
    documents::InvoiceLine l;
    l.code = "000001";
    l.description = "ARMACAO ACETATO";
    l.unit = "UN";
    l.quantity = 5;
    l.price = Money::fromReais(150);
    l.total = Money::fromReais(750);
    l.icms = "18";
    l.ipiRate = "10";
    l.ipiValue = Money::fromReais(75);
    n.lines << l;
    return n;
}

// One month of the shop through the program's calls, the scenario's steps on its days; `first`
// is its first day.
bool month(const QDate& first)
{
    const auto day = [&first](int d) { return first.addDays(d - 1); };
    const auto today = [&day](int d) { dates::setCurrentDateForTesting(day(d)); };

    // Day 1: the cash opened, a budget, the sales order with its plan (135,00 now, 2 x 100,00).
    today(1);
    if (!step("opening", cash::postOpening("500,00").result.ok)) return false;
    orders::DocumentSheet budget = sheet(day(1), kCustomer, orders::kSalesOrder, kSale, "335,00");
    // The budget sets no follow-up; the order does, once (the corrected one is saved without).
    budget.fields.remove("Combo1");
    budget.fields.remove("VD");
    const auto b = orders::saveBudget(budget, true);
    if (!step("budget", b.result.ok, b.result.message)) return false;
    orders::DocumentSheet order = sheet(day(1), kCustomer, orders::kSalesOrder, kSale, "335,00");
    order.body.receipts << orders::Receipt{dates::toDisplay(day(1)), "NF", "", orders::kToCash, "135,00"}
                        << orders::Receipt{dates::toDisplay(day(31)), "NF", "", orders::kToAccounts, "100,00"}
                        << orders::Receipt{dates::toDisplay(day(61)), "NF", "", orders::kToAccounts, "100,00"};
    const auto o = orders::saveOrder(order, true, true);
    if (!step("order", o.result.ok, o.result.message)) return false;

    // Day 2: a purchase order of 5 frames paid through CDFOR in two payables at 30 and 60 days;
    // the delivery's invoice moves the stock in.
    today(2);
    orders::DocumentSheet purchase = sheet(day(2), kSupplier, orders::kPurchaseOrder, {{"5", "000001", "150,00", "750,00"}}, "750,00");
    purchase.body.receipts << orders::Receipt{dates::toDisplay(day(2)), "NF", "", orders::kToAccounts, "750,00"};
    const auto p = orders::saveOrder(purchase, true, false);
    if (!step("purchase order", p.result.ok, p.result.message)) return false;
    const Money instalment = accounts::instalmentValue(Money::fromReais(750), 2);
    const QString base = dates::toDisplay(day(2));
    const auto payables = accounts::postInstalments(
        accounts::InstalmentKind::Payment,
        {{accounts::dueAfter(base, day(2), 30), instalment, accounts::kLineToAccounts},
         {accounts::dueAfter(base, day(2), 60), instalment, accounts::kLineToAccounts}},
        kSupplier, {}, {});
    if (!step("payables", payables.ok, payables.message)) return false;
    const auto nf = documents::saveInvoiceWithStock(delivery(day(2)), false, true, true);
    if (!step("invoice", nf.result.ok, nf.result.message)) return false;

    // Day 3: the trade bill of the second instalment and the receipt of the first.
    today(3);
    documents::Bill bill;
    bill.number = o.number + "/2";
    bill.invoice = Money::fromReais(335);
    bill.amount = Money::fromReais(100);
    bill.due = day(31);
    bill.texts["A9"] = kCustomer;
    if (!step("trade bill", documents::saveBill(bill, nullptr, false).ok())) return false;
    documents::Receipt receipt;
    receipt.number = documents::proposedReceiptNumber();
    receipt.date = day(3);
    receipt.amount = Money::fromReais(135);
    receipt.texts["R2"] = kCustomer;
    receipt.texts["R11"] = QString::fromUtf8("1ª parcela do pedido ") + o.number;
    receipt.texts["R13"] = "ANA PAULA";
    const auto r = documents::saveReceipt(receipt, true);
    if (!step("receipt", r.result.ok, r.result.message)) return false;

    // Day 5: a service order opened; day 8: closed with a case from stock and an hour of
    // cleaning, posted on FINA half to the cash, half to the receivables.
    today(5);
    const auto opened = service::saveOpening({{"O1", kCustomer}, {"O11", QString::fromUtf8("BALCÃO")},
                                              {"O2", dates::today()}, {"O13", "IMPRESSORA"}, {"O14", "EPSON"},
                                              {"O15", "SN-77"}, {"O21", service::kOpenPosition}},
                                             orders::kLocalMode, false);
    if (!step("service order", opened.result.ok, opened.result.message)) return false;
    today(8);
    const auto consulted = service::consultOrder(opened.number);
    if (!step("consultation", consulted.ok() && consulted.value.has_value())) return false;
    service::ClosingSheet closing = *consulted.value;
    closing.newPosition = service::kClosedPosition;
    closing.partLines << service::PartLine{1, "000003", "ESTOJO RIGIDO", "UN", Money::fromReais(25), Money::fromReais(25)};
    closing.serviceLines << service::ServiceLine{"LIMPEZA", Money::fromReais(50), 1};
    closing.parts = Money::fromReais(25);
    closing.labour = Money::fromReais(50);
    closing.total = Money::fromReais(75);
    closing.warrantyEnd = dates::today();
    closing.warrantyDays = "0";
    const auto closed = service::saveClosing(closing, opened.number);
    if (!step("closing", closed.result.ok, closed.result.message)) return false;
    for (const QString& destination : {accounts::kToCash, accounts::kToAccounts}) {
        accounts::FinaPosting f;
        f.destination = destination;
        f.due = destination == accounts::kToCash ? day(8) : day(23);
        f.document = opened.number;
        f.amount = Money::fromCents(3750);
        f.history = QString::fromUtf8("SERVIÇO");
        f.name = kCustomer;
        const auto posted = accounts::postFina(f);
        if (!step("FINA", posted.result.ok, posted.result.message)) return false;
    }

    // Day 10: the contract billed, a support call, two cartridges bought back with a cash debit.
    today(10);
    const auto contracts = service::listContracts(service::ContractSearch::All);
    if (!step("contracts", bool(contracts))) return false;
    const auto billed = service::billContracts(*contracts, day(10).month(), day(10));
    if (!step("billing", billed.result.ok, billed.result.message)) return false;
    service::SupportCall call;
    call.customer = kCustomer;
    call.hour = "10:00";
    call.equipment = "IMPRESSORA SN-77";
    call.solution = QString::fromUtf8("TROCA DO CILINDRO");
    const auto logged = service::recordCall(call);
    if (!step("support call", logged.result.ok, logged.result.message)) return false;
    service::Entry cartridges;
    cartridges.customer = kCustomer;
    cartridges.lines << service::EntryLine{"HP 21", Money::fromCents(750), {}} << service::EntryLine{"HP 21", Money::fromCents(750), {}};
    cartridges.debit = true;
    cartridges.today = day(10);
    const auto bought = service::saveEntry(cartridges);
    if (!step("cartridges", bought.result.ok, bought.result.message)) return false;

    // Day 12: a fleet trip with a payable and a revenue.
    today(12);
    fleet::Trip t;
    t.date = t.departure = t.arrival = day(12);
    t.plate = "ABC1D23";
    t.destination = "CAMPINAS";
    t.customer = kCustomer;
    t.trips = 1;
    t.kmOut = "1250";
    t.kmIn = "1480";
    t.km = Money::fromReais(230);
    t.expenses << fleet::TripLine{day(15), QString::fromUtf8("COMBUSTÍVEL"), "COMBUSTIVEL", Money::fromReais(180), {}};
    t.revenues << fleet::TripLine{day(25), "ENTREGA", "FRETE", Money::fromReais(320), {}};
    if (!step("trip", fleet::saveTrip(t, fleet::Numbering::Proposed, nullptr, false).outcome.ok())) return false;

    // Day 20: the second instalment found among the open receivables and settled into the cash;
    // the order reversed and saved again without the case.
    today(20);
    const auto due = accounts::listPage(accounts::openDue(accounts::kReceivable, day(31), day(31)), nullptr, 50);
    if (!step("open receivables", bool(due))) return false;
    const accounts::ListedRow* second = nullptr;
    for (const accounts::ListedRow& row : *due)
        if (row.account.name == kCustomer && !second) second = &row;
    if (!step("second instalment", second != nullptr)) return false;
    const auto account = accounts::accountByCode(second->account.code);
    if (!step("account", account.has_value())) return false;
    const auto settled = accounts::settle(accounts::formFor(*account, account->amount, day(20)), {false, true, true});
    if (!step("settlement", settled.outcome == accounts::Outcome::Done, settled.result.message)) return false;
    if (const auto rev = orders::reverseOrder(o.number, true, &o.snapshot); rev.outcome != orders::Acted::Done)
        return fail("reversal", rev.message);
    order.number = o.number;
    order.body.lines.removeLast();
    order.fields.remove("VD");
    const auto again = orders::saveOrder(order, false, true);
    if (!step("order again", again.result.ok, again.result.message)) return false;

    // Day 30: the documents up to a month back deleted (TELA), the cash closed by its balance:
    // 500,00 + 135,00 + 37,50 + 100,00 - 15,00.
    today(30);
    if (!step("purge", orders::purgeOrderDocuments(day(3).addMonths(-1)).ok)) return false;
    return step("cash closing", cash::postClosing("757,50").result.ok);
}

// What one month ran: its reads, its writes by kind, its transactions.
void describe(const std::vector<bench::Ran>& ran)
{
    std::map<QByteArray, int> byKind;
    for (const bench::Ran& r : ran)
        if (!r.attachedBefore) ++byKind[r.sql.split(' ').first().toUpper()];
    std::printf("one month runs %zu statements:", ran.size());
    for (const auto& [kind, n] : byKind) std::printf(" %s %d", kind.constData(), n);
    std::printf("\n");
}

// The engine's own count of the work each statement did (virtual machine steps, and the steps of
// whole-table reads), summed by statement text over one month: what grows with the books shows
// here without the machine's noise.
struct StatementWork {
    qint64 steps = 0, fullScan = 0, runs = 0;
};
using MonthWork = std::map<QByteArray, StatementWork>;
MonthWork* g_work = nullptr;

int profiled(sqlite3_stmt* st)
{
    const int steps = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
    const int scan = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
    if (g_work) {
        StatementWork& w = (*g_work)[QByteArray(sqlite3_sql(st)).simplified()];
        w.steps += steps;
        w.fullScan += scan;
        ++w.runs;
    }
    return 0;
}

// Counts the work of the months run in between on every connection open (their counters reset
// first, so earlier months do not count).
void profileConnections(MonthWork* into)
{
    g_work = into;
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (!name.startsWith(QLatin1String("otica:"))) continue;
        QSqlDatabase c = QSqlDatabase::database(name, false);
        if (!c.isOpen()) continue;
        sqlite3* h = bench::handleOf(c);
        for (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st)) {
            sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
            sqlite3_stmt_status(st, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
        }
    }
    bench::replaydetail::profileHook() = into ? profiled : nullptr;
    bench::replaydetail::applyTraceToOpen();
}

qint64 total(const MonthWork& w, qint64 StatementWork::*field)
{
    qint64 n = 0;
    for (const auto& [sql, s] : w) n += s.*field;
    return n;
}

// The engine's work of an early month beside a late one, and the statements whose work grew most.
void compareWork(const MonthWork& early, int earlyMonth, const MonthWork& late, int lateMonth)
{
    const qint64 a = total(early, &StatementWork::steps), b = total(late, &StatementWork::steps);
    std::printf("engine steps: month %d %lld, month %d %lld (x%.2f); whole-table read steps %lld -> %lld\n", earlyMonth,
                static_cast<long long>(a), lateMonth, static_cast<long long>(b), double(b) / double(std::max<qint64>(a, 1)),
                static_cast<long long>(total(early, &StatementWork::fullScan)),
                static_cast<long long>(total(late, &StatementWork::fullScan)));
    std::vector<std::pair<qint64, QByteArray>> grown;
    for (const auto& [sql, w] : late) grown.push_back({w.steps - (early.count(sql) ? early.at(sql).steps : 0), sql});
    std::sort(grown.begin(), grown.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    for (size_t i = 0; i < std::min<size_t>(6, grown.size()) && grown[i].first > 0; ++i) {
        const StatementWork e = early.count(grown[i].second) ? early.at(grown[i].second) : StatementWork{};
        const StatementWork& l = late.at(grown[i].second);
        std::printf("  +%lld steps (%lld in %lld runs -> %lld in %lld runs, whole-table %lld -> %lld): %s\n",
                    static_cast<long long>(grown[i].first), static_cast<long long>(e.steps), static_cast<long long>(e.runs),
                    static_cast<long long>(l.steps), static_cast<long long>(l.runs), static_cast<long long>(e.fullScan),
                    static_cast<long long>(l.fullScan), grown[i].second.left(150).constData());
    }
}

double mean(const QVector<double>& v, int from, int n)
{
    double s = 0;
    for (int i = from; i < from + n; ++i) s += v[i];
    return s / n;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const int months = argc > 1 ? std::max(2, atoi(argv[1])) : 120;
    const int runs = 7;
    QTemporaryDir dir, bareDir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) return fail("folder"), 1;
    shell::setSession("ANA PAULA", {});
    if (!setUpShop()) return 1;

    // The bare side starts from a copy of the shop as set up and runs, month for month, the
    // statements the program ran the month before; the first month is caught untimed.
    if (!bench::copyDatabaseFiles(dir.path(), bareDir.path())) return fail("bare copy"), 1;
    bench::LaggingReplay bare(dir.path(), bareDir.path());
    QVector<double> ours, theirs, oursCpu, theirsCpu;
    const int kEarlyMonth = 5;
    MonthWork earlyWork, lateWork;
    const QDate start(2017, 1, 1);
    bool monthOk = true;
    bare.prime([&] { monthOk = month(start); });
    if (!monthOk) return 1;
    if (bare.next()) describe(*bare.next());
    for (int m = 1; m < months; ++m) {
        // Counted in a month outside the first and the last ones timed, its counting not timed.
        const bool profiledMonth = m == kEarlyMonth || m == months - kEarlyMonth - 1;
        if (profiledMonth) profileConnections(m == kEarlyMonth ? &earlyWork : &lateWork);
        bench::Timed a, b;
        const auto programMonth = [&] { bare.ours([&] { monthOk = month(start.addMonths(m)); }); };
        if (m % 2) {
            b = bench::timed([&] { bare.bare(); });
            a = bench::timed(programMonth);
        } else {
            a = bench::timed(programMonth);
            b = bench::timed([&] { bare.bare(); });
        }
        if (!monthOk) return 1;
        if (profiledMonth) profileConnections(nullptr);
        ours << a.wallMs;
        oursCpu << a.cpuMs;
        theirs << b.wallMs;
        theirsCpu << b.cpuMs;
        if (m % 12 == 11)
            std::printf("month %3d: %6.1f ms, processor %5.1f ms | bare %6.1f ms, processor %5.1f ms | load %.1f\n", m + 1,
                        ours.last(), oursCpu.last(), theirs.last(), theirsCpu.last(), bench::loadNow());
        std::fflush(stdout);
    }
    while (!bare.caughtUp()) bare.bare();
    if (bare.failures()) std::printf("the bare side's statements refused: %d\n", bare.failures());
    const QStringList differ = bench::differingTables(dir.path(), bareDir.path());
    std::printf("\nbare copy holds the same rows as the program's folder: %s\n",
                differ.isEmpty() ? "yes" : qPrintable(QStringLiteral("NO, ") + differ.join(' ')));
    const int timed = months - 1;
    const int n = std::min(10, timed / 2);
    const double first = mean(ours, 0, n), last = mean(ours, timed - n, n);
    const double bareFirst = mean(theirs, 0, n), bareLast = mean(theirs, timed - n, n);
    std::printf("months replayed: %d; rows in the final folder: cash %s, accounts %s, orders %s, agenda %s, trips %s\n",
                months, qPrintable(db::selectText(cash::kCashFile, "SELECT COUNT(*) FROM Cada")),
                qPrintable(db::selectText(accounts::kAccountsFile, "SELECT COUNT(*) FROM CADA")),
                qPrintable(db::selectText(orders::kOrderHeaderFile, "SELECT COUNT(*) FROM TLPED")),
                qPrintable(db::selectText(orders::kAgendaFile, "SELECT COUNT(*) FROM AGENDA")),
                qPrintable(db::selectText(fleet::kTripFile, "SELECT COUNT(*) FROM frota")));
    // Each month's ratio to the bare month beside it (the two met the same moment of the machine),
    // their median over the first and over the last months.
    const auto pairRatio = [n](const QVector<double>& a, const QVector<double>& b, int from) {
        return bench::medianRatio(a.mid(from, n), b.mid(from, n));
    };
    const double rFirst = pairRatio(ours, theirs, 0), rLast = pairRatio(ours, theirs, timed - n);
    const double cFirst = pairRatio(oursCpu, theirsCpu, 0), cLast = pairRatio(oursCpu, theirsCpu, timed - n);
    std::printf("first %d months, mean: %7.1f ms | bare %7.1f ms | ratio %5.2f (processor %5.2f)\n", n, first, bareFirst,
                rFirst, cFirst);
    std::printf("last %d months, mean:  %7.1f ms | bare %7.1f ms | ratio %5.2f (processor %5.2f)\n", n, last, bareLast,
                rLast, cLast);
    // Growth judged as the program's ratio to its bare side, first months against last: the
    // disk's syncs move both sides alike.
    std::printf("raw last / first: %.2f (bare %.2f); processor time: first %d months %.1f ms | bare %.1f ms; last %.1f ms | "
                "bare %.1f ms\n",
                last / first, bareLast / bareFirst, n, mean(oursCpu, 0, n), mean(theirsCpu, 0, n), mean(oursCpu, timed - n, n),
                mean(theirsCpu, timed - n, n));
    std::printf("growth of the ratio to bare, last %d months / first %d: %.2f (processor time %.2f) (goal <= 1.20): %s | "
                "load %.1f\n",
                n, n, rLast / rFirst, cLast / cFirst, rLast / rFirst <= 1.2 ? "MET" : "NOT MET", bench::loadNow());

    if (months > 2 * kEarlyMonth + 1) compareWork(earlyWork, kEarlyMonth + 1, lateWork, months - kEarlyMonth);

    // The program's start on the final folder: the folder checked and laid out (every file
    // opened, its schema read), the users read, the opening screen shown. Bare: the same files
    // opened and the same reads made through the C API (no window).
    const auto startUp = [&] {
        db::closeAll();
        datafolder::setPath(dir.path());
        const bool ok = shell::prepareDataFolder() && shell::hasAnyUser().has_value();
        shell::INICIO screen;
        screen.show();
        QCoreApplication::processEvents();
        return ok;
    };
    if (!startUp()) std::printf("the start did not run as expected\n");
    bench::traceNewConnections();
    const std::vector<bench::Traced> startReads = bench::traceOf([&] { startUp(); });
    std::printf("start: %zu files opened, %zu reads\n",
                size_t(std::count_if(startReads.begin(), startReads.end(), [](const bench::Traced& t) { return t.sql.isEmpty(); })),
                size_t(std::count_if(startReads.begin(), startReads.end(), [](const bench::Traced& t) { return !t.sql.isEmpty(); })));
    bench::reportGoal("program start (final folder)",
                      bench::alternate(startUp, [&] { bench::bareOpenAndRead(startReads); }, runs), 500, 0);

    // Pedido's opening: built, shown and its first events handled. Bare: its reads, traced.
    const auto openOrder = [] {
        orders::Pedido s;
        s.show();
        QCoreApplication::processEvents();
        return s.isVisible();
    };
    openOrder();
    bench::traceConnections();
    bench::BareReads orderBare;
    const std::vector<bench::Traced> orderReads = bench::traceOf([&] { openOrder(); });
    if (!orderBare.prepare(orderReads)) return fail("bare reads"), 1;
    std::printf("Pedido: %zu reads\n", orderReads.size());
    bench::reportGoal("Pedido opens (final folder)", bench::alternate(openOrder, [&] { orderBare.run(); }, runs), 500, 0);
    return 0;
}
