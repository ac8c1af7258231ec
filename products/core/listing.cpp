/*
 * Reads the product table ESTO in two forms: whole into a Listing, or page by page as rows of
 * ready text, with the sums of the paged form taken by a separate query. A Listing packs codes and
 * descriptions into one text buffer and repeated group and status texts into a word list, and
 * formats a cell when it is asked for. The paged form keeps no state between calls: the last row
 * of one page is handed back to find the next. The filter conditions are written once for each
 * form, so a change to one belongs in the other too.
 */
#include "products/core/listing.h"
#include "products/core/pricechain.h"
#include "products/core/product.h"

#include "common/db.h"
#include "common/format.h"

#include <QHash>
#include <cmath>

namespace products {

namespace {
// A stored quantity in fixed point. Quantities written through Money carry at most four
// decimals and come back exactly from the scaled double; only others take the slow reading.
Money quantityOf(double v)
{
    const double scaled = v * Money::kScale;
    const double rounded = std::nearbyint(scaled);
    // Below 9e15 a double still holds whole numbers exactly (the limit is 2^53, about 9.007e15),
    // so the cast loses nothing; a NaN fails the comparison and takes the slow reading.
    if (std::fabs(scaled - rounded) < 1e-6 && std::fabs(rounded) < 9e15) return Money::fromRaw(qint64(rounded));
    return Money::fromDouble(v);
}
} // namespace

QString quantityText(const Money& quantity) { return plainAmount(quantity); }

QString Listing::code(int row) const
{
    const Line& l = m_lines[row];
    return m_text.mid(l.codeStart, l.codeLength);
}

QString Listing::cell(int row, int column) const
{
    static const QString pattern = QStringLiteral("###,###.00");
    const Line& l = m_lines[row];
    switch (column) {
    case 0: return l.flags & HasQuantity ? plainAmount(l.quantity) : QString();
    case 1: return code(row);
    // The description begins where the code ends, so no start is stored for it: a code of 6
    // characters at 40 puts the description at 46.
    case 2: return m_text.mid(l.codeStart + l.codeLength, l.descriptionLength);
    case 3: return l.flags & HasFinalCost ? fmt::number(l.finalCost, pattern) : QString();
    case 4: return l.flags & HasPrice ? fmt::number(l.price, pattern) : QString();
    case 5: return m_words[l.group];
    default: return m_words[l.status];
    }
}

Listing listProducts(ListFilter filter, const QString& group)
{
    Listing out;
    listProducts(filter, group, out);
    return out;
}

void listProducts(ListFilter filter, const QString& group, Listing& out)
{
    // Emptied, not released: the lines and the text buffer keep their room.
    out.m_lines.clear();
    out.m_text.resize(0);
    out.m_words.clear();
    out.quantity = out.costValue = out.saleValue = Money();
    out.ok = true;
    out.message.clear();
    QString where;
    // The folded description index gives this order without a sort.
    QString order = QStringLiteral("E5 COLLATE FOLD, CODIGO");
    QVariantList params;
    switch (filter) {
    case ListFilter::All: break;
    // A null quantity counts as 0 in the three stock filters. A quantity of -2 is in neither
    // WithStock nor NoStock, but BelowMinimum takes it when the minimum is 0.
    case ListFilter::WithStock: where = QStringLiteral("WHERE COALESCE(E30, 0) > 0"); break;
    case ListFilter::NoStock: where = QStringLiteral("WHERE COALESCE(E30, 0) = 0"); break;
    case ListFilter::BelowMinimum: where = QStringLiteral("WHERE COALESCE(E30, 0) < COALESCE(E25, 0)"); break;
    case ListFilter::Group:
        where = QStringLiteral("WHERE E26 = ?");
        params << group;
        order = QStringLiteral("CODIGO COLLATE FOLD");
        break;
    }
    const QSqlDatabase conn = db::connection(kProductFile);
    if (!conn.isValid()) {
        out.ok = false;
        out.message = QString::fromUtf8(db::kNotDone);
        return;
    }
    db::Query q(conn,
                QStringLiteral("SELECT E30, CODIGO, E5, E19, E22, E26, ST FROM ESTO %1 ORDER BY %2").arg(where, order),
                params);
    if (!q.exec()) {
        out.ok = false;
        out.message = q.error();
        return;
    }
    {
        // Sized once, up front: a buffer grown step by step would take fresh memory at every listing.
        db::Query count(conn,
                        QStringLiteral("SELECT COUNT(*), SUM(LENGTH(COALESCE(CODIGO, '')) + LENGTH(COALESCE(E5, ''))) "
                                       "FROM ESTO %1")
                            .arg(where),
                        params);
        if (count.exec() && count.next()) {
            out.m_lines.reserve(count.value(0).toLongLong());
            out.m_text.reserve(count.value(1).toLongLong());
        }
    }
    QHash<QString, quint32> wordAt;
    auto word = [&](const QString& w) {
        // A text seen before gives its old index and a new one is appended: "A", "B", "A" give 0,
        // 1, 0. Groups and statuses share the one list.
        auto it = wordAt.constFind(w);
        if (it == wordAt.constEnd()) {
            it = wordAt.insert(w, quint32(out.m_words.size()));
            out.m_words << w;
        }
        return *it;
    };
    while (q.next()) {
        const QVariant e30 = q.value(0), e19 = q.value(3), e22 = q.value(4);
        Listing::Line line;
        if (!e30.isNull()) {
            line.flags |= Listing::HasQuantity;
            line.quantity = quantityOf(e30.toDouble());
        }
        if (!e19.isNull()) line.flags |= Listing::HasFinalCost;
        if (!e22.isNull()) line.flags |= Listing::HasPrice;
        line.finalCost = Money::fromVariant(e19);
        line.price = Money::fromVariant(e22);
        const QString code = q.str(1), description = q.str(2);
        // The start has to be taken before the code is appended, and the description must follow
        // the code directly, because code() and cell() cut the buffer by these positions.
        line.codeStart = quint32(out.m_text.size());
        line.codeLength = quint32(code.size());
        line.descriptionLength = quint32(description.size());
        out.m_text += code;
        out.m_text += description;
        line.group = word(q.str(5));
        line.status = word(q.str(6));
        const double qd = line.quantity.toDouble();
        out.quantity += line.quantity;
        out.costValue += line.finalCost * qd;
        out.saleValue += line.price * qd;
        out.m_lines.push_back(line);
    }
}

// ---------------------------------------------------------------- pages

namespace {

struct Selection {
    QString where;  // a condition ("1 = 1" for every product)
    QVariantList params;
};

// Gives the bare condition without WHERE, so that a page can join its own condition to it with
// AND; "1 = 1" keeps that statement valid when no filter applies.
Selection selection(ListFilter filter, const QString& group)
{
    switch (filter) {
    case ListFilter::All: break;
    case ListFilter::WithStock: return {QStringLiteral("COALESCE(E30, 0) > 0"), {}};
    case ListFilter::NoStock: return {QStringLiteral("COALESCE(E30, 0) = 0"), {}};
    case ListFilter::BelowMinimum: return {QStringLiteral("COALESCE(E30, 0) < COALESCE(E25, 0)"), {}};
    case ListFilter::Group: return {QStringLiteral("E26 = ?"), {group}};
    }
    return {QStringLiteral("1 = 1"), {}};
}

// Relies on the column order of the page query (E30, CODIGO, E5, E19, E22, E26, ST) and gives the
// cells in the same order as Listing::cell.
QStringList cellsOf(const db::Query& q)
{
    static const QString pattern = QStringLiteral("###,###.00");
    const QVariant e30 = q.value(0), e19 = q.value(3), e22 = q.value(4);
    return {e30.isNull() ? QString() : plainAmount(quantityOf(e30.toDouble())),
            q.str(1),
            q.str(2),
            e19.isNull() ? QString() : fmt::number(Money::fromVariant(e19), pattern),
            e22.isNull() ? QString() : fmt::number(Money::fromVariant(e22), pattern),
            q.str(5),
            q.str(6)};
}

} // namespace

std::optional<QList<QStringList>> listingPage(ListFilter filter, const QString& group, const QStringList* after, int count,
                                              QString* error)
{
    QSqlDatabase conn = db::connection(kProductFile, error);
    if (!conn.isOpen()) return std::nullopt;
    const Selection sel = selection(filter, group);
    QList<QStringList> out;
    // Hidden cells: the description as stored, "N" when it is null (the code is the second cell).
    auto step = [&](const QString& condition, const QVariantList& values, const QString& order) {
        // The steps fill one page together: with a count of 50 and 20 rows from the first step,
        // the second asks for 30, and a page that is already full skips the query.
        const int wanted = count - int(out.size());
        if (wanted <= 0) return true;
        QVariantList p = sel.params;
        p += values;
        p << wanted;
        db::Query q(conn,
                    QStringLiteral("SELECT E30, CODIGO, E5, E19, E22, E26, ST, E5 IS NULL FROM ESTO WHERE (%1) AND %2 "
                                   "ORDER BY %3 LIMIT ?")
                        .arg(sel.where, condition, order),
                    p);
        q.raw().setForwardOnly(true);
        if (!q.exec()) {
            if (error) *error = q.error();
            return false;
        }
        while (q.next()) {
            QStringList row = cellsOf(q);
            // A row ends up with nine cells, the description at index 7 and this marker at 8; the
            // next call reads both from the row it is given to decide where to resume.
            row << q.str(2) << (q.value(7).toInt() ? QStringLiteral("N") : QString());
            out << row;
        }
        return true;
    };
    bool ok;
    // A group resumes after the code of the last row, a row marked "N" resumes among the products
    // without a description, and any other row resumes from its description. SQLite sorts nulls
    // first in ascending order, so reading the products without a description first agrees with
    // the order of the whole listing.
    if (filter == ListFilter::Group) {
        // A group lists in order of code, from its own index.
        ok = after ? step(QStringLiteral("CODIGO > ? COLLATE FOLD"), {after->at(1)}, QStringLiteral("CODIGO COLLATE FOLD"))
                   : step(QStringLiteral("1 = 1"), {}, QStringLiteral("CODIGO COLLATE FOLD"));
    } else if (!after || after->last() == QLatin1String("N")) {
        // Products without a description come first, then in order of description and code; each
        // step searches the description index from where the last page ended.
        ok = step(after ? QStringLiteral("E5 IS NULL AND CODIGO > ?") : QStringLiteral("E5 IS NULL"),
                  after ? QVariantList{after->at(1)} : QVariantList{}, QStringLiteral("CODIGO")) &&
             step(QStringLiteral("E5 IS NOT NULL"), {}, QStringLiteral("E5 COLLATE FOLD, CODIGO"));
    } else {
        const QString description = after->at(after->size() - 2);
        // First come the products with the same description and a higher code, then those with a
        // later description: after "CANETA" with code 000020 come the other "CANETA" rows from
        // 000021 on, then "CANETA AZUL". Without the first step, products sharing a description
        // across two pages would be lost.
        ok = step(QStringLiteral("E5 = ? COLLATE FOLD AND CODIGO > ?"), {description, after->at(1)}, QStringLiteral("CODIGO")) &&
             step(QStringLiteral("E5 > ? COLLATE FOLD"), {description}, QStringLiteral("E5 COLLATE FOLD, CODIGO"));
    }
    // A failure in the second step drops the rows of the first as well, so the caller does not
    // take part of a page for a whole one.
    if (!ok) return std::nullopt;
    return out;
}

ListingTotals listingTotals(ListFilter filter, const QString& group)
{
    ListingTotals t;
    const QSqlDatabase conn = db::connection(kProductFile);
    if (!conn.isValid()) {
        t.ok = false;
        t.message = QString::fromUtf8(db::kNotDone);
        return t;
    }
    const Selection sel = selection(filter, group);
    // Summed row by row as the listing always did (cost and price times the quantity as a real).
    db::Query q(conn, QStringLiteral("SELECT E30, E19, E22 FROM ESTO WHERE %1").arg(sel.where), sel.params);
    q.raw().setForwardOnly(true);
    if (!q.exec()) {
        t.ok = false;
        t.message = q.error();
        return t;
    }
    while (q.next()) {
        const QVariant e30 = q.value(0);
        // A null quantity counts as zero, so such a product adds nothing to the three sums.
        const Money quantity = e30.isNull() ? Money() : quantityOf(e30.toDouble());
        const double qd = quantity.toDouble();
        t.quantity += quantity;
        t.costValue += Money::fromVariant(q.value(1)) * qd;
        t.saleValue += Money::fromVariant(q.value(2)) * qd;
    }
    return t;
}

} // namespace products
