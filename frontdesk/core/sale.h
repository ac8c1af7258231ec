#pragma once
// The counter sale up to its save: what the screen shows at opening, the product look-up on
// leaving the code box, the line added on leaving the quantity box, the customer look-up, the
// closing values (total, balance, change) and the instalment schedule. Plain values in and out;
// the screen only shows them.

#include "common/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace frontdesk {

inline const QString kTable1 = QStringLiteral("TABELA 1");
inline const QString kTable2 = QStringLiteral("TABELA 2");
inline const QString kTable3 = QStringLiteral("TABELA 3");
inline const QString kWalkIn = QStringLiteral("CONSUMIDOR FINAL");
inline const QString kNoStock = QStringLiteral("Atenção produto sem estoque.");
inline const QString kBlockedCustomer =
    QStringLiteral("Atenção este cliente está bloqueado para novas compras, favor verificar.");

// What the screen reads when it opens (and keeps while open).
struct SaleOpening {
    QStringList sellers;       // K12's list, SALA.X2 in name order
    QStringList paidIn;        // K7's list, VENTP
    QStringList forms;         // K1's list, payment form names in name order
    QString firstForm;         // K1's text: the first form
    QString firstFormToCash;   // CK8: the first form's k8
    QString rate;              // DR: the exchange rate "###,##0.00", empty when there is none
    QString companyName, companyPhone, companyAddress, companyCity;  // P1 ... P4
    QString salesLowerStock;   // X2X: the company record's x2
    QString stockRule;         // XX3: the company record's x3
    QStringList errors;        // files that could not be read
};
SaleOpening openSale();

// A product found on leaving the code box.
struct ProductHit {
    bool found = false;
    bool byBarcode = false;
    QString code;          // C1: the product's code (a barcode is replaced by it)
    QString description;   // A1
    QString price;         // A3: empty when the table or currency gives none
    QString stock;         // EE: E30 as text, empty when the field is empty
    QString location;      // E24
    QString photo;         // XX: E29
    QString icms;          // XX1: E15
    QString taxSituation;  // XX2: the product's tax situation (CST)
    bool outOfStock = false;  // refused: the company refuses products without stock and this has none
    QString error;         // the file could not be read
};
// Code, then barcode, then supplier code (letter case not counted). rate is DR as shown;
// refuseWithoutStock is the company record's x3 being "NÃO".
ProductHit lookUpProduct(const QString& typed, const QString& table, const QString& rate, bool refuseWithoutStock);

// A3 for a product: the price field of the table, in reais or converted at the rate as shown
// (rounded to centavos). Empty for an unknown table or currency. Stored prices are money
// values; null = empty.
QString priceFor(const QString& table, const QString& currency, const std::optional<Money>& e22,
                 const std::optional<Money>& e18, const std::optional<Money>& e10, const QString& rate,
                 bool byBarcode);
// Whether a stock quantity (E30 text; empty = never filled) counts as none: whole part zero or less.
bool withoutStock(const QString& stock);

// Money as a plain number with a decimal comma and no trailing zeros ("52,5", "10", "1234,56").
QString plainNumber(const Money& m);

// One line of the sale as the grid shows it, newest first.
struct SaleLine {
    QString quantity;      // as typed in C2
    QString code;
    QString description;
    Money unitPrice;
    Money subtotal;        // unitPrice x quantity
    QString icms;          // shown only, never stored
    QString taxSituation;  // shown only, never stored
    bool stored = false;   // read back from a saved sale

    QString unitPriceText() const;   // "###,###.00"; "###,##0.00" for a stored line
    QString subtotalText() const;    // "###,###.00"; "###,##0.00" for a stored line
};

// The entry boxes when the quantity box is left.
struct LineEntry {
    QString code, description, price, quantity, icms, taxSituation, stock;
};
enum class LineOutcome {
    Added,          // line made
    ZeroQuantity,   // "0": the entry is cleared, back to the code box
    NoCode,         // no code: the quantity becomes "0", back to the code box
    Incomplete,     // empty quantity or description: nothing added
    NoPrice,        // the price or the quantity cannot be read: nothing added
    OutOfStock,     // the company refuses products without stock
};
struct LineResult {
    LineOutcome outcome = LineOutcome::Incomplete;
    SaleLine line;
};
LineResult makeLine(const LineEntry& entry, bool refuseWithoutStock);

// The items' total.
Money linesTotal(const QList<SaleLine>& lines);

// Total of the sale: subtotal less the discount plus the surcharge, each taken on the
// subtotal, in percent or in reais. nullopt when either text cannot be read as a number (an
// empty text counts as zero).
std::optional<Money> saleTotal(const Money& subtotal, const QString& discount, const QString& surcharge, bool percent);

// Balance (still owed) and change of an amount paid against the total.
struct PaidSplit {
    Money balance, change;
};
PaidSplit splitPaid(const Money& total, const Money& paid);

// The instalment schedule: count instalments of balance / count rounded to centavos, the last
// taking the rounding difference, due on first and every 30 days after; none when nothing is owed.
struct Instalment {
    int number = 0;
    QDate due;
    QString document;
    Money value;
    QString form;
};
QList<Instalment> buildInstalments(const Money& balance, int count, const QDate& first, const QString& form);

// First due date of a payment form chosen today: today plus its days, or nullopt when it gives none.
std::optional<QDate> firstDueDate(const QString& days, const QDate& today);

// The customer of a name (letter case not counted).
struct CustomerHit {
    bool found = false;
    QString code;       // cdcli
    QString document;   // R2: CNPJ, else CPF
    QString phone;      // R3
    bool blocked = false;
    QString error;      // the read failed: not "no such customer"
};
CustomerHit customerByName(const QString& name);
// The names of the registry a page at a time, in order of name (see registries::customerNamesPage:
// the name, then hidden cells where the next page starts), and the first name starting with a
// typed text: the sale's name box completes from the registry without a copy of every name.
std::optional<QList<QStringList>> customerNamesPage(const QStringList* after, int count, QString* error = nullptr);
QString customerNameStartingWith(const QString& prefix);

} // namespace frontdesk
