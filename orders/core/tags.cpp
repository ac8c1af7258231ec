/*
 * Stores, looks up and deletes tag rows in the ETI table, where a1 holds the number, a2 the name
 * and a3 the tag. Writes return the result of their transaction's commit; reads hand a failed
 * select's error to the caller.
 */
#include "orders/core/tags.h"

namespace orders {

namespace {
const QString kOperation = QStringLiteral("controle de etiquetas");
// Tag rows carry a tag number; the labels' work rows carry none.
const QString kTagRow = QStringLiteral("a3 IS NOT NULL");
} // namespace

db::Result registerTag(const QString& number, const QString& name, const QString& tag)
{
    if (number.trimmed().isEmpty() || name.trimmed().isEmpty()) return db::Result::failure(kIdentifySale);
    db::Transaction tx(kTagsFile);
    // Deleting in the same transaction as the insert keeps one row per tag. An empty tag skips
    // this, or it would remove other rows whose a3 is empty.
    if (!tag.isEmpty()) db::deleteRows(tx, kTagsFile, QStringLiteral("ETI"), QStringLiteral("a3"), tag);
    db::insertRow(tx, kTagsFile, QStringLiteral("ETI"), {{"a1", number}, {"a2", name}, {"a3", tag}});
    return tx.commit();
}

db::Read<std::optional<TagOwner>> tagOwner(const QString& tag)
{
    using R = db::Read<std::optional<TagOwner>>;
    QString error;
    const auto rows = db::selectRows(kTagsFile, QStringLiteral("SELECT a1, a2 FROM ETI WHERE a3 = ? ORDER BY rowid LIMIT 1"),
                                     {tag}, &error);
    if (!rows) return R::failure(error);
    // An unregistered tag is a successful read with no owner, distinct from the failure above.
    if (rows->isEmpty()) return R::of(std::nullopt);
    return R::of(TagOwner{db::text(rows->first(), "a1"), db::text(rows->first(), "a2")});
}

db::Read<QStringList> tagsOf(const QString& name)
{
    QString error;
    const auto rows = db::selectRows(
        kTagsFile, QStringLiteral("SELECT a3 FROM ETI WHERE a2 = ? COLLATE FOLD AND %1 ORDER BY rowid").arg(kTagRow), {name},
        &error);
    if (!rows) return db::Read<QStringList>::failure(error);
    QStringList out;
    for (const QVariantMap& r : *rows) out << db::text(r, "a3");
    return db::Read<QStringList>::of(out);
}

db::Result removeTag(const QString& tag)
{
    db::Transaction tx(kTagsFile);
    // An empty tag deletes nothing, and the result is still the commit's.
    if (!tag.isEmpty()) db::deleteRows(tx, kTagsFile, QStringLiteral("ETI"), QStringLiteral("a3"), tag);
    return tx.commit();
}

} // namespace orders
