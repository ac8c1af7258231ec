#pragma once
// The employee record (table SALA): the shop's employees and salespeople.

#include "common/result.h"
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

// The code a new employee is offered: the greatest plus one, "0001" for an empty table.
QString nextEmployeeCode();
// "12" -> "0012" (the code box on leaving); a text without digits stays as typed.
QString employeeCodeText(const QString& typed);

std::optional<EmployeeRecord> employeeByCode(const QString& code);
// The first employee in table order whose name matches, folding case (accented letters too).
std::optional<EmployeeRecord> employeeByName(const QString& name);

// Saves by the code in X1: edits that employee or adds one. An empty X9 is stored "0"; an empty
// X10 keeps the stored date. proposedCode says X1 is the code offered for a new employee (not one
// the user typed or loaded): when another station stored that code meanwhile, the next free code
// is taken instead of editing their employee.
// loaded: the employee as the screen loaded it; when the save is for that same code and the stored
// row differs from it, nothing is written (changedMeanwhile) unless overwrite.
struct EmployeeSave {
    db::Result result;
    QString code;
    bool changedMeanwhile = false;
};
EmployeeSave saveEmployee(EmployeeRecord record, bool proposedCode = false, const EmployeeRecord* loaded = nullptr,
                          bool overwrite = false);
db::Result deleteEmployee(const QString& code);

// The salary as the screen shows it: "1.500,00".
QString salaryText(const Money& salary);

inline const QString kSalaryInvalid = QStringLiteral("O campo [Salário] não contém um valor válido.");
inline const QString kEmployeeNameRequired = QStringLiteral("O campo [Nome], não pode ficar em branco.");

} // namespace registries
