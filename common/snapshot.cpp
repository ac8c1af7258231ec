/*
 * Reduces stored rows to column-to-text maps and tells whether a row still matches what was loaded
 * earlier. rowSnapshot reads the main row, addLineSnapshot adds its child rows to it, and
 * staleness compares the result with the loaded snapshot. The comparison is of plain text, so both
 * sides need the same columns and the same line order.
 */
#include "common/snapshot.h"
#include "common/db.h"

namespace db {

QString snapshotText(const QVariant& v)
{
    if (v.isNull()) return {};
    return v.toString();
}

namespace {
SnapshotRow rowText(const QVariantMap& stored, const QStringList& columns)
{
    SnapshotRow r;
    if (columns.isEmpty()) {
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) r.insert(it.key(), snapshotText(it.value()));
    } else {
        // value() of an absent column gives a null QVariant, so the column still gets an entry,
        // with empty text.
        for (const QString& c : columns) r.insert(c, snapshotText(stored.value(c)));
    }
    return r;
}

QString quoted(const QString& ident) { return QLatin1Char('"') + QString(ident).replace('"', QLatin1String("\"\"")) + QLatin1Char('"'); }
} // namespace

Snapshot Snapshot::fromRow(const QString& key, const QVariantMap& stored, const QStringList& columns)
{
    Snapshot s;
    s.key = key;
    s.row = rowText(stored, columns);
    return s;
}

void Snapshot::addLines(const QString& name, const QList<QVariantMap>& rows, const QStringList& columns)
{
    QList<SnapshotRow>& out = lines[name];
    // Adding under a name again replaces its lines; with no rows the name still keeps an empty
    // list.
    out.clear();
    for (const QVariantMap& r : rows) out << rowText(r, columns);
}

Stale staleness(const Snapshot* loaded, const std::optional<Snapshot>& now, bool overwrite)
{
    if (!loaded) return Stale::No;
    // Tested before overwrite, so a Yes to overwriting does not get past a deleted row.
    if (!now) return Stale::Deleted;
    if (overwrite) return Stale::No;
    // Only what the screen loaded is compared: a column it does not hold is not its business.
    for (auto it = loaded->row.cbegin(); it != loaded->row.cend(); ++it)
        if (now->row.value(it.key()) != it.value()) return Stale::Changed;
    // Lists match only with the same rows in the same order; a name absent from now counts as an
    // empty list.
    for (auto it = loaded->lines.cbegin(); it != loaded->lines.cend(); ++it)
        if (now->lines.value(it.key()) != it.value()) return Stale::Changed;
    return Stale::No;
}

std::optional<std::optional<Snapshot>> rowSnapshot(Transaction& tx, const QString& file, const QString& table,
                                                   const QString& keyField, const QString& key,
                                                   const QStringList& columns)
{
    auto row = rowByKey(tx, file, table, keyField, key);
    if (!row) return std::nullopt;
    // The inner optional is spelled out: a bare std::nullopt here would empty the outer one and
    // read as a failed read.
    if (!*row) return std::optional<Snapshot>();
    return std::optional<Snapshot>(Snapshot::fromRow(key, **row, columns));
}

bool addLineSnapshot(Transaction& tx, Snapshot& s, const QString& name, const QString& file, const QString& table,
                     const QString& keyField, const QString& key, const QStringList& columns, const QString& orderBy)
{
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tx.table(file, table), quoted(keyField));
    if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;
    auto q = tx.select(sql, {key}, QStringLiteral("leitura de %1").arg(table), file);
    if (!q) return false;
    QList<QVariantMap> rows;
    while (q->next()) rows << q->row();
    s.addLines(name, rows, columns);
    return true;
}

} // namespace db
