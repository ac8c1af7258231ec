#pragma once
// Supplier quotations of a product (table forne of forne.mdb): stored when posted, deleted at
// once on request.

#include "common/result.h"
#include "common/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace products {

struct Quotation {
    QString number{};      // CODIGO, seven digits
    QDate date{};
    QString productCode{}; // COD
    QString product{};     // PRODUTO
    QString supplier{};    // FORNECEDOR
    QString phone{}, contact{};
    Money value{};
    QString delivery{};    // PE
    QString condition{};   // CONDICAO
};

// The quotation number after a greatest one: seven digits, "0000001" for an empty table.
QString quotationNumberAfter(const QString& greatest);
// Adds a quotation dated today under the next number (filled into q.number). stored is false
// when another station took that number in between: nothing was written then.
struct PostResult {
    db::Result result;
    bool stored = false;
};
PostResult postQuotation(Quotation& q);
// The quotations of a product in number order; a failed read sets *error.
QList<Quotation> loadQuotations(const QString& productCode, QString* error = nullptr);
db::Result deleteQuotation(const QString& number);
// Phone (A5) of the supplier registry's supplier of that name; nullopt when there is none.
std::optional<QString> supplierPhone(const QString& name);

} // namespace products
