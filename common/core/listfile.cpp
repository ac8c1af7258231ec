/*
 * Reads and changes a one-column table by building SQL around its table and field names. Names
 * cannot be bound as values, so each public function runs valid() first and stops before touching
 * the file if it fails; the entry text goes in through a "?". Reads report failure through the
 * optional error pointer, writes through the returned Result.
 */
#include "common/core/listfile.h"

namespace lists {

namespace {
// Table and field names come from the caller's constants, never from typed text.
bool plain(const QString& name)
{
    // An empty name would pass the loop below untested.
    if (name.isEmpty()) return false;
    // Only ASCII letters, digits and the underscore pass: "A1" is accepted, "A 1" is refused.
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != '_') return false;
    return true;
}
bool valid(const ListFile& l) { return plain(l.table) && plain(l.field); }
const QString kBadList = QStringLiteral("Lista inválida.");
} // namespace

QStringList entries(const ListFile& l, QString* error)
{
    if (!valid(l)) {
        if (error) *error = kBadList;
        return {};
    }
    QStringList out;
    auto rows = db::selectRows(l.file, QStringLiteral("SELECT %2 FROM %1 ORDER BY %2 COLLATE FOLD").arg(l.table, l.field),
                               {}, error);
    if (!rows) return out;
    for (const QVariantMap& r : *rows) out << db::text(r, l.field);
    return out;
}

std::optional<bool> contains(const ListFile& l, const QString& text, QString* error)
{
    if (!valid(l)) {
        if (error) *error = kBadList;
        return std::nullopt;
    }
    auto rows = db::selectRows(l.file,
                               QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? COLLATE FOLD LIMIT 1").arg(l.table, l.field),
                               {text}, error);
    if (!rows) return std::nullopt;
    return !rows->isEmpty();
}

db::Result add(const ListFile& l, const QString& text)
{
    if (!valid(l)) return db::Result::failure(kBadList);
    db::Transaction tx(l.file);
    // Nothing here looks for an equal entry first, so adding a text twice can store two rows.
    tx.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(tx.table(l.table), l.field), {text});
    return tx.commit();
}

db::Result removeAll(const ListFile& l, const QString& text)
{
    if (!valid(l)) return db::Result::failure(kBadList);
    db::Transaction tx(l.file);
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? COLLATE FOLD").arg(tx.table(l.table), l.field), {text});
    return tx.commit();
}

} // namespace lists
