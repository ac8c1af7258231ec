/*
 * Turns a named layout and a request into printed pages. Job::prepare() comes first: it loads the
 * layout, ties each field name to a column position and builds the SELECT with its bound values.
 * Job::render() then runs that query and passes the rows to a Renderer, which places bands down
 * the page, breaks pages and groups, and keeps the totals. Group breaks are found by comparing
 * neighbouring rows, so they depend on the sort order prepare() puts into the query. Layout
 * measures are millimetres until the moment of drawing.
 */
#include "common/report/engine.h"
#include <QFontMetricsF>
#include "common/db.h"

#include "common/core/instance.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/money.h"
#include "common/report/barcode.h"
#include "common/report/formula.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace report {

QString layoutPath(const QString& name)
{
    return datafolder::file(QStringLiteral("reports/%1.json").arg(name));
}

namespace {

// Table and column names cannot be bound as parameters, so they go into the SQL text in double
// quotes, with inner quotes doubled: a"b becomes "a""b".
QString quoted(const QString& identifier)
{
    QString s = identifier;
    s.replace('"', QStringLiteral("\"\""));
    return '"' + s + '"';
}

// Strips a "TABLE." qualifier the old layouts may carry.
QString bareField(const QString& f)
{
    const int dot = f.lastIndexOf('.');
    return dot >= 0 ? f.mid(dot + 1) : f;
}

} // namespace

// Renderer builds the same page layout to work out its body area. The two must agree, or bands are
// placed for a page other than the one the device prints.
QPageLayout Job::pageLayout() const
{
    return QPageLayout(m_layout.pageSize, m_layout.orientation, m_layout.margins, QPageLayout::Millimeter);
}

// Stops at the first failure, when some members may already hold the new request and others the
// previous one. render() may follow only a successful call.
db::Result Job::prepare(const Request& request)
{
    m_request = request;
    // Screens may name the old files as they were written: "\INDI.rpt" over "\Cada.mdb".
    const auto plain = [](QString n) {
        n = n.trimmed();
        if (n.startsWith('\\') || n.startsWith('/')) n.remove(0, 1);
        return n;
    };
    // "\INDI.rpt" becomes "INDI": one leading slash goes, then the extension in either case.
    QString name = plain(request.layout);
    if (name.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive)) name.chop(4);
    m_request.layout = name;
    m_request.file = plain(request.file);
    // The name becomes part of a file path in layoutPath(), so separators and ".." are refused
    // before the layout is read.
    if (name.isEmpty() || name.contains('/') || name.contains('\\') || name.contains(QLatin1String("..")))
        return db::Result::failure(QStringLiteral("Nome de relatório inválido: %1").arg(name));
    if (auto r = loadLayout(layoutPath(name), m_layout); !r) return r;

    // A negative margin means the layout keeps its own; zero is a real margin. This must come
    // after loadLayout(), which fills m_layout.
    if (request.marginTop >= 0) m_layout.margins.setTop(request.marginTop);
    if (request.marginLeft >= 0) m_layout.margins.setLeft(request.marginLeft);
    if (request.marginRight >= 0) m_layout.margins.setRight(request.marginRight);

    m_file = m_request.file.isEmpty() ? m_layout.file : m_request.file;
    m_table = request.table.isEmpty() ? m_layout.table : request.table;
    if (m_file.isEmpty() || m_table.isEmpty())
        return db::Result::failure(QStringLiteral("O relatório %1 não indica o banco de dados e a tabela.").arg(name));

    QString error;
    QSqlDatabase conn = db::connection(m_file, &error);
    if (!conn.isValid() || !conn.isOpen())
        return db::Result::failure(QStringLiteral("Não foi possível abrir o banco de dados %1. %2").arg(m_file, error).trimmed());
    // The record of a table that does not exist has no fields, which is how a missing table is
    // told from an empty one.
    const QSqlRecord rec = conn.record(m_table);
    if (rec.isEmpty())
        return db::Result::failure(QStringLiteral("A tabela %1 não existe em %2.").arg(m_table, m_file));
    // Lookup ignores case through the upper-case keys, while m_columns keeps the spelling the SQL
    // will use. The position found here later indexes the fetched row, so it relies on SELECT *
    // giving the columns in this same order.
    m_columns.clear();
    QHash<QString, int> index;
    for (int i = 0; i < rec.count(); ++i) {
        m_columns << rec.fieldName(i);
        index.insert(rec.fieldName(i).toUpper(), i);
    }
    const auto resolve = [&](const QString& field, int& out) -> db::Result {
        out = index.value(bareField(field).toUpper(), -1);
        if (out < 0)
            return db::Result::failure(QStringLiteral("O relatório %1 usa o campo %2, que não existe na tabela %3.")
                                           .arg(name, field, m_table));
        return db::Result::success();
    };
    // Items without a field, such as lines and fixed text, are passed over. One unknown field
    // fails the whole report before anything is printed.
    auto resolveBand = [&](Band& band) -> db::Result {
        for (Item& it : band.items)
            if (!it.field.isEmpty())
                if (auto r = resolve(it.field, it.fieldIndex); !r) return r;
        return db::Result::success();
    };
    for (Band* b : {&m_layout.reportHeader, &m_layout.pageHeader, &m_layout.detail, &m_layout.reportFooter,
                    &m_layout.pageFooter})
        if (auto r = resolveBand(*b); !r) return r;
    // Group fields go ahead of the layout's own order. Otherwise rows of one group could lie
    // apart, and its header and footer would print several times.
    QStringList order;
    for (Group& g : m_layout.groups) {
        if (auto r = resolve(g.field, g.fieldIndex); !r) return r;
        if (auto r = resolveBand(g.header); !r) return r;
        if (auto r = resolveBand(g.footer); !r) return r;
        order << m_columns[g.fieldIndex];
    }
    for (const QString& f : m_layout.orderBy) {
        int i = -1;
        if (auto r = resolve(f, i); !r) return r;
        order << m_columns[i];
    }

    // Each condition of the selection formula becomes a "column op ?" term, and its value is bound
    // instead of being written into the text.
    const ParsedFormula formula = parseFormula(request.formula);
    if (!formula.ok) return db::Result::failure(formula.error);
    QStringList where;
    m_params.clear();
    for (const Condition& c : formula.conditions) {
        // The query reads a single table, so a condition on another one could not be applied. It
        // fails rather than being dropped, which would print too many rows.
        if (c.table.compare(m_table, Qt::CaseInsensitive) != 0)
            return db::Result::failure(QStringLiteral("A fórmula de seleção usa a tabela %1, mas o relatório %2 lê a tabela %3.")
                                           .arg(c.table, name, m_table));
        int i = -1;
        if (auto r = resolve(c.field, i); !r) return r;
        where << QStringLiteral("%1 %2 ?").arg(quoted(m_columns[i]), c.op);
        // render() binds by position, so m_params must grow in step with the terms in where.
        m_params << c.value;
    }
    // A work table shared by every station: only this instance's rows.
    if (index.contains(QString::fromLatin1(workrows::kColumn).toUpper())) {
        where << QStringLiteral("%1 = ?").arg(quoted(m_columns[index.value(QString::fromLatin1(workrows::kColumn).toUpper())]));
        m_params << workrows::instanceId();
    }
    // With a condition on UF and a group on NOME this gives SELECT * FROM "CLI" WHERE "UF" = ?
    // ORDER BY "NOME" COLLATE ..., "NOME" for a table CLI. Without terms, the WHERE or ORDER BY
    // part is left out.
    m_sql = QStringLiteral("SELECT * FROM %1").arg(quoted(m_table));
    if (!where.isEmpty()) m_sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (!order.isEmpty()) {
        QStringList terms;
        // Folded first so names differing only in case or accents sort together, then exact so equal
        // values stay adjacent for the group breaks.
        for (const QString& o : order) terms << QStringLiteral("%1 COLLATE %2, %1").arg(quoted(o), QString::fromLatin1(db::kFold));
        m_sql += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
    }
    return db::Result::success();
}

namespace {

// Running totals of one level (report, group or page), keyed by column position. Money sums stay
// exact in their own hash, apart from the doubles. A column with no entry reads as zero, so
// reset() only has to clear.
struct Acc {
    QHash<int, Money> money;
    QHash<int, double> number;
    qint64 count = 0;
    void reset() { money.clear(); number.clear(); count = 0; }
};

// Plain numbers and text such as "12.5" convert directly. Text that does not, such as "1.234,56",
// is read by the pt-BR parser and gives 1234.56.
double toNumber(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok) return d;
    return fmt::parseNumber(v.toString().trimmed(), &ok);
}

// The named formats "date", "upper", "cpf" and "cnpj" contain neither character, so they are not
// mistaken for number patterns.
bool isNumberPattern(const QString& f)
{
    return !f.isEmpty() && (f.contains('0') || f.contains('#'));
}

// Lays out one query result on one device. m_y is the height already used on the current page, and
// a band advances it only through drawFlow() or beginPage(). The layout, request, device and
// painter are held by reference and must outlive the object.
class Renderer {
public:
    Renderer(const Layout& l, const Request& req, QPagedPaintDevice& dev, QPainter& p)
        : m_l(l), m_req(req), m_dev(dev), m_p(p)
    {
        // Dots per millimetre: 300 dpi / 25.4 is about 11.8. One factor serves both directions.
        m_scale = dev.logicalDpiX() / 25.4;
        const QPageLayout pl(l.pageSize, l.orientation, l.margins, QPageLayout::Millimeter);
        // The area inside the margins: paper 210 mm wide with 10 mm on each side leaves m_width =
        // 190.
        const QRectF body = pl.paintRect(QPageLayout::Millimeter);
        m_width = body.width();
        m_height = body.height();
        m_groups = l.groups.size();
        // One slot for the report, one for each group and one for the page. With two groups that
        // is four: 0 report, 1 and 2 groups, 3 page.
        m_acc.resize(m_groups + 2);
        // The summed columns must be known before the first row is added, since earlier rows are
        // not read again.
        for (const Group& g : l.groups) {
            collectSums(g.header);
            collectSums(g.footer);
        }
        for (const Band* b : {&l.reportHeader, &l.pageHeader, &l.detail, &l.reportFooter, &l.pageFooter})
            collectSums(*b);
    }

    int pages() const { return m_pages; }
    int rows() const { return m_rowCount; }

    // For each row the order is: close the groups that ended, open the new ones, make room, add
    // the row to the totals, print it. Moving a step changes which totals the bands show.
    void run(QSqlQuery& q)
    {
        std::vector<QVariant> row, prev;
        bool more = fetch(q, row);
        if (m_l.labels.enabled) return runLabels(q, row, more);

        // The first page is begun even when the query found nothing. row is then empty, field
        // items print blank, and the report footer shows zero totals.
        beginPage(row, true);
        bool first = true;
        while (more) {
            ++m_rowCount;
            // Index of the outermost group whose value changed, or -1. With groups state and city,
            // a new state gives 0 and both restart; a new city in the same state gives 1 and only
            // the city restarts. The first row opens all groups.
            int changed = -1;
            if (first) changed = 0;
            else
                for (int k = 0; k < m_groups; ++k)
                    if (!sameValue(row[m_l.groups[k].fieldIndex], prev[m_l.groups[k].fieldIndex])) { changed = k; break; }
            if (changed >= 0 && m_groups > 0) {
                // Footers close from the innermost outward and use prev, the last row of the group
                // that ended. They print before the reset below, while the totals are still those
                // of that group.
                if (!first)
                    for (int k = m_groups - 1; k >= changed; --k) groupBand(m_l.groups[k].footer, k + 1, prev);
                for (int k = changed; k < m_groups; ++k) {
                    m_acc[k + 1].reset();
                    // A group that starts a new page does so only if something is already printed
                    // under the page header; otherwise a page without rows would come out.
                    if (m_l.groups[k].newPage && !first && m_y > m_bodyTop + 1e-6) {
                        endPage(prev);
                        beginPage(row, false);
                    }
                    // The innermost header also asks for room for one detail band, so it is not
                    // left alone at the foot of a page.
                    double need = m_l.groups[k].header.height;
                    if (k == m_groups - 1) need += m_l.detail.height;
                    ensure(need, prev, row);
                    if (m_l.groups[k].header.present) drawFlow(m_l.groups[k].header, k + 1, row);
                }
            }
            // The page break comes first, so the row counts on the page it is printed on.
            if (m_l.detail.present) ensure(m_l.detail.height, prev, row);
            // Added before the detail is drawn, so a total or count in that band includes its own
            // row: a report count on the third row prints 3.
            accumulate(row);
            if (m_l.detail.present) drawFlow(m_l.detail, 0, row);
            // prev now holds the row just printed, for the next comparison and for the footers,
            // and fetch() overwrites the old buffer.
            prev.swap(row);
            first = false;
            more = fetch(q, row);
        }
        // No later row can reveal that the last groups ended, so they are closed here. With no
        // rows there is nothing to close.
        if (!first)
            for (int k = m_groups - 1; k >= 0; --k) groupBand(m_l.groups[k].footer, k + 1, prev);
        // The report footer flows after the last band, on a fresh page if the layout asks for one
        // and this page is not empty. Page footers stay at the bottom.
        if (m_l.reportFooter.present) {
            if (m_l.reportFooter.newPageBefore && m_y > m_bodyTop + 1e-6) {
                endPage(prev);
                beginPage(prev, false);
            }
            ensure(m_l.reportFooter.height, prev, prev);
            drawFlow(m_l.reportFooter, 0, prev);
        }
        endPage(prev);
    }

private:
    const Layout& m_l;
    const Request& m_req;
    QPagedPaintDevice& m_dev;
    QPainter& m_p;
    double m_scale = 1;
    double m_width = 0, m_height = 0;
    double m_y = 0, m_bodyTop = 0;
    int m_pages = 0;
    int m_rowCount = 0;
    int m_groups = 0;
    std::vector<Acc> m_acc;  // 0 report, 1..n groups, n+1 page
    QList<QPair<int, bool>> m_sumFields;
    // Keyed by the item's address, which holds because the layout does not change while the
    // Renderer exists.
    QHash<const Item*, QFont> m_fonts;
    QHash<QString, QImage> m_images;

    int pageLevel() const { return m_groups + 1; }

    // A column summed in several bands is listed once; a second entry would add each row twice.
    // The same column may appear both as money and as a plain number, with separate totals.
    void collectSums(const Band& b)
    {
        for (const Item& it : b.items)
            if (it.kind == Item::Kind::Sum && !m_sumFields.contains({it.fieldIndex, it.money}))
                m_sumFields << qMakePair(it.fieldIndex, it.money);
    }

    // The values are copied out because the query is forward-only: after next(), the previous row
    // can no longer be read from it, yet prev is still needed.
    bool fetch(QSqlQuery& q, std::vector<QVariant>& row)
    {
        if (!q.next()) return false;
        const int n = q.record().count();
        row.resize(n);
        for (int i = 0; i < n; ++i) row[i] = q.value(i);
        return true;
    }

    static bool sameValue(const QVariant& a, const QVariant& b)
    {
        // A null and an empty text count as the same group value. Other values are compared as
        // exact text, so "Ana" and "ANA" are separate groups.
        if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() || a.toString() == b.toString();
        return a.toString() == b.toString();
    }

    // Each row goes into all levels at once. They differ only in when they are reset: a group when
    // it opens, the page in beginPage(), the report never.
    void accumulate(const std::vector<QVariant>& row)
    {
        for (Acc& a : m_acc) {
            ++a.count;
            for (const auto& [field, money] : m_sumFields) {
                if (money) a.money[field] += Money::fromVariant(row[field]);
                else a.number[field] += toNumber(row[field]);
            }
        }
    }

    double px(double mm) const { return mm * m_scale; }

    const QFont& fontOf(const Item& it)
    {
        auto f = m_fonts.find(&it);
        if (f == m_fonts.end()) f = m_fonts.insert(&it, itemFont(m_l, it));
        return *f;
    }

    void beginPage(const std::vector<QVariant>& row, bool first)
    {
        // The device already has its first page when painting starts; newPage() there would leave
        // a blank sheet in front.
        if (m_pages > 0) m_dev.newPage();
        ++m_pages;
        // Page totals start from zero before a row is placed here, so the page footer counts just
        // the rows of its own page.
        m_acc[pageLevel()].reset();
        m_y = 0;
        if (first && m_l.reportHeader.present) {
            drawBand(m_l.reportHeader, 0, row, 0, m_y);
            m_y += m_l.reportHeader.height;
        }
        if (m_l.pageHeader.present) {
            drawBand(m_l.pageHeader, pageLevel(), row, 0, m_y);
            m_y += m_l.pageHeader.height;
        }
        // Where the flowing bands begin. Comparing m_y with it tells whether the page holds more
        // than its headers.
        m_bodyTop = m_y;
    }

    // Room for the page footer is kept on every page: a body of 277 mm with a 10 mm footer ends at
    // 267.
    double bottomLimit() const { return m_height - (m_l.pageFooter.present ? m_l.pageFooter.height : 0); }

    void endPage(const std::vector<QVariant>& row)
    {
        if (m_l.pageFooter.present) drawBand(m_l.pageFooter, pageLevel(), row, 0, bottomLimit());
    }

    // Starts a new page when a band of height h does not fit (unless the page is still empty).
    void ensure(double h, const std::vector<QVariant>& prev, const std::vector<QVariant>& next)
    {
        // The small tolerance stops rounding in the added heights from breaking a page that is
        // exactly full. A band taller than a whole page is still drawn, as a new page would give
        // it no more room. The closing footer uses the last printed row, or next when there is
        // none.
        if (m_y + h > bottomLimit() + 1e-6 && m_y > m_bodyTop + 1e-6) {
            endPage(prev.empty() ? next : prev);
            beginPage(next, false);
        }
    }

    void groupBand(const Band& b, int level, const std::vector<QVariant>& row)
    {
        if (!b.present) return;
        ensure(b.height, row, row);
        drawFlow(b, level, row);
    }

    void drawFlow(const Band& b, int level, const std::vector<QVariant>& row)
    {
        // Does not check for room; callers use ensure() first where the band may not fit.
        drawBand(b, level, row, 0, m_y);
        m_y += b.height;
    }

    void runLabels(QSqlQuery& q, std::vector<QVariant>& row, bool more)
    {
        const Labels& lb = m_l.labels;
        const int perPage = lb.across * lb.down;
        int cell = 0;
        if (!more) { ++m_pages; return; }  // an empty sheet
        while (more) {
            ++m_rowCount;
            if (cell == 0) {
                if (m_pages > 0) m_dev.newPage();
                ++m_pages;
            }
            const int col = cell % lb.across, line = cell / lb.across;
            accumulate(row);
            drawBand(m_l.detail, 0, row, col * (lb.width + lb.gapX), line * (lb.height + lb.gapY));
            // Returning to 0 after the last cell makes the next label open a new sheet, so a full
            // last sheet is not followed by an empty one.
            cell = (cell + 1) % perPage;
            more = fetch(q, row);
        }
    }

    // Chooses the totals an item shows. A report or page scope wins over the band. For a group
    // scope, a valid group number comes first, then the group of the band itself, then the
    // innermost group; without groups that last case is slot 0, the report.
    int scopeLevel(const Item& it, int bandLevel) const
    {
        if (it.scope == QLatin1String("report")) return 0;
        if (it.scope == QLatin1String("page")) return pageLevel();
        if (it.scope == QLatin1String("group") || it.group >= 0) {
            if (it.group >= 0 && it.group < m_groups) return it.group + 1;
            if (bandLevel >= 1 && bandLevel <= m_groups) return bandLevel;
            return m_groups;
        }
        return bandLevel;
    }

    // Money is tested first so that an amount never passes through a double, whatever its format.
    // Blank numbers, amounts and documents print as nothing instead of zeros or bare punctuation,
    // and a date that cannot be read prints as stored.
    QString formatValue(const QVariant& v, const Item& it) const
    {
        QString out;
        const QString& f = it.format;
        if (it.money) {
            // A blank amount prints blank, as the report control printed a null field.
            if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())) return QString();
            out = Money::fromVariant(v).format(f.isEmpty() ? QStringLiteral("###,##0.00") : f);
        } else if (f == QLatin1String("date") || f == QLatin1String("dd/MM/yyyy")) {
            const QDate d = dates::fromVariant(v);
            out = d.isValid() ? dates::toDisplay(d) : v.toString();
        } else if (f == QLatin1String("cpf")) {
            out = v.toString().trimmed().isEmpty() ? QString() : fmt::formatCpf(v.toString());
        } else if (f == QLatin1String("cnpj")) {
            out = v.toString().trimmed().isEmpty() ? QString() : fmt::formatCnpj(v.toString());
        } else if (f == QLatin1String("upper")) {
            out = v.toString().toUpper();
        } else if (isNumberPattern(f)) {
            out = v.isNull() || v.toString().trimmed().isEmpty() ? QString() : fmt::number(toNumber(v), f);
        } else {
            out = v.toString();
        }
        return out;
    }

    // {page} is the page being drawn. The total number of pages is not known yet, since pages are
    // made as the rows arrive.
    QString expand(QString text) const
    {
        if (!text.contains('{')) return text;
        text.replace(QLatin1String("{page}"), QString::number(m_pages));
        text.replace(QLatin1String("{date}"), dates::today());
        text.replace(QLatin1String("{time}"), QTime::currentTime().toString(QStringLiteral("HH:mm")));
        return text;
    }

    QString itemText(const Item& it, int bandLevel, const std::vector<QVariant>& row) const
    {
        switch (it.kind) {
        case Item::Kind::Text:
            return expand(it.text);
        case Item::Kind::Field:
            // The row has no columns when the query returned nothing, so the position is checked
            // before use.
            if (it.fieldIndex < 0 || it.fieldIndex >= int(row.size())) return {};
            return formatValue(row[it.fieldIndex], it);
        case Item::Kind::Formula:
            return formulaValue(m_req.formulas.value(it.name), it.name);
        case Item::Kind::Sum: {
            const Acc& a = m_acc[scopeLevel(it, bandLevel)];
            // A column with nothing added reads as zero, so a total without rows prints "0,00"
            // with the default pattern.
            if (it.money)
                return a.money.value(it.fieldIndex).format(it.format.isEmpty() ? QStringLiteral("###,##0.00") : it.format);
            return fmt::number(a.number.value(it.fieldIndex), it.format.isEmpty() ? QStringLiteral("###,##0.00") : it.format);
        }
        case Item::Kind::Count: {
            const qint64 n = m_acc[scopeLevel(it, bandLevel)].count;
            return isNumberPattern(it.format) ? fmt::number(double(n), it.format) : QString::number(n);
        }
        default:
            return {};
        }
    }

    // A file that cannot be loaded is kept as a null image too, so it is not tried again for each
    // row. The pointer leads into the hash and is good only until the next insertion; use it at
    // once.
    const QImage* image(const QString& relative)
    {
        if (relative.isEmpty() || relative.contains(QLatin1String(".."))) return nullptr;
        auto f = m_images.find(relative);
        if (f == m_images.end()) f = m_images.insert(relative, QImage(datafolder::file(relative)));
        return f->isNull() ? nullptr : &*f;
    }

    // Draws the items at an offset and leaves m_y alone, so it serves both flowing bands and those
    // at a fixed place, such as page footers and labels.
    void drawBand(const Band& b, int level, const std::vector<QVariant>& row, double left, double top)
    {
        for (const Item& it : b.items) {
            // A width of zero or less runs to the right edge: x = 150 in a 190 mm body gives 40. A
            // missing height likewise runs to the bottom of the band, and neither goes below zero.
            const double w = it.w > 0 ? it.w : qMax(0.0, m_width - it.x);
            const double h = it.h > 0 ? it.h : qMax(0.0, b.height - it.y);
            const QRectF r(px(left + it.x), px(top + it.y), px(w), px(h));
            switch (it.kind) {
            case Item::Kind::Line: {
                QPen pen(it.color.isValid() ? it.color : QColor(Qt::black));
                pen.setWidthF(px(it.lineWidth));
                m_p.setPen(pen);
                m_p.drawLine(QPointF(px(left + it.x), px(top + it.y)), QPointF(px(left + it.x2), px(top + it.y2)));
                break;
            }
            case Item::Kind::Box: {
                QPen pen(it.color.isValid() ? it.color : QColor(Qt::black));
                pen.setWidthF(px(it.lineWidth));
                // Qt draws a pen of width 0 as a hairline, so a box without a border needs NoPen.
                m_p.setPen(it.lineWidth > 0 ? pen : QPen(Qt::NoPen));
                m_p.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
                m_p.drawRect(r);
                m_p.setBrush(Qt::NoBrush);
                break;
            }
            case Item::Kind::Image: {
                QString rel = it.file;
                // A fixed file in the layout wins over the field. A field value must be a bare
                // file name; one with a separator draws nothing.
                if (rel.isEmpty() && it.fieldIndex >= 0 && it.fieldIndex < int(row.size())) {
                    const QString v = row[it.fieldIndex].toString().trimmed();
                    if (v.isEmpty() || v.contains('/') || v.contains('\\')) break;
                    rel = it.folder.isEmpty() ? v : it.folder + '/' + v;
                }
                if (const QImage* img = image(rel)) {
                    // The picture keeps its proportions and sits in the top left corner: 200 x 100
                    // in a 50 x 50 box is drawn 50 x 25.
                    QSizeF s = QSizeF(img->size()).scaled(r.size(), Qt::KeepAspectRatio);
                    m_p.drawImage(QRectF(r.topLeft(), s), *img);
                }
                break;
            }
            case Item::Kind::Barcode: {
                if (it.fieldIndex < 0 || it.fieldIndex >= int(row.size())) break;
                m_p.setFont(fontOf(it));
                m_p.setPen(Qt::black);
                drawBarcode(m_p, r, row[it.fieldIndex].toString(), it.symbology, it.showText);
                break;
            }
            default: {
                const QString text = itemText(it, level, row);
                // An empty value still prints when it has a prefix or suffix; only a wholly empty
                // item is skipped.
                if (text.isEmpty() && it.prefix.isEmpty() && it.suffix.isEmpty()) break;
                m_p.setFont(fontOf(it));
                m_p.setPen(it.color.isValid() ? it.color : QColor(Qt::black));
                int flags = it.align ? it.align : int(Qt::AlignLeft | Qt::AlignVCenter);
                // Wrapped text starts at the top of its box, so vertical centring is taken out of
                // the flags first.
                if (it.wrap) flags = (flags & ~Qt::AlignVCenter) | Qt::AlignTop | Qt::TextWordWrap;
                if (it.fit) {
                    // Measured with the prefix and suffix, exactly as drawn below. The flags are
                    // replaced as well, since fitting may have chosen to wrap.
                    const FittedText f = fitText(fontOf(it), r, flags, it.prefix + text + it.suffix, &m_dev);
                    m_p.setFont(f.font);
                    flags = f.flags;
                }
                m_p.drawText(r, flags, it.prefix + text + it.suffix);
                break;
            }
            }
        }
    }
};

} // namespace

// Looks for the largest size, in steps of 0.25 point, at which the text fits. At each size one
// line is tried before wrapping, so text wraps at 10 points rather than shrinking to stay on one
// line. Metrics are taken for the target device, as widths on screen can differ from those in
// print.
FittedText fitText(const QFont& font, const QRectF& box, int flags, const QString& text, QPaintDevice* device)
{
    constexpr double kSmallest = 4;
    const int wrapped = (flags & ~Qt::AlignVCenter) | Qt::AlignTop | Qt::TextWordWrap;
    QFont f = font;
    // A font set in pixels reports a point size of -1; 9 points is then the start.
    const double start = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
    for (double size = start; size >= kSmallest; size -= 0.25) {
        f.setPointSizeF(size);
        const QFontMetricsF m(f, device);
        // When even one line is too tall, a smaller size is tried. At the smallest size the width
        // is still tested, so a low box can get its text on one line.
        if (m.height() > box.height() && size > kSmallest) continue;
        if (!(flags & Qt::TextWordWrap) && m.horizontalAdvance(text) <= box.width()) return {f, flags};
        const QRectF used = m.boundingRect(box, wrapped, text);
        if (used.width() <= box.width() && used.height() <= box.height()) return {f, wrapped};
    }
    // Still too long at the smallest size: broken anywhere rather than cut.
    f.setPointSizeF(kSmallest);
    return {f, (wrapped & ~Qt::TextWordWrap) | Qt::TextWrapAnywhere};
}

// Runs the query and the Renderer, and leaves the page and row counts in m_pages and m_rows, which
// restart at zero on each call.
db::Result Job::render(QPagedPaintDevice& device)
{
    m_pages = 0;
    m_rows = 0;
    // Must come before painter.begin(), so that the first page already has the report's size and
    // margins.
    if (!device.setPageLayout(pageLayout()))
        return db::Result::failure(QStringLiteral("A impressora não aceita o tamanho de página do relatório %1.").arg(m_layout.name));
    QString error;
    QSqlDatabase conn = db::connection(m_file, &error);
    QSqlQuery q(conn);
    // Rows are read once from start to end, so the driver need not keep those already passed.
    q.setForwardOnly(true);
    if (!q.prepare(m_sql))
        return db::Result::failure(db::describeError(q.lastError(), m_file, QStringLiteral("leitura do relatório")));
    for (int i = 0; i < m_params.size(); ++i) q.bindValue(i, m_params[i]);
    if (!q.exec()) return db::Result::failure(db::describeError(q.lastError(), m_file, QStringLiteral("leitura do relatório")));

    // Painting begins only after the query has run, so a failed query does not start a print job.
    QPainter painter;
    if (!painter.begin(&device))
        return db::Result::failure(QStringLiteral("Não foi possível iniciar a impressão do relatório %1.").arg(m_layout.name));
    painter.setRenderHint(QPainter::Antialiasing, false);
    Renderer r(m_layout, m_request, device, painter);
    r.run(q);
    // end() completes the output and can fail itself. The counts are stored before either error is
    // reported, so they are set even when the call fails.
    const bool ended = painter.end();
    m_pages = r.pages();
    m_rows = r.rows();
    // next() returns false both at the end and on a read error. Without this check, a report cut
    // short by an error would pass for a complete one.
    if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError)
        return db::Result::failure(db::describeError(q.lastError(), m_file, QStringLiteral("leitura do relatório")));
    if (!ended) return db::Result::failure(QStringLiteral("Falha ao concluir a impressão do relatório %1.").arg(m_layout.name));
    return db::Result::success();
}

} // namespace report
