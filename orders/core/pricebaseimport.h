#pragma once
// The supplier's fixed-column price file read into the price base (bs, bsg) and, on request, into
// the product registry as dollar-priced products: one transaction, all stored or nothing.

#include "common/money.h"
#include "common/result.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>

namespace orders {

inline const QString kImportKits = QStringLiteral("MÓDULO KITS");
inline const QString kImportKitsAndProducts = QStringLiteral("MÓDULOS KITS E PRODUTOS");
inline const QString kAskReadPriceFile = QStringLiteral("Deseja fazer a leitura do arquivo texto?");

// One item line of the file, columns counted from 1.
struct PriceFileItem {
    QString code;         // 5–10: the number its digits form, without leading zeros
    QString description;  // 14–69, blanks kept
    QString group;        // 14–17
    Money price;          // dollars: 73–79 whole, 81–82 cents
};
enum class PriceFileLine { Item, Skipped, Unreadable };
// Skipped: a digit in column 10 (not an item) or a blank line; Unreadable: no code, or a price
// that does not read (columns missing or holding other than digits and blanks).
PriceFileLine readPriceFileLine(const QString& line, PriceFileItem* item);

struct PriceImportSettings {
    double margin = 0;              // A46, % over the cost
    Money rate;                     // dr, reais per dollar
    double margin1 = 0, margin2 = 0, margin3 = 0;   // V1, V2, V3
    bool products = false;          // TP is "MÓDULOS KITS E PRODUTOS"
    QDate today;
};
struct PriceImportDone {
    db::Result result;
    int items = 0;      // P5: the item lines read
    int unreadable = 0; // lines skipped because they did not read
    int productsAdded = 0, productsUpdated = 0;
};
// Empties the base and its groups and fills them from the file's bytes (Windows-1252, CR LF);
// with products, writes each item through products::writeSupplierProduct. progress(items) is
// called now and then while reading.
PriceImportDone importPriceFile(const QByteArray& bytes, const PriceImportSettings& settings,
                                const std::function<void(int)>& progress = {});
// "Operação realizada.", with the count of unread lines when there is one.
QString priceImportMessage(const PriceImportDone& done);

// The base row of an item: VV = price + price × margin / 100, VALOR = VV × rate.
Money priceBaseCost(Money price, double margin);

} // namespace orders
