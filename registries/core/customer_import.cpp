#include "registries/core/customer_import.h"
#include "common/db.h"
#include "registries/core/customer.h"

#include "common/dates.h"
#include "common/money.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <algorithm>
#include <vector>

#include <freexl.h>
#include <mdbtools.h>

namespace registries {

// ---------------------------------------------------------------- readers

SourceTable readJetTable(const QString& path, const QString& tableName)
{
    SourceTable out;
    if (!QFileInfo::exists(path)) {
        out.error = QStringLiteral("Arquivo %1 não encontrado na pasta do software.").arg(QFileInfo(path).fileName());
        return out;
    }
    MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb) {
        out.error = QStringLiteral("O arquivo %1 não pôde ser aberto.").arg(QFileInfo(path).fileName());
        return out;
    }
    mdb_set_date_fmt(mdb, "%d/%m/%Y");
    MdbTableDef* table = nullptr;
    if (mdb_read_catalog(mdb, MDB_TABLE)) {
        for (unsigned i = 0; i < mdb->num_catalog && !table; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (entry->object_type == MDB_TABLE
                && QString::fromUtf8(entry->object_name).compare(tableName, Qt::CaseInsensitive) == 0)
                table = mdb_read_table(entry);
        }
    }
    if (!table) {
        mdb_close(mdb);
        out.error = QStringLiteral("Tabela %1 não encontrada no arquivo %2.").arg(tableName, QFileInfo(path).fileName());
        return out;
    }
    mdb_read_columns(table);
    mdb_rewind_table(table);
    const unsigned n = table->num_cols;
    std::vector<std::vector<char>> buffers(n, std::vector<char>(MDB_BIND_SIZE + 1, 0));
    std::vector<int> lengths(n, 0);
    QStringList names;
    for (unsigned i = 0; i < n; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        names << QString::fromUtf8(col->name).toLower();
        switch (col->col_type) {
        case MDB_MONEY:
        case MDB_NUMERIC:
        case MDB_FLOAT:
        case MDB_DOUBLE:
            out.numberColumns << names.last();
            break;
        default:
            break;
        }
        mdb_bind_column(table, int(i) + 1, buffers[i].data(), &lengths[i]);
    }
    while (mdb_fetch_row(table)) {
        QVariantMap row;
        for (unsigned i = 0; i < n; ++i) {
            const int len = std::clamp(lengths[i], 0, int(MDB_BIND_SIZE));
            row[names[i]] = len > 0 ? QVariant(QString::fromUtf8(buffers[i].data(), len)) : QVariant();
        }
        out.rows << row;
    }
    mdb_free_tabledef(table);
    mdb_close(mdb);
    out.ok = true;
    return out;
}

namespace {

QString cellText(const FreeXL_CellValue& v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
        return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE: {
        const double d = v.value.double_value;
        // A phone or postal code typed as a number is stored as its digits.
        if (d == double(qint64(d)) && std::abs(d) < 1e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(v.value.text_value);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: {
        const QString t = QString::fromUtf8(v.value.text_value);
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        return d.isValid() ? dates::toDisplay(d) + t.mid(10) : t;
    }
    default:
        return {};
    }
}

} // namespace

SourceTable readXlsSheet(const QString& path, const QString& sheet)
{
    SourceTable out;
    const QString file = QFileInfo(path).fileName();
    if (!QFileInfo::exists(path)) {
        out.error = QStringLiteral("Arquivo %1 não encontrado na pasta do software.").arg(file);
        return out;
    }
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        if (handle) freexl_close(handle);
        out.error = QStringLiteral("O arquivo %1 não pôde ser lido (planilha do Excel 97-2003 esperada).").arg(file);
        return out;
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
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (found < 0 || freexl_select_active_worksheet(handle, static_cast<unsigned short>(found)) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
        freexl_close(handle);
        out.error = QStringLiteral("Planilha %1 não encontrada no arquivo %2.").arg(sheet, file);
        return out;
    }
    QStringList names;
    for (unsigned short c = 0; c < cols; ++c) {
        FreeXL_CellValue v;
        names << (freexl_get_cell_value(handle, 0, c, &v) == FREEXL_OK ? cellText(v).trimmed().toLower() : QString());
    }
    for (unsigned int r = 1; r < rows; ++r) {
        QVariantMap row;
        for (unsigned short c = 0; c < cols; ++c) {
            if (names[c].isEmpty()) continue;
            FreeXL_CellValue v;
            row[names[c]] = freexl_get_cell_value(handle, r, c, &v) == FREEXL_OK ? cellText(v) : QString();
        }
        out.rows << row;
    }
    freexl_close(handle);
    out.ok = true;
    return out;
}

std::optional<Money> sourceAmount(const QString& text, bool numberColumn)
{
    static const QRegularExpression plain(QStringLiteral("^-?\\d+([.,]\\d+)?$"));
    const QString t = text.trimmed();
    if (numberColumn || (t.contains(QLatin1Char('.')) && plain.match(t).hasMatch() && t.section('.', 1).size() != 3)) {
        if (!plain.match(t).hasMatch()) return std::nullopt;
        QString c = t;
        return Money::parse(c.replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    return Money::parse(t);
}

// ---------------------------------------------------------------- imports

namespace {

QString text(const QVariantMap& r, const char* f)
{
    const QVariant v = r.value(QString::fromLatin1(f));
    return v.isNull() ? QString() : v.toString();
}

// Sort of "order by a1": numbers by value, texts without regard to case.
bool keyLess(const QVariantMap& a, const QVariantMap& b)
{
    const QString x = text(a, "a1"), y = text(b, "a1");
    bool nx = false, ny = false;
    const double dx = x.toDouble(&nx), dy = y.toDouble(&ny);
    if (nx && ny) return dx < dy;
    if (nx != ny) return nx;
    return x.compare(y, Qt::CaseInsensitive) < 0;
}

// A date as the Jet file gives it: its date columns through mdbtools as dd/MM/yyyy, or a text
// column typed as d/M/yyyy or ISO; a time part after the date is left out. Invalid when none.
QDate sourceDate(const QString& text)
{
    const QString t = text.trimmed().section(QLatin1Char(' '), 0, 0);
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return {};
}

// The CPF as the screen stores it (its digits) when the text is one once points and dashes go.
QString sourceCpf(const QString& text)
{
    QString digits = text.trimmed();
    digits.remove(QLatin1Char('.')).remove(QLatin1Char('-'));
    const bool cpf = digits.size() == 11 && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
                         return c >= QLatin1Char('0') && c <= QLatin1Char('9');
                     });
    return cpf ? digits : text.toUpper();
}

QVariantMap jetRow(const QVariantMap& s, const QStringList& numberColumns, int* unread)
{
    QVariantMap row;
    auto put = [&](const char* from, const char* to, bool capitals) {
        const QVariant v = s.value(QString::fromLatin1(from));
        if (v.isNull()) return;
        const QString t = v.toString();
        row[QString::fromLatin1(to)] = capitals ? t.toUpper() : t;
    };
    put("a3", "A1", false);
    put("a1", "A2", false);
    put("a4", "A9", false);
    put("a5", "A12", false);
    put("a6", "A13", true);
    put("a8", "A14", true);
    put("a9", "A4", true);
    if (!s.value("a11").isNull()) row["A24"] = sourceCpf(s.value("a11").toString());
    put("a12", "A25", true);
    put("a13", "A8", true);
    put("a24", "A36", true);
    put("a25", "A35", true);
    // A value that is no date or amount is counted, not stored as something else.
    if (!s.value("a2").isNull() && !s.value("a2").toString().trimmed().isEmpty()) {
        const QDate d = sourceDate(s.value("a2").toString());
        if (d.isValid()) row["A3"] = dates::toIso(d);
        else ++*unread;
    }
    if (!s.value("a22").isNull() && !s.value("a22").toString().trimmed().isEmpty()) {
        const auto m = sourceAmount(s.value("a22").toString(), numberColumns.contains(QStringLiteral("a22")));
        if (m) row["A32"] = m->toVariant();
        else ++*unread;
    }
    row["A26"] = QString::fromLatin1(kClassCustomer);
    row["A31"] = Money().toVariant();
    return row;
}

QVariantMap sheetRow(const QVariantMap& s)
{
    static const QList<QPair<const char*, const char*>> map = {
        {"nomerazao", "A1"}, {"nomefantasia", "A2"}, {"telefone1", "A4"}, {"telefone2", "A5"},
        {"endereco", "A9"}, {"numero", "A10"}, {"bairro", "A11"}, {"cidade", "A12"}, {"uf", "A13"},
        {"cep", "A14"}, {"email", "A15"}, {"observacoes", "A36"}};
    QVariantMap row;
    for (const auto& [from, to] : map) row[QString::fromLatin1(to)] = text(s, from);
    row["A3"] = dates::toIso(QDate::currentDate());
    row["A26"] = QString::fromLatin1(kClassCustomer);
    return row;
}

// Adds one customer in its own transaction; skipIfNickname: the duplicate test of the import
// database. Returns false with *error on failure; *skipped when it was imported before.
bool addOne(QVariantMap row, const QString& skipIfNickname, bool* skipped, QString* code, QString* error)
{
    *skipped = false;
    db::Transaction tx(kCustomerFile);
    if (!skipIfNickname.isEmpty()) {
        auto q = tx.select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE A2 = ? COLLATE FOLD").arg(tx.table(kCustomerTable)),
                           {skipIfNickname});
        if (q && q->next() && q->value(0).toLongLong() > 0) {
            *skipped = true;
            tx.rollback();
            return true;
        }
    }
    *code = insertCustomer(tx, row);
    db::Result r = tx.commit();
    if (!r.ok) *error = r.message;
    return r.ok;
}

ImportOutcome runImport(const QList<QVariantMap>& rows, const ImportProgress& progress,
                        const std::function<bool(const QVariantMap&, QVariantMap*, QString*, int*)>& prepare)
{
    ImportOutcome o;
    QString firstError;
    for (const QVariantMap& s : rows) {
        if (progress && !progress(o.read, int(rows.size()), o.lastCode)) {
            o.stopped = true;
            break;
        }
        ++o.read;
        QVariantMap row;
        QString nickKey;
        int unread = 0;
        if (!prepare(s, &row, &nickKey, &unread)) {
            ++o.skipped;
            continue;
        }
        bool skipped = false;
        QString code, error;
        if (!addOne(row, nickKey, &skipped, &code, &error)) {
            ++o.failed;
            if (firstError.isEmpty()) firstError = error;
            continue;
        }
        if (skipped) {
            ++o.skipped;
            continue;
        }
        ++o.added;
        o.unread += unread;
        o.lastCode = code;
    }
    if (progress && !o.stopped) progress(o.read, int(rows.size()), o.lastCode);
    o.result = o.failed ? db::Result::failure(firstError) : db::Result::success();
    return o;
}

} // namespace

ImportOutcome importFromJetRows(const SourceTable& source, const ImportProgress& progress)
{
    if (!source.ok) return ImportOutcome{db::Result::failure(source.error)};
    QList<QVariantMap> rows = source.rows;
    std::stable_sort(rows.begin(), rows.end(), keyLess);
    return runImport(rows, progress, [&source](const QVariantMap& s, QVariantMap* row, QString* nickKey, int* unread) {
        if (text(s, "a3").trimmed().isEmpty()) return false;
        *row = jetRow(s, source.numberColumns, unread);
        // An empty key never equals a nickname, so such a row is always added.
        *nickKey = text(s, "a1");
        return true;
    });
}

ImportOutcome importFromSheetRows(const SourceTable& source, const ImportProgress& progress)
{
    if (!source.ok) return ImportOutcome{db::Result::failure(source.error)};
    return runImport(source.rows, progress, [](const QVariantMap& s, QVariantMap* row, QString* nickKey, int*) {
        if (text(s, "nomerazao").trimmed().isEmpty()) return false;
        *row = sheetRow(s);
        *nickKey = QString();
        return true;
    });
}

QString importSummary(const ImportOutcome& o)
{
    QString s = QStringLiteral("%1 cliente(s) incluído(s) de %2 linha(s) lida(s).").arg(o.added).arg(o.read);
    if (o.skipped) s += QStringLiteral("\n%1 linha(s) sem nome ou já importada(s) não incluída(s).").arg(o.skipped);
    if (o.failed)
        s += QStringLiteral("\n%1 linha(s) não gravada(s): %2").arg(o.failed).arg(o.result.message);
    if (o.unread) s += QStringLiteral("\n%1 campo(s) não puderam ser lidos.").arg(o.unread);
    if (o.stopped) s += QStringLiteral("\nImportação interrompida pelo usuário.");
    return s;
}

} // namespace registries
