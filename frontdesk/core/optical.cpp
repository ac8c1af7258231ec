/*
 * Stores the optical shop's orders (table OSFE) and keeps what they post to the cash book and the
 * receivables in step with their amounts. A save runs in two stages: opticalPostingPlan() works
 * out which amounts to ask the user about, then saveOpticalOrder() works them out again inside its
 * own transaction and goes on only if the approved ones still hold. Both use stepsOf(), so
 * questions and postings follow one rule. The row's posted_deposit and posted_balance columns
 * remember between saves what was posted; they are not among opticalColumns(), so the sheet does
 * not carry them. Look-ups, searches, the deletion and the refilling of the list table complete
 * it.
 */
#include "frontdesk/core/optical.h"

#include "accounts/core/accounts.h"
#include "cash/core/entries.h"
#include "common/core/numbering.h"
#include "common/core/instance.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/format.h"
#include "registries/core/customer.h"
#include "shell/core/company.h"

namespace frontdesk {

namespace {

// Total, deposit and balance, in that order. These are stored as amounts and shown as money text,
// so they need their own conversion in both directions.
const QStringList kMoneyColumns{QStringLiteral("k7"), QStringLiteral("k8"), QStringLiteral("k9")};

// A NULL amount becomes an empty text, so that a row without one is not shown as zero.
QString moneyText(const QVariant& v)
{
    return v.isNull() ? QString() : fmt::money(Money::fromVariant(v));
}

// Gives nullopt for a text that is no amount; the callers turn that into a message naming the
// field instead of counting it as zero.
std::optional<Money> amountOf(const QString& text)
{
    return Money::parse(text.trimmed());
}

QString invalidAmount(const QString& caption)
{
    return QStringLiteral("O valor do campo [%1] não é válido.").arg(caption);
}

// The stored row as the screen shows it (the comparison with a loaded order uses the same form).
OpticalSheet sheetOfRow(const QVariantMap& r)
{
    OpticalSheet s;
    for (const QString& c : opticalColumns()) s[c] = db::text(r, c);
    // Overwrites the plain text the loop has just put in for k2, as the next line does for the
    // amounts. The order matters: the other way round the raw text would win and differ from the
    // display form.
    s["k2"] = dates::toDisplay(dates::fromVariant(r.value("k2")));
    for (const QString& c : kMoneyColumns) s[c] = moneyText(r.value(c));
    return s;
}

// What the order has already posted. The default (not found, zero amounts) stands for a new order,
// for which the whole deposit and balance are still to be posted.
struct Posted {
    bool found = false;
    Money deposit, balance;
    std::optional<db::Snapshot> stored;
};

// Two different "nothing" answers: nullopt means the read failed and tx holds the error, while
// found == false means there is no such row or no number.
std::optional<Posted> postedOf(db::Transaction& tx, const QString& number)
{
    Posted p;
    if (number.isEmpty()) return p;
    const auto row = db::rowByKey(tx, kOpticalFile, kOpticalTable, QStringLiteral("k3"), number);
    if (!row) return std::nullopt;
    if (*row) {
        p.found = true;
        p.deposit = Money::fromVariant((*row)->value("posted_deposit"));
        p.balance = Money::fromVariant((*row)->value("posted_balance"));
        p.stored = opticalSnapshot(number, sheetOfRow(**row));
    }
    return p;
}

// The order's own balance receivables, as the accounts hold them now.
struct BalanceBook {
    bool any = false;      // it has some
    bool settled = false;  // one of them was settled (in part or in full)
    Money open;            // what the open ones still hold
    QStringList openCodes;
};
// Finds the receivables by the order number and the fixed history text, the same two values
// appendBalance() writes. Changing either on one side only would make the order lose sight of its
// receivables and ask for the balance again.
std::optional<BalanceBook> balanceBookOf(db::Transaction& tx, const QString& number)
{
    BalanceBook b;
    if (number.isEmpty()) return b;
    const auto rows = accounts::documentAccounts(tx, accounts::kReceivable, number, kOpticalBalanceHistory);
    if (!rows) return std::nullopt;
    for (const accounts::DocumentAccount& a : *rows) {
        b.any = true;
        if (a.mark == accounts::kOpen) {
            b.open += a.amount;
            b.openCodes << a.code;
        } else {
            // Any mark other than open counts as settled. With one open receivable of 50.00 and
            // one settled, open is 50.00 and settled is true, and stepsOf() then lets the balance
            // stay but not change.
            b.settled = true;
        }
    }
    return b;
}

// What a save does with the order's amounts against what is posted: the deposit's increase is
// asked about; the balance is asked about only while no receivable holds it, and once one does it
// follows the balance shown. Lowering what the cash took, or moving a balance that was (partly)
// received, is refused: that is undone in the cash book or the accounts.
struct Steps {
    bool refused = false;
    PostingParts ask;
    bool follow = false;   // the open receivables are set to the balance
};
// Example: 30.00 posted and a deposit of 50.00 asks about 20.00; a deposit of 20.00 is refused.
// The amounts in ask have a meaning only when refused is false, so callers must test that first.
Steps stepsOf(const Money& deposit, const Money& balance, const Posted& posted, const BalanceBook& book)
{
    Steps s;
    if (deposit < posted.deposit) s.refused = true;
    s.ask.deposit = deposit - posted.deposit;
    // Settled is tested before any, because a partly received balance can still have open
    // receivables, and those must not be made to follow the screen.
    if (book.settled) {
        if (balance != posted.balance) s.refused = true;
    } else if (book.any) {
        s.follow = balance != book.open;
    } else {
        // The whole balance, not a difference: no receivable holds any of it. A balance the user
        // declined at one save is therefore asked about again at the next.
        s.ask.balance = balance;
    }
    return s;
}

// Adds a receivable issued and due today, within the caller's transaction. An empty code from
// appendAccount() is the sign of failure.
bool appendBalance(db::Transaction& tx, const QString& number, const QString& name, const Money& amount,
                   const QDate& today)
{
    accounts::Account a;
    a.operation = accounts::kReceivable;
    a.issued = today;
    a.due = today;
    a.document = number;
    a.amount = amount;
    a.history = kOpticalBalanceHistory;
    a.type = QString();
    a.name = name;
    a.mark = accounts::kOpen;
    return !accounts::appendAccount(tx, a).isEmpty();
}

// Reads k1, k2, k3, k4, k7 and k49; a query whose rows come here has to select all six.
OpticalListRow listRow(const QVariantMap& r)
{
    return OpticalListRow{dates::toDisplay(dates::fromVariant(r.value("k2"))), db::text(r, "k3"), db::text(r, "k1"),
                          db::text(r, "k4"), db::text(r, "k49"), moneyText(r.value("k7"))};
}

} // namespace

const QStringList& opticalColumns()
{
    // Built once, on first use: k1 to k51, then n1 to n3, 54 names in all.
    static const QStringList cols = [] {
        QStringList c;
        for (int i = 1; i <= 51; ++i) c << QStringLiteral("k%1").arg(i);
        c << QStringLiteral("n1") << QStringLiteral("n2") << QStringLiteral("n3");
        return c;
    }();
    return cols;
}

// Keeps only the digits and pads them with zeros on the left: "12/3" becomes "123" before padding.
// A longer number is kept whole, not cut. Without digits the result is empty, which the callers
// take as no number.
QString opticalNumberText(const QString& typed)
{
    QString digits;
    for (const QChar c : typed)
        if (fmt::isAsciiDigit(c)) digits += c;
    if (digits.isEmpty()) return {};
    return digits.length() >= kOpticalNumberWidth ? digits : digits.rightJustified(kOpticalNumberWidth, '0');
}

QString proposedOpticalNumber(QString* error)
{
    Q_UNUSED(error);
    return db::proposedNumber(kOpticalFile, kOpticalTable, QStringLiteral("k3"), kOpticalNumberWidth);
}

// nullopt covers a number without digits, a failed read and an order that is not there; only
// *error can tell the failed read from the others.
std::optional<OpticalSheet> loadOpticalOrder(const QString& number, QString* error)
{
    const QString n = opticalNumberText(number);
    if (n.isEmpty()) return std::nullopt;
    const auto rows = db::selectRows(kOpticalFile, QStringLiteral("SELECT * FROM OSFE WHERE k3 = ?"), {n}, error);
    if (!rows || rows->isEmpty()) return std::nullopt;
    return sheetOfRow(rows->first());
}

db::Snapshot opticalSnapshot(const QString& number, const OpticalSheet& loaded)
{
    db::Snapshot s;
    s.key = number;
    s.row = loaded;
    return s;
}

// False is also the answer when the read fails, so a caller that relies on it has to look at
// *error too.
bool opticalOrderExists(const QString& number, QString* error)
{
    const QString n = opticalNumberText(number);
    if (n.isEmpty()) return false;
    return !db::selectText(kOpticalFile, QStringLiteral("SELECT k3 FROM OSFE WHERE k3 = ?"), {n}, error).isEmpty();
}

std::optional<MissingField> missingOpticalField(const OpticalSheet& s)
{
    // The order of the list is the order of the messages: only the first blank field is reported.
    // Spaces alone count as blank.
    static const QList<MissingField> required{
        {QStringLiteral("k1"), QStringLiteral("O campo [Nome], não pode ficar em branco.")},
        {QStringLiteral("k40"), QStringLiteral("O campo [Vendedor/Atendente], não pode ficar em branco.")},
        {QStringLiteral("k49"), QStringLiteral("O campo [Posição], não pode ficar em branco.")},
    };
    for (const MissingField& f : required)
        if (s.value(f.column).trimmed().isEmpty()) return f;
    return std::nullopt;
}

// Posts nothing. For a new order, posted and book stay empty, so a deposit of 50.00 and a balance
// of 150.00 are both asked about in full.
PostingPlan opticalPostingPlan(const OpticalSheet& s, const QString& ownNumber, const db::Snapshot* loaded)
{
    PostingPlan plan;
    const std::optional<Money> deposit = amountOf(s.value("k8"));
    const std::optional<Money> balance = amountOf(s.value("k9"));
    if (!amountOf(s.value("k7"))) return {db::Result::failure(invalidAmount(QStringLiteral("Total R$"))), {}};
    if (!deposit) return {db::Result::failure(invalidAmount(QStringLiteral("Sinal R$"))), {}};
    if (!balance) return {db::Result::failure(invalidAmount(QStringLiteral("Saldo R$"))), {}};
    Posted posted;
    BalanceBook book;
    const QString own = opticalNumberText(ownNumber);
    // It is an edit only while the number on the screen is still the loaded one; a changed number
    // makes it a new order. Both sides are normalised first, so missing zeros make no difference.
    if (!own.isEmpty() && own == opticalNumberText(s.value("k3"))) {
        db::Transaction tx({kOpticalFile, accounts::kAccountsFile}, false);
        if (!tx.ok()) return {db::Result::failure(tx.error()), {}};
        const std::optional<Posted> p = postedOf(tx, own);
        if (!p) return {db::Result::failure(tx.error()), {}};
        // Asked about before the postings: the answers must not rest on a stale order.
        plan.stale = db::staleness(loaded, p->stored, false);
        // A missing row counts as deleted even when there is no snapshot to compare with. The plan
        // goes back without parts, so nothing is asked about an order that is gone.
        if (plan.stale == db::Stale::Deleted || (!loaded && !p->found)) {
            plan.stale = db::Stale::Deleted;
            return plan;
        }
        posted = *p;
        const std::optional<BalanceBook> b = balanceBookOf(tx, own);
        if (!b) return {db::Result::failure(tx.error()), {}};
        book = *b;
    }
    const Steps steps = stepsOf(*deposit, *balance, posted, book);
    if (steps.refused) return {db::Result::failure(kOpticalPostedLowered), {}};
    plan.parts = steps.ask;
    return plan;
}

// Checks fields and amounts before opening the transaction. After that every refusal returns ahead
// of commit(), so order, cash entry and receivables are stored together or not at all.
OpticalSaved saveOpticalOrder(const OpticalSheet& s, const QString& ownNumber, const PostingParts& approved,
                              const db::Snapshot* loaded, bool overwrite)
{
    OpticalSaved out;
    auto fail = [&out](const QString& message) {
        out.result = db::Result::failure(message);
        return out;
    };
    if (const auto missing = missingOpticalField(s)) return fail(missing->message);
    const std::optional<Money> total = amountOf(s.value("k7"));
    const std::optional<Money> deposit = amountOf(s.value("k8"));
    const std::optional<Money> balance = amountOf(s.value("k9"));
    if (!total) return fail(invalidAmount(QStringLiteral("Total R$")));
    if (!deposit) return fail(invalidAmount(QStringLiteral("Sinal R$")));
    if (!balance) return fail(invalidAmount(QStringLiteral("Saldo R$")));

    db::Transaction tx({kOpticalFile, cash::kCashFile, accounts::kAccountsFile});
    if (!tx.ok()) return fail(tx.error());
    const QString osfe = tx.table(kOpticalFile, kOpticalTable);
    const QString shown = opticalNumberText(s.value("k3"));
    const QString own = opticalNumberText(ownNumber);
    QString number;
    Posted posted;
    BalanceBook book;
    if (!own.isEmpty() && own == shown) {
        number = own;
        const std::optional<Posted> p = postedOf(tx, own);
        if (!p) return fail(tx.error());
        // Storing a deleted order again would post its deposit and balance a second time.
        out.stale = p->found ? db::staleness(loaded, p->stored, overwrite) : db::Stale::Deleted;
        // Nothing has been written yet. The caller learns of this from out.stale, not from a
        // message.
        if (out.stale != db::Stale::No) return out;
        posted = *p;
        const std::optional<BalanceBook> b = balanceBookOf(tx, own);
        if (!b) return fail(tx.error());
        book = *b;
    } else {
        // A new order never replaces a stored one: a number taken meanwhile moves to the next.
        const std::optional<Posted> p = postedOf(tx, shown);
        if (!p) return fail(tx.error());
        // A number another order had (deleted since) is not given again either.
        std::optional<bool> given = false;
        if (!shown.isEmpty() && !p->found) given = db::numberGiven(tx, kOpticalFile, kOpticalTable, shown);
        if (!given) return fail(tx.error());
        // The next number is taken when none was shown, when the shown one is stored, or when it
        // was given before. Only the last two produce a notice, since without a shown number
        // nothing changed for the user.
        if (shown.isEmpty() || p->found || *given) {
            number = db::nextNumber(tx, kOpticalFile, kOpticalTable, QStringLiteral("k3"), kOpticalNumberWidth);
            if (number.isEmpty()) return fail(tx.error());
            if (!shown.isEmpty())
                out.renumbered = QStringLiteral("O número %1 já foi usado; o atendimento foi gravado com o número %2.")
                                     .arg(shown, number);
        } else {
            number = shown;
            if (!db::raiseMark(tx, kOpticalFile, kOpticalTable, number)) return fail(tx.error());
        }
    }
    const Steps steps = stepsOf(*deposit, *balance, posted, book);
    if (steps.refused) return fail(kOpticalPostedLowered);
    // Another station saving the same order between the questions and now posted something the
    // questions did not see: storing now would post it twice.
    const bool deposits = approved.askDeposit();
    const bool balances = approved.askBalance();
    // Example: 20.00 of deposit was approved, but another station has posted it since, so the step
    // is now 0.00 and the save stops. A part that was not approved is not compared, because
    // nothing is posted from it.
    if ((deposits && steps.ask.deposit != approved.deposit) || (balances && steps.ask.balance != approved.balance))
        return fail(QString::fromUtf8(db::kNotDone));
    const Money depositPart = steps.ask.deposit;
    // Four cases: an approved balance is recorded as posted; with open receivables only, the
    // record follows the balance shown, but not below zero; with no receivable and no approval it
    // is zero; with a settled one it keeps its old value, which stepsOf() has already required the
    // balance to equal.
    Money postedBalance = posted.balance;
    if (balances) postedBalance = *balance;
    else if (book.any && !book.settled) postedBalance = *balance > Money() ? *balance : Money();
    else if (!book.any) postedBalance = Money();

    QVariantMap row;
    // Fills every column with the sheet's text first; the lines below replace the number, the date
    // and the amounts with their stored form.
    for (const QString& c : opticalColumns()) row[c] = s.value(c);
    row["k3"] = number;
    row["k2"] = dates::bind(dates::fromDisplay(s.value("k2").trimmed()));
    row["k7"] = total->toVariant();
    row["k8"] = deposit->toVariant();
    row["k9"] = balance->toVariant();
    // Grows only by an approved part. With 30.00 posted, a deposit of 50.00 and the question
    // declined, it stays 30.00, and the missing 20.00 is asked about at the next save.
    row["posted_deposit"] = (posted.deposit + (deposits ? depositPart : Money())).toVariant();
    row["posted_balance"] = postedBalance.toVariant();
    // The row is replaced, not updated, so both posted columns must be set in it beforehand or the
    // record of earlier postings would be lost. For a new order this removes nothing.
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE k3 = ?").arg(osfe), {number}, QStringLiteral("gravação do atendimento"),
            kOpticalFile);
    if (!db::insertRow(tx, kOpticalFile, kOpticalTable, row)) return fail(tx.error());

    const QDate today = dates::currentDate();
    if (deposits) {
        cash::Entry e;
        e.date = today;
        e.operation = cash::kCredit;
        e.document = number;
        e.type = QString();
        // Only the increase goes to the cash book; the earlier part of the deposit already has its
        // entry there.
        e.amount = depositPart;
        e.history = s.value("k1");
        e.plano = kOpticalDepositPlan;
        if (cash::appendEntry(tx, e).isEmpty()) return fail(tx.error());
    }
    if (steps.follow) {
        // One open receivable takes the new balance; several (kept by older saves) give way to one.
        const bool keepOne = book.openCodes.size() == 1 && *balance > Money();
        for (const QString& code : book.openCodes) {
            const bool ok = keepOne ? accounts::changeOpenAmount(tx, code, *balance)
                                    : accounts::removeOpenAccount(tx, code);
            if (!ok) return fail(tx.error());
        }
        if (!keepOne && *balance > Money() && !appendBalance(tx, number, s.value("k1"), *balance, today))
            return fail(tx.error());
    }
    // Does not double the receivable added above: in stepsOf() follow needs an existing
    // receivable, while a balance to ask about needs that there is none.
    if (balances && !appendBalance(tx, number, s.value("k1"), *balance, today)) return fail(tx.error());
    const db::Result committed = tx.commit();
    if (!committed) return fail(committed.message);
    out.number = number;
    // Built from the row just written, so the screen can go on editing and save again with an
    // up-to-date snapshot, without loading the order anew.
    out.stored = opticalSnapshot(number, sheetOfRow(row));
    return out;
}

// Removes the OSFE row only; cash entries and receivables are not touched. An order that is not
// there is a success with *deleted false.
db::Result deleteOpticalOrder(const QString& number, bool* deleted)
{
    if (deleted) *deleted = false;
    const QString n = opticalNumberText(number);
    if (n.isEmpty()) return db::Result::success();
    db::Transaction tx(kOpticalFile);
    if (!tx.ok()) return tx.status();
    const QString osfe = tx.table(kOpticalFile, kOpticalTable);
    auto q = tx.select(QStringLiteral("SELECT k3 FROM %1 WHERE k3 = ?").arg(osfe), {n},
                       QStringLiteral("exclusão do atendimento"), kOpticalFile);
    if (!q) return tx.status();
    const bool found = q->next();
    if (found)
        tx.exec(QStringLiteral("DELETE FROM %1 WHERE k3 = ?").arg(osfe), {n}, QStringLiteral("exclusão do atendimento"),
                kOpticalFile);
    const db::Result r = tx.commit();
    // Set only once the commit has succeeded, so true means the row is really gone.
    if (r && deleted) *deleted = found;
    return r;
}

std::optional<QList<OpticalListRow>> opticalOrdersOf(const QString& name, QString* error)
{
    const auto rows = db::selectRows(kOpticalFile, QStringLiteral("SELECT k1, k2, k3, k4, k7, k49 FROM OSFE WHERE k1 = ?"),
                                     {name}, error);
    if (!rows) return std::nullopt;
    QList<OpticalListRow> out;
    for (const QVariantMap& r : *rows) out << listRow(r);
    return out;
}

// Each kind adds its condition with a closing AND, so the date range, both days included, can
// follow in every case. Parameters must be added in the order of the question marks: for Seller
// that is value, from, to.
std::optional<QList<OpticalListRow>> searchOpticalOrders(OpticalSearch kind, const QDate& from, const QDate& to,
                                                         const QString& value, QString* error)
{
    QString sql = QStringLiteral("SELECT k1, k2, k3, k4, k7, k49 FROM OSFE WHERE ");
    QVariantList params;
    switch (kind) {
    case OpticalSearch::Period: break;
    case OpticalSearch::Position: sql += QStringLiteral("k49 = ? AND "); params << value; break;
    case OpticalSearch::Customer: sql += QStringLiteral("k1 = ? AND "); params << value; break;
    case OpticalSearch::Seller: sql += QStringLiteral("k40 = ? AND "); params << value; break;
    }
    sql += QStringLiteral("k2 >= ? AND k2 <= ?");
    params << dates::bind(from) << dates::bind(to);
    const auto rows = db::selectRows(kOpticalFile, sql, params, error);
    if (!rows) return std::nullopt;
    QList<OpticalListRow> out;
    for (const QVariantMap& r : *rows) out << listRow(r);
    return out;
}

// Empties and refills the table in one transaction, so a failure does not leave it half filled.
// linha counts from 1 and keeps the grid's order; a row with fewer than five cells gives empty
// texts for the rest.
db::Result fillOpticalList(const QString& from, const QString& to, const QList<QStringList>& gridRows)
{
    db::Transaction tx(kOpticalListFile);
    if (!tx.ok()) return tx.status();
    if (!workrows::empty(tx, kOpticalListFile, kOpticalListTable)) return tx.status();
    int line = 0;
    for (const QStringList& g : gridRows) {
        QVariantMap r{{"linha", ++line}, {"d1", from}, {"d2", to}};
        for (int c = 0; c < 5; ++c) r[QStringLiteral("A%1").arg(c + 1)] = g.value(c);
        if (!workrows::add(tx, kOpticalListFile, kOpticalListTable, r)) return tx.status();
    }
    return tx.commit();
}

// A failed read gives an empty list, as does having no doctors; *error tells them apart.
QStringList doctorNames(QString* error)
{
    const auto rows = db::selectRows(QString::fromLatin1(registries::kCustomerFile),
                                     QStringLiteral("SELECT A1 FROM CADA WHERE A26 = ? ORDER BY A1 COLLATE FOLD"),
                                     {QString::fromUtf8(registries::kClassDoctor)}, error);
    QStringList out;
    if (rows)
        for (const QVariantMap& r : *rows) out << db::text(r, "A1");
    return out;
}

std::optional<Payer> payerOf(const QString& name, QString* error)
{
    if (name.isEmpty()) return std::nullopt;
    const auto row = registries::customerByField(QStringLiteral("A1"), name, error);
    if (!row) return std::nullopt;
    // The values fill Payer by position, so their order has to follow the order of its fields.
    return Payer{db::text(*row, "A24"), db::text(*row, "A9"), db::text(*row, "A11"), db::text(*row, "A12"),
                 db::text(*row, "A13"), db::text(*row, "A4")};
}

ShopLines shopLines()
{
    const shell::Company c = shell::company();
    // The address line is empty only when both street and city are.
    return ShopLines{c.nome, c.fone, c.endereco.isEmpty() && c.cidade.isEmpty() ? QString()
                                                                                 : c.endereco + QStringLiteral("  ") + c.cidade};
}

} // namespace frontdesk
