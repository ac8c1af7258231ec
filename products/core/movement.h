#pragma once
// The stock movement document (table MOVI of Movi.Mdb, one row per item line with the header
// repeated): save with its stock, quotations and numbered labels; load, delete, stock zeroing, and
// the history: documents, lines with their totals, single-line deletion and the label search.

#include "common/db.h"
#include "common/money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace products {

inline const QString kMovementFile = QStringLiteral("Movi.Mdb");
inline const QString kMovementCodeFile = QStringLiteral("cm.mdb");
inline const QString kLabelFile = QStringLiteral("BARRA.Mdb");
inline const QString kNumberedLabelFile = QStringLiteral("barra2.mdb");
inline const QString kLabelCopyFile = QStringLiteral("BARRA2X.Mdb");

inline const QString kEntryType = QStringLiteral("ENTRADA");
inline const QString kExitType = QStringLiteral("SAÍDA");
inline const QString kLabelsYes = QStringLiteral("SIM");

inline const QString kMovementNoLines =
    QStringLiteral("Para movimentar o estoque, faça o lançamento do(s) produto(s) antes de confirmar.");
inline const QString kMovementNoSupplier = QStringLiteral("Para movimentar o estoque, selecione o fornecedor antes.");
inline const QString kMovementNoNumber = QStringLiteral("Para movimentar o estoque, digite o NºDoc. antes.");
inline const QString kMovementDuplicate = QStringLiteral("Esta entrada já foi confimada [Verifique].");
inline const QString kMovementNotFound = QStringLiteral("Movimentação não encontrada.");
inline const QString kLineNotFound = QStringLiteral("Lançamento não encontrado.");

// One item line as the grid shows it.
struct MovementLine {
    QString quantity;      // "2,5"
    QString code;
    QString description;
    QString unitCost;      // the cost it came from, up to four places ("11,1111"); shown "1.234,56"
    QString subtotal;      // "1.234,56" or ",50"
    QString labels;        // "SIM" or "NÃO"
};

// The document as the screen holds it: every value as the text of its box.
struct Movement {
    QString type;          // A1
    QString supplier;      // a2
    QString number;        // A3
    QString date;          // A4, dd/MM/yyyy
    QString street, city, state;   // A11, A13, A14
    QString movementCode;  // A15
    QString freight, ipi, icms, total;   // V1, V2, V3, TTLL
    QList<MovementLine> lines;
    QStringList codes;     // CODIGO of the stored rows loaded (empty for a document being typed)
};

// The key the labels of a document carry: number, "-", the supplier's first 50 characters.
QString labelKey(const QString& number, const QString& supplier);
// Whole labels of a quantity: its whole part (2,5 gives 2, 0,5 none).
int labelCount(double quantity);
// A quantity as the screens show it: "2,5", "3", "-1,25".
QString quantityText(double quantity);
// Subtotal of a line: cost x quantity (currency).
Money lineSubtotal(const Money& cost, double quantity);

enum class SaveRefusal { None, NoLines, NoSupplier, NoNumber, Duplicate, BadAmount };
struct MovementSaved {
    db::Result result;
    SaveRefusal refusal = SaveRefusal::None;
    QString code;          // CODIGO given to the document
    QString firstLabel, lastLabel;   // label numbers taken ("" when none)
    QString field;         // BadAmount: the box whose text is no number (V1, V2, V3, TTLL)
};
// Grava: checks, then in one transaction over MOVI, ESTO, forne and the label tables: the
// duplicate check, CODIGO, the rows, the stock, the quotations and the labels. Nothing is stored
// on any failure.
MovementSaved saveMovement(const Movement& m);

// The stored document of a supplier and number, lines in stored order; nullopt when none or
// when it could not be read (*error set).
std::optional<Movement> loadMovement(const QString& supplier, const QString& number, QString* error = nullptr);

// Apaga: this document's numbered labels, its stock reversed and its lines, in one transaction.
// Fails with kMovementNotFound when no line is stored.
db::Result deleteMovement(const QString& supplier, const QString& number);
// Apaga of a loaded document: the stored rows of the codes it was loaded with, whatever is typed
// on the screen since. Rows deleted elsewhere meanwhile: kMovementDeletedMeanwhile, nothing done.
inline const QString kMovementDeletedMeanwhile = QStringLiteral("Este registro foi excluído em outra tela ou estação.");
db::Result deleteMovement(const QStringList& codes);

// Zera: every product's stock to zero.
db::Result zeroAllStock();

// The cost answered Yes at line entry: E8 = E19 = cost, E22 = cost + cost x E20 / 100.
db::Result updateProductCost(const QString& code, const Money& cost);

// The number the next label will take (seven digits).
QString nextLabelNumber();
// The document key of a label number; nullopt when no label carries it.
std::optional<QString> labelDocument(const QString& number);

// Distinct stored document numbers, sorted.
QStringList documentNumbers();
// Movement codes (cm.mdb) and their editing; a new code is upper-cased.
QStringList movementCodes();

// The document list: one line per stored document, in type order; an empty code lists all.
struct DocumentRow {
    QString code;          // CODIGO
    QString type, date, number, supplier, total, movementCode;   // as shown
};
QList<DocumentRow> listDocuments(const QString& movementCode, QString* error = nullptr);

// The line listings of the history tab.
enum class LineFilter { All, Supplier, Description };
struct LineTotals {
    int count = 0;
    double quantity = 0;
    Money total;           // sum of each line's cost x quantity in centavos, as its subtotal shows
};
LineTotals lineTotals(LineFilter filter, const QString& value, QString* error = nullptr);
struct HistoryLine {
    qint64 id = 0;         // the stored row's id: pages follow it
    QString code;          // the document's CODIGO
    int line = 0;          // LINHA
    QString date, product, supplier, quantity, unitCost, number;
};
// A page of the listed lines in stored order, after the line of id afterId (0: from the start);
// nullopt when the read failed.
std::optional<QList<HistoryLine>> historyPage(LineFilter filter, const QString& value, qint64 afterId, int count,
                                              QString* error = nullptr);

// Deletes one stored line with its stock effect; kLineNotFound when it is gone.
db::Result deleteMovementLine(const QString& code, int line);

} // namespace products
