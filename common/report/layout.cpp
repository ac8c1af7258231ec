/*
 * Reads a report layout from JSON into a Layout and checks its geometry. loadLayout opens the file
 * and parseLayout fills page, data source, fonts, bands, groups and label sheet, stopping at the
 * first error, which the shared Ctx carries up to become the user's message. checkLayout is a
 * separate pass over a parsed layout: it returns a list of warnings about cut texts, overlapping
 * boxes and totals out of line, and changes nothing. It measures with itemFont, which lays an
 * item's font settings over those of the layout.
 */
#include "common/report/layout.h"
#include "common/db.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSizeF>

#include <cmath>

namespace report {

namespace {

// The first error recorded wins, so the precise reason from deep inside is not replaced by a
// vaguer one further up. fail returns false so that readers can fail and return in one statement.
struct Ctx {
    QString name;
    QString error;
    bool fail(const QString& what)
    {
        if (error.isEmpty()) error = what;
        return false;
    }
};

FontSpec readFont(const QJsonValue& v)
{
    // What the JSON leaves out stays unset: an empty family, size 0 and no bold, italic or
    // underline. itemFont reads unset as "keep the layout's", which is why "bold": false differs
    // from leaving bold out.
    FontSpec f;
    if (!v.isObject()) return f;
    const QJsonObject o = v.toObject();
    f.family = o.value("family").toString();
    f.size = o.value("size").toDouble(0);
    if (o.contains("bold")) f.bold = o.value("bold").toBool();
    if (o.contains("italic")) f.italic = o.value("italic").toBool();
    if (o.contains("underline")) f.underline = o.value("underline").toBool();
    return f;
}

// Text is centred vertically in every case; a missing or unknown word means left.
int readAlign(const QString& a)
{
    int h = Qt::AlignLeft;
    if (a == "right") h = Qt::AlignRight;
    else if (a == "center") h = Qt::AlignHCenter;
    return h | Qt::AlignVCenter;
}

// Reads every key whatever the item's type, then checks that the type has what it needs. Keys of
// no use to the type are not an error.
bool readItem(const QJsonObject& o, Item& it, Ctx& ctx)
{
    static const QHash<QString, Item::Kind> kinds = {
        {"text", Item::Kind::Text},       {"field", Item::Kind::Field}, {"formula", Item::Kind::Formula},
        {"sum", Item::Kind::Sum},         {"count", Item::Kind::Count}, {"line", Item::Kind::Line},
        {"box", Item::Kind::Box},         {"image", Item::Kind::Image}, {"barcode", Item::Kind::Barcode},
    };
    const QString type = o.value("type").toString();
    if (!kinds.contains(type)) return ctx.fail(QStringLiteral("item de tipo desconhecido \"%1\"").arg(type));
    it.kind = kinds.value(type);
    it.x = o.value("x").toDouble();
    it.y = o.value("y").toDouble();
    it.w = o.value("w").toDouble();
    it.h = o.value("h").toDouble();
    // The line's end defaults to the right end of the item at the same height, so x, y and w must
    // be read before it: x 10 and w 50 without x2 or y2 give a horizontal line ending at 60.
    it.x2 = o.value("x2").toDouble(it.x + it.w);
    it.y2 = o.value("y2").toDouble(it.y);
    it.lineWidth = o.value("width").toDouble(0.3);
    it.text = o.value("text").toString();
    it.field = o.value("field").toString();
    it.format = o.value("format").toString();
    it.money = o.value("money").toBool();
    it.name = o.value("name").toString();
    it.scope = o.value("scope").toString();
    it.group = o.value("group").toInt(-1);
    it.prefix = o.value("prefix").toString();
    it.suffix = o.value("suffix").toString();
    it.align = readAlign(o.value("align").toString());
    it.wrap = o.value("wrap").toBool();
    it.fit = o.value("fit").toBool();
    // A number of letters stands for a name that long, in capitals as names are typed.
    const QJsonValue longest = o.value("longest");
    // "longest": 15 gives "MARIA APARECIDA"; the sample is repeated until it is long enough and
    // then cut. A string is taken as the sample itself.
    if (longest.isDouble()) {
        static const QString name = QStringLiteral("MARIA APARECIDA DA CONCEIÇÃO OLIVEIRA DOS SANTOS PEREIRA "
                                                   "GUIMARÃES ALBUQUERQUE ");
        const int n = longest.toInt();
        while (it.longest.size() < n) it.longest += name;
        it.longest.truncate(n);
    } else {
        it.longest = longest.toString();
    }
    it.font = readFont(o.value("font"));
    // Colours are touched only when their key is there, so the defaults of Item stand otherwise.
    if (o.contains("color")) it.color = QColor(o.value("color").toString());
    if (o.contains("fill")) it.fill = QColor(o.value("fill").toString());
    it.file = o.value("file").toString();
    it.folder = o.value("folder").toString();
    // Lowered here so that the comparison below takes "EAN13" as well as "ean13".
    it.symbology = o.value("symbology").toString("code39").toLower();
    it.showText = o.value("showText").toBool(true);

    // An image is left out because it may name either a file or a field; it gets its own check
    // below.
    const bool needsField = it.kind == Item::Kind::Field || it.kind == Item::Kind::Sum
                            || it.kind == Item::Kind::Barcode;
    if (needsField && it.field.isEmpty()) return ctx.fail(QStringLiteral("item \"%1\" sem campo").arg(type));
    if (it.kind == Item::Kind::Formula && it.name.isEmpty())
        return ctx.fail(QStringLiteral("item \"formula\" sem nome"));
    if (it.kind == Item::Kind::Image && it.file.isEmpty() && it.field.isEmpty())
        return ctx.fail(QStringLiteral("item \"image\" sem arquivo nem campo"));
    if (it.kind == Item::Kind::Barcode && it.symbology != "code39" && it.symbology != "ean13")
        return ctx.fail(QStringLiteral("código de barras \"%1\" desconhecido").arg(it.symbology));
    if (!it.scope.isEmpty() && it.scope != "group" && it.scope != "report" && it.scope != "page")
        return ctx.fail(QStringLiteral("escopo \"%1\" desconhecido").arg(it.scope));
    // Files of the data folder only: a layout never reaches outside it.
    for (const QString& p : {it.file, it.folder})
        if (p.contains("..") || QFileInfo(p).isAbsolute())
            return ctx.fail(QStringLiteral("caminho \"%1\" fora da pasta do programa").arg(p));
    return true;
}

// A missing or null band is not an error: it returns true and leaves present false. Any object,
// even an empty one, makes the band present.
bool readBand(const QJsonValue& v, Band& band, const QString& what, Ctx& ctx)
{
    if (v.isUndefined() || v.isNull()) return true;
    if (!v.isObject()) return ctx.fail(QStringLiteral("seção \"%1\" inválida").arg(what));
    const QJsonObject o = v.toObject();
    band.present = true;
    band.height = o.value("height").toDouble();
    band.newPageBefore = o.value("newPageBefore").toBool();
    if (band.height < 0) return ctx.fail(QStringLiteral("altura negativa na seção \"%1\"").arg(what));
    for (const QJsonValue& iv : o.value("items").toArray()) {
        Item it;
        if (!iv.isObject() || !readItem(iv.toObject(), it, ctx)) {
            // Sticks only when no reason is recorded yet, that is, when the entry is not an object
            // at all. The next line then adds the section name to whichever reason stands.
            ctx.fail(QStringLiteral("item inválido"));
            ctx.error = QStringLiteral("%1 (seção \"%2\")").arg(ctx.error, what);
            return false;
        }
        band.items << it;
    }
    return true;
}

bool readPage(const QJsonObject& page, Layout& l, Ctx& ctx)
{
    const QString size = page.value("size").toString("A4");
    // Either measure makes the page a custom one and beats the size name. Both must then be given,
    // since a missing one reads as 0 and is refused.
    if (page.contains("width") || page.contains("height")) {
        const double w = page.value("width").toDouble(), h = page.value("height").toDouble();
        if (w <= 0 || h <= 0) return ctx.fail(QStringLiteral("tamanho de página inválido"));
        // ExactMatch keeps a size that is merely near a standard one from being turned into that
        // standard size.
        l.pageSize = QPageSize(QSizeF(w, h), QPageSize::Millimeter, QStringLiteral("Personalizado"),
                               QPageSize::ExactMatch);
    } else if (size.compare("A4", Qt::CaseInsensitive) == 0) {
        l.pageSize = QPageSize(QPageSize::A4);
    } else if (size.compare("A5", Qt::CaseInsensitive) == 0) {
        l.pageSize = QPageSize(QPageSize::A5);
    } else if (size.compare("Letter", Qt::CaseInsensitive) == 0 || size.compare("Carta", Qt::CaseInsensitive) == 0) {
        l.pageSize = QPageSize(QPageSize::Letter);
    } else if (size.compare("Legal", Qt::CaseInsensitive) == 0 || size.compare("Oficio", Qt::CaseInsensitive) == 0) {
        l.pageSize = QPageSize(QPageSize::Legal);
    } else {
        return ctx.fail(QStringLiteral("tamanho de página \"%1\" desconhecido").arg(size));
    }
    const QString orient = page.value("orientation").toString("portrait");
    // Only "landscape" in lower case turns the page; any other word means portrait.
    l.orientation = orient == "landscape" ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QJsonObject m = page.value("margins").toObject();
    // Each side left out gets 10 on its own, so giving only "left" does not reset the other three.
    l.margins = QMarginsF(m.value("left").toDouble(10), m.value("top").toDouble(10), m.value("right").toDouble(10),
                          m.value("bottom").toDouble(10));
    return true;
}

} // namespace

// The caller's layout is untouched when the JSON text itself is invalid, but may be half filled
// after a later error, so it is to be used only on success.
db::Result parseLayout(const QByteArray& json, const QString& name, Layout& l)
{
    const auto bad = [&](const QString& why) {
        return db::Result::failure(
            QStringLiteral("O relatório %1 está com erro no arquivo de layout: %2.").arg(name, why));
    };
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject())
        return bad(QStringLiteral("texto inválido na posição %1 (%2)").arg(pe.offset).arg(pe.errorString()));
    const QJsonObject o = doc.object();
    Ctx ctx {name, {}};
    // Bands and groups are added to, not replaced, so a layout object used before must be emptied
    // first.
    l = Layout();
    l.name = name;
    l.title = o.value("title").toString(name);
    if (!readPage(o.value("page").toObject(), l, ctx)) return bad(ctx.error);
    const QJsonObject data = o.value("data").toObject();
    l.file = data.value("file").toString();
    l.table = data.value("table").toString();
    for (const QJsonValue& v : data.value("orderBy").toArray()) l.orderBy << v.toString();
    l.font = readFont(o.value("font"));
    // These defaults give itemFont a family and a size for every item, even when neither the
    // layout nor the item names a font.
    if (l.font.family.isEmpty()) l.font.family = QStringLiteral("DejaVu Sans");
    if (l.font.size <= 0) l.font.size = 9;
    // The chain stops at the first band that fails, so the message names the first faulty section
    // in this order.
    if (!readBand(o.value("reportHeader"), l.reportHeader, "reportHeader", ctx)
        || !readBand(o.value("pageHeader"), l.pageHeader, "pageHeader", ctx)
        || !readBand(o.value("detail"), l.detail, "detail", ctx)
        || !readBand(o.value("reportFooter"), l.reportFooter, "reportFooter", ctx)
        || !readBand(o.value("pageFooter"), l.pageFooter, "pageFooter", ctx))
        return bad(ctx.error);
    for (const QJsonValue& gv : o.value("groups").toArray()) {
        const QJsonObject go = gv.toObject();
        Group g;
        g.field = go.value("field").toString();
        g.newPage = go.value("newPage").toBool();
        // Also catches a group entry that is not an object, since it reads as an empty one.
        if (g.field.isEmpty()) return bad(QStringLiteral("grupo sem campo"));
        if (!readBand(go.value("header"), g.header, "header", ctx) || !readBand(go.value("footer"), g.footer, "footer", ctx))
            return bad(ctx.error);
        l.groups << g;
    }
    if (o.contains("labels")) {
        const QJsonObject lo = o.value("labels").toObject();
        l.labels.enabled = true;
        // One label across and down is a fair default and gaps may be 0, but width and height have
        // none: left out, they read as 0 and are refused below.
        l.labels.across = lo.value("across").toInt(1);
        l.labels.down = lo.value("down").toInt(1);
        l.labels.width = lo.value("width").toDouble();
        l.labels.height = lo.value("height").toDouble();
        l.labels.gapX = lo.value("gapX").toDouble();
        l.labels.gapY = lo.value("gapY").toDouble();
        if (l.labels.across < 1 || l.labels.down < 1 || l.labels.width <= 0 || l.labels.height <= 0)
            return bad(QStringLiteral("folha de etiquetas inválida"));
    }
    // A page header, page footer or report footer alone does not count as content, while a label
    // sheet or a group does.
    if (!l.detail.present && !l.labels.enabled && l.groups.isEmpty() && !l.reportHeader.present)
        return bad(QStringLiteral("nenhuma seção"));
    return db::Result::success();
}

db::Result loadLayout(const QString& path, Layout& out)
{
    // The report's name is the file name without its last extension: R4.json gives R4, which also
    // serves as the title when the JSON has none.
    const QString name = QFileInfo(path).completeBaseName();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return db::Result::failure(QStringLiteral("O arquivo do relatório %1 não foi encontrado.").arg(QFileInfo(path).fileName()));
    return parseLayout(f.readAll(), name, out);
}

namespace {
// Names an item in warnings by whichever of the three it has, run together.
QString itemName(const Item& i) { return i.text + i.field + i.name; }

// Tells which detail items a total may line up with when its own field is not printed there. Items
// of width 0 are out because their right edge is not known from the item alone.
bool drawnText(const Item& i)
{
    return i.kind != Item::Kind::Line && i.kind != Item::Kind::Box && i.kind != Item::Kind::Image && i.w > 0;
}

// Where a box's text lines up: its right edge for right-aligned text, its middle, or its left edge.
double anchor(const Item& i)
{
    // Right-aligned text at x 100 with w 30 lines up at 130, centred text at 115, left-aligned
    // text at 100.
    if (i.align & Qt::AlignRight) return i.x + i.w;
    if (i.align & Qt::AlignHCenter) return i.x + i.w / 2;
    return i.x;
}

// A number pattern without a zero before its decimal point prints 0,01 as ",01".
bool dropsLeadingZero(const QString& format)
{
    const int dot = format.indexOf(QLatin1Char('.'));
    // No point, or a point in first place, leaves no whole part to judge.
    if (dot <= 0) return false;
    const QString whole = format.left(dot);
    // "#,###.00" has only optional digits before the point and is reported; the 0 in "#,##0.00"
    // forces one digit.
    return whole.contains(QLatin1Char('#')) && !whole.contains(QLatin1Char('0'));
}
} // namespace

QFont itemFont(const Layout& l, const Item& it)
{
    QFont font;
    // The layout comes first and the item second, so the item's settings win. An item with bold
    // set to false switches off the layout's bold, while one that leaves it unset keeps it.
    for (const FontSpec* f : {&l.font, &it.font}) {
        if (!f->family.isEmpty()) font.setFamily(f->family);
        if (f->size > 0) font.setPointSizeF(f->size);
        if (f->bold) font.setBold(*f->bold);
        if (f->italic) font.setItalic(*f->italic);
        if (f->underline) font.setUnderline(*f->underline);
    }
    return font;
}

namespace {

// What a number pattern prints at most for the amounts of a shop: 99.999,99 on a line, 999.999,99
// for a total; 9999 for a code.
QString widestNumber(const QString& pattern, bool total)
{
    if (!pattern.contains(QLatin1Char('.'))) {
        // Commas print no digit of their own here, so they are dropped before counting. At least
        // four digits are assumed: "0" gives 9999 and "000000" gives 999999.
        QString digits = pattern;
        digits.remove(QLatin1Char(','));
        return QString(std::max<qsizetype>(digits.size(), 4), QLatin1Char('9'));
    }
    const QString decimals = pattern.mid(pattern.indexOf(QLatin1Char('.')) + 1);
    const bool grouped = pattern.contains(QLatin1Char(','));
    const QString whole = total ? (grouped ? QStringLiteral("999.999") : QStringLiteral("999999"))
                                : (grouped ? QStringLiteral("99.999") : QStringLiteral("99999"));
    // "#,##0.00" gives 99.999,99 on a line and 999.999,99 as a total; "###0.0" gives 99999,9. In
    // the pattern the point marks the decimals, but the printed text uses a comma.
    return decimals.isEmpty() ? whole : whole + QLatin1Char(',') + QString(decimals.size(), QLatin1Char('9'));
}

// Needs at least one # or 0 and no character besides digits places, point and comma, so
// "dd/MM/yyyy" and "cpf" are not taken for numbers.
bool numberPattern(const QString& f)
{
    return !f.isEmpty() && f.count(QLatin1Char('#')) + f.count(QLatin1Char('0')) > 0
           && f.indexOf(QRegularExpression(QStringLiteral("[^#0.,]"))) < 0;
}

// The longest text an item draws, or nothing to measure (a field of unknown length draws at least
// its prefix and suffix).
QString longestText(const Item& i)
{
    QString core;
    switch (i.kind) {
    case Item::Kind::Text:
        core = i.text;
        // Placeholders are measured at the width of what replaces them: a page number counts as
        // three digits, not as the six letters of "{page}".
        core.replace(QLatin1String("{page}"), QStringLiteral("999"))
            .replace(QLatin1String("{date}"), QStringLiteral("00/00/0000"))
            .replace(QLatin1String("{time}"), QStringLiteral("00:00"));
        break;
    case Item::Kind::Field:
    case Item::Kind::Formula:
    case Item::Kind::Sum:
        // The first match decides. A sample given in the layout beats any guess from the format,
        // and a sum without a usable format is still measured, as money: 999.999,99.
        if (!i.longest.isEmpty()) core = i.longest;
        else if (i.format == QLatin1String("date") || i.format == QLatin1String("dd/MM/yyyy")) core = QStringLiteral("00/00/0000");
        else if (i.format == QLatin1String("cpf")) core = QStringLiteral("000.000.000-00");
        else if (i.format == QLatin1String("cnpj")) core = QStringLiteral("00.000.000/0000-00");
        else if (numberPattern(i.format)) core = widestNumber(i.format, i.kind == Item::Kind::Sum);
        else if (i.money || i.kind == Item::Kind::Sum)
            core = widestNumber(QStringLiteral("###,##0.00"), i.kind == Item::Kind::Sum);
        break;
    case Item::Kind::Count:
        // A count is sized like a total when its format is a number pattern, else as four digits.
        core = numberPattern(i.format) ? widestNumber(i.format, true) : QStringLiteral("9999");
        break;
    default:
        break;
    }
    return i.prefix + core + i.suffix;
}

// Points into the layout's own item, so it must not outlive the layout being checked.
struct Box {
    const Item* item;
    QRectF r;   // millimetres, inside the band
};

} // namespace

// An empty list means that nothing was found. Each band is checked by itself first, for cut texts
// and for overlaps; totals come last because they compare other bands with the detail.
QStringList checkLayout(const Layout& l)
{
    QStringList out;
    QList<const Band*> bands{&l.reportHeader, &l.pageHeader, &l.detail, &l.reportFooter, &l.pageFooter};
    for (const Group& g : l.groups) bands << &g.header << &g.footer;
    // Boxes of width or height 0 reach the right margin or the band's bottom (in a label sheet,
    // the label's edges).
    const QRectF body = QPageLayout(l.pageSize, l.orientation, l.margins, QPageLayout::Millimeter)
                            .paintRect(QPageLayout::Millimeter);
    // On a sheet of labels an item is bounded by its label, not by the page: a width of 0 then
    // reaches the label's right edge.
    const double fullWidth = l.labels.enabled ? l.labels.width : body.width();
    // Font metrics need a GUI application. Without one the list says so and texts are not
    // measured, but the checks on overlaps, totals and leading zeros still run.
    const bool measuring = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (!measuring) out << QStringLiteral("the layout check measures texts with the fonts of a GUI application");
    // The PDF writer needs somewhere to write but nothing is drawn on it; it is here so that fonts
    // are measured for a paged device instead of the screen.
    QBuffer sink;
    QPdfWriter device(&sink);
    device.setResolution(1200);
    // Dots per millimetre: 1200 / 25.4 is about 47.2, so a text 2362 dots wide takes 50 mm.
    const double perMm = device.logicalDpiX() / 25.4;
    for (const Band* b : bands) {
        QList<Box> boxes;
        for (const Item& a : b->items) {
            if ((a.kind == Item::Kind::Field || a.kind == Item::Kind::Sum) && dropsLeadingZero(a.format))
                out << QStringLiteral("\"%1\" prints 0,01 as \",01\" (format %2)").arg(itemName(a), a.format);
            if (a.kind == Item::Kind::Line || a.kind == Item::Kind::Box || a.kind == Item::Kind::Image) continue;
            // On A4 portrait with 10 mm margins the body is 190 mm wide, so an item at x 150 with
            // w 0 may use 40 mm. One that starts beyond the edge gets 0, not a negative width.
            const double w = a.w > 0 ? a.w : std::max(0.0, fullWidth - a.x);
            const double h = a.h > 0 ? a.h : std::max(0.0, b->height - a.y);
            // A box reaching the margin shares its line with others on purpose (a title left, the
            // date right): only boxes of their own width are compared.
            if (a.w > 0) boxes << Box{&a, QRectF(a.x, a.y, w, h)};
            // Comes after the box is stored, so these items still take part in the overlap check.
            // A text that shrinks or wraps has no single width to hold against the box.
            if (!measuring || a.kind == Item::Kind::Barcode || a.fit || a.wrap) continue;
            const QString text = longestText(a);
            if (text.isEmpty()) continue;
            const QFontMetricsF m(itemFont(l, a), &device);
            const double tw = m.horizontalAdvance(text) / perMm, th = m.height() / perMm;
            // The 0.01 mm absorbs rounding. Height is looked at only when the width fits, so an
            // item gets at most one of these two warnings.
            if (tw > w + 0.01)
                out << QStringLiteral("\"%1\" at %2 mm is cut: \"%3\" takes %4 mm of its %5 mm")
                           .arg(itemName(a), QString::number(a.x), text, QString::number(tw, 'f', 1), QString::number(w));
            else if (th > h + 0.01)
                out << QStringLiteral("\"%1\" at %2 mm is cut: its font takes %3 mm of the box's %4 mm height")
                           .arg(itemName(a), QString::number(a.x), QString::number(th, 'f', 1), QString::number(h));
        }
        for (const Box& a : boxes)
            for (const Box& c : boxes) {
                // Keeps one order of each pair, the left box first, so an overlap is reported
                // once. For boxes with the same x the order of the items in the band decides.
                if (&a == &c || a.r.x() > c.r.x() || (a.r.x() == c.r.x() && a.item > c.item)) continue;
                const QRectF both = a.r.intersected(c.r);
                // Boxes may touch: one from 10 to 50 mm and the next from 50 mm share no width.
                // They must overlap in both directions to be reported, so boxes on different lines
                // of a band pass.
                if (both.width() <= 0.01 || both.height() <= 0.01) continue;
                out << QStringLiteral("\"%1\" at %2 mm runs into \"%3\" at %4 mm")
                           .arg(itemName(*a.item), QString::number(a.r.x()), itemName(*c.item), QString::number(c.r.x()));
            }
    }
    // A total stands under its column: the detail box of the same field, or, for a field the
    // detail does not print, some detail box, lined up as the total's own alignment says.
    for (const Band* b : bands) {
        if (b == &l.detail) continue;
        for (const Item& s : b->items) {
            // A total of width 0 has no right edge of its own to compare, so it is passed over.
            if (s.kind != Item::Kind::Sum || s.w <= 0) continue;
            QList<const Item*> columns;
            for (const Item& d : l.detail.items)
                if (d.kind == Item::Kind::Field && d.field.compare(s.field, Qt::CaseInsensitive) == 0) columns << &d;
            // Only a field missing from the detail falls back to the other items; otherwise a
            // total could pass by standing under the wrong column.
            if (columns.isEmpty())
                for (const Item& d : l.detail.items)
                    if (drawnText(d)) columns << &d;
            // A detail with no text to stand under, as in a report of totals alone, gives nothing
            // to compare.
            if (columns.isEmpty()) continue;
            bool aligned = false;
            // One match is enough, within 0.05 mm. Each side uses its own alignment: a
            // right-aligned column at x 150 with w 30 and a right-aligned total at x 140 with w 40
            // both end at 180, so they line up although their left edges differ.
            for (const Item* c : columns)
                aligned = aligned || (c->w > 0 && std::abs(anchor(*c) - anchor(s)) < 0.05);
            if (!aligned)
                out << QStringLiteral("the total of \"%1\" (%2 to %3 mm) is not lined up with its column")
                           .arg(s.field, QString::number(s.x), QString::number(s.x + s.w));
        }
    }
    return out;
}

} // namespace report
