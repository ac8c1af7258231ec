/*
 * Turns a confirmed posting dialog into stored money: a single amount, or a total split into
 * lines, becomes accounts or cash entries. The destination text picks the kind of record, the
 * dialog's fields are copied into it, and the result of the store decides what the caller is told.
 * The split keeps all its lines in one transaction. The small helpers at the end only work out
 * totals, line values and due dates, and store nothing.
 */
#include "accounts/core/postings.h"

#include "accounts/core/accounts.h"
#include "cash/core/entries.h"
#include "common/dates.h"
#include "common/db.h"

namespace accounts {

FinaOutcome postFina(const FinaPosting& p, const QDate& today)
{
    // posted starts as Nothing and code as empty, and an unknown destination returns them so; both
    // are set after the store has reported success.
    FinaOutcome out;
    if (p.destination == kToAccounts) {
        db::Transaction tx({kAccountsFile, kDateLogFile});
        Account a;
        a.operation = kReceivable;
        a.issued = today;
        a.due = p.due;
        a.document = p.document;
        a.amount = p.amount;
        a.history = p.history;
        a.subAccount = p.subAccount;
        a.type = p.type;
        a.name = p.name;
        if (tx.ok()) appendAccount(tx, a);
        if (tx.ok()) logDate(tx, p.due);
        // A failure names the file and its cause, as the storage said it.
        if (const db::Result done = tx.commit(); !done) {
            out.result = done;
            return out;
        }
        out.posted = FinaPosted::Account;
        out.code = a.code;
    } else if (p.destination == kToCash) {
        cash::Entry e;
        e.date = p.due;
        e.operation = cash::kCredit;
        e.document = p.document;
        e.type = p.type;
        e.amount = p.amount;
        e.history = p.history;
        e.plano = p.subAccount;
        if (const db::Result done = cash::postEntry(e); !done) {
            out.result = done;
            return out;
        }
        out.posted = FinaPosted::Cash;
        out.code = e.codigo;
    }
    return out;
}

db::Result postInstalments(InstalmentKind kind, const QList<InstalmentLine>& lines, const QString& name,
                           const QString& document, const QString& subAccount, const QDate& today)
{
    const bool payment = kind == InstalmentKind::Payment;
    db::Transaction tx({kAccountsFile, kDateLogFile, cash::kCashFile});
    for (const InstalmentLine& l : lines) {
        // The first failure ends the loop, and the commit below then reports it with none of the
        // earlier lines stored.
        if (!tx.ok()) break;
        if (l.destination == kLineToCash) {
            cash::Entry e;
            e.date = today;
            e.operation = payment ? cash::kDebit : cash::kCredit;
            e.document = document;
            e.amount = l.value;
            e.history = (payment ? QStringLiteral("Débito-Pagto Fornecedor(*) ") : QStringLiteral("Crédito-Venda(*) ")) + name;
            e.plano = subAccount;
            if (cash::appendEntry(tx, e).isEmpty()) break;
            logDate(tx, today);
        } else if (l.destination == kLineToAccounts) {
            Account a;
            a.operation = payment ? kPayable : kReceivable;
            a.issued = today;
            a.due = dates::fromDisplay(l.due);
            a.document = document;
            a.amount = l.value;
            a.history = payment ? QStringLiteral("Pagto.Fornecedor(*) ") : QStringLiteral("Recebimento venda(*) ");
            a.subAccount = subAccount;
            a.name = name;
            appendAccount(tx, a);
        }
    }
    return tx.commit();
}

Money totalOf(const QString& text)
{
    return Money::parse(text.trimmed()).value_or(Money());
}

Money instalmentValue(const Money& total, int count)
{
    // The guard keeps zero out of the divisor. For 100,00 over 3 the result is a third of 100,00,
    // not 33,33.
    return count == 0 ? total : total / double(count);
}

QString dueAfter(const QString& baseText, const QDate& base, int days)
{
    // From 31/01/2024, 30 days give 01/03/2024. An invalid base gives an empty text, except with
    // zero days, where the base text is returned without being checked.
    if (days == 0) return baseText;
    return base.isValid() ? dates::toDisplay(base.addDays(days)) : QString();
}

} // namespace accounts
