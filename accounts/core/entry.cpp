/*
 * Turns the typed entry form into stored records and supplies the screen's lists. saveEntry checks
 * the texts and finds the bank account before it opens a transaction, then does its writes in that
 * one transaction, going on while tx.ok() holds and letting the commit give the verdict. relaunch
 * proposes a code which, handed back as pendingCode, lets saveEntry refuse an account that was
 * entered meanwhile. Stored rows reach the screen through accountOf and dueLineOf. The name lists
 * take customers first, then suppliers and carriers as a tail.
 */
#include "accounts/core/entry.h"

#include "cash/core/banks.h"
#include "cash/core/entries.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/format.h"
#include "registries/core/customer.h"
#include "registries/core/customer_search.h"
#include "registries/core/people.h"

namespace accounts {

namespace {

// A text that does not read as a date, an empty one included, gives the fallback without a
// refusal.
QDate dateOr(const QString& text, const QDate& fallback)
{
    const QDate d = dates::fromDisplay(text);
    return d.isValid() ? d : fallback;
}

EntrySaveOutcome refused(EntryRefusal why, const QString& message)
{
    EntrySaveOutcome out;
    out.refusal = why;
    out.result = db::Result::failure(message);
    return out;
}

} // namespace

// The order of the checks decides which message the user sees when several fields are wrong. The
// refusals before the transaction have touched no file, and the one inside it rolls back first.
EntrySaveOutcome saveEntry(const TypedAccount& t, const QDate& today)
{
    if (t.operation.isEmpty())
        return refused(EntryRefusal::NoOperation, QStringLiteral("O campo [Operação], não pode ficar em branco."));
    if (t.history.isEmpty())
        return refused(EntryRefusal::NoHistory, QStringLiteral("O campo [Histórico], não pode ficar em branco."));

    const auto amount = Money::parse(t.amount);  // empty reads as zero
    if (!amount) return refused(EntryRefusal::BadAmount, QStringLiteral("Valor inválido: VALOR."));

    Account a;
    a.operation = t.operation;
    a.issued = dateOr(t.issued, today);
    a.due = dateOr(t.due, today);
    a.document = t.document;
    a.amount = *amount;
    a.history = t.history;
    a.type = t.type;
    a.subAccount = t.subAccount;
    a.name = t.name;
    a.phone = t.phone;
    a.group = t.group;
    // A settled account is taken as paid in full on its due date, even when that date is not
    // today.
    if (t.settle) {
        a.mark = kSettled;
        a.paidOn = a.due;
        a.paid = a.amount;
    }
    // The bank number counts for payables alone; on a receivable it is ignored. For example, a
    // settled payable with a bank number posts to the bank, the same one without a number posts to
    // the cash, and an open payable without a number posts to neither.
    const bool bankDebit = !t.bankNumber.isEmpty() && t.operation == kPayable;
    // A payable paid at entry leaves one book: the bank when one is named, else the cash.
    const bool cashPosting =
        t.settle && ((t.operation == kPayable && !bankDebit) || t.operation == kReceivable);

    // Looked up before the transaction opens, so an unknown number is refused with nothing to
    // undo. An empty error text means that the number was not found, and a filled one that the
    // read failed.
    std::optional<cash::BankAccount> bank;
    if (bankDebit) {
        QString error;
        bank = cash::bankAccountByNumber(t.bankNumber, &error);
        // A debit that belongs to no account would be lost from every statement.
        if (!bank)
            return refused(EntryRefusal::Failed, error.isEmpty() ? QStringLiteral("Conta bancária %1 não encontrada.").arg(t.bankNumber)
                                                                 : error);
    }

    // The transaction must be opened with the files it will write, so the cash and bank files are
    // added under the same conditions that guard their postings below.
    QStringList files{kAccountsFile, kDateLogFile};
    if (cashPosting) files << cash::kCashFile;
    if (bankDebit) files << cash::kMovementsFile;
    db::Transaction tx(files);
    EntrySaveOutcome out;
    // Checking inside the same transaction as the append leaves no gap between the two. If
    // relaunch proposed "000042" and an account now has that code, the save is refused; without
    // the check it would be stored again under the next number.
    if (tx.ok() && !t.pendingCode.isEmpty()) {
        bool taken = false;
        {
            auto q = tx.select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODIGO = ?").arg(tx.table(kAccountsFile, kAccountsTable)),
                               {t.pendingCode}, QStringLiteral("inclusão de conta"), kAccountsFile);
            // A failed read leaves taken false, so it is not reported as a duplicate. The inner
            // block ends the query before the rollback.
            taken = q && q->next() && q->value(0).toLongLong() > 0;
        }
        if (taken) {
            tx.rollback();
            return refused(EntryRefusal::AlreadyEntered, kAlreadyEntered);
        }
    }
    // The results of these calls are not tested here, because a failed statement marks the
    // transaction, the tx.ok() tests skip what follows and the commit reports it. The account goes
    // first, since scheduleDebit needs the code it puts in a.code.
    if (tx.ok()) appendAccount(tx, a);
    if (tx.ok()) logDate(tx, a.due);
    if (tx.ok() && cashPosting) {
        cash::Entry e;
        // The posting is dated today, while the account's own payment date is its due date.
        e.date = today;
        e.operation = t.operation == kPayable ? cash::kDebit : cash::kCredit;
        e.document = a.document;
        e.type = a.type;
        e.amount = a.amount;
        e.history = a.history;
        e.plano = a.subAccount;
        out.cashCode = cash::appendEntry(tx, e);
    }
    // The debit is posted for an open payable as well as for a settled one. The bank account was
    // found above, so bank holds a value whenever bankDebit is true.
    if (tx.ok() && bankDebit) {
        cash::BankMovement m;
        m.account = bank->code;
        m.number = t.bankNumber;
        m.bank = QStringLiteral(" ");
        m.holder = QStringLiteral(" ");
        m.operation = today;
        m.kind = cash::kDebit;
        m.history = a.history;
        m.due = a.due;
        m.amount = a.amount;
        m.document = a.document;
        out.bankCode = cash::appendBankMovement(tx, m);
        // An open payable keeps its scheduled debit, which its settlement turns into the payment.
        if (tx.ok() && !t.settle) scheduleDebit(tx, a.code, out.bankCode);
    }
    const db::Result r = tx.commit();
    if (!r) {
        out.refusal = EntryRefusal::Failed;
        out.result = r;
        // The numbers were given inside a transaction that did not commit, so they name nothing
        // and must not reach the caller.
        out.cashCode.clear();
        out.bankCode.clear();
        return out;
    }
    out.account = a;
    return out;
}

// Keeps the amount twice: as text for display, and as Money in value, so that callers can
// calculate without reading the text back.
DueLine dueLineOf(const Account& a)
{
    DueLine l;
    l.due = dates::toDisplay(a.due);
    l.document = a.document;
    l.value = a.amount;
    l.amount = a.amount.format(QStringLiteral("###,###.00"));
    l.type = a.type;
    l.history = a.history;
    l.name = a.name;
    l.subAccount = a.subAccount;
    l.code = a.code;
    return l;
}

std::optional<QList<DueLine>> dueOn(const QString& operation, const QDate& day, QString* error)
{
    // All columns are selected because accountOf reads them all.
    auto rows = db::selectRows(kAccountsFile,
                               QStringLiteral("SELECT * FROM CADA WHERE BX = ? AND D1 = ? AND D3 = ? ORDER BY CODIGO"),
                               {kOpen, operation, dates::bind(day)}, error);
    if (!rows) return std::nullopt;
    QList<DueLine> out;
    out.reserve(rows->size());
    for (const QVariantMap& r : *rows) out << dueLineOf(accountOf(r));
    return out;
}

// Codes are compared as numbers because they can outgrow six digits: as text, "1000000" would sort
// below "999999" and the wrong account would count as the last. The code returned is a proposal
// and reserves nothing; saveEntry takes the real one when it appends.
std::optional<Relaunch> relaunch(QString* error)
{
    // The highest number by the numeric index, as the numbering itself reads it.
    auto rows = db::selectRows(kAccountsFile,
                               QStringLiteral("SELECT * FROM CADA ORDER BY CAST(CODIGO AS INTEGER) DESC LIMIT 1"), {},
                               error);
    if (!rows) return std::nullopt;
    Relaunch out;
    if (!rows->isEmpty()) out.last = accountOf(rows->first());
    out.nextCode = db::proposedKey(kAccountsFile, kAccountsTable, QStringLiteral("CODIGO"), kCodeWidth);
    // An empty proposal counts as a failure, so a Relaunch that is returned has a code to offer.
    if (out.nextCode.isEmpty()) {
        if (error) *error = QString::fromUtf8(db::kNotDone);
        return std::nullopt;
    }
    return out;
}

std::optional<QStringList> entryNames(QString* error)
{
    auto customers = registries::customerNameLists(error);
    if (!customers) return std::nullopt;
    QStringList out = std::move(customers->names);
    out << registries::supplierNames() << registries::carrierNames();
    return out;
}

namespace {
// Suppliers' and carriers' names follow the customers' in the entry's list; they are few.
constexpr char kTailMark[] = "F";
QStringList tailNames() { return registries::supplierNames() + registries::carrierNames(); }
} // namespace

// Pass a null `after` for the first page; otherwise it must be a row with at least one cell, as
// its last cell is read. A tail mark there means that the list has ended.
std::optional<QList<QStringList>> entryNamesPage(const QStringList* after, int count, QString* error)
{
    if (after && after->last() == QLatin1String(kTailMark)) return QList<QStringList>{};
    auto page = registries::customerNamesPage(QStringLiteral("A1"), after, count, error);
    if (!page) return std::nullopt;
    // A short page means that the customers have run out, so the whole tail is added at once and
    // the page may exceed count. With count 50, 45 customers left and 8 tail names, 53 rows come
    // back. If the customers end exactly on a full page, the tail comes with the next call.
    if (page->size() < count)
        for (const QString& n : tailNames()) *page << QStringList{n, QString::fromLatin1(kTailMark)};
    return page;
}

// An empty prefix stops at the customers' answer, since every tail name would match it. Otherwise
// suppliers are tried before carriers, in the order of the full list.
QString entryNameStartingWith(const QString& prefix)
{
    const QString customer = registries::customerNameStartingWith(QStringLiteral("A1"), prefix);
    if (!customer.isEmpty() || prefix.isEmpty()) return customer;
    for (const QString& n : tailNames())
        if (n.startsWith(prefix, Qt::CaseInsensitive)) return n;
    return {};
}

std::optional<QString> customerPhone(const QString& name)
{
    // An empty name is answered without a lookup, with the same nullopt as a name not found.
    if (name.isEmpty()) return std::nullopt;
    const auto r = registries::customerByField(QStringLiteral("A1"), name);
    if (!r) return std::nullopt;
    return db::text(*r, "A4");
}

std::optional<QStringList> customersContaining(const QString& typed, QString* error)
{
    auto m = registries::customerNameSearch(typed, error);
    if (!m) return std::nullopt;
    return m->names;
}

registries::CustomerPageFetch customersContainingPages(const QString& typed)
{
    return registries::customerNameMatches(typed, false);
}

} // namespace accounts
