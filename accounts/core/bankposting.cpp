/*
 * Translates the settlement's BankPosting into the cash module's BankMovement and passes the calls
 * on, so that callers need not include the bank header.
 */
#include "accounts/core/bankposting.h"

#include "cash/core/banks.h"

namespace accounts::detail {

// Lets a caller name the movements file when it opens the transaction.
const QString& movementsFile() { return cash::kMovementsFile; }

std::optional<QString> bankAccountCode(const QString& number, QString* error)
{
    const auto a = cash::bankAccountByNumber(number, error);
    if (!a) return std::nullopt;
    return a->code;
}

namespace {
// Both appendBankPosting and payScheduledDebit build their movement here, so a new payment and a
// converted scheduled debit carry the same fields. A debit keeps the mark that BankMovement starts
// with.
cash::BankMovement movementOf(const BankPosting& p)
{
    cash::BankMovement m;
    m.account = p.account;
    m.number = p.number;
    m.bank = QStringLiteral(" ");
    m.holder = QStringLiteral(" ");
    m.operation = p.operation;
    m.kind = p.debit ? cash::kDebit : cash::kCredit;
    m.history = p.history;
    m.due = p.due;
    m.amount = p.amount;
    // A receivable's credit is cleared at the bank when it is posted.
    if (!p.debit) m.mark = cash::kCleared;
    m.document = p.document;
    return m;
}
} // namespace

bool appendBankPosting(db::Transaction& tx, const BankPosting& p)
{
    cash::BankMovement m = movementOf(p);
    // The new movement's code is dropped; an empty one is the sign of failure.
    return !cash::appendBankMovement(tx, m).isEmpty();
}

std::optional<bool> payScheduledDebit(db::Transaction& tx, const QString& code, const BankPosting& p)
{
    return cash::payScheduledDebit(tx, code, movementOf(p));
}

std::optional<Money> movementsDueBy(const QStringList& codes, const QDate& to, QString* error)
{
    return cash::movementsDueBy(codes, to, error);
}

} // namespace accounts::detail
