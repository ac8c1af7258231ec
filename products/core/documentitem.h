#pragma once
// Product reads of the item entry of documents (consignments, and orders and budgets later): a
// typed code (code, then barcode), a chosen description, and the code and description lists read
// a page at a time in description order.

#include "common/money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace products {

struct DocumentProduct {
    QString code, description, unit, currency;
    QString stock;                                 // E30 as text, empty when never filled
    QString ipi, commission;                       // E15 and E17 as plain numbers, empty when never filled
    std::optional<Money> price1, price2, price3;   // E22, E18, E10
    std::optional<Money> cost;                     // E19, the final cost (purchase orders)
    QString notes;                                 // E27
};
// By code, else by barcode (letter case not counted); nullopt when neither, *error set when the
// file cannot be read.
std::optional<DocumentProduct> documentProductByCode(const QString& typed, QString* error = nullptr);
// The first product whose description equals the text (letter case not counted).
std::optional<DocumentProduct> documentProductByDescription(const QString& description, QString* error = nullptr);

// Pages of the description list (one cell per row, then the hidden code the next page starts
// after) and of the code list (the code, then the hidden description), both in description order.
std::optional<QList<QStringList>> descriptionsPage(const QStringList* after, int count, QString* error = nullptr);
std::optional<QList<QStringList>> codesPage(const QStringList* after, int count, QString* error = nullptr);
// The same two pages over the products of one group (E26, letter case not counted).
std::optional<QList<QStringList>> groupDescriptionsPage(const QString& group, const QStringList* after, int count,
                                                        QString* error = nullptr);
std::optional<QList<QStringList>> groupCodesPage(const QString& group, const QStringList* after, int count,
                                                 QString* error = nullptr);
QString groupDescriptionStartingWith(const QString& group, const QString& prefix);
// Pages of the codes in code order.
std::optional<QList<QStringList>> codesInCodeOrderPage(const QStringList* after, int count, QString* error = nullptr);
QString descriptionStartingWith(const QString& prefix);
QString codeStartingWith(const QString& prefix);

} // namespace products
