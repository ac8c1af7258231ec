/*
 * Moves label data between typed texts and small database files: price labels, a register of
 * numbered labels and shipping labels. Plain reads go through db::selectRows, and a failed one
 * gives nullopt or empty texts, with the cause left to *error. Writes run inside a
 * db::Transaction, and the result of its commit is what reaches the caller. The margin row and the
 * sender row are found by taking the first row in the order of their first column, so the function
 * that reads such a row and the one that writes it must keep the same ORDER BY.
 */
#include "products/core/labels.h"
#include "products/core/movement.h"
#include "products/core/product.h"

#include "registries/core/customer.h"

#include "common/core/instance.h"
#include "common/db.h"
#include "common/format.h"
#include "common/money.h"

namespace products {

namespace {
const QString kBarra = QStringLiteral("BARRA");
const QString kMargem = QStringLiteral("MARGEM");
const QString kEtique = QStringLiteral("ETIQUE");
const QString kEti = QStringLiteral("ETI");

// Accepts the digits 0 to 9 alone, so a sign, a blank or a decimal mark makes the text no number;
// an empty text is refused before the loop could let it pass.
bool isDigits(const QString& t)
{
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c < '0' || c > '9') return false;
    return true;
}
} // namespace

int labelsOf(const QString& typed)
{
    const auto m = Money::parse(typed.trimmed());
    return m ? labelCount(m->toDouble()) : 0;
}

QString settledLabelCount(const QString& typed)
{
    return typed.trimmed().isEmpty() || !Money::parse(typed.trimmed()) ? QStringLiteral("00") : typed;
}

QString labelPrice(const QString& typed)
{
    if (typed.trimmed().isEmpty()) return typed;
    const auto m = Money::parse(typed.trimmed());
    return m ? fmt::number(*m, QStringLiteral("###,##0.00")) : typed;
}

LabelsAdded addPriceLabels(const LabelRequest& r)
{
    LabelsAdded out;
    if (r.code.isEmpty() || r.description.isEmpty()) return out;
    // The count is settled before the transaction is opened, so a request that asks for no labels
    // touches no file and leaves added at 0.
    const int n = labelsOf(r.count);
    if (n == 0) return out;
    db::Transaction tx(kLabelFile);
    const QString sql = QStringLiteral("INSERT INTO %1 (CODIGO, DES, VALOR, NOME) VALUES (?, ?, ?, ?)").arg(tx.table(kBarra));
    // The asterisks become part of the stored code: "123" is stored as "*123*", and pendingLabels
    // hands it back that way.
    const QVariantList row{'*' + r.code + '*', r.description, r.price, r.shopName};
    // The row is the same for every label, so a count of 3 inserts it three times; the loop ends
    // at the first insert that fails.
    for (int i = 0; i < n && tx.ok(); ++i) tx.exec(sql, row, QStringLiteral("inclusão de etiqueta"));
    out.result = tx.commit();
    // Set only after a successful commit, so the rows of a failed transaction are not reported as
    // added.
    if (out.result.ok) out.added = n;
    return out;
}

db::Result clearPriceLabels()
{
    db::Transaction tx({kLabelFile, kLabelCopyFile});
    db::emptyTable(tx, kLabelFile, kBarra);
    db::emptyTable(tx, kLabelCopyFile, kBarra);
    return tx.commit();
}

std::optional<QList<PendingLabel>> pendingLabels(QString* error)
{
    const auto rows = db::selectRows(kLabelFile, QStringLiteral("SELECT CODIGO, DES, VALOR FROM BARRA ORDER BY CONTA"), {}, error);
    // A failed read is nullopt, which the caller can tell from the empty list of a table without
    // labels.
    if (!rows) return std::nullopt;
    QList<PendingLabel> out;
    out.reserve(rows->size());
    for (const QVariantMap& r : *rows)
        out.append({db::text(r, "CODIGO"), db::text(r, "DES"), db::text(r, "VALOR")});
    return out;
}

std::optional<LabelProduct> labelProduct(const QString& code, QString* error)
{
    // An empty code ends here without a read and without setting *error, so to the caller it looks
    // like a product that was not found.
    if (code.isEmpty()) return std::nullopt;
    const auto rows = db::selectRows(kProductFile, QStringLiteral("SELECT E5, E22 FROM ESTO WHERE CODIGO = ? COLLATE FOLD"),
                                     {code}, error);
    if (!rows || rows->isEmpty()) return std::nullopt;
    return LabelProduct{db::text(rows->first(), "E5"), storedToText(QStringLiteral("E22"), rows->first().value("E22"))};
}

LabelMargins labelMargins(QString* error)
{
    // Takes the same row that saveLabelMargin updates; without a row, or after a failed read, the
    // three margins are empty texts.
    const auto rows = db::selectRows(kMarginFile, QStringLiteral("SELECT M1, M2, M3 FROM MARGEM ORDER BY M1 LIMIT 1"), {}, error);
    if (!rows || rows->isEmpty()) return {};
    const QVariantMap& r = rows->first();
    return {db::text(r, "M1"), db::text(r, "M2"), db::text(r, "M3")};
}

db::Result saveLabelMargin(const QString& field, const QString& value)
{
    // A column name cannot be bound as a parameter and is put into the SQL text below, so nothing
    // but these three names may pass.
    if (field != QLatin1String("M1") && field != QLatin1String("M2") && field != QLatin1String("M3"))
        return db::Result::failure(QString::fromLatin1(db::kNotDone));
    db::Transaction tx(kMarginFile);
    // The one row, as the screen read it: the first in the order of M1.
    tx.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = (SELECT rowid FROM %1 ORDER BY M1 LIMIT 1)")
                .arg(tx.table(kMargem), field),
            {value}, QStringLiteral("gravação da margem"));
    return tx.commit();
}

QString sheetLayout(LabelSheet s)
{
    switch (s) {
    case LabelSheet::Plain60: return QStringLiteral("BARRA");
    case LabelSheet::Bars60: return QStringLiteral("BAx1");
    case LabelSheet::Plain30: return QStringLiteral("BAx");
    case LabelSheet::Bars30: return QStringLiteral("BAxx");
    }
    return {};
}

printerport::Document portLabelLine(const QString& code, const QString& price)
{
    const QString p = labelPrice(price);
    printerport::Document d;
    d.line(printerport::Line().at(7, code).at(38, p).at(49, code).at(81, p).at(92, code).at(123, p));
    d.line(QStringLiteral(" "));
    return d;
}

// ---------------------------------------------------------------- numbered labels

std::optional<QList<NumberedLabel>> numberedLabels(const QString& prefix, const QString& after, int count, QString* error)
{
    // A prefix range on the number's own index; a typed "%" or "_" is plain text here.
    QStringList where;
    QVariantList params;
    if (!prefix.isEmpty()) {
        where << QStringLiteral("NOME >= ?") << QStringLiteral("NOME < ?");
        // U+FFFF closes the range after the texts that begin with the prefix: "12" takes in "12",
        // "120" and "1299" but not "13".
        params << prefix << prefix + QChar(0xFFFF);
    }
    if (!after.isEmpty()) {
        where << QStringLiteral("NOME > ?");
        // Strictly greater, so passing the last number of one page starts the next page at the
        // label that follows it.
        params << after;
    }
    params << count;
    const QString sql = QStringLiteral("SELECT CODIGO, DES, CONTA, NOME FROM BARRA%1 ORDER BY NOME LIMIT ?")
                            .arg(where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")));
    const auto rows = db::selectRows(kNumberedLabelFile, sql, params, error);
    if (!rows) return std::nullopt;
    QList<NumberedLabel> out;
    for (const QVariantMap& r : *rows)
        out.append({db::text(r, "CODIGO"), db::text(r, "DES"), db::text(r, "CONTA"), db::text(r, "NOME")});
    return out;
}

QString paddedLabelNumber(const QString& number)
{
    // "123" becomes "0000123"; a number of seven digits or more, an empty text and a text such as
    // "12A" come back unchanged.
    return isDigits(number) && number.size() < 7 ? number.rightJustified(7, QLatin1Char('0')) : number;
}

db::Result padLabelNumbers()
{
    db::Transaction tx(kNumberedLabelFile);
    // Only numbers shorter than seven characters can change.
    auto q = tx.select(QStringLiteral("SELECT rowid, NOME FROM %1 WHERE length(NOME) < 7").arg(tx.table(kBarra)), {},
                       QStringLiteral("leitura das etiquetas"));
    // The changes are gathered first and written after the reading loop has ended, so the query
    // does not walk over rows that are being updated.
    QList<QPair<qint64, QString>> changes;
    if (q) {
        while (q->next()) {
            const QString n = q->str(1);
            const QString padded = paddedLabelNumber(n);
            if (padded != n) changes.append({q->value(0).toLongLong(), padded});
        }
    }
    const QString sql = QStringLiteral("UPDATE %1 SET NOME = ? WHERE rowid = ?").arg(tx.table(kBarra));
    for (const auto& c : changes) {
        if (!tx.ok()) break;
        tx.exec(sql, {c.second, c.first}, QStringLiteral("atualização das etiquetas"));
    }
    return tx.commit();
}

// ---------------------------------------------------------------- shipping labels

Sender loadSender(QString* error)
{
    Sender s;
    const auto rows = db::selectRows(kSenderFile, QStringLiteral("SELECT A1, A2, A3, A4 FROM ETIQUE ORDER BY A1 LIMIT 1"), {}, error);
    // With no stored row, or after a failed read, the sender is four empty lines.
    if (!rows || rows->isEmpty()) return s;
    for (int i = 0; i < 4; ++i) s.lines[i] = db::text(rows->first(), QStringLiteral("A%1").arg(i + 1));
    return s;
}

std::optional<RecipientAddress> recipientAddress(const QString& name, QString* error)
{
    if (name.isEmpty()) return std::nullopt;
    const auto rows = db::selectRows(QString::fromLatin1(registries::kCustomerFile),
                                     QStringLiteral("SELECT A9, A10, A11, A12, A13, A14 FROM CADA WHERE A1 = ? COLLATE FOLD "
                                                    "ORDER BY A1 COLLATE FOLD LIMIT 1"),
                                     {name}, error);
    if (!rows || rows->isEmpty()) return std::nullopt;
    const QVariantMap& r = rows->first();
    return RecipientAddress{db::text(r, "A9") + ' ' + db::text(r, "A10") + ' ' + db::text(r, "A11"),
                            db::text(r, "A12") + ' ' + db::text(r, "A13"), db::text(r, "A14")};
}

db::Result writeShippingLabel(const ShippingLabel& l, bool rememberSender)
{
    QStringList files{kShippingFile};
    if (rememberSender) files << kSenderFile;
    db::Transaction tx(files);
    if (rememberSender) {
        const QString t = tx.table(kSenderFile, kEtique);
        const QVariantList lines{l.r1, l.r2, l.r3, l.r4};
        auto q = tx.select(QStringLiteral("SELECT rowid FROM %1 ORDER BY A1 LIMIT 1").arg(t), {}, QStringLiteral("leitura do remetente"));
        // There are three cases: a row that exists is updated by its rowid, an empty table gets an
        // insert, and a failed select does neither, so a read error is not mistaken for a missing
        // row.
        if (q && q->next()) {
            const qint64 id = q->value(0).toLongLong();
            tx.exec(QStringLiteral("UPDATE %1 SET A1 = ?, A2 = ?, A3 = ?, A4 = ? WHERE rowid = ?").arg(t),
                    lines + QVariantList{id}, QStringLiteral("gravação do remetente"));
        } else if (q) {
            // The installation's row is missing: the sender is kept all the same.
            tx.exec(QStringLiteral("INSERT INTO %1 (A1, A2, A3, A4) VALUES (?, ?, ?, ?)").arg(t), lines,
                    QStringLiteral("gravação do remetente"));
        }
    }
    // The label row is this station's work row; the tag rows of the orders carry no station.
    workrows::empty(tx, kShippingFile, kEti);
    // Has to follow the emptying above: in the other order the new label would be removed together
    // with the old one.
    workrows::add(tx, kShippingFile, kEti,
                  {{"R1", l.r1}, {"R2", l.r2}, {"R3", l.r3}, {"R4", l.r4}, {"R9", l.r9}, {"R10", l.r10}});
    return tx.commit();
}

} // namespace products
