#pragma once
// One run of a layout over its data: prepared once (layout read, table and fields checked,
// formula parsed), then drawn on any paged device (PDF writer, printer, preview) page by page as
// the rows are read, so memory does not grow with the number of rows.

#include "common/report/layout.h"
#include "common/report/report.h"

#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QStringList>
#include <QVariantList>

class QPagedPaintDevice;
class QPaintDevice;

namespace report {

class Job {
public:
    db::Result prepare(const Request& request);
    // Draws the whole report; the device gets the layout's page size and margins first.
    db::Result render(QPagedPaintDevice& device);

    const Layout& layout() const { return m_layout; }
    QPageLayout pageLayout() const;
    int pagesDrawn() const { return m_pages; }
    int rowsDrawn() const { return m_rows; }

private:
    Request m_request;
    Layout m_layout;
    QString m_file, m_table;
    QString m_sql;
    QVariantList m_params;
    QStringList m_columns;
    int m_pages = 0;
    int m_rows = 0;
};

// A text that must stay whole inside its box (a name or address on a label): the item's font at
// the greatest size, down to 4 points, at which the text fits the box on one line or wrapped at
// its blanks, with the flags to draw it so.
struct FittedText {
    QFont font;
    int flags = 0;
};
FittedText fitText(const QFont& font, const QRectF& box, int flags, const QString& text, QPaintDevice* device);

// Where the layout of a report name lives in the data folder ("R4" -> .../reports/R4.json).
QString layoutPath(const QString& name);

} // namespace report
