/*
 * Moves product records between their database rows and the text boxes of the screen, and answers
 * look-ups, navigation and photo requests about them. A record is spread over three files, so
 * loading, saving and deleting each run in one transaction over all three. loadProduct keeps a
 * snapshot of what it read inside the Product; saveProduct reads the rows again and compares, and
 * when the user must decide it returns a question without writing. The caller then repeats the
 * save with the matching confirmation flag set. storedToText and textToStored are the two
 * directions of conversion, both steered by fieldKind.
 */
#include "products/core/product.h"
#include "common/fold.h"
#include "common/db.h"
#include "products/core/pricechain.h"

#include "shell/core/company.h"

#include "common/datafolder.h"
#include "common/dates.h"
#include "common/format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace products {

namespace {

const QString kEsto = QStringLiteral("ESTO");

// Caption used in the message for a refused value. The map covers all the amount, percentage and
// quantity fields, which are the ones textToStored can refuse; a field without a caption falls
// back to its column name. A new numeric field needs an entry here as well as in fieldKind.
QString label(const QString& field)
{
    static const QMap<QString, QString> labels{
        {"E8", "VLR. CUSTO INICIAL"}, {"E10", "VLR. VENDA - 3"}, {"E11", "FRETE"}, {"E12", "VALOR DO FRETE"},
        {"E13", "ENCARGOS"}, {"E14", "VALOR DOS ENCARGOS"}, {"E15", "IPI / ICMS"}, {"E16", "OUTROS"},
        {"E17", "COMISSÃO"}, {"E18", "VLR. VENDA - 2"}, {"E19", "VLR. CUSTO FINAL"}, {"E20", "MARGEM DE LUCRO"},
        {"E21", "VALOR DO LUCRO"}, {"E22", "VLR. VENDA - 1"}, {"E25", "ESTOQUE MÍNIMO"},
        {"E30", "ESTOQUE ATUAL"}, {"G1", "% VENDA - 2"}, {"G2", "% VENDA - 3"}};
    return labels.value(field, field);
}

QString firstText(const QString& sql, const QVariantList& params = {}, QString* error = nullptr)
{
    return db::selectText(kProductFile, sql, params, error);
}

// The field name is put into the SQL text because a column cannot be a bound parameter, so callers
// pass fixed column names and leave user input to the value. When several products match, the
// lowest code in folded order wins, which keeps the answer the same from one call to the next.
QString findBy(const QString& field, const QString& value, QString* error)
{
    // An empty box must not match the products whose own field is empty, as a blank barcode
    // otherwise would.
    if (value.isEmpty()) return {};
    return firstText(QStringLiteral("SELECT CODIGO FROM ESTO WHERE %1 = ? COLLATE FOLD ORDER BY CODIGO COLLATE FOLD LIMIT 1")
                         .arg(field),
                     {value}, error);
}

// Codes are compared here with letter case folded, in step with the COLLATE FOLD of the
// statements, so code retyped in another case still counts as the same product.
bool sameCode(const QString& a, const QString& b) { return fold::same(a, b); }

// The quantity as a number: an empty box left as "0", or "5" shown again as "5,00", is the
// quantity loaded, not one the user typed.
bool sameQuantity(const QString& a, const QString& b)
{
    // Both texts must read as numbers to be compared by value; otherwise they have to be identical
    // as text.
    const auto x = readAmount(a), y = readAmount(b);
    return x && y ? *x == *y : a == b;
}

} // namespace

// This list drives loading, saving and the snapshot: CODIGO, E2 to E30, then the named columns. A
// save deletes the row and inserts it again from these fields, so a column left out here would
// lose its stored value on the next save.
const QStringList& productFields()
{
    static const QStringList fields = [] {
        QStringList f{QStringLiteral("CODIGO")};
        for (int i = 2; i <= 30; ++i) f << QStringLiteral("E%1").arg(i);
        f << QStringList{"G1", "G2", "K1", "K2", "NOME", "S1", "S2", "S3", "S4", "S5", "S6", "ST", esto::taxSituation};
        return f;
    }();
    return fields;
}

// Decides both how a column is shown and how it is stored. Amounts travel as Money values, while
// percentages and quantities are stored as doubles. A name not listed counts as Text, so it is
// stored as typed and never refused as a bad number.
FieldKind fieldKind(const QString& field)
{
    static const QStringList amounts{"E8", "E10", "E12", "E14", "E16", "E18", "E19", "E21", "E22"};
    static const QStringList percents{"E11", "E13", "E15", "E17", "E20", "G1", "G2"};
    if (amounts.contains(field)) return FieldKind::Amount;
    if (percents.contains(field)) return FieldKind::Percent;
    if (field == QLatin1String("E25") || field == QLatin1String("E30")) return FieldKind::Quantity;
    if (field == QLatin1String("E4")) return FieldKind::Date;
    return FieldKind::Text;
}

QString storedToText(const QString& field, const QVariant& stored)
{
    if (stored.isNull() || !stored.isValid()) return {};
    switch (fieldKind(field)) {
    case FieldKind::Amount: return displayAmount(Money::fromVariant(stored));
    case FieldKind::Percent: {
        const Money m = Money::fromDouble(stored.toDouble());
        // A stored zero margin was typed "0" (or derived so): shown "0", so a price typed later does
        // not derive it again as the untouched "0,00" of a new product would.
        if (field == QLatin1String("E20") && m.isZero()) return QStringLiteral("0");
        return displayAmount(m);
    }
    // Quantities take the plain form, without padding or grouping: a stored 5 shows as "5" and 2.5
    // as "2,5".
    case FieldKind::Quantity: return plainAmount(Money::fromDouble(stored.toDouble()));
    case FieldKind::Date: return dates::toDisplay(dates::fromVariant(stored));
    case FieldKind::Text: break;
    }
    return stored.toString();
}

// There are two kinds of nothing here: an empty numeric box gives a null QVariant, which is a
// valid value to store, while nullopt means the text could not be read as a number and makes
// saveProduct stop.
std::optional<QVariant> textToStored(const QString& field, const QString& text)
{
    const FieldKind kind = fieldKind(field);
    if (kind == FieldKind::Text) return QVariant(text);
    if (kind == FieldKind::Date) return dates::bind(dates::fromDisplay(text.trimmed()));
    if (text.trimmed().isEmpty()) return QVariant();
    const auto m = Money::parse(text);
    if (!m) return std::nullopt;
    if (kind == FieldKind::Amount) return m->toVariant();
    return QVariant(m->toDouble());
}

std::optional<Component> makeComponent(const QString& supplier, const QString& code, const QString& description,
                                       const QString& quantity, const QString& unit, const QString& value)
{
    // Only an empty quantity becomes 1. An empty value gets no default of its own and is left to
    // readAmount to accept or refuse.
    const auto q = readAmount(quantity.trimmed().isEmpty() ? QStringLiteral("1") : quantity);
    const auto v = readAmount(value);
    if (!q || !v) return std::nullopt;
    Component c;
    c.supplier = supplier;
    c.code = code;
    c.description = description;
    c.quantity = q->toDouble();
    c.unit = unit.trimmed().isEmpty() ? QStringLiteral("PÇ") : unit;
    c.value = v->roundedCents();
    // The line is computed from the value as typed, not from the rounded one: 1,004 times 10 gives
    // a line of 10,04, although the unit value is kept as 1,00. A product beyond what times() can
    // return refuses the whole line.
    const auto line = v->times(q->toDouble());
    if (!line) return std::nullopt;
    c.lineValue = line->roundedCents();
    return c;
}

QString findCode(const QString& code, QString* error) { return findBy(esto::code, code, error); }
QString findBySupplierCode(const QString& c, QString* error) { return findBy(QStringLiteral("E2"), c, error); }
QString findByBarcode(const QString& c, QString* error) { return findBy(QStringLiteral("E3"), c, error); }
QString findByDescription(const QString& d, QString* error) { return findBy(esto::description, d, error); }

namespace {
// Shared by the SELECT lists and by the snapshot, which splits this text at ", ". Keep exactly one
// comma and one space between names, or the snapshot will look for columns that do not exist. A
// column added here also has to be handled in componentOf and in the rows saveProduct builds.
const QString kCompositionColumns = QStringLiteral("XF, Q2, Q3, Q1, Q4, VC, VC1");

Component componentOf(const QVariantMap& r)
{
    Component c;
    c.supplier = db::text(r, "XF");
    c.code = db::text(r, "Q2");
    c.description = db::text(r, "Q3");
    c.quantity = r.value("Q1").toDouble();
    c.unit = db::text(r, "Q4");
    c.value = Money::fromVariant(r.value("VC"));
    c.lineValue = Money::fromVariant(r.value("VC1"));
    return c;
}

// Reads inside the caller's transaction, so the lines belong to the same state as the record.
// error must not be null here: it is written without a check, and loadProduct passes its own
// string. Ordering by ID gives the lines a fixed order.
QList<Component> loadCompositionIn(db::Transaction& tx, const QString& code, QString* error)
{
    QList<Component> out;
    auto q = tx.select(QStringLiteral("SELECT %1 FROM %2 WHERE CD = ? COLLATE FOLD ORDER BY ID")
                           .arg(kCompositionColumns, tx.table(kCompositionFile, "PRIMA")),
                       {code});
    if (!q) *error = tx.error();
    else
        while (q->next()) out << componentOf(q->row());
    return out;
}
} // namespace

namespace {
// The stored columns of the product that a save compares: the stock has its own rule and the
// company name is the record's, not the user's.
QStringList snapshotColumns()
{
    QStringList c = productFields();
    c.removeAll(esto::stock);
    c.removeAll(esto::company);
    return c;
}

// The product as stored now, read inside tx: outer nullopt when the read failed. Codes may hold
// letters: every statement names the folding collation of their indexes.
std::optional<std::optional<db::Snapshot>> productSnapshot(db::Transaction& tx, const QString& code)
{
    // Runs one query for the code and collects its rows. nullopt stands for a failed query and an
    // empty list for no rows, a difference the steps below depend on.
    auto rows = [&](const QString& sql) -> std::optional<QList<QVariantMap>> {
        auto q = tx.select(sql, {code});
        if (!q) return std::nullopt;
        QList<QVariantMap> out;
        while (q->next()) out << q->row();
        return out;
    };
    const auto row = rows(QStringLiteral("SELECT * FROM %1 WHERE CODIGO = ? COLLATE FOLD LIMIT 1").arg(tx.table(kProductFile, kEsto)));
    if (!row) return std::nullopt;
    // The read worked but the product is gone: the outer optional is set and the inner one is
    // empty. saveProduct needs this apart from a failed read to tell a deleted product from a
    // database error.
    if (row->isEmpty()) return std::optional<db::Snapshot>();
    db::Snapshot s = db::Snapshot::fromRow(code, row->first(), snapshotColumns());
    const auto details = rows(QStringLiteral("SELECT a1 FROM %1 WHERE cd = ? COLLATE FOLD ORDER BY ID").arg(tx.table(kDetailFile, "deta")));
    const auto parts = rows(QStringLiteral("SELECT %1 FROM %2 WHERE CD = ? COLLATE FOLD ORDER BY ID")
                                .arg(kCompositionColumns, tx.table(kCompositionFile, "PRIMA")));
    // Without the lines the snapshot would look like that of a product with none, and a later
    // comparison would report a change that never happened. The whole snapshot fails instead.
    if (!details || !parts) return std::nullopt;
    // loadProduct takes the detail lines back out of the snapshot under this same name, so the two
    // must change together.
    s.addLines(QStringLiteral("detalhes"), *details, {QStringLiteral("a1")});
    s.addLines(QStringLiteral("composicao"), *parts, kCompositionColumns.split(QStringLiteral(", ")));
    return std::optional<db::Snapshot>(s);
}
} // namespace

// An unknown code and a failed read both return nullopt; they differ in that error is filled for
// the failure alone. The code as stored, not as typed, is used for the snapshot and the lines.
std::optional<Product> loadProduct(const QString& code, QString* error)
{
    if (code.isEmpty()) return std::nullopt;
    // The fields, the lines and the snapshot come from one read, so they agree with each other.
    db::Transaction tx({kProductFile, kCompositionFile, kDetailFile}, false);
    // Falls back to a general message when the transaction has none, so that a failure never
    // reaches the caller looking like "not found".
    auto failed = [&]() -> std::optional<Product> {
        if (error) *error = tx.error().isEmpty() ? QString::fromUtf8(db::kNotDone) : tx.error();
        return std::nullopt;
    };
    if (!tx.ok()) return failed();
    auto q = tx.select(QStringLiteral("SELECT * FROM %1 WHERE CODIGO = ? COLLATE FOLD LIMIT 1").arg(tx.table(kProductFile, kEsto)),
                       {code});
    if (!q) return failed();
    if (!q->next()) return std::nullopt;
    const QVariantMap row = q->row();
    Product p;
    for (const QString& f : productFields()) p.fields[f] = storedToText(f, row.value(f));
    // A product whose lines cannot be read is not loaded: a save would store it without them.
    const auto snap = productSnapshot(tx, p.code());
    // The row was found a moment ago in this same transaction, so a snapshot without a product is
    // treated as a failure too.
    if (!snap || !*snap) return failed();
    QString linesError;
    for (const db::SnapshotRow& d : (**snap).lines.value(QStringLiteral("detalhes"))) p.details << d.value("a1");
    p.composition = loadCompositionIn(tx, p.code(), &linesError);
    if (!linesError.isEmpty()) {
        if (error) *error = linesError;
        return std::nullopt;
    }
    p.loaded = **snap;
    // The text as shown, not the raw number, because saveProduct compares it with the text of the
    // box to see whether the user typed a new quantity.
    p.loadedStock = p.value(esto::stock);
    return p;
}

// Reads the lines on their own, outside the transaction loadProduct uses. A failed read returns an
// empty list just as a product without details does, so a caller that cares has to look at error.
QStringList loadDetails(const QString& code, QString* error)
{
    QStringList out;
    const auto rows = db::selectRows(kDetailFile, QStringLiteral("SELECT a1 FROM deta WHERE cd = ? COLLATE FOLD ORDER BY ID"),
                                     {code}, error);
    if (rows)
        for (const auto& r : *rows) out << db::text(r, QStringLiteral("a1"));
    return out;
}


QList<Component> loadComposition(const QString& code, QString* error)
{
    QList<Component> out;
    const auto rows = db::selectRows(
        kCompositionFile,
        QStringLiteral("SELECT %1 FROM PRIMA WHERE CD = ? COLLATE FOLD ORDER BY ID").arg(kCompositionColumns), {code},
        error);
    if (!rows) return out;
    for (const auto& r : *rows) out << componentOf(r);
    return out;
}

// Runs in this order: check the texts, open the transaction, settle which code to write under,
// compare with what is stored, then replace the rows. Every question or failure returns before the
// first DELETE, so an unanswered save changes nothing. Only one question is returned at a time, so
// the caller must keep the answers already given when it saves again.
ProductSave saveProduct(const Product& p)
{
    ProductSave out;
    auto fail = [&out](const QString& message) {
        out.ok = false;
        out.message = message;
        return out;
    };
    QString code = p.code();
    if (code.trimmed().isEmpty()) return fail(QStringLiteral("O campo [Código do Produto], não pode ficar em branco."));
    if (p.value(QStringLiteral("E5")).trimmed().isEmpty())
        return fail(QStringLiteral("O campo [Descrição do Produto], não pode ficar em branco."));

    QVariantMap row;
    // All fields are converted before the transaction opens, so a bad number is reported without
    // touching the database. The first one in productFields order is reported, with its name in
    // out.field.
    for (const QString& f : productFields()) {
        QString text = p.value(f);
        // These four are stored as 0 when left empty; other empty numeric fields are stored as
        // null.
        if ((f == QLatin1String("G1") || f == QLatin1String("G2") || f == QLatin1String("E25") ||
             f == QLatin1String("E30")) && text.trimmed().isEmpty())
            text = QStringLiteral("0");
        // Only the exact text "DÓLAR" is kept; anything else, an empty box included, is stored as
        // "REAL".
        if (f == QLatin1String("E23") && text != QStringLiteral("DÓLAR")) text = QStringLiteral("REAL");
        if (f == esto::inPriceTable) text = text == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
        const auto stored = textToStored(f, text);
        if (!stored) {
            out.field = f;
            return fail(QStringLiteral("Valor inválido: %1.").arg(label(f)));
        }
        row[f] = *stored;
    }

    db::Transaction tx({kProductFile, kCompositionFile, kDetailFile});
    if (!tx.ok()) return fail(tx.error());
    const QString estoTable = tx.table(kProductFile, kEsto);
    // True when the save goes back to the row that was loaded. If the user changed the code, the
    // product is saved under the new code as a separate record, and the row it was loaded from
    // stays as it was.
    const bool ownRow = p.loaded && sameCode(code, p.loaded->key);
    // Reads the current row under a code with the same three outcomes as productSnapshot: failed
    // read, no such row, or the row's raw values.
    auto storedRow = [&](const QString& c) -> std::optional<std::optional<QVariantMap>> {
        auto q = tx.select(QStringLiteral("SELECT * FROM %1 WHERE CODIGO = ? COLLATE FOLD LIMIT 1").arg(estoTable), {c});
        if (!q) return std::nullopt;
        if (!q->next()) return std::optional<QVariantMap>();
        QVariantMap r;
        for (const QString& f : productFields()) r[f] = q->value(f);
        return std::optional<QVariantMap>(r);
    };

    if (!ownRow) {
        const auto other = storedRow(code);
        if (!other) return fail(tx.status().message);
        if (*other) {
            // Only a proposal left exactly as offered may move on by itself. If "000042" was
            // offered and is now taken, the next key is used without a question; a code the user
            // typed leads to the replace question instead.
            if (!p.proposedCode.isEmpty() && code == p.proposedCode) {
                // The proposal was taken by another station since it was offered: the next one.
                code = db::nextKey(tx, kProductFile, kEsto, QStringLiteral("CODIGO"), 6);
                if (!tx.ok() || code.isEmpty()) return fail(tx.status().message);
            } else if (!p.replaceConfirmed) {
                out.ok = false;
                out.ask = ProductSave::Ask::ReplaceOther;
                out.message = QStringLiteral("Já existe um produto com o código %1. Deseja substituí-lo?").arg(code);
                return out;
            }
        }
    } else {
        // The stored spelling of the code is kept: a product loaded as "AB1" and retyped as "ab1"
        // is still written as "AB1".
        code = p.loaded->key;
        const auto now = productSnapshot(tx, code);
        if (!now) return fail(tx.status().message);
        switch (db::staleness(&*p.loaded, *now, p.overwriteConfirmed)) {
        case db::Stale::Deleted:
            // Storing it again would bring back what the other station removed.
            out.stale = db::Stale::Deleted;
            return fail(kDeletedMeanwhile);
        case db::Stale::Changed:
            out.ok = false;
            out.stale = db::Stale::Changed;
            out.ask = ProductSave::Ask::OverwriteChanged;
            out.message = kChangedMeanwhile;
            return out;
        case db::Stale::No: break;
        }
        const auto stored = storedRow(code);
        if (!stored || !*stored) return fail(tx.status().message);
        // The quantity on the screen may be stale: other documents move stock while the product
        // is open. Unless the user typed a new quantity, the stored one stays; a typed one over a
        // stock that moved meanwhile is asked with both figures.
        const QString storedStock = storedToText(esto::stock, (**stored).value(esto::stock));
        // The stock is left out of the snapshot, so it is settled here. Loaded as 5, left at 5 and
        // now stored as 3: 3 is written. Typed 8 with 5 still stored: 8 is written. Typed 8 with 3
        // now stored: the question is asked, and 8 is written once stockConfirmed is set.
        if (sameQuantity(p.value(esto::stock), p.loadedStock)) {
            // Copies the raw stored value rather than its screen text, so the number is not
            // altered by conversion on the way.
            row[esto::stock] = (**stored).value(esto::stock);
        } else if (!sameQuantity(storedStock, p.loadedStock) && !p.stockConfirmed) {
            out.ok = false;
            out.ask = ProductSave::Ask::OverwriteStock;
            out.message = stockMovedQuestion(p.loadedStock, storedStock, p.value(esto::stock));
            return out;
        }
    }
    // Has to come after the branches above, because either may have changed the code since the row
    // was filled. The composition and detail rows below take the same final code.
    row[esto::code] = code;

    QList<QVariantMap> parts;
    for (const Component& c : p.composition)
        parts << QVariantMap{{"CD", code}, {"XF", c.supplier}, {"Q2", c.code}, {"Q3", c.description},
                             {"Q1", c.quantity}, {"Q4", c.unit}, {"VC", c.value.toVariant()},
                             {"VC1", c.lineValue.toVariant()}};
    QList<QVariantMap> lines;
    for (const QString& d : p.details) lines << QVariantMap{{"cd", code}, {"a1", d}};

    // Lines are replaced as a whole, not matched one by one, so lines the user removed disappear
    // and the rest go in in list order. The folded comparison also clears lines stored under
    // another letter case of the code.
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE CD = ? COLLATE FOLD").arg(tx.table(kCompositionFile, "PRIMA")), {code});
    for (const auto& r : parts) db::insertRow(tx, kCompositionFile, QStringLiteral("PRIMA"), r);
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE cd = ? COLLATE FOLD").arg(tx.table(kDetailFile, "deta")), {code});
    for (const auto& r : lines) db::insertRow(tx, kDetailFile, QStringLiteral("deta"), r);
    // The old row goes first, be it the loaded product's or that of another one the user agreed to
    // replace, so the insert does not leave two rows under one code.
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE CODIGO = ? COLLATE FOLD").arg(estoTable), {code});
    db::insertRow(tx, kProductFile, kEsto, row);
    const db::Result r = tx.commit();
    if (!r) return fail(r.message);
    // The caller should take the code from here, since it can differ from the one on the screen.
    out.code = code;
    return out;
}

QString stockMovedQuestion(const QString& loaded, const QString& now, const QString& typed)
{
    // An empty box is shown as 0, so the question always names three figures.
    auto shown = [](const QString& t) { return t.trimmed().isEmpty() ? QStringLiteral("0") : t; };
    return QStringLiteral("O estoque deste produto foi alterado em outra tela ou estação depois de aberto: "
                          "era %1, agora é %2. Gravar %3 por cima?")
        .arg(shown(loaded), shown(now), shown(typed));
}

// The existence check shares the transaction with the deletes, so a product already removed
// elsewhere is reported before anything is deleted, leftover lines included.
db::Result deleteProduct(const QString& code)
{
    db::Transaction tx({kProductFile, kCompositionFile, kDetailFile});
    if (!tx.ok()) return tx.status();
    auto q = tx.select(QStringLiteral("SELECT 1 FROM %1 WHERE CODIGO = ? COLLATE FOLD LIMIT 1")
                           .arg(tx.table(kProductFile, kEsto)),
                       {code});
    if (!q) return tx.status();
    if (!q->next()) return db::Result::failure(kDeletedMeanwhile);
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE CD = ? COLLATE FOLD").arg(tx.table(kCompositionFile, "PRIMA")), {code});
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE cd = ? COLLATE FOLD").arg(tx.table(kDetailFile, "deta")), {code});
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE CODIGO = ? COLLATE FOLD").arg(tx.table(kProductFile, kEsto)), {code});
    return tx.commit();
}

QString firstCode(QString* error)
{
    return firstText(QStringLiteral("SELECT CODIGO FROM ESTO ORDER BY CODIGO COLLATE FOLD LIMIT 1"), {}, error);
}
QString lastCode(QString* error)
{
    return firstText(QStringLiteral("SELECT CODIGO FROM ESTO ORDER BY CODIGO COLLATE FOLD DESC LIMIT 1"), {}, error);
}
// The given code need not exist: the nearest stored code below it is returned, so navigation still
// works from a code just typed or deleted. The comparison and the ordering must use the same
// collation, here and in codeAfter, or steps could skip products.
QString codeBefore(const QString& code, QString* error)
{
    return firstText(QStringLiteral("SELECT CODIGO FROM ESTO WHERE CODIGO < ? COLLATE FOLD "
                                    "ORDER BY CODIGO COLLATE FOLD DESC LIMIT 1"),
                     {code}, error);
}
QString codeAfter(const QString& code, QString* error)
{
    return firstText(QStringLiteral("SELECT CODIGO FROM ESTO WHERE CODIGO > ? COLLATE FOLD "
                                    "ORDER BY CODIGO COLLATE FOLD LIMIT 1"),
                     {code}, error);
}

// A failed read gives an empty text and therefore 0, the same as an empty table.
int productCount() { return firstText(QStringLiteral("SELECT COUNT(*) FROM ESTO")).toInt(); }

// The two lists run in parallel: entry i of each belongs to the same product, so a caller must not
// sort or filter one alone. The code breaks ties between equal descriptions. Both stay empty when
// the file cannot be opened or the query fails.
CodeAndDescription productLists()
{
    CodeAndDescription out;
    const QSqlDatabase conn = db::connection(kProductFile);
    if (!conn.isValid()) return out;
    db::Query q(conn, QStringLiteral("SELECT CODIGO, E5 FROM ESTO ORDER BY E5 COLLATE FOLD, CODIGO"));
    if (!q.exec()) return out;
    while (q.next()) {
        out.codes << q.str(0);
        out.descriptions << q.str(1);
    }
    return out;
}

// Uses the same order as firstCode and codeAfter, so a position in this list agrees with stepping
// through the products.
QStringList codesInOrder()
{
    QStringList out;
    const QSqlDatabase conn = db::connection(kProductFile);
    if (!conn.isValid()) return out;
    db::Query q(conn, QStringLiteral("SELECT CODIGO FROM ESTO ORDER BY CODIGO COLLATE FOLD"));
    if (!q.exec()) return out;
    while (q.next()) out << q.str(0);
    return out;
}

QStringList detailNames()
{
    QStringList out;
    const auto rows = db::selectRows(kDetailFile, QStringLiteral("SELECT a1 FROM deta GROUP BY a1 ORDER BY a1"));
    if (rows)
        for (const auto& r : *rows) out << db::text(r, "a1");
    return out;
}

// With "000041" as the greatest code the result is "000042"; with no code at all it is "000001".
QString codeAfterGreatest(const QString& greatest)
{
    return fmt::pad(greatest.isEmpty() ? 1 : db::leadingNumber(greatest) + 1, 6);
}

// Only proposes a code and reserves nothing, so two stations can be offered the same one.
// saveProduct settles that by moving an unchanged proposal on to the next key. A failed read also
// gives "000001", which the save checks again before it writes.
QString nextAutomaticCode()
{
    db::Transaction tx(kProductFile, false);
    const QString code = db::nextKey(tx, kProductFile, kEsto, QStringLiteral("CODIGO"), 6);
    return tx.ok() && !code.isEmpty() ? code : QStringLiteral("000001");
}

QString codeMode(QString* error)
{
    return db::selectText(kCodeModeFile, QStringLiteral("SELECT tr FROM tr ORDER BY tr LIMIT 1"), {}, error);
}

// Changes the row codeMode reads, chosen by the same ordering, or inserts one when the table is
// empty. The table is addressed by its value, having no key in these statements, so rows holding
// that same value change together.
db::Result setCodeMode(const QString& mode)
{
    db::Transaction tx(kCodeModeFile);
    if (!tx.ok()) return tx.status();
    const QString t = tx.table(kCodeModeFile, QStringLiteral("tr"));
    auto q = tx.select(QStringLiteral("SELECT tr FROM %1 ORDER BY tr LIMIT 1").arg(t));
    if (!q) return tx.status();
    if (q->next()) {
        const QVariant current = q->value(0);
        // In SQL, "tr = NULL" matches no row, so a null mode needs its own statement; the general
        // UPDATE would leave it unchanged.
        if (current.isNull()) tx.exec(QStringLiteral("UPDATE %1 SET tr = ? WHERE tr IS NULL").arg(t), {mode});
        else tx.exec(QStringLiteral("UPDATE %1 SET tr = ? WHERE tr = ?").arg(t), {mode, current});
    } else {
        tx.exec(QStringLiteral("INSERT INTO %1 (tr) VALUES (?)").arg(t), {mode});
    }
    return tx.commit();
}

namespace {
// Like findBy, an empty value finds nothing and the lowest code wins. The cost is returned as
// screen text, such as "1.234,50", and is empty when none is stored.
std::optional<ComponentInfo> componentWhere(const QString& field, const QString& value, QString* error)
{
    if (value.isEmpty()) return std::nullopt;
    const auto rows = db::selectRows(kProductFile,
                                     QStringLiteral("SELECT CODIGO, E5, E6, E8 FROM ESTO WHERE %1 = ? COLLATE FOLD "
                                                    "ORDER BY CODIGO COLLATE FOLD LIMIT 1")
                                         .arg(field),
                                     {value}, error);
    if (!rows || rows->isEmpty()) return std::nullopt;
    const QVariantMap& r = rows->first();
    return ComponentInfo{db::text(r, "CODIGO"), db::text(r, "E5"), db::text(r, "E6"), storedToText("E8", r.value("E8"))};
}
} // namespace

std::optional<ComponentInfo> componentByCode(const QString& code, QString* error)
{
    return componentWhere(esto::code, code, error);
}
std::optional<ComponentInfo> componentByDescription(const QString& d, QString* error)
{
    return componentWhere(esto::description, d, error);
}

QString companyName() { return shell::company().nome; }

QString photoPath(const QString& name)
{
    const QString file = QFileInfo(name.trimmed()).fileName();
    // "." and ".." pass through fileName() unchanged and would name the photo folder itself or its
    // parent, so they count as no photo.
    if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String("..")) return {};
    return QDir(datafolder::file(QStringLiteral("fotos"))).filePath(file);
}

// The picture keeps its own file name, so importing another one with the same name replaces the
// first for every product that refers to it.
QString importPhoto(const QString& sourcePath)
{
    const QString name = QFileInfo(sourcePath).fileName().trimmed();
    if (name.isEmpty() || !QFileInfo::exists(sourcePath)) return {};
    const QString folder = datafolder::file(QStringLiteral("fotos"));
    if (!QDir().mkpath(folder)) return {};
    const QString target = QDir(folder).filePath(name);
    // The chosen picture is already the one in the photo folder. Going on would only copy the file
    // over itself. A target that does not exist has an empty canonical path and so never equals
    // the source, which was checked to exist.
    if (QFileInfo(target).canonicalFilePath() == QFileInfo(sourcePath).canonicalFilePath()) return name;
    // Copy to a temporary name first, so a failed copy never leaves the old photo destroyed.
    const QString temp = target + QStringLiteral(".novo");
    // QFile::copy does not overwrite, so a temporary file left by an interrupted import would make
    // every later import of that name fail.
    QFile::remove(temp);
    if (!QFile::copy(sourcePath, temp)) return {};
    // QFile::rename does not overwrite either, so the old photo has to go first. By now the new
    // picture is fully copied beside it.
    QFile::remove(target);
    if (!QFile::rename(temp, target)) {
        QFile::remove(temp);
        return {};
    }
    return name;
}

} // namespace products
