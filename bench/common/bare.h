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
#include <ctime>

namespace bench {

// The SQLite handle under a Qt connection.
inline sqlite3* handleOf(QSqlDatabase conn) { return *static_cast<sqlite3**>(conn.driver()->handle().data()); }

// The machine's load (the one-minute average of /proc/loadavg), printed beside each figure: on a
// shared machine a figure means little without it.
inline double loadNow()
{
    FILE* f = std::fopen("/proc/loadavg", "r");
    double load = -1;
    if (f) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1;
        std::fclose(f);
    }
    return load;
}

// The processor time this thread has used, in milliseconds: the work without the time spent
// waiting for the disk or for a processor other users hold.
inline double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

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
                "ratio %5.2f | target %.0f ms %s | load %.1f\n",
                what, f.min, f.median, f.max, bare.min, bare.median, bare.max, f.median / bare.median, target,
                (byMedian ? f.median : f.max) < target ? "met" : "NOT MET", loadNow());
    std::fflush(stdout);
}

// Time a side spent on what is not the work measured (catching the program's statements for its
// bare side, or preparing the bare side's statements from their text): added here while it runs,
// taken off its figure by timed(), the elapsed time and the processor time each their own.
struct NotCounted {
    double wallMs = 0, cpuMs = 0;
};
inline NotCounted& notCounted()
{
    thread_local NotCounted n;
    return n;
}
// A stretch that is not the side's work, from its making to its end.
class NotCountedStretch {
public:
    NotCountedStretch() : m_cpu(cpuMs()) { m_wall.start(); }
    ~NotCountedStretch()
    {
        notCounted().wallMs += m_wall.nsecsElapsed() / 1e6;
        notCounted().cpuMs += cpuMs() - m_cpu;
    }
    NotCountedStretch(const NotCountedStretch&) = delete;
    NotCountedStretch& operator=(const NotCountedStretch&) = delete;

private:
    QElapsedTimer m_wall;
    double m_cpu;
};

// One run of a side: its elapsed and processor time, less what it said was not its work.
struct Timed {
    double wallMs = 0, cpuMs = 0;
};
template <typename F>
Timed timed(F&& f)
{
    notCounted() = {};
    QElapsedTimer t;
    const double cpu = cpuMs();
    t.start();
    f();
    const double wall = t.nsecsElapsed() / 1e6, used = cpuMs() - cpu;
    const NotCounted skip = notCounted();
    notCounted() = {};
    return {std::max(0.0, wall - skip.wallMs), std::max(0.0, used - skip.cpuMs)};
}

// Both sides' figures: elapsed time, and the processor time beside it; and the median of the
// pairs' own ratios (each pair met the same moment of the machine, so a disk that slows for a
// while moves both of its sides).
struct Paired : std::pair<testing::Figures, testing::Figures> {
    testing::Figures oursCpu, bareCpu;
    double pairRatio = 0, pairCpuRatio = 0;
    // The ratio a goal is judged by: the pairs' median when they were timed in pairs.
    double ratio() const { return pairRatio > 0 ? pairRatio : first.median / std::max(second.median, 1e-6); }
    double cpuRatio() const { return pairCpuRatio > 0 ? pairCpuRatio : oursCpu.median / std::max(bareCpu.median, 1e-6); }
};

// The median of the ratios of two series timed pair by pair.
inline double medianRatio(const QVector<double>& a, const QVector<double>& b)
{
    QVector<double> r;
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        if (b[i] > 0) r << a[i] / b[i];
    return testing::figuresOf(r).median;
}

// Ours and the bare side run pair by pair (their order swapped every other pair), so both meet
// the same caches and the same load on the machine.
template <typename Ours, typename Bare>
Paired alternate(Ours&& ours, Bare&& bare, int runs)
{
    QVector<double> a, b, ac, bc;
    const auto time = [](auto& f, QVector<double>& into, QVector<double>& cpuInto) {
        const Timed t = timed(f);
        into << t.wallMs;
        cpuInto << t.cpuMs;
    };
    for (int r = 0; r < runs; ++r) {
        if (r % 2) {
            time(bare, b, bc);
            time(ours, a, ac);
        } else {
            time(ours, a, ac);
            time(bare, b, bc);
        }
    }
    Paired out;
    out.first = testing::figuresOf(a);
    out.second = testing::figuresOf(b);
    out.oursCpu = testing::figuresOf(ac);
    out.bareCpu = testing::figuresOf(bc);
    out.pairRatio = medianRatio(a, b);
    out.pairCpuRatio = medianRatio(ac, bc);
    return out;
}

// The processor times of both sides and their ratio, when they were taken.
inline QByteArray cpuText(const Paired& f)
{
    if (f.oursCpu.median <= 0 && f.bareCpu.median <= 0) return "cpu -";
    return QByteArray("cpu ") + QByteArray::number(f.oursCpu.median, 'f', 2) + " | " + QByteArray::number(f.bareCpu.median, 'f', 2)
           + " ms (ratio " + QByteArray::number(f.cpuRatio(), 'f', 2) + ")";
}

// One line with the goal: under `targetMs` and within `maxRatio` of the bare side (either left
// out when 0): the time judged by its median, the ratio by the median of the pairs' ratios; the
// processor times and the machine's load beside.
inline bool reportGoal(const char* what, const Paired& f, double targetMs, double maxRatio)
{
    const double ratio = f.ratio();
    const bool met = (targetMs <= 0 || f.first.median < targetMs) && (maxRatio <= 0 || ratio <= maxRatio);
    QByteArray goal;
    if (targetMs > 0) goal += QByteArray("< ") + QByteArray::number(targetMs) + " ms";
    if (maxRatio > 0) goal += QByteArray(goal.isEmpty() ? "" : ", ") + "<= " + QByteArray::number(maxRatio) + "x bare";
    goal = goal.isEmpty() ? QByteArray("no goal") : "goal " + goal + (met ? ": MET" : ": NOT MET");
    std::printf("%-38s min %8.2f median %8.2f max %8.2f ms | bare min %7.2f median %7.2f max %7.2f ms | ratio %5.2f "
                "(of medians %5.2f) | %s | %s | load %.1f\n",
                what, f.first.min, f.first.median, f.first.max, f.second.min, f.second.median, f.second.max, ratio,
                f.first.median / std::max(f.second.median, 1e-6), cpuText(f).constData(), goal.constData(), loadNow());
    std::fflush(stdout);
    return met;
}
// Figures timed by hand (no processor time beside them).
inline bool reportGoal(const char* what, const std::pair<testing::Figures, testing::Figures>& f, double targetMs,
                       double maxRatio)
{
    Paired p;
    p.first = f.first;
    p.second = f.second;
    return reportGoal(what, p, targetMs, maxRatio);
}

// A figure whose bare side is a floor (the same reads without the screen around them, say): its
// time goal, and the ratio printed for information only.
inline bool reportFloor(const char* what, const Paired& f, double targetMs)
{
    const bool met = targetMs <= 0 || f.first.median < targetMs;
    const QByteArray goal = targetMs <= 0 ? QByteArray("no goal")
                                          : "goal < " + QByteArray::number(targetMs) + " ms: " + (met ? "MET" : "NOT MET");
    std::printf("%-38s min %8.2f median %8.2f max %8.2f ms | floor min %7.2f median %7.2f max %7.2f ms | above floor "
                "x%5.2f (no ratio goal) | %s | %s | load %.1f\n",
                what, f.first.min, f.first.median, f.first.max, f.second.min, f.second.median, f.second.max, f.ratio(),
                cpuText(f).constData(), goal.constData(), loadNow());
    std::fflush(stdout);
    return met;
}

// The growth of a cost with the books judged as the program's ratio to its bare side at each
// size: the program's own work may not grow faster than the engine's (disk noise moves both).
inline bool reportGrowth(const char* what, const Paired& small, const Paired& large, double maxGrowth)
{
    const double rs = small.ratio(), rl = large.ratio();
    const double cs = small.cpuRatio(), cl = large.cpuRatio();
    const bool met = rl / rs <= maxGrowth;
    std::printf("%-38s ratio to bare %5.2f -> %5.2f (x%.2f; processor %5.2f -> %5.2f, x%.2f) | raw medians %.2f -> %.2f ms, "
                "bare %.2f -> %.2f ms | goal <= %.2f: %s | load %.1f\n",
                what, rs, rl, rl / rs, cs, cl, cl / cs, small.first.median, large.first.median, small.second.median,
                large.second.median, maxGrowth, met ? "MET" : "NOT MET", loadNow());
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
