// A whole shop day through the subsystems' own calls, replayed day after day into one data folder:
// the cash opened, a supplier's delivery with its two payables, a cash sale and a booklet sale, a
// product without stock looked up, an optical order saved twice, three settlements (late with
// interest, partial, a payable through the bank), one reversal, the cash closed on the day's
// balance. Beside it, in a second folder, a bare day: the same rows written in the same number of
// transactions through one SQLite connection with the files attached once, statements prepared
// once and keys counted in memory. Between days both folders' cash rows of today are re-dated to a
// past day (the calendar moving on), outside the timing; everything else stays and grows. The
// figures are the first ten and the last ten days of each side.
#include "accounts/core/accounts.h"
#include "accounts/core/postings.h"
#include "accounts/core/settlement.h"
#include "cash/core/banks.h"
#include "cash/core/cashbook.h"
#include "cash/core/entries.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"
#include "frontdesk/core/optical.h"
#include "frontdesk/core/paymentforms.h"
#include "frontdesk/core/sale.h"
#include "frontdesk/core/salesave.h"
#include "products/core/movement.h"
#include "products/core/product.h"
#include "registries/core/customer.h"
#include "shell/core/company.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <cstdio>
#include <vector>

#include "common/testing/bench.h"

namespace {

using testing::Figures;

// Both sides write these same texts, so their rows have the same widths.
const QString kCustomer = QString::fromUtf8("MARIA CONCEIÇÃO SOUZA");
const QString kSupplier = QString::fromUtf8("DISTRIBUIDORA ÓPTICA BRASIL");
const QString kBooklet = QString::fromUtf8("CARNÊ");
const QString kBankNumber = QStringLiteral("12345-6");
const QString kFrame = QString::fromUtf8("ARMAÇÃO ACETATO");
const QString kLens = QStringLiteral("LENTE ANTIRREFLEXO");

// Returns false so that a bool function can report and leave in one statement. In main, "return
// fail(...), 1" uses the comma to print the message and still exit with 1.
bool fail(const char* what, const QString& message = {})
{
    std::printf("%s failed: %s\n", what, qPrintable(message));
    return false;
}

// ---------------------------------------------------------------- the day through our calls

bool setUpShop()
{
    // Writes into whichever folder datafolder points at. Main calls it once for each folder, so
    // both sides start from the same products, customer and bank account.
    for (const auto& [code, description, cost, price] :
         std::vector<std::tuple<QString, QString, QString, QString>>{{"000001", kFrame, "40,00", "150,00"},
                                                                     {"000002", kLens, "15,00", "80,00"},
                                                                     {"000003", QString::fromUtf8("ESTOJO RÍGIDO"), "5,00", "25,00"}}) {
        products::Product p;
        // Stock (E30) starts at 0. Each day then delivers 10 frames and 20 lenses and sells 2 and
        // 4 of them, so both grow by 8 and 16 a day and never run out. The third product is never
        // delivered, which keeps it at 0 for the refused look-up in ourDay().
        p.fields = {{"CODIGO", code}, {"E5", description}, {"E23", "REAL"}, {"E30", "0"}, {"E8", cost}, {"E22", price}};
        if (const db::Result r = products::saveProduct(p); !r.ok) return fail("product", r.message);
    }
    if (!frontdesk::savePaymentForm({"DINHEIRO", "0", "0", "001", "000", "VENDAS", QString::fromUtf8("NÃO"), "SIM", {}}).result.ok ||
        !frontdesk::savePaymentForm({kBooklet, "0", "0", "003", "030", "VENDAS", "SIM", QString::fromUtf8("NÃO"), {}}).result.ok)
        return fail("payment forms");
    registries::CustomerForm c;
    c["A1"] = kCustomer;
    if (!registries::saveCustomer(c, QStringLiteral("Ótica")).result.ok) return fail("customer");
    cash::BankAccount bank;
    bank.code = "0001";
    bank.texts = {{"B3", QString::fromUtf8("ÓTICA VISÃO LTDA")}, {"B4", kBankNumber}, {"B6", "BANCO DO BRASIL"}};
    bank.opened = QDate(2020, 3, 15);
    if (!cash::saveBankAccount(bank, "conta-loja").result.ok) return fail("bank account");
    db::Transaction tx(QStringLiteral("C15.Mdb"));
    tx.exec(QStringLiteral("UPDATE C15 SET X2 = 'SIM', X3 = ?"), {QString::fromUtf8("NÃO")});
    return tx.commit().ok || fail("company");
}

// Builds one of the day's two sales from the same lines: 2 x 80,00 + 1 x 150,00 = 310,00. The
// amounts are written out here as text, so a changed price or quantity needs every figure below
// worked out again, and the day balance in ourDay() and in Bare::day() with them.
frontdesk::SaleSheet sale(bool booklet, const QDate& today)
{
    frontdesk::SaleSheet s;
    s.table = frontdesk::kTable1;
    s.seller = "ANA PAULA";
    s.date = dates::toDisplay(today);
    s.lines = {{"2", "000002", kLens, Money::fromReais(80), Money::fromReais(160), {}, {}},
               {"1", "000001", kFrame, Money::fromReais(150), Money::fromReais(150), {}, {}}};
    s.subtotal = "310,00";
    s.salesLowerStock = "SIM";
    s.costCentre = "VENDAS";
    if (!booklet) {
        s.customer = frontdesk::kWalkIn;
        s.form = "DINHEIRO";
        // Ten per cent off 310,00 leaves 279,00; 300,00 handed over gives 21,00 change. Only the
        // 279,00 counts in the day's cash.
        s.discount = "10";
        s.total = "279,00";
        s.paid = "300,00";
        s.balance = "0,00";
        s.change = "21,00";
        s.instalmentCount = "001";
        s.toCash = "SIM";
        s.toReceivables = QString::fromUtf8("NÃO");
    } else {
        s.customer = kCustomer;
        s.form = kBooklet;
        s.total = "310,00";
        // 40,00 down leaves 270,00, which is three instalments of 90,00. ourDay() checks for that
        // 90,00.
        s.paid = "40,00";
        s.balance = "270,00";
        s.change = "0,00";
        s.instalmentCount = "3";
        // A first due date five days in the past gives the late settlement an account that is
        // already overdue on the day it is sold.
        s.firstDue = dates::toDisplay(today.addDays(-5));
        s.toCash = QString::fromUtf8("NÃO");
        s.toReceivables = "SIM";
    }
    return s;
}

// Starts from a form for the account's full amount. Callers then change only what their case
// needs, such as the amount paid, the interest or the bank account.
accounts::SettlementForm settlementOf(const accounts::StoredAccount& a, const QDate& today)
{
    accounts::SettlementForm f = accounts::formFor(a, a.amount, today);
    f.lateDays = accounts::daysLate(a.due, today);
    return f;
}

// One day; `day` numbers it from 0 (document numbers and account codes follow from it).
bool ourDay(int day)
{
    const QDate today = QDate::currentDate();
    // The opening's 200,00 is the first part of the balance checked at the end of the day.
    if (!cash::postOpening("200,00").result.ok) return fail("opening");

    // The delivery comes before the sales because on the first day the stock is still 0. Its lines
    // are 10 x 40,00 and 20 x 15,00, so 700,00, which the two payables of 350,00 below split.
    products::Movement m;
    m.type = products::kEntryType;
    m.supplier = kSupplier;
    m.number = QStringLiteral("NF %1").arg(day + 1);
    m.date = dates::toDisplay(today);
    m.freight = m.ipi = m.icms = "0,00";
    m.total = "700,00";
    m.lines = {{"10", "000001", kFrame, "40,00", "400,00", QString::fromUtf8("NÃO")},
               {"20", "000002", kLens, "15,00", "300,00", QString::fromUtf8("NÃO")}};
    if (const auto r = products::saveMovement(m); !r.result.ok) return fail("delivery", r.result.message);
    const QList<accounts::InstalmentLine> payables{{dates::toDisplay(today.addDays(30)), Money::fromReais(350), "CONTAS"},
                                                   {dates::toDisplay(today.addDays(60)), Money::fromReais(350), "CONTAS"}};
    // The payables carry the delivery's own number, which differs from day to day.
    if (const auto r = accounts::postInstalments(accounts::InstalmentKind::Payment, payables, kSupplier, m.number, {}); !r.ok)
        return fail("payables", r.message);

    if (const auto r = frontdesk::saveSale(sale(false, today)); !r.result.ok) return fail("cash sale", r.result.message);
    if (const auto r = frontdesk::saveSale(sale(true, today)); !r.result.ok) return fail("booklet sale", r.result.message);
    // Here the refusal is the success: the day fails if the product that was never delivered is
    // reported as in stock.
    if (!frontdesk::lookUpProduct("000003", frontdesk::kTable1, {}, true).outOfStock) return fail("stock refusal");

    // The order's 600,00 is a deposit of 200,00 and a balance of 400,00. The deposit enters
    // today's cash and the balance becomes the day's sixth account.
    frontdesk::OpticalSheet o{{"k1", kCustomer}, {"k2", dates::toDisplay(today)}, {"k3", frontdesk::proposedOpticalNumber()},
                              {"k7", "600,00"}, {"k8", "200,00"}, {"k9", "400,00"}, {"k20", "-2,00"}, {"k21", "-0,75"},
                              {"k22", "180"}, {"k23", "-1,75"}, {"k24", "-0,50"}, {"k25", "175"}, {"k40", "ANA PAULA"},
                              {"k49", QString::fromUtf8("EM PRODUÇÃO")}};
    // Empty for the first save. Afterwards it holds the number the save returned, so the second
    // pass saves the same order again and its plan is made afresh against what is stored. A
    // deposit posted twice would show as 200,00 too much in the day balance below.
    QString own;
    for (int save = 0; save < 2; ++save) {
        const frontdesk::PostingPlan plan = frontdesk::opticalPostingPlan(o, own);
        if (!plan.result.ok) return fail("optical plan", plan.result.message);
        const auto r = frontdesk::saveOpticalOrder(o, own, plan.parts);
        if (!r.result.ok) return fail("optical order", r.result.message);
        own = o["k3"] = r.number;
    }

    // Seven accounts a day, in the order written: two payables, three instalments, the optical
    // balance, the re-launched balance.
    const auto code = [day](int n) { return QString::number(day * 7 + n).rightJustified(6, '0'); };
    // The codes are worked out, not looked up: on day 2 (the third day) code(3) is 2 x 7 + 3 =
    // 000017. This holds only while a day writes exactly seven accounts in this order; one more or
    // one less shifts every later day.
    const auto first = accounts::accountByCode(code(3));
    const auto second = accounts::accountByCode(code(4));
    const auto payable = accounts::accountByCode(code(1));
    // The 90,00 and the payable test catch such a shift before a wrong account is settled.
    if (!first || !second || !payable || first->amount != Money::fromReais(90) || payable->operation != accounts::kPayable)
        return fail("accounts of the day");
    accounts::SettlementForm late = settlementOf(*first, today);
    // 90,00 at a rate of 1,00 for five days gives 4,50 of interest, so 94,50 is paid.
    late.rate = Money::fromReais(1);
    late.interest = accounts::interest(late.amount, late.rate, *late.lateDays);
    late.paid = late.amount + late.interest;
    if (accounts::settle(late, {false, true, true}, today).outcome != accounts::Outcome::Done) return fail("late settlement");
    accounts::SettlementForm part = settlementOf(*second, today);
    // 50,00 of 90,00 leaves 40,00, which is launched again as the day's seventh account.
    part.paid = Money::fromReais(50);
    if (accounts::settle(part, {false, true, true}, today).outcome != accounts::Outcome::Done) return fail("partial settlement");
    // This payment goes through the bank account and leaves the cash alone, so it has no part in
    // the day balance.
    accounts::SettlementForm bank = settlementOf(*payable, today);
    bank.bankAccount = kBankNumber;
    bank.paymentDocument = "TED";
    if (accounts::settle(bank, {true, false, false}, today).outcome != accounts::Outcome::Done) return fail("bank settlement");
    // The reversal screen loads the account, then reverses it as loaded.
    const auto settled = accounts::accountByCode(part.code);
    if (!settled || accounts::reverse(settled->snapshot, part.paid).outcome != accounts::Outcome::Done) return fail("reversal");

    // The cash screen shows the day, then closes it on its balance.
    const auto shown = cash::loadDay(today);
    if (!shown) return fail("day load");
    // 200,00 opening + 279,00 cash sale + 40,00 down + 200,00 optical deposit + 94,50 late + 50,00
    // partial = 863,50. The reversal does not change it. Any change to the day's amounts has to be
    // carried into this figure.
    if (shown->sums.balance() != Money::fromCents(86350)) return fail("day balance", shown->sums.balance().toString());
    // Taking out the whole balance brings the day's cash back to zero.
    return cash::postClosing(shown->sums.balance().toString()).result.ok || fail("closing");
}

// ---------------------------------------------------------------- the bare day

sqlite3* handleOf(QSqlDatabase conn) { return *static_cast<sqlite3**>(conn.driver()->handle().data()); }

// Runs SQL that returns no rows of interest. SQLite allocates the error text, so it has to go back
// through sqlite3_free.
bool run(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    std::printf("%s: %s\n", sql, err ? err : "?");
    sqlite3_free(err);
    return false;
}

// Binds values to a statement's parameters from left to right. The count begins again with each
// new Bind, so one is made per execution and the << chain must follow the order of the question
// marks exactly; a value left out would move all those after it.
struct Bind {
    sqlite3_stmt* s;
    int i = 0;
    Bind& operator<<(const QString& t)
    {
        const QByteArray b = t.toUtf8();
        sqlite3_bind_text(s, ++i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Bind& operator<<(const char* t) { return *this << QString::fromUtf8(t); }
    Bind& operator<<(qint64 v)
    {
        sqlite3_bind_int64(s, ++i, v);
        return *this;
    }
    // Without this overload a plain int would be ambiguous between the qint64 and the double one.
    Bind& operator<<(int v) { return *this << qint64(v); }
    Bind& operator<<(double v)
    {
        sqlite3_bind_double(s, ++i, v);
        return *this;
    }
};

// The bare side's whole state: one connection, its statements and its counters. open() comes first
// and once, then day() and turn() alternate. A failed step or transaction clears ok, which stays
// false, and main stops after the day in which that happened.
struct Bare {
    QSqlDatabase conn;
    sqlite3* h = nullptr;
    sqlite3_stmt *cashRow = nullptr, *daySum = nullptr, *account = nullptr, *settleRow = nullptr, *reopen = nullptr,
                 *bankRow = nullptr, *moviRow = nullptr, *stock = nullptr, *quote = nullptr, *saleRow = nullptr,
                 *parcel = nullptr, *opticalRow = nullptr, *opticalDelete = nullptr;
    // The last number given out in each table. They start at 0 and are never read back from the
    // files, which works because nothing but this connection writes the bare folder's daily rows.
    int cashNo = 0, accountNo = 0, bankNo = 0, moviNo = 0, quoteNo = 0, saleNo = 0, opticalNo = 0;
    bool ok = true;

    // paths[0] becomes the main database and the rest are attached under the aliases in turn, so
    // the order of the list in main and the order of the aliases must agree. Eight attached files
    // stay within SQLite's default limit of ten.
    bool open(const QStringList& paths)
    {
        conn = QSqlDatabase::addDatabase("QSQLITE", "bare");
        conn.setDatabaseName(paths[0]);
        if (!conn.open()) return false;
        db::registerFunctions(conn);  // the schema's indexes name the folding collation
        h = handleOf(conn);
        run(h, "PRAGMA journal_mode=DELETE");
        const char* aliases[] = {"caixa", "contas", "ban", "movi", "esto", "forne", "c50x", "osfe"};
        for (int i = 1; i < paths.size(); ++i)
            if (!run(h, QStringLiteral("ATTACH DATABASE '%1' AS %2").arg(paths[i], aliases[i - 1]).toUtf8())) return false;
        // Prints the reason and returns false, which stops the chain below at the first statement
        // that does not compile.
        auto prep = [this](sqlite3_stmt** s, const char* sql) {
            if (sqlite3_prepare_v2(h, sql, -1, s, nullptr) == SQLITE_OK) return true;
            std::printf("bare prepare: %s\n", sqlite3_errmsg(h));
            return false;
        };
        // These can be prepared only after the files are attached, since their tables are named
        // through the aliases. They are then kept for all the days, so no later day pays for
        // parsing.
        return prep(&cashRow, "INSERT INTO caixa.Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO) VALUES (?,?,?,?,?,?,?,?)") &&
               prep(&daySum, "SELECT SUM(CASE WHEN A2 = 'Crédito' THEN A5 ELSE -A5 END) FROM caixa.Cada WHERE A1 = ?") &&
               prep(&account, "INSERT INTO contas.CADA (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, GRUPO, BX) "
                              "VALUES (?,?,?,?,?,?,?,?,'VENDAS',?,'VENDAS','A')") &&
               prep(&settleRow, "UPDATE contas.CADA SET BX = 'F', VP = ?, PG = ?, G1 = ?, G2 = ?, G3 = ?, DVP = ? "
                                "WHERE CODIGO = ?") &&
               prep(&reopen, "UPDATE contas.CADA SET BX = 'A', D5 = VP, VP = 0, DVP = '0' WHERE CODIGO = ?") &&
               prep(&bankRow, "INSERT INTO ban.BAN (Codigo, E1, E2, E3, E4, D1, D2, D3, D4, D5, D20) "
                              "VALUES (?,'0001',?,' ',' ',?,'Débito',?,?,?,?)") &&
               prep(&moviRow, "INSERT INTO movi.MOVI (CODIGO, LINHA, A1, A2, A3, A4, A5, A6, A7, A8, A9, TTLL) "
                              "VALUES (?,?,'ENTRADA',?,?,?,?,?,?,?,?,?)") &&
               prep(&stock, "UPDATE esto.ESTO SET E30 = ROUND(COALESCE(E30, 0) + ?, 4) WHERE CODIGO = ? COLLATE FOLD") &&
               prep(&quote, "INSERT INTO forne.forne (CODIGO, DATA, COD, PRODUTO, FORNECEDOR, VALOR) VALUES (?,?,?,?,?,?)") &&
               prep(&saleRow, "INSERT INTO main.c50 (numero, linha, tabela, vendedor, nominal, data, hora, forma, total, "
                              "desconto, total1, entrada, saldo, troco, nrpar, quantidade, codigo, descricao, unitario, "
                              "subtotal, baixou) VALUES (?,?,'TABELA 1','ANA PAULA',?,?,'10:15:00',?,?,?,?,?,?,?,?,?,?,?,?,?,1)") &&
               prep(&parcel, "INSERT INTO c50x.C50 (numero, linha, parcela, vencimento, documento, valor, forma) "
                             "VALUES (?,?,?,?,'',?,?)") &&
               prep(&opticalRow, "INSERT INTO osfe.OSFE (k1, k2, k3, k7, k8, k9, k20, k21, k22, k23, k24, k25, k40, k49, "
                                 "posted_deposit, posted_balance) VALUES (?,?,?,?,?,?,'-2,00','-0,75','180','-1,75',"
                                 "'-0,50','175','ANA PAULA',?,?,?)") &&
               prep(&opticalDelete, "DELETE FROM osfe.OSFE WHERE k3 = ?");
    }

    // Executes a bound statement and resets it. The reset is what allows the next Bind, as SQLite
    // refuses to bind a statement that is still under way. Errors are noted in ok instead of
    // returned, so day() can run straight through.
    void step(sqlite3_stmt* s)
    {
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            std::printf("bare step: %s\n", sqlite3_errmsg(h));
            ok = false;
        }
        sqlite3_reset(s);
    }
    // IMMEDIATE takes the write lock at the start instead of at the first write. run() stands
    // before ok so that it is executed even after an earlier failure, which keeps BEGIN and COMMIT
    // paired.
    void begin() { ok = run(h, "BEGIN IMMEDIATE") && ok; }
    void commit() { ok = run(h, "COMMIT") && ok; }

    // Raises the counter first, so the first cash key is 0000001.
    QString key(int& counter, int width) { return QString::number(++counter).rightJustified(width, '0'); }
    // Amounts arrive in cents and are stored in ten-thousandths, hence the factor of 100: 200,00
    // is 20000 here and 2000000 in the table.
    void cash(const QString& today, const char* op, const QString& doc, const QString& type, qint64 cents, const QString& history)
    {
        Bind{cashRow} << key(cashNo, 7) << today << op << doc << type << cents * 100 << history << "VENDAS";
        step(cashRow);
    }
    // Writes an account of either kind, since op decides between Pagar and Receber. It returns the
    // new code so that day() can settle that account later.
    QString receivable(const QString& op, const QString& today, const QString& due, const QString& doc, qint64 cents,
                       const QString& history, const QString& type, const QString& name)
    {
        const QString code = key(accountNo, 6);
        Bind{account} << code << op << today << due << doc << cents * 100 << history << type << name;
        step(account);
        return code;
    }
    // Only paidCents is in cents. The rate and the interest are passed in the stored unit already,
    // so 1,00 is 10000 and 4,50 is 45000. Days late are negative when the account is paid before
    // it falls due.
    void settleAccount(const QString& code, const QString& today, qint64 paidCents, int late, qint64 rate, qint64 interest,
                       const QString& doc)
    {
        Bind{settleRow} << paidCents * 100 << today << late << rate << interest << doc << code;
        step(settleRow);
    }

    // Follows ourDay() step by step with the results written in as constants, in twelve
    // transactions: opening, delivery, payables, two sales, two optical saves, three settlements,
    // reversal and closing. A step or amount changed there has to be changed here too, or the two
    // sides stop doing the same work.
    void day(int d)
    {
        const QDate date = QDate::currentDate();
        const QString today = dates::toIso(date);
        begin();
        cash(today, "Crédito", "10:00:00", "", 20000, "Abertura de cx - saldo inicial.");
        commit();

        begin();
        const QString movement = key(moviNo, 7), number = QStringLiteral("NF %1").arg(d + 1);
        int line = 0;
        for (const auto& [qty, code, desc, cost] : std::vector<std::tuple<double, QString, QString, qint64>>{
                 {10.0, "000001", kFrame, 4000}, {20.0, "000002", kLens, 1500}}) {
            // The cost is in cents: 10 x 4000 x 100 gives 4000000, or 400,00 for the line. Both
            // lines also carry the delivery's total of 7000000.
            Bind{moviRow} << movement << ++line << kSupplier << number << today << qty << code << desc << cost * 100
                          << qint64(qty * cost * 100) << qint64(7000000);
            step(moviRow);
            Bind{stock} << qty << code;
            step(stock);
            Bind{quote} << key(quoteNo, 7) << today << code << desc << kSupplier << cost * 100;
            step(quote);
        }
        commit();
        begin();
        // Only the first payable's code is kept, for the bank settlement further down.
        const QString payable = receivable("Pagar", today, dates::toIso(date.addDays(30)), number, 35000,
                                           "Pagto.Fornecedor(*) ", {}, kSupplier);
        receivable("Pagar", today, dates::toIso(date.addDays(60)), number, 35000, "Pagto.Fornecedor(*) ", {}, kSupplier);
        commit();

        // The two sales: lines, stock, instalments, cash credits, receivables.
        QString instalments[3];
        // Pass 0 is the cash sale and pass 1 the booklet sale, the same order as in ourDay().
        for (int booklet = 0; booklet < 2; ++booklet) {
            begin();
            const QString sale = key(saleNo, 6);
            const QString form = booklet ? kBooklet : QStringLiteral("DINHEIRO");
            const QString customer = booklet ? kCustomer : frontdesk::kWalkIn;
            int l = 0;
            for (const auto& [qty, code, desc, price] : std::vector<std::tuple<double, QString, QString, qint64>>{
                     {2.0, "000002", kLens, 8000}, {1.0, "000001", kFrame, 15000}}) {
                Bind{saleRow} << sale << ++l << customer << today << form << qint64(3100000) << (booklet ? 0.0 : 10.0)
                              << qint64(booklet ? 3100000 : 2790000) << qint64(booklet ? 400000 : 3000000)
                              << qint64(booklet ? 2700000 : 0) << qint64(booklet ? 0 : 210000) << (booklet ? 3 : 1) << qty
                              << code << desc << price * 100 << qint64(qty * price * 100);
                step(saleRow);
                // The delivery's stock statement serves here as well, with the quantity negated.
                Bind{stock} << -qty << code;
                step(stock);
            }
            if (booklet) {
                for (int p = 0; p < 3; ++p) {
                    // Due dates 5 days ago, then 25 and 55 days ahead.
                    const QString due = dates::toIso(date.addDays(-5 + 30 * p));
                    Bind{parcel} << sale << p + 1 << QString::number(p + 1) << due << qint64(900000) << form;
                    step(parcel);
                }
                // Only the 40,00 paid down enters the cash. The other 270,00 becomes three
                // receivables, whose codes are kept because the first two are settled below.
                cash(today, "Crédito", sale, "0", 4000, "Venda " + customer);
                for (int p = 0; p < 3; ++p)
                    instalments[p] = receivable("Receber", today, dates::toIso(date.addDays(-5 + 30 * p)), {}, 9000,
                                                QString::fromUtf8("Venda Balcão Nr: ") + sale, form, customer);
            } else {
                cash(today, "Crédito", sale, "0", 27900, "Venda " + customer);
            }
            commit();
        }

        // The optical order saved twice: its deposit and balance posted once.
        const QString optical = key(opticalNo, 7);
        for (int save = 0; save < 2; ++save) {
            begin();
            // Each save replaces the row. On the first pass the number is new and nothing is
            // deleted; on the second the delete prevents two rows under one number.
            Bind{opticalDelete} << optical;
            step(opticalDelete);
            // The last two values, posted_deposit and posted_balance, repeat the deposit and the
            // balance, as both are posted in full.
            Bind{opticalRow} << kCustomer << today << optical << qint64(6000000) << qint64(2000000) << qint64(4000000)
                             << QString::fromUtf8("EM PRODUÇÃO") << qint64(2000000) << qint64(4000000);
            step(opticalRow);
            if (save == 0) {
                cash(today, "Crédito", optical, "", 20000, kCustomer);
                receivable("Receber", today, today, optical, 40000, "Recebimento de saldo atendimento", {}, kCustomer);
            }
            commit();
        }

        // Settlements, the reversal.
        begin();
        // 90,00 plus 4,50 of interest is 94,50, paid five days late.
        settleAccount(instalments[0], today, 9450, 5, 10000, 45000, {});
        cash(today, "Crédito", {}, kBooklet, 9450, "Venda Balcão (*) ");
        commit();
        begin();
        // Paid 25 days early and in part: 90,00 less 50,00 leaves 40,00, launched as a new
        // receivable with the same due date.
        settleAccount(instalments[1], today, 5000, -25, 0, 0, {});
        receivable("Receber", today, dates::toIso(date.addDays(25)), {}, 4000, "Venda Balcão", kBooklet, kCustomer);
        cash(today, "Crédito", {}, kBooklet, 5000, "Venda Balcão (*) ");
        commit();
        begin();
        // Settled 30 days before its due date. A bank row takes the place of the cash row, so the
        // day balance is not touched.
        settleAccount(payable, today, 35000, -30, 0, 0, "TED");
        Bind{bankRow} << key(bankNo, 7) << kBankNumber << today << "Pagto.Fornecedor(*) " << dates::toIso(date.addDays(30))
                      << qint64(3500000) << "TED";
        step(bankRow);
        commit();
        begin();
        // SQLite works out every right-hand side from the row as it was, so D5 receives the 50,00
        // in VP before VP becomes 0. The account is open again for 50,00 beside the 40,00 launched
        // above.
        Bind{reopen} << instalments[1];
        step(reopen);
        commit();

        // The day's balance read, then the closing.
        Bind{daySum} << today;
        qint64 balance = 0;
        // Stepped by hand because step() would reset the statement before the sum could be read.
        if (sqlite3_step(daySum) == SQLITE_ROW) balance = sqlite3_column_int64(daySum, 0);
        sqlite3_reset(daySum);
        begin();
        // The balance is in the stored unit and cash() multiplies by 100 again, hence the
        // division: 8635000 becomes 86350 cents.
        cash(today, "Débito", "18:00:00", "", balance / 100, "Fechamento de cx - retirada.");
        commit();
        // The same 863,50 that ourDay() checks, so a bare day that wrote other amounts does not
        // pass as a fair comparison.
        if (balance != 8635000) {
            std::printf("bare day balance %lld\n", static_cast<long long>(balance));
            ok = false;
        }
    }

    // The calendar moves on: today's cash rows become a past day's.
    void turn(const QDate& past)
    {
        // Prepared and finalised on each call, unlike the day's statements, since this runs
        // outside the timing.
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, "UPDATE caixa.Cada SET A1 = ? WHERE A1 = ?", -1, &s, nullptr);
        Bind{s} << dates::toIso(past) << dates::toIso(QDate::currentDate());
        step(s);
        sqlite3_finalize(s);
    }
};

// The same re-dating for our folder, through the program's own transaction. Without it the next
// replayed day would find today's rows, closing included, and its balance would no longer come to
// 863,50.
bool turnOurs(const QDate& past)
{
    db::Transaction tx(cash::kCashFile);
    tx.exec(QStringLiteral("UPDATE Cada SET A1 = ? WHERE A1 = ?"),
            {dates::toIso(past), dates::toIso(QDate::currentDate())});
    return tx.commit().ok;
}

// The last column divides our median by the bare one; a bare median of 0 prints x0.00 instead of
// dividing by it.
void report(const char* what, const Figures& ours, const Figures& bare)
{
    std::printf("%-16s min %8.2f  median %8.2f  max %8.2f ms | bare min %7.2f  median %7.2f  max %7.2f ms | x%.2f\n",
                what, ours.min, ours.median, ours.max, bare.min, bare.median, bare.max,
                bare.median > 0 ? ours.median / bare.median : 0.0);
}

} // namespace

// Prepares the bare folder and then ours, replays the days on both in turn and prints the figures.
// A step that fails ends the run with 1; a missed target is only printed and still exits with 0.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // At least 20 days, so the first ten and the last ten never share a day.
    const int days = argc > 1 ? std::max(20, atoi(argv[1])) : 1000;
    const int sample = 10;

    // The bare folder first: laid out by the same code, its paths kept for its own connection.
    QTemporaryDir bareDir, ourDir;
    // datafolder points at one folder at a time. Everything the bare side needs from the program's
    // calls, meaning the lay-out, the paths and the opening rows, therefore has to be done before
    // the path moves to our folder.
    datafolder::setPath(bareDir.path());
    if (!datafolder::layOut().ok) return fail("bare lay-out"), 1;
    QStringList barePaths;
    // The sale file first, as the main database, then the others in the order of the aliases in
    // Bare::open().
    for (const QString& f : {frontdesk::kSaleFile, cash::kCashFile, accounts::kAccountsFile, cash::kMovementsFile,
                             products::kMovementFile, products::kProductFile, products::kQuoteFile, frontdesk::kSaleFile,
                             frontdesk::kInstalmentFile, frontdesk::kOpticalFile})
        barePaths << datafolder::dbPath(f);
    // Index 7 is the second mention of the sale file. Removing it moves the instalment and optical
    // files up to the aliases c50x and osfe.
    barePaths.removeAt(7);  // the sale file is the connection's own
    if (!setUpShop()) return 1;
    // Ends the program's connections to the bare folder before Bare opens its own.
    db::closeAll();
    Bare bare;
    if (!bare.open(barePaths)) return fail("bare connection"), 1;

    datafolder::setPath(ourDir.path());
    if (!datafolder::layOut().ok) return fail("lay-out"), 1;
    if (!setUpShop()) return 1;

    QVector<double> oursFirst, oursLast, bareFirst, bareLast;
    QElapsedTimer all;
    all.start();
    // Both sides run every day one after the other, so both sets of books grow together and a slow
    // spell of the machine tends to touch both.
    for (int d = 0; d < days; ++d) {
        QElapsedTimer t;
        t.start();
        if (!ourDay(d)) {
            std::printf("day %d failed\n", d + 1);
            return 1;
        }
        const double ours = t.nsecsElapsed() / 1e6;
        t.restart();
        bare.day(d);
        const double theirs = t.nsecsElapsed() / 1e6;
        if (!bare.ok) {
            std::printf("bare day %d failed\n", d + 1);
            return 1;
        }
        if (d < sample) oursFirst << ours, bareFirst << theirs;
        if (d >= days - sample) oursLast << ours, bareLast << theirs;
        // Each day gets a past date of its own, in order: with 1,000 days the first moves to 1,001
        // days ago and the last to 2 days ago, so none falls on today.
        const QDate past = QDate::currentDate().addDays(-days - 1 + d);
        if (!turnOurs(past)) return fail("calendar"), 1;
        bare.turn(past);
    }
    const Figures f = testing::figuresOf(oursFirst), l = testing::figuresOf(oursLast);
    std::printf("%d days replayed in %.1f s (ours and bare); per day, first %d and last %d days:\n", days,
                all.elapsed() / 1000.0, sample, sample);
    report("first days", f, testing::figuresOf(bareFirst));
    report("last days", l, testing::figuresOf(bareLast));
    // Compares our own medians only. With 10 ms at first and 11,5 ms at the end the growth is
    // 1.15, printed as +15.0% and met, since the limit is 1.2.
    const double growth = l.median / f.median;
    std::printf("books after the last day: %d cash rows, %d accounts, %d sale lines\n",
                db::selectText(cash::kCashFile, "SELECT COUNT(*) FROM Cada").toInt(),
                db::selectText(accounts::kAccountsFile, "SELECT COUNT(*) FROM CADA").toInt(),
                db::selectText(frontdesk::kSaleFile, "SELECT COUNT(*) FROM c50").toInt());
    std::printf("target: last day within 20%% of the first: %+.1f%% %s\n", (growth - 1) * 100,
                growth <= 1.2 ? "met" : "NOT MET");
    return 0;
}
