/*
 * Reads, saves and deletes rows of SALA, turning the stored date and salary into screen text on
 * the way out and back on the way in. A screen loads a record together with a snapshot of the same
 * row, edits the record, then hands both to the save, or the snapshot alone to the deletion. Each
 * of those re-reads the row inside its own transaction and stops if it no longer matches the
 * snapshot, so another station's change is noticed before anything is written.
 */
#include "registries/core/employees.h"
#include "common/db.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/money.h"
#include "registries/core/people.h"
#include "registries/core/suppliers.h"

namespace registries {

QString salaryText(const Money& salary)
{
    return fmt::number(salary, QStringLiteral("#,##0.00"));
}

namespace {

const QString kSala = QStringLiteral("SALA");

// X10 and X11 are overwritten after the loop because the screen wants them as display text;
// saveEmployee converts both back, so a change of format here needs its counterpart there.
EmployeeRecord employeeFromRow(const QVariantMap& row)
{
    EmployeeRecord r;
    for (const QString& f : employeeFields()) r[f] = db::text(row, f);
    r[QStringLiteral("X10")] = dates::isoToDisplay(r.value(QStringLiteral("X10")));
    r[QStringLiteral("X11")] = salaryText(Money::fromVariant(row.value(QStringLiteral("X11"))));
    return r;
}

// The condition is spliced into the SQL, so callers pass fixed text and only the value is bound. A
// failed read and a missing row both give nullopt; readEmployee keeps the two apart.
std::optional<EmployeeRecord> firstEmployee(const QString& where, const QString& value)
{
    const auto rows = db::selectRows(
        kEmployeeFile, QStringLiteral("SELECT * FROM SALA WHERE %1 ORDER BY rowid LIMIT 1").arg(where), {value});
    if (!rows || rows->isEmpty()) return std::nullopt;
    return employeeFromRow(rows->first());
}

db::Result notDone(const QString& detail)
{
    return db::Result::failure(db::kNotDone + QStringLiteral("\n") + detail);
}

} // namespace

QStringList employeeFields()
{
    QStringList f;
    for (int i = 1; i <= 21; ++i) f << QStringLiteral("X%1").arg(i);
    return f;
}

QList<EmployeeRow> listEmployees(EmployeeOrder order) { return readEmployeeList(order).value; }

db::Read<QList<EmployeeRow>> readEmployeeList(EmployeeOrder order)
{
    QList<EmployeeRow> out;
    // X1 as second key gives employees of the same name a fixed order.
    const QString by = order == EmployeeOrder::ByName ? QStringLiteral("X2 COLLATE FOLD, X1") : QStringLiteral("X1");
    QString error;
    const auto rows = db::selectRows(kEmployeeFile, QStringLiteral("SELECT X1, X2, X4 FROM SALA ORDER BY ") + by, {}, &error);
    if (!rows) return db::Read<QList<EmployeeRow>>::failure(error);
    for (const QVariantMap& r : *rows)
        out << EmployeeRow{db::text(r, QStringLiteral("X1")), db::text(r, QStringLiteral("X2")), db::text(r, QStringLiteral("X4"))};
    return db::Read<QList<EmployeeRow>>::of(out);
}

QString nextEmployeeCode()
{
    return db::proposedKey(kEmployeeFile, kSala, QStringLiteral("X1"), 4);
}

QString employeeCodeText(const QString& typed)
{
    const QString t = typed.trimmed();
    // An empty text would pass the digit test below and be padded to "0000"; saveEmployee needs it
    // empty to know that a new code must be taken.
    if (t.isEmpty()) return {};
    bool digits = true;
    for (const QChar c : t) digits = digits && c.isDigit();
    // A mixed code such as " A7" goes back with its blanks, which is why saveEmployee trims the
    // result again.
    if (!digits) return typed;
    // Longer codes are not cut: "12345" stays as it is.
    return t.size() >= 4 ? t : t.rightJustified(4, QLatin1Char('0'));
}

std::optional<EmployeeRecord> employeeByCode(const QString& code)
{
    return firstEmployee(QStringLiteral("X1 = ?"), code);
}

std::optional<EmployeeRecord> employeeByName(const QString& name)
{
    return firstEmployee(QStringLiteral("X2 = ? COLLATE FOLD"), name);
}

namespace {

// Two levels of optional: the outer one is empty when the read failed, the inner one when no row
// has the code.
std::optional<std::optional<db::Snapshot>> employeeSnapshot(db::Transaction& tx, const QString& code)
{
    return db::rowSnapshot(tx, kEmployeeFile, kSala, QStringLiteral("X1"), code, employeeFields());
}

db::Read<std::optional<EmployeeDocument>> readEmployeeWhere(const QString& where, const QString& value)
{
    using R = db::Read<std::optional<EmployeeDocument>>;
    db::Transaction tx(kEmployeeFile, false);
    if (!tx.ok()) return R::failure(notDone(tx.error()).message);
    auto q = tx.select(QStringLiteral("SELECT * FROM SALA WHERE %1 ORDER BY rowid LIMIT 1").arg(where), {value},
                       QStringLiteral("leitura de funcionários"), kEmployeeFile);
    if (!q) return R::failure(notDone(tx.error()).message);
    if (!q->next()) return R::of(std::nullopt);
    const QVariantMap row = q->row();
    EmployeeDocument d;
    d.record = employeeFromRow(row);
    // Taken from the raw row, not from the formatted record, over the same fields employeeSnapshot
    // reads, so the later comparison is between stored values.
    d.snapshot = db::Snapshot::fromRow(db::text(row, QStringLiteral("X1")), row, employeeFields());
    return R::of(d);
}

} // namespace

db::Read<std::optional<EmployeeDocument>> readEmployee(const QString& code)
{
    return readEmployeeWhere(QStringLiteral("X1 = ?"), code);
}

db::Read<std::optional<EmployeeDocument>> readEmployeeByName(const QString& name)
{
    return readEmployeeWhere(QStringLiteral("X2 = ? COLLATE FOLD"), name);
}

// Name and salary are checked before the transaction opens. The code is then settled, either by
// taking a free one or by comparing the row with the snapshot, and the write follows in the same
// transaction.
db::WriteOutcome saveEmployee(EmployeeRecord record, bool proposedCode, const db::Snapshot* loaded, bool overwrite)
{
    using W = db::WriteOutcome;
    if (record.value(QStringLiteral("X9")).isEmpty()) record[QStringLiteral("X9")] = QStringLiteral("0");
    if (record.value(QStringLiteral("X2")).isEmpty()) return W::failed(db::Result::failure(kEmployeeNameRequired));
    // The salary is an amount (kept exact, as an integer); an empty box means none.
    const auto salary = Money::parse(record.value(QStringLiteral("X11")).trimmed());
    if (!salary) return W::failed(db::Result::failure(kSalaryInvalid));

    db::Transaction tx(kEmployeeFile);
    if (!tx.ok()) return W::failed(notDone(tx.error()));
    // A code typed and saved without leaving its box is padded as leaving would.
    QString code = employeeCodeText(record.value(QStringLiteral("X1"))).trimmed();
    if (loaded && loaded->key != code) loaded = nullptr;  // another code: a record of its own
    // An offered code is kept while it is free: "0012" is stored as "0012", or gives way to the
    // next key if a row already has it. This branch never compares snapshots, since the result is
    // meant to be a new row.
    if (code.isEmpty() || proposedCode) {
        bool taken = false;
        if (!code.isEmpty()) {
            auto q = tx.select(QStringLiteral("SELECT COUNT(*) FROM SALA WHERE X1 = ?"), {code});
            taken = q && q->next() && q->value(0).toLongLong() > 0;
        }
        if (code.isEmpty() || taken) code = db::nextKey(tx, kEmployeeFile, kSala, QStringLiteral("X1"), 4);
        if (!tx.ok()) return W::failed(notDone(tx.error()));
        // Codes are four characters wide, so a longer one, such as 10000 after 9999, ends the save
        // with nothing written.
        if (code.size() > 4) return W::failed(db::Result::failure(kCodesExhausted));
    } else {
        const auto now = employeeSnapshot(tx, code);
        if (!now) return W::failed(notDone(tx.error()));
        if (loaded) {
            const db::Stale st = db::staleness(loaded, *now, overwrite);
            if (st != db::Stale::No) return W::staleAs(st);
        } else if (*now && !overwrite) {
            // Typed as a new code, stored meanwhile by another station.
            return W::staleAs(db::Stale::Changed);
        }
    }

    QVariantMap fields;
    for (const QString& f : employeeFields()) fields[f] = record.value(f);
    // The code may have been padded or replaced since the record was copied, so the settled one
    // goes in.
    fields[QStringLiteral("X1")] = code;
    fields[QStringLiteral("X11")] = salary->toVariant();
    const QString admission = dates::displayToIso(record.value(QStringLiteral("X10")));
    // Leaving X10 out of the map, rather than writing it blank, is what keeps the stored date.
    if (admission.isEmpty()) fields.remove(QStringLiteral("X10"));
    else fields[QStringLiteral("X10")] = admission;
    db::saveByKey(tx, kEmployeeFile, kSala, QStringLiteral("X1"), code, fields);
    const db::Result r = tx.commit();
    if (!r) return W::failed(notDone(r.message));
    return W::written(code);
}

db::WriteOutcome deleteEmployee(const db::Snapshot& loaded)
{
    using W = db::WriteOutcome;
    db::Transaction tx(kEmployeeFile);
    if (!tx.ok()) return W::failed(notDone(tx.error()));
    const auto now = employeeSnapshot(tx, loaded.key);
    if (!now) return W::failed(notDone(tx.error()));
    // Overwrite is fixed to false, so a deletion cannot be forced over a row that changed.
    const db::Stale st = db::staleness(&loaded, *now, false);
    if (st != db::Stale::No) return W::staleAs(st);
    db::deleteRows(tx, kEmployeeFile, kSala, QStringLiteral("X1"), loaded.key);
    const db::Result r = tx.commit();
    return r ? W::written(loaded.key) : W::failed(notDone(r.message));
}

} // namespace registries
