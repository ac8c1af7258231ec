#pragma once
// Suppliers (FORNEx) and carriers (TRAN): two tables with the same field numbering, worked by twin
// screens. Everything they share lives here, parametrised by a CompanyTable.

#include "common/result.h"
#include "common/snapshot.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace registries {

// One of the two company registries.
struct CompanyTable {
    QString file;          // old database file name
    QStringList fields;    // the fields the screen loads and saves (A1 first, then A2 ...)
    bool hasContacts;      // suppliers keep contact people in FORNE2
};
const CompanyTable& supplierTable();
const CompanyTable& carrierTable();

// Field -> text. A4 (registration date) travels as screen text "dd/MM/yyyy"; it is stored as ISO.
using CompanyRecord = QMap<QString, QString>;

struct Contact {
    QString name;      // A1
    QString email;     // A2
    QString birthday;  // A3 "dd/mm" or ""
    bool operator==(const Contact&) const = default;
};

// One row of the search grid: A1, A2, A5, A20.
struct CompanyRow {
    QString code, name, phone, line;
};

// Every company ordered by name (the list of the name box and the search grid).
db::Read<QList<CompanyRow>> listCompanies(const CompanyTable& t);
int countCompanies(const CompanyTable& t);

// Look-ups: by code, and by name (folding case, accented letters too; the first in table order).
std::optional<CompanyRecord> companyByCode(const CompanyTable& t, const QString& code);
std::optional<CompanyRecord> companyByName(const CompanyTable& t, const QString& name);
// A supplier's contacts in the order they were stored.
QList<Contact> contactsOf(const QString& supplierCode);

// The four record-moving buttons.
enum class Move { First, Previous, Next, Last };
struct MoveOutcome {
    enum Action {
        Nothing,          // the screen stays as it is
        ReloadContacts,   // only the contact grid is reloaded for the code on the screen
        Load              // load the company of `code` (boxes emptied first)
    } action = Nothing;
    QString code;
};
MoveOutcome moveFrom(const CompanyTable& t, const QString& currentCode, Move move);

// A company as a screen loads it: the record, its contacts (suppliers) and the snapshot a save or
// a deletion compares with what is stored then (every column the screen writes, the contacts too).
struct CompanyDocument {
    CompanyRecord record;
    QList<Contact> contacts;
    db::Snapshot snapshot;
};
// The company of the code (or the first of the name, folding case): an empty optional when there
// is none; a failed read comes back failed with the storage message, never as "not found".
db::Read<std::optional<CompanyDocument>> readCompany(const CompanyTable& t, const QString& code);
db::Read<std::optional<CompanyDocument>> readCompanyByName(const CompanyTable& t, const QString& name);

// Saves the company and (for suppliers) replaces its contacts, all in one transaction. An empty
// A1 takes the next code inside that transaction; the key of the outcome is the code stored.
// loaded: the snapshot of the company the screen shows (nullptr: a new one). Stored differently
// now (its contacts included): Changed, nothing written, unless overwrite; deleted meanwhile:
// Deleted, never stored again. A new company under a typed code that another station has stored
// meanwhile is Changed too.
db::WriteOutcome saveCompany(const CompanyTable& t, const CompanyRecord& record, const QList<Contact>& contacts = {},
                             const db::Snapshot* loaded = nullptr, bool overwrite = false);
// Deletes the loaded company and (for suppliers) its contacts; Changed or Deleted when it is no
// longer stored as loaded (nothing deleted).
db::WriteOutcome deleteCompany(const CompanyTable& t, const db::Snapshot& loaded);

// Screen rules shared by both screens.
// Phone box on leaving: 9 characters -> (DD)NNN-NNNN, 10 -> (DD)NNNN-NNNN, else unchanged.
QString formatPhone(const QString& text);
// A stored A8 as loaded: 14 characters "##.###.###/####-##", 11 "###.###.###-##", else as stored.
QString presentDocument(const QString& stored);
// The characters of a document box without punctuation (digits, and letters of an alphanumeric
// CNPJ, upper-cased).
QString documentChars(const QString& text);
// The CPF/CNPJ box on leaving: the text to show, and whether the focus must go back to it.
struct DocumentCheck {
    QString shown;        // "" (emptied), "#########-##" or "########/####-##"
    bool refocus = false; // a failed check-digit test
};
DocumentCheck checkDocument(const QString& text);
// "dd" + "mm" typed in the contact birthday box -> "dd/mm"; nothing typed -> "".
QString birthdayText(const QString& typed);

inline const QString kNameRequired = QStringLiteral("O campo Razão Social, não pode ficar em branco.");
inline const QString kSearchFirst = QStringLiteral("Faça a busca do cadastro para depois excluir.");
inline const QString kConfirmDelete = QStringLiteral("Confirma exclusão?");
inline const QString kCodesExhausted = QStringLiteral("Operação não realizada. Não há mais códigos livres.");

} // namespace registries
