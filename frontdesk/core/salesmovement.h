#pragma once
// What the counter sold in a period, read from the sale table: totals by seller with commission
// and by payment form, the lines with cost and result, the sales one by one, the ranking of the
// products by quantity, the lines of one seller or one customer, and the per-product sheet of the
// sales ranking screen with its cost from the product registry. Also the rows of their prints.

#include "common/money.h"
#include "common/result.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace frontdesk {

inline const QString kMovementPrintFile = QStringLiteral("Rela14.MDB");
inline const QString kMovementPrintTable = QStringLiteral("Rela14");

struct SellerTotal {
    QString seller;
    Money value;                    // total1 of each of the seller's sales in the period, once
    std::optional<Money> commission;  // none without a SALA row with a rate
};
struct FormTotal {
    QString form;
    Money value;
};
struct MovementLine {
    QString number, code, description;
    double quantity = 0;
    Money unit, cost;               // an empty cost counts as 0
    Money total() const { return unit * quantity; }
    Money totalCost() const { return cost * quantity; }
    Money result() const { return total() - totalCost(); }
};
struct MovementLines {
    QList<MovementLine> lines;      // in description order
    Money sale, cost;               // K1, K2: line values before discount and surcharge
    Money result() const { return sale - cost; }  // K3
};
struct MovementSale {
    QDate date;
    QString number, customer, seller;
    Money total;
    QString form;
};
struct RankedProduct {
    double quantity = 0;
    QString code, description;
};
struct Movement {
    QList<SellerTotal> sellers;     // every seller of the table, whatever the date, by name
    Money sellersTotal, commissionTotal;  // t1, T3
    QList<FormTotal> forms;         // every payment form of the table, by name
    Money formsTotal;               // T2
    MovementLines lines;
    QList<MovementSale> sales;      // by date, then customer
    QList<RankedProduct> ranking;
};

// The movement search of a period (both days included).
std::optional<Movement> salesMovement(const QDate& from, const QDate& to, QString* error = nullptr);

// "< Ver >": the period's lines whose seller, or customer, is exactly the name given.
enum class LinesBy { Seller, Customer };
std::optional<MovementLines> movementLinesOf(LinesBy by, const QString& name, const QDate& from, const QDate& to,
                                             QString* error = nullptr);

// The quantities sold per product code in the period, the largest first; a code sold under
// several descriptions is one row (the first description in order) with the whole quantity.
std::optional<QList<RankedProduct>> productRanking(const QDate& from, const QDate& to, QString* error = nullptr);

// Grid cells as the screens show them.
QStringList sellerCells(const SellerTotal& s);   // "Vendedor", "Valor", "Comissão"
QStringList formCells(const FormTotal& f);       // "Forma de pagamento", "Valor"
QStringList lineCells(const MovementLine& l);    // the nine columns of the lines grid
QStringList saleCells(const MovementSale& s);    // "Data", "Número", "Cliente", "Vendedor", "Valor", "Forma de pagamento"
QStringList rankCells(const RankedProduct& p);   // quantity "00000", code, description
QString quantityText(double quantity);           // "3", "2,5"

// The items print: one row per lines grid row (its cells as shown); the period as shown.
db::Result fillItemsPrint(const QString& from, const QString& to, const QList<QStringList>& lineRows);
// The products-sold print: one row per ranking grid row (its cells as shown).
db::Result fillProductsSoldPrint(const QString& from, const QString& to, const QList<QStringList>& rankRows);

// The payment-form summary as printed lines: the grid's rows (name, value as shown), its total as
// shown, the logged user and the moment of the print.
QStringList paymentSummaryLines(const QList<QStringList>& formRows, const QString& total, const QString& user,
                                const QDateTime& now);

// ---------------------------------------------------------------- sales ranking screen (Prod)

struct ProductSale {
    double quantity = 0;
    QString code, description;
    Money cost;                     // E19 of the product
    Money price;                    // unit price of the sale
    Money totalCost() const { return cost * quantity; }
    Money totalSale() const { return price * quantity; }
    Money result() const { return totalSale() - totalCost(); }
};
struct ProductSales {
    QList<ProductSale> rows;        // per code, unit price and description, products still registered
    Money cost, sale;               // t1, T2
    Money result() const { return sale - cost; }  // T3
    QList<RankedProduct> ranking;   // every product sold, registered or not
};
std::optional<ProductSales> productSales(const QDate& from, const QDate& to, QString* error = nullptr);
// "Qtda.", "Código", "Produto", "Vlr. Custo", "Tot. Custo", "Vlr. Venda", "Tot. Venda", "Resultado".
QStringList productSaleCells(const ProductSale& p);
// Its print: this station's rows of Rela14 refilled with the sheet of the period, in one
// transaction; *rows says how many.
db::Result fillProductSalesPrint(const QDate& from, const QDate& to, int* rows = nullptr);

} // namespace frontdesk
