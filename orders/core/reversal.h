#pragma once
// After the save: the order reversal, the deletions of orders and budgets and the position
// change. Each is one transaction: all of it or nothing ("Operação não realizada.").
// Stock comes back as the save took it: the quantity each line recorded as written off, and for a
// composed product its components (that quantity times the composition as it stands now).
// Postings and agenda entries of the save stay where they are.

#include "orders/core/documents.h"

#include <QString>

namespace orders {

inline const QString kOrderNotFound = QStringLiteral("Pedido não localizado.");
inline const QString kBudgetNotFound = QStringLiteral("Orçamento não localizado.");
inline const QString kAskStockBack = QStringLiteral("Como trata-se de um pedido, deseja dar entrada no estoque?");
inline const QString kReversed =
    QStringLiteral("Estorno realizado com sucesso, realize as alterações necessárias e inclua o pedido novamente.");
inline const QString kAskDeleteOrder = QStringLiteral("Deseja realmente apagar este documento?");
inline const QString kAskDeleteBudget = QStringLiteral("Deseja realmente apagar este orçamento?");
inline const QString kDeleted = QStringLiteral("Exclusão realizada com sucesso.");
inline const QString kPositionChanged = QStringLiteral("Alteração da posição realizada com sucesso.");
inline const QString kReversalLogText = QStringLiteral("ENTRADA-ESTORNO/PED.");

// What the stock question needs of a stored order: whether it exists and whether its save took
// stock (only then is the question asked).
struct StoredStock {
    bool found = false;
    bool tookStock = false;
};
db::Read<StoredStock> storedStockOf(const QString& number);

enum class Acted { Done, NotFound, Failed, Stale };
struct ActResult {
    Acted outcome = Acted::Done;
    QString message;   // what the screen says
    // Stale: the document is no longer as the screen holds it (changed or deleted at another
    // station); nothing was done.
    db::Stale stale = db::Stale::No;
    db::Snapshot after;   // the document as stored after a position change
};

// Each command acts on the document as the screen holds it: held is the snapshot it loaded or
// saved (the stored header and lines are compared with it inside the command's transaction), or
// nullptr when the screen reversed the document itself, so that no document is expected under
// the number (one stored there meanwhile is another station's: Changed).

// Estorno: the order's header and lines deleted; with stockBack, what its lines took returns
// with one "ENTRADA-ESTORNO/PED." log row per line that took stock. Plan and follow-up stay.
ActResult reverseOrder(const QString& number, bool stockBack, const db::Snapshot* held);
// Apaga of an order: its plan and follow-up row go; when the header exists, the stock returns
// (stockBack) and header and lines go. An unknown number loses only plan and follow-up row.
ActResult deleteOrder(const QString& number, bool stockBack, const db::Snapshot* held);
// Apaga of a budget: header and lines.
ActResult deleteBudget(const QString& number, const db::Snapshot* held);
// Al&tera: TIPO of the header and A22 of every line become the position.
ActResult changePosition(Copy copy, const QString& number, const QString& position, const db::Snapshot* held);

} // namespace orders
