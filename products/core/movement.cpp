/*
 * Stores, reads back and undoes stock movement documents, and lists them with their lines and
 * totals. Saving checks and parses the whole document first, then does all its writing in one
 * transaction whose commit decides the outcome. Deletion goes by CODIGO: both multi-line deletes
 * pass their codes to one helper, which removes the numbered labels and then reverses the stock
 * and deletes the rows, while a single-line delete uses only that last step. Save and reversal
 * share one sign rule for the type, so that a reversal mirrors what was saved. The listings read
 * outside any transaction and share one condition builder.
 */
#include "products/core/movement.h"
#include "products/core/pricechain.h"
#include "products/core/product.h"
#include "products/core/stock.h"

#include "shell/core/picklists.h"

#include "common/dates.h"
#include "common/format.h"

#include <cmath>

namespace products {

namespace {

const QString kMovi = QStringLiteral("MOVI");
const QString kBarra = QStringLiteral("BARRA");

// A quantity typed or shown, kept to four places.
std::optional<double> parseQuantity(const QString& text)
{
    const auto m = Money::parse(text.trimmed());
    if (!m) return std::nullopt;
    return m->toDouble();
}

std::optional<Money> parseAmount(const QString& text) { return Money::parse(text.trimmed()); }

QString amountText(const QVariant& stored) { return fmt::number(Money::fromVariant(stored), QStringLiteral("###,###.00")); }

// The stock effect of a stored row of this type: entries add, exits take out, others nothing.
double stockSign(const QString& type)
{
    // The type is compared as exact text, so a type in another case or spelling counts as no stock
    // effect. Saving multiplies by this sign and reverseAndDelete by its negative: a change here
    // also changes how rows already stored are reversed.
    if (type == kEntryType) return 1;
    if (type == kExitType) return -1;
    return 0;
}

} // namespace

// saveMovement stores this key in CONTA of the numbered labels and labelDocument hands it back, so
// a new format would not match the labels already stored.
QString labelKey(const QString& number, const QString& supplier) { return number + '-' + supplier.left(50); }

int labelCount(double quantity)
{
    // Written as a negated comparison so that NaN also gives 0; a plain quantity < 1 would let it
    // through. The 1e9 cap below keeps the conversion to int in range.
    if (!(quantity >= 1)) return 0;
    return int(std::min(std::trunc(quantity), 1e9));
}

// Going through Money rounds to four places, which drops the binary noise of a double before it is
// shown.
QString quantityText(double quantity) { return plainAmount(Money::fromDouble(quantity)); }

Money lineSubtotal(const Money& cost, double quantity) { return cost * quantity; }

MovementSaved saveMovement(const Movement& m)
{
    // Filled in as the save goes on. A refusal returns it as it stands, with the reason and a
    // failed result, and since every refusal comes before the CODIGO is taken, a refused save has
    // no code.
    MovementSaved out;
    auto refuse = [&out](SaveRefusal r, const QString& message) {
        out.refusal = r;
        out.result = db::Result::failure(message);
        return out;
    };
    if (m.lines.isEmpty()) return refuse(SaveRefusal::NoLines, kMovementNoLines);
    if (m.supplier.isEmpty()) return refuse(SaveRefusal::NoSupplier, kMovementNoSupplier);
    if (m.number.isEmpty()) return refuse(SaveRefusal::NoNumber, kMovementNoNumber);

    const QDate date = dates::fromDisplay(m.date);
    if (!date.isValid()) return refuse(SaveRefusal::None, QStringLiteral("Data inválida."));
    Money header[4];
    // The four arrays run in parallel, and header[0] to header[3] are later stored by position as
    // V1, V2, V3 and TTLL, so a change of order must be made in all of them and in the insert.
    const QString* headerTexts[4] = {&m.freight, &m.ipi, &m.icms, &m.total};
    static const char* const boxes[4] = {"V1", "V2", "V3", "TTLL"};
    static const char* const captions[4] = {"VLR. FRETE", "VLR. IPI", "VLR. ICMS", "TOTAL"};
    for (int i = 0; i < 4; ++i) {
        // An empty box is 0,00, as leaving it shows; text that is no number is refused, never 0.
        const auto v = headerTexts[i]->trimmed().isEmpty() ? std::optional<Money>(Money()) : parseAmount(*headerTexts[i]);
        if (!v) {
            out.field = QString::fromLatin1(boxes[i]);
            return refuse(SaveRefusal::BadAmount, QStringLiteral("Valor inválido: %1.").arg(QString::fromUtf8(captions[i])));
        }
        header[i] = *v;
    }
    struct Parsed { double quantity; Money cost, subtotal; };
    // Every line is parsed before the transaction opens, so one bad text refuses the document with
    // nothing written. An empty quantity, cost or subtotal gets no zero default here, unlike the
    // header boxes.
    QList<Parsed> parsed;
    for (int i = 0; i < m.lines.size(); ++i) {
        const MovementLine& l = m.lines[i];
        const auto q = parseQuantity(l.quantity);
        const auto c = parseAmount(l.unitCost);
        // The subtotal is stored as the line gives it; it is not worked out again from cost and
        // quantity.
        const auto s = parseAmount(l.subtotal);
        if (!q || !c || !s)
            return refuse(SaveRefusal::None, QStringLiteral("Linha %1 com quantidade ou valor inválido.").arg(i + 1));
        parsed.push_back({*q, *c, *s});
    }

    // Names the file of each table the steps below read or write, so that stock, rows, quotations
    // and labels are stored together or not at all.
    db::Transaction tx({kMovementFile, kProductFile, kQuoteFile, kNumberedLabelFile, kLabelCopyFile, kLabelFile});
    const QString movi = tx.table(kMovementFile, kMovi);
    const QString esto = tx.table(kProductFile, QStringLiteral("ESTO"));
    // Checked inside the transaction and before the key is taken. The comparison uses FOLD, as
    // loadMovement and deleteMovement do, so a document they would find counts as a duplicate.
    auto dup = tx.select(QStringLiteral("SELECT 1 FROM %1 WHERE A2 = ? COLLATE FOLD AND A3 = ? COLLATE FOLD LIMIT 1").arg(movi),
                         {m.supplier, m.number}, QStringLiteral("leitura de MOVI"), kMovementFile);
    if (dup && dup->next()) return refuse(SaveRefusal::Duplicate, kMovementDuplicate);

    out.code = db::nextKey(tx, kMovementFile, kMovi, QStringLiteral("CODIGO"), 10);
    const QString key = labelKey(m.number, m.supplier);
    const double sign = stockSign(m.type);
    // Declared outside the line loop so that the numbering runs on from one item line to the next.
    qint64 label = -1;   // the last label number taken
    for (int i = 0; i < m.lines.size() && tx.ok(); ++i) {
        const MovementLine& l = m.lines[i];
        const Parsed& p = parsed[i];
        QVariant group;
        auto g = tx.select(QStringLiteral("SELECT E26 FROM %1 WHERE CODIGO = ? COLLATE FOLD").arg(esto), {l.code},
                           QStringLiteral("leitura de ESTO"), kProductFile);
        // A code with no product still gets its row, with a null GRUPO and no stock change.
        if (g && g->next()) {
            group = g->value(0);
            if (sign != 0) changeStock(tx, l.code, sign * p.quantity);
        }
        // The header is repeated on each row, so the document can be read from any line left after
        // single-line deletions. LINHA counts from 1.
        db::insertRow(tx, kMovementFile, kMovi,
                      {{"CODIGO", out.code}, {"LINHA", i + 1}, {"A1", m.type}, {"A2", m.supplier}, {"A3", m.number},
                       {"A4", dates::bind(date)}, {"A5", p.quantity}, {"A6", l.code}, {"A7", l.description},
                       {"A8", p.cost.toVariant()}, {"A9", p.subtotal.toVariant()}, {"GRUPO", group},
                       {"A10", QString("")}, {"A11", m.street}, {"A12", QString("")}, {"A13", m.city},
                       {"A14", m.state}, {"A15", m.movementCode}, {"A23", QString("")}, {"A25", QString("")},
                       {"V1", header[0].toVariant()}, {"V2", header[1].toVariant()}, {"V3", header[2].toVariant()},
                       {"TTLL", header[3].toVariant()}});
        // Each line adds a quotation whatever the movement type, with the unit cost as its value
        // and the document number as its condition.
        Quotation q;
        q.productCode = l.code;
        q.product = l.description;
        q.supplier = m.supplier;
        q.contact = QStringLiteral(" ");
        q.delivery = QStringLiteral(" ");
        q.value = p.cost;
        q.condition = m.number;
        addQuotation(tx, q);

        if (l.labels != kLabelsYes) continue;
        const int n = labelCount(p.quantity);
        const QString framed = '*' + l.code + '*';
        for (int u = 0; u < n && tx.ok(); ++u) {
            // The table is asked for a key once per save, at the first label, and the rest are
            // counted in memory. It steps back by one because the number is raised before use: a
            // next key of 0000042 sets label to 41, and the labels become 0000042, 0000043 and so
            // on.
            if (label < 0) label = db::leadingNumber(db::nextKey(tx, kNumberedLabelFile, kBarra, QStringLiteral("NOME"), 7)) - 1;
            const QString number = fmt::pad(++label, 7);
            if (out.firstLabel.isEmpty()) out.firstLabel = number;
            out.lastLabel = number;
            db::insertRow(tx, kNumberedLabelFile, kBarra,
                          {{"CODIGO", framed}, {"DES", l.description}, {"CONTA", key}, {"NOME", number},
                           {"DOCUMENTO", out.code}});
            db::insertRow(tx, kLabelCopyFile, kBarra,
                          {{"CODIGO", framed}, {"VALOR", l.description}, {"CONTA", key}, {"NOME", number},
                           {"DOCUMENTO", out.code}});
        }
        // This table gets its own rows for the same labels: NOME counts from 0 within the line,
        // and CONTA is the bare document number instead of the label key.
        for (int u = 0; u < n && tx.ok(); ++u)
            db::insertRow(tx, kLabelFile, kBarra,
                          {{"CODIGO", framed}, {"DES", l.description}, {"CONTA", m.number}, {"NOME", QString::number(u)},
                           {"DOCUMENTO", out.code}});
    }
    out.result = tx.commit();
    // After a failed commit the code and label numbers belong to nothing stored, so they are
    // cleared before the caller can show or print them.
    if (!out.result) {
        out.code.clear();
        out.firstLabel.clear();
        out.lastLabel.clear();
    }
    return out;
}

std::optional<Movement> loadMovement(const QString& supplier, const QString& number, QString* error)
{
    // An empty number gives nullopt without touching *error, the same answer as a document that is
    // not there.
    if (number.isEmpty()) return std::nullopt;
    const auto rows = db::selectRows(
        kMovementFile,
        QStringLiteral("SELECT * FROM MOVI WHERE A2 = ? COLLATE FOLD AND A3 = ? COLLATE FOLD ORDER BY CODIGO, LINHA"),
        {supplier, number}, error);
    if (!rows || rows->isEmpty()) return std::nullopt;
    Movement m;
    // Each row overwrites the header fields, so the last row read decides them. Rows of several
    // CODIGOs may share supplier and number; their lines are joined, and codes keeps each CODIGO
    // once for deleteMovement(codes).
    for (const QVariantMap& r : *rows) {
        m.type = db::text(r, "A1");
        m.supplier = db::text(r, "A2");
        m.number = db::text(r, "A3");
        m.date = dates::toDisplay(dates::fromVariant(r.value("A4")));
        m.street = db::text(r, "A11");
        m.city = db::text(r, "A13");
        m.state = db::text(r, "A14");
        m.movementCode = db::text(r, "A15");
        m.freight = Money::fromVariant(r.value("V1")).toString();
        m.ipi = Money::fromVariant(r.value("V2")).toString();
        m.icms = Money::fromVariant(r.value("V3")).toString();
        m.total = Money::fromVariant(r.value("TTLL")).toString();
        if (!m.codes.contains(db::text(r, "CODIGO"))) m.codes << db::text(r, "CODIGO");
        m.lines.push_back({quantityText(r.value("A5").toDouble()), db::text(r, "A6"), db::text(r, "A7"),
                           amountText(r.value("A8")), amountText(r.value("A9")), QString()});
    }
    return m;
}

namespace {
// Reverses the stock of stored rows and deletes them: the rows selected by the condition.
bool reverseAndDelete(db::Transaction& tx, const QString& condition, const QVariantList& params, int* count)
{
    const QString movi = tx.table(kMovementFile, kMovi);
    auto rows = tx.select(QStringLiteral("SELECT A1, A5, A6 FROM %1 WHERE %2").arg(movi, condition), params,
                          QStringLiteral("leitura de MOVI"), kMovementFile);
    if (!rows) return false;
    struct Row { QString type; double quantity; QString code; };
    // The rows are gathered before the stock is touched, which also gives the count. It stays 0
    // when nothing matched, and callers use that to tell a missing row from a deleted one.
    QList<Row> found;
    while (rows->next()) found.push_back({rows->str(0), rows->value(1).toDouble(), rows->str(2)});
    *count = found.size();
    for (const Row& r : found) {
        // An entry of 5 gives back -5 and an exit of 5 gives +5. Only StockChange::Failed stops
        // the deletion; with other results the row is still deleted.
        const double sign = stockSign(r.type);
        if (sign != 0 && changeStock(tx, r.code, -sign * r.quantity) == StockChange::Failed) return false;
    }
    return tx.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(movi, condition), params,
                   QStringLiteral("exclusão em MOVI"), kMovementFile);
}
} // namespace

namespace {
// Deletes the documents of these codes; found counts the stored rows there were.
db::Result deleteCodes(db::Transaction& tx, const QStringList& codes, int* found)
{
    *found = 0;
    // The results of the single calls are not looked at; the outcome is read from tx.status()
    // after the loop.
    for (const QString& code : codes) {
        db::deleteRows(tx, kNumberedLabelFile, kBarra, QStringLiteral("DOCUMENTO"), code);
        db::deleteRows(tx, kLabelCopyFile, kBarra, QStringLiteral("DOCUMENTO"), code);
        int n = 0;
        reverseAndDelete(tx, QStringLiteral("CODIGO = ?"), {code}, &n);
        *found += n;
    }
    return tx.status();
}
} // namespace

db::Result deleteMovement(const QString& supplier, const QString& number)
{
    db::Transaction tx({kMovementFile, kProductFile, kNumberedLabelFile, kLabelCopyFile});
    // Supplier and number may match more than one CODIGO, and all of them are deleted together.
    auto codes = tx.select(
        QStringLiteral("SELECT DISTINCT CODIGO FROM %1 WHERE A2 = ? COLLATE FOLD AND A3 = ? COLLATE FOLD")
            .arg(tx.table(kMovementFile, kMovi)),
        {supplier, number}, QStringLiteral("leitura de MOVI"), kMovementFile);
    if (!codes) return tx.status();
    QStringList found;
    while (codes->next()) found << codes->str(0);
    if (found.isEmpty()) return db::Result::failure(kMovementNotFound);
    int n = 0;
    deleteCodes(tx, found, &n);
    return tx.commit();
}

db::Result deleteMovement(const QStringList& codes)
{
    if (codes.isEmpty()) return db::Result::failure(kMovementNotFound);
    db::Transaction tx({kMovementFile, kProductFile, kNumberedLabelFile, kLabelCopyFile});
    int n = 0;
    // On failure commit() is what hands the error back to the caller. When no row was found, the
    // return without a commit also drops the label deletions already issued for these codes.
    if (!deleteCodes(tx, codes, &n)) return tx.commit();
    // Nothing left of it: deleted elsewhere, and its stock already given back there.
    if (n == 0) return db::Result::failure(kMovementDeletedMeanwhile);
    return tx.commit();
}

db::Result deleteMovementLine(const QString& code, int line)
{
    // Only the movement and product files are opened: the labels printed for the line stay stored,
    // as they hang on the document and not on a line.
    db::Transaction tx({kMovementFile, kProductFile});
    int n = 0;
    if (!reverseAndDelete(tx, QStringLiteral("CODIGO = ? AND LINHA = ?"), {code, line}, &n)) return tx.commit();
    if (n == 0) return db::Result::failure(kLineNotFound);
    return tx.commit();
}

db::Result zeroAllStock()
{
    db::Transaction tx(kProductFile);
    // The rows in MOVI are left alone, so deleting an older document later still passes its
    // reversal to changeStock.
    tx.exec(QStringLiteral("UPDATE %1 SET E30 = 0").arg(tx.table(QStringLiteral("ESTO"))), {}, QStringLiteral("estoque"));
    return tx.commit();
}

db::Result updateProductCost(const QString& code, const Money& cost)
{
    db::Transaction tx(kProductFile);
    const QString esto = tx.table(QStringLiteral("ESTO"));
    auto r = tx.select(QStringLiteral("SELECT E20 FROM %1 WHERE CODIGO = ? COLLATE FOLD").arg(esto), {code});
    if (!r) return tx.status();
    if (!r->next()) return tx.commit();   // gone meanwhile: nothing to update
    // E20 is brought to four decimal places before the percentage is taken: a cost of 10,00 with
    // E20 at 44,7 gives 10,00 + 4,47 = 14,47. An empty E20 counts as 0 and leaves the price equal
    // to the cost.
    const Money price = cost + percentOf(cost, Money::fromDouble(r->value(0).toDouble()));
    tx.exec(QStringLiteral("UPDATE %1 SET E8 = ?, E19 = ?, E22 = ? WHERE CODIGO = ? COLLATE FOLD").arg(esto),
            {cost.toVariant(), cost.toVariant(), price.toVariant(), code}, QStringLiteral("custo"));
    return tx.commit();
}

QString nextLabelNumber()
{
    // The cast makes the maximum numeric; as text, "9" would sort above "10". Nothing is reserved
    // here: saveMovement takes its own number, so another save in between can use the one shown.
    const QString greatest =
        db::selectText(kNumberedLabelFile, QStringLiteral("SELECT MAX(CAST(NOME AS INTEGER)) FROM BARRA"));
    return db::keyAfter(greatest, 7);
}

std::optional<QString> labelDocument(const QString& number)
{
    if (number.isEmpty()) return std::nullopt;
    // NOME is matched as given, without padding, so the number must carry the leading zeros
    // saveMovement stores. A failed read also ends as nullopt.
    const auto rows = db::selectRows(kNumberedLabelFile, QStringLiteral("SELECT CONTA FROM BARRA WHERE NOME = ? LIMIT 1"),
                                     {number});
    if (!rows || rows->isEmpty()) return std::nullopt;
    return db::text(rows->first(), QStringLiteral("CONTA"));
}

QStringList documentNumbers()
{
    QStringList out;
    // Numbers that are equal under FOLD appear once. A failed read gives an empty list, with no
    // error to tell it from an empty table.
    const auto rows = db::selectRows(
        kMovementFile, QStringLiteral("SELECT DISTINCT A3 COLLATE FOLD AS A3 FROM MOVI WHERE A3 IS NOT NULL ORDER BY 1"));
    if (!rows) return out;
    out.reserve(rows->size());
    for (const QVariantMap& r : *rows) out << db::text(r, "A3");
    return out;
}

QStringList movementCodes() { return shell::pickList(kMovementCodeFile); }

QList<DocumentRow> listDocuments(const QString& movementCode, QString* error)
{
    QList<DocumentRow> out;
    // The header as its first stored line carries it: one line per document.
    QString sql = QStringLiteral("SELECT CODIGO, A1, A4, A3, A2, TTLL, A15 FROM MOVI WHERE (CODIGO, LINHA) IN "
                                 "(SELECT CODIGO, MIN(LINHA) FROM MOVI GROUP BY CODIGO)");
    QVariantList params;
    if (!movementCode.isEmpty()) {
        sql += QStringLiteral(" AND A15 = ?");
        params << movementCode;
    }
    sql += QStringLiteral(" ORDER BY A1, CODIGO");
    const auto rows = db::selectRows(kMovementFile, sql, params, error);
    if (!rows) return out;
    for (const QVariantMap& r : *rows)
        out.push_back({db::text(r, "CODIGO"), db::text(r, "A1"), dates::toDisplay(dates::fromVariant(r.value("A4"))),
                       db::text(r, "A3"), db::text(r, "A2"), amountText(r.value("TTLL")), db::text(r, "A15")});
    return out;
}

namespace {
// Returns a condition and appends the value for its placeholder, if it has one. Callers must put
// the condition ahead of their own placeholders and call this before adding their own values, or
// the bindings shift.
QString lineCondition(LineFilter filter, QVariantList& params, const QString& value)
{
    switch (filter) {
    case LineFilter::All: return QStringLiteral("1 = 1");
    case LineFilter::Supplier: params << value; return QStringLiteral("A2 = ? COLLATE FOLD");
    case LineFilter::Description: params << value; return QStringLiteral("A7 = ? COLLATE FOLD");
    }
    return QStringLiteral("1 = 0");
}
} // namespace

LineTotals lineTotals(LineFilter filter, const QString& value, QString* error)
{
    LineTotals t;
    QVariantList params;
    const QString cond = lineCondition(filter, params, value);
    // A8 holds raw units of a ten-thousandth, so dividing by 100 rounds each line to centavos
    // before the sum. A cost of 11,1111 x 2,5 is 277777,5 raw, rounded to 277800, or 27,78; three
    // such lines total 83,34, where rounding only the sum would give 83,33. COALESCE turns the
    // NULL sum of no rows into 0.
    const auto rows = db::selectRows(
        kMovementFile,
        QStringLiteral("SELECT COUNT(*) AS N, COALESCE(SUM(A5), 0) AS Q, COALESCE(SUM(ROUND(A8 * A5 / 100.0) * 100), 0) AS T FROM MOVI WHERE %1").arg(cond),
        params, error);
    // A failed read returns the same zeros as an empty listing; only *error tells them apart.
    if (!rows || rows->isEmpty()) return t;
    t.count = rows->first().value("N").toInt();
    t.quantity = Money::fromDouble(rows->first().value("Q").toDouble()).toDouble();
    t.total = Money::fromRaw(qint64(std::llround(rows->first().value("T").toDouble())));
    return t;
}

std::optional<QList<HistoryLine>> historyPage(LineFilter filter, const QString& value, qint64 afterId, int count,
                                              QString* error)
{
    QVariantList params;
    const QString cond = lineCondition(filter, params, value);
    // Bound in the order of the placeholders: the filter value if any, then the row id, then the
    // limit. Paging by rowid instead of an offset means that rows deleted between two pages do not
    // make the next page skip lines.
    params << afterId << count;
    const auto rows = db::selectRows(
        kMovementFile,
        QStringLiteral("SELECT rowid AS ID, CODIGO, LINHA, A2, A3, A4, A5, A7, A8 FROM MOVI WHERE %1 AND rowid > ? "
                       "ORDER BY rowid LIMIT ?")
            .arg(cond),
        params, error);
    if (!rows) return std::nullopt;
    QList<HistoryLine> out;
    out.reserve(rows->size());
    for (const QVariantMap& r : *rows) {
        HistoryLine h;
        // The caller passes the id of the last line back as afterId to get the next page.
        h.id = r.value("ID").toLongLong();
        h.code = db::text(r, "CODIGO");
        h.line = r.value("LINHA").toInt();
        h.date = dates::toDisplay(dates::fromVariant(r.value("A4")));
        h.product = db::text(r, "A7");
        h.supplier = db::text(r, "A2");
        h.quantity = quantityText(r.value("A5").toDouble());
        h.unitCost = amountText(r.value("A8"));
        h.number = db::text(r, "A3");
        out.push_back(h);
    }
    return out;
}

} // namespace products
