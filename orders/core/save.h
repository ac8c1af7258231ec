#pragma once
// Saving and loading an order or a budget. An order's save is one transaction over the document,
// the stock and its log, the agenda, the receipts plan and its postings to cash and receivables:
// all stored or nothing. A budget's save replaces a stored budget of the same number whole.

#include "orders/core/documents.h"
#include "orders/core/items.h"

#include <QMap>
#include <QString>

namespace orders {

inline const QString kNoReceipts = QStringLiteral("Aviso - Não foi lançado nenhuma informação na parte de recebimento.");
inline const QString kPositionRequired = QStringLiteral("O campo [Posição], não pode ficar em branco.");
inline const QString kCustomerRequired = QStringLiteral("O campo [Nome/Razão Social], não pode ficar em branco.");
inline const QString kStoredBy = QStringLiteral("Este documento já foi registrado por: ");
inline const QString kBudgetIncluded = QStringLiteral("Documento já foi incluido.");
inline const QString kAskWriteOff = QStringLiteral("Deseja dar baixar no estoque?");
inline const QString kSaved = QStringLiteral("Inclusão realizada com sucesso.");
inline const QString kReceivedKept =
    QStringLiteral("Os recebimentos já realizados do pedido estornado continuam lançados: ");

// The document as the screen holds it: the header fields by their screen names ("A1", "a2",
// "A3" as dd/MM/yyyy, ..., "Combo1", "Combo2", "VD", "RD") and the lines, totals and plan.
struct DocumentSheet {
    QString number;                  // NP
    QMap<QString, QString> fields;
    DocumentBody body;
};

// The header fields of both screens that a save stores and a load shows.
QStringList sheetFields(Copy copy);

enum class SaveRefusal { None, NoPosition, NoCustomer, StoredBy, BudgetIncluded, BadReceipt, BadAmount, Failed };
struct DocumentSaved {
    db::Result result;
    SaveRefusal refusal = SaveRefusal::None;
    QString number;    // the number stored
    QString notice;    // the number shown was taken meanwhile
    QString received;  // a corrected order: what the reversed order's plan had already received, kept
    QString focus;     // the field a refusal names
    // Nothing written because the document the screen loaded changed (Changed) or went (Deleted)
    // at another station meanwhile.
    db::Stale stale = db::Stale::No;
    db::Snapshot snapshot;   // the document as stored by the save
};

// The refusals a save says before anything is asked or written, in the order the screen says
// them (the order's position, the customer, a receipt or amount that does not read, a stored
// number of a document that is not new). fresh: the document was neither loaded nor saved from
// this screen.
DocumentSaved checkSave(Copy copy, const DocumentSheet& sheet, bool fresh);

// "Grava" of an order, after checkSave and the stock question: number, header, lines, the
// write-off of each line and its components with their log rows, the agenda entry, and the plan
// that stood under the number replaced by this one, every row posted under this order's customer,
// in one transaction.
// loaded: the document as the screen loaded or saved it (nullptr: a new one, or one the screen
// reversed itself): when it is no longer stored, nothing is stored again and nothing posted
// (stale Deleted).
// reversed: the order as this screen held it when it reversed it, now saved again corrected. Only
// then is a posting of the old plan reused, by a row of the same due date, type, destination and
// amount, when the customer is the same and the posting still stands as it was made; the old
// plan's receivables still open that the new plan does not reuse are removed, and what was
// already received (cash, settled receivables) stays and is named in `received`.
DocumentSaved saveOrder(const DocumentSheet& sheet, bool fresh, bool writeOff, const db::Snapshot* loaded = nullptr,
                        const db::Snapshot* reversed = nullptr);
// "Grava" of a budget: the stored budget of the number replaced, and the agenda entry.
// loaded as for an order; a stored budget that differs from it now (or that was not stored when
// the screen read the number) is replaced only with overwrite (stale Changed otherwise).
DocumentSaved saveBudget(const DocumentSheet& sheet, bool fresh, const db::Snapshot* loaded = nullptr,
                         bool overwrite = false);

// "< Busca": the document of that number ("7" -> "00007") as the screen shows it: header fields
// from the first line (from the header when it has no line), lines, and an order's plan.
struct LoadedSheet {
    bool found = false;
    DocumentSheet sheet;
    db::Snapshot snapshot;   // the stored header and lines it was read from (found only)
};
db::Read<LoadedSheet> loadDocument(Copy copy, const QString& typedNumber);
// "7" -> "00007"; empty stays empty; more than five digits stay whole.
QString documentNumberText(const QString& typed);

} // namespace orders
