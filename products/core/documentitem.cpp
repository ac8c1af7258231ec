/*
 * Finds products for the lines of a document: a full record by code, barcode column or
 * description, and pages of codes and descriptions for pick lists. The single look-ups share
 * firstWhere and the two-column lists share page, which continues after the last row the caller
 * holds instead of counting an offset. The prefix searches return one completion for a text being
 * typed. Nearly all comparisons name the FOLD collation, so they follow the same order as the
 * sorting.
 */
#include "products/core/documentitem.h"
#include "products/core/product.h"

#include "common/db.h"

namespace products {

namespace {

const QString kColumns = QStringLiteral("CODIGO, E5, E6, E23, E30, E15, E17, E22, E18, E10, E19, E27");

QString plain(const QVariant& v)
{
    // An empty quantity or rate stays an empty text and does not turn into 0.
    if (v.isNull() || v.toString().isEmpty()) return {};
    // Four decimals are written and the trailing zeros cut: 12.5 goes from 12.5000 to 12,5. The
    // decimal point stops the cutting, so 10.0000 becomes 10 and keeps its own zero.
    QString s = QString::number(v.toDouble(), 'f', 4);
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    return s.replace('.', ',');
}

std::optional<Money> money(const QVariant& v)
{
    if (v.isNull()) return std::nullopt;
    return Money::fromVariant(v);
}

std::optional<DocumentProduct> firstWhere(const QString& field, const QString& value, QString* error)
{
    QString err;
    // The field name is placed into the statement text, so it must be a fixed column name; the
    // value is bound. If several products share the value, the statement does not settle which one
    // is returned.
    const auto rows = db::selectRows(
        kProductFile,
        QStringLiteral("SELECT %1 FROM ESTO WHERE %2 = ? COLLATE FOLD LIMIT 1").arg(kColumns, field), {value}, &err);
    if (!rows) {
        if (error) *error = err;
        return std::nullopt;
    }
    if (rows->isEmpty()) return std::nullopt;
    const QVariantMap& r = rows->first();
    DocumentProduct p;
    p.code = db::text(r, "CODIGO");
    p.description = db::text(r, "E5");
    p.unit = db::text(r, "E6");
    p.currency = db::text(r, "E23");
    p.stock = plain(r.value("E30"));
    p.ipi = plain(r.value("E15"));
    p.commission = plain(r.value("E17"));
    p.price1 = money(r.value("E22"));
    p.price2 = money(r.value("E18"));
    p.price3 = money(r.value("E10"));
    p.cost = money(r.value("E19"));
    p.notes = db::text(r, "E27");
    return p;
}

// One page in description order, continuing after (description, code).
// With a group, only its products (read along the description index, which holds the group).
std::optional<QList<QStringList>> page(bool codesFirst, const QStringList* after, int count, QString* error,
                                       const QString* group = nullptr)
{
    QString sql = QStringLiteral("SELECT E5, CODIGO FROM ESTO ");
    QVariantList params;
    QStringList where;
    if (group) {
        where << QStringLiteral("E26 = ? COLLATE FOLD");
        // Parameters are added in the order of their clauses, group first and position second,
        // because the placeholders are filled by position.
        params << *group;
    }
    // Without a complete last row the list starts from its beginning.
    if (after && after->size() >= 2) {
        // The row comes back in the caller's column order, so codesFirst decides which cell is the
        // description. Both kinds of list are sorted by description.
        const QString e5 = codesFirst ? after->at(1) : after->at(0);
        const QString code = codesFirst ? after->at(0) : after->at(1);
        // The expressions given here must match the ORDER BY below; otherwise the next page would
        // skip or repeat rows.
        const db::KeysetAfter next = db::keysetAfter(QStringLiteral("E5 COLLATE FOLD"), QStringLiteral("CODIGO"), e5, code);
        where << next.sql;
        params << next.params;
    }
    if (!where.isEmpty()) sql += QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND ")) + QLatin1Char(' ');
    sql += QStringLiteral("ORDER BY E5 COLLATE FOLD, CODIGO LIMIT ?");
    params << count;
    QString err;
    const auto rows = db::selectRows(kProductFile, sql, params, &err);
    if (!rows) {
        if (error) *error = err;
        return std::nullopt;
    }
    QList<QStringList> out;
    for (const QVariantMap& r : *rows) {
        const QString e5 = db::text(r, "E5"), code = db::text(r, "CODIGO");
        out << (codesFirst ? QStringList{code, e5} : QStringList{e5, code});
    }
    return out;
}

QString firstStarting(const QString& field, const QString& prefix)
{
    if (prefix.isEmpty()) return {};
    const QString found = db::selectText(
        kProductFile,
        QStringLiteral("SELECT %1 FROM ESTO WHERE %1 >= ? COLLATE FOLD ORDER BY %1 COLLATE FOLD LIMIT 1").arg(field),
        {prefix});
    // The query gives the first value not below the prefix. If that one does not begin with it,
    // none does: for PAR, with only PANELA and PASTA stored, PASTA is found and rejected.
    return found.startsWith(prefix, Qt::CaseInsensitive) ? found : QString();
}

} // namespace

std::optional<DocumentProduct> documentProductByCode(const QString& typed, QString* error)
{
    if (typed.isEmpty()) return std::nullopt;
    QString err;
    if (auto p = firstWhere(QStringLiteral("CODIGO"), typed, &err)) return p;
    // E3 is tried only when the code look-up succeeded without a match. After a failed read the
    // error is handed on and no second query runs.
    if (err.isEmpty())
        if (auto p = firstWhere(QStringLiteral("E3"), typed, &err)) return p;
    if (error && !err.isEmpty()) *error = err;
    return std::nullopt;
}

std::optional<DocumentProduct> documentProductByDescription(const QString& description, QString* error)
{
    if (description.isEmpty()) return std::nullopt;
    return firstWhere(QStringLiteral("E5"), description, error);
}

std::optional<QList<QStringList>> descriptionsPage(const QStringList* after, int count, QString* error)
{
    return page(false, after, count, error);
}

std::optional<QList<QStringList>> codesPage(const QStringList* after, int count, QString* error)
{
    return page(true, after, count, error);
}

std::optional<QList<QStringList>> codesInCodeOrderPage(const QStringList* after, int count, QString* error)
{
    QString sql = QStringLiteral("SELECT CODIGO FROM ESTO ");
    QVariantList params;
    // Rows here hold the code alone, so the last row's single cell is the whole position, unlike
    // the pairs of codesPage.
    if (after && !after->isEmpty()) {
        sql += QStringLiteral("WHERE CODIGO > ? COLLATE FOLD ");
        params << after->at(0);
    }
    sql += QStringLiteral("ORDER BY CODIGO COLLATE FOLD LIMIT ?");
    params << count;
    const auto rows = db::selectRows(kProductFile, sql, params, error);
    if (!rows) return std::nullopt;
    QList<QStringList> out;
    for (const QVariantMap& r : *rows) out << QStringList{db::text(r, "CODIGO")};
    return out;
}

std::optional<QList<QStringList>> groupDescriptionsPage(const QString& group, const QStringList* after, int count,
                                                        QString* error)
{
    return page(false, after, count, error, &group);
}

std::optional<QList<QStringList>> groupCodesPage(const QString& group, const QStringList* after, int count,
                                                 QString* error)
{
    return page(true, after, count, error, &group);
}

QString groupDescriptionStartingWith(const QString& group, const QString& prefix)
{
    if (prefix.isEmpty()) return {};
    // The group belongs in the query itself. Taking the first match of all products and checking
    // its group afterwards would miss a later match inside the group.
    const QString found = db::selectText(kProductFile,
                                         QStringLiteral("SELECT E5 FROM ESTO WHERE E5 >= ? COLLATE FOLD AND E26 = ? COLLATE FOLD "
                                                        "ORDER BY E5 COLLATE FOLD LIMIT 1"),
                                         {prefix, group});
    return found.startsWith(prefix, Qt::CaseInsensitive) ? found : QString();
}

QString descriptionStartingWith(const QString& prefix) { return firstStarting(QStringLiteral("E5"), prefix); }
QString codeStartingWith(const QString& prefix) { return firstStarting(QStringLiteral("CODIGO"), prefix); }

} // namespace products
