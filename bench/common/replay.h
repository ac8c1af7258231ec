#pragma once
// Needs SQLite's pre-update hook (the system library has it): its users define
// SQLITE_ENABLE_PREUPDATE_HOOK for their build (bench/common/CMakeLists.txt).
// What the program did under SQLite, caught as it ran and done again bare through the C API: the
// reads it made (the statements traced, values in place, and the files it opened) and the rows it
// wrote (each insert, update and delete with its new values, and the commits that ended them). The
// bare side then does the same reads or writes the same rows in the same transactions, without
// the program's own work around them.

#ifndef SQLITE_ENABLE_PREUPDATE_HOOK
#error "define SQLITE_ENABLE_PREUPDATE_HOOK for the target including this header"
#endif
#include "bench/common/bare.h"

#include "common/db.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <algorithm>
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

namespace replaydetail {
inline std::vector<Traced>*& traceSink()
{
    static std::vector<Traced>* sink = nullptr;
    return sink;
}
inline QString fileOf(sqlite3* h, const char* schema = "main")
{
    const char* f = sqlite3_db_filename(h, schema);
    return f ? QString::fromUtf8(f) : QString();
}
inline int traceStatement(unsigned, void*, void* p, void*)
{
    auto* st = static_cast<sqlite3_stmt*>(p);
    std::vector<Traced>* sink = traceSink();
    if (!sink) return 0;
    char* sql = sqlite3_expanded_sql(st);
    if (!sql) return 0;
    const QByteArray s = QByteArray(sql).trimmed();
    sqlite3_free(sql);
    // Reads only: a trigger's inner statements ("--") and the program's writes are not reads.
    const QByteArray head = s.left(6).toUpper();
    // A scratch database in memory is the program's own work, not a read of the folder.
    const QString file = fileOf(sqlite3_db_handle(st));
    if (!file.isEmpty() && (head.startsWith("SELECT") || head.startsWith("WITH") || head.startsWith("PRAGMA")))
        sink->push_back({file, s});
    return 0;
}
} // namespace replaydetail

// Every connection the program has opened so far reports its reads while a trace is taken.
inline void traceConnections()
{
    for (const QString& n : QSqlDatabase::connectionNames()) {
        QSqlDatabase c = QSqlDatabase::database(n, false);
        if (!c.isOpen() || n.startsWith(QLatin1String("bare"))) continue;
        sqlite3_trace_v2(handleOf(c), SQLITE_TRACE_STMT, replaydetail::traceStatement, nullptr);
    }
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

// ---------------------------------------------------------------- writes

// One row written (op: SQLITE_INSERT, SQLITE_UPDATE, SQLITE_DELETE), or the commit that ended a
// connection's transaction.
struct RowChange {
    sqlite3* conn = nullptr;
    bool commit = false;
    QString file;  // the file's name (caixa.db)
    QByteArray table;
    int op = 0;
    sqlite3_int64 oldKey = 0, newKey = 0;
    std::vector<sqlite3_value*> values;  // the row's new values, in column order
};

// The rows the program writes, caught on every connection it opens while watched.
class ChangeLog {
public:
    ~ChangeLog() { clear(); }
    std::vector<RowChange> changes;
    void clear()
    {
        for (RowChange& c : changes)
            for (sqlite3_value* v : c.values) sqlite3_value_free(v);
        changes.clear();
    }
    void watch(sqlite3* h)
    {
        sqlite3_preupdate_hook(h, &ChangeLog::onRow, this);
        sqlite3_commit_hook(h, &ChangeLog::onCommit, new Hooked{this, h});
        sqlite3_rollback_hook(h, &ChangeLog::onRollback, new Hooked{this, h});
    }

private:
    struct Hooked {
        ChangeLog* log;
        sqlite3* h;
    };
    static void onRow(void* ctx, sqlite3* h, int op, const char* schema, const char* table, sqlite3_int64 k1,
                      sqlite3_int64 k2)
    {
        if (std::strncmp(table, "sqlite_", 7) == 0) return;
        const QString path = replaydetail::fileOf(h, schema);
        if (path.isEmpty()) return;  // the temporary schema
        RowChange c;
        c.conn = h;
        c.file = QFileInfo(path).fileName();
        c.table = table;
        c.op = op;
        c.oldKey = k1;
        c.newKey = k2;
        if (op != SQLITE_DELETE) {
            const int n = sqlite3_preupdate_count(h);
            c.values.reserve(size_t(n));
            for (int i = 0; i < n; ++i) {
                sqlite3_value* v = nullptr;
                sqlite3_preupdate_new(h, i, &v);
                c.values.push_back(sqlite3_value_dup(v));
            }
        }
        static_cast<ChangeLog*>(ctx)->changes.push_back(std::move(c));
    }
    static int onCommit(void* ctx)
    {
        auto* k = static_cast<Hooked*>(ctx);
        RowChange c;
        c.conn = k->h;
        c.commit = true;
        k->log->changes.push_back(std::move(c));
        return 0;
    }
    // What a rolled-back transaction wrote is not there: its rows leave the log.
    static void onRollback(void* ctx)
    {
        auto* k = static_cast<Hooked*>(ctx);
        auto& v = k->log->changes;
        for (size_t i = v.size(); i-- > 0;) {
            if (v[i].conn != k->h) continue;
            if (v[i].commit) break;
            for (sqlite3_value* x : v[i].values) sqlite3_value_free(x);
            v.erase(v.begin() + std::ptrdiff_t(i));
        }
    }
};

// A copy of the folder's database files written row for row as the log says, one bare connection
// per file; the copy's triggers are dropped, since the rows they wrote are in the log themselves.
class BareWriter {
public:
    ~BareWriter()
    {
        for (auto& [key, s] : m_statements) {
            sqlite3_finalize(s.insert);
            sqlite3_finalize(s.update);
            sqlite3_finalize(s.remove);
        }
    }
    // Copies every database file of `from` into `to` (the program's connections closed first)
    // and opens them.
    bool copyFolder(const QString& from, const QString& to)
    {
        db::closeAll();
        const QDir source(from);
        for (const QString& f : source.entryList({QStringLiteral("*.db")}, QDir::Files)) {
            if (!QFile::copy(source.filePath(f), QDir(to).filePath(f))) return false;
            static int made = 0;
            QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", QStringLiteral("bare-w%1").arg(made++));
            c.setDatabaseName(QDir(to).filePath(f));
            if (!c.open()) return false;
            db::registerFunctions(c);
            sqlite3* h = handleOf(c);
            // The same settings as the program's connections.
            runSql(h, "PRAGMA journal_mode=DELETE; PRAGMA foreign_keys=OFF; PRAGMA cache_size=-16384; "
                      "PRAGMA cache_spill=OFF");
            std::vector<QByteArray> triggers;
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type = 'trigger'", -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                triggers.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
            for (const QByteArray& t : triggers) runSql(h, ("DROP TRIGGER \"" + t + "\"").constData());
            m_handles.insert(f, h);
        }
        return true;
    }
    // Writes the changes as logged: a file's transaction begins at its first row and commits
    // with the commit that ended the program's transaction holding it.
    bool write(const std::vector<RowChange>& changes)
    {
        for (const RowChange& c : changes) {
            if (c.commit) {
                for (sqlite3* h : m_open.values(c.conn))
                    if (!runSql(h, "COMMIT")) return false;
                m_open.remove(c.conn);
                continue;
            }
            sqlite3* h = m_handles.value(c.file);
            if (!h) return fail(c, "no bare file");
            if (!m_open.values(c.conn).contains(h)) {
                if (!runSql(h, "BEGIN IMMEDIATE")) return false;
                m_open.insert(c.conn, h);
            }
            Statements* s = statements(h, c.file, c.table);
            if (!s) return fail(c, "no statements");
            sqlite3_stmt* st = c.op == SQLITE_INSERT ? s->insert : c.op == SQLITE_UPDATE ? s->update : s->remove;
            int i = 1;
            if (c.op != SQLITE_DELETE) {
                if (!s->rowidAlias) sqlite3_bind_int64(st, i++, c.newKey);
                for (sqlite3_value* v : c.values) sqlite3_bind_value(st, i++, v);
            }
            if (c.op != SQLITE_INSERT) sqlite3_bind_int64(st, i, c.oldKey);
            const int rc = sqlite3_step(st);
            sqlite3_reset(st);
            if (rc != SQLITE_DONE) return fail(c, sqlite3_errmsg(h));
        }
        return true;
    }
    // Tables whose row count differs between the program's folder and the bare copy.
    QStringList differences(const QString& programFolder) const
    {
        QStringList out;
        for (auto it = m_handles.begin(); it != m_handles.end(); ++it) {
            sqlite3* ours = nullptr;
            if (sqlite3_open_v2(QDir(programFolder).filePath(it.key()).toUtf8().constData(), &ours,
                                SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
                out << it.key();
                continue;
            }
            std::vector<QByteArray> tables;
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(ours, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1,
                               &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) tables.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
            for (const QByteArray& t : tables) {
                const QByteArray sql = "SELECT COUNT(*) || '/' || COALESCE(SUM(rowid), 0) FROM \"" + t + "\"";
                if (countOf(ours, sql) != countOf(it.value(), sql)) out << it.key() + ':' + QString::fromUtf8(t);
            }
            sqlite3_close_v2(ours);
        }
        return out;
    }

private:
    struct Statements {
        sqlite3_stmt* insert = nullptr;
        sqlite3_stmt* update = nullptr;
        sqlite3_stmt* remove = nullptr;
        bool rowidAlias = false;  // an INTEGER PRIMARY KEY: the rowid is that column's value
    };
    QHash<QString, sqlite3*> m_handles;
    QMultiHash<sqlite3*, sqlite3*> m_open;  // the program's connection -> bare files in its transaction
    std::map<std::pair<QString, QByteArray>, Statements> m_statements;

    static QByteArray countOf(sqlite3* h, const QByteArray& sql)
    {
        sqlite3_stmt* st = nullptr;
        QByteArray out;
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return out;
    }
    static bool fail(const RowChange& c, const char* why)
    {
        std::printf("bare write %s %s: %s\n", qPrintable(c.file), c.table.constData(), why);
        return false;
    }
    Statements* statements(sqlite3* h, const QString& file, const QByteArray& table)
    {
        const auto key = std::make_pair(file, table);
        if (auto it = m_statements.find(key); it != m_statements.end()) return &it->second;
        QList<QByteArray> columns;
        int keys = 0;
        bool integerKey = false;
        sqlite3_stmt* info = nullptr;
        sqlite3_prepare_v2(h, ("PRAGMA table_info(\"" + table + "\")").constData(), -1, &info, nullptr);
        while (sqlite3_step(info) == SQLITE_ROW) {
            columns << QByteArray("\"") + reinterpret_cast<const char*>(sqlite3_column_text(info, 1)) + '"';
            if (sqlite3_column_int(info, 5) > 0) {
                ++keys;
                integerKey = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(info, 2))).toUpper() == "INTEGER";
            }
        }
        sqlite3_finalize(info);
        if (columns.isEmpty()) return nullptr;
        Statements s;
        s.rowidAlias = keys == 1 && integerKey;
        QList<QByteArray> names = columns, marks, sets;
        if (!s.rowidAlias) names.prepend("rowid");
        for (const QByteArray& n : names) {
            marks << "?";
            sets << n + " = ?";
        }
        const QByteArray t = "\"" + table + "\"";
        const QByteArray ins = "INSERT INTO " + t + " (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")";
        const QByteArray upd = "UPDATE " + t + " SET " + sets.join(", ") + " WHERE rowid = ?";
        const QByteArray del = "DELETE FROM " + t + " WHERE rowid = ?";
        if (sqlite3_prepare_v2(h, ins.constData(), -1, &s.insert, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(h, upd.constData(), -1, &s.update, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(h, del.constData(), -1, &s.remove, nullptr) != SQLITE_OK) {
            std::printf("bare prepare %s: %s\n", table.constData(), sqlite3_errmsg(h));
            return nullptr;
        }
        return &(m_statements[key] = s);
    }
};

// ---------------------------------------------------------------- new connections

namespace replaydetail {
inline ChangeLog*& watchingLog()
{
    static ChangeLog* log = nullptr;
    return log;
}
inline bool& tracingOpens()
{
    static bool on = false;
    return on;
}
inline int onOpen(sqlite3* h, const char**, const struct sqlite3_api_routines*)
{
    if (ChangeLog* log = watchingLog()) log->watch(h);
    if (tracingOpens()) {
        sqlite3_trace_v2(h, SQLITE_TRACE_STMT, traceStatement, nullptr);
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

// Connections the program opens from now on write into `log` (nullptr: no longer).
inline void watchNewConnections(ChangeLog* log)
{
    replaydetail::installOnOpen();
    replaydetail::watchingLog() = log;
}

inline void traceNewConnections()
{
    replaydetail::installOnOpen();
    replaydetail::tracingOpens() = true;
}

} // namespace bench
