#pragma once
// The customer record (table CADA of Cada.Mdb): customers, doctors, suppliers and carriers by
// class. Every other subsystem links to a customer by its name A1; CODIGO only identifies the row
// inside the registry.
//
// The registry screen works on a CustomerForm: the texts its boxes hold (dates dd/MM/yyyy, money
// "1.234,56", the CPF as digits, the CNPJ as its masked text, flags "S" or empty). The conversion
// to and from the stored row (ISO dates, money as INTEGER ten-thousandths) lives here.

#include "common/result.h"
#include "common/snapshot.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace registries {

inline const char* kCustomerFile = "Cada.Mdb";
inline const char* kCustomerTable = "CADA";

inline const char* kClassCustomer = "CLIENTE";
inline const char* kClassSupplier = "FORNECEDOR";
inline const char* kClassDoctor = "DOUTORES";
inline const char* kClassCarrier = "TRANSPORTADORA";

// Field groups of the record as the registry screen writes them.
const QStringList& customerTextFields();   // plain text boxes (A1, A2, A4 ... D18 but dates/money/docs)
const QStringList& customerDateFields();   // A3, A34, DR, D9, D13
const QStringList& customerMoneyFields();  // A31, A32, D4, D12
const QStringList& customerFlagFields();   // A39 ... A42
// Every field a screen shows (CODIGO included), in the order of the record.
const QStringList& customerFormFields();

using CustomerForm = QMap<QString, QString>;

// The stored row a save writes for the form (CODIGO as in the form; NOME = shopName).
QVariantMap customerRowFromForm(const CustomerForm& form, const QString& shopName);
// The texts the screen shows for a stored row (absent values as empty text).
CustomerForm customerFormFromRow(const QVariantMap& row);

// "7" -> "0007"; empty stays empty; non-digits are dropped first.
QString customerCodePicture(const QString& typed);

// Next code inside the write transaction: the greatest numeric code plus one, four digits at
// least (so numbering goes on past "9999").
QString nextCustomerCode(db::Transaction& tx);

// Adds one row for another writer (an order, a budget, a stock entry adding its party) inside
// the caller's write transaction, which must include Cada.Mdb: CODIGO is numbered as above.
// Returns the code given, or an empty text when the insert failed (the transaction is failed).
QString insertCustomer(db::Transaction& tx, QVariantMap fields);

// The row of a code, nullopt when none (or on failure, with *error set).
std::optional<QVariantMap> customerByCode(const QString& code, QString* error = nullptr);
// The first row whose field equals value without regard to case (the old engine's comparison);
// field is one of A1, A2, A4, A5, A23, A24, A25, A27. When several match, the lowest code wins.
std::optional<QVariantMap> customerByField(const QString& field, const QString& value, QString* error = nullptr);

struct CustomerSaveOutcome {
    db::Result result;
    QString code;      // the code the row was stored under
    QString className; // the class stored (CLIENTE when the form's was empty)
    bool changedMeanwhile = false;  // nothing written: ask db::kChangedMeanwhile, save again
    bool deletedMeanwhile = false;  // nothing written: the loaded row is no longer stored
};
// Save by replace: the row of the form's code is deleted and the form's row added, in one
// transaction; an empty code takes the next one. An empty name is refused. loaded: the record as
// the screen loaded it (customerFormFromRow); when the form saves that same code and the stored
// row differs from it, nothing is written unless overwrite; when it is no longer stored, nothing
// is written even with overwrite (deletedMeanwhile).
CustomerSaveOutcome saveCustomer(const CustomerForm& form, const QString& shopName,
                                 const CustomerForm* loaded = nullptr, bool overwrite = false);

// Deletes the row of a code. *deleted says whether there was one.
db::Result deleteCustomer(const QString& code, bool* deleted);
// Deletes the customer the screen loaded (loaded as customerFormFromRow gave it): Changed or
// Deleted, nothing deleted, when the stored row is no longer as loaded.
db::WriteOutcome deleteLoadedCustomer(const CustomerForm& loaded);

// Every name and nickname, in order of name (one entry per row in each list).
struct NameLists {
    QStringList names;
    QStringList nicknames;
};
std::optional<NameLists> customerNameLists(QString* error = nullptr);
int customerCount();

// The shop's name: NOME of the first company row in order of NOME ("" when none).
QString shopName();

// Outcome of the CPF and CNPJ checks made on leaving their boxes.
enum class DocCheck {
    Clear,     // not a full number: the box is emptied, no message
    Invalid,   // wrong check digits: emptied, focus back to the box
    Unreadable,// the check met a non-digit and showed its message: emptied, focus stays
    Valid      // go on with the look-up
};
// digits: the CPF box's digits only.
DocCheck checkCpf(const QString& digits);
// masked: the CNPJ box's text "########/####-##" (blanks for untyped places).
DocCheck checkCnpj(const QString& masked);

// The history tab: sale items and optical orders, then account postings of a name.
struct HistoryRow {
    QString tipo, data, numero, descritivo, valor, posicao;
};
struct History {
    QList<HistoryRow> sales;
    QList<HistoryRow> finance;
};
History customerHistory(const QString& name);
// The same, or the storage message when a read fails (a book that is not installed reads empty).
db::Read<History> readCustomerHistory(const QString& name);

} // namespace registries
