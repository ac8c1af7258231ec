/*
 * Numbers, stores, reads, deletes and lists receipts. A save settles the number inside its
 * transaction, adds the row and reads it back as a snapshot; a later deletion compares that
 * snapshot, or the one from readReceipt, with the row as it then stands. Snapshots are built over
 * the same columns in both paths, which is what makes them comparable. No function updates a
 * stored receipt.
 */
#include "documents/core/receipt.h"

#include "common/dates.h"
#include "common/db.h"
#include "common/format.h"
#include "documents/core/paperwords.h"
#include "documents/core/papers.h"

namespace documents {

namespace {

const QString kCode = QStringLiteral("CODIGO");
constexpr int kWidth = 5;

// The snapshot covers the text columns plus date, amount and words. The issuer columns R15 to R21
// are outside it, so a difference there does not stop a deletion.
QStringList shownColumns()
{
    return receiptTextColumns() + QStringList{QStringLiteral("R4"), QStringLiteral("R9"), QStringLiteral("R10")};
}

std::optional<std::optional<db::Snapshot>> readSnapshot(db::Transaction& tx, const QString& number)
{
    return db::rowSnapshot(tx, kReceiptFile, kReceiptTable, kCode, number, shownColumns());
}

} // namespace

const QStringList& receiptTextColumns()
{
    static const QStringList c{"R2", "R3", "R5", "R6", "R7", "R8", "R11", "R12", "R13"};
    return c;
}

QString proposedReceiptNumber(QString* error)
{
    db::Transaction tx(kReceiptFile, false);
    // An empty number stands for failure, whether the transaction did not open or the next key
    // could not be read; the general message is used when storage gives none.
    const QString n = tx.ok() ? db::nextKey(tx, kReceiptFile, kReceiptTable, kCode, kWidth) : QString();
    if (n.isEmpty() && error) *error = tx.error().isEmpty() ? QString::fromUtf8(db::kNotDone) : tx.error();
    return n;
}

// " 12 " becomes "00012" and "123456" stays whole, while "12a" or a blank text comes back exactly
// as typed, spaces included.
QString receiptNumberText(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) return typed;
    for (QChar c : t)
        if (!fmt::isAsciiDigit(c)) return typed;
    return t.size() >= kWidth ? t : t.rightJustified(kWidth, QLatin1Char('0'));
}

db::Read<std::optional<ReceiptDocument>> readReceipt(const QString& number)
{
    using R = db::Read<std::optional<ReceiptDocument>>;
    db::Transaction tx(kReceiptFile, false);
    auto row = db::rowByKey(tx, kReceiptFile, kReceiptTable, kCode, number);
    if (!row) return R::failure(tx.error());
    // The outer optional tells a failed read, the inner one a number that is not stored.
    if (!*row) return R::of(std::nullopt);
    const QVariantMap& r = **row;
    ReceiptDocument d;
    for (const QString& c : receiptTextColumns()) d.fields[c] = db::text(r, c);
    d.fields["R4"] = dates::isoToDisplay(db::text(r, "R4"));
    // A null amount shows as an empty text, which keeps it apart from a stored zero, shown as
    // "0,00" or the like by the format.
    d.fields["R9"] = r.value("R9").isNull() ? QString() : fmt::number(Money::fromVariant(r.value("R9")), "#,##0.00");
    d.fields["R10"] = db::text(r, "R10");
    d.snapshot = db::Snapshot::fromRow(number, r, shownColumns());
    return R::of(d);
}

// Either adds a new row or refuses; what happens when the number is already stored depends on
// proposal. The caller learns of a renumbering from takenNumber and of a refusal from
// alreadyStored, which leaves result without a failure message.
ReceiptSave saveReceipt(const Receipt& receipt, bool proposal)
{
    ReceiptSave out;
    if (receipt.amount && receipt.amount->outOfRange()) {
        out.result = db::Result::failure(QString::fromUtf8(kOutOfRangeMessage));
        return out;
    }
    db::Transaction tx(kReceiptFile);
    QString number = receipt.number;
    auto stored = db::rowByKey(tx, kReceiptFile, kReceiptTable, kCode, number);
    if (!stored) {
        out.result = tx.status();
        return out;
    }
    if (*stored) {
        if (!proposal) {
            out.alreadyStored = true;
            return out;
        }
        // Another station stored the number this screen proposed: the receipt takes the next one.
        out.takenNumber = number;
        // Taken inside the writing transaction, unlike the number first proposed: if "00012" was
        // proposed and is now the greatest stored, this gives "00013".
        number = db::nextKey(tx, kReceiptFile, kReceiptTable, kCode, kWidth);
        if (number.isEmpty()) {
            out.result = tx.status();
            return out;
        }
    }
    QVariantMap row;
    for (const QString& c : receiptTextColumns()) row[c] = receipt.texts.value(c);
    for (auto it = receipt.issuer.constBegin(); it != receipt.issuer.constEnd(); ++it) row[it.key()] = it.value();
    // The date, amount, words and number are set after the texts and issuer fields, so they win
    // over any entry of the same name. A missing date or amount is stored as null, not as an empty
    // text or zero.
    row["R4"] = receipt.date.isValid() ? dates::bind(receipt.date) : QVariant();
    row["R9"] = receipt.amount ? receipt.amount->toVariant() : QVariant();
    out.words = receipt.amount ? wrappedAmountWords(*receipt.amount, WordsWrap::Receipt) : QString();
    row["R10"] = out.words;
    row[kCode] = number;
    db::insertRow(tx, kReceiptFile, kReceiptTable, row);
    // Read back before the commit, while the transaction is still open, so the snapshot holds this
    // row as stored and no other station's later change.
    auto now = readSnapshot(tx, number);
    const db::Result r = tx.commit();
    if (!r || !now || !*now) {
        out.result = r ? db::Result::failure(QString::fromUtf8(db::kNotDone)) : r;
        // With no receipt to report, the renumbering must not be announced either.
        out.takenNumber.clear();
        return out;
    }
    out.number = number;
    out.snapshot = **now;
    return out;
}

db::WriteOutcome deleteReceipt(const db::Snapshot& loaded)
{
    db::Transaction tx(kReceiptFile);
    auto now = readSnapshot(tx, loaded.key);
    if (!now) return db::WriteOutcome::failed(tx.status());
    // Checked with overwrite false, inside the transaction that deletes, so a row changed or
    // removed since it was loaded is left alone.
    const db::Stale s = db::staleness(&loaded, *now, false);
    if (s != db::Stale::No) return db::WriteOutcome::staleAs(s);
    db::deleteRows(tx, kReceiptFile, kReceiptTable, kCode, loaded.key);
    const db::Result r = tx.commit();
    return r ? db::WriteOutcome::written(loaded.key) : db::WriteOutcome::failed(r);
}

std::optional<QMap<QString, QString>> receiptPayerFill(const QString& name, QString* error)
{
    const auto row = customerNamed(name, error);
    if (!row) return std::nullopt;
    const QVariantMap& c = *row;
    QMap<QString, QString> f;
    f["R5"] = db::text(c, "A9");
    f["R6"] = db::text(c, "A11");
    f["R7"] = db::text(c, "A12");
    f["R8"] = db::text(c, "A13");
    // The CPF, when there is one, wins over the CNPJ.
    f["R3"] = db::text(c, "A24").isEmpty() ? db::text(c, "A23") : db::text(c, "A24");
    // Only a text of 11 characters is formatted as a CPF; any other keeps its stored form.
    if (f["R3"].size() == 11) f["R3"] = fmt::formatCpf(f["R3"]);
    return f;
}

db::Read<ReceiptList> listReceipts(const QDate& from, const QDate& to, const QString& payer)
{
    using R = db::Read<ReceiptList>;
    // Both end dates are included. A receipt stored without a date has a null R4, which satisfies
    // neither comparison, so it is never listed.
    QString sql = QStringLiteral("SELECT CODIGO, R2, R4, R9, R13 FROM RECI WHERE R4 >= ? AND R4 <= ?");
    QVariantList params{dates::bind(from), dates::bind(to)};
    // An empty payer means no filter, not receipts with an empty name.
    if (!payer.isEmpty()) {
        sql += QStringLiteral(" AND R2 = ?");
        params << payer;
    }
    sql += QStringLiteral(" ORDER BY R4, CODIGO");
    QString error;
    const auto rows = db::selectRows(kReceiptFile, sql, params, &error);
    if (!rows) return R::failure(error);
    ReceiptList out;
    for (const QVariantMap& r : *rows) {
        ReceiptRow row{dates::fromIso(db::text(r, "R4")), db::text(r, "R2"), db::text(r, "CODIGO"), std::nullopt,
                       db::text(r, "R13")};
        // A row without an amount is still listed, with amount left unset, and adds nothing:
        // amounts of 100, none and 50 give three rows and a total of 150.
        if (!r.value("R9").isNull()) {
            row.amount = Money::fromVariant(r.value("R9"));
            out.total += *row.amount;
        }
        out.rows << row;
    }
    return R::of(out);
}

} // namespace documents
