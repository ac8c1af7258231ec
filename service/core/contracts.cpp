/*
 * Loads, saves, deletes and lists maintenance contracts, and bills them for a month as
 * receivables. A contract is stored as one row per machine with its general data repeated on each,
 * so loading folds rows into one contract and saving replaces them all. Loading also yields a
 * snapshot, which saving and deleting compare with the rows read again inside their own
 * transaction, before they write. Billing takes only the contract numbers from the list it is
 * given and reads the rest afresh, in one transaction over contracts and accounts.
 */
#include "service/core/contracts.h"

#include "accounts/core/accounts.h"
#include "common/dates.h"
#include "common/db.h"
#include "service/core/serviceorder.h"

namespace service {

namespace {

const QString kMachines = QStringLiteral("maquinas");
const QStringList kContractColumns{QStringLiteral("C1"), QStringLiteral("C3"), QStringLiteral("C4"), QStringLiteral("C5"),
                                   QStringLiteral("C6"), QStringLiteral("C7")};
const QStringList kMachineColumns{QStringLiteral("C8"), QStringLiteral("C9")};

// The table name is a parameter because plain reads use the bare name while a transaction needs
// the one tx.table gives. Both share this text, so their snapshots are built from the same columns
// in the same row order.
QString contractSelect(const QString& table)
{
    // rowid keeps the machines in the order they were stored.
    return QStringLiteral("SELECT C1, C2, C3, C4, C5, C6, C7, C8, C9 FROM %1 WHERE C2 = ? ORDER BY rowid").arg(table);
}

// The general data comes from the first row alone, relying on saveContract writing the same values
// on every row. No rows means no contract.
std::optional<LoadedContract> contractOf(const QString& number, const QList<QVariantMap>& rows)
{
    if (rows.isEmpty()) return std::nullopt;
    const QVariantMap& first = rows.first();
    LoadedContract out;
    Contract& c = out.contract;
    c.customer = db::text(first, QStringLiteral("C1"));
    c.number = number;
    c.start = dates::fromVariant(first.value(QStringLiteral("C3")));
    c.end = dates::fromVariant(first.value(QStringLiteral("C4")));
    c.dueDay = db::text(first, QStringLiteral("C5"));
    c.monthly = Money::fromVariant(first.value(QStringLiteral("C6")));
    c.adjustment = db::text(first, QStringLiteral("C7"));
    for (const QVariantMap& r : rows) c.machines << ContractMachine{db::text(r, QStringLiteral("C8")), db::text(r, QStringLiteral("C9"))};
    // C2 is absent from the compared columns because the number is already the snapshot's key. The
    // machines are added as lines, so a change to one of them also counts as a change to the
    // contract.
    out.snapshot = db::Snapshot::fromRow(number, first, kContractColumns);
    out.snapshot.addLines(kMachines, rows, kMachineColumns);
    return out;
}

// The stored contract of a number inside tx: outer nullopt when the read failed.
std::optional<std::optional<db::Snapshot>> storedSnapshot(db::Transaction& tx, const QString& number)
{
    auto q = tx.select(contractSelect(tx.table(kContractFile, kContractTable)), {number},
                       QStringLiteral("leitura de contrato"), kContractFile);
    if (!q) return std::nullopt;
    QList<QVariantMap> rows;
    while (q->next()) rows << q->row();
    const auto c = contractOf(number, rows);
    if (!c) return std::optional<db::Snapshot>();
    return std::optional<db::Snapshot>(c->snapshot);
}

} // namespace

// DISTINCT is needed because a contract with three machines has its number on three rows.
db::Read<QStringList> contractNumbers()
{
    QString error;
    const auto rows = db::selectRows(kContractFile, QStringLiteral("SELECT DISTINCT C2 FROM CONTRA WHERE C2 IS NOT NULL ORDER BY C2"),
                                     {}, &error);
    if (!rows) return db::Read<QStringList>::failure(error);
    QStringList out;
    for (const QVariantMap& r : *rows) out << db::text(r, QStringLiteral("C2"));
    return db::Read<QStringList>::of(out);
}

db::Read<std::optional<LoadedContract>> loadContract(const QString& number)
{
    QString error;
    const auto rows = db::selectRows(kContractFile, contractSelect(kContractTable), {number}, &error);
    if (!rows) return db::Read<std::optional<LoadedContract>>::failure(error);
    return db::Read<std::optional<LoadedContract>>::of(contractOf(number, *rows));
}

// Returns the first field that needs attention, in the order tested; an empty focus means the
// contract passes. saveContract depends on that convention.
ContractCheck checkContract(const Contract& c)
{
    if (c.customer.trimmed().isEmpty()) return {QStringLiteral("C1"), {}};
    if (c.number.trimmed().isEmpty()) return {QStringLiteral("C2"), {}};
    if (c.dueDay.trimmed().isEmpty()) return {QStringLiteral("C5"), kDueDayRequired};
    // A contract without machines would only delete the stored ones.
    if (c.machines.isEmpty()) return {QStringLiteral("C8"), {}};
    return {};
}

db::WriteOutcome saveContract(const Contract& c, const db::Snapshot* loaded, bool overwrite)
{
    // Repeats the check so that no caller can store an incomplete contract; the failure carries no
    // message of its own.
    if (!checkContract(c).focus.isEmpty()) return db::WriteOutcome::failed(db::Result::failure({}));
    db::Transaction tx(kContractFile);
    auto now = storedSnapshot(tx, c.number);
    if (!now) return db::WriteOutcome::failed(tx.status());
    // The snapshot counts only for the number it was read under. If contract 10 was loaded and is
    // saved as 11, it is treated as new, and an 11 already stored is refused unless overwrite is
    // set.
    const db::Snapshot* same = loaded && loaded->key == c.number ? loaded : nullptr;
    if (same) {
        const db::Stale s = db::staleness(same, *now, overwrite);
        if (s != db::Stale::No) return db::WriteOutcome::staleAs(s);
    } else if (now->has_value() && !overwrite) {
        // A new contract, or a copy, under a number another screen stored meanwhile.
        return db::WriteOutcome::staleAs(db::Stale::Changed);
    }
    QList<QVariantMap> rows;
    // One full row per machine: a contract with three machines gives three rows that differ only
    // in C8 and C9. List order becomes stored order, which the rowid sort relies on when reading
    // back.
    for (const ContractMachine& m : c.machines)
        rows << QVariantMap{{QStringLiteral("C1"), c.customer},
                            {QStringLiteral("C2"), c.number},
                            {QStringLiteral("C3"), dates::bind(c.start)},
                            {QStringLiteral("C4"), dates::bind(c.end)},
                            {QStringLiteral("C5"), c.dueDay},
                            {QStringLiteral("C6"), c.monthly.toVariant()},
                            {QStringLiteral("C7"), c.adjustment},
                            {QStringLiteral("C8"), m.identification},
                            {QStringLiteral("C9"), m.serial}};
    // All rows of the number are replaced together, so a machine taken off the contract disappears
    // from the table too.
    db::replaceRows(tx, kContractFile, kContractTable, QStringLiteral("C2"), c.number, rows);
    if (const db::Result done = tx.commit(); !done) return db::WriteOutcome::failed(done);
    return db::WriteOutcome::written(c.number);
}

// There is no overwrite here: a contract changed since it was loaded has to be loaded again before
// it can be deleted.
db::WriteOutcome deleteContract(const db::Snapshot& loaded)
{
    db::Transaction tx(kContractFile);
    auto now = storedSnapshot(tx, loaded.key);
    if (!now) return db::WriteOutcome::failed(tx.status());
    const db::Stale s = db::staleness(&loaded, *now, false);
    if (s != db::Stale::No) return db::WriteOutcome::staleAs(s);
    db::deleteRows(tx, kContractFile, kContractTable, QStringLiteral("C2"), loaded.key);
    if (const db::Result done = tx.commit(); !done) return db::WriteOutcome::failed(done);
    return db::WriteOutcome::written(loaded.key);
}

// Grouping folds the machine rows, so a contract with four machines is listed once. Results come
// by end date, then number; a kind other than customer or serial lists everything and ignores the
// value.
db::Read<QList<ContractListRow>> listContracts(ContractSearch kind, const QString& value)
{
    QString where;
    QString group = QStringLiteral("C2, C4, C5, C6, C1");
    QVariantList params;
    if (kind == ContractSearch::Customer) {
        where = QStringLiteral(" WHERE C1 = ? COLLATE FOLD");
        params << value;
    } else if (kind == ContractSearch::Serial) {
        where = QStringLiteral(" WHERE C9 = ? COLLATE FOLD");
        group += QStringLiteral(", C9");
        params << value;
    }
    QString error;
    const auto rows = db::selectRows(
        kContractFile,
        QStringLiteral("SELECT C4, C2, C5, C6, C1 FROM CONTRA%1 GROUP BY %2 ORDER BY C4, C2").arg(where, group), params,
        &error);
    if (!rows) return db::Read<QList<ContractListRow>>::failure(error);
    QList<ContractListRow> out;
    for (const QVariantMap& r : *rows)
        out << ContractListRow{dates::fromVariant(r.value(QStringLiteral("C4"))), db::text(r, QStringLiteral("C2")),
                               db::text(r, QStringLiteral("C5")), Money::fromVariant(r.value(QStringLiteral("C6"))),
                               db::text(r, QStringLiteral("C1"))};
    return db::Read<QList<ContractListRow>>::of(out);
}

QStringList baseMonthNames()
{
    return {QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),   QStringLiteral("ABRIL"),
            QStringLiteral("MAIO"),    QStringLiteral("JUNHO"),     QStringLiteral("JULHO"),   QStringLiteral("AGOSTO"),
            QStringLiteral("SETEMBRO"), QStringLiteral("OUTUBRO"),  QStringLiteral("NOVEMBRO"), QStringLiteral("DEZEMBRO")};
}

// Month 3 of 2025 gives "Manutenção mensal: MARÇO / 2025". billContracts also searches for this
// exact text to recognise a month already billed, so rewording it would let that month be billed
// again.
QString billingHistory(int month, int year)
{
    return QStringLiteral("Manutenção mensal: %1 / %2").arg(baseMonthNames().value(month - 1)).arg(year, 4, 10, QLatin1Char('0'));
}

std::optional<QDate> billingDueDate(const QString& dueDay, int month, int year)
{
    const QString t = dueDay.trimmed();
    if (t.isEmpty() || t.size() > 2) return std::nullopt;
    // isDigit also accepts digits of other scripts, hence the upper limit at '9'. Signs and inner
    // spaces are refused here as well.
    for (QChar ch : t)
        if (!ch.isDigit() || ch.unicode() > '9') return std::nullopt;
    const int day = t.toInt();
    if (day < 1 || day > 31 || month < 1 || month > 12) return std::nullopt;
    const QDate first(year, month, 1);
    // A day the month lacks falls back to its last day: "31" in February 2025 gives 28/02/2025,
    // and in April 30/04/2025.
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

BillingOutcome billContracts(const QList<ContractListRow>& rows, int month, const QDate& today)
{
    BillingOutcome out;
    // The year is the one of today, whichever month is asked for.
    const int year = today.year();
    const QString history = billingHistory(month, year);
    // The list may be older than the contracts: each one is billed as stored now, read again
    // under the same lock that writes its receivable.
    db::Transaction tx({kContractFile, accounts::kAccountsFile});
    const QString contracts = tx.table(kContractFile, kContractTable);
    for (int i = 0; i < rows.size() && tx.ok(); ++i) {
        const QString number = rows.at(i).number;
        auto q = tx.select(QStringLiteral("SELECT C1, C5, C6 FROM %1 WHERE C2 = ? ORDER BY rowid LIMIT 1").arg(contracts),
                           {number}, QStringLiteral("leitura de contrato"), kContractFile);
        if (!q) break;
        // A contract deleted since the search does not stop the run; its number is kept for the
        // final message.
        if (!q->next()) {
            out.gone << number;
            continue;
        }
        const QVariantMap stored = q->row();
        const auto due = billingDueDate(db::text(stored, QStringLiteral("C5")), month, year);
        if (!due) {
            // One unreadable due day cancels the whole run, including receivables already appended
            // for earlier contracts, and the message names the contract to correct.
            tx.rollback();
            out.gone.clear();
            out.result = db::Result::failure(QStringLiteral("Contrato %1: dia de vencimento inválido.").arg(number));
            return out;
        }
        const auto billed = accounts::hasDocumentHistoryAccount(tx, number, history);
        // Leaving the loop goes on to the commit below, which is where a failed step turns into
        // the failure result.
        if (!billed) break;
        if (*billed) {
            ++out.skipped;
            continue;
        }
        accounts::Account a;
        a.operation = accounts::kReceivable;
        a.issued = today;
        a.due = *due;
        // Document and history together are what the check above looks for on the next run, so
        // both must be stored exactly as they are searched.
        a.document = number;
        a.amount = Money::fromVariant(stored.value(QStringLiteral("C6")));
        a.history = history;
        a.subAccount = kBillingSubAccount;
        a.name = db::text(stored, QStringLiteral("C1"));
        a.group = kBillingGroup;
        a.mark = accounts::kOpen;
        if (accounts::appendAccount(tx, a).isEmpty()) break;
        ++out.billed;
    }
    if (!tx.commit()) {
        // Nothing was stored, so the counts and the list of deleted contracts gathered on the way
        // are dropped.
        out.billed = out.skipped = 0;
        out.gone.clear();
        out.result = db::Result::failure(QString::fromUtf8(db::kNotDone));
        return out;
    }
    out.message = kBilled;
    if (out.skipped > 0)
        out.message += QStringLiteral("\n%1 contrato(s) já gerado(s) neste mês não foram lançados novamente.").arg(out.skipped);
    if (!out.gone.isEmpty())
        out.message += QStringLiteral("\nContrato(s) excluído(s) depois da busca, não lançado(s): %1.")
                           .arg(out.gone.join(QStringLiteral(", ")));
    return out;
}

} // namespace service
