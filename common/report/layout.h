#pragma once
// The in-memory form of a layout file (reports/<NAME>.json); the format is told in
// reports/README.md. Positions and sizes are millimetres.

#include "common/result.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace report {

struct FontSpec {
    QString family;
    double size = 0;  // points; 0 = inherit
    std::optional<bool> bold, italic, underline;
};

struct Item {
    enum class Kind { Text, Field, Formula, Sum, Count, Line, Box, Image, Barcode };
    Kind kind = Kind::Text;
    double x = 0, y = 0, w = 0, h = 0;
    double x2 = 0, y2 = 0;      // line end
    double lineWidth = 0.3;
    QString text;               // static text (with {page}, {date}, {time})
    QString field;              // field, sum field, barcode field, image field
    QString format;             // number pattern, "date", "cpf", "cnpj", "upper"
    bool money = false;         // the field holds a stored Money amount
    QString name;               // formula name
    QString scope;              // totals: "group", "report", "page" (default from the band)
    int group = -1;             // totals: group level (0 = outermost); -1 = the band's
    QString prefix, suffix;
    int align = 0;              // Qt::Alignment
    bool wrap = false;
    bool fit = false;           // wrapped or shrunk to stay whole inside the box, never cut
    QString longest;            // the longest value the field holds, for the layout check
    FontSpec font;
    QColor color;               // text or line colour
    QColor fill;                // box fill
    QString file;               // image file in the data folder
    QString folder;             // image: folder of the file named by field
    QString symbology;          // barcode: "code39" or "ean13"
    bool showText = true;       // barcode: human-readable text below the bars
    int fieldIndex = -1;        // resolved column
};

struct Band {
    bool present = false;
    double height = 0;
    bool newPageBefore = false;
    QList<Item> items;
};

struct Group {
    QString field;
    int fieldIndex = -1;
    bool newPage = false;
    Band header, footer;
};

struct Labels {
    bool enabled = false;
    int across = 1, down = 1;
    double width = 0, height = 0, gapX = 0, gapY = 0;
};

struct Layout {
    QString name;
    QString title;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins {10, 10, 10, 10};  // left, top, right, bottom
    QString file, table;
    QStringList orderBy;
    FontSpec font;
    Band reportHeader, pageHeader, detail, reportFooter, pageFooter;
    QList<Group> groups;
    Labels labels;
};

// The font an item draws with: its own over the layout's.
QFont itemFont(const Layout& l, const Item& it);

// The layout check every shipped layout passes: no two boxes of one band cover each other; every
// text drawn whole in its box at its font (its longest text measured with the font's metrics:
// a caption's own text, a field's "longest" value or what its format prints at most, with its
// prefix and suffix; boxes that fit or wrap their text are never cut); a total stands under the
// column it sums (lined up with its box as the total's alignment says); no number pattern drops
// the zero before the decimal comma (0,01 printed ",01"). One line per fault; empty when the
// layout reads well on paper. Measuring needs the fonts of a GUI application.
QStringList checkLayout(const Layout& l);

// Reads and checks a layout file; the message names the file and what is wrong.
db::Result loadLayout(const QString& path, Layout& out);
db::Result parseLayout(const QByteArray& json, const QString& name, Layout& out);

} // namespace report
