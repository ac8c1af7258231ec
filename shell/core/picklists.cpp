/*
 * Reads and edits one-column list files, picking the table and field name from the file's name.
 * Both edits look the entry up with the FOLD collation inside a transaction, write, and emit
 * changed only after the commit succeeds, so a listener that rereads the file finds the new list.
 * An edit with nothing to do returns Unchanged before any write, commit or signal.
 */
#include "shell/core/picklists.h"
#include "common/db.h"
#include "shell/core/picklists_edit.h"

#include <QFileInfo>

namespace shell {

namespace {
// PG.mdb names its table and field PG; every other list file uses A1.
QString columnOf(const QString& file) { return isPaymentFormList(file) ? QStringLiteral("PG") : QStringLiteral("A1"); }
} // namespace

bool isPaymentFormList(const QString& file)
{
    // Folder and extension don't count: "x/pg.MDB" gives "pg" and matches, while "PG2.mdb"
    // doesn't.
    const QString base = QFileInfo(file).completeBaseName();
    return base.compare(QLatin1String("PG"), Qt::CaseInsensitive) == 0;
}

// "PIX" gains 13 trailing spaces; text longer than 16 comes back uncut, because truncation is off.
QString padPaymentForm(const QString& text) { return text.leftJustified(kPaymentFormWidth, ' ', false); }

QStringList pickList(const QString& file) { return readPickList(file).value; }

db::Read<QStringList> readPickList(const QString& file)
{
    const QString c = columnOf(file);
    QStringList out;
    QString error;
    // The one arg fills all three %1 places, since table and field share their name.
    auto rows = db::selectRows(file, QStringLiteral("SELECT %1 FROM %1 ORDER BY %1 COLLATE FOLD").arg(c), {}, &error);
    if (!rows) return db::Read<QStringList>::failure(error);
    for (const QVariantMap& r : *rows) out << db::text(r, c);
    return db::Read<QStringList>::of(out);
}

ListOutcome addPickEntry(const QString& file, const QString& text)
{
    const QString c = columnOf(file);
    db::Transaction tx(file);
    const QString t = tx.table(c);
    auto found = tx.select(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? COLLATE FOLD").arg(c, t), {text});
    if (!found) return {ListChange::Failed, tx.error()};
    if (found->next()) return {ListChange::Unchanged, {}};
    tx.exec(QStringLiteral("INSERT INTO %2 (%1) VALUES (?)").arg(c, t), {text});
    db::Result r = tx.commit();
    if (!r) return {ListChange::Failed, r.message};
    emit pickListNotifier()->changed(file);
    return {ListChange::Done, {}};
}

// With "Pix" and "PIX" stored, removing "pix" deletes whichever spelling the select returns first,
// along with its exact duplicates.
ListOutcome removePickEntry(const QString& file, const QString& text)
{
    const QString c = columnOf(file);
    db::Transaction tx(file);
    const QString t = tx.table(c);
    auto found = tx.select(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? COLLATE FOLD").arg(c, t), {text});
    if (!found) return {ListChange::Failed, tx.error()};
    if (!found->next()) return {ListChange::Unchanged, {}};
    // The stored spelling of the first match; only rows spelled exactly so go.
    const QString stored = found->str(0);
    // The folding comparison reaches the index; the plain one keeps the exact text stored.
    tx.exec(QStringLiteral("DELETE FROM %2 WHERE %1 = ? COLLATE FOLD AND %1 = ?").arg(c, t), {stored, stored});
    db::Result r = tx.commit();
    if (!r) return {ListChange::Failed, r.message};
    emit pickListNotifier()->changed(file);
    return {ListChange::Done, {}};
}

PickListNotifier* pickListNotifier()
{
    // Built on the first call and kept until exit, so every caller connects to the same object.
    static PickListNotifier n;
    return &n;
}

} // namespace shell
