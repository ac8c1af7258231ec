#pragma once
// One run of a layout over its data: prepared once (layout read, table and fields checked,
// formula parsed), then drawn on any paged device (PDF writer, printer, preview) page by page as
// the rows are read, so memory does not grow with the number of rows.

#include "common/report/layout.h"
#include "common/report/report.h"

#include <QPageLayout>
#include <QStringList>
#include <QVariantList>

class QPagedPaintDevice;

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

// Where the layout of a report name lives in the data folder ("R4" -> .../reports/R4.json).
QString layoutPath(const QString& name);

} // namespace report
