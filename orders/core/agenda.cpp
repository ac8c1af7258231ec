#include "orders/core/agenda.h"

#include "common/dates.h"

namespace orders {

QString appendAgendaEntry(db::Transaction& tx, const AgendaEntry& entry)
{
    // Taken under the transaction's write lock: another station's save waits, so it cannot take
    // the same code and write over this entry.
    const QString codigo = db::nextKey(tx, kAgendaFile, kAgendaTable, QStringLiteral("CODIGO"), kAgendaCodeWidth);
    if (codigo.isEmpty() || !tx.ok()) return {};
    const bool ok = tx.exec(QStringLiteral("INSERT INTO %1 (CODIGO, A1, A2, A3, A4, A5, OB) VALUES (?, ?, ?, ?, ?, ?, ?)")
                                .arg(tx.table(kAgendaFile, kAgendaTable)),
                            {codigo, dates::bind(entry.date), entry.hour, entry.group, entry.position, entry.event,
                             entry.comments},
                            QStringLiteral("lançamento na agenda"), kAgendaFile);
    return ok ? codigo : QString();
}

} // namespace orders
