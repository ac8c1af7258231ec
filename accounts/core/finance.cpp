/*
 * Builds the cash flow forecast and the results statement from the accounts, cash and bank files,
 * and fills the work table for printing results. Sums of open and settled accounts come from
 * CADA_Dia, and lists of settled accounts from CADA itself. Figures that start at kFlowFrom are
 * running balances, and the others cover the period asked for. A payable with a scheduled debit
 * stands both in the accounts and at the bank, so the flow functions take that debit out of the
 * bank's side. The reading functions give nullopt as soon as one source fails, never a partial
 * result.
 */
#include "accounts/core/finance.h"

#include "accounts/core/accounts.h"
#include "cash/core/banks.h"
#include "cash/core/entries.h"
#include "common/core/instance.h"
#include "common/core/rowreader.h"
#include "common/dates.h"
#include "common/db.h"

#include <QMap>

namespace accounts {

namespace {

// Open accounts due from `from` to `to`, summed by operation and due date in one read.
struct OpenDue {
    // Days without open accounts have no entry. Readers use value() or the sums below, which treat
    // a missing day as zero.
    QMap<QDate, Money> payables, receivables;
};
std::optional<OpenDue> openDue(const QDate& from, const QDate& to, QString* error)
{
    // From the sums kept by due date beside the accounts, not from every open account; a day's
    // sums of ten years are thousands of rows, read by position rather than as a map each.
    db::Transaction tx(kAccountsFile, false);
    if (!tx.ok()) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    auto q = db::RowReader::select(tx, QStringLiteral("SELECT D1, D3, D5 FROM %1 WHERE BX = ? AND D1 IN (?, ?) AND D3 >= ? AND D3 <= ?")
                                           .arg(tx.table(QStringLiteral("CADA_Dia"))),
                                   {kOpen, kPayable, kReceivable, dates::bind(from), dates::bind(to)});
    if (!q) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    OpenDue out;
    while (q->next()) {
        // The query lets through two operations, so whatever is not payable is receivable.
        // Widening its IN list would put the new operation among the receivables.
        auto& map = q->text(0) == kPayable ? out.payables : out.receivables;
        // A day's first row creates a zero entry, and further rows of the same day add to it.
        map[q->date(1)] += q->money(2);
    }
    // A read that breaks off also ends the loop, so the transaction is tested again before the
    // sums are taken as complete.
    if (!tx.ok()) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    return out;
}

// The bank debits scheduled for open payables due up to `to`: the flow counts those payables on
// their own days, so their debits leave the banks' figure.
std::optional<Money> scheduledForOpen(const QDate& to, QString* error)
{
    const auto codes = openPayablesDebits(error);
    if (!codes) return std::nullopt;
    // With no scheduled debits the answer is zero, and the bank file is not read.
    if (codes->isEmpty()) return Money();
    return cash::movementsDueBy(*codes, to, error);
}

// The map runs in date order, so the loop can stop at the first later day. The day `last` itself
// is counted.
Money sumUpTo(const QMap<QDate, Money>& m, const QDate& last)
{
    Money s;
    for (auto it = m.constBegin(); it != m.constEnd() && it.key() <= last; ++it) s += it.value();
    return s;
}

// Starts at the first entry on or after `first`. That day is included here and in sumUpTo, so
// adding both for the same day would count it twice.
Money sumFrom(const QMap<QDate, Money>& m, const QDate& first)
{
    Money s;
    for (auto it = m.lowerBound(first); it != m.constEnd(); ++it) s += it.value();
    return s;
}

// The period is tested on the due date D3, not on the payment date. Amounts are added to *total,
// which must be zero on entry, and a failure midway can leave part of the sum there.
std::optional<QList<SettledAccount>> settled(const QString& operation, const QDate& from, const QDate& to,
                                             Money* total, QString* error)
{
    // A year of a shop's settled accounts is tens of thousands of rows: read field by field, not
    // as a map per row.
    db::Transaction tx(kAccountsFile, false);
    if (!tx.ok()) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    auto q = db::RowReader::select(tx, QStringLiteral("SELECT D3, D6, D5 FROM %1 WHERE BX = ? AND D1 = ? AND D3 >= ? "
                                                      "AND D3 <= ? ORDER BY D3, CODIGO")
                                           .arg(tx.table(kAccountsFile, QStringLiteral("CADA"))),
                                   {kSettled, operation, dates::bind(from), dates::bind(to)});
    if (!q) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    QList<SettledAccount> out;
    while (q->next()) {
        SettledAccount a{q->date(0), q->text(1), q->money(2)};
        *total += a.amount;
        out.append(std::move(a));
    }
    if (!tx.ok()) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    return out;
}

} // namespace

// Empties CADA and leaves CADA_BAN alone. The links left behind drop out of openPayablesDebits,
// which joins them to the accounts, and appendAccount removes one when its code is used again. A
// failed delete is reported by the commit.
db::Result deleteAllAccounts()
{
    db::Transaction tx(kAccountsFile);
    if (!tx.ok()) return tx.status();
    tx.exec(QStringLiteral("DELETE FROM %1").arg(tx.table(kAccountsTable)), {}, QStringLiteral("exclusão das contas"),
            kAccountsFile);
    return tx.commit();
}

// Works backwards from the cash balance at `to` to the one at the start, then forwards day by day.
// Say the cash ends at 100 after a net 20 in the later days, and the bank has 50: the first day
// opens at 80 + 50 = 130. With 30 to receive and 10 to pay up to that day it closes at 150, which
// is the next day's opening.
std::optional<CashFlow> cashFlow(const QDate& from, const QDate& to, QString* error)
{
    CashFlow f;
    const auto cashToEnd = cash::periodSums(kFlowFrom, to, {}, error);
    if (!cashToEnd) return std::nullopt;
    f.cash = cashToEnd->balance();
    const auto banks = cash::bankSums(kFlowFrom, to, error);
    if (!banks) return std::nullopt;
    const auto scheduled = scheduledForOpen(to, error);
    if (!scheduled) return std::nullopt;
    // The bank balance already has the scheduled debits taken off, so they are added back: a
    // balance of 300 with 50 scheduled gives 350. Otherwise those payables would lower the flow
    // twice, here and on their due days.
    f.bank = banks->balance() + *scheduled;
    // A reversed period is not a failure: the cash and bank figures are returned with no days.
    if (from > to) return f;

    const auto open = openDue(kFlowFrom, to, error);
    if (!open) return std::nullopt;
    // These two totals start at `from` and leave out overdue accounts, which still enter the first
    // day's row below.
    f.payables = sumFrom(open->payables, from);
    f.receivables = sumFrom(open->receivables, from);
    // Starts one day after `from` because the first day's cash movements are already in the
    // opening balance.
    const auto days = cash::dailySums(from.addDays(1), to, error);
    if (!days) return std::nullopt;
    // The cash up to the start is the cash up to the end less the days after the start.
    Money cashAtStart = f.cash;
    for (const cash::Sums& s : *days) cashAtStart -= s.balance();

    Money balance = cashAtStart + f.bank;
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        FlowDay row;
        row.day = d;
        row.opening = balance;
        // The first day takes all open accounts due up to and including it, so overdue ones count
        // as paid or received at once. It adds no cash movements, which cashAtStart already
        // contains.
        if (d == from) {
            row.in = sumUpTo(open->receivables, d);
            row.out = sumUpTo(open->payables, d);
        } else {
            // A later day counts the accounts due on that day alone plus its cash movements. Bank
            // movements do not appear by day; the whole bank figure went into the first opening.
            const cash::Sums s = days->value(d);
            row.in = open->receivables.value(d) + s.credits;
            row.out = open->payables.value(d) + s.debits;
        }
        row.closing = row.opening + row.in - row.out;
        balance = row.closing;
        f.totalIn += row.in;
        f.totalOut += row.out;
        f.closing = row.closing;
        f.days << row;
    }
    return f;
}

// The two cash lines run up to `to` and the other four up to `from`; the date in each line says
// which. The scheduled debits are read up to `from` as well, to match the bank sums they are taken
// from.
std::optional<QList<FlowDetail>> flowDetail(const QDate& from, const QDate& to, QString* error)
{
    const auto cashSums = cash::periodSums(kFlowFrom, to, {}, error);
    if (!cashSums) return std::nullopt;
    const auto banks = cash::bankSums(kFlowFrom, from, error);
    if (!banks) return std::nullopt;
    const auto scheduled = scheduledForOpen(from, error);
    if (!scheduled) return std::nullopt;
    const auto open = openDue(kFlowFrom, from, error);
    if (!open) return std::nullopt;
    return QList<FlowDetail>{{to, QStringLiteral("Crédito em caixa"), cashSums->credits},
                             {to, QStringLiteral("Débito em caixa"), cashSums->debits},
                             {from, QStringLiteral("Débito em banco"), banks->debits - *scheduled},
                             {from, QStringLiteral("Crédito em banco"), banks->credits},
                             {from, QStringLiteral("Receber em Contas"), sumUpTo(open->receivables, from)},
                             {from, QStringLiteral("Pagar em Contas"), sumUpTo(open->payables, from)}};
}

// The bank figure is the balance since kFlowFrom, while cash and settled accounts cover `from` to
// `to`, so the two balances do not span the same time.
std::optional<Results> resultsStatement(const QDate& from, const QDate& to, QString* error)
{
    Results r;
    const auto banks = cash::bankSums(kFlowFrom, to, error);
    if (!banks) return std::nullopt;
    r.bank = banks->balance();
    auto paid = settled(kPayable, from, to, &r.totalPaid, error);
    if (!paid) return std::nullopt;
    r.paid = std::move(*paid);
    auto received = settled(kReceivable, from, to, &r.totalReceived, error);
    if (!received) return std::nullopt;
    r.received = std::move(*received);
    const auto cashSums = cash::periodSums(from, to, {}, error);
    if (!cashSums) return std::nullopt;
    r.cash = cashSums->balance();
    return r;
}

// Gives the figures of resultsStatement without its lists, from the daily sums instead of the
// single accounts. A change to the period or the filters must be made in both, or their totals
// will differ.
std::optional<Results> resultsTotals(const QDate& from, const QDate& to, QString* error)
{
    Results r;
    const auto banks = cash::bankSums(kFlowFrom, to, error);
    if (!banks) return std::nullopt;
    r.bank = banks->balance();
    {
        db::Transaction tx(kAccountsFile, false);
        if (!tx.ok()) {
            if (error) *error = tx.error();
            return std::nullopt;
        }
        // An operation with nothing settled in the period gives no row, and its total stays as it
        // started.
        auto q = tx.select(QStringLiteral("SELECT D1, SUM(D5) FROM %1 WHERE BX = ? AND D1 IN (?, ?) AND D3 >= ? AND D3 <= ? "
                                          "GROUP BY D1")
                               .arg(tx.table(QStringLiteral("CADA_Dia"))),
                           {kSettled, kPayable, kReceivable, dates::bind(from), dates::bind(to)});
        if (!q) {
            if (error) *error = tx.error();
            return std::nullopt;
        }
        while (q->next()) (q->str(0) == kPayable ? r.totalPaid : r.totalReceived) = Money::fromVariant(q->value(1));
    }
    const auto cashSums = cash::periodSums(from, to, {}, error);
    if (!cashSums) return std::nullopt;
    r.cash = cashSums->balance();
    return r;
}

// Reads one page in order of due date and code, starting after the row passed as `after`, or at
// the beginning when it is null. Callers pass back the last row of the page before.
std::optional<QList<SettledRow>> settledPage(const QString& operation, const QDate& from, const QDate& to,
                                             const SettledRow* after, int count, QString* error)
{
    db::Transaction tx(kAccountsFile, false);
    if (!tx.ok()) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    QString sql = QStringLiteral("SELECT D3, D6, D5, CODIGO FROM %1 WHERE BX = ? AND D1 = ? AND D3 >= ? AND D3 <= ?")
                      .arg(tx.table(kAccountsFile, QStringLiteral("CADA")));
    QVariantList params{kSettled, operation, dates::bind(from), dates::bind(to)};
    // Comparing date and code as a pair continues within a day: after code 000012 the page goes on
    // with later codes of the same due date, then with later dates. The date alone would skip or
    // repeat accounts that share it. The ORDER BY must use the same two columns.
    if (after) {
        sql += QStringLiteral(" AND (D3, CODIGO) > (?, ?)");
        params << after->dueKey << after->code;
    }
    auto q = db::RowReader::select(tx, sql + QStringLiteral(" ORDER BY D3, CODIGO LIMIT %1").arg(count), params);
    if (!q) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    QList<SettledRow> out;
    while (q->next())
        out << SettledRow{{q->date(0), q->text(1), q->money(2)}, q->text(0), q->text(3)};
    if (!tx.ok()) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    return out;
}

db::Result fillResultsPrint(const ResultsShown& s)
{
    db::Transaction tx(kResultsPrintFile);
    if (!tx.ok()) return tx.status();
    // Clears the rows of an earlier print inside the same transaction, so they are replaced when
    // the new ones commit.
    workrows::empty(tx, kResultsPrintFile, kResultsPrintTable);
    // One counter runs through both sections and keeps the order of the lines. With two paid rows
    // and one received, the headings get 1 and 4 and the rows 2, 3 and 5.
    int n = 0;
    const auto section = [&](const QString& heading, const QList<QStringList>& rows) {
        workrows::add(tx, kResultsPrintFile, kResultsPrintTable, {{"N", ++n}, {"X2", heading}});
        for (const QStringList& row : rows)
            if (!workrows::add(tx, kResultsPrintFile, kResultsPrintTable,
                               {{"N", ++n},
                                {"X1", row.value(0)},
                                {"X2", row.value(1)},
                                {"X4", row.value(2)},
                                {"DI", s.from},
                                {"DF", s.to},
                                {"X5", s.cash},
                                {"X6", s.bank},
                                {"X7", s.totalPaid},
                                {"X8", s.totalReceived},
                                {"A1", s.result}}))
                return;
    };
    section(QStringLiteral("CONTAS PAGAS"), s.paid);
    section(QStringLiteral("CONTAS RECEBIDAS"), s.received);
    return tx.commit();
}

} // namespace accounts
