#pragma once
// The tooling workshop's documents (quotes, service orders, purchase orders): the header in
// VENDA of osfe.mdb, the product lines in VEN1, the operation lines of the internal follow-up in
// DD, the list of positions (osp1.mdb), the lists by type, position and addressee, and the work
// table of the quote and receipt prints (IMVEN).

#include "common/core/listfile.h"
#include "common/money.h"
#include "common/result.h"
#include "common/snapshot.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace frontdesk {

inline const QString kToolingFile = QStringLiteral("osfe.mdb");
inline const QString kToolingTable = QStringLiteral("VENDA");
inline const QString kToolingLinesFile = QStringLiteral("VEN1.MDB");
inline const QString kToolingLinesTable = QStringLiteral("VEN1");
inline const QString kToolingOpsFile = QStringLiteral("DD.MDB");
inline const QString kToolingOpsTable = QStringLiteral("DD");
inline const QString kToolingPrintFile = QStringLiteral("IMVEN.mdb");
inline const QString kToolingPrintTable = QStringLiteral("IMVEN");
inline const lists::ListFile kToolingPositions{QStringLiteral("osp1.mdb"), QStringLiteral("A1"), QStringLiteral("A1")};
inline constexpr int kToolingNumberWidth = 4;

inline const QString kQuoteType = QStringLiteral("ORÇAMENTO");
inline const QString kServiceOrderType = QStringLiteral("ORD.SERVIÇO");
inline const QString kPurchaseOrderType = QStringLiteral("ORD.COMPRA");
inline const QString kToolingSaved = QStringLiteral("Operação confirmada.");

// The header fields kept as typed, by their column: A2 ... A16 and A20 (A6 as "dd/MM/yyyy").
const QStringList& toolingHeaderColumns();

struct ToolingProductLine {
    QString code;         // CD
    QString quantity;     // P1, digits
    QString description;  // P2
    Money unit;           // P3
    Money total;          // P4
};

struct ToolingOperation {
    QString quantity, description, operation, operatorName, start, end;  // D1 ... D6
    Money value;                                                         // D7
};

// The shop's lines X1 ... X3 of the screen, its prints and the operation lines.
struct ToolingShop {
    QString name, phones, address;
};

struct ToolingDocument {
    QString number;                  // A1
    QMap<QString, QString> header;   // A2 ... A16, A20
    QString total;                   // A21 as shown (the user may change it)
    QList<ToolingProductLine> products;
    QList<ToolingOperation> operations;
    QStringList notes;               // D8 ... D19, twelve texts
    ToolingShop shop;                // X1 ... X3, copied onto every operation line
    QString value(const QString& column) const { return header.value(column); }
};

// "7" -> "0007"; non-digits are dropped first; empty stays empty.
QString toolingNumberText(const QString& typed);
// The number a new document is shown with: one above the highest stored and the highest ever
// given ("0001" on none); a deleted document's number is never given again.
QString proposedToolingNumber();

// Leaving A1: the stored header (found), the product lines and the operation lines of a number.
// Lines are read whatever the header; the notes are those of the last operation line.
struct ToolingLoad {
    db::Result result;
    bool found = false;   // a header row has the number
    ToolingDocument document;
    Money linesTotal;     // the sum of the product lines' totals
    bool hasOperations = false;
};
ToolingLoad loadToolingDocument(const QString& number);
// What a later save compares the stored document with: the header, total, notes and both kinds
// of lines, as loaded or saved.
db::Snapshot toolingSnapshot(const ToolingDocument& d);

// A product line as "LANÇA" makes it: quantity × unit price. nullopt when the price is no amount.
std::optional<ToolingProductLine> toolingProductLine(const QString& code, const QString& quantity,
                                                     const QString& description, const QString& unitText);
// The total after adding or taking off a line ("0,00" for an empty total text); nullopt when the
// total text is no amount.
std::optional<Money> toolingTotal(const QString& totalText);

// The first required field left empty: its message, and the field's column.
struct ToolingMissing {
    QString column;
    QString message;
};
std::optional<ToolingMissing> missingToolingField(const ToolingDocument& d);

struct ToolingSaved {
    db::Result result;
    QString number;      // the number stored under
    QString renumbered;  // the notice when the number shown had been taken meanwhile
    db::Snapshot stored;               // the document as stored: the screen's next loaded one
    db::Stale stale = db::Stale::No;   // nothing written when not No
    db::WriteOutcome outcome() const { return {result, stale, number}; }
};
// One transaction over the three files: the header edited or added, the product and operation
// lines replaced. ownNumber: the number the document on the screen was loaded or saved under
// (empty for a new one); a new document takes the number shown when free, else the next, and
// never writes over another document. loaded: that document's snapshot as loaded or last saved;
// header and lines stored now that differ from it are written over only with overwrite, and a
// document deleted meanwhile is not stored again.
ToolingSaved saveToolingDocument(const ToolingDocument& d, const QString& ownNumber,
                                 const db::Snapshot* loaded = nullptr, bool overwrite = false);

// Deletes the header, product lines and operation lines of a number in one transaction; with
// loaded, only the document as loaded: changed or deleted meanwhile, nothing is deleted.
db::WriteOutcome deleteToolingDocument(const QString& number, const db::Snapshot* loaded = nullptr);

// The document list: every document, or those of a type (P1), of a position (P2) or of an
// addressee (P3), optionally of a type as well; texts compared without regard to case.
struct ToolingListFilter {
    QString type, position, addressee;
};
struct ToolingListRow {
    QString type, position, delivery, addressee, number, total;  // total "###,##0.00"
};
struct ToolingListSummary {
    db::Result result;
    int count = 0;
    Money total;
};
// A page of rows in number order after the number `after` (empty: from the first).
std::optional<QList<ToolingListRow>> toolingListPage(const ToolingListFilter& f, const QString& after, int count,
                                                     QString* error = nullptr);
ToolingListSummary toolingListSummary(const ToolingListFilter& f);

// The list of positions in order; the supplier names of a purchase order (CADA of FORNE.Mdb).
QStringList toolingPositions(QString* error = nullptr);
QStringList toolingSupplierNames(QString* error = nullptr);

// The addressee's contact data from the customer registry (name compared without regard to case).
struct ToolingAddressee {
    QString contact, street, district, city, state, phone, fax;
};
std::optional<ToolingAddressee> toolingAddressee(const QString& name);

// The product of a code: description and first sale price as shown.
struct ToolingProduct {
    QString description, price;
};
std::optional<ToolingProduct> toolingProduct(const QString& code);

// The shop's lines from the company record.
ToolingShop toolingShop();

// The quote and delivery receipt: this station's rows of IMVEN refilled with the document as the
// screen shows it, one row per product line.
db::Result fillToolingPrint(const ToolingDocument& d, const ToolingShop& shop);

} // namespace frontdesk
