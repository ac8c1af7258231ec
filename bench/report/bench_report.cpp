// A list report with one group level rendered to PDF at growing row counts: the time of each
// run and the peak memory of the process after it (flat when pages are drawn as laid out).
// Usage: bench_report [keep-folder]  (keeps the last PDF there when given)
#include "common/datafolder.h"
#include "common/money.h"
#include "common/report/report.h"
#include "common/testing/testing.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// VmHWM is the highest resident memory since the process started, in kB. It does not fall between
// runs, so the figure printed after a run also covers the runs before it: memory that grows with
// the rows shows as a rising number. Returns -1 when the figure cannot be found.
long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Replaces the table with exactly the given number of rows, over a connection of its own that is
// gone before the report runs.
void fill(int rows)
{
    {
        // The inner block destroys the query and the database object before removeDatabase(),
        // which would otherwise warn that the connection is still in use.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        d.setDatabaseName(datafolder::dbPath(QStringLiteral("bench.Mdb")));
        d.open();
        QSqlQuery q(d);
        // All runs share one folder, so the table of the previous run has to go first.
        q.exec(QStringLiteral("DROP TABLE IF EXISTS ITENS"));
        q.exec(QStringLiteral("CREATE TABLE ITENS (GRUPO TEXT, CODIGO TEXT, DESCRICAO TEXT, QTD REAL, VALOR INTEGER)"));
        // One transaction for all rows; without it each insert would be committed, and synced to
        // disk, by itself.
        d.transaction();
        q.prepare(QStringLiteral("INSERT INTO ITENS VALUES (?, ?, ?, ?, ?)"));
        for (int i = 0; i < rows; ++i) {
            // Deals the rows out over 50 groups in turn: row 123 has code "000123" and falls in
            // "GRUPO 23". Neighbouring codes are thus in different groups, and 10,000 rows give
            // 200 to each.
            q.bindValue(0, QStringLiteral("GRUPO %1").arg(i % 50, 2, 10, QChar('0')));
            q.bindValue(1, QStringLiteral("%1").arg(i, 6, 10, QChar('0')));
            q.bindValue(2, QStringLiteral("Produto de teste número %1 com descrição longa").arg(i));
            q.bindValue(3, 1 + i % 7);
            // Values run from 100 to 10,098 cents.
            q.bindValue(4, Money::fromCents(100 + i % 9999).toVariant());
            q.exec();
        }
        d.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}

// The money columns share one right edge: 140 + 50 in the detail and group footer, 100 + 90 in the
// report footer, both 190, where the header line also ends. Move them together. File, table and
// field names must match what fill() creates.
const char* kLayout = R"({
  "page": { "size": "A4" },
  "data": { "file": "bench.Mdb", "table": "ITENS", "orderBy": ["CODIGO"] },
  "pageHeader": { "height": 10, "items": [
    { "type": "text", "text": "Itens por grupo", "x": 0, "y": 0, "h": 6, "font": { "size": 12, "bold": true } },
    { "type": "line", "x": 0, "y": 8, "x2": 190, "y2": 8 } ] },
  "groups": [ { "field": "GRUPO",
    "header": { "height": 6, "items": [ { "type": "field", "field": "GRUPO", "x": 0, "y": 0, "w": 100, "h": 6, "font": { "bold": true } } ] },
    "footer": { "height": 6, "items": [
      { "type": "count", "prefix": "Itens: ", "x": 0, "y": 0, "w": 50, "h": 6 },
      { "type": "sum", "field": "VALOR", "money": true, "x": 140, "y": 0, "w": 50, "h": 6, "align": "right" } ] } } ],
  "detail": { "height": 4.5, "items": [
    { "type": "field", "field": "CODIGO", "x": 2, "y": 0, "w": 20, "h": 4.5 },
    { "type": "field", "field": "DESCRICAO", "x": 24, "y": 0, "w": 90, "h": 4.5 },
    { "type": "field", "field": "QTD", "format": "0", "x": 116, "y": 0, "w": 20, "h": 4.5, "align": "right" },
    { "type": "field", "field": "VALOR", "money": true, "x": 140, "y": 0, "w": 50, "h": 4.5, "align": "right" } ] },
  "reportFooter": { "height": 8, "items": [
    { "type": "sum", "field": "VALOR", "money": true, "prefix": "Total geral ", "x": 100, "y": 2, "w": 90, "h": 6, "align": "right" } ] },
  "pageFooter": { "height": 6, "items": [ { "type": "text", "text": "Página {page}", "x": 0, "y": 0, "h": 6, "align": "right" } ] }
})";

} // namespace

int main(int argc, char** argv)
{
    // The platform is chosen while QApplication is built, so this must come before it; no display
    // is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::ProgramFolder folder;
    QDir().mkpath(folder.path() + QStringLiteral("/reports"));
    QFile f(folder.path() + QStringLiteral("/reports/BENCH.json"));
    f.open(QIODevice::WriteOnly);
    f.write(kLayout);
    // Closing writes the buffered text out, so the layout is complete on disk before the first
    // report reads it.
    f.close();
    QTemporaryDir out;
    const QString keep = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // The first size is run twice: the first pass bears the one-time costs, such as loading fonts,
    // and the second can be compared with the larger ones.
    for (int rows : {10000, 10000, 20000, 40000}) {
        fill(rows);
        report::Request r;
        r.layout = QStringLiteral("BENCH");
        r.output = report::Output::Pdf;
        // Each run writes to the same path, so the PDF that remains in a kept folder is that of
        // the last run, 40,000 rows.
        r.pdfPath = keep.isEmpty() ? out.filePath(QStringLiteral("bench.pdf")) : keep + QStringLiteral("/bench.pdf");
        QElapsedTimer t;
        // Started after fill(), so the time is that of the report alone, while the peak memory
        // includes the filling.
        t.start();
        const auto res = report::run(r);
        const qint64 ms = t.elapsed();
        std::printf("rows %6d: %s in %5lld ms, pdf %7lld KB, peak memory %ld KB\n", rows, res.ok ? "ok" : "FAILED", ms,
                    QFileInfo(r.pdfPath).size() / 1024, peakKb());
        if (!res.ok) std::printf("  %s\n", qPrintable(res.message));
    }
    return 0;
}
