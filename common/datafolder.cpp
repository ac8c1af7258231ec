#include "common/datafolder.h"
#include "common/db.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSettings>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QUuid>
#include <QMutex>
#include <fcntl.h>
#include <unistd.h>

namespace datafolder {

namespace {
// The refusal of a folder seen under a foreign path, once found (connections are per thread).
struct Refusal {
    QMutex lock;
    QString folder, message;
};
Refusal& refusal()
{
    static Refusal r;
    return r;
}
void forgetRefusal()
{
    Refusal& r = refusal();
    QMutexLocker hold(&r.lock);
    r.folder.clear();
    r.message.clear();
}

QString g_override;
QString g_machine;
const QString kFolderRecord = QStringLiteral("bancos.lst");
const QString kPathRecord = QStringLiteral("caminho.txt");
const QString kInstall = QStringLiteral(":/installation");
// The folding a file's FOLD indexes are ordered by, kept in the file's user_version: 0 folded
// letter case only, 1 folds accents too. A file of an earlier folding has them rebuilt once.
constexpr int kFoldingVersion = 1;
QStringList g_notices;

// Splits a schema file into statements: a statement ends with ';' at the end of a line, a
// trigger with a line ending in "END;" (its body holds statements of its own).
QStringList statements(const QString& sql)
{
    static const QRegularExpression triggerRe(QStringLiteral(R"(^CREATE\s+TRIGGER\s)"), QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    QString cur;
    for (const QString& line : sql.split('\n')) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("--")) || t.isEmpty()) continue;
        cur += line + '\n';
        const bool trigger = triggerRe.match(cur.trimmed()).hasMatch();
        if (trigger ? t.endsWith(QLatin1String("END;"), Qt::CaseInsensitive) : t.endsWith(';')) {
            out << cur.trimmed();
            cur.clear();
        }
    }
    if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    return out;
}

// The text of a schema file with its ".include <file>" lines replaced by that file of the schema
// folder: a layout shared by several database files (the document copies) is written once.
std::optional<QString> schemaText(const QString& schemaResource, int depth = 0)
{
    QFile f(schemaResource);
    if (depth > 4 || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    QString out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String(".include "))) {
            const std::optional<QString> part =
                schemaText(kInstall + QStringLiteral("/schema/") + t.mid(9).trimmed(), depth + 1);
            if (!part) return std::nullopt;
            out += *part + '\n';
        } else {
            out += line + '\n';
        }
    }
    return out;
}

} // namespace

QString creationFailure(const QString& name, const QString& engineText)
{
    const QString folder = QDir::toNativeSeparators(path());
    const QStorageInfo disk(path());
    const bool full = engineText.contains(QLatin1String("disk is full"), Qt::CaseInsensitive)
                      || engineText.contains(QLatin1String("No space left"), Qt::CaseInsensitive)
                      || (disk.isValid() && disk.bytesAvailable() == 0);
    // An empty name stands for the folder itself.
    const QString what = name.isEmpty() ? QStringLiteral("a pasta de dados %1").arg(folder) : name;
    if (full)
        return QStringLiteral("Não foi possível criar %1: o disco da pasta de dados %2 está cheio. "
                              "Libere espaço nesse disco e abra o programa de novo.")
            .arg(what, folder);
    if (name.isEmpty()) return QStringLiteral("Não foi possível criar %1.").arg(what);
    return QStringLiteral("Não foi possível criar %1 na pasta de dados %2.").arg(what, folder);
}

namespace {

db::Result createDatabase(const QString& target, const QString& schemaResource)
{
    const std::optional<QString> text = schemaText(schemaResource);
    if (!text)
        return db::Result::failure(QStringLiteral("Instalação incompleta: %1 não pôde ser lido.").arg(schemaResource));
    const QString sql = *text;
    // Built under a temporary name and renamed when complete, so a failure leaves no half file.
    const QString tmp = target + QStringLiteral(".novo");
    QFile::remove(tmp);
    const QString name = QStringLiteral("otica-layout-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(tmp);
        if (!d.open()) {
            error = d.lastError().text();
        } else {
            db::registerFunctions(d);
            QSqlQuery q(d);
            q.exec(QStringLiteral("BEGIN"));
            for (const QString& st : statements(sql)) {
                if (!q.exec(st)) {
                    error = q.lastError().text() + QStringLiteral(" em: ") + st.left(80);
                    break;
                }
            }
            if (error.isEmpty() && !q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kFoldingVersion)))
                error = q.lastError().text();
            if (error.isEmpty() && !q.exec(QStringLiteral("COMMIT"))) error = q.lastError().text();
            d.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    const QString what = QStringLiteral("o arquivo de dados %1").arg(QFileInfo(target).fileName());
    if (!error.isEmpty()) {
        QFile::remove(tmp);
        db::logFailure(QFileInfo(target).fileName(), QStringLiteral("criação"), error);
        return db::Result::failure(creationFailure(what, error));
    }
    if (!QFile::rename(tmp, target)) {
        QFile::remove(tmp);
        return db::Result::failure(creationFailure(what, {}));
    }
    return db::Result::success();
}

// The text of an index statement without case or spacing, to compare with the stored one.
QString normalized(QString sql)
{
    sql = sql.simplified().toUpper();
    sql.remove(QLatin1Char(' '));
    while (sql.endsWith(QLatin1Char(';'))) sql.chop(1);
    return sql;
}

// The columns (name, declared type) of each table the schema statements create, read from a
// scratch copy in memory: the declarations are SQLite's to parse, not ours.
QHash<QString, QList<std::pair<QString, QString>>> schemaColumns(const QList<std::pair<QString, QString>>& tables)
{
    QHash<QString, QList<std::pair<QString, QString>>> out;
    const QString name = QStringLiteral("otica-columns-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(QStringLiteral(":memory:"));
        if (d.open()) {
            db::registerFunctions(d);
            QSqlQuery q(d);
            for (const auto& [table, sql] : tables) {
                if (!q.exec(sql) || !q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table))) continue;
                auto& columns = out[table.toLower()];
                while (q.next()) columns.append({q.value(1).toString(), q.value(2).toString()});
            }
            d.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

const QRegularExpression& uniqueIndexRe()
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*CREATE\s+UNIQUE\s+INDEX\s)"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool isUnique(const QString& indexSql) { return uniqueIndexRe().match(indexSql).hasMatch(); }

// Makes a UNIQUE index of the schema (or rebuilds one: `rebuild` is its REINDEX). Rows that the
// folding now takes for one value ("AÇO" and "ACO") cannot stand under it: the index is then made
// without UNIQUE, every row kept, and the start tells which values collide. The next start tries
// UNIQUE again, so it comes back once one of them is renamed.
void uniqueOrPlain(db::Transaction& tx, const QString& file, const QString& name, const QString& table,
                   const QString& createSql, const QString& rebuild)
{
    if (!tx.ok()) return;
    QSqlQuery q(tx.conn());
    const QString tried = rebuild.isEmpty() ? createSql : rebuild;
    if (!q.exec(QStringLiteral("SAVEPOINT unico"))) {
        tx.fail(db::describeError(q.lastError(), file, QStringLiteral("atualização dos índices")));
        return;
    }
    if (q.exec(tried)) {
        q.exec(QStringLiteral("RELEASE unico"));
        return;
    }
    const QSqlError e = q.lastError();
    q.exec(QStringLiteral("ROLLBACK TO unico"));
    q.exec(QStringLiteral("RELEASE unico"));
    const bool duplicates = e.nativeErrorCode() == QLatin1String("2067") || e.nativeErrorCode() == QLatin1String("19")
                            || e.databaseText().contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive);
    if (!duplicates) {
        tx.fail(db::describeError(e, file, QStringLiteral("atualização dos índices")));
        return;
    }
    QString plain = createSql;
    plain.replace(uniqueIndexRe(), QStringLiteral("CREATE INDEX "));
    if (!rebuild.isEmpty()) tx.exec(QStringLiteral("DROP INDEX \"%1\"").arg(name), {}, QStringLiteral("atualização dos índices"), file);
    tx.exec(plain, {}, QStringLiteral("atualização dos índices"), file);
    db::logFailure(file, QStringLiteral("índice único %1").arg(name), e.databaseText());
    // The colliding values, for the user to tell apart (a one-column index of ours).
    QStringList values;
    static const QRegularExpression columnRe(QStringLiteral(R"(\(\s*(\w+)\s+COLLATE\s+FOLD\s*\))"), QRegularExpression::CaseInsensitiveOption);
    const auto m = columnRe.match(createSql);
    if (m.hasMatch() && tx.ok()) {
        const QString column = m.captured(1);
        QSqlQuery d(tx.conn());
        if (d.exec(QStringLiteral("SELECT group_concat(\"%1\", ' / ') FROM \"%2\" GROUP BY \"%1\" COLLATE FOLD "
                                  "HAVING COUNT(*) > 1 LIMIT 10")
                       .arg(column, table)))
            while (d.next()) values << d.value(0).toString();
    }
    g_notices << QStringLiteral("No arquivo %1, há registros que agora contam como um só, pois acentos e "
                                "maiúsculas não distinguem mais os nomes e códigos: %2.\n"
                                "Nenhum registro foi apagado. Enquanto um deles não for renomeado, uma busca por "
                                "esse nome ou código acha qualquer um deles, e gravar ou apagar um pode alcançar "
                                "os outros: renomeie-os o quanto antes.")
                     .arg(file, values.isEmpty() ? QStringLiteral("(verifique a tabela %1)").arg(table)
                                                 : values.join(QStringLiteral("; ")));
}

// Brings one existing file's tables and indexes up to its schema: a table, a column or an index
// the file lacks is created (a new column empty in every row), an index whose definition changed
// is rebuilt. Rows are not otherwise touched; a file without changes is only read.
db::Result updateIndexes(const QString& target, const QString& schemaResource)
{
    const std::optional<QString> text = schemaText(schemaResource);
    if (!text) return db::Result::success();
    static const QRegularExpression indexRe(
        QStringLiteral(R"(^CREATE\s+(?:UNIQUE\s+)?INDEX\s+(\S+)\s+ON\s+(\S+)\s*\()"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tableRe(QStringLiteral(R"(^CREATE\s+TABLE\s+(\S+)\s*\()"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression triggerRe(QStringLiteral(R"(^CREATE\s+TRIGGER\s+(\S+)\s)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insertRe(QStringLiteral(R"(^INSERT\s+INTO\s+(\S+)\s)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression virtualRe(QStringLiteral(R"(^CREATE\s+VIRTUAL\s+TABLE\s+(\S+)\s)"),
                                            QRegularExpression::CaseInsensitiveOption);
    struct Wanted { QString name, table, sql; };
    QList<Wanted> wanted;
    QList<std::pair<QString, QString>> wantedTables;  // name, statement
    QList<std::pair<QString, QString>> inserts;       // table, statement
    QList<std::pair<QString, QString>> wantedTriggers;  // name, statement
    QList<std::pair<QString, QString>> wantedVirtuals;  // name, statement
    QSet<QString> keptByTriggers;                     // tables (lower case) the triggers write
    for (const QString& st : statements(*text)) {
        const auto m = indexRe.match(st);
        if (m.hasMatch()) wanted.append({m.captured(1), m.captured(2), st});
        const auto t = tableRe.match(st);
        if (t.hasMatch()) wantedTables.append({t.captured(1), st});
        const auto i = insertRe.match(st);
        if (i.hasMatch()) inserts.append({i.captured(1), st});
        const auto v = virtualRe.match(st);
        if (v.hasMatch()) wantedVirtuals.append({v.captured(1), st});
        const auto g = triggerRe.match(st);
        if (g.hasMatch()) {
            wantedTriggers.append({g.captured(1), st});
            static const QRegularExpression writesRe(QStringLiteral(R"(\b(?:INSERT\s+INTO|UPDATE)\s+(\S+))"),
                                                     QRegularExpression::CaseInsensitiveOption);
            for (auto it = writesRe.globalMatch(st); it.hasNext();) keptByTriggers.insert(it.next().captured(1).toLower());
        }
    }
    if (wanted.isEmpty() && wantedTables.isEmpty() && wantedTriggers.isEmpty()) return db::Result::success();
    const QString file = QFileInfo(target).fileName();
    QString err;
    QSqlDatabase conn = db::connection(file, &err);
    if (!conn.isOpen()) return db::Result::failure(err);
    QHash<QString, QString> present;  // index name (lower case) -> its statement
    QHash<QString, QString> presentTriggers;
    QHash<QString, QString> presentTables;  // name (lower case) -> its statement
    QSet<QString> tables;
    {
        QSqlQuery q(conn);
        if (!q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('index', 'table', 'trigger')")))
            return db::Result::failure(db::describeError(q.lastError(), file, QStringLiteral("atualização dos índices")));
        while (q.next()) {
            const QString type = q.value(0).toString();
            if (type == QLatin1String("table")) {
                tables.insert(q.value(1).toString().toLower());
                presentTables.insert(q.value(1).toString().toLower(), q.value(2).toString());
            }
            else if (type == QLatin1String("trigger")) presentTriggers.insert(q.value(1).toString().toLower(), q.value(2).toString());
            else present.insert(q.value(1).toString().toLower(), q.value(2).toString());
        }
    }
    QStringList work;
    // A table the schema gained since the file was laid out (a new document kept in an existing
    // file) is created empty, with its indexes below; a file holding none of its tables is not
    // one of ours to extend.
    bool laidOut = false;
    for (const auto& t : wantedTables) laidOut = laidOut || tables.contains(t.first.toLower());
    QSet<QString> created;
    for (const auto& [name, sql] : wantedTables) {
        if (!laidOut || tables.contains(name.toLower())) continue;
        work << sql;
        tables.insert(name.toLower());
        created.insert(name.toLower());
    }
    // A column the schema gained since the file was laid out (the product's tax situation).
    QList<std::pair<QString, QString>> existing;
    for (const auto& t : wantedTables)
        if (laidOut && tables.contains(t.first.toLower()) && !work.contains(t.second)) existing << t;
    const auto declared = schemaColumns(existing);
    for (const auto& t : existing) {
        QSet<QString> present;
        QSqlQuery q(conn);
        if (!q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(t.first)))
            return db::Result::failure(db::describeError(q.lastError(), file, QStringLiteral("atualização das colunas")));
        while (q.next()) present.insert(q.value(1).toString().toLower());
        if (present.isEmpty()) continue;
        for (const auto& [column, type] : declared.value(t.first.toLower()))
            if (!present.contains(column.toLower()))
                work << QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN \"%2\" %3").arg(t.first, column, type);
    }
    // A UNIQUE index is made apart from the other work: rows that the folding now takes for one
    // value keep it from being made, and it is then made without UNIQUE (see uniqueOrPlain).
    QList<Wanted> uniques;
    QSet<QString> rebuilt;  // indexes (lower case) made anew here
    for (const Wanted& w : wanted) {
        if (!tables.contains(w.table.toLower())) continue;  // a table this file does not have yet
        const auto it = present.constFind(w.name.toLower());
        if (it != present.constEnd()) {
            if (normalized(*it) == normalized(w.sql)) continue;
            work << QStringLiteral("DROP INDEX \"%1\"").arg(w.name);
        }
        rebuilt.insert(w.name.toLower());
        if (isUnique(w.sql)) uniques << w;
        else work << w.sql;
    }
    // A table added here gets the rows its schema seeds it with (a numbering mark starts from the
    // greatest number the file holds), in the same transaction as the table.
    for (const auto& [table, sql] : inserts)
        if (created.contains(table.toLower()) && !keptByTriggers.contains(table.toLower())) work << sql;
    // Sums kept by triggers are rebuilt from their rows whenever a trigger had to be (re)created:
    // the rows written without it are then counted too. Sums and triggers join in one
    // transaction, so no row is written between the fill and the trigger. Only those sums: a
    // numbering mark is never refilled, or a deleted document's number could be given again.
    QStringList triggerWork;
    for (const auto& [name, sql] : wantedTriggers) {
        const auto it = presentTriggers.constFind(name.toLower());
        if (it != presentTriggers.constEnd()) {
            if (normalized(*it) == normalized(sql)) continue;
            triggerWork << QStringLiteral("DROP TRIGGER \"%1\"").arg(name);
        }
        triggerWork << sql;
    }
    if (laidOut && !triggerWork.isEmpty()) {
        for (const auto& [table, sql] : inserts) {
            if (!keptByTriggers.contains(table.toLower()) || !tables.contains(table.toLower())) continue;
            if (!sql.contains(QLatin1String("SELECT"), Qt::CaseInsensitive)) continue;
            work << QStringLiteral("DELETE FROM \"%1\"").arg(table) << sql;
        }
        work << triggerWork;
    }
    // A search index kept beside a table (a virtual table over its rows) that the schema now
    // declares otherwise (another tokenizer) is made anew and refilled from the rows.
    for (const auto& [name, sql] : wantedVirtuals) {
        if (!laidOut) continue;
        const auto it = presentTables.constFind(name.toLower());
        if (it != presentTables.constEnd()) {
            if (normalized(*it) == normalized(sql)) continue;
            work << QStringLiteral("DROP TABLE \"%1\"").arg(name);
        }
        work << sql << QStringLiteral("INSERT INTO \"%1\"(\"%1\") VALUES ('rebuild')").arg(name);
    }
    // Indexes ordered by an earlier folding: rebuilt once, or the engine would search them in an
    // order they are not in.
    // A file holding none of its tables is not one of ours to mark.
    int version = kFoldingVersion;
    if (laidOut) {
        QSqlQuery q(conn);
        if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next()) version = q.value(0).toInt();
    }
    QList<Wanted> reorder;
    if (version < kFoldingVersion) {
        for (auto it = present.constBegin(); it != present.constEnd(); ++it) {
            if (rebuilt.contains(it.key()) || !it.value().contains(QLatin1String("COLLATE FOLD"), Qt::CaseInsensitive))
                continue;
            static const QRegularExpression onRe(QStringLiteral(R"(\bON\s+(\S+)\s*\()"), QRegularExpression::CaseInsensitiveOption);
            const auto m = onRe.match(it.value());
            reorder << Wanted{it.key(), m.hasMatch() ? m.captured(1) : QString(), it.value()};
        }
    }
    if (work.isEmpty() && uniques.isEmpty() && reorder.isEmpty() && version >= kFoldingVersion)
        return db::Result::success();
    db::Transaction tx(file);
    for (const QString& st : work) tx.exec(st, {}, QStringLiteral("atualização dos índices"), file);
    for (const Wanted& w : uniques) uniqueOrPlain(tx, file, w.name, w.table, w.sql, QString());
    for (const Wanted& w : reorder) {
        if (!isUnique(w.sql)) {
            tx.exec(QStringLiteral("REINDEX \"%1\"").arg(w.name), {}, QStringLiteral("atualização dos índices"), file);
            continue;
        }
        uniqueOrPlain(tx, file, w.name, w.table, w.sql, QStringLiteral("REINDEX \"%1\"").arg(w.name));
    }
    if (version < kFoldingVersion)
        tx.exec(QStringLiteral("PRAGMA user_version = %1").arg(kFoldingVersion), {}, QStringLiteral("atualização dos índices"),
                file);
    return tx.commit();
}

// ---- what was laid out here, remembered in the folder and on the machine

QString folderKey()
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QDir::cleanPath(QDir(path()).absolutePath()).toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

QStringList readFolderRecord()
{
    QFile f(QDir(path()).filePath(kFolderRecord));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) out << QString::fromUtf8(line.trimmed());
    return out;
}

QStringList readMachineRecord()
{
    QSettings ini(QDir(machinePath()).filePath(QStringLiteral("pastas.ini")), QSettings::IniFormat);
    return ini.value(folderKey() + QStringLiteral("/bancos")).toStringList();
}

void remember(const QStringList& files)
{
    if (readFolderRecord() != files) {
        QSaveFile f(QDir(path()).filePath(kFolderRecord));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(files.join('\n').toUtf8() + '\n');
            f.commit();
        }
    }
    if (readMachineRecord() != files) {
        QDir().mkpath(machinePath());
        QSettings ini(QDir(machinePath()).filePath(QStringLiteral("pastas.ini")), QSettings::IniFormat);
        ini.setValue(folderKey() + QStringLiteral("/pasta"), QDir(path()).absolutePath());
        ini.setValue(folderKey() + QStringLiteral("/bancos"), files);
    }
}

// ---- journals of saves over several files

const unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

quint32 bigEndian32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

// The super-journal a rollback journal names (its last record: name, length, checksum, magic);
// empty when it names none.
QString superJournalOf(const QString& journal)
{
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16) return {};
    const qint64 size = f.size();
    f.seek(size - 16);
    const QByteArray tail = f.read(16);
    if (tail.size() != 16 || memcmp(tail.constData() + 8, kJournalMagic, 8) != 0) return {};
    const quint32 len = bigEndian32(tail.constData());
    if (len == 0 || len > 4096 || qint64(len) > size - 16) return {};
    f.seek(size - 16 - len);
    QByteArray name = f.read(len);
    const int nul = name.indexOf('\0');
    if (nul >= 0) name.truncate(nul);
    return QString::fromUtf8(name);
}

// A journal that still holds an undo: it starts with the journal header, and no process holds
// the write lock of its database (one that does is committing right now).
bool isHotJournal(const QString& journal)
{
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(8);
    if (head.size() != 8 || memcmp(head.constData(), kJournalMagic, 8) != 0) return false;
    const QString database = journal.left(journal.size() - int(strlen("-journal")));
    const int fd = ::open(QFile::encodeName(database).constData(), O_RDONLY);
    if (fd < 0) return true;
    struct flock lk {};
    lk.l_type = F_WRLCK;
    lk.l_whence = SEEK_SET;
    lk.l_start = 0x40000000;  // SQLite's pending, reserved and shared lock bytes
    lk.l_len = 512 + 2;
    const bool locked = ::fcntl(fd, F_GETLK, &lk) == 0 && lk.l_type != F_UNLCK;
    ::close(fd);
    return !locked;
}

QStringList journalsOf(const QDir& dir)
{
    QStringList out;
    for (const QString& f : dir.entryList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden))
        out << dir.filePath(f);
    return out;
}
} // namespace

QString path()
{
    if (!g_override.isEmpty()) return g_override;
    const QString env = qEnvironmentVariable("OTICA_PASTA");
    if (!env.isEmpty()) return QDir(env).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void setPath(const QString& folder)
{
    db::closeAll();
    g_override = folder;
    forgetRefusal();
}

QString dbFileName(const QString& oldName)
{
    const QString base = QFileInfo(oldName).fileName();
    const int dot = base.lastIndexOf('.');
    const QString stem = dot > 0 ? base.left(dot) : base;
    return stem.toLower() + QStringLiteral(".db");
}

QString dbPath(const QString& oldName) { return QDir(path()).filePath(dbFileName(oldName)); }

QString file(const QString& name)
{
    QDir dir(path());
    const QStringList parts = QDir::fromNativeSeparators(name).split('/', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        QString found;
        if (dir.exists())
            for (const QString& e : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
                if (e.compare(parts[i], Qt::CaseInsensitive) == 0) { found = e; break; }
        if (found.isEmpty()) {
            QString rest = parts.mid(i).join('/');
            return dir.filePath(rest);
        }
        if (i == parts.size() - 1) return dir.filePath(found);
        dir.setPath(dir.filePath(found));
    }
    return dir.path();
}

QStringList installedDatabases()
{
    QStringList out;
    QDir schema(kInstall + QStringLiteral("/schema"));
    for (const QString& f : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        out << QFileInfo(f).completeBaseName() + QStringLiteral(".db");
    return out;
}

db::Result layOut(const std::function<void(int done, int total)>& step)
{
    QDir dir(path());
    if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
        return db::Result::failure(creationFailure({}, {}));
    QDir schema(kInstall + QStringLiteral("/schema"));
    const QStringList schemaFiles = schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (int i = 0; i < schemaFiles.size(); ++i) {
        const QString& f = schemaFiles.at(i);
        if (step) step(i, int(schemaFiles.size()));
        const QString target = dir.filePath(QFileInfo(f).completeBaseName().toLower() + QStringLiteral(".db"));
        if (QFileInfo::exists(target)) {
            // A file that cannot take its indexes now (damaged, or busy at another station) still
            // opens as it is, so that it can be repaired; the cause is in the failure log.
            updateIndexes(target, schema.filePath(f));
            continue;
        }
        db::Result r = createDatabase(target, schema.filePath(f));
        if (!r) return r;
    }
    // Report layouts and other default files are copied when missing; a user's edited copy stays.
    const QString reportsRoot = kInstall + QStringLiteral("/reports");
    QDirIterator it(reportsRoot, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QStringLiteral("reports/") + src.mid(reportsRoot.size() + 1);
        const QString target = dir.filePath(rel);
        if (QFileInfo::exists(target)) continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (QFile source(src); !source.copy(target))
            return db::Result::failure(creationFailure(rel, source.errorString()));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    const QString defaultsRoot = kInstall + QStringLiteral("/schema/files");
    QDirIterator dit(defaultsRoot, QDir::Files, QDirIterator::Subdirectories);
    while (dit.hasNext()) {
        const QString src = dit.next();
        const QString rel = src.mid(defaultsRoot.size() + 1);
        if (QFileInfo::exists(file(rel))) continue;
        const QString target = dir.filePath(rel);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (QFile source(src); !source.copy(target))
            return db::Result::failure(creationFailure(rel, source.errorString()));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    QStringList present;
    for (const QString& f : installedDatabases())
        if (QFileInfo::exists(dir.filePath(f))) present << f;
    remember(present);
    // A folder laid out before paths were recorded takes this station's; a recorded path that
    // differs is settled by the start-up, never overwritten here.
    if (recordedPath().isEmpty()) return recordStationPath();
    return db::Result::success();
}

QStringList takeLayOutNotices()
{
    QStringList out;
    out.swap(g_notices);
    return out;
}

QString setting(const QString& key)
{
    QSettings ini(file(QStringLiteral("otica.ini")), QSettings::IniFormat);
    return ini.value(key).toString();
}

void setSetting(const QString& key, const QString& value)
{
    QSettings ini(file(QStringLiteral("otica.ini")), QSettings::IniFormat);
    ini.setValue(key, value);
}

QString machinePath()
{
    if (!g_machine.isEmpty()) return g_machine;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

void setMachinePath(const QString& folder) { g_machine = folder; }

StartCheck checkBeforeLayOut()
{
    StartCheck out;
    const QDir dir(path());
    const QString here = QDir::cleanPath(dir.absolutePath());
    const QString canonical = dir.canonicalPath();
    const QString recorded = recordedPath();
    const QString station = stationPath();
    if (!recorded.isEmpty() && !station.isEmpty() && recorded != station) out.recordedPath = recorded;
    for (const QString& journal : journalsOf(dir)) {
        const QString super = superJournalOf(journal);
        if (super.isEmpty() || !isHotJournal(journal)) continue;
        const QString where = QDir::cleanPath(QFileInfo(super).absolutePath());
        const QString whereCanonical = QFileInfo(where).canonicalFilePath();
        if (where != here && (whereCanonical.isEmpty() || whereCanonical != canonical)) {
            out.interruptedSave = true;
            out.foreignFolder = where;
            return out;
        }
        // Named here and gone, the super-journal says the save was committed: the engine drops
        // the leftover journal at the next open, and there is nothing to undo.
        if (QFileInfo::exists(super)) out.interruptedSave = true;
    }
    QSet<QString> remembered;
    for (const QString& f : readFolderRecord() + readMachineRecord()) remembered.insert(f);
    if (remembered.isEmpty()) return out;  // a new installation
    const QStringList installed = installedDatabases();
    bool anyPresent = false;
    for (const QString& f : installed)
        if (QFileInfo::exists(dir.filePath(f))) anyPresent = true;
    if (!anyPresent) {
        out.emptied = true;
        return out;
    }
    for (const QString& f : installed)
        if (remembered.contains(f) && !QFileInfo::exists(dir.filePath(f))) out.missing << f;
    return out;
}

QString stationPath()
{
    // Resolved once per folder: a save must not walk the path's parts each time.
    thread_local QString folder, resolved;
    const QString p = path();
    if (p != folder || resolved.isEmpty()) {
        folder = p;
        resolved = QDir(p).canonicalPath();
    }
    return resolved;
}

QString recordedPath()
{
    QFile f(QDir(path()).filePath(kPathRecord));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readLine(4096)).trimmed();
}

db::Result recordStationPath()
{
    const QString station = stationPath();
    QSaveFile f(QDir(path()).filePath(kPathRecord));
    if (station.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(station.toUtf8() + '\n') < 0 || !f.commit())
        return db::Result::failure(QStringLiteral("Não foi possível gravar o caminho da pasta de dados em %1.")
                                       .arg(QDir::toNativeSeparators(QDir(path()).filePath(kPathRecord))));
    forgetRefusal();
    return db::Result::success();
}

QString pathConflictMessage(const QString& here, const QString& recorded)
{
    return QStringLiteral("Esta estação vê a pasta de dados em %1; as demais a usam em %2. "
                          "Configure o mesmo caminho em todas as estações.")
        .arg(QDir::toNativeSeparators(here), QDir::toNativeSeparators(recorded));
}

QString pathConflict()
{
    const QString recorded = recordedPath();
    if (recorded.isEmpty()) return {};
    const QString station = stationPath();
    if (station.isEmpty() || station == recorded) return {};
    return pathConflictMessage(station, recorded);
}

QString openRefusal()
{
    Refusal& r = refusal();
    const QString folder = path();
    {
        QMutexLocker hold(&r.lock);
        if (r.folder == folder && !r.message.isEmpty()) return r.message;
    }
    const QString conflict = pathConflict();
    if (conflict.isEmpty()) return {};
    {
        QMutexLocker hold(&r.lock);
        if (r.folder == folder && !r.message.isEmpty()) return r.message;
        r.folder = folder;
        r.message = conflict;
    }
    db::logFailure({}, QStringLiteral("abertura"), conflict);
    return conflict;
}

void refuseOpens(const QString& recorded)
{
    const QString message = pathConflictMessage(stationPath(), recorded);
    {
        Refusal& r = refusal();
        QMutexLocker hold(&r.lock);
        if (r.folder == path() && !r.message.isEmpty()) return;
        r.folder = path();
        r.message = message;
    }
    db::logFailure({}, QStringLiteral("abertura"), message);
}

int removeStaleSuperJournals()
{
    const QDir dir(path());
    static const QRegularExpression name(QStringLiteral("-mj[0-9A-F]{6}9[0-9A-F]{2}$"));
    QSet<QString> named;
    for (const QString& journal : journalsOf(dir)) {
        const QString super = superJournalOf(journal);
        if (!super.isEmpty()) named.insert(QFileInfo(super).fileName());
    }
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-10 * 60);
    int removed = 0;
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!name.match(fi.fileName()).hasMatch() || named.contains(fi.fileName())) continue;
        if (fi.lastModified().toUTC() > limit) continue;
        if (QFile::remove(fi.absoluteFilePath())) ++removed;
    }
    return removed;
}

QString appTitle() { return QStringLiteral("Ótica"); }

} // namespace datafolder
