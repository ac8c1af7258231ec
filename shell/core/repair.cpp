#include "shell/core/repair.h"

#include "common/datafolder.h"
#include "common/db.h"

#include <QDateTime>
#include <QLocale>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QMap>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>
#include <algorithm>
#include <limits>

namespace shell::repair {

namespace {

// A connection on one file with the program's collation and LIKE registered (the schema's
// indexes use them, so checking or copying a file needs them); closed on scope exit.
class Handle {
public:
    explicit Handle(const QString& path)
    {
        static int serial = 0;
        m_name = QStringLiteral("repair:%1").arg(++serial);
        if (!QFile::exists(path)) {
            m_error = QStringLiteral("arquivo não encontrado");
            return;
        }
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        d.setDatabaseName(path);
        d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
        if (!d.open()) {
            m_error = d.lastError().text();
            return;
        }
        db::registerFunctions(d);
        m_db = *static_cast<sqlite3* const*>(d.driver()->handle().constData());
    }
    ~Handle()
    {
        {
            QSqlDatabase d = QSqlDatabase::database(m_name, false);
            if (d.isValid()) d.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool ok() const { return m_db != nullptr; }
    sqlite3* get() const { return m_db; }
    QString error() const { return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : m_error; }

private:
    QString m_name;
    QString m_error;
    sqlite3* m_db = nullptr;
};

bool isBusy(int rc)
{
    const int base = rc & 0xff;
    return base == SQLITE_BUSY || base == SQLITE_LOCKED;
}

bool isDamage(int rc)
{
    const int base = rc & 0xff;
    return base == SQLITE_CORRUPT || base == SQLITE_NOTADB;
}

// "ok", or the first problem the check finds; rc gets the statement's code.
QString integrity(sqlite3* db, int& rc)
{
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &st, nullptr);
    QString out;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE) out = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return out;
}

Outcome failed(const QString& name, Status s, const QString& detail)
{
    return Outcome {name, s, detail};
}

} // namespace

namespace {

// "3.087 lançamentos recuperados, 16 ilegíveis": the rows of the tables the shop knows by name,
// the others as lines of their table.
QString rowsText(const QString& file, const TableCount& t)
{
    struct Noun { const char* file; const char* table; const char* plural; bool feminine; };
    static const Noun nouns[] = {
        {"caixa.db", "Cada", "lançamentos", false}, {"cada.db", "CADA", "cadastros", false},
        {"esto.db", "ESTO", "produtos", false},     {"contas.db", "CADA", "contas", true},
        {"movi.db", "MOVI", "movimentos", false},
    };
    QString plural = QStringLiteral("linhas da tabela %1").arg(t.table);
    bool feminine = true;
    for (const Noun& n : nouns)
        if (file.compare(QLatin1String(n.file), Qt::CaseInsensitive) == 0
            && t.table.compare(QLatin1String(n.table), Qt::CaseInsensitive) == 0) {
            plural = QString::fromUtf8(n.plural);
            feminine = n.feminine;
        }
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    return QStringLiteral("%1 %2 %3, %4 ilegíve%5")
        .arg(pt.toString(t.kept), plural, feminine ? QStringLiteral("recuperadas") : QStringLiteral("recuperados"),
             pt.toString(t.lost), t.lost == 1 ? QStringLiteral("l") : QStringLiteral("is"));
}

} // namespace

QString describe(const Outcome& o)
{
    switch (o.status) {
    case Status::Compacted:
        return QStringLiteral("%1: sem danos, compactado").arg(o.name);
    case Status::Reindexed:
        return QStringLiteral("%1: índices danificados, reconstruídos; arquivo compactado").arg(o.name);
    case Status::Recovered: {
        QStringList counts;
        for (const TableCount& t : o.tables) counts << rowsText(o.name, t);
        if (counts.isEmpty()) counts << QStringLiteral("nenhuma linha pôde ser lida");
        return QStringLiteral("%1: %2; o original foi guardado como %3").arg(o.name, counts.join(QStringLiteral("; ")), o.kept);
    }
    case Status::Damaged:
        return QStringLiteral("%1: arquivo danificado; não foi possível recuperá-lo, e ele não foi alterado (%2)").arg(o.name, o.detail);
    case Status::InUse:
        return QStringLiteral("%1: em uso em outra estação; não foi alterado").arg(o.name);
    case Status::Failed:
        break;
    }
    return QStringLiteral("%1: não foi compactado (%2)").arg(o.name, o.detail);
}

QStringList databaseFiles()
{
    QDir dir(datafolder::path());
    QStringList out;
    for (const QString& f : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (f.endsWith(QLatin1String(".db"), Qt::CaseInsensitive)) out << f;
    return out;
}

bool leftAlone(const QString& name)
{
    const QString stem = QFileInfo(name).completeBaseName().toUpper();
    return stem == QLatin1String("NATU") || stem == QLatin1String("A5US");
}

QString question(int fileCount)
{
    if (fileCount == 1) return QStringLiteral("Deseja reparar o banco de dados existente?");
    return QStringLiteral("Deseja reparar os %1 bancos de dados existentes?").arg(fileCount);
}

namespace {

bool runSql(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// ---- recovery of the readable rows of a damaged file

struct Stmt {
    sqlite3_stmt* st = nullptr;
    Stmt(sqlite3* db, const QString& sql) { sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr); }
    ~Stmt() { sqlite3_finalize(st); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
};

QString quoted(const QString& name) { return '"' + QString(name).replace('"', QLatin1String("\"\"")) + '"'; }

// Whether the first row at or after a rowid can be read whole (or there is none).
bool readableFrom(sqlite3* db, const QString& table, qint64 from)
{
    Stmt q(db, QStringLiteral("SELECT * FROM %1 WHERE rowid >= ?1 ORDER BY rowid LIMIT 1").arg(quoted(table)));
    if (!q.st) return false;
    sqlite3_bind_int64(q.st, 1, from);
    const int rc = sqlite3_step(q.st);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// Copies the rows of a table in rowid order; where a damaged page stops the reading, the next
// readable rowid is found (doubling steps, then halving) and the copy goes on from there.
// Rows of the damaged pages are lost, every other row is kept. False when nothing can be read.
bool copyRows(sqlite3* src, sqlite3* db, const QString& table, TableCount* count, qint64* skipped)
{
    Stmt cols(src, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoted(table)));
    if (!cols.st) return false;
    const int n = sqlite3_column_count(cols.st);
    QStringList marks;
    for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
    Stmt ins(db, QStringLiteral("INSERT INTO main.%1 VALUES (%2)").arg(quoted(table), marks.join(',')));
    if (!ins.st) return false;
    qint64 from = std::numeric_limits<qint64>::min();
    for (;;) {
        Stmt rd(src, QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid >= ?1 ORDER BY rowid").arg(quoted(table)));
        if (!rd.st) return false;
        sqlite3_bind_int64(rd.st, 1, from);
        int rc;
        qint64 last = from - 1;
        while ((rc = sqlite3_step(rd.st)) == SQLITE_ROW) {
            last = sqlite3_column_int64(rd.st, 0);
            for (int i = 0; i < n; ++i) sqlite3_bind_value(ins.st, i + 1, sqlite3_column_value(rd.st, i + 1));
            const int irc = sqlite3_step(ins.st);
            sqlite3_reset(ins.st);
            // A row whose own record is damaged is lost; any other failure ends the recovery.
            if (irc == SQLITE_DONE) ++count->kept;
            else if ((irc & 0xff) == SQLITE_CORRUPT) ++*skipped;
            else return false;
        }
        if (rc == SQLITE_DONE) return true;
        if (last == std::numeric_limits<qint64>::max()) return true;
        // The reading broke after `last`: find the smallest rowid from which it reads again.
        const qint64 bad = last + 1;
        qint64 step = 1, good = bad;
        for (;;) {
            good = (std::numeric_limits<qint64>::max() - bad > step) ? bad + step : std::numeric_limits<qint64>::max();
            if (readableFrom(src, table, good)) break;
            if (good == std::numeric_limits<qint64>::max()) return true;
            step *= 2;
        }
        qint64 lo = bad;  // not readable from here
        while (good - lo > 1) {
            const qint64 mid = lo + (good - lo) / 2;
            if (readableFrom(src, table, mid)) good = mid;
            else lo = mid;
        }
        // The row ids passed over: the rows lost when the table's ids run without gaps.
        *skipped += good - bad;
        from = good;
    }
}

// How many rows a table held, counted on one of its indexes (a damaged table page leaves them
// whole); -1 when none of its indexes reads whole.
qint64 rowsByIndex(sqlite3* src, const QString& table)
{
    QStringList indexes;
    {
        Stmt q(src, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1"));
        if (!q.st) return -1;
        const QByteArray t = table.toUtf8();
        sqlite3_bind_text(q.st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(q.st) == SQLITE_ROW)
            indexes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.st, 0)));
    }
    qint64 best = -1;
    for (const QString& index : indexes) {
        Stmt c(src, QStringLiteral("SELECT COUNT(*) FROM %1 INDEXED BY %2").arg(quoted(table), quoted(index)));
        if (c.st && sqlite3_step(c.st) == SQLITE_ROW) best = std::max(best, qint64(sqlite3_column_int64(c.st, 0)));
    }
    return best;
}

// Writes the readable rows of a damaged file into a new file with the same tables, indexes and
// triggers. Runs on our own connection, which knows the collation and functions the schema's
// indexes name. Empty on success, else why it could not be done.
QString recoverInto(const QString& damaged, const QString& target, QList<TableCount>* counts)
{
    {
        QFile f(target);
        if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("arquivo temporário não pôde ser criado");
    }
    Handle fresh(target), from(damaged);
    if (!fresh.ok()) return fresh.error();
    if (!from.ok()) return from.error();
    sqlite3* db = fresh.get();
    sqlite3* src = from.get();
    struct Entry { QString type, name, sql; };
    QList<Entry> schema;
    {
        Stmt q(src, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid"));
        if (!q.st) return QString::fromUtf8(sqlite3_errmsg(src));
        int rc;
        while ((rc = sqlite3_step(q.st)) == SQLITE_ROW) {
            auto text = [&](int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.st, i))); };
            schema << Entry{text(0), text(1), text(2)};
        }
        if (rc != SQLITE_DONE) return QString::fromUtf8(sqlite3_errmsg(src));
    }
    QStringList virtuals;
    for (const Entry& e : schema)
        if (e.sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive)) virtuals << e.name;
    // A virtual table's own storage tables are made by the virtual table and refilled by its rebuild.
    auto isShadow = [&](const QString& name) {
        for (const QString& v : virtuals)
            if (name.startsWith(v + '_', Qt::CaseInsensitive)) return true;
        return false;
    };
    runSql(db, "BEGIN");
    auto fail = [&](const QString& what) {
        const QString e = QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db)));
        runSql(db, "ROLLBACK");
        return e;
    };
    // Sums kept by triggers are derived from their tables' rows: they are refilled by the
    // triggers as the readable rows are copied, so they agree with what was recovered.
    QSet<QString> keptByTriggers;
    static const QRegularExpression writesRe(QStringLiteral(R"(\b(?:INSERT\s+INTO|UPDATE)\s+"?(\w+))"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (const Entry& e : schema)
        if (e.type == QLatin1String("trigger"))
            for (auto it = writesRe.globalMatch(e.sql); it.hasNext();) keptByTriggers.insert(it.next().captured(1).toLower());
    auto isTable = [&](const Entry& e) {
        return e.type == QLatin1String("table") && !virtuals.contains(e.name) && !isShadow(e.name) &&
               !e.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
    };
    for (const Entry& e : schema)
        if (isTable(e) && !runSql(db, e.sql.toUtf8().constData())) return fail(e.name);
    // The search tables too, before the triggers that write them fire on the copied rows.
    for (const Entry& e : schema)
        if (virtuals.contains(e.name) && !runSql(db, e.sql.toUtf8().constData())) return fail(e.name);
    // The kept sums' own indexes too: their triggers add to a row found by its unique key.
    static const QRegularExpression indexOnRe(QStringLiteral(R"(\bON\s+"?(\w+))"), QRegularExpression::CaseInsensitiveOption);
    auto indexesKeptTable = [&](const Entry& e) {
        return e.type == QLatin1String("index") && keptByTriggers.contains(indexOnRe.match(e.sql).captured(1).toLower());
    };
    for (const Entry& e : schema)
        if (indexesKeptTable(e) && !runSql(db, e.sql.toUtf8().constData())) return fail(e.name);
    for (const Entry& e : schema)
        if (e.type == QLatin1String("trigger") && !runSql(db, e.sql.toUtf8().constData())) return fail(e.name);
    int tables = 0;
    for (const Entry& e : schema) {
        if (!isTable(e)) continue;
        if (keptByTriggers.contains(e.name.toLower())) {
            ++tables;
            continue;
        }
        TableCount count{e.name};
        qint64 skipped = 0;
        if (!copyRows(src, db, e.name, &count, &skipped)) return fail(e.name);
        // The table's indexes still count the rows it had; without one readable, the row ids
        // passed over stand for them.
        const qint64 had = rowsByIndex(src, e.name);
        count.lost = had >= 0 ? std::max<qint64>(0, had - count.kept) : skipped;
        // The numbering marks are the program's own bookkeeping: named only when a row was lost.
        const bool bookkeeping = e.name.compare(QLatin1String("NUMERACAO"), Qt::CaseInsensitive) == 0;
        if (count.lost || (count.kept && !bookkeeping)) counts->append(count);
        ++tables;
    }
    if (tables == 0) {
        runSql(db, "ROLLBACK");
        return QStringLiteral("nenhuma tabela pôde ser lida");
    }
    for (const Entry& e : schema) {
        if (!virtuals.contains(e.name)) continue;
        if (e.sql.contains(QLatin1String("fts5"), Qt::CaseInsensitive) &&
            !runSql(db, QStringLiteral("INSERT INTO %1(%1) VALUES ('rebuild')").arg(quoted(e.name)).toUtf8().constData()))
            return fail(e.name);
    }
    for (const QString& type : {QStringLiteral("index"), QStringLiteral("view")})
        for (const Entry& e : schema)
            if (e.type == type && !isShadow(e.name) && !indexesKeptTable(e) && !runSql(db, e.sql.toUtf8().constData()))
                return fail(e.name);
    if (!runSql(db, "COMMIT")) return fail(QStringLiteral("gravação"));
    return {};
}

// The name-search indexes of a file (full-text tables kept from a table of the file).
QStringList searchIndexes(sqlite3* db)
{
    QStringList out;
    Stmt q(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND sql IS NOT NULL"));
    while (q.st && sqlite3_step(q.st) == SQLITE_ROW) {
        const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.st, 1)));
        if (sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive) && sql.contains(QLatin1String("fts5"), Qt::CaseInsensitive))
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.st, 0)));
    }
    return out;
}

// The search indexes that do not match their table (the file's own check does not compare them);
// rc gets the first failure other than a mismatch.
QStringList staleSearchIndexes(sqlite3* db, int& rc)
{
    QStringList out;
    rc = SQLITE_OK;
    for (const QString& t : searchIndexes(db)) {
        const int r = sqlite3_exec(db, QStringLiteral("INSERT INTO %1(%1, rank) VALUES ('integrity-check', 1)").arg(quoted(t)).toUtf8().constData(),
                                   nullptr, nullptr, nullptr);
        if ((r & 0xff) == SQLITE_CORRUPT) out << t;
        else if (r != SQLITE_OK) {
            rc = r;
            return out;
        }
    }
    return out;
}

// Rebuilds every index of the file from its table, the search indexes too, in one transaction.
int rebuildIndexes(sqlite3* db)
{
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_exec(db, "REINDEX", nullptr, nullptr, nullptr);
    for (const QString& t : searchIndexes(db)) {
        if (rc != SQLITE_OK) break;
        rc = sqlite3_exec(db, QStringLiteral("INSERT INTO %1(%1) VALUES ('rebuild')").arg(quoted(t)).toUtf8().constData(),
                          nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

// The damaged original's dated name beside the file; not a database name of the program.
QString keptName(const QString& name)
{
    return QStringLiteral("%1.danificado-%2").arg(name, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

// Puts the checked copy in the file's place through SQLite's own locking and journal: atomic,
// and a station holding the file open sees the new content instead of writing on to a file
// that was renamed away.
Outcome putInPlace(sqlite3* target, const QString& scratch, Outcome result)
{
    Handle copy(scratch);
    int crc = SQLITE_OK;
    if (!copy.ok() || integrity(copy.get(), crc) != QLatin1String("ok"))
        return failed(result.name, Status::Failed, QStringLiteral("a cópia compactada não confere"));
    sqlite3_backup* b = sqlite3_backup_init(target, "main", copy.get(), "main");
    if (!b) return failed(result.name, isBusy(sqlite3_errcode(target)) ? Status::InUse : Status::Failed,
                          QString::fromUtf8(sqlite3_errmsg(target)));
    const int rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        return failed(result.name, isBusy(rc) ? Status::InUse : Status::Failed, QString::fromUtf8(sqlite3_errmsg(target)));
    return result;
}

} // namespace

Outcome compact(const QString& name)
{
    const QDir dir(datafolder::path());
    const QString path = dir.filePath(name);
    const QString scratch = dir.filePath(QString::fromLatin1(kScratch));
    // A scratch file left by an interrupted run would block every later compaction.
    if (QFile::exists(scratch) && !QFile::remove(scratch))
        return failed(name, Status::Failed, QStringLiteral("arquivo temporário %1 não pôde ser removido").arg(QString::fromLatin1(kScratch)));

    Outcome result {name, Status::Compacted, {}, {}};
    {
        Handle src(path);
        if (!src.ok()) return failed(name, Status::Failed, src.error());
        int rc = SQLITE_OK;
        QString check = integrity(src.get(), rc);
        if (isBusy(rc)) return failed(name, Status::InUse, check);
        bool damaged = isDamage(rc) || (rc == SQLITE_OK && check != QLatin1String("ok"));
        if (!damaged && rc != SQLITE_OK) return failed(name, Status::Failed, check);
        if (damaged) {
            // Damage confined to indexes goes with rebuilding them from the table rows.
            result.detail = check;
            const int irc = rebuildIndexes(src.get());
            if (irc == SQLITE_OK) {
                check = integrity(src.get(), rc);
                if (isBusy(rc)) return failed(name, Status::InUse, check);
                damaged = isDamage(rc) || check != QLatin1String("ok");
            } else if (isBusy(irc)) {
                return failed(name, Status::InUse, src.error());
            }
            if (!damaged) result.status = Status::Reindexed;
        } else {
            // Every index is rebuilt all the same: a search index out of step with its table
            // passes the check above.
            const QStringList stale = staleSearchIndexes(src.get(), rc);
            if (isBusy(rc)) return failed(name, Status::InUse, src.error());
            const int irc = rebuildIndexes(src.get());
            if (isBusy(irc)) return failed(name, Status::InUse, src.error());
            if (irc != SQLITE_OK) {
                damaged = isDamage(irc);
                if (!damaged) return failed(name, Status::Failed, src.error());
            } else if (!stale.isEmpty()) {
                result.status = Status::Reindexed;
                result.detail = QStringLiteral("índice de busca fora de ordem: %1").arg(stale.join(QStringLiteral(", ")));
            }
        }
        if (!damaged) {
            sqlite3_stmt* st = nullptr;
            rc = sqlite3_prepare_v2(src.get(), "VACUUM INTO ?1", -1, &st, nullptr);
            if (rc == SQLITE_OK) {
                const QByteArray target = scratch.toUtf8();
                sqlite3_bind_text(st, 1, target.constData(), target.size(), SQLITE_TRANSIENT);
                rc = sqlite3_step(st);
            }
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE) {
                const Outcome o = failed(name, isBusy(rc) ? Status::InUse : isDamage(rc) ? Status::Damaged : Status::Failed,
                                         src.error());
                QFile::remove(scratch);
                return o;
            }
            result = putInPlace(src.get(), scratch, result);
            QFile::remove(scratch);
            return result;
        }
    }
    // Still damaged: the readable rows go into a new file, which replaces the original only when
    // it checks clean; the original stays beside it under a dated name.
    QList<TableCount> counts;
    const QString why = recoverInto(path, scratch, &counts);
    if (!why.isEmpty()) {
        QFile::remove(scratch);
        return failed(name, Status::Damaged, why);
    }
    {
        Handle copy(scratch);
        int crc = SQLITE_OK;
        const QString check = copy.ok() ? integrity(copy.get(), crc) : copy.error();
        if (check != QLatin1String("ok")) {
            QFile::remove(scratch);
            return failed(name, Status::Damaged, QStringLiteral("a cópia recuperada não confere: %1").arg(check));
        }
    }
    const QString kept = keptName(name);
    if (!QFile::rename(path, dir.filePath(kept))) {
        QFile::remove(scratch);
        return failed(name, Status::Damaged, QStringLiteral("o original não pôde ser guardado"));
    }
    QFile::remove(path + QStringLiteral("-journal"));
    if (!QFile::rename(scratch, path)) {
        QFile::rename(dir.filePath(kept), path);
        return failed(name, Status::Damaged, QStringLiteral("o arquivo recuperado não pôde ser posto no lugar"));
    }
    result.status = Status::Recovered;
    result.kept = kept;
    result.tables = counts;
    return result;
}

namespace {

QList<DocumentKind>& kinds()
{
    static QList<DocumentKind> k;
    return k;
}

using Counts = QMap<QString, qint64>;

// A part's rows per document, read on a handle through the first of `ways` that reads to the end
// (on a damaged original: an index that holds the columns asked reads without the damaged table
// pages); nullopt when none does.
std::optional<Counts> countsOn(sqlite3* h, const DocumentPart& p, const QStringList& ways)
{
    const QString where = p.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + p.where;
    for (const QString& by : ways) {
        Stmt q(h, QStringLiteral("SELECT %1, COUNT(*) FROM %2%3%4 GROUP BY 1").arg(p.key, quoted(p.table), by, where));
        if (!q.st) continue;
        Counts c;
        int rc;
        while ((rc = sqlite3_step(q.st)) == SQLITE_ROW)
            c[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.st, 0)))] += sqlite3_column_int64(q.st, 1);
        if (rc == SQLITE_DONE) return c;
    }
    return std::nullopt;
}

// Every index of a table, as " INDEXED BY <index>", then the table itself.
QStringList waysOf(sqlite3* h, const QString& table)
{
    QStringList out;
    Stmt q(h, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 COLLATE NOCASE"));
    if (q.st) {
        const QByteArray t = table.toUtf8();
        sqlite3_bind_text(q.st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(q.st) == SQLITE_ROW)
            out << QStringLiteral(" INDEXED BY ") + quoted(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.st, 0))));
    }
    return out << QString();
}

// The rows of a part for some documents, from the live file.
std::optional<Counts> countsOf(const DocumentPart& p, const QStringList& keys)
{
    Counts out;
    const QString where = p.where.isEmpty() ? QString() : QStringLiteral("(%1) AND ").arg(p.where);
    for (int from = 0; from < keys.size(); from += 200) {
        const QStringList some = keys.mid(from, 200);
        QVariantList values;
        for (const QString& k : some) values << k;
        const QString marks = QStringList(some.size(), QStringLiteral("?")).join(QLatin1Char(','));
        const auto rows = db::selectRows(
            p.file,
            QStringLiteral("SELECT %1 AS chave, COUNT(*) AS linhas FROM %2 WHERE %3%1 IN (%4) GROUP BY 1").arg(p.key, quoted(p.table), where, marks),
            values);
        if (!rows) return std::nullopt;
        for (const QVariantMap& r : *rows) out[db::text(r, QStringLiteral("chave"))] += r.value(QStringLiteral("linhas")).toLongLong();
    }
    return out;
}

QString listed(const QStringList& items)
{
    if (items.size() < 2) return items.value(0);
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" e ") + items.last();
}

} // namespace

void registerDocument(const DocumentKind& kind)
{
    for (const DocumentKind& k : kinds())
        if (k.name == kind.name) return;
    kinds().append(kind);
}

QStringList halfDocuments(const QString& name, const QString& kept)
{
    const QDir dir(datafolder::path());
    QStringList out;
    for (const DocumentKind& kind : kinds()) {
        // Per document: what each of its parts in this file lost.
        QMap<QString, QStringList> lost;
        QStringList unreadable;
        for (const DocumentPart& p : kind.parts) {
            if (datafolder::dbFileName(p.file).compare(name, Qt::CaseInsensitive) != 0) continue;
            Handle before(dir.filePath(kept)), now(dir.filePath(name));
            if (!before.ok() || !now.ok()) continue;
            const auto had = countsOn(before.get(), p, waysOf(before.get(), p.table));
            const auto has = countsOn(now.get(), p, {QString()});
            if (!had || !has) {
                unreadable << p.table;
                continue;
            }
            for (auto it = had->constBegin(); it != had->constEnd(); ++it)
                if (const qint64 gone = it.value() - has->value(it.key()); gone > 0)
                    lost[it.key()] << QStringLiteral("%1 %2").arg(gone).arg(p.noun);
        }
        for (const QString& table : unreadable)
            out << QStringLiteral("%1: os documentos da tabela %2 não puderam ser conferidos (seus índices também estão danificados)")
                       .arg(name, table);
        if (lost.isEmpty()) continue;
        // What stays of them in every part, this file's included.
        QList<std::pair<const DocumentPart*, Counts>> stays;
        for (const DocumentPart& p : kind.parts)
            if (const auto c = countsOf(p, lost.keys())) stays.append({&p, *c});
        for (auto it = lost.constBegin(); it != lost.constEnd(); ++it) {
            QStringList left;
            for (const auto& [part, counts] : stays)
                if (const qint64 n = counts.value(it.key()); n > 0) left << QStringLiteral("%1 %2").arg(n).arg(part->noun);
            out << QStringLiteral("%1 %2: perdeu %3 em %4; %5").arg(kind.name, it.key(), listed(it.value()), name,
                                                                  left.isEmpty() ? QStringLiteral("nada mais dele ficou")
                                                                                 : QStringLiteral("continuam ") + listed(left));
        }
    }
    return out;
}

namespace {
// What the run did to a file, also kept in the failure log: the message box goes, the log stays.
QString logged(const Outcome& o)
{
    const QString text = describe(o);
    db::logFailure(o.name, QStringLiteral("reparo"), text);
    // Each half document on a line of its own, every one of them; the message names the first.
    for (const QString& d : o.halfDocuments) db::logFailure(o.name, QStringLiteral("reparo"), d);
    return text;
}

QString halfDocumentsText(const Outcome& o)
{
    constexpr int kShown = 20;
    if (o.halfDocuments.isEmpty()) return {};
    QString text = QStringLiteral("\nDocumentos que ficaram incompletos (corrija ou estorne cada um):\n  ")
                   + QStringList(o.halfDocuments.mid(0, kShown)).join(QStringLiteral("\n  "));
    if (o.halfDocuments.size() > kShown)
        text += QStringLiteral("\n  ... e mais %1, todos listados em falhas.log").arg(o.halfDocuments.size() - kShown);
    return text;
}
} // namespace

Run repairAll(const QStringList& files, const std::function<void(int, int)>& progress)
{
    db::closeAll();
    Run run;
    // Under a path the folder's stations do not use its files are not opened (db::connection).
    if (const QString refusal = datafolder::openRefusal(); !refusal.isEmpty()) {
        run.message = refusal;
        return run;
    }
    QStringList findings;
    int done = 0, clean = 0;
    for (const QString& f : files) {
        if (!leftAlone(f)) {
            Outcome o = compact(f);
            if (o.status == Status::Recovered) o.halfDocuments = halfDocuments(o.name, o.kept);
            run.outcomes << o;
            run.processed << f;
            if (o.status == Status::Compacted) ++clean;
            else findings << logged(o) + halfDocumentsText(o);
        }
        if (progress) progress(++done, int(files.size()));
    }
    if (findings.isEmpty()) {
        run.message = QStringLiteral("Operação realizada com sucesso.");
    } else {
        run.message = QStringLiteral("Operação concluída.\n\n%1").arg(findings.join('\n'));
        if (clean) run.message += QStringLiteral("\nOs demais %1 arquivos: sem danos, compactados.").arg(clean);
    }
    return run;
}

Run repairOne(const QString& name)
{
    db::closeAll();
    Run run;
    if (const QString refusal = datafolder::openRefusal(); !refusal.isEmpty()) {
        run.message = refusal;
        return run;
    }
    Outcome o = compact(name);
    if (o.status == Status::Recovered) o.halfDocuments = halfDocuments(o.name, o.kept);
    run.outcomes << o;
    run.processed << name;
    run.message = o.status == Status::Compacted ? QStringLiteral("Banco de Dados reparado com sucesso.")
                                                : logged(o) + '.' + halfDocumentsText(o);
    return run;
}

} // namespace shell::repair
