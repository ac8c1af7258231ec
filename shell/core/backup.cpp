#include "shell/core/backup.h"
#include "common/db.h"
#include "common/datafolder.h"
#include "common/dates.h"

#include <QCryptographicHash>
#include <unistd.h>
#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <memory>

namespace shell {

namespace {
const QString kReminderFile = QStringLiteral("backup.Mdb");

// Journals only make sense beside the live file; one copied next to a consistent copy could
// later be "replayed" into it.
bool isJournal(const QString& name)
{
    return name.endsWith(QLatin1String("-journal"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String("-wal"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String("-shm"), Qt::CaseInsensitive);
}

bool isDatabase(const QString& name) { return name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive); }

// A transactionally consistent copy of a database file, readable while other stations write.
QString copyDatabase(const QString& source, const QString& target)
{
    const QString name = QStringLiteral("otica-backup-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(source);
        d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_READONLY"));
        if (!d.open()) {
            error = d.lastError().text();
        } else {
            db::registerFunctions(d);
            QSqlQuery q(d);
            q.prepare(QStringLiteral("VACUUM INTO ?"));
            q.addBindValue(target);
            if (!q.exec()) error = q.lastError().text();
            q.finish();
            d.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

std::unique_ptr<QLockFile>& instanceLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}
} // namespace

ExitCount countExit(const QDate& today)
{
    ExitCount out;
    db::Transaction tx(kReminderFile);
    const QString t = tx.table(QStringLiteral("a1"));
    auto q = tx.select(QStringLiteral("SELECT conta, data FROM %1 ORDER BY conta").arg(t));
    if (!q) {
        out.error = tx.error();
        return out;
    }
    QString dataText;
    if (q->next()) {
        out.counter = static_cast<int>(db::leadingNumber(q->str(0).trimmed())) + 1;
        dataText = q->str(1);
        // The single row: every row is edited, so a file that somehow holds two stays consistent.
        tx.exec(QStringLiteral("UPDATE %1 SET conta = ?").arg(t), {QString::number(out.counter)});
    } else {
        out.counter = 1;
        tx.exec(QStringLiteral("INSERT INTO %1 (conta, data) VALUES (?, '')").arg(t), {QString::number(out.counter)});
    }
    db::Result r = tx.commit();
    if (!r) {
        out.error = r.message;
        return out;
    }
    out.ok = true;
    out.reminder = QDate::fromString(dataText, Qt::ISODate);
    // With no date stored yet the reminder shows, so the user sets one.
    out.due = !out.reminder.isValid() || out.reminder <= today;
    return out;
}

db::Result saveReminder(const QDate& today, int days)
{
    const QString date = today.addDays(days).toString(Qt::ISODate);
    db::Transaction tx(kReminderFile);
    const QString t = tx.table(QStringLiteral("a1"));
    auto q = tx.select(QStringLiteral("SELECT conta FROM %1").arg(t));
    if (!q) return tx.status();
    if (q->next())
        tx.exec(QStringLiteral("UPDATE %1 SET data = ?").arg(t), {date});
    else
        tx.exec(QStringLiteral("INSERT INTO %1 (conta, data) VALUES ('0', ?)").arg(t), {date});
    return tx.commit();
}

QString backupFolder(const QDate& day)
{
    return QDir(datafolder::path()).filePath(QStringLiteral("Backup ") + day.toString(QStringLiteral("dd.MM.yyyy")));
}

BackupOutcome runBackup(const QDate& today, const std::function<void(int)>& progress)
{
    BackupOutcome out;
    // Under a path the folder's stations do not use its files are not opened (db::connection).
    if (const QString refusal = datafolder::openRefusal(); !refusal.isEmpty()) {
        out.message = refusal;
        return out;
    }
    const QDir folder(datafolder::path());
    out.target = backupFolder(today);
    const QString base = QFileInfo(out.target).fileName();
    const QString staging = folder.filePath(QStringLiteral(".") + base + QStringLiteral(".novo"));
    const QString previous = folder.filePath(QStringLiteral(".") + base + QStringLiteral(".anterior"));
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging)) {
        out.message = QStringLiteral("Não foi possível criar a pasta de backup %1.").arg(staging);
        return out;
    }
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& f : files) {
        const QString name = f.fileName();
        const QString dest = QDir(staging).filePath(name);
        QString error;
        bool copy = name != QLatin1String("DT.MDB") && name != QLatin1String("DT.ldb") && !isJournal(name);
        if (copy) {
            if (isDatabase(name)) {
                error = copyDatabase(f.absoluteFilePath(), dest);
            } else if (!QFile::copy(f.absoluteFilePath(), dest)) {
                error = QStringLiteral("cópia recusada");
            }
        }
        if (!error.isEmpty()) {
            QDir(staging).removeRecursively();
            out.message = QStringLiteral("Não foi possível copiar o arquivo %1 (%2).\nO backup não foi realizado; "
                                         "o backup anterior foi mantido.").arg(name, error);
            return out;
        }
        if (copy) ++out.copied;
        ++out.listed;
        if (progress) progress(out.listed);
    }
    // Swap the new folder in; the earlier backup of the day is removed only after that.
    QDir(previous).removeRecursively();
    const bool hadEarlier = QFileInfo::exists(out.target);
    if (hadEarlier && !QDir().rename(out.target, previous)) {
        QDir(staging).removeRecursively();
        out.message = QStringLiteral("Não foi possível substituir a pasta %1.\nO backup não foi realizado; "
                                     "o backup anterior foi mantido.").arg(out.target);
        return out;
    }
    if (!QDir().rename(staging, out.target)) {
        if (hadEarlier) QDir().rename(previous, out.target);
        QDir(staging).removeRecursively();
        out.message = QStringLiteral("Não foi possível criar a pasta %1.\nO backup não foi realizado; "
                                     "o backup anterior foi mantido.").arg(out.target);
        return out;
    }
    if (hadEarlier) QDir(previous).removeRecursively();
    out.ok = true;
    return out;
}

int payablesDueToday(const QDate& today, QString* error)
{
    // Until the accounts are kept there is nothing due, not an error.
    if (!QFileInfo::exists(datafolder::dbPath(QStringLiteral("Contas.Mdb")))) return 0;
    auto rows = db::selectRows(QStringLiteral("Contas.Mdb"),
                               QStringLiteral("SELECT COUNT(*) AS n FROM CADA WHERE D3 = ? AND D1 = 'Pagar' AND BX = 'A'"),
                               {today.toString(Qt::ISODate)}, error);
    if (!rows) return -1;
    return rows->isEmpty() ? 0 : rows->first().value("n").toInt();
}

QString instanceLockPath()
{
    // The lock lives on this machine, not in the data folder that the stations share: a lock
    // there would keep every other station out, and one left by a station that went down could
    // not be told stale from another host. The folder's name goes in hashed, so two data folders
    // on one machine have two locks.
    //
    // Without XDG_RUNTIME_DIR the lock goes where that folder normally is (/run/user/<uid>), or, on
    // a machine without one, into this user's own folder of the machine: never into a folder that
    // depends on how the copy was started, or a second copy would find no lock.
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) {
        const QString usual = QStringLiteral("/run/user/%1").arg(::getuid());
        const QFileInfo fi(usual);
        runtime = fi.isDir() && fi.ownerId() == ::getuid() ? usual : datafolder::machinePath();
    }
    // The same folder reached through a symbolic link is the same folder.
    QString folder = QDir(datafolder::path()).canonicalPath();
    if (folder.isEmpty()) folder = QDir::cleanPath(QDir(datafolder::path()).absolutePath());
    const QByteArray id = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir(runtime).filePath(QStringLiteral("otica-%1.lock").arg(QString::fromLatin1(id)));
}

bool claimSingleInstance()
{
    auto& lock = instanceLock();
    if (lock && lock->isLocked()) return true;
    const QString path = instanceLockPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    lock = std::make_unique<QLockFile>(path);
    // Age alone never frees the lock; one left by a copy whose process is gone is taken over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) return true;
    lock.reset();
    return false;
}

void releaseSingleInstance() { instanceLock().reset(); }

} // namespace shell
