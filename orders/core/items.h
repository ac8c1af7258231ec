#pragma once
// What an order or budget holds besides its customer: the item lines (products, and kits followed
// by their component rows), the totals panel and, for an order, the receipts plan. One plain
// struct with its rules as functions; the screens show it, the saves store it and the loads,
// conversions and prints fill or read it.

#include "common/money.h"
#include "common/result.h"
#include "frontdesk/core/consignment.h"
#include "products/core/documentitem.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orders {

inline const QString kKitCode = QStringLiteral("KIT");
inline const QString kPurchaseOrder = QStringLiteral("ORD.COMPRA");
inline const QString kSalesOrder = QStringLiteral("PEDIDO");
inline const QString kProposal = QStringLiteral("PROPOSTA");
inline const QString kToCash = QStringLiteral("CAIXA");
inline const QString kToAccounts = QStringLiteral("CONTAS");
inline const QString kAskRegister =
    QStringLiteral("Produto não encontrado no estoque, deseja incluir o mesmo no cadastro?");
inline const QString kOrderStoredNoTakeBack = QStringLiteral(
    "Este Pedido já foi incluido, para poder alterar os produtos do mesmo, clique antes em [Extorno].");
inline const QString kItemsZeroed = QStringLiteral("Itens zerados");
inline const QString kNeedInstalments = QStringLiteral("Digite o número de parcelas antes.");
inline const QString kAskDeleteReceipt = QStringLiteral("Deseja apagar este lançamento?");

// One row of the item grid as shown: quantity, code, description, unit, unit price, subtotal,
// commission, IPI %.
struct ItemLine {
    QString quantity, code, description, unit, price, subtotal, commission, ipi;
    bool component = false;   // a kit's component row (its own colour; counts in no total)
    QStringList cells() const { return {quantity, code, description, unit, price, subtotal, commission, ipi}; }
    static ItemLine fromCells(const QStringList& cells);
};

// The totals panel and the running counts under the grid, as the fields show them.
struct Totals {
    QString pieces = QStringLiteral("0");          // PC
    QString items = QStringLiteral("0,00");        // TL
    QString products = QStringLiteral("0,00");     // A39
    QString ipi = QStringLiteral("0,00");          // IP
    QString discountPct = QStringLiteral("0,00");  // A41
    QString discount = QStringLiteral("0,00");     // A42
    QString surchargePct = QStringLiteral("0,00"); // A43
    QString surcharge = QStringLiteral("0,00");    // A44
    QString total = QStringLiteral("0,00");        // A45
    QString commissionPct = QStringLiteral("0,00");// A46
    QString commission = QStringLiteral("0,00");   // A47
};

// One row of the receipts grid: due date, type, document, destination, amount.
struct Receipt {
    QString due, type, document, destination, amount;
    QStringList cells() const { return {due, type, document, destination, amount}; }
    static Receipt fromCells(const QStringList& cells);
};

struct DocumentBody {
    QList<ItemLine> lines;
    Totals totals;
    QList<Receipt> receipts;
};

// ---- amounts as the fields hold them
// A field's amount: empty is zero; nullopt when it does not read.
std::optional<Money> fieldAmount(const QString& text);
// A grid cell's amount: what does not read counts as zero.
Money cellAmount(const QString& text);
// The plain decimal text of an amount, up to four places ("54,3", "3,3297", "100").
QString plainAmount(const Money& m);

// ---- item entry
// The entry row: P1 P2 P3 P4 P6 IPI C1.
struct ItemEntry {
    QString quantity, code, description, unit, price, ipi, commissionPct;
};

// The price a looked-up product puts into P6 (plain text), or nullopt when P6 keeps what it held:
// the table's price (E22, E18, E10), or the final cost on a purchase order; a dollar price times
// the rate as shown, kept to four places; any currency but "REAL" and "DÓLAR" gives none.
std::optional<QString> itemPrice(const products::DocumentProduct& p, const QString& table, const QString& type,
                                 const QString& rate);

// What a look-up writes into the entry row.
struct ItemLookUp {
    bool found = false;
    bool kit = false;
    QString code, description, unit, stock, ipi, commissionPct;
    std::optional<QString> price;   // nullopt: P6 stays
    QString error;                  // a read that failed
};
// Leaving P2: by code, else by barcode (the code replaces it).
ItemLookUp lookUpItemByCode(const QString& typed, const QString& table, const QString& type, const QString& rate);
// Leaving P3: the first product of that description, then a kit of that name (which wins: code
// "KIT", unit "CONJ", the kit's price).
ItemLookUp lookUpItemByDescription(const QString& description, const QString& table, const QString& type,
                                   const QString& rate);

enum class Launch { Added, NeedQuantity, Nothing, BadPrice, BadQuantity };
struct Launched {
    Launch outcome = Launch::Nothing;
    bool kit = false;
    QString error;   // the kit could not be read
};
// " Lança": the line (or the kit row and its components) appended, the totals recomputed.
// NeedQuantity: P1 is empty; Nothing: quantity "0" or no code or description; BadPrice /
// BadQuantity: the price or quantity does not read (nothing added).
Launched launchItem(DocumentBody& body, const ItemEntry& entry, const QString& rate);
// The kit launch with the kit's rows already read (tests and conversions).
Launched launchItem(DocumentBody& body, const ItemEntry& entry, const QList<frontdesk::KitRow>& kit);

// Double click: the row's cells back into the entry row (P1 P2 P3 P4 P6), the row removed with a
// kit's component rows, the totals recomputed. nullopt for a row that is not there.
std::optional<ItemEntry> takeBackItem(DocumentBody& body, int row);

// Whether a code names a registered product (the registration question follows a No).
std::optional<bool> productRegistered(const QString& code, QString* error = nullptr);
// Yes to the registration question: the short product row (CODIGO, E4 today, E5, E6, E22,
// E23 "REAL", E26 the supplier) in its own transaction; a code registered meanwhile is left.
db::Result registerItemProduct(const ItemLine& line, const QString& supplier);
// "Ver obs. produto": the notes E27 of the product of that code; nullopt when none.
std::optional<QString> productNotes(const QString& code, QString* error = nullptr);

// "Zera vlr. itens": unit prices and subtotals "0,00"; the totals stay.
void zeroItemValues(DocumentBody& body);

// ---- totals
// A39, TL and PC from the lines (component rows count in none), IP from the lines, then the
// discount, surcharge and total: what a launch and a take-back do.
void recomputeTotals(DocumentBody& body);
// PC and TL of a loaded or converted document, from every line as it reads (a component's
// quantity counts too: nothing in the stored lines tells it from the others); the document keeps
// its stored totals.
void recountItems(DocumentBody& body);
// Entering IP: the IPI of every line, rounded to centavos line by line.
QString ipiTotal(const QList<ItemLine>& lines);
// A45 = A39 − A42 + IP + A44 ("###,##0.00").
void setTotal(Totals& t);
// Leaving A41 / A43: the value from its percentage (an empty percentage becomes "0,00"), then
// the total. A percentage that does not read changes nothing.
void leaveDiscount(Totals& t);
void leaveSurcharge(Totals& t);
// Leaving IP: empty becomes "0,00", then the total.
void leaveIpi(Totals& t);
// Leaving A46 (and, on an order, entering A45): "0" keeps the sum of the line commissions;
// anything else that reads gives A45 × A46 / 100.
void leaveCommissionPct(Totals& t);

// ---- receipts plan
// "< Lança" beside X5: one row, the document joined to "/" and the number.
Receipt receiptRow(const QDate& due, const QString& type, const QString& document, const QString& destination,
                   const Money& amount, const QString& number);
// Leaving DD1: TLX / DD1 ("###,##0.00"); empty when DD1 is empty or 0.
QString instalmentValue(const QString& total, const QString& count);
// "< Lança" beside DD2: count rows 30 days apart from the first due date, each document the
// instalment's number, the typed document, "/" and the number. When the value is the computed
// instalment of the total the last row takes the difference of centavos, so the rows add up to
// the total. Empty when count is empty or 0.
QList<Receipt> instalments(const QDate& first, int count, const QString& type, const QString& document,
                           const QString& destination, const Money& value, const Money& total,
                           const QString& number);
// TLX2: the sum of the amounts (a cell that does not read counts as zero).
QString receiptsTotal(const QList<Receipt>& receipts);

// ---- stock-entry hand-off
// The rows ENTRADA receives: quantity, code, description, unit price, subtotal, "NÃO".
QList<QStringList> stockEntryRows(const QList<ItemLine>& lines);

} // namespace orders
