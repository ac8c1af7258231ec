// Price labels with Code 39 bars on the 60-per-sheet layout rendered to PDF: 1,000 labels (time,
// several runs) and 5,000 (peak memory against the 1,000 run's). Bare baselines of the same run:
// the label rows read directly through SQLite, and the same bars drawn straight into a PDF
// without the report engine.
// Usage: bench_labels [keep-folder]  (keeps the last PDF there when given)
#include "common/datafolder.h"
#include "common/report/barcode.h"
#include "common/report/report.h"
#include "common/testing/bench.h"
#include "common/testing/testing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QProcess>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Peak resident memory of this process in KB, read from the Linux process status. A line such as
// "VmHWM:   51234 kB" loses its six-character label, is trimmed and gives 51234. Returns -1 where
// the file cannot be opened or has no such line.
long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

const QStringList kItems = {QStringLiteral("Armação Acetato"), QStringLiteral("Lente Antirreflexo"),
                            QStringLiteral("Óculos de Sol Polarizado"), QStringLiteral("Estojo Rígido"),
                            QStringLiteral("Lente de Contato Mensal"), QStringLiteral("Cordão para Óculos"),
                            QStringLiteral("Solução Multiuso 360 ml"), QStringLiteral("Armação Titânio Infantil")};
const QStringList kBrands = {QStringLiteral("Ray-Ban"), QStringLiteral("Oakley"), QStringLiteral("Zeiss"),
                             QStringLiteral("Hoya"), QStringLiteral("Essilor"), QStringLiteral("Tecnol")};

// Six-digit codes in steps of 37: 100000, 100037, 100074. With 5,000 rows the largest offset is
// 4999 * 37 = 184963, below the modulus, so no code repeats. drawBare() calls this too, so its
// bars carry the values that fill() stores.
QString code(int i) { return QStringLiteral("%1").arg(100000 + i * 37 % 900000, 6, 10, QChar('0')); }

void fill(int rows)
{
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        d.setDatabaseName(datafolder::dbPath(QStringLiteral("BARRA.Mdb")));
        d.open();
        QSqlQuery q(d);
        // Emptying the table first lets fill(5000) follow fill(1000) and leave exactly 5,000 rows.
        q.exec(QStringLiteral("DELETE FROM BARRA"));
        // One transaction around the inserts spares SQLite a commit to disk for each row.
        d.transaction();
        q.prepare(QStringLiteral("INSERT INTO BARRA (CODIGO, DES, VALOR, NOME, CONTA) VALUES (?, ?, ?, ?, ?)"));
        for (int i = 0; i < rows; ++i) {
            // Code 39 uses the asterisk as its start and stop character, so the stored code
            // already carries both.
            q.bindValue(0, QStringLiteral("*%1*").arg(code(i)));
            // Eight items and six brands step together, so the descriptions repeat after 24 rows.
            q.bindValue(1, kItems[i % kItems.size()] + QLatin1Char(' ') + kBrands[i % kBrands.size()]);
            // The price is stored as text with a decimal comma: row 250 gives 19 + 250 = 269 and
            // 50 cents, "269,50".
            q.bindValue(2, QStringLiteral("%1,%2").arg(19 + i % 900).arg(i % 100, 2, 10, QChar('0')));
            q.bindValue(3, QStringLiteral("Ótica Visão Clara"));
            q.bindValue(4, QString());
            q.exec();
        }
        d.commit();
    }
    // The inner block has ended by now, so the query and the database object are gone. Qt requires
    // that before a connection is removed, otherwise it warns that the connection is still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}

// Baseline: the rows read through SQLite.
int readRows()
{
    int n = 0;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("read"));
        d.setDatabaseName(datafolder::dbPath(QStringLiteral("BARRA.Mdb")));
        d.open();
        QSqlQuery q(d);
        // Has to be set before exec(); it tells Qt that rows are read once in order and need not
        // be kept for going back.
        q.setForwardOnly(true);
        // CONTA has the same value in every row, so the sort cannot tell them apart and their
        // order means nothing here.
        q.exec(QStringLiteral("SELECT CODIGO, DES, VALOR, NOME FROM BARRA ORDER BY CONTA"));
        while (q.next()) n += q.value(0).toString().size() + q.value(1).toString().size();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("read"));
    return n;
}

// Baseline: the same bars drawn straight into a PDF, 60 to a page, without layouts or fields.
void drawBare(int rows, const QString& pdf)
{
    QPdfWriter w(pdf);
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(7.6, 12.7, 7.6, 10),
                                QPageLayout::Millimeter));
    QPainter p(&w);
    // Device units per millimetre, since the resolution is in dots per inch; the positions below
    // are all in millimetres.
    const double s = w.resolution() / 25.4;
    for (int i = 0; i < rows; ++i) {
        // The writer starts with a page open, so a new one is needed only before rows 60, 120 and
        // so on.
        if (i > 0 && i % 60 == 0) w.newPage();
        const int cell = i % 60;
        // Four columns by fifteen rows, filled across and then down. Cell 59 is column 3, row 14,
        // which puts it at x = 156.21 mm and y = 237.02 mm inside the margins.
        const double x = (cell % 4) * (44.45 + 7.62), y = (cell / 4) * 16.93;
        report::drawBarcode(p, QRectF((x + 1.5) * s, (y + 3.6) * s, 41.4 * s, 8.6 * s), QStringLiteral("*%1*").arg(code(i)),
                            QStringLiteral("code39"), false);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform when the application object is built, so this must come first. It lets
    // the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::ProgramFolder folder;
    QTemporaryDir out;
    // A child run: renders the labels once and reports its own peak memory.
    if (argc > 2 && qstrcmp(argv[1], "--peak") == 0) {
        const int rows = QByteArray(argv[2]).toInt();
        // The child fills its own rows before rendering, so the peak it reports covers both steps.
        fill(rows);
        report::Request r;
        r.layout = QStringLiteral("BAx1");
        r.output = report::Output::Pdf;
        r.pdfPath = out.filePath(QStringLiteral("peak.pdf"));
        const bool ok = report::run(r).ok;
        // The parent's peakOf() reads only the first field, so the figure must stay in front of
        // the row count. A failed render reports -1.
        std::printf("%ld %d\n", ok ? peakKb() : -1L, rows);
        return ok ? 0 : 1;
    }
    const QString keep = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString pdf = keep.isEmpty() ? out.filePath(QStringLiteral("labels.pdf")) : keep + QStringLiteral("/labels.pdf");
    constexpr int kRuns = 7;

    // Used for the warm-up and the timed runs alike. Each call writes to the same path, so the PDF
    // left at the end is from the last render.
    auto render = [&] {
        report::Request r;
        r.layout = QStringLiteral("BAx1");
        r.output = report::Output::Pdf;
        r.pdfPath = pdf;
        const auto res = report::run(r);
        if (!res.ok) std::printf("FAILED: %s\n", qPrintable(res.message));
        return res.ok;
    };

    fill(1000);
    render();  // warm-up: fonts, layout file
    const testing::Figures labels = testing::measure(render, kRuns);
    const qint64 pdfKb = QFileInfo(pdf).size() / 1024;
    const testing::Figures read = testing::measure(readRows, kRuns);
    const testing::Figures bare = testing::measure([&] { drawBare(1000, out.filePath(QStringLiteral("bare.pdf"))); }, kRuns);
    // At 60 labels a sheet, 1,000 labels need 16 full pages and one partial, hence 17; 5,000 need
    // 84.
    std::printf("1,000 labels (BAx1, 17 pages), %d runs, ms min/median/max\n", kRuns);
    std::printf("  report engine to PDF   %7.1f %7.1f %7.1f   (pdf %lld KB)\n", labels.min, labels.median, labels.max, pdfKb);
    std::printf("  bare: rows via SQLite  %7.1f %7.1f %7.1f   ratio %.0fx\n", read.min, read.median, read.max,
                labels.median / std::max(read.median, 0.001));
    std::printf("  bare: bars to PDF      %7.1f %7.1f %7.1f   ratio %.2fx\n", bare.min, bare.median, bare.max,
                labels.median / std::max(bare.median, 0.001));
    // The slowest run is held against the target, not the median.
    std::printf("  target: under 1000 ms: %s\n", labels.max < 1000 ? "met" : "NOT met");

    fill(5000);
    const testing::Figures big = testing::measure(render, 3);
    std::printf("5,000 labels (84 pages), 3 runs: %7.1f %7.1f %7.1f ms\n", big.min, big.median, big.max);
    // Peak memory of a process that renders only the labels (each count in a fresh process).
    auto peakOf = [&](int rows) {
        // The kernel's peak figure does not go down while a process lives, so measuring both
        // counts in one process would let the earlier work hide in the later result.
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), QString::number(rows)});
        // Waits at most two minutes. A child that printed nothing by then yields 0, because the
        // empty text does not convert to a number.
        child.waitForFinished(120000);
        return QString::fromLatin1(child.readAllStandardOutput()).split(' ').value(0).toLong();
    };
    const long peak1000 = peakOf(1000), peak5000 = peakOf(5000);
    // The divisor is at least 1, so a failed first child (0 or -1) cannot cause a division by
    // zero.
    std::printf("peak memory: after 1,000 %ld KB, after 5,000 %ld KB: +%.1f %% (target within 20 %%: %s)\n", peak1000,
                peak5000, 100.0 * (peak5000 - peak1000) / std::max(peak1000, 1L),
                peak5000 <= peak1000 * 1.2 ? "met" : "NOT met");
    return 0;
}
