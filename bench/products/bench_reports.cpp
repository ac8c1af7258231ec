// Product and movement report figures over the books of ten years (bench/common/tenyears.h:
// 1,000,000 products, 1,000,000 MOVI lines): the general stock report (option 1) filling its work
// rows from every product; the stock report of one group (option 4, a tenth of the products)
// filled and rendered to PDF; and "MOVIMENTO GERAL POR DATA" over last month filling IMPEOS2. Each
// beside the same rows read and written bare through SQLite's C API (and rendered by the same
// engine), ours and the bare one alternated pair by pair.
#include "products/core/movement.h"
#include "products/core/product.h"
#include "products/core/reports.h"

#include "bench/common/bare.h"
#include "bench/common/tenyears.h"
#include "common/core/instance.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/format.h"
#include "common/money.h"
#include "common/report/report.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

using namespace products;

namespace {

// Shared by the two sides of option 4: the bare query binds it and builds its heading from it, and
// our fill gets it through its context, so both select the same products.
const QString kGroup = QStringLiteral("ESTOJOS");

// Copies the column, because SQLite's pointer ends with the next step. A null column gives an
// empty array, so callers that must tell null from empty check the column type themselves. The
// text is fetched before its length, so that the length is that of the UTF-8 form.
QByteArray textAt(sqlite3_stmt* s, int c)
{
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
    return QByteArray(t ? t : "", sqlite3_column_bytes(s, c));
}

// Binds a column read as it was: null stays null.
void bindCopy(sqlite3_stmt* into, int i, sqlite3_stmt* from, int c)
{
    // The type is asked for before the value is fetched, since fetching can convert the column.
    // Text is bound as SQLITE_TRANSIENT because the source row's buffer is gone once that
    // statement steps on.
    switch (sqlite3_column_type(from, c)) {
    case SQLITE_NULL: sqlite3_bind_null(into, i); break;
    case SQLITE_INTEGER: sqlite3_bind_int64(into, i, sqlite3_column_int64(from, c)); break;
    case SQLITE_FLOAT: sqlite3_bind_double(into, i, sqlite3_column_double(from, c)); break;
    default: sqlite3_bind_text(into, i, reinterpret_cast<const char*>(sqlite3_column_text(from, c)), -1, SQLITE_TRANSIENT);
    }
}

// The products of an option read in code order and their work rows written (option 1: every
// product; option 4: one group), as the program writes them: the price in reais only.
int bareProducts(sqlite3* work, sqlite3* esto, bool byGroup)
{
    // These arrays are bound as SQLITE_STATIC, so SQLite keeps only their pointers: they must
    // live, unchanged, until the statements are finalized.
    const QByteArray instance = workrows::instanceId().toUtf8(), company = QStringLiteral("ÓTICA VISÃO").toUtf8(),
                     group = kGroup.toUtf8(), heading = (QStringLiteral("RELATÓRIO POR GRUPO: ") + kGroup).toUtf8();
    // One transaction covers the delete and all the inserts, so the cost of a commit is paid once
    // and not per row.
    bench::runSql(work, "BEGIN IMMEDIATE");
    sqlite3_stmt* del = nullptr;
    // Clears only this instance's rows from the pair before, so repeated runs replace their rows
    // instead of piling them up. The delete is part of the measured time.
    sqlite3_prepare_v2(work, "DELETE FROM ESTO WHERE INSTANCE = ?", -1, &del, nullptr);
    sqlite3_bind_text(del, 1, instance.constData(), -1, SQLITE_STATIC);
    sqlite3_step(del);
    sqlite3_finalize(del);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(work,
                       byGroup ? "INSERT INTO ESTO (INSTANCE, NOME, CODIGO, E5, E6, E30, E8, E22, E25, PRODUTO, TP) "
                                 "VALUES (?,?,?,?,?,?,?,?,?,?,?)"
                               : "INSERT INTO ESTO (INSTANCE, NOME, CODIGO, E5, E6, E30, E8, E22, PRODUTO) VALUES (?,?,?,?,?,?,?,?,?)",
                       -1, &ins, nullptr);
    sqlite3_stmt* q = nullptr;
    // More columns are read than are written below. The indexes used with q follow this list, from
    // 0 for CODIGO to 14 for E30, so both variants must keep the same order. FOLD is not built
    // into SQLite: the connection must have it registered or the prepare fails.
    sqlite3_prepare_v2(esto,
                       byGroup ? "SELECT CODIGO, E2, E5, E6, E7, E8, E10, E18, E22, E23, E24, E25, E26, E28, E30 FROM ESTO "
                                 "WHERE E26 = ? ORDER BY CODIGO COLLATE FOLD"
                               : "SELECT CODIGO, E2, E5, E6, E7, E8, E10, E18, E22, E23, E24, E25, E26, E28, E30 FROM ESTO "
                                 "ORDER BY CODIGO COLLATE FOLD",
                       -1, &q, nullptr);
    if (byGroup) sqlite3_bind_text(q, 1, group.constData(), -1, SQLITE_STATIC);
    int rows = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
        sqlite3_bind_text(ins, 1, instance.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 2, company.constData(), -1, SQLITE_STATIC);
        // Each pair is a parameter of the insert, counted from 1, and a column of the select,
        // counted from 0: {6, 14} carries E30 across, {7, 5} carries E8.
        for (const auto& [to, from] : {std::pair{3, 0}, std::pair{4, 2}, std::pair{5, 3}, std::pair{6, 14}, std::pair{7, 5}})
            bindCopy(ins, to, q, from);
        // Column 9 is E23: E22 is carried over only when it reads REAL, and the work row gets null
        // for any other value.
        if (textAt(q, 9) == "REAL") bindCopy(ins, 8, q, 8);
        else sqlite3_bind_null(ins, 8);
        // The two inserts part ways after parameter 8. By group, E25 comes next, PRODUTO is filled
        // from E24 and TP holds the heading; for every product, parameter 9 is already PRODUTO and
        // is filled from E2.
        if (byGroup) {
            bindCopy(ins, 9, q, 11);
            bindCopy(ins, 10, q, 10);
            sqlite3_bind_text(ins, 11, heading.constData(), -1, SQLITE_STATIC);
        } else {
            bindCopy(ins, 9, q, 1);
        }
        sqlite3_step(ins);
        // The reset has to come before the next row's binds, which SQLite refuses on a statement
        // that has been stepped. It keeps the old values, so they are cleared separately.
        sqlite3_reset(ins);
        sqlite3_clear_bindings(ins);
        ++rows;
    }
    sqlite3_finalize(q);
    sqlite3_finalize(ins);
    bench::runSql(work, "COMMIT");
    return rows;
}

// The period's MOVI lines read in date order and written into IMPEOS2 as the program writes them.
int barePeriod(sqlite3* work, sqlite3* movi, const QString& from, const QString& to)
{
    // The bounds are needed in two forms: ISO for the query, where text order is date order, and
    // as displayed for DI and DF, which repeat the period on each work row.
    const QByteArray instance = workrows::instanceId().toUtf8(), title = QStringLiteral("MOVIMENTAÇÃO GERAL").toUtf8(),
                     di = from.toUtf8(), df = to.toUtf8(), isoFrom = dates::displayToIso(from).toUtf8(),
                     isoTo = dates::displayToIso(to).toUtf8();
    bench::runSql(work, "BEGIN IMMEDIATE");
    sqlite3_stmt* del = nullptr;
    sqlite3_prepare_v2(work, "DELETE FROM IMPEOS2 WHERE INSTANCE = ?", -1, &del, nullptr);
    sqlite3_bind_text(del, 1, instance.constData(), -1, SQLITE_STATIC);
    sqlite3_step(del);
    sqlite3_finalize(del);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(work,
                       "INSERT INTO IMPEOS2 (INSTANCE, CODIGO, TIPO, NOME, FONE, T6, T7, T8, UF, T11, END, O2, DI, DF) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &ins, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(movi, "SELECT * FROM MOVI WHERE A4 >= ? AND A4 <= ? ORDER BY A4, CODIGO, LINHA", -1, &q, nullptr);
    sqlite3_bind_text(q, 1, isoFrom.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(q, 2, isoTo.constData(), -1, SQLITE_STATIC);
    // The columns by name, as the program reads them.
    QHash<QByteArray, int> at;
    for (int c = 0; c < sqlite3_column_count(q); ++c) at[sqlite3_column_name(q, c)] = c;
    int rows = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
        const QByteArray a3 = textAt(q, at["A3"]);
        // A null A5 becomes an empty text; read as a double it would come out as 0 and print as a
        // quantity.
        const QByteArray quantity = sqlite3_column_type(q, at["A5"]) == SQLITE_NULL
                                        ? QByteArray()
                                        : quantityText(sqlite3_column_double(q, at["A5"])).toUtf8();
        const QByteArray amount = fmt::money(Money::fromRaw(sqlite3_column_int64(q, at["A9"]))).toUtf8();
        const QByteArray day = dates::isoToDisplay(QString::fromUtf8(textAt(q, at["A4"]))).toUtf8();
        // In the order of the insert's 14 columns, which do not match the MOVI names: A3 goes into
        // both CODIGO and FONE, A2 into NOME, A1 into END, and the displayed day into O2.
        const QByteArray texts[] = {instance, a3, title, textAt(q, at["A2"]), a3, quantity, textAt(q, at["A6"]),
                                    textAt(q, at["A7"]), textAt(q, at["A15"]), amount, textAt(q, at["A1"]), day, di, df};
        // SQLite copies each text, as the array ends with this pass while the bindings outlast the
        // reset. All 14 are bound again for each row, so nothing needs clearing.
        for (int i = 0; i < 14; ++i) sqlite3_bind_text(ins, i + 1, texts[i].constData(), int(texts[i].size()), SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
        ++rows;
    }
    sqlite3_finalize(q);
    sqlite3_finalize(ins);
    bench::runSql(work, "COMMIT");
    return rows;
}

// Prints what the work table holds, so a fill must come first. Both sides of option 4 call it,
// which leaves the fill as the difference between them.
db::Result renderPdf(const QString& layout, const QString& path)
{
    report::Request r;
    r.layout = layout;
    r.file = kProductReportFile;
    r.table = kProductReportTable;
    r.output = report::Output::Pdf;
    r.pdfPath = path;
    return report::run(r);
}

} // namespace

// Runs the three reports in turn, each as alternated pairs of our fill and the bare one, and
// prints both row counts so that a difference in the work done shows up beside the times. Two
// outcomes are kept apart: ok falls when a fill of ours or a PDF fails and decides the exit code,
// while goals not met are only counted and printed.
int main(int argc, char** argv)
{
    // Must be set before QApplication is built, which is when Qt picks its platform; offscreen
    // lets it run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::TenYears data = bench::tenYears();
    if (data.folder.isEmpty()) {
        std::printf("sem dados: %s\n", qPrintable(data.error));
        return 1;
    }
    std::printf("%d products, %d stock movement lines\n", data.productRows, data.stockMovements);
    const bench::BareFile estoFile(kProductFile), estoWorkFile(kProductReportFile), moviFile(kMovementFile),
        moviWorkFile(kMovementReportFile);
    sqlite3* esto = estoFile.h;
    sqlite3* estoWork = estoWorkFile.h;
    sqlite3* movi = moviFile.h;
    sqlite3* moviWork = moviWorkFile.h;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("e.pdf");
    int failures = 0;
    bool ok = true;
    const auto goal = [&](const char* what, const bench::Paired& f, double ms, double ratio) {
        if (!bench::reportGoal(what, f, ms, ratio)) ++failures;
    };

    // Option 1: every product into the work rows (its print is of a million lines: not rendered).
    const ProductReportContext all{QStringLiteral("ÓTICA VISÃO"), QString(), {}, {}};
    int rows = 0, bareRows = 0;
    bench::showStatements("option 1 fill", [&] { return fillProductReport(1, all).rows; });
    // Three pairs, held to 1.5 times the bare time. The lambdas leave their row counts in rows and
    // bareRows, so the line printed afterwards shows those of the last run.
    goal("option 1, 1M products: fill", bench::alternate([&] {
             const ReportFill f = fillProductReport(1, all);
             ok = ok && f.result.ok;
             rows = f.rows;
         }, [&] { bareRows = bareProducts(estoWork, esto, false); }, 3), 0, 1.5);
    std::printf("rows %d, bare %d\n", rows, bareRows);

    // Option 4: one group's products filled and printed to PDF by the same engine on both sides.
    const ProductReportContext group{QStringLiteral("ÓTICA VISÃO"), QString(), kGroup, {}};
    goal("option 4, a group: fill + PDF", bench::alternate([&] {
             const ReportFill f = fillProductReport(4, group);
             ok = ok && f.result.ok && renderPdf("E3", pdf).ok;
             rows = f.rows;
         }, [&] {
             bareRows = bareProducts(estoWork, esto, true);
             ok = ok && renderPdf("E3", pdf).ok;
         }, 3), 0, 1.5);
    std::printf("rows %d, bare %d, PDF %lld bytes\n", rows, bareRows, QFileInfo(pdf).size());

    // MOVIMENTO GERAL POR DATA over last month.
    const QDate thisMonth(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    // Both ends are reckoned from the first of this month, so month lengths and the turn of the
    // year come out right: on any day of March 2026 the period is 01/02/2026 to 28/02/2026.
    const QString from = thisMonth.addMonths(-1).toString("dd/MM/yyyy"), to = thisMonth.addDays(-1).toString("dd/MM/yyyy");
    int lines = 0, bareLines = 0;
    bench::showStatements("MOVIMENTO GERAL POR DATA", [&] { return fillMovementReport(MovementReport::GeneralByDate, {}, from, to).rows; });
    // A single month is a much smaller fill than option 1, so it gets seven pairs, and a limit of
    // 1000 ms as well as the ratio.
    goal("MOVIMENTO GERAL POR DATA, a month", bench::alternate([&] {
             const ReportFill f = fillMovementReport(MovementReport::GeneralByDate, {}, from, to);
             ok = ok && f.result.ok;
             lines = f.rows;
         }, [&] { bareLines = barePeriod(moviWork, movi, from, to); }, 7), 1000, 1.5);
    std::printf("lines %d, bare %d, %s\n", lines, bareLines, ok ? "ok" : "FAILED");
    // Created after the timed pairs, so that recording plans adds nothing to their figures. The
    // report is filled once more for it, and only statements with a full scan are printed.
    db::PlanRecorder plans;
    fillMovementReport(MovementReport::GeneralByDate, {}, from, to);
    for (const auto& seen : plans.take())
        if (!seen.scans.isEmpty()) std::printf("full scan: %s -> %s\n", qPrintable(seen.sql), qPrintable(seen.scans.join("; ")));
    std::printf("goals not met: %d\n", failures);
    return ok ? 0 : 1;
}
