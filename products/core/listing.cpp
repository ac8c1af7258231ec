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

} // namespace products
