#pragma once
// The employee record (table SALA): the shop's employees and salespeople.

#include "common/result.h"
#include "common/snapshot.h"
#include "common/money.h"

#include <QList>
#include <QMap>
#include <QString>

namespace registries {

// Field -> text, X1 ... X21. X10 (admission date) travels as screen text "dd/MM/yyyy"; X11
// (salary) as money text "#,##0.00", stored as an exact amount.
using EmployeeRecord = QMap<QString, QString>;
QStringList employeeFields();

struct EmployeeRow {
    QString code, name, status;
};

enum class EmployeeOrder { ByName, ByCode };
QList<EmployeeRow> listEmployees(EmployeeOrder order);
// The same for a screen that must say a failed read.
db::Read<QList<EmployeeRow>> readEmployeeList(EmployeeOrder order);

// The code a new employee is offered: the greatest plus one, "0001" for an empty table.
QString nextEmployeeCode();
// "12" -> "0012" (the code box on leaving); a text without digits stays as typed.
QString employeeCodeText(const QString& typed);

std::optional<EmployeeRecord> employeeByCode(const QString& code);
// The first employee in table order whose name matches, folding case (accented letters too).
std::optional<EmployeeRecord> employeeByName(const QString& name);

// An employee as the screen loads it, with the snapshot a save or deletion compares.
struct EmployeeDocument {
    EmployeeRecord record;
    db::Snapshot snapshot;
};
// Empty optional: no such employee; a failed read comes back failed, never as "not found".
db::Read<std::optional<EmployeeDocument>> readEmployee(const QString& code);
db::Read<std::optional<EmployeeDocument>> readEmployeeByName(const QString& name);

// Saves by the code in X1: edits that employee or adds one. An empty X9 is stored "0"; an empty
// X10 keeps the stored date. proposedCode says X1 is the code offered for a new employee (not one
// the user typed or loaded): when another station stored that code meanwhile, the next free code
// is taken instead of editing their employee. The key of the outcome is the code stored.
// loaded: the snapshot of the employee the screen shows (nullptr: a new one). Stored differently
// now: Changed, nothing written, unless overwrite; deleted meanwhile: Deleted, never stored again.
// A new employee under a typed code stored meanwhile by another station is Changed too.
db::WriteOutcome saveEmployee(EmployeeRecord record, bool proposedCode = false, const db::Snapshot* loaded = nullptr,
                              bool overwrite = false);
// Deletes the loaded employee; Changed or Deleted (nothing deleted) when no longer as loaded.
db::WriteOutcome deleteEmployee(const db::Snapshot& loaded);

// The salary as the screen shows it: "1.500,00".
QString salaryText(const Money& salary);

inline const QString kSalaryInvalid = QStringLiteral("O campo [Salário] não contém um valor válido.");
inline const QString kEmployeeNameRequired = QStringLiteral("O campo [Nome], não pode ficar em branco.");

} // namespace registries
