#include "shell/core/repair.h"

#include "common/datafolder.h"
#include "common/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace shell::repair {

namespace {

const char* kScratchAll = "tmpz.db";
const char* kScratchOne = "tmp.db";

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

QString describe(const Outcome& o)
{
    switch (o.status) {
    case Status::Damaged:
        return QStringLiteral("%1 está danificado e não foi alterado").arg(o.name);
    case Status::InUse:
        return QStringLiteral("%1 está em uso em outra estação e não foi alterado").arg(o.name);
    case Status::Failed:
        return QStringLiteral("%1 não foi compactado (%2)").arg(o.name, o.detail);
    case Status::Compacted:
        break;
    }
    return o.name;
}

} // namespace

QStringList databaseFiles()
{
    QDir dir(datafolder::path());
    QStringList out;
    for (const QString& f : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        // The scratch files are never the only copy of anything: the file itself is replaced
        // only from a complete copy.
        if (f.endsWith(QLatin1String(".db"), Qt::CaseInsensitive) && f.compare(QLatin1String(kScratchAll), Qt::CaseInsensitive) != 0
            && f.compare(QLatin1String(kScratchOne), Qt::CaseInsensitive) != 0)
            out << f;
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

Outcome compact(const QString& name, const QString& scratchName)
{
    const QDir dir(datafolder::path());
    const QString path = dir.filePath(name);
    const QString scratch = dir.filePath(scratchName);
    // A scratch file left by an interrupted run would block every later compaction.
    if (QFile::exists(scratch) && !QFile::remove(scratch))
        return failed(name, Status::Failed, QStringLiteral("arquivo temporário %1 não pôde ser removido").arg(scratchName));

    Handle src(path);
    if (!src.ok()) return failed(name, Status::Failed, src.error());
    int rc = SQLITE_OK;
    const QString check = integrity(src.get(), rc);
    if (isBusy(rc)) return failed(name, Status::InUse, check);
    if (isDamage(rc) || (rc == SQLITE_OK && check != QLatin1String("ok"))) return failed(name, Status::Damaged, check);
    if (rc != SQLITE_OK) return failed(name, Status::Failed, check);

    // The compacted copy.
    {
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
    }
    Outcome result {name, Status::Compacted, {}};
    {
        Handle copy(scratch);
        int crc = SQLITE_OK;
        if (!copy.ok() || integrity(copy.get(), crc) != QLatin1String("ok")) {
            result = failed(name, Status::Failed, QStringLiteral("a cópia compactada não confere"));
        } else {
            // The complete, checked copy takes the file's place through SQLite's own locking and
            // journal: atomic, and a station holding the file open sees the new content instead of
            // writing on to a file that was renamed away.
            sqlite3_backup* b = sqlite3_backup_init(src.get(), "main", copy.get(), "main");
            if (!b) {
                result = failed(name, isBusy(sqlite3_errcode(src.get())) ? Status::InUse : Status::Failed, src.error());
            } else {
                rc = sqlite3_backup_step(b, -1);
                sqlite3_backup_finish(b);
                if (rc != SQLITE_DONE)
                    result = failed(name, isBusy(rc) ? Status::InUse : Status::Failed, src.error());
            }
        }
    }
    QFile::remove(scratch);
    return result;
}

Run repairAll(const QStringList& files, const std::function<void(int, int)>& progress)
{
    db::closeAll();
    Run run;
    QStringList problems;
    int done = 0;
    for (const QString& f : files) {
        if (!leftAlone(f)) {
            const Outcome o = compact(f, QString::fromLatin1(kScratchAll));
            run.outcomes << o;
            run.processed << f;
            if (o.status != Status::Compacted) problems << describe(o);
        }
        if (progress) progress(++done, int(files.size()));
    }
    if (problems.isEmpty())
        run.message = QStringLiteral("Operação realizada com sucesso.");
    else
        run.message = QStringLiteral("Operação concluída com problemas: %1.").arg(problems.join(QStringLiteral("; ")));
    return run;
}

Run repairOne(const QString& name)
{
    db::closeAll();
    Run run;
    const Outcome o = compact(name, QString::fromLatin1(kScratchOne));
    run.outcomes << o;
    run.processed << name;
    run.message = o.status == Status::Compacted ? QStringLiteral("Banco de Dados reparado com sucesso.")
                                                : QStringLiteral("O banco de dados %1.").arg(describe(o));
    return run;
}

} // namespace shell::repair
