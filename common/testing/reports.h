#pragma once
// Print tests: the report runs of a scope caught instead of shown, and a caught run drawn into a
// PDF and read back as text. Header only: the tests that print link the report engine already.

#include "common/report/report.h"
#include "common/testing/testing.h"

#include <QList>
#include <QTemporaryDir>

namespace testing {

struct ReportRuns {
    QList<report::Request> list;
    report::DeviceHook previous;
    ReportRuns()
    {
        previous = report::setDeviceHook([this](const report::Request& r) {
            list << r;
            return db::Result::success();
        });
    }
    ~ReportRuns() { report::setDeviceHook(previous); }
    ReportRuns(const ReportRuns&) = delete;
    ReportRuns& operator=(const ReportRuns&) = delete;
};

// The line documents of a scope caught instead of printed: each one's title and lines.
struct LinePrints {
    struct Print {
        QString title;
        QStringList lines;
    };
    QList<Print> list;
    report::LinesHook previous;
    LinePrints()
    {
        previous = report::setLinesHook([this](const QStringList& lines, const QString& title) {
            list << Print{title, lines};
            return db::Result::success();
        });
    }
    ~LinePrints() { report::setLinesHook(previous); }
    LinePrints(const LinePrints&) = delete;
    LinePrints& operator=(const LinePrints&) = delete;
};

// "FALHOU: <message>" when the run fails.
inline QString reportText(report::Request r)
{
    QTemporaryDir dir;
    r.output = report::Output::Pdf;
    r.pdfPath = dir.filePath(QStringLiteral("r.pdf"));
    const db::Result done = report::run(r);
    if (!done.ok) return QStringLiteral("FALHOU: ") + done.message;
    return textOfPdf(r.pdfPath);
}

} // namespace testing
