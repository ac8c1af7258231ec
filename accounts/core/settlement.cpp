/*
 * Reads, lists, settles, changes, deletes and reopens accounts payable and receivable, and lays
 * out the payment receipt. Lists start as a Listing, a condition with its parameters in
 * placeholder order, which firstPage and listPage turn into SQL; each page continues from the last
 * row of the one before. Writes to one account open a transaction, read the stored row again
 * inside it, stop if its state no longer allows the change, and then update and commit. The
 * statements in between are not checked one by one: the commit result decides between success and
 * failure. Settling can also write the bank and cash files, in the same transaction.
 */
#include "accounts/core/settlement.h"

#include "accounts/core/bankposting.h"
#include "cash/core/entries.h"
#include "common/core/rowreader.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/format.h"
#include "common/snapshot.h"

#include <QRegularExpression>

namespace accounts {

namespace {

// accountOf reads these by position.
const QString kColumns = QStringLiteral(
    "rowid, CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, NOME, GRUPO, BX, PG, VP, DVP, G1, G2, G3");

// Snapshots hold these columns, and staleCheck and reverse read the stored row with the same list,
// so a change to any of them by another station is noticed. A new column has to go into kColumns,
// this list and the position enum at the same place, or fields are read from their neighbours.
const QStringList kSnapshotColumns{"CODIGO", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9", "D10", "NOME",
                                   "GRUPO", "BX", "PG", "VP", "DVP", "G1", "G2", "G3"};

// NULL and empty text both mean that no value was entered, which is kept apart from an amount of
// zero.
std::optional<Money> optionalMoney(const db::RowReader& r, int c)
{
    if (r.isNull(c) || r.text(c).isEmpty()) return std::nullopt;
    return Money::fromVariant(r.value(c));
}

// A row of a statement that starts with kColumns, read by position: a list page reads thousands
// of values, and looking each up by its name costs more than reading the row.
enum { Code = 1, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, Nome, Grupo, Bx, Pg, Vp, Dvp, G1, G2, G3, OrderKey };

// The row id at position 0 is not part of the account; pageInside reads it separately for paging.
StoredAccount accountOf(const db::RowReader& r)
{
    StoredAccount a;
    a.code = r.text(Code);
    a.operation = r.text(D1);
    a.issued = r.date(D2);
    a.due = r.date(D3);
    a.document = r.text(D4);
    a.amount = r.money(D5);
    a.history = r.text(D6);
    a.type = r.text(D7);
    a.subAccount = r.text(D8);
    a.name = r.text(D9);
    a.phone = r.text(D10);
    a.nome = r.text(Nome);
    a.group = r.text(Grupo);
    a.mark = r.text(Bx);
    a.paidOn = r.date(Pg);
    a.paid = optionalMoney(r, Vp);
    a.paymentDocument = r.text(Dvp);
    // Without this test an empty G1 would become 0 days late instead of no value.
    if (!r.isNull(G1) && !r.text(G1).isEmpty()) a.lateDays = r.value(G1).toInt();
    a.rate = optionalMoney(r, G2);
    a.interest = optionalMoney(r, G3);
    return a;
}

// The order column as a statement names it, and whether it is a number.
struct OrderColumn {
    // The same text is used as the selected key, in the comparison that starts the next page and
    // in ORDER BY. If the three differed, pages would skip or repeat rows.
    QString expression;
    // The key of the last row is carried as text, and this tells pageInside to bind it back as an
    // integer. SQLite sorts every number before every text, so an amount compared with a text key
    // would never be greater and the second page would come back empty.
    bool numeric = false;
};

OrderColumn orderColumn(Order o, bool dueAlwaysSet)
{
    switch (o) {
    case Order::Due: return {dueAlwaysSet ? QStringLiteral("D3") : QStringLiteral("COALESCE(D3, '')")};
    case Order::Document: return {QStringLiteral("COALESCE(D4, '')")};
    case Order::Amount: return {QStringLiteral("COALESCE(D5, 0)"), true};
    case Order::Type: return {QStringLiteral("COALESCE(D7, '')")};
    case Order::Name: return {QStringLiteral("COALESCE(D9, '')")};
    case Order::History: return {QStringLiteral("COALESCE(D6, '')")};
    }
    return {QStringLiteral("D3")};
}

// A listing whose due date is bound by its condition, so D3 orders it without a stand-in.
// Sums by mark, operation and due date kept beside the accounts by the file's triggers.
const QString kDueSumsTable = QStringLiteral("CADA_Dia");

// The decision rests on the literal text of the condition. A listing that writes its due-date
// range any other way is still right, but is ordered through the COALESCE form.
bool dueBound(const Listing& l) { return l.where.contains(QLatin1String("D3 BETWEEN")); }

// ISO dates sort as text in the order of time, which is what the BETWEEN conditions on the date
// columns rely on.
QString bindDate(const QDate& d) { return dates::toIso(d); }

// An empty message is replaced by the general one, so a failure does not reach the user without
// words.
WriteOutcome failed(const QString& message)
{
    WriteOutcome o;
    o.outcome = Outcome::Failed;
    o.result = db::Result::failure(message.isEmpty() ? QString::fromUtf8(db::kNotDone) : message);
    return o;
}

WriteOutcome outcome(Outcome kind)
{
    WriteOutcome o;
    o.outcome = kind;
    return o;
}

// The mark and operation of one account read inside the write transaction; nullopt when the read
// failed (the transaction is marked failed), an empty mark pair when there is no such row.
struct Found {
    bool exists = false;
    // The settlement form is not the source of the phone and group: settle copies them from here
    // onto the account it opens for an unpaid rest.
    QString mark, phone, group;
};
std::optional<Found> findInside(db::Transaction& tx, const QString& code)
{
    auto q = tx.select(QStringLiteral("SELECT BX, D10, GRUPO FROM %1 WHERE CODIGO = ?")
                           .arg(tx.table(kAccountsFile, kAccountsTable)),
                       {code}, QStringLiteral("leitura da conta"), kAccountsFile);
    if (!q) return std::nullopt;
    Found f;
    if (q->next()) {
        f.exists = true;
        f.mark = q->str(0);
        f.phone = q->str(1);
        f.group = q->str(2);
    }
    return f;
}

// The prepared outcome is handed back only after a successful commit, so a re-launched code is not
// reported for a write that failed.
WriteOutcome committed(db::Transaction& tx, WriteOutcome o = {})
{
    const db::Result r = tx.commit();
    if (!r) return failed(r.message);
    return o;
}

QVariant optionalInt(const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(); }

} // namespace

// Both a missing row and a failed read give nullopt. Only the failure sets *error, so a caller
// that must tell them apart passes an empty string and looks at it afterwards.
std::optional<StoredAccount> accountByCode(const QString& code, QString* error)
{
    db::Transaction tx(kAccountsFile, false);
    if (!tx.ok()) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    auto q = db::RowReader::select(tx, QStringLiteral("SELECT %1 FROM %2 WHERE CODIGO = ?").arg(kColumns, tx.table(kAccountsTable)),
                                   {code});
    if (!q || !q->next()) {
        if (error && !tx.ok()) *error = tx.error();
        return std::nullopt;
    }
    StoredAccount a = accountOf(*q);
    // kSnapshotColumns are kColumns after the row id, in the same order.
    QVariantMap stored;
    for (int i = 0; i < kSnapshotColumns.size(); ++i) stored.insert(kSnapshotColumns[i], q->value(i + 1));
    // Fields and snapshot come from the same row read, so what the screen shows is exactly what a
    // later write is compared against.
    a.snapshot = db::Snapshot::fromRow(a.code, stored, kSnapshotColumns);
    return a;
}

// One to six digits, blanks around them ignored, are filled with zeros on the left up to
// kCodeWidth. Anything else, such as "12a" or seven digits, comes back just as typed, outer blanks
// included.
QString paddedCode(const QString& typed)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,6}$"));
    const QString t = typed.trimmed();
    if (digits.match(t).hasMatch()) return t.rightJustified(kCodeWidth, QLatin1Char('0'));
    return typed;
}

// ---------------------------------------------------------------- lists

const QStringList& orderEntries()
{
    // orderOf casts the position of an entry to Order, so this list has to keep the sequence of
    // the enumerators.
    static const QStringList e{QStringLiteral("VENCIMENTO"), QStringLiteral("Nº DOC"), QStringLiteral("VALOR"),
                               QStringLiteral("TIPO"),       QStringLiteral("CLIENTE"), QStringLiteral("HISTÓRICO")};
    return e;
}

std::optional<Order> orderOf(const QString& entry)
{
    const int i = int(orderEntries().indexOf(entry));
    if (i < 0) return std::nullopt;
    return static_cast<Order>(i);
}

const QStringList& basisEntries()
{
    // As with the orders, basisOf turns the position into the enumerator, so entries cannot be
    // moved here alone.
    static const QStringList e{QStringLiteral("PELO VENCIMENTO"), QStringLiteral("PELA EMISSÃO"),
                               QStringLiteral("PELA OPERAÇÃO (PAG./REC.)")};
    return e;
}

std::optional<DateBasis> basisOf(const QString& entry)
{
    const int i = int(basisEntries().indexOf(entry));
    if (i < 0) return std::nullopt;
    return static_cast<DateBasis>(i);
}

Listing openDue(const QString& operation, const QDate& from, const QDate& to, Order order)
{
    // The final true lets totalsInside add up the daily sums instead of the accounts. That works
    // only while the condition names nothing but BX, D1 and D3, the columns by which those sums
    // are kept.
    return {QStringLiteral("BX = ? AND D1 = ? AND D3 BETWEEN ? AND ?"),
            {kOpen, operation, bindDate(from), bindDate(to)}, order, false, true};
}

Listing openOfDocument(const QString& document)
{
    // With no date range in the condition, accounts lacking a due date are listed too, and the
    // order goes through COALESCE so that paging keeps them.
    return {QStringLiteral("D4 = ? AND BX = ?"), {document, kOpen}, Order::Due};
}

Listing settledIn(const QString& operation, DateBasis basis, const QDate& from, const QDate& to, Order order)
{
    switch (basis) {
    case DateBasis::Due:
        return {QStringLiteral("BX = ? AND D1 = ? AND D3 BETWEEN ? AND ?"),
                {kSettled, operation, bindDate(from), bindDate(to)}, order, false, true};
    // The mark and operation hold for most rows: the date's own index narrows best.
    case DateBasis::Issue:
        // The date range comes first here, so the parameters follow a different sequence from the
        // due-date case. Totals are counted from the accounts themselves, because the daily sums
        // know only due dates.
        return {db::indexedBy(QStringLiteral("CADA_D2")) + QStringLiteral(" WHERE D2 BETWEEN ? AND ? AND BX = ? AND D1 = ?"),
                {bindDate(from), bindDate(to), kSettled, operation}, order};
    case DateBasis::Settlement:
        return {db::indexedBy(QStringLiteral("CADA_PG")) + QStringLiteral(" WHERE PG BETWEEN ? AND ? AND BX = ? AND D1 = ?"),
                {bindDate(from), bindDate(to), kSettled, operation}, order};
    }
    return {};
}

Listing settledOfName(const QString& operation, const QString& name, const QDate& from, const QDate& to)
{
    // The folded index finds the name; the plain comparison keeps only the exact spelling.
    return {QStringLiteral("D9 = ? COLLATE FOLD AND D3 BETWEEN ? AND ? AND D9 = ? COLLATE BINARY AND BX = ? AND D1 = ?"),
            {name, bindDate(from), bindDate(to), name, kSettled, operation}, Order::Due};
}

namespace {

// "FROM CADA [INDEXED BY x] WHERE ..." of a listing.
QString fromWhere(const Listing& l, const QString& table)
{
    // A leading blank marks text that already brings its index hint and its own WHERE; a bare
    // condition gets the WHERE here. A condition accidentally starting with a blank would
    // therefore produce broken SQL.
    if (l.where.startsWith(QLatin1Char(' '))) return QStringLiteral("FROM %1%2").arg(table, l.where);
    return QStringLiteral("FROM %1 WHERE %2").arg(table, l.where);
}

// One page of a listing, read inside the caller's read transaction.
std::optional<QList<ListedRow>> pageInside(db::Transaction& tx, const Listing& listing, const ListedRow* after, int count)
{
    QList<ListedRow> out;
    if (listing.none) return out;
    const OrderColumn oc = orderColumn(listing.order, dueBound(listing));
    QVariantList params = listing.params;
    QString sql = QStringLiteral("SELECT %1, %2 AS orderKey %3").arg(kColumns, oc.expression, fromWhere(listing, tx.table(kAccountsTable)));
    if (after) {
        // Continues right after the last row shown, with the row id deciding between equal keys:
        // after key 1500 in row 7 come the other 1500s from row 8 on, then the larger keys. The
        // text is appended with AND, so a listing condition containing OR would need brackets
        // around it.
        sql += QStringLiteral(" AND (%1, rowid) > (?, ?)").arg(oc.expression);
        // These two values belong to the last placeholders of the statement, so they must follow
        // the listing's own parameters.
        params << (oc.numeric ? QVariant(after->orderKey.toLongLong()) : QVariant(after->orderKey)) << after->rowId;
    }
    sql += QStringLiteral(" ORDER BY %1, rowid LIMIT %2").arg(oc.expression).arg(count);
    auto rows = db::RowReader::select(tx, sql, params);
    if (!rows) return std::nullopt;
    while (rows->next()) {
        ListedRow r;
        r.account = accountOf(*rows);
        // Taken as the statement computed it, not from the account, so that a NULL replaced by ''
        // or 0 compares the same way when the next page is asked for.
        r.orderKey = rows->text(OrderKey);
        r.rowId = rows->integer(0);
        out.append(std::move(r));
    }
    // The loop also ends when a read fails midway; without this test a cut-off page would pass for
    // the end of the list.
    if (!tx.ok()) return std::nullopt;
    return out;
}

std::optional<ListTotals> totalsInside(db::Transaction& tx, const Listing& listing)
{
    ListTotals t;
    if (listing.none) return t;
    // Either table takes the same condition and parameters. A row of the daily sums stands for N
    // accounts, hence SUM(N) where the accounts themselves are counted with COUNT(*).
    const QString sql = listing.byDueSums
                            ? QStringLiteral("SELECT SUM(N), SUM(D5), SUM(VP) %1").arg(fromWhere(listing, tx.table(kDueSumsTable)))
                            : QStringLiteral("SELECT COUNT(*), SUM(D5), SUM(VP) %1").arg(fromWhere(listing, tx.table(kAccountsTable)));
    auto q = tx.select(sql, listing.params);
    if (!q) return std::nullopt;
    if (q->next()) {
        // SUM over no rows is NULL, which toInt turns into a count of 0.
        t.count = q->value(0).toInt();
        t.amount = Money::fromVariant(q->value(1));
        t.paid = Money::fromVariant(q->value(2));
    }
    return t;
}

} // namespace

// Pass nullptr as `after` for the start of the list, otherwise the last row already shown. Each
// call reads in a transaction of its own, so rows saved between two calls can appear in the later
// page.
std::optional<QList<ListedRow>> listPage(const Listing& listing, const ListedRow* after, int count, QString* error)
{
    if (listing.none) return QList<ListedRow>{};
    db::Transaction tx(kAccountsFile, false);
    auto page = tx.ok() ? pageInside(tx, listing, after, count) : std::nullopt;
    if (!page && error) *error = tx.error();
    return page;
}

std::optional<ListTotals> listTotals(const Listing& listing, QString* error)
{
    if (listing.none) return ListTotals{};
    db::Transaction tx(kAccountsFile, false);
    auto totals = tx.ok() ? totalsInside(tx, listing) : std::nullopt;
    if (!totals && error) *error = tx.error();
    return totals;
}

std::optional<FirstPage> firstPage(const Listing& listing, int count, QString* error)
{
    if (listing.none) return FirstPage{};
    // One read transaction: a save at another station between the two reads would otherwise show
    // totals that do not add up to the rows listed.
    db::Transaction tx(kAccountsFile, false);
    FirstPage out;
    std::optional<QList<ListedRow>> rows;
    std::optional<ListTotals> totals;
    if (tx.ok()) totals = totalsInside(tx, listing);
    if (totals) rows = pageInside(tx, listing, nullptr, count);
    // rows stays unset whether the open, the totals or the page failed, so this single test covers
    // all three.
    if (!rows) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    out.rows = std::move(*rows);
    out.totals = *totals;
    return out;
}

QString gridAmount(Money m) { return fmt::number(m, QStringLiteral("###,###.00")); }

// ---------------------------------------------------------------- settlement

int daysLate(const QDate& due, const QDate& today) { return int(due.daysTo(today)); }

// Simple interest, without compounding. For 100.00 at 0.20 percent a day over 10 days the raw
// values give 1,000,000 x 2,000 x 10 = 20,000,000,000; divided by 100,000,000 that is 200 cents,
// or 2.00.
Money interest(Money base, Money ratePerDay, int days)
{
    // base and rate are in ten-thousandths: base x rate x days / 100 percent, in ten-thousandths
    // of a real, then to the cent (100 ten-thousandths).
    __int128 product = 0;
    if (__builtin_mul_overflow(__int128(base.raw()) * ratePerDay.raw(), __int128(days), &product)) return Money::outOfRangeValue();
    const __int128 divisor = __int128(Money::kScale) * 100 * 100;
    // Integer division drops the fraction toward zero, and the remainder keeps the sign of the
    // product; the rounding below needs both.
    __int128 cents = product / divisor;
    const __int128 rest = product % divisor;
    // Halves round away from zero: a product of 150,000,000 leaves 1 cent and a rest of exactly
    // half, giving 2 cents, and the negative product gives -2.
    if (rest * 2 >= divisor) ++cents;
    else if (rest * 2 <= -divisor) --cents;
    // Absurd amounts or days give no interest value, never a wrapped one.
    if (base.outOfRange() || ratePerDay.outOfRange() || cents > INT64_MAX / 100 || cents < -(INT64_MAX / 100))
        return Money::outOfRangeValue();
    // The limit on cents leaves room for the step from cents to ten-thousandths, which multiplies
    // by 100.
    return Money::fromCents(int64_t(cents));
}

// The amount paid and its date come from the caller, not from what the account has stored. Bank
// account, payment document, late days, rate and interest are not filled in here.
SettlementForm formFor(const StoredAccount& a, const Money& paid, const QDate& paidOn)
{
    SettlementForm f;
    f.code = a.code;
    f.operation = a.operation;
    f.issued = a.issued;
    f.due = a.due;
    f.document = a.document;
    f.type = a.type;
    f.amount = a.amount;
    f.history = a.history;
    f.paid = paid;
    f.subAccount = a.subAccount;
    f.name = a.name;
    f.paidOn = paidOn;
    return f;
}

FormCheck checkForm(const SettlementForm& f)
{
    // The first empty field wins, and its column name goes along with the message. settle and
    // alter do not call this check, so it has to run before them.
    if (f.operation.isEmpty()) return {QStringLiteral("O campo [Operação], não pode ficar em branco."), QStringLiteral("D1")};
    if (f.history.isEmpty()) return {QStringLiteral("O campo [Histórico], não pode ficar em branco."), QStringLiteral("D6")};
    return {};
}

// Marks the account settled, opens a new account for any unpaid rest, and adds the bank and cash
// entries asked for. An operation that is neither payable nor receivable is still marked settled,
// but gets no rest and no entries.
WriteOutcome settle(const SettlementForm& f, const Postings& p, const QDate& today)
{
    const bool payable = f.operation == kPayable;
    const bool receivable = f.operation == kReceivable;
    const bool bank = p.bank && !f.bankAccount.isEmpty() && (payable || receivable);
    // A payable goes to cash whenever cash posting is on; a receivable also needs creditCash.
    const bool cashEntry = p.cash && (payable || (receivable && p.creditCash));

    std::optional<QString> account;
    if (bank) {
        QString error;
        // Looked up before the write transaction opens, so an unknown bank account stops the
        // settlement with nothing touched. An empty error text means the look-up worked but found
        // no account.
        account = detail::bankAccountCode(f.bankAccount, &error);
        if (!account) return failed(error.isEmpty() ? QStringLiteral("Conta bancária não encontrada.") : error);
    }

    // Only the files that will be written are opened, all in one transaction, so the settlement
    // cannot be stored without its bank and cash entries or the other way round.
    QStringList files{kAccountsFile};
    if (bank) files << detail::movementsFile();
    if (cashEntry) files << cash::kCashFile;
    db::Transaction tx(files);
    if (!tx.ok()) return failed(tx.error());

    // Read under the write lock: another station may have settled it since the screen loaded it.
    const auto found = findInside(tx, f.code);
    if (!found) return failed(tx.error());
    if (!found->exists) return outcome(Outcome::NotFound);
    if (found->mark != kOpen) return outcome(Outcome::AlreadySettled);

    // D5 keeps the full amount and VP takes what was paid, so a part payment stays visible on the
    // settled account. Phone, NOME and GRUPO are not in the list and keep their stored values.
    tx.exec(QStringLiteral("UPDATE %1 SET D1 = ?, D2 = ?, D3 = ?, D4 = ?, D5 = ?, D6 = ?, D7 = ?, D8 = ?, D9 = ?, "
                           "BX = ?, VP = ?, DVP = ?, G1 = ?, G2 = ?, G3 = ?, PG = ? WHERE CODIGO = ?")
                .arg(tx.table(kAccountsFile, kAccountsTable)),
            {f.operation, dates::bind(f.issued), dates::bind(f.due), f.document, f.amount.toVariant(), f.history, f.type,
             f.subAccount, f.name, kSettled, f.paid.toVariant(), f.paymentDocument, optionalInt(f.lateDays),
             f.rate.toVariant(), f.interest.toVariant(), dates::bind(f.paidOn), f.code},
            QStringLiteral("baixa da conta"), kAccountsFile);

    WriteOutcome o;
    // An account paid in part stays owed for the rest, a payable as a receivable.
    if ((receivable || payable) && f.paid < f.amount) {
        // With 100.00 owed and 60.00 paid, the new account owes 40.00 under the same due date and
        // document. Paying the full amount or more opens none.
        Account balance;
        balance.operation = f.operation;
        balance.issued = f.issued;
        balance.due = f.due;
        balance.document = f.document;
        balance.amount = f.amount - f.paid;
        balance.history = f.history;
        balance.type = f.type;
        balance.subAccount = f.subAccount;
        balance.name = f.name;
        balance.phone = found->phone;
        balance.group = found->group;
        o.relaunchedCode = appendAccount(tx, balance);
    }

    if (bank) {
        detail::BankPosting m;
        m.account = *account;
        m.number = f.bankAccount;
        m.debit = payable;
        m.operation = today;
        m.history = f.history;
        m.due = payable ? f.due : today;
        m.amount = f.paid;
        m.document = f.paymentDocument;
        // A payable entered with its bank debit is paid by that debit, not by a second one.
        std::optional<bool> paidByDebit = false;
        if (payable) {
            const std::optional<QString> scheduled = scheduledDebit(tx, f.code);
            // Three results matter: unset when the look-up failed, false when no debit was
            // scheduled, and otherwise the answer of payScheduledDebit.
            paidByDebit = !scheduled ? std::nullopt
                          : scheduled->isEmpty() ? std::optional<bool>(false)
                                                 : detail::payScheduledDebit(tx, *scheduled, m);
        }
        // An unset value appends nothing, so a failed look-up cannot lead to a second debit; only
        // a definite false adds a new movement.
        if (paidByDebit && !*paidByDebit) detail::appendBankPosting(tx, m);
    }

    if (cashEntry) {
        cash::Entry e;
        e.date = today;
        e.operation = payable ? cash::kDebit : cash::kCredit;
        e.document = f.document;
        e.type = f.type;
        // Cash moves by what was paid, not by what the account was worth.
        e.amount = f.paid;
        e.history = f.history + QStringLiteral(" (*) ");
        e.plano = f.subAccount;
        cash::appendEntry(tx, e);
    }
    return committed(tx, o);
}

namespace {

// The account as stored now, read under the write lock, against the one the screen loaded: the
// outcome that stops the write, or nullopt when it may go on.
std::optional<WriteOutcome> staleCheck(db::Transaction& tx, const db::Snapshot& loaded, bool overwrite)
{
    const auto now = db::rowSnapshot(tx, kAccountsFile, kAccountsTable, QStringLiteral("CODIGO"), loaded.key,
                                     kSnapshotColumns);
    if (!now) return failed(tx.error());
    // The outer optional tells whether the read worked, the inner one whether the row is still
    // there.
    if (!*now) return outcome(Outcome::NotFound);
    // Settled meanwhile (or loaded settled) is refused even when the user would overwrite.
    if (loaded.value(QStringLiteral("BX")) != kOpen || (*now)->value(QStringLiteral("BX")) != kOpen)
        return outcome(Outcome::AlreadySettled);
    if (db::staleness(&loaded, *now, overwrite) != db::Stale::No) return outcome(Outcome::Changed);
    return std::nullopt;
}

} // namespace

// The row is addressed by the key of the snapshot, not by the form's code, so the row that was
// compared is the one that changes. Mark and payment columns are left alone.
WriteOutcome alter(const SettlementForm& f, const db::Snapshot& loaded, bool overwrite)
{
    db::Transaction tx(kAccountsFile);
    if (!tx.ok()) return failed(tx.error());
    if (const auto stop = staleCheck(tx, loaded, overwrite)) return *stop;
    tx.exec(QStringLiteral("UPDATE %1 SET D1 = ?, D2 = ?, D3 = ?, D4 = ?, D5 = ?, D6 = ?, D7 = ?, D8 = ?, D9 = ? "
                           "WHERE CODIGO = ?")
                .arg(tx.table(kAccountsFile, kAccountsTable)),
            {f.operation, dates::bind(f.issued), dates::bind(f.due), f.document, f.amount.toVariant(), f.history, f.type,
             f.subAccount, f.name, loaded.key},
            QStringLiteral("alteração da conta"), kAccountsFile);
    return committed(tx);
}

// There is no overwriting here: any difference from the loaded snapshot refuses the deletion, and
// staleCheck lets only open accounts through.
WriteOutcome deleteAccount(const db::Snapshot& loaded)
{
    db::Transaction tx(kAccountsFile);
    if (!tx.ok()) return failed(tx.error());
    if (const auto stop = staleCheck(tx, loaded, false)) return *stop;
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE CODIGO = ?").arg(tx.table(kAccountsFile, kAccountsTable)), {loaded.key},
            QStringLiteral("exclusão da conta"), kAccountsFile);
    return committed(tx);
}

// Reopens a settled account so that it owes `paid`. If 100.00 was settled with 60.00, the other
// 40.00 already stands in its own account, and reopening with 60.00 keeps the debt at 100.00.
// staleCheck cannot serve here because it refuses settled accounts. Only the accounts file is
// opened, so bank and cash entries stay as they are.
WriteOutcome reverse(const db::Snapshot& loaded, Money paid)
{
    db::Transaction tx(kAccountsFile);
    if (!tx.ok()) return failed(tx.error());
    const auto now = db::rowSnapshot(tx, kAccountsFile, kAccountsTable, QStringLiteral("CODIGO"), loaded.key,
                                     kSnapshotColumns);
    if (!now) return failed(tx.error());
    if (!*now) return outcome(Outcome::NotFound);
    // Reversed and settled again elsewhere, the account owes something else now: reopening it for
    // what this screen shows would make it owe that on top of the re-launched balance.
    if (db::staleness(&loaded, *now, false) != db::Stale::No) return outcome(Outcome::Changed);
    // Reopening an account that is open would replace what it owes.
    if ((*now)->value(QStringLiteral("BX")) != kSettled) return outcome(Outcome::NotSettled);
    tx.exec(QStringLiteral("UPDATE %1 SET BX = ?, VP = 0, D5 = ?, DVP = '0' WHERE CODIGO = ?")
                .arg(tx.table(kAccountsFile, kAccountsTable)),
            {kOpen, paid.toVariant(), loaded.key}, QStringLiteral("estorno da conta"), kAccountsFile);
    return committed(tx);
}

db::WriteOutcome checkedOutcome(const WriteOutcome& o)
{
    switch (o.outcome) {
    case Outcome::Changed: return db::WriteOutcome::staleAs(db::Stale::Changed);
    case Outcome::NotFound: return db::WriteOutcome::staleAs(db::Stale::Deleted);
    case Outcome::Failed: return db::WriteOutcome::failed(o.result);
    default: return db::WriteOutcome::written(o.relaunchedCode);
    }
}

const QStringList& deletionKinds()
{
    // deletionKind selects by position in this list, so its cases must be changed together with
    // the entries.
    static const QStringList k{QStringLiteral("CONTAS PAGAS"), QStringLiteral("CONTAS A PAGAR"),
                               QStringLiteral("CONTAS RECEBIDAS"), QStringLiteral("CONTAS A RECEBER")};
    return k;
}

namespace {

struct DeletionKind {
    QString mark, operation, question;
};

// A text not in the list has index -1, matches no case and gives nullopt.
std::optional<DeletionKind> deletionKind(const QString& kind)
{
    switch (deletionKinds().indexOf(kind)) {
    case 0: return DeletionKind{kSettled, kPayable, QStringLiteral("Deseja apagar todas as contas pagas, dentro do período selecionado?")};
    case 1: return DeletionKind{kOpen, kPayable, QStringLiteral("Deseja apagar todas as contas a pagar, dentro do período selecionado?")};
    case 2: return DeletionKind{kSettled, kReceivable, QStringLiteral("Deseja apagar todas as contas recebidas, dentro do período selecionado?")};
    case 3: return DeletionKind{kOpen, kReceivable, QStringLiteral("Deseja apagar todas as contas a receber, dentro do período selecionado?")};
    }
    return std::nullopt;
}

} // namespace

QString deletionQuestion(const QString& kind)
{
    const auto k = deletionKind(kind);
    return k ? k->question : QString();
}

// Deletes by due date with both end days included; accounts without a due date never match.
db::Result deleteAccounts(const QString& kind, const QDate& from, const QDate& to, int* deleted)
{
    if (deleted) *deleted = 0;
    const auto k = deletionKind(kind);
    // An unknown kind or an invalid date counts as success with nothing deleted; the caller sees
    // it only from a count of 0.
    if (!k || !from.isValid() || !to.isValid()) return db::Result::success();
    db::Transaction tx(kAccountsFile);
    if (!tx.ok()) return tx.status();
    auto q = tx.select(QStringLiteral("DELETE FROM %1 WHERE BX = ? AND D1 = ? AND D3 BETWEEN ? AND ?")
                           .arg(tx.table(kAccountsFile, kAccountsTable)),
                       {k->mark, k->operation, bindDate(from), bindDate(to)}, QStringLiteral("exclusão de contas"),
                       kAccountsFile);
    const int n = q ? q->numRowsAffected() : 0;
    const db::Result r = tx.commit();
    // The count is passed on only after the commit, so a failed deletion reports 0.
    if (r && deleted) *deleted = n;
    return r;
}

// ---------------------------------------------------------------- receipt

printerport::Document receipt(const ReceiptFields& f, const QString& company, const QDate& today)
{
    printerport::Document d;
    const QString dash = QStringLiteral("  -");
    d.line(QStringLiteral(" "));
    d.line(QStringLiteral("  ") + company);
    d.line(dash);
    d.line(QStringLiteral("  COMPROVANTE DE PAGAMENTO - DATA: ") + dates::toDisplay(today));
    d.line(dash);
    d.line(QStringLiteral("  CONTROLE....") + f.code);
    d.line(QStringLiteral("  CLIENTE.....") + f.name);
    d.line(QStringLiteral("  NR.DOC......") + f.document);
    d.line(QStringLiteral("  VENCIMENTO..") + f.due);
    d.line(QStringLiteral("  DT.PGTO.....") + f.paidOn);
    d.line(QStringLiteral("  VLR.PARC....") + fmt::money(f.amount) + QStringLiteral("(+)"));
    // The interest is added to what is owed.
    d.line(QStringLiteral("  VLR.JUROS...") + fmt::money(f.interest) + QStringLiteral("(+)"));
    d.line(dash);
    // What is owed is worked out here, for example 100.00 plus 2.00 interest gives 102.00. The
    // paid amount below is printed as given and is not compared with it.
    d.line(QStringLiteral("  VLR.A PAGAR.") + fmt::money(f.amount + f.interest) + QStringLiteral("(=)"));
    d.line(dash);
    d.line(QStringLiteral("  VLR.PAGO....") + fmt::money(f.paid));
    d.line(dash);
    d.line(QStringLiteral(" E POR SER A EXPRESSAO DA VERDADE FIRMAMOS O PRESENTE."));
    // The empty lines leave room for the signature above the dashes.
    for (int i = 0; i < 5; ++i) d.line(QString());
    d.line(QStringLiteral(" ") + QString(28, QLatin1Char('-')));
    d.line(QStringLiteral(" ASS.RESPONSAVEL E CARIMBO"));
    for (int i = 0; i < 3; ++i) d.line(QString());
    d.line(dash);
    for (int i = 0; i < 12; ++i) d.line(QString());
    return d;
}

} // namespace accounts
