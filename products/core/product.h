#pragma once
// The product record (table ESTO of Esto.Mdb) with its detail lines (deta.MDB) and composition
// (PRIMA.MDB), as the registry screen reads and writes them, and the product code mode (tr.Mdb).

#include "common/result.h"
#include "common/snapshot.h"
#include "common/money.h"

#include <QVariant>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace products {

inline const QString kProductFile = QStringLiteral("Esto.Mdb");
inline const QString kCodeModeFile = QStringLiteral("tr.Mdb");
inline const QString kQuoteFile = QStringLiteral("forne.mdb");
inline const QString kDetailFile = QStringLiteral("deta.MDB");
inline const QString kCompositionFile = QStringLiteral("PRIMA.MDB");

inline const QString kAutomaticCode = QStringLiteral("CÓDIGO AUTOMÁTICO");
inline const QString kNoCode = QStringLiteral("SEM CÓDIGO");

// The fields of ESTO that rules reason about, by what they hold.
namespace esto {
inline const QString code = QStringLiteral("CODIGO");
inline const QString description = QStringLiteral("E5");
inline const QString inPriceTable = QStringLiteral("E28");
inline const QString stock = QStringLiteral("E30");
inline const QString company = QStringLiteral("NOME");
// The tax situation code of the fiscal-coupon export, a column of our own (S5 is a photo).
inline const QString taxSituation = QStringLiteral("CST");
} // namespace esto

// Every field of ESTO in screen order.
const QStringList& productFields();
enum class FieldKind { Text, Amount, Percent, Quantity, Date };
FieldKind fieldKind(const QString& field);

// One composition line, as the grid shows it.
struct Component {
    QString supplier;      // XF
    QString code;          // Q2
    QString description;   // Q3
    double quantity = 0;   // Q1
    QString unit;          // Q4
    Money value;           // VC, one unit
    Money lineValue;       // VC1
    bool operator==(const Component&) const = default;
};
// The grid's line of a component typed on the composition tab: empty quantity is 1, empty unit
// "PÇ"; value and line value as shown ("###,##0.00"). nullopt when quantity or value is no number.
std::optional<Component> makeComponent(const QString& supplier, const QString& code, const QString& description,
                                       const QString& quantity, const QString& unit, const QString& value);

// A product as the screen holds it: every field as the text of its box.
struct Product {
    QMap<QString, QString> fields;   // by ESTO field name: "CODIGO", "E2" ... "ST"
    QStringList details;
    QList<Component> composition;
    // The product as stored when the screen loaded it (db::Snapshot: every column the screen
    // writes but the stock and the company name, with the detail and composition lines); a save
    // finding it changed meanwhile asks first. nullopt: a product typed new.
    std::optional<db::Snapshot> loaded;
    // The stock text the screen loaded: a save that leaves it as loaded keeps the quantity
    // stored meanwhile by other documents.
    QString loadedStock;
    // The automatic code the screen proposed; kept unchanged, a taken code moves on to the next.
    QString proposedCode;
    // The user's answers to the save's questions.
    bool replaceConfirmed = false;     // replace another product stored under the code
    bool overwriteConfirmed = false;   // write over a row changed since it was loaded
    bool stockConfirmed = false;       // store the typed stock over one moved meanwhile

    QString value(const QString& f) const { return fields.value(f); }
    QString code() const { return fields.value(esto::code); }
};

// Screen text of a stored value of a field ("" for null).
QString storedToText(const QString& field, const QVariant& stored);
// Stored value of a screen text; nullopt when an amount, percentage or quantity is no number.
std::optional<QVariant> textToStored(const QString& field, const QString& text);

// Look-ups: the stored code of the first product whose field equals the text (letter case not
// counted), or "" when none. The read helpers below give a failure to read in *error (left
// untouched when the read worked), so "none" and "could not look" stay apart.
QString findCode(const QString& code, QString* error = nullptr);
QString findBySupplierCode(const QString& supplierCode, QString* error = nullptr);
QString findByBarcode(const QString& barcode, QString* error = nullptr);
QString findByDescription(const QString& description, QString* error = nullptr);

// The product of a code with its details and composition, and its snapshot in `loaded`; nullopt
// when not found or when it could not be read (*error set).
std::optional<Product> loadProduct(const QString& code, QString* error = nullptr);
QStringList loadDetails(const QString& code, QString* error = nullptr);
QList<Component> loadComposition(const QString& code, QString* error = nullptr);

// Grava: the record with its composition and details in one transaction. Checks the code and
// description first (the message names the field). Before writing it asks (ok false, the
// question in message) when the code belongs to a product the screen did not load, when the
// loaded row or its lines were changed meanwhile, or when a typed stock would replace one that
// moved meanwhile; the caller asks the user and saves again with the answer set. A loaded row
// deleted meanwhile is not stored again (kDeletedMeanwhile).
struct ProductSave : db::Result {
    enum class Ask { Nothing, ReplaceOther, OverwriteChanged, OverwriteStock };
    Ask ask = Ask::Nothing;
    QString code;   // the code stored: a kept proposal taken meanwhile moves on
    QString field;  // the ESTO field whose text is no number ("Valor inválido: <caption>.")
    db::Stale stale = db::Stale::No;
};
ProductSave saveProduct(const Product& p);
inline const QString& kChangedMeanwhile = db::kChangedMeanwhile;
inline const QString& kDeletedMeanwhile = db::kDeletedMeanwhile;
// The question of a typed stock over one that moved since the product was loaded.
QString stockMovedQuestion(const QString& loaded, const QString& now, const QString& typed);
// Apaga: the record, its composition and details; the quotations stay. A code no longer stored
// deletes nothing and says kDeletedMeanwhile.
db::Result deleteProduct(const QString& code);

// Navigation in code order: "" when there is none.
QString firstCode(QString* error = nullptr);
QString lastCode(QString* error = nullptr);
QString codeBefore(const QString& code, QString* error = nullptr);
QString codeAfter(const QString& code, QString* error = nullptr);

int productCount();
struct CodeAndDescription { QStringList codes, descriptions; };
// Every product ordered by description (the code and description combos).
CodeAndDescription productLists();
QStringList codesInOrder();
QStringList detailNames();

// The automatic code after a greatest code ("" when the table is empty): six digits.
QString codeAfterGreatest(const QString& greatest);
// The greatest numeric code plus one, six digits ("000001" for none): letters or a short code
// typed by hand do not count as the greatest.
QString nextAutomaticCode();
// The stored code mode; "" when none, or when the read failed (its message in *error).
QString codeMode(QString* error = nullptr);
db::Result setCodeMode(const QString& mode);

// A component found by code or description: its code, description, unit and initial cost.
struct ComponentInfo { QString code, description, unit, cost; };
std::optional<ComponentInfo> componentByCode(const QString& code, QString* error = nullptr);
std::optional<ComponentInfo> componentByDescription(const QString& description, QString* error = nullptr);

// The company name saved with the product.
QString companyName();

// Photos live in "fotos" of the data folder; only the file name of a typed name is used,
// so a name never reaches outside that folder.
QString photoPath(const QString& name);
// Copies a chosen picture into the photo folder; returns its file name ("" on failure).
QString importPhoto(const QString& sourcePath);

} // namespace products
