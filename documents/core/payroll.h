#pragma once
// The payroll receipt (table sala of sala4.Mdb): one stored receipt per employee, kept line by
// line with the header, totals, bases and company lines repeated on every line; the employee's
// code m1 identifies it. Nothing is posted anywhere. The line descriptions are the list
// SALA1.mdb; the three company lines heading the receipt are the row of SALA SALA2.Mdb.

#include "common/core/listfile.h"
#include "common/money.h"
#include "common/result.h"
#include "common/snapshot.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace documents {

inline const QString kPayrollFile = QStringLiteral("sala4.Mdb");
inline const lists::ListFile kPayrollDescriptions{QStringLiteral("SALA1.mdb")};
inline const QString kPayrollCompanyFile = QStringLiteral("SALA2.Mdb");

inline const QString kNoReceiptLine = QStringLiteral("Não há item no recibo.");
inline const QString kFillReceiptFirst = QStringLiteral("Preencha o recibo antes.");

struct PayrollLine {
    QString code, description, reference;  // m10, m11, m12
    Money earning, deduction;              // m13, m14
    bool operator==(const PayrollLine&) const = default;
};

// The running totals of the receipt: M15 earnings, M16 deductions, M17 net.
struct PayrollTotals {
    Money earnings, deductions, net;
};
PayrollTotals addLine(PayrollTotals t, const PayrollLine& line);
PayrollTotals removeLine(PayrollTotals t, const PayrollLine& line);

// The bases an employee's salary gives: M18, M19, M20 and M22 the salary, M21 the month's FGTS at 8 %.
struct SalaryBases {
    Money salary, fgtsMonth;
};
SalaryBases basesOf(Money salary);

struct PayrollReceipt {
    QMap<QString, QString> header;  // "M1" ... "M9" as typed (M1 the code "0000")
    QList<PayrollLine> lines;
    QMap<QString, Money> amounts;   // "M15" ... "M23"
    QStringList company;            // A1, A2, A3
};

// A receipt as stored: its lines in stored order, the first row's totals, CBO (M4) and SEÇÃO (M9),
// and the snapshot a save or deletion compares (key: the code it was read under).
struct StoredReceipt {
    QList<PayrollLine> lines;
    PayrollTotals totals;
    QString cbo, section;
    db::Snapshot snapshot;
};
// The receipt of an employee code, or (byName) the rows whose m2 is the name; an empty optional
// when none is stored. key: the code the snapshot is kept under (the code on the screen).
db::Read<std::optional<StoredReceipt>> readPayrollReceipt(const QString& code);
db::Read<std::optional<StoredReceipt>> readPayrollReceiptByName(const QString& name, const QString& key);

// Replaces the employee's stored receipt by this one, in one transaction: a failure leaves the old
// one whole. loaded: the receipt the screen loaded (nullptr: none was stored); stored differently
// now: Changed unless overwrite; deleted meanwhile: Deleted. A receipt stored meanwhile where none
// was loaded is Changed too.
db::WriteOutcome savePayrollReceipt(const PayrollReceipt& receipt, const db::Snapshot* loaded, bool overwrite);
// Deletes the loaded receipt (Changed or Deleted, nothing deleted, when no longer as loaded);
// *deleted: the number of lines deleted.
db::WriteOutcome deletePayrollReceipt(const db::Snapshot& loaded, int* deleted = nullptr);

// The three company lines: the first row of SALA2 by A1 (three empty texts when there is none).
db::Read<QStringList> companyLines();
// Edits that first row, or adds it when the table has none.
db::Result saveCompanyLines(const QStringList& lines);

} // namespace documents
