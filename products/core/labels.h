#pragma once
// Price labels (BARRA.Mdb, its copy BARRA2X.Mdb, the margins of MARGEM.Mdb), the register of
// numbered labels of the stock movement (barra2.mdb) and the shipping labels (the sender of
// ETIQUE.Mdb, the label row of ETI.Mdb).

#include "common/core/printerport.h"
#include "common/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace products {

inline const QString kMarginFile = QStringLiteral("MARGEM.Mdb");
inline const QString kSenderFile = QStringLiteral("ETIQUE.Mdb");
inline const QString kShippingFile = QStringLiteral("ETI.Mdb");

// ---- price labels

// What "< LANÇA" reads off the screen.
struct LabelRequest {
    QString code;         // E1
    QString description;  // E3
    QString price;        // E22, as typed
    QString count;        // NN, as typed
    QString shopName;     // the company name
};
// The number of labels a typed NN gives: its whole part (the stock entry counts so); a text that
// is no number gives 0.
int labelsOf(const QString& typed);
// NN as "< LANÇA" settles it: not a number or blank -> "00".
QString settledLabelCount(const QString& typed);
// A price text as the grid and the port line show it ("###,##0.00"); a text that is no number as
// it stands.
QString labelPrice(const QString& typed);

// Adds labelsOf(count) rows to BARRA, each CODIGO "*code*", DES, VALOR as typed, NOME the shop;
// nothing when the code or description is empty. Returns how many were added.
struct LabelsAdded {
    db::Result result;
    int added = 0;
};
LabelsAdded addPriceLabels(const LabelRequest& r);

// "&Limpar": empties BARRA and BARRA2X in one transaction (the numbered register stays).
db::Result clearPriceLabels();

// The rows of BARRA in the order of CONTA: code as stored, description, price as stored.
struct PendingLabel {
    QString code, description, price;
};
std::optional<QList<PendingLabel>> pendingLabels(QString* error = nullptr);

// Code and price 1 of a product found by its code (price as the product screen shows it).
struct LabelProduct {
    QString description, price;
};
// nullopt when none or when it could not be read (*error set).
std::optional<LabelProduct> labelProduct(const QString& code, QString* error = nullptr);

// The stored margins of the 30-per-sheet layout without bars (whole millimetres as text).
struct LabelMargins {
    QString top, left, right;
};
LabelMargins labelMargins(QString* error = nullptr);
// Stores one margin ("M1", "M2" or "M3") into the single MARGEM row.
db::Result saveLabelMargin(const QString& field, const QString& value);

// The sheet layouts, by the button that prints them.
enum class LabelSheet { Plain60, Bars60, Plain30, Bars30 };
QString sheetLayout(LabelSheet s);  // "BARRA", "BAx1", "BAx", "BAxx"

// The printer-port line of three labels of one product: ESC SI, the code at column 7, the price
// at 38, the code at 49, the price at 81, the code at 92, the price at 123 (the two control bytes
// count as columns 1 and 2); then a line of ESC SI and one blank.
printerport::Document portLabelLine(const QString& code, const QString& price);

// ---- the register of numbered labels (barra2.mdb)

struct NumberedLabel {
    QString code, description, document, number;
};
// Labels whose number begins with the typed text (taken as plain text), in number order, after
// the number `after` (empty: from the start), at most count.
std::optional<QList<NumberedLabel>> numberedLabels(const QString& prefix, const QString& after, int count,
                                                   QString* error = nullptr);
// "Atualiza": every number that is a whole number gets leading zeros up to seven digits; other
// texts stay. One transaction: when two labels would end with one number nothing changes.
db::Result padLabelNumbers();
// The "0000000" form of a label number: digits only -> padded; anything else unchanged.
QString paddedLabelNumber(const QString& number);

// ---- shipping labels

struct Sender {
    QString lines[4];
};
Sender loadSender(QString* error = nullptr);

// The recipient's address lines from the customer whose name equals the text (nullopt when there
// is none): street line A9 A10 A11, city line A12 A13, CEP A14, joined by single blanks.
struct RecipientAddress {
    QString street, city, cep;
};
// nullopt when none or when it could not be read (*error set).
std::optional<RecipientAddress> recipientAddress(const QString& name, QString* error = nullptr);

// A shipping label: R1..R4, R9, R10 as the print writes them.
struct ShippingLabel {
    QString r1, r2, r3, r4, r9, r10;
};
// Replaces this station's label row of ETI with the label (tag rows of the orders and other
// stations' labels stay). With rememberSender, the four sender lines are also stored in ETIQUE
// (the sender print), in the same transaction.
db::Result writeShippingLabel(const ShippingLabel& label, bool rememberSender);

} // namespace products
