#pragma once
// What the order and budget screens read when they open and when they clear: the lists, the
// numbering mode with the number it proposes, the exchange rate, the seller's commission.

#include "orders/core/documents.h"

#include "common/result.h"

#include <QStringList>
#include <optional>

namespace orders {

inline const QString kPositionsFile = QStringLiteral("C18.Mdb");
inline const QString kReceiptTypesFile = QStringLiteral("C7.Mdb");

struct DocumentOpening {
    QStringList sellers;        // A18
    QStringList carriers;       // A37
    QStringList suppliers;      // Combo2: the supplier registry (orders), then the customers marked supplier
    QStringList positions;      // A22
    QStringList receiptTypes;   // X2 (orders)
    QStringList paymentForms;   // A15 (budgets)
    QString rate;               // DR
    QStringList errors;         // reads that failed, to be said
};
DocumentOpening openDocumentScreen(Copy copy);

// The numbering mode and, in "LOCAL" mode, the next number of the copy (else empty).
struct Numbering {
    QString mode;
    QString number;
    QString error;
};
Numbering numberingFor(Copy copy);

// The stored exchange rate rounded to two decimals, "###,##0.00"; empty when there is none.
QString exchangeRateShown(QString* error = nullptr);
// Said where a dollar price is worked out and no rate is registered, or it is no number: nothing is
// priced at a rate of 0.
inline const QString kNoExchangeRate =
    QStringLiteral("A cotação do dólar não está cadastrada ou não é um número: cadastre-a em \"Cadastro do dólar\".");
// The customers whose class is "FORNECEDOR", by name.
QStringList supplierCustomers(QString* error = nullptr);
// X9 of the employee of that name as stored (empty when the employee has none); nullopt when no
// employee has that name.
db::Read<std::optional<QString>> sellerCommission(const QString& seller);

} // namespace orders
