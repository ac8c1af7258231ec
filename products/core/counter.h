#pragma once
// Product reads of the front desk: the counter sale's look-up of a typed code (code, then barcode,
// then supplier code) and the product search's pages of rows.

#include "common/money.h"

#include <QList>
#include <QString>
#include <optional>

namespace products {

// The fields the counter sale shows of a product; null money or quantity fields are nullopt.
struct CounterProduct {
    QString code, description, currency, location, photo, taxSituation;
    std::optional<Money> price1, price2, price3;   // E22, E18, E10
    QString icms;                                  // E15 as the product screen shows it
    QString stock;                                 // E30 as text, empty when never filled
    bool byBarcode = false;
    bool bySupplierCode = false;
};
// nullopt when no product has the text as code, barcode or supplier code (letter case not
// counted); *error set when the file cannot be read.
std::optional<CounterProduct> counterProduct(const QString& typed, QString* error = nullptr);

// The product search: one page of rows of a filter, in its order.
enum class BrowseFilter {
    TableOrder,    // every product, in the order the rows were stored
    All,           // every product, by description
    NamePrefix,    // descriptions that begin with the text (letter case not counted), by description
    Brand,         // E7 equal to the text, by description
    Group,         // E26 equal to the text, by description
};
struct BrowseRow {
    QString code, description;
    std::optional<Money> price1, price2, price3;
    QString stock;
};
QList<BrowseRow> browseProducts(BrowseFilter filter, const QString& text, int offset, int limit,
                                QString* error = nullptr);

} // namespace products
