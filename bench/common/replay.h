#pragma once
// What the program did under SQLite, caught as it ran and done again bare through the C API: the
// reads it made (the statements traced, values in place, and the files it opened), or every
// statement it ran (reads, writes, BEGIN and COMMIT, ATTACH) with the rows each stepped. The bare
// side then runs the same statements in the same transactions over the same files, without the
// program's own work around them.
#include "bench/common/bare.h"

#include "common/db.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace bench {

// ---------------------------------------------------------------- reads

// One step of a traced task: a statement on a file, or (empty sql) the file opened.
struct Traced {
    QString file;
    QByteArray sql;
};

// A statement the program ran, its values in place, and the rows it stepped; `file` names the
// connection it ran on by that connection's main file (caixa.db).
struct Ran {
    QString file;
    QByteArray sql;
    int rows = 0;
    bool attachedBefore = false;  // a file the connection had attached before the catching began
};

namespace replaydetail {
inline std::vector<Traced>*& traceSink()
{
    static std::vector<Traced>* sink = nullptr;
    return sink;
}
// Every statement, for a StatementLog.
struct StatementSink {
    std::vector<Ran> ran;
    QHash<sqlite3_stmt*, size_t> latest;  // each statement's latest run, which its rows count to
    double catchingMs = 0;
};
inline StatementSink*& statementSink()
{
    static StatementSink* sink = nullptr;
    return sink;
}
// The engine's count of each statement's work, for a benchmark that profiles (SQLITE_TRACE_PROFILE).
inline int (*&profileHook())(sqlite3_stmt*)
{
    static int (*hook)(sqlite3_stmt*) = nullptr;
    return hook;
}
// Whether reads are traced on the program's connections (traceConnections, traceNewConnections).
inline bool& readsTraced()
{
    static bool on = false;
    return on;
}
inline QString fileOf(sqlite3* h, const char* schema = "main")
{
    const char* f = sqlite3_db_filename(h, schema);
    return f ? QString::fromUtf8(f) : QString();
}
inline void traceRead(sqlite3_stmt* st)
{
    std::vector<Traced>* sink = traceSink();
    if (!sink) return;
    char* sql = sqlite3_expanded_sql(st);
    if (!sql) return;
    const QByteArray s = QByteArray(sql).trimmed();
    sqlite3_free(sql);
    // Reads only: a trigger's inner statements ("--") and the program's writes are not reads.
    const QByteArray head = s.left(6).toUpper();
    // A scratch database in memory is the program's own work, not a read of the folder.
    const QString file = fileOf(sqlite3_db_handle(st));
    if (!file.isEmpty() && (head.startsWith("SELECT") || head.startsWith("WITH") || head.startsWith("PRAGMA")))
        sink->push_back({file, s});
}
inline int onTrace(unsigned type, void*, void* p, void* x)
{
    auto* st = static_cast<sqlite3_stmt*>(p);
    if (type == SQLITE_TRACE_PROFILE) {
        if (auto hook = profileHook()) hook(st);
        return 0;
    }
    StatementSink* sink = statementSink();
    if (type == SQLITE_TRACE_ROW) {
        if (!sink) return 0;
        QElapsedTimer t;
        t.start();
        if (const auto it = sink->latest.constFind(st); it != sink->latest.constEnd()) ++sink->ran[*it].rows;
        sink->catchingMs += t.nsecsElapsed() / 1e6;
        return 0;
    }
    if (type != SQLITE_TRACE_STMT) return 0;
    // A trigger's inner statements are run by the statement that fired it, on either side.
    if (x && std::strncmp(static_cast<const char*>(x), "--", 2) == 0) return 0;
    traceRead(st);
    if (!sink) return 0;
    QElapsedTimer t;
    t.start();
    const QString file = QFileInfo(fileOf(sqlite3_db_handle(st))).fileName();
    if (char* sql = sqlite3_expanded_sql(st); sql && !file.isEmpty()) {
        sink->latest.insert(st, sink->ran.size());
        sink->ran.push_back({file, QByteArray(sql), 0});
        sqlite3_free(sql);
    } else if (sql) {
        sqlite3_free(sql);
    }
    sink->catchingMs += t.nsecsElapsed() / 1e6;
    return 0;
}
// What the connections are traced for now.
inline unsigned traceMask()
{
    unsigned mask = 0;
    if (readsTraced() || statementSink()) mask |= SQLITE_TRACE_STMT;
    if (statementSink()) mask |= SQLITE_TRACE_ROW;
    if (profileHook()) mask |= SQLITE_TRACE_PROFILE;
    return mask;
}
inline void applyTrace(sqlite3* h)
{
    const unsigned mask = traceMask();
    sqlite3_trace_v2(h, mask, mask ? onTrace : nullptr, nullptr);
}
// The program's open connections of this thread (the bare ones are the benchmark's own).
inline void applyTraceToOpen()
{
    for (const QString& n : QSqlDatabase::connectionNames()) {
        if (n.startsWith(QLatin1String("bare"))) continue;
        QSqlDatabase c = QSqlDatabase::database(n, false);
        if (c.isOpen()) applyTrace(handleOf(c));
    }
}
} // namespace replaydetail

// Every connection the program has opened so far reports its reads while a trace is taken.
inline void traceConnections()
{
    replaydetail::readsTraced() = true;
    replaydetail::applyTraceToOpen();
}

// Connections opened while a trace is taken report their opening and their reads too (installed
// once, before the work that opens them).
inline void traceNewConnections();

// The reads (and opens) of one run of `work`.
inline std::vector<Traced> traceOf(const std::function<void()>& work)
{
    std::vector<Traced> out;
    replaydetail::traceSink() = &out;
    work();
    replaydetail::traceSink() = nullptr;
    return out;
}

// The same reads run bare, each on a connection of its own to the file it ran on (the folding
// collation registered, as the program's queries need it), opened beforehand.
struct BareReads {
    QMap<QString, sqlite3*> handles;
    std::vector<std::pair<sqlite3*, QByteArray>> steps;
    bool prepare(const std::vector<Traced>& trace)
    {
        for (const Traced& t : trace) {
            if (t.sql.isEmpty()) continue;
            if (!handles.contains(t.file)) {
                static int made = 0;
                QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", QStringLiteral("bare%1").arg(made++));
                c.setDatabaseName(t.file);
                if (!c.open()) return false;
                db::registerFunctions(c);
                handles[t.file] = handleOf(c);
            }
            steps.emplace_back(handles[t.file], t.sql);
        }
        return true;
    }
    int run() const
    {
        int rows = 0;
        for (const auto& [h, sql] : steps) rows += bareRun(h, sql.constData(), {});
        return rows;
    }
};

// A traced task that opened its files, done bare: each file opened through the C API
// where the program opened it (a folding collation registered, as the program does), the reads
// made on it, and every handle closed at the end.
inline int bareOpenAndRead(const std::vector<Traced>& trace)
{
    QHash<QString, sqlite3*> open;
    int rows = 0;
    for (const Traced& t : trace) {
        sqlite3*& h = open[t.file];
        if (t.sql.isEmpty() || !h) {
            if (!h && sqlite3_open_v2(t.file.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                return -1;
            sqlite3_create_collation_v2(h, db::kFold, SQLITE_UTF8, nullptr,
                                        [](void*, int n1, const void* a, int n2, const void* b) {
                                            const int c = std::memcmp(a, b, size_t(std::min(n1, n2)));
                                            return c ? c : n1 - n2;
                                        },
                                        nullptr);
            if (t.sql.isEmpty()) continue;
        }
        rows += bareRun(h, t.sql.constData(), {});
    }
    for (sqlite3* h : open) sqlite3_close_v2(h);
    return rows;
}

// ---------------------------------------------------------------- new connections

namespace replaydetail {
inline bool& tracingOpens()
{
    static bool on = false;
    return on;
}
inline int onOpen(sqlite3* h, const char**, const struct sqlite3_api_routines*)
{
    if (tracingOpens() || statementSink()) {
        applyTrace(h);
        if (std::vector<Traced>* sink = traceSink(); sink && !fileOf(h).isEmpty()) sink->push_back({fileOf(h), {}});
    }
    return SQLITE_OK;
}
inline void installOnOpen()
{
    static const bool installed = [] {
        return sqlite3_auto_extension(reinterpret_cast<void (*)()>(&onOpen)) == SQLITE_OK;
    }();
    (void)installed;
}
} // namespace replaydetail

inline void traceNewConnections()
{
    replaydetail::installOnOpen();
    replaydetail::tracingOpens() = true;
    replaydetail::readsTraced() = true;
}

// ---------------------------------------------------------------- every statement

// Every statement the program's connections run while it records (reads, writes, BEGIN, COMMIT,
// ATTACH ...), in order, values in place, with the rows each stepped. The time spent catching
// them is kept apart (catchingMs), so that it can be taken off the program's own figure.
class StatementLog {
public:
    ~StatementLog() { stop(); }
    void start()
    {
        replaydetail::installOnOpen();
        m_sink.ran.clear();
        m_sink.latest.clear();
        m_sink.catchingMs = 0;
        // The files the program's connections keep attached from before: the bare side needs
        // them attached too, once.
        for (const QString& n : QSqlDatabase::connectionNames()) {
            if (n.startsWith(QLatin1String("bare"))) continue;
            QSqlDatabase c = QSqlDatabase::database(n, false);
            if (!c.isOpen()) continue;
            sqlite3* h = handleOf(c);
            const QString main = QFileInfo(replaydetail::fileOf(h)).fileName();
            for (int i = 2; sqlite3_db_name(h, i); ++i) {
                const QByteArray alias = sqlite3_db_name(h, i);
                const QByteArray path = QUrl::fromLocalFile(replaydetail::fileOf(h, alias.constData())).toEncoded();
                m_sink.ran.push_back({main, "ATTACH DATABASE '" + path + "?mode=rw' AS \"" + alias + "\"", 0, true});
            }
        }
        replaydetail::statementSink() = &m_sink;
        replaydetail::applyTraceToOpen();
    }
    void stop()
    {
        if (replaydetail::statementSink() != &m_sink) return;
        replaydetail::statementSink() = nullptr;
        replaydetail::applyTraceToOpen();
    }
    // What was caught since start() (or the last take), and the time catching it took.
    std::vector<Ran> take()
    {
        std::vector<Ran> out;
        out.swap(m_sink.ran);
        m_sink.latest.clear();
        return out;
    }
    double takeCatchingMs()
    {
        const double ms = m_sink.catchingMs;
        m_sink.catchingMs = 0;
        return ms;
    }

private:
    replaydetail::StatementSink m_sink;
};

// The statements one call of the program runs, caught (not timed).
template <typename F>
std::vector<Ran> statementsOf(F&& call)
{
    StatementLog log;
    log.start();
    call();
    log.stop();
    return log.take();
}

// The statements of a StatementLog run again bare through the C API: each on a connection of its
// own to the same file under `folder` (the program's folder itself, or a copy of it), opened
// once with the program's settings, our collation and LIKE; paths into `from` (an ATTACH) point
// into `folder`. Each statement is prepared from its text, stepped for as many rows as the
// program stepped (each column read as the engine holds it) and finalized. Preparing it is not
// counted (notCounted): the program keeps its statements prepared.
class StatementReplay {
public:
    StatementReplay(const QString& from, const QString& folder) : m_folder(folder)
    {
        for (const QString& f : {from, QFileInfo(from).canonicalFilePath()})
            if (!f.isEmpty() && f != folder) m_from << f.toUtf8();
        m_to = QFileInfo(folder).canonicalFilePath().toUtf8();
        if (m_to.isEmpty()) m_to = folder.toUtf8();
    }
    ~StatementReplay()
    {
        for (const QString& n : std::as_const(m_names)) {
            QSqlDatabase::database(n, false).close();
            QSqlDatabase::removeDatabase(n);
        }
    }
    StatementReplay(const StatementReplay&) = delete;
    StatementReplay& operator=(const StatementReplay&) = delete;

    // Runs them in order; the rows stepped. A statement the engine refuses is said (the first
    // few) and counted.
    int run(const std::vector<Ran>& ran)
    {
        int rows = 0;
        for (const Ran& r : ran) {
            sqlite3* h = handleFor(r.file);
            if (!h) {
                fail(r, "no bare file");
                continue;
            }
            QByteArray sql = r.sql;
            for (const QByteArray& f : std::as_const(m_from)) sql.replace(f, m_to);
            // A file attached once stays attached, on either side.
            if (sql.startsWith("ATTACH")) {
                const QByteArray alias = sql.mid(sql.lastIndexOf(" AS ") + 4).trimmed().replace('"', "");
                if (sqlite3_db_filename(h, alias.constData())) continue;
                if (r.attachedBefore) {
                    NotCountedStretch attaching;
                    runSql(h, sql.constData());
                    continue;
                }
            }
            sqlite3_stmt* st = nullptr;
            int prc = SQLITE_OK;
            {
                NotCountedStretch preparing;
                prc = sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr);
            }
            if (prc != SQLITE_OK || !st) {
                if (prc != SQLITE_OK) fail(r, sqlite3_errmsg(h));
                continue;
            }
            int n = 0, rc = SQLITE_DONE;
            do {
                rc = sqlite3_step(st);
                if (rc != SQLITE_ROW) break;
                for (int c = 0, cols = sqlite3_column_count(st); c < cols; ++c) {
                    switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER: sqlite3_column_int64(st, c); break;
                    case SQLITE_FLOAT: sqlite3_column_double(st, c); break;
                    case SQLITE_BLOB: sqlite3_column_blob(st, c); break;
                    case SQLITE_TEXT: sqlite3_column_text(st, c); break;
                    default: break;
                    }
                }
                ++n;
            } while (n < r.rows);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(r, sqlite3_errmsg(h));
            rows += n;
            NotCountedStretch finalizing;
            sqlite3_finalize(st);
        }
        return rows;
    }
    int failures() const { return m_failures; }

private:
    QString m_folder;
    QList<QByteArray> m_from;
    QByteArray m_to;
    QHash<QString, QString> m_names;
    QHash<QString, sqlite3*> m_handles;
    int m_failures = 0;

    sqlite3* handleFor(const QString& file)
    {
        if (sqlite3* h = m_handles.value(file)) return h;
        static int made = 0;
        const QString name = QStringLiteral("bare-replay%1").arg(++made);
        QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", name);
        c.setDatabaseName(QDir(m_folder).filePath(file));
        // As the program opens its files: URIs (its ATTACH names one), its busy timeout.
        c.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!c.open()) return nullptr;
        db::registerFunctions(c);
        sqlite3* h = handleOf(c);
        runSql(h, "PRAGMA journal_mode=DELETE; PRAGMA foreign_keys=OFF; PRAGMA cache_size=-16384; PRAGMA cache_spill=OFF");
        m_names.insert(file, name);
        m_handles.insert(file, h);
        return h;
    }
    void fail(const Ran& r, const char* why)
    {
        if (++m_failures <= 5) std::printf("bare replay on %s: %s\n   %s\n", qPrintable(r.file), why, r.sql.left(200).constData());
    }
};

// With OTICA_BENCH_SQL set, the statements caught are printed with the rows each stepped.
inline void showRan(const std::vector<Ran>& ran)
{
    if (!qEnvironmentVariableIsSet("OTICA_BENCH_SQL")) return;
    for (const Ran& r : ran)
        std::printf("   [%s, %d rows] %s\n", qPrintable(r.file), r.rows, r.sql.left(300).constData());
    std::fflush(stdout);
}

// A call of the program beside its own statements run bare on its folder: caught from one call
// (after one that warms both sides' files), then the two alternated.
template <typename F>
Paired besideItsStatements(const F& call, int runs)
{
    call();
    const std::vector<Ran> ran = statementsOf(call);
    showRan(ran);
    StatementReplay bare(datafolder::path(), datafolder::path());
    bare.run(ran);
    return alternate(call, [&] { return bare.run(ran); }, runs);
}

// The database files a caught run used: the files its statements ran on and the ones it attached.
inline QStringList filesOf(const std::vector<Ran>& ran)
{
    QSet<QString> files;
    static const QRegularExpression attached(QStringLiteral("([^/'?]+\\.db)"));
    for (const Ran& r : ran) {
        files.insert(r.file);
        if (!r.sql.startsWith("ATTACH")) continue;
        for (auto m = attached.globalMatch(QString::fromUtf8(r.sql)); m.hasNext();) files.insert(m.next().captured(1));
    }
    QStringList out(files.begin(), files.end());
    out.sort();
    return out;
}

// Saves of the program beside the same statements run bare on a copy of its folder kept a save
// or two behind: each save of the program is caught as it runs (the catching not counted), the
// bare side runs the oldest caught save not yet run; ours and the bare side alternate, the order
// swapped every other pair. The copy starts in the program folder's state (copyDatabaseFiles).
class LaggingReplay {
public:
    LaggingReplay(const QString& folder, const QString& copy) : m_replay(folder, copy) {}
    // One save caught, not timed: the bare side's first.
    template <typename Save>
    void prime(Save&& save)
    {
        m_log.start();
        save();
        m_log.stop();
        m_log.takeCatchingMs();
        m_queue.push_back(m_log.take());
    }
    template <typename Save>
    Paired pairs(Save&& save, int runs)
    {
        return alternate([&] { ours(save); }, [&] { bare(); }, runs);
    }
    // One side of a pair, for a caller that pairs them itself (time each with timed()).
    template <typename Save>
    void ours(Save&& save)
    {
        {
            NotCountedStretch starting;
            m_log.start();
        }
        save();
        NotCountedStretch stopping;
        m_log.stop();
        m_queue.push_back(m_log.take());
        // The catching runs on the program's own thread, all processor time.
        const double caught = m_log.takeCatchingMs();
        notCounted().wallMs += caught;
        notCounted().cpuMs += caught;
    }
    void bare()
    {
        if (m_queue.empty()) return;
        m_replay.run(m_queue.front());
        m_queue.pop_front();
    }
    bool caughtUp() const { return m_queue.empty(); }
    // Statements the engine refused on the bare side (each said when it happened).
    int failures() const { return m_replay.failures(); }
    // What one caught save ran, for a look at it.
    const std::vector<Ran>* next() const { return m_queue.empty() ? nullptr : &m_queue.front(); }

private:
    StatementLog m_log;
    StatementReplay m_replay;
    std::deque<std::vector<Ran>> m_queue;
};

// Tables whose rows differ in count or in the sum of their row ids between two folders' files of
// the same names: after a bare side has run what the program ran, none should.
inline QStringList differingTables(const QString& ours, const QString& bare)
{
    const auto summaries = [](const QString& path) {
        QMap<QString, QByteArray> out;
        sqlite3* h = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(h);
            return out;
        }
        std::vector<QByteArray> tables;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1, &st,
                           nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) tables.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        for (const QByteArray& t : tables) {
            const QByteArray sql = "SELECT COUNT(*) || '/' || COALESCE(SUM(rowid), 0) FROM \"" + t + "\"";
            if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                out.insert(QString::fromUtf8(t), reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
        }
        sqlite3_close(h);
        return out;
    };
    QStringList out;
    for (const QString& f : QDir(bare).entryList({QStringLiteral("*.db")}, QDir::Files)) {
        const auto a = summaries(QDir(ours).filePath(f)), b = summaries(QDir(bare).filePath(f));
        for (auto it = b.begin(); it != b.end(); ++it)
            if (a.value(it.key()) != it.value()) out << f + ':' + it.key();
    }
    return out;
}

// The database files of one folder copied into another (the program's connections closed first):
// a bare side that writes needs a folder of its own in the same state.
inline bool copyDatabaseFiles(const QString& from, const QString& to, const QStringList& only = {})
{
    db::closeAll();
    const QDir source(from);
    for (const QString& f : source.entryList({QStringLiteral("*.db")}, QDir::Files)) {
        if (!only.isEmpty() && !only.contains(f, Qt::CaseInsensitive)) continue;
        QFile::remove(QDir(to).filePath(f));
        if (!QFile::copy(source.filePath(f), QDir(to).filePath(f))) {
            std::printf("copy of %s failed\n", qPrintable(f));
            return false;
        }
    }
    return true;
}

} // namespace bench
