/*
 * Fills the program's tables in a data folder with made-up rows, and compares two readings of the
 * folder to find rows that were altered or lost in between. Seeding and reading both go through
 * forEachFile, which opens each database on a connection of its own and picks the tables from the
 * schema. A reading keeps each row under its file, table and row id, and changes matches rows by
 * that id first. The expected order is seed, read, run what is being tested, read again, compare.
 */
#include "common/testing/storedrows.h"
#include "common/core/instance.h"
#include "common/core/numbering.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>
#include <algorithm>
#include <functional>
#include <optional>

namespace testing {

namespace {

struct Column {
    QString name;
    QString type;
    bool rowidAlias = false;  // INTEGER PRIMARY KEY: the engine numbers it
};

struct Table {
    QString name;
    QList<Column> columns;
};

// Its own connection to one file of the folder, closed at the end of the scope.
class FileConnection {
public:
    // The connection name comes from the file name alone, so two of these for one file must not be
    // alive at the same time.
    explicit FileConnection(const QString& fileName)
        : m_name(QStringLiteral("testing-rows-") + fileName)
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        c.setDatabaseName(QDir(datafolder::path()).filePath(fileName));
        m_ok = c.open() && db::registerFunctions(c);
        if (!m_ok) m_error = fileName + QStringLiteral(": ") + c.lastError().text();
    }
    ~FileConnection()
    {
        {
            // The inner block ends the life of this QSqlDatabase copy before removeDatabase, which
            // warns that the connection is still in use when a copy is left.
            QSqlDatabase c = QSqlDatabase::database(m_name, false);
            c.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // false keeps Qt from opening a closed connection again just because it is looked up.
    QSqlDatabase conn() const { return QSqlDatabase::database(m_name, false); }
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }

private:
    QString m_name;
    bool m_ok = false;
    QString m_error;
};

// The tables whose rows the program writes itself: not full-text indexes and their shadow
// tables, not the tables triggers keep, not the engine's own.
std::optional<QList<Table>> programTables(const QSqlDatabase& conn, QString* error)
{
    QSqlQuery q(conn);
    if (!q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'trigger')"))) {
        if (error) *error = q.lastError().text();
        return std::nullopt;
    }
    QStringList tables, virtuals;
    QSet<QString> kept;
    // Captures the table a trigger statement writes to: INSERT OR REPLACE INTO "SALDO" gives
    // SALDO.
    static const QRegularExpression target(
        QStringLiteral("(?:INSERT\\s+(?:OR\\s+\\w+\\s+)?INTO|UPDATE|DELETE\\s+FROM)\\s+\"?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    while (q.next()) {
        const QString type = q.value(0).toString(), name = q.value(1).toString(), sql = q.value(2).toString();
        if (type == QLatin1String("trigger")) {
            // Only the body is searched, because a heading such as AFTER UPDATE ON CADA would
            // match too and give ON as a table.
            const QString body = sql.mid(sql.indexOf(QStringLiteral("BEGIN"), 0, Qt::CaseInsensitive));
            for (auto m = target.globalMatch(body); m.hasNext();) kept.insert(m.next().captured(1).toLower());
        } else if (sql.startsWith(QStringLiteral("CREATE VIRTUAL"), Qt::CaseInsensitive)) {
            virtuals << name.toLower();
        } else if (!name.startsWith(QStringLiteral("sqlite_"))) {
            tables << name;
        }
    }
    // The choice waits for a second pass because a trigger or virtual table can come after the
    // tables it rules out. Names are compared in lower case, as SQLite ignores case in them.
    QList<Table> out;
    for (const QString& t : tables) {
        const QString lower = t.toLower();
        if (kept.contains(lower)) continue;
        // Shadow tables are named after their virtual table: for one called busca, busca_data and
        // busca_idx are left out.
        if (std::any_of(virtuals.begin(), virtuals.end(), [&](const QString& v) { return lower.startsWith(v + '_'); }))
            continue;
        Table table{t, {}};
        QSqlQuery info(conn);
        if (!info.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(t))) {
            if (error) *error = info.lastError().text();
            return std::nullopt;
        }
        QList<Column> pk;
        while (info.next()) {
            Column c{info.value(1).toString(), info.value(2).toString().toUpper(), false};
            // Field 5 is the column's place in the primary key, counted from 1, and 0 for a column
            // outside it.
            if (info.value(5).toInt() > 0) pk << c;
            table.columns << c;
        }
        // SQLite makes a column an alias of the rowid only when it is the whole key and its type
        // is exactly INTEGER. An INT key, or an INTEGER that is one part of a longer key, is
        // stored like any other column and has to be given a value.
        if (pk.size() == 1 && pk.first().type == QLatin1String("INTEGER"))
            for (Column& c : table.columns) c.rowidAlias = c.name == pk.first().name;
        out << table;
    }
    return out;
}

// Work rows of this station: each station fills and empties only its own.
bool ownWorkRow(const QVariantMap& row)
{
    static const QString instance = workrows::instanceId();
    static const QString host = QSysInfo::machineHostName();
    // Either mark is enough: this instance's id in the work row column, or this machine's name in
    // ESTACAO.
    if (row.contains(QString::fromLatin1(workrows::kColumn)) && row.value(QString::fromLatin1(workrows::kColumn)).toString() == instance)
        return true;
    return row.contains(QStringLiteral("ESTACAO")) && row.value(QStringLiteral("ESTACAO")).toString() == host;
}

// Shortens a row for a message: empty fields are dropped and the text is cut at 160 characters.
QString shown(const QVariantMap& row)
{
    QStringList parts;
    for (auto it = row.begin(); it != row.end(); ++it)
        if (!it->toString().isEmpty()) parts << it.key() + '=' + it->toString();
    return parts.join(QLatin1Char(' ')).left(160);
}

} // namespace

namespace {

// Runs f over every database file of the folder with its program tables, on a connection of its
// own; false (the message in *error) at the first failure.
bool forEachFile(QString* error, const std::function<bool(const QString& file, QSqlDatabase& conn, const QList<Table>& tables)>& f)
{
    for (const QString& file : datafolder::installedDatabases()) {
        FileConnection c(file);
        if (!c.ok()) {
            if (error) *error = c.error();
            return false;
        }
        // Declared after c, so this copy is destroyed before c removes the connection.
        QSqlDatabase conn = c.conn();
        const auto tables = programTables(conn, error);
        // When f returns false the message is its own to set; nothing is added here.
        if (!tables || !f(file, conn, *tables)) return false;
    }
    return true;
}

// The result is false in every case, so a caller can report and leave in one expression, as in
// "exec() || failed(...)".
bool failed(QString* error, const QString& where, const QSqlQuery& q)
{
    if (error) *error = where + QStringLiteral(": ") + q.lastError().text();
    return false;
}

// Each text in turn goes into all text columns of a row, with n * 10000 in the integer ones and n
// in the real ones. With documents = 3 that is 3 x 8 = 24 rows for the keys of width 1 to 8, and
// one more with today's date and n = 4, so 40000 in its integer columns.
bool seedTable(QSqlDatabase& conn, const Table& t, int documents, const QString& today, QString* error)
{
    const auto isInteger = [](const Column& c) { return c.type.contains(QStringLiteral("INT")); };
    const auto isReal = [](const Column& c) {
        return c.type.contains(QStringLiteral("REAL")) || c.type.contains(QStringLiteral("FLOA")) || c.type.contains(QStringLiteral("DOUB"));
    };
    // The rows the installation brings get a text where they hold none, so that overwriting one
    // with an empty screen shows.
    QStringList names, marks;
    for (const Column& col : t.columns) {
        if (col.rowidAlias) continue;
        names << QStringLiteral("\"%1\"").arg(col.name);
        marks << QStringLiteral("?");
        if (isInteger(col) || isReal(col)) continue;
        QSqlQuery fill(conn);
        if (!fill.exec(QStringLiteral("UPDATE \"%1\" SET \"%2\" = 'TEXTO GUARDADO' WHERE \"%2\" IS NULL OR \"%2\" = ''")
                           .arg(t.name, col.name)))
            return failed(error, t.name, fill);
    }
    // A table with nothing but its rowid alias has no column to fill and gets no rows.
    if (names.isEmpty()) return true;
    QSqlQuery ins(conn);
    // OR IGNORE drops a row that breaks a unique key instead of ending the seeding. Where a single
    // plain integer column is the key, the eight widths of one n share a number and only the first
    // stays.
    if (!ins.prepare(QStringLiteral("INSERT OR IGNORE INTO \"%1\" (%2) VALUES (%3)")
                         .arg(t.name, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))))
        return failed(error, t.name, ins);
    const auto addRow = [&](const QString& text, qint64 n) {
        // Values are bound by position, so this loop must skip the same columns as the one that
        // built names.
        for (const Column& col : t.columns) {
            if (col.rowidAlias) continue;
            if (isInteger(col)) ins.addBindValue(n * 10000);
            else if (isReal(col)) ins.addBindValue(double(n));
            else ins.addBindValue(text);
        }
        return ins.exec() || failed(error, t.name, ins);
    };
    for (int n = 1; n <= documents; ++n)
        for (int width = 1; width <= 8; ++width)
            if (!addRow(seededKey(n, width), n)) return false;
    return addRow(today, documents + 1);
}

} // namespace

// Each file is one transaction: a failure rolls back the file at hand and stops, while the files
// done before it keep their rows.
bool seedEveryTable(int documents, QString* error)
{
    const QString today = dates::currentDate().toString(Qt::ISODate);
    return forEachFile(error, [&](const QString& file, QSqlDatabase& conn, const QList<Table>& tables) {
        // Set before the transaction begins, because SQLite refuses to change this setting inside
        // one.
        QSqlQuery(conn).exec(QStringLiteral("PRAGMA synchronous = OFF"));  // a test's folder, made once
        if (!conn.transaction()) {
            if (error) *error = file + QStringLiteral(": ") + conn.lastError().text();
            return false;
        }
        for (const Table& t : tables)
            if (!seedTable(conn, t, documents, today, error)) {
                conn.rollback();
                // The message already starts with the table's name, so the file goes in front of
                // it: file.table: reason.
                if (error) *error = file + '.' + *error;
                return false;
            }
        if (conn.commit()) return true;
        if (error) *error = file + QStringLiteral(": ") + conn.lastError().text();
        return false;
    });
}

// The failure of a file shows only in *error; the result then holds the rows read up to that
// point.
StoredRows StoredRows::read(QString* error)
{
    StoredRows out;
    forEachFile(error, [&](const QString& file, QSqlDatabase& conn, const QList<Table>& tables) {
        for (const Table& t : tables) {
            QSqlQuery q(conn);
            if (!q.exec(QStringLiteral("SELECT rowid, * FROM \"%1\"").arg(t.name))) return failed(error, file + '.' + t.name, q);
            // Taking the reference makes an entry for an empty table too. The key is the file name
            // without its extension, then the table.
            auto& rows = out.m_tables[QFileInfo(file).completeBaseName() + '.' + t.name];
            while (q.next()) {
                QVariantMap row;
                // Value 0 is the rowid, so column i is at i + 1. The alias column is left out
                // because it repeats the rowid: with it, a line saved again under a new id would
                // never equal the old one.
                for (int i = 0; i < t.columns.size(); ++i)
                    if (!t.columns[i].rowidAlias) row.insert(t.columns[i].name, q.value(i + 1));
                if (!ownWorkRow(row)) rows.insert(q.value(0).toLongLong(), row);
            }
        }
        return true;
    });
    return out;
}

// Goes through the rows of before only, so a row that is merely new is not reported. A table
// absent from after reads as empty, and its rows count as deleted.
QStringList StoredRows::changes(const StoredRows& before, const StoredRows& after)
{
    QStringList out;
    for (auto t = before.m_tables.begin(); t != before.m_tables.end(); ++t) {
        if (t.key().endsWith('.' + db::kMarkTable)) continue;
        const auto now = after.m_tables.value(t.key());
        // Rows written again under new row ids (a save that replaces its lines) count as kept.
        QList<QVariantMap> added;
        for (auto r = now.begin(); r != now.end(); ++r)
            if (!t->contains(r.key())) added << *r;
        for (auto r = t->begin(); r != t->end(); ++r) {
            const QString where = QStringLiteral("%1 #%2").arg(t.key()).arg(r.key());
            const auto found = now.constFind(r.key());
            if (found == now.constEnd()) {
                // Each new row can stand for one lost row. If #5 and #6 were equal and a single
                // equal row came back as #9, #5 counts as kept and #6 is reported.
                if (added.removeOne(*r)) continue;
                out << where + QStringLiteral(" apagada: ") + shown(*r);
            } else if (*found != *r) {
                QStringList diff;
                for (auto c = r->begin(); c != r->end(); ++c)
                    if (found->value(c.key()) != *c)
                        diff << QStringLiteral("%1 %2 -> %3").arg(c.key(), c->toString(), found->value(c.key()).toString());
                out << where + QStringLiteral(" alterada: ") + diff.join(QStringLiteral(", "));
            }
        }
    }
    return out;
}

// Compares as text, so "10000" also finds an integer column holding 10000. A row is listed once
// however many of its columns match, under a key such as "arquivo.CADA #7".
QMap<QString, QVariantMap> StoredRows::rowsHolding(const QString& value) const
{
    QMap<QString, QVariantMap> out;
    for (auto t = m_tables.begin(); t != m_tables.end(); ++t)
        for (auto r = t->begin(); r != t->end(); ++r)
            for (const QVariant& v : *r)
                if (v.toString() == value) {
                    out.insert(QStringLiteral("%1 #%2").arg(t.key()).arg(r.key()), *r);
                    break;
                }
    return out;
}

// Counts the rows of all tables together, without this station's work rows, which read leaves out.
int StoredRows::size() const
{
    int n = 0;
    for (const auto& t : m_tables) n += int(t.size());
    return n;
}

} // namespace testing
