#pragma once
// The consignment: goods lent to a salesperson, stored in the consignment copy of the document
// layout (header TLPED of tlpedc.Mdb, lines PEDIDO of pedidoc.Mdb). What the screen reads when it
// opens, the look-ups, the item entry with kits, the totals, the save that takes the goods out
// of stock and the deletion that brings them back (one transaction each), the position change,
// the clauses, the search and the print table. The stored consignment as loadConsignment() reads
// it is also what an order takes over when it converts a consignment.

#include "common/core/listfile.h"
#include "common/money.h"
#include "common/result.h"
#include "shell/core/company.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace frontdesk {

inline const QString kConsignmentHeaderFile = QStringLiteral("tlpedc.Mdb");
inline const QString kConsignmentLinesFile = QStringLiteral("pedidoc.Mdb");
inline const QString kDocumentHeaderTable = QStringLiteral("TLPED");
inline const QString kDocumentLinesTable = QStringLiteral("PEDIDO");
inline const QString kConsignmentPositionsFile = QStringLiteral("CON1.mdb");
inline const QString kConsignmentClausesFile = QStringLiteral("CON2.mdb");
inline const QString kKitFile = QStringLiteral("KIT.Mdb");
inline const QString kDocumentPrintFile = QStringLiteral("IMPEDI.Mdb");
inline constexpr int kDocumentNumberWidth = 5;
inline const lists::ListFile kConsignmentPositions{QStringLiteral("CON1.mdb"), QStringLiteral("A1"), QStringLiteral("A1")};
inline const QString kKitCode = QStringLiteral("KIT");

inline const QString kConsigneeRequired = QStringLiteral("O campo [Nome/Razão Social], não pode ficar em branco.");
inline const QString kDocumentAlreadyStored = QStringLiteral("Este documento já foi incluido.");
inline const QString kConsignmentSaved = QStringLiteral("Inclusão realizada com sucesso.");
inline const QString kConsignmentDeleted = QStringLiteral("Exclusão realizada com sucesso.");
inline const QString kOrderNotFound = QStringLiteral("Pedido não localizado.");
inline const QString kDocumentNotFound = QStringLiteral("Documento não localizado.");
inline const QString kPositionChanged = QStringLiteral("Alteração da posição realizada com sucesso.");
inline const QString kClausesSaved = QStringLiteral("Cláusulas gravadas.");
inline const QString kConsignmentStoredNoRemoval = QStringLiteral(
    "Consignação já foi registrada, para poder alterar os produtos da mesma, clique antes em [Apagar].");
inline const QString kAskRegisterProduct =
    QStringLiteral("Produto não encontrado no estoque, deseja incluir o mesmo no cadastro?");
inline const QString kAskDeleteDocument = QStringLiteral("Deseja realmente apagar este documento?");

// The header fields of the screen, named as the line columns that store them.
QStringList consignmentHeaderFields();   // A1 A3 A4 A6 A9 A11 A12 A13 A19 A22 A24 A25 A36 A39 A41 ... A45 IP

// One row of the item grid as shown: quantity, code, description, unit, unit price, subtotal,
// commission, IPI %. A kit is a row with code "KIT" followed by its component rows.
struct ConsignmentLine {
    QString quantity, code, description, unit, price, subtotal, commission, ipi;
    bool component = false;
    QStringList cells() const { return {quantity, code, description, unit, price, subtotal, commission, ipi}; }
};

struct ConsignmentSheet {
    QString number;                  // NP
    QMap<QString, QString> fields;   // header fields by name ("A1", "A3" as dd/MM/yyyy, ...)
    QList<ConsignmentLine> lines;
};

// ---- opening
struct ConsignmentOpening {
    QStringList positions;   // A22's list (CON1)
    QStringList clauses;     // CC1 ... CC8 (CON2); eight texts
    QString clausesError;    // why the clauses could not be read (also in errors)
    QStringList sellers;     // A1's list (SALA.X2 by name)
    QString rate;            // DR: "###,##0.00", empty when there is none
    QString number;          // NP: the number proposed for a new consignment
    QStringList errors;
};
ConsignmentOpening openConsignment();
// The number a new consignment is offered: the greatest stored plus one, "00001" first.
QString proposedConsignmentNumber(QString* error = nullptr);
// "7" -> "00007"; a text without digits stays as typed.
QString consignmentNumberText(const QString& typed);

// ---- look-ups (field map: screen field -> text; fields not in the map stay as they are)
// The seller of that name (SALA): A4 A6 A25 A24 A9 A11 A12 A13; empty when none.
QMap<QString, QString> sellerContact(const QString& name);
// The customer whose CPF (field "A24") or phone ("A4") equals the text: A1 A4 A6 A9 A11 A12 A13
// A24 A25; empty when none. *error is the message of a read that failed.
QMap<QString, QString> customerContact(const QString& field, const QString& text, QString* error = nullptr);

// A product of the entry line: by code or barcode, or by description.
struct ConsignmentProduct {
    bool found = false;
    QString code, description, unit, stock, ipi, commission;
    std::optional<QString> price;   // P6 as shown; nullopt: the currency gives none, P6 stays
    QString error;
};
ConsignmentProduct consignmentProduct(const QString& typed, const QString& table, const QString& rate);
ConsignmentProduct consignmentProductByDescription(const QString& description, const QString& table,
                                                   const QString& rate);
// P6 of a product: the price of the table, in reais or times the rate as shown.
std::optional<QString> consignmentPrice(const QString& table, const QString& currency, const std::optional<Money>& e22,
                                        const std::optional<Money>& e18, const std::optional<Money>& e10,
                                        const QString& rate);

struct KitRow {
    QString code, description;
    double quantity = 0;
    std::optional<Money> value;        // K4, in dollars
    std::optional<double> commission;  // COMI
};
// The components of the kit of that name (letter case not counted), in stored order.
std::optional<QList<KitRow>> kitRows(const QString& name, QString* error = nullptr);
// The kit names (each once, by name; letter case not counted).
std::optional<QStringList> kitNames(QString* error = nullptr);
// The description box of a document's item line: pages of the product descriptions (as
// products::descriptionsPage gives them) followed by the kit names (rows {name, "", "KIT"}).
std::optional<QList<QStringList>> descriptionsAndKitsPage(const QStringList* after, int count,
                                                          QString* error = nullptr);
// Its type-ahead: the first description, else the first kit name, starting with the text.
QString descriptionOrKitStartingWith(const QString& prefix);
// P6 of a kit: the rate as shown times K4.
QString kitPrice(const QList<KitRow>& kit, const QString& rate);

// ---- the entry line
struct ConsignmentEntry {
    QString quantity, code, description, unit, price, ipi, commissionPct;   // P1 P2 P3 P4 P6 IPI C1
};
enum class EntryOutcome { Added, NeedQuantity, Nothing };
struct EntryResult {
    EntryOutcome outcome = EntryOutcome::Nothing;
    QList<ConsignmentLine> lines;   // the product line, or the kit line and its components
};
// The lines leaving P6 adds (kit: the rows of kitRows() for P3).
EntryResult makeEntryLines(const ConsignmentEntry& e, const QList<KitRow>& kit = {});

// kAskRegisterProduct answered Yes: the added line's product (code, description, unit, price)
// goes into the product registry in its own transaction; a code registered meanwhile is left.
db::Result registerLineProduct(const ConsignmentLine& line);

// The rows a double click takes out: the row, and a kit's component rows with it; none for a
// component row alone.
QList<int> rowsToRemove(const QList<ConsignmentLine>& lines, int row);
// Marks the component rows (rows read back).
void markComponents(QList<ConsignmentLine>& lines);

// ---- totals
struct ConsignmentTotals {
    QString pieces;     // PC
    QString products;   // TL and A39, "###,##0.00"
    QString discount;   // A42, plain
    QString surcharge;  // A44, plain
    QString total;      // A45, "###,##0.00"
};
// After a line is added or removed: pieces and products from the lines (component rows count in
// neither), discount and surcharge from their percentages, then the total.
ConsignmentTotals consignmentTotals(const QList<ConsignmentLine>& lines, const QString& discountPct,
                                    const QString& surchargePct, const QString& ipi);
// Entering IP: the IPI of every line, "###,##0.00".
QString ipiTotal(const QList<ConsignmentLine>& lines);
// Leaving IP: A39 + IP.
QString totalWithIpi(const QString& products, const QString& ipi);
// Leaving A41: A42 and A45.
struct DiscountStep {
    QString discount, total;
};
DiscountStep leaveDiscount(const QString& products, const QString& discountPct, const QString& ipi,
                           const QString& surcharge);
// Leaving A43: nullopt when the percentage is zero; else A44 and A45.
struct SurchargeStep {
    QString surcharge, total;
};
std::optional<SurchargeStep> leaveSurcharge(const QString& products, const QString& surchargePct,
                                            const QString& discount, const QString& ipi);

// ---- stored consignments
// Whether TLPED holds the number; nullopt when it could not be read.
std::optional<bool> consignmentStored(const QString& number, QString* error = nullptr);

struct LoadedConsignment {
    bool stored = false;      // the header is there
    ConsignmentSheet sheet;   // header fields from the first line (also A46, A47, COMBO2), lines in order
    QString error;            // the files could not be read
};
LoadedConsignment loadConsignment(const QString& number);

enum class ConsignmentRefusal { None, NoConsignee, AlreadyStored, NotFound, Failed };
struct ConsignmentSaved {
    db::Result result;
    ConsignmentRefusal refusal = ConsignmentRefusal::None;
    QString number;   // the number stored
    QString notice;   // the proposed number was taken meanwhile
};
// >Grava. proposed: the number on the screen is the one offered for a new consignment (not
// loaded or saved): taken meanwhile, the save moves to the next. A number already stored is
// otherwise refused. Header, lines and stock in one transaction.
ConsignmentSaved saveConsignment(const ConsignmentSheet& sheet, bool proposed);
// >Apaga (after the question): the stock back, the header and the lines, in one transaction.
ConsignmentSaved deleteConsignment(const QString& number);
// < Altera: TIPO of the header and A22 of every line.
ConsignmentSaved changeConsignmentPosition(const QString& number, const QString& position);

// ---- lists of the screen
QStringList consignmentPositions(QString* error = nullptr);
QStringList consignmentClauses(QString* error = nullptr);
db::Result saveConsignmentClauses(const QStringList& clauses);

// ---- search
enum class ConsignmentSearch { Period, Seller, Position };
struct ConsignmentFound {
    QList<QStringList> rows;   // Data, Número, Vendedor, Posição, Peças, Valor, Acerto
    QString total;             // TL: "0" when none, else "###,###.00"
    QString error;
};
ConsignmentFound searchConsignments(ConsignmentSearch kind, const QDate& from, const QDate& to,
                                    const QString& text = {});

// ---- print
struct ConsignmentPrint {
    ConsignmentSheet sheet;     // the screen as it stands
    QStringList clauses;        // CC1 ... CC8
    QString title;              // TT
    QString date;               // the dialog's A3 (dd/MM/yyyy)
    shell::Company company;     // the dialog's company fields
};
// Refuses a consignment that is not stored ("Documento não localizado.", nothing written);
// otherwise refills this station's rows of the print table.
db::Result fillConsignmentPrint(const ConsignmentPrint& p);
// The print table's company lines.
QString printPhone(const shell::Company& c);
QString printAddress(const shell::Company& c);
QString printCity(const shell::Company& c);

} // namespace frontdesk
