#pragma once
// Shared by the benchmarks that set a figure beside the same rows read bare through SQLite: the
// bare statement runner and the line that reports both.

#include "common/testing/bench.h"

#include "common/datafolder.h"
#include "common/db.h"


#include <QByteArray>
#include <QSqlDriver>
#include <functional>
#include <QElapsedTimer>
#include <QVector>
#include <algorithm>
#include <utility>
#include <QList>
#include <QStringList>
#include <cstdio>
#include <sqlite3.h>

namespace bench {

// The SQLite handle under a Qt connection.
inline sqlite3* handleOf(QSqlDatabase conn) { return *static_cast<sqlite3**>(conn.driver()->handle().data()); }

// A bare connection to one file of the folder: SQLite's own handle, with only our collation and
// LIKE registered on it (the indexes of names and codes are built with them).
struct BareFile {
    static int next()
    {
        static int n = 0;
        return ++n;
    }
    QString name;
    sqlite3* h = nullptr;
    // Each its own connection name: two on one file at once must not close each other's handle.
    explicit BareFile(const QString& file) : name(QStringLiteral("bare:%1:%2").arg(file).arg(next()))
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", name);
        d.setDatabaseName(datafolder::dbPath(file));
        d.open();
        db::registerFunctions(d);
        h = handleOf(d);
        sqlite3_busy_timeout(h, 5000);
    }
    ~BareFile()
    {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    BareFile(const BareFile&) = delete;
    BareFile& operator=(const BareFile&) = delete;
};

// Runs a statement with nothing bound; says the engine's message when it fails.
inline bool runSql(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    std::printf("%s: %s\n", sql, err ? err : "?");
    sqlite3_free(err);
    return false;
}

inline void bindText(sqlite3_stmt* s, int i, const QString& t)
{
    const QByteArray b = t.toUtf8();
    sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// Rows from..to added in one transaction on the file's own connection (its folding collation
// registered), each bound by `bind`.
inline bool fillRows(const QString& file, const char* sql, int from, int to,
                     const std::function<void(sqlite3_stmt*, int)>& bind)
{
    sqlite3* h = handleOf(db::connection(file));
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) {
        std::printf("prepare: %s\n", sqlite3_errmsg(h));
        return false;
    }
    runSql(h, "BEGIN");
    for (int i = from; i < to; ++i) {
        bind(s, i);
        if (sqlite3_step(s) != SQLITE_DONE) {
            std::printf("fill %s: %s\n", qPrintable(file), sqlite3_errmsg(h));
            sqlite3_finalize(s);
            runSql(h, "ROLLBACK");
            return false;
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    return runSql(h, "COMMIT");
}

// Steps every row of a statement with its texts bound, reading every column; the rows stepped.
inline int bareRun(sqlite3* h, const char* sql, const QStringList& binds)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::printf("bare: %s\n", sqlite3_errmsg(h));
        return 0;
    }
    QList<QByteArray> keep;
    for (int i = 0; i < binds.size(); ++i) {
        keep << binds[i].toUtf8();
        sqlite3_bind_text(st, i + 1, keep.last().constData(), -1, SQLITE_STATIC);
    }
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) sqlite3_column_text(st, c);
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

// One line: our figures, the bare ones, their ratio and whether the target is met (by the worst
// run, or by the median when `byMedian`).
inline void reportBeside(const char* what, const testing::Figures& f, const testing::Figures& bare, double target,
                         bool byMedian = false)
{
    std::printf("%-34s min %8.2f  median %8.2f  max %8.2f ms | bare min %7.2f median %7.2f max %7.2f ms | "
                "ratio %5.2f | target %.0f ms %s\n",
                what, f.min, f.median, f.max, bare.min, bare.median, bare.max, f.median / bare.median, target,
                (byMedian ? f.median : f.max) < target ? "met" : "NOT MET");
    std::fflush(stdout);
}

// Ours and the bare side run pair by pair (their order swapped every other pair), so both meet
// the same caches and the same load on the machine.
template <typename Ours, typename Bare>
std::pair<testing::Figures, testing::Figures> alternate(Ours&& ours, Bare&& bare, int runs)
{
    QVector<double> a, b;
    const auto time = [](auto& f, QVector<double>& into) {
        QElapsedTimer t;
        t.start();
        f();
        into << t.nsecsElapsed() / 1e6;
    };
    for (int r = 0; r < runs; ++r) {
        if (r % 2) {
            time(bare, b);
            time(ours, a);
        } else {
            time(ours, a);
            time(bare, b);
        }
    }
    return {testing::figuresOf(a), testing::figuresOf(b)};
}

// One line with the goal: under `targetMs` and within `maxRatio` of the bare median (either
// left out when 0), judged from the medians.
inline bool reportGoal(const char* what, const std::pair<testing::Figures, testing::Figures>& f, double targetMs,
                       double maxRatio)
{
    const double ratio = f.first.median / std::max(f.second.median, 1e-6);
    const bool met = (targetMs <= 0 || f.first.median < targetMs) && (maxRatio <= 0 || ratio <= maxRatio);
    QByteArray goal;
    if (targetMs > 0) goal += QByteArray("< ") + QByteArray::number(targetMs) + " ms";
    if (maxRatio > 0) goal += QByteArray(goal.isEmpty() ? "" : ", ") + "<= " + QByteArray::number(maxRatio) + "x bare";
    std::printf("%-38s min %8.2f median %8.2f max %8.2f ms | bare min %7.2f median %7.2f max %7.2f ms | ratio %5.2f | "
                "goal %s: %s\n",
                what, f.first.min, f.first.median, f.first.max, f.second.min, f.second.median, f.second.max, ratio,
                goal.constData(), met ? "MET" : "NOT MET");
    std::fflush(stdout);
    return met;
}

// With OTICA_BENCH_SQL set, prints the statements one call of ours runs, so that its bare side
// can be checked to run the same ones.
template <typename F>
void showStatements(const char* what, F&& ours)
{
    if (!qEnvironmentVariableIsSet("OTICA_BENCH_SQL")) return;
    db::PlanRecorder plans;
    ours();
    std::printf("-- %s runs:\n", what);
    for (const auto& seen : plans.take())
        std::printf("   %s%s\n", qPrintable(seen.sql), seen.scans.isEmpty() ? "" : qPrintable(" [scan: " + seen.scans.join("; ") + "]"));
    std::fflush(stdout);
}

} // namespace bench
