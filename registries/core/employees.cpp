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

EmployeeRecord employeeFromRow(const QVariantMap& row)
{
    EmployeeRecord r;
    for (const QString& f : employeeFields()) r[f] = db::text(row, f);
    r[QStringLiteral("X10")] = dates::isoToDisplay(r.value(QStringLiteral("X10")));
    r[QStringLiteral("X11")] = salaryText(Money::fromVariant(row.value(QStringLiteral("X11"))));
    return r;
}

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

QList<EmployeeRow> listEmployees(EmployeeOrder order)
{
    QList<EmployeeRow> out;
    const QString by = order == EmployeeOrder::ByName ? QStringLiteral("X2 COLLATE FOLD, X1") : QStringLiteral("X1");
    const auto rows = db::selectRows(kEmployeeFile, QStringLiteral("SELECT X1, X2, X4 FROM SALA ORDER BY ") + by);
    if (!rows) return out;
    for (const QVariantMap& r : *rows)
        out << EmployeeRow{db::text(r, QStringLiteral("X1")), db::text(r, QStringLiteral("X2")), db::text(r, QStringLiteral("X4"))};
    return out;
}

QString nextEmployeeCode()
{
    return db::proposedKey(kEmployeeFile, kSala, QStringLiteral("X1"), 4);
}

QString employeeCodeText(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) return {};
    bool digits = true;
    for (const QChar c : t) digits = digits && c.isDigit();
    if (!digits) return typed;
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

EmployeeSave saveEmployee(EmployeeRecord record, bool proposedCode, const EmployeeRecord* loaded, bool overwrite)
{
    if (record.value(QStringLiteral("X9")).isEmpty()) record[QStringLiteral("X9")] = QStringLiteral("0");
    if (record.value(QStringLiteral("X2")).isEmpty()) return {db::Result::failure(kEmployeeNameRequired), {}};
    // The salary is an amount (kept exact, as an integer); an empty box means none.
    const auto salary = Money::parse(record.value(QStringLiteral("X11")).trimmed());
    if (!salary) return {db::Result::failure(kSalaryInvalid), {}};

    db::Transaction tx(kEmployeeFile);
    if (!tx.ok()) return {notDone(tx.error()), {}};
    // A code typed and saved without leaving its box is padded as leaving would.
    QString code = employeeCodeText(record.value(QStringLiteral("X1"))).trimmed();
    if (code.isEmpty() || proposedCode) {
        bool taken = false;
        if (!code.isEmpty()) {
            auto q = tx.select(QStringLiteral("SELECT COUNT(*) FROM SALA WHERE X1 = ?"), {code});
            taken = q && q->next() && q->value(0).toLongLong() > 0;
        }
        if (code.isEmpty() || taken) code = db::nextKey(tx, kEmployeeFile, kSala, QStringLiteral("X1"), 4);
        if (!tx.ok()) return {notDone(tx.error()), {}};
        if (code.size() > 4) return {db::Result::failure(kCodesExhausted), {}};
    }
    if (loaded && !overwrite && code == loaded->value(QStringLiteral("X1"))) {
        const auto stored = db::rowByKey(tx, kEmployeeFile, kSala, QStringLiteral("X1"), code);
        if (!stored) return {notDone(tx.error()), {}};
        if (!*stored || db::recordChanged(*loaded, employeeFromRow(**stored)))
            return {db::Result::failure(db::kChangedMeanwhile), {}, true};
    }

    QVariantMap fields;
    for (const QString& f : employeeFields()) fields[f] = record.value(f);
    fields[QStringLiteral("X1")] = code;
    fields[QStringLiteral("X11")] = salary->toVariant();
    const QString admission = dates::displayToIso(record.value(QStringLiteral("X10")));
    if (admission.isEmpty()) fields.remove(QStringLiteral("X10"));
    else fields[QStringLiteral("X10")] = admission;
    db::saveByKey(tx, kEmployeeFile, kSala, QStringLiteral("X1"), code, fields);
    const db::Result r = tx.commit();
    if (!r) return {notDone(r.message), {}};
    return {r, code};
}

db::Result deleteEmployee(const QString& code)
{
    db::Transaction tx(kEmployeeFile);
    if (!tx.ok()) return notDone(tx.error());
    db::deleteRows(tx, kEmployeeFile, kSala, QStringLiteral("X1"), code);
    const db::Result r = tx.commit();
    return r ? r : notDone(r.message);
}

} // namespace registries
