#pragma once
// Computer-assembly budgets (KITORCA): the stored budget as its rows hold it, and the reads that
// other screens (the search, the conversion into an order) make of it.

#include "common/money.h"
#include "common/result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orders {

inline const QString kKitBudgetFile = QStringLiteral("kitorca.Mdb");
inline const QString kKitBudgetTable = QStringLiteral("KITORCA");
inline const QString kKitObservationsFile = QStringLiteral("KITOBE.Mdb");
inline const QString kInstalmentPlansFile = QStringLiteral("CDPAR.Mdb");
inline const QString kKitSaleMode = QStringLiteral("v");
inline constexpr int kKitBudgetWidth = 5;

// One line: the part chosen for a slot (or a price-base item) with the value the customer pays,
// its cost and the difference, as the screen showed them.
struct KitBudgetLine {
    QString description;  // D1
    QString code;         // D2
    Money value;          // V1
    Money cost;           // V2
    Money difference;     // V3
};

struct KitBudget {
    QString number;          // CODIGO, "00000"
    QString position;        // A1: "ABERTO" / "FECHADO"
    Money marginAmount;      // A2
    QString seller;          // A3 (and A9)
    QDate date;              // A5
    QString customer;        // A6
    QString phone;           // A7
    QString fax;             // A8
    QString email;           // A10
    QString equipment;       // A11
    QStringList observations;  // O1..O6, always six
    Money instalmentTotal;   // P1
    Money downPayment;       // P2
    QString plan;            // P3
    double coefficient = 0;  // P4
    Money instalment;        // P5
    QString companyName;     // E1
    QString companyPhones;   // E2
    QString companyAddress;  // E3
    Money cashTotal;         // A39
    QString pricingMode;     // MODO: empty = cost, "v" = sale price
    double marginPercent = 0;  // XX
    QList<KitBudgetLine> lines;
};

// The budget stored under that number (header from its first row, lines in stored order); an
// empty optional when no row has it.
db::Read<std::optional<KitBudget>> storedKitBudget(const QString& number);

// One row of the budget search: a budget's line row as listed (number, customer, equipment,
// date, total, position).
struct KitBudgetRow {
    QString number;
    QString customer;
    QString equipment;
    QDate date;
    Money cashTotal;
    QString position;
};
// Every row, by seller descending; with a customer, only the rows of that exact name.
db::Read<QList<KitBudgetRow>> kitBudgetRows(const std::optional<QString>& customer = std::nullopt);

// The number a new budget is shown with (the highest stored plus one, "00001" when none): only a
// proposal; the save takes the number inside its own transaction.
db::Read<QString> proposedKitBudgetNumber();

} // namespace orders
