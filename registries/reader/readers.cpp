/*
 * Turns one Jet table or one spreadsheet sheet into a JSON object of rows keyed by lower-cased
 * column names. Both readers check that the file exists, open it, find the table or sheet by name
 * without regard to case, take the column names and then copy row after row. A failure gives an
 * object with a message and no rows, and a handle that was opened is closed first. Values leave as
 * text, or as null for empty Jet fields.
 */
#include "registries/reader/readers.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <vector>

#include <freexl.h>
#include <mdbtools.h>

namespace reader {

namespace {

QJsonObject failure(const QString& error)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

QString damaged(const QString& path)
{
    return QStringLiteral("O arquivo %1 está danificado ou não é uma planilha.").arg(QFileInfo(path).fileName());
}

// A Jet file whose catalog does not read, or that holds none of the engine's own tables.
QString damagedJet(const QString& path)
{
    return QStringLiteral("O arquivo %1 está danificado ou não é um banco de dados.").arg(QFileInfo(path).fileName());
}

QString notFound(const QString& path)
{
    return QStringLiteral("Arquivo %1 não encontrado na pasta do software.").arg(QFileInfo(path).fileName());
}

QString cellText(const FreeXL_CellValue& v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
        return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE: {
        const double d = v.value.double_value;
        // A phone or postal code typed as a number is stored as its digits.
        if (d == double(qint64(d)) && std::abs(d) < 1e15) return QString::number(qint64(d));
        // Fifteen significant digits hide binary noise, and the comma is the decimal mark: 12.5
        // gives "12,5", and the sum of 0.1 and 0.2 gives "0,3".
        return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(v.value.text_value);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: {
        // "2024-03-05 10:30:00" gives "05/03/2024 10:30:00": the first ten characters are turned
        // round and the rest is kept. Text that does not start with an ISO date passes unchanged.
        const QString t = QString::fromUtf8(v.value.text_value);
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) + t.mid(10) : t;
    }
    default:
        return {};
    }
}

} // namespace

QJsonObject readJetTable(const QString& path, const QString& tableName)
{
    if (!QFileInfo::exists(path)) return failure(notFound(path));
    MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb) return failure(damagedJet(path));
    mdb_set_date_fmt(mdb, "%d/%m/%Y");
    MdbTableDef* table = nullptr;
    // Every Jet file lists the engine's own tables (MSysObjects ...) in its catalog: a catalog that
    // does not read, or that lists none, is a damaged file, not one without the table.
    bool catalogRead = false, found = false;
    if (mdb_read_catalog(mdb, MDB_TABLE)) {
        for (unsigned i = 0; i < mdb->num_catalog && !found; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            const QString name = QString::fromUtf8(entry->object_name);
            if (name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive)) catalogRead = true;
            if (entry->object_type == MDB_TABLE && name.compare(tableName, Qt::CaseInsensitive) == 0) {
                found = true;
                table = mdb_read_table(entry);
            }
        }
    }
    if (!table) {
        mdb_close(mdb);
        // An entry that was found but whose table did not read also counts as damage; only a
        // readable catalog without the name is reported as a missing table.
        if (!catalogRead || found) return failure(damagedJet(path));
        return failure(QStringLiteral("Tabela %1 não encontrada no arquivo %2.").arg(tableName, QFileInfo(path).fileName()));
    }
    mdb_read_columns(table);
    mdb_rewind_table(table);
    const unsigned n = table->num_cols;
    // mdb_bind_column keeps the raw addresses and each mdb_fetch_row writes through them, so
    // neither vector may be resized once binding starts.
    std::vector<std::vector<char>> buffers(n, std::vector<char>(MDB_BIND_SIZE + 1, 0));
    std::vector<int> lengths(n, 0);
    QStringList names;
    QJsonArray numberColumns;
    for (unsigned i = 0; i < n; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        names << QString::fromUtf8(col->name).toLower();
        // Columns of other types, integers included, stay off the list.
        switch (col->col_type) {
        case MDB_MONEY:
        case MDB_NUMERIC:
        case MDB_FLOAT:
        case MDB_DOUBLE:
            numberColumns.append(names.last());
            break;
        default:
            break;
        }
        // Binding counts columns from 1, the arrays from 0.
        mdb_bind_column(table, int(i) + 1, buffers[i].data(), &lengths[i]);
    }
    QJsonArray rows;
    while (mdb_fetch_row(table)) {
        QJsonObject row;
        for (unsigned i = 0; i < n; ++i) {
            // The length comes from the library, so it is held within the buffer before any byte
            // is read.
            const int len = std::clamp(lengths[i], 0, int(MDB_BIND_SIZE));
            // An empty text and a null are not told apart: both have length 0 and become JSON
            // null.
            row[names[i]] = len > 0 ? QJsonValue(QString::fromUtf8(buffers[i].data(), len)) : QJsonValue(QJsonValue::Null);
        }
        rows.append(row);
    }
    mdb_free_tabledef(table);
    mdb_close(mdb);
    return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("rows"), rows}, {QStringLiteral("numberColumns"), numberColumns}};
}

QJsonObject readXlsSheet(const QString& path, const QString& sheet)
{
    const QString file = QFileInfo(path).fileName();
    if (!QFileInfo::exists(path)) return failure(notFound(path));
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        // A failed open may still hand out a handle, which has to be closed too; it starts as null
        // so the two cases can be told apart.
        if (handle) freexl_close(handle);
        return failure(damaged(path));
    }
    unsigned int count = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count);
    int found = -1;
    for (unsigned short i = 0; i < count && found < 0; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, i, &name) == FREEXL_OK && name
            && QString::fromUtf8(name).compare(sheet, Qt::CaseInsensitive) == 0)
            found = i;
    }
    unsigned int rowCount = 0;
    unsigned short cols = 0;
    // The test of found comes first, so -1 is never cast to a sheet index.
    if (found < 0 || freexl_select_active_worksheet(handle, static_cast<unsigned short>(found)) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rowCount, &cols) != FREEXL_OK) {
        freexl_close(handle);
        return failure(QStringLiteral("Planilha %1 não encontrada no arquivo %2.").arg(sheet, file));
    }
    QStringList names;
    // Row 0 holds the headings. A column whose heading is empty or unreadable is left out of the
    // rows, and of two equal headings the later column's value wins.
    for (unsigned short c = 0; c < cols; ++c) {
        FreeXL_CellValue v;
        names << (freexl_get_cell_value(handle, 0, c, &v) == FREEXL_OK ? cellText(v).trimmed().toLower() : QString());
    }
    QJsonArray rows;
    for (unsigned int r = 1; r < rowCount; ++r) {
        QJsonObject row;
        for (unsigned short c = 0; c < cols; ++c) {
            if (names[c].isEmpty()) continue;
            FreeXL_CellValue v;
            // A blank or unreadable cell becomes an empty text, never null as in the Jet reader.
            row[names[c]] = freexl_get_cell_value(handle, r, c, &v) == FREEXL_OK ? cellText(v) : QString();
        }
        rows.append(row);
    }
    freexl_close(handle);
    return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("rows"), rows}, {QStringLiteral("numberColumns"), QJsonArray()}};
}

} // namespace reader
