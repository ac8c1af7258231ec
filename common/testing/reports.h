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
