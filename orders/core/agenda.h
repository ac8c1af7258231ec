#pragma once
// The agenda's one writer: orders, budgets, service orders and the agenda screens all append
// their entries through appendAgendaEntry inside their own write transaction, so an entry commits
// with the save that made it or not at all. The agenda's reads live in service_core.

#include "common/db.h"

#include <QDate>
#include <QString>

namespace orders {

inline const QString kAgendaFile = QStringLiteral("AGENDA.Mdb");
inline const QString kAgendaTable = QStringLiteral("AGENDA");
inline constexpr int kAgendaCodeWidth = 7;

// One agenda entry (table AGENDA). Fields a writer leaves empty are stored empty.
struct AgendaEntry {
    QString codigo;    // CODIGO "0000001"; set by the writer
    QDate date;        // A1
    QString hour;      // A2: an hour "01:00" .. "24:45", or a sector ("COMERCIAL", "00")
    QString group;     // A3
    QString position;  // A4: "ABERTA" when new
    QString event;     // A5
    QString comments;  // OB
};

// Appends inside the caller's write transaction (which must include kAgendaFile); returns the
// CODIGO written (the greatest plus one, read from an index, "0000001" on an empty table), empty
// when the statement failed (the transaction is then marked failed, as cash::appendEntry does).
QString appendAgendaEntry(db::Transaction& tx, const AgendaEntry& entry);

} // namespace orders
