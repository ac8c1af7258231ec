/*
 * Brings products in from an external table or sheet and, separately, pads numeric codes to six
 * digits in the product table and in the tables that refer to it. An import hands each source row
 * to a preparer that builds a product row, then stores that row in its own transaction, so a row
 * that fails leaves the earlier ones stored. The code is the identity throughout: a row without
 * one, or with one already registered, is skipped. The padding instead runs in a single
 * transaction over eight files, so a product and its references change together or not at all.
 */
#include "products/core/imports.h"
#include "common/db.h"
#include "products/core/movement.h"
#include "products/core/product.h"

#include "common/datafolder.h"
#include "common/dates.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <functional>

namespace products {

namespace {

const QString kEsto = QStringLiteral("ESTO");

// A missing column reads the same as a null one: value() gives an invalid QVariant, whose isNull()
// is true, so both come back as an empty string.
QString text(const QVariantMap& r, const char* f)
{
    const QVariant v = r.value(QString::fromLatin1(f));
    return v.isNull() ? QString() : v.toString();
}

// "order by a1": a number column by value, a text column without regard to case.
void sortByCode(QList<QVariantMap>& rows, bool numberColumn)
{
    // The sort is stable because order decides between duplicates: of two rows with the same code,
    // the earlier is inserted and the later skipped.
    std::stable_sort(rows.begin(), rows.end(), [numberColumn](const QVariantMap& a, const QVariantMap& b) {
        const QString x = text(a, "a1"), y = text(b, "a1");
        if (numberColumn) {
            bool nx = false, ny = false;
            const double dx = QString(x).replace(',', '.').toDouble(&nx), dy = QString(y).replace(',', '.').toDouble(&ny);
            if (nx && ny) return dx < dy;
            // Codes that are no number go after all the numbers; two such codes fall through to
            // the text comparison.
            if (nx != ny) return nx;
        }
        return x.compare(y, Qt::CaseInsensitive) < 0;
    });
}

// The fixed values every imported product starts from.
QVariantMap zeros(const QStringList& amounts, const QStringList& percents)
{
    // The preparers call this first and then overwrite what the source supplies, so a zero here
    // survives only where the source value is empty or never read. The "S" in E28 also puts the
    // product in the price table e-mail, which selects on it.
    QVariantMap row;
    for (const QString& f : amounts) row[f] = Money().toVariant();
    for (const QString& f : percents) row[f] = 0.0;
    row["E4"] = dates::toIso(dates::currentDate());
    row["E23"] = QStringLiteral("REAL");
    row["E28"] = QStringLiteral("S");
    return row;
}

// An amount or quantity of the source into a field: an empty value leaves it as given; a value
// that is no number is counted and left unset, never stored as another.
void putNumber(QVariantMap& row, const QString& field, const QString& value, bool numberColumn, bool amount,
               int* unread)
{
    if (value.trimmed().isEmpty()) return;
    const auto m = registries::sourceAmount(value, numberColumn);
    if (!m) {
        // Removing the field drops any starting zero too, so an unreadable quantity isn't stored
        // as if it had been read as 0.
        row.remove(field);
        ++*unread;
        return;
    }
    row[field] = amount ? m->toVariant() : QVariant(m->toDouble());
}

// A source that carries a "cst" column gives the product its tax situation code.
void taxSituation(QVariantMap& row, const QVariantMap& source)
{
    const QVariant v = source.value(QStringLiteral("cst"));
    if (!v.isNull() && v.isValid()) row[esto::taxSituation] = v.toString().trimmed();
}

QVariantMap databaseRow(const QVariantMap& s, const QStringList& numberColumns, int* unread)
{
    // E8, E19, E20 and E22 have no starting value here: when the source leaves them empty they
    // stay out of the row.
    QVariantMap row = zeros({"E12", "E14", "E21", "E18", "E10"}, {"E11", "E13", "E17", "E15"});
    row["E6"] = QStringLiteral("PC");
    // Trimming turns a code of blanks into an empty one, which runImport then skips.
    row[esto::code] = text(s, "a1").trimmed();
    if (!s.value("a2").isNull()) row["E2"] = text(s, "a2");
    if (!s.value("a3").isNull()) row["E5"] = text(s, "a3");
    const bool costNumber = numberColumns.contains(QStringLiteral("a8"));
    putNumber(row, "E8", text(s, "a8"), costNumber, true, unread);
    // E19 copies the cost only when one was read; an empty or unreadable "a8" leaves both fields
    // out.
    if (row.contains("E8")) row["E19"] = row["E8"];
    putNumber(row, "E20", text(s, "a10").toUpper(), numberColumns.contains(QStringLiteral("a10")), false, unread);
    putNumber(row, "E22", text(s, "a11"), numberColumns.contains(QStringLiteral("a11")), true, unread);
    taxSituation(row, s);
    return row;
}

QVariantMap sheetRow(const QVariantMap& s, const QString& supplier, int* unread)
{
    // Unlike the database rows, E18 and E10 get no starting zero, so an empty "venda2" or "venda3"
    // leaves the price unset, while E20 starts at zero.
    QVariantMap row = zeros({"E12", "E14", "E21"}, {"E11", "E13", "E15", "E17", "E20"});
    row[esto::code] = text(s, "codigo").trimmed();
    row["E30"] = 0.0;
    row["E25"] = 0.0;
    row["E16"] = Money().toVariant();
    // Sheet values are passed as text, never as a number column. An empty cell keeps the zero set
    // above; an unreadable one removes it and is counted.
    putNumber(row, "E30", text(s, "estoque"), false, false, unread);
    putNumber(row, "E25", text(s, "minimo"), false, false, unread);
    putNumber(row, "E16", text(s, "peso"), false, true, unread);
    row["E2"] = QString();
    row["E3"] = text(s, "codbarra");
    row["E5"] = text(s, "descricao").remove(QLatin1Char('\''));
    row["E6"] = text(s, "unid");
    row["E7"] = QString();
    putNumber(row, "E8", text(s, "custo"), false, true, unread);
    if (row.contains("E8")) row["E19"] = row["E8"];
    putNumber(row, "E22", text(s, "venda1"), false, true, unread);
    putNumber(row, "E18", text(s, "venda2"), false, true, unread);
    putNumber(row, "E10", text(s, "venda3"), false, true, unread);
    row["ST"] = QStringLiteral("ATIVO");
    row["E26"] = text(s, "grupo");
    row["K1"] = supplier;
    taxSituation(row, s);
    return row;
}

// Adds one product in its own transaction unless its code is registered (*skipped).
bool addOne(const QVariantMap& row, bool* skipped, QString* error)
{
    *skipped = false;
    db::Transaction tx(kProductFile);
    if (!tx.ok()) {
        *error = tx.error();
        return false;
    }
    // The check runs in the same transaction as the insert. As each row commits before the next is
    // tried, a code repeated within the source is found here the second time and skipped.
    auto q = tx.select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODIGO = ? COLLATE FOLD").arg(tx.table(kEsto)),
                       {row.value(esto::code)});
    if (q && q->next() && q->value(0).toLongLong() > 0) {
        *skipped = true;
        tx.rollback();
        return true;
    }
    db::insertRow(tx, kProductFile, kEsto, row);
    const db::Result r = tx.commit();
    if (!r.ok) *error = r.message;
    return r.ok;
}

// Each row read ends as added, skipped or failed, so those three counts add up to the rows read. A
// failure doesn't end the run; only the progress callback returning false does.
ImportOutcome runImport(const QList<QVariantMap>& rows, const ImportProgress& progress,
                        const std::function<QVariantMap(const QVariantMap&, int*)>& prepare)
{
    ImportOutcome o;
    QString firstError;
    for (const QVariantMap& s : rows) {
        // Called before the row is counted: with 10 rows it reports 0 to 9 here, and the call
        // after the loop reports 10.
        if (progress && !progress(o.read, int(rows.size()), o.lastCode)) {
            o.stopped = true;
            break;
        }
        ++o.read;
        int unread = 0;
        const QVariantMap row = prepare(s, &unread);
        if (row.value(esto::code).toString().isEmpty()) {
            ++o.skipped;
            continue;
        }
        bool skipped = false;
        QString error;
        if (!addOne(row, &skipped, &error)) {
            ++o.failed;
            // Only the first error is kept, and it becomes the message of the whole result.
            if (firstError.isEmpty()) firstError = error;
            continue;
        }
        if (skipped) {
            ++o.skipped;
            continue;
        }
        ++o.added;
        // Unreadable fields count only for products that were added; those of skipped or failed
        // rows are left out of the total.
        o.unread += unread;
        o.lastCode = row.value(esto::code).toString();
    }
    if (progress && !o.stopped) progress(o.read, int(rows.size()), o.lastCode);
    o.result = o.failed ? db::Result::failure(firstError) : db::Result::success();
    return o;
}

} // namespace

SourceTable readImportDatabase()
{
    return registries::readJetTable(datafolder::file(kImportDatabase), kImportTable);
}

SourceTable readImportSheet() { return registries::readXlsSheet(datafolder::file(kImportSheetFile), kImportSheet); }

ImportOutcome importFromDatabaseRows(const SourceTable& source, const ImportProgress& progress)
{
    if (!source.ok) return ImportOutcome{db::Result::failure(source.error)};
    // A copy is sorted, as the caller's table is const. The sheet import doesn't sort, so there
    // the first duplicate in sheet order is the one stored.
    QList<QVariantMap> rows = source.rows;
    sortByCode(rows, source.numberColumns.contains(QStringLiteral("a1")));
    return runImport(rows, progress, [&source](const QVariantMap& s, int* unread) {
        return databaseRow(s, source.numberColumns, unread);
    });
}

ImportOutcome importFromSheetRows(const SourceTable& source, const QString& supplier, const ImportProgress& progress)
{
    if (!source.ok) return ImportOutcome{db::Result::failure(source.error)};
    return runImport(source.rows, progress,
                     [&supplier](const QVariantMap& s, int* unread) { return sheetRow(s, supplier, unread); });
}

QString productImportSummary(const ImportOutcome& o)
{
    // The first line is always given; each further line appears only when its count, or the stop
    // flag, is set.
    QString s = QStringLiteral("%1 produto(s) incluído(s) de %2 linha(s) lida(s).").arg(o.added).arg(o.read);
    if (o.skipped)
        s += QStringLiteral("\n%1 linha(s) sem código ou com código já cadastrado não incluída(s).").arg(o.skipped);
    if (o.failed) s += QStringLiteral("\n%1 linha(s) não gravada(s): %2").arg(o.failed).arg(o.result.message);
    if (o.unread) s += QStringLiteral("\n%1 campo(s) não puderam ser lidos.").arg(o.unread);
    if (o.stopped) s += QStringLiteral("\nImportação interrompida pelo usuário.");
    return s;
}

QString paddedCode(const QString& code)
{
    // "12" becomes "000012", and "1234567" stays whole because rightJustified doesn't truncate. A
    // code with any other character, such as "12A", is returned untouched, blanks included, which
    // the caller takes as nothing to move.
    const QString t = code.trimmed();
    if (t.isEmpty()) return code;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return code;
    return t.rightJustified(6, QLatin1Char('0'));
}

namespace {
// The rows of other tables that name a product by its code; labels frame it in asterisks.
struct CodeReference {
    // A reference, so building the table at start-up copies no string; the file name is read only
    // when the table is used.
    const QString& file;
    const char* table;
    const char* column;
    bool framed;
};
// PRIMA holds codes in two columns: Q2 is moved through this list, while CD is updated in
// padNumericCodes along with the product.
const CodeReference kCodeReferences[] = {
    {kCompositionFile, "PRIMA", "Q2", false},   // a component of another product
    {kMovementFile, "MOVI", "A6", false},       // a stock movement line
    {kQuoteFile, "forne", "COD", false},        // a supplier quotation
    {kLabelFile, "BARRA", "CODIGO", true},      // labels waiting to be printed
    {kNumberedLabelFile, "BARRA", "CODIGO", true},
    {kLabelCopyFile, "BARRA", "CODIGO", true},
};

// Moves every reference to a moved code in one pass over each table.
void moveReferences(db::Transaction& tx, const QHash<QString, QString>& moved)
{
    for (const CodeReference& ref : kCodeReferences) {
        if (!tx.ok()) return;
        const QString table = tx.table(ref.file, QString::fromLatin1(ref.table));
        const QString column = QString::fromLatin1(ref.column);
        // Changes are gathered first and written after the scan, so no row is updated while the
        // query is still walking the table.
        QList<std::pair<qint64, QString>> changes;
        auto q = tx.select(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %1 IS NOT NULL").arg(column, table));
        if (!q) return;
        while (q->next()) {
            QString code = q->str(1);
            // "*12*" is looked up as "12" and written back as "*000012*". A label code without
            // both asterisks is matched as it stands and stays unframed; the length test keeps a
            // lone "*" from counting as a frame.
            const bool framed = ref.framed && code.size() >= 2 && code.startsWith('*') && code.endsWith('*');
            if (framed) code = code.mid(1, code.size() - 2);
            const auto to = moved.constFind(code);
            if (to == moved.constEnd()) continue;
            changes.append({q->value(0).toLongLong(), framed ? '*' + *to + '*' : *to});
        }
        for (const auto& [row, code] : changes)
            tx.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(table, column), {code, row});
    }
}
} // namespace

AutomaticCodes padNumericCodes()
{
    AutomaticCodes out;
    // Every file written below is listed here, those of kCodeReferences included; a table added
    // there needs its file in this list.
    db::Transaction tx({kProductFile, kCompositionFile, kDetailFile, kMovementFile, kQuoteFile, kLabelFile,
                        kNumberedLabelFile, kLabelCopyFile});
    if (!tx.ok()) {
        out.result = tx.status();
        return out;
    }
    const QString esto = tx.table(kProductFile, kEsto);
    QStringList codes;
    if (auto q = tx.select(QStringLiteral("SELECT CODIGO FROM %1 ORDER BY CODIGO COLLATE FOLD").arg(esto))) {
        while (q->next()) codes << q->str(0);
    }
    QHash<QString, QString> moved;
    for (const QString& code : codes) {
        if (!tx.ok()) break;
        const QString padded = paddedCode(code);
        if (padded == code) continue;
        auto q = tx.select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODIGO = ? COLLATE FOLD").arg(esto), {padded});
        if (!q || !q->next()) break;
        // The padded code belongs to another product, so this one keeps its own. Moves made
        // earlier in the loop count as well: of "012" and "12", whichever comes first takes
        // "000012" and the other is kept.
        if (q->value(0).toLongLong() > 0) {
            ++out.kept;
            continue;
        }
        tx.exec(QStringLiteral("UPDATE %1 SET CODIGO = ? WHERE CODIGO = ? COLLATE FOLD").arg(esto), {padded, code});
        tx.exec(QStringLiteral("UPDATE %1 SET CD = ? WHERE CD = ? COLLATE FOLD").arg(tx.table(kCompositionFile, "PRIMA")),
                {padded, code});
        tx.exec(QStringLiteral("UPDATE %1 SET cd = ? WHERE cd = ? COLLATE FOLD").arg(tx.table(kDetailFile, "deta")),
                {padded, code});
        // A padded code pads to itself, so a new code is never also a key of this map and no
        // reference can be moved twice.
        moved.insert(code, padded);
        ++out.changed;
    }
    if (!moved.isEmpty()) moveReferences(tx, moved);
    out.result = tx.commit();
    // A failed commit stores nothing, so the counts gathered in the loop no longer describe the
    // data.
    if (!out.result.ok) out.changed = out.kept = 0;
    return out;
}

} // namespace products
