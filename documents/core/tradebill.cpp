/*
 * Keeps trade bills in the DP table under CODIGO. Reading gives display texts together with a
 * snapshot; saving and deleting compare that snapshot with the row as it stands, inside the
 * transaction that then changes it. The amount in words is built anew at each save and also serves
 * as the test of the amount. Beside this stand the fill from the customer record, the shaping of
 * the tax number and the list by due date.
 */
#include "documents/core/tradebill.h"

#include "common/dates.h"
#include "common/db.h"
#include "common/format.h"
#include "documents/core/paperwords.h"
#include "documents/core/papers.h"

namespace documents {

namespace {

// The columns compared by a save or deletion over a loaded bill: what the screen shows.
QStringList shownColumns()
{
    // These four need a conversion or are derived, so they stand apart from the text columns, but
    // they count in the comparison. The issuer's columns are not compared: a change there alone
    // does not make a bill stale.
    QStringList c{QStringLiteral("A2"), QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("A16")};
    return c + billTextColumns();
}

// Outer optional empty: the read failed and the transaction holds the reason. Inner one empty: no
// bill has the number.
std::optional<std::optional<db::Snapshot>> readSnapshot(db::Transaction& tx, const QString& number)
{
    return db::rowSnapshot(tx, kBillFile, kBillTable, QStringLiteral("CODIGO"), number, shownColumns());
}

// NULL gives blank text, so an amount that was not stored is not shown as zero.
QString moneyText(const QVariant& v)
{
    return v.isNull() ? QString() : fmt::number(Money::fromVariant(v), QStringLiteral("#,##0.00"));
}

} // namespace

const QStringList& billTextColumns()
{
    // Static, so the reference handed out stays valid while the program runs.
    static const QStringList c{"A3", "A6", "A7", "A8", "A9", "A10", "A11", "A12", "A13", "A14", "A15", "A17"};
    return c;
}

db::Read<std::optional<BillDocument>> readBill(const QString& number)
{
    using R = db::Read<std::optional<BillDocument>>;
    db::Transaction tx(kBillFile, false);
    auto row = db::rowByKey(tx, kBillFile, kBillTable, QStringLiteral("CODIGO"), number);
    // Two layers again: first a failed read, then a number without a bill. Past both tests the
    // double dereference below is valid.
    if (!row) return R::failure(tx.error());
    if (!*row) return R::of(std::nullopt);
    const QVariantMap& r = **row;
    BillDocument d;
    for (const QString& c : billTextColumns()) d.fields[c] = db::text(r, c);
    d.fields["A2"] = moneyText(r.value("A2"));
    d.fields["A4"] = moneyText(r.value("A4"));
    d.fields["A5"] = dates::isoToDisplay(db::text(r, "A5"));
    d.fields["A16"] = db::text(r, "A16");
    // Must use the same columns as readSnapshot, or the later comparison would set unlike rows
    // against each other.
    d.snapshot = db::Snapshot::fromRow(number, r, shownColumns());
    return R::of(d);
}

db::WriteOutcome saveBill(const Bill& bill, const db::Snapshot* loaded, bool overwrite)
{
    // Empty words mean the amount cannot go on a bill. The same text is stored in A16 below, so
    // words and figure come from one value.
    const QString words = wrappedAmountWords(bill.amount, WordsWrap::Bill);
    if (words.isEmpty()) return db::WriteOutcome::failed(db::Result::failure(kBillAmountInvalid));
    if (!bill.due.isValid()) return db::WriteOutcome::failed(db::Result::failure(kBillNoDueDate));
    if (bill.invoice && bill.invoice->outOfRange())
        return db::WriteOutcome::failed(db::Result::failure(QString::fromUtf8(kOutOfRangeMessage)));

    db::Transaction tx(kBillFile);
    // A snapshot of another number is ignored: a bill loaded as 15 and saved as 16 is written
    // under 16 without a comparison.
    if (loaded && loaded->key == bill.number) {
        auto now = readSnapshot(tx, bill.number);
        if (!now) return db::WriteOutcome::failed(tx.status());
        const db::Stale s = db::staleness(loaded, *now, overwrite);
        if (s != db::Stale::No) return db::WriteOutcome::staleAs(s);
    }
    QVariantMap row;
    for (const QString& c : billTextColumns()) row[c] = bill.texts.value(c);
    // The issuer's keys are used directly as column names and, coming after the texts, win over a
    // text with the same key.
    for (auto it = bill.issuer.constBegin(); it != bill.issuer.constEnd(); ++it) row[it.key()] = it.value();
    // With nullopt the column is left out of the row altogether instead of being set to NULL.
    if (bill.invoice) row["A2"] = bill.invoice->toVariant();
    row["A4"] = bill.amount.toVariant();
    row["A5"] = dates::bind(bill.due);
    row["A16"] = words;
    db::saveByKey(tx, kBillFile, kBillTable, QStringLiteral("CODIGO"), bill.number, row);
    const db::Result r = tx.commit();
    return r ? db::WriteOutcome::written(bill.number) : db::WriteOutcome::failed(r);
}

db::WriteOutcome deleteBill(const db::Snapshot& loaded)
{
    db::Transaction tx(kBillFile);
    auto now = readSnapshot(tx, loaded.key);
    if (!now) return db::WriteOutcome::failed(tx.status());
    // A deletion cannot be forced: a bill that no longer matches the loaded one is left in place.
    const db::Stale s = db::staleness(&loaded, *now, false);
    if (s != db::Stale::No) return db::WriteOutcome::staleAs(s);
    db::deleteRows(tx, kBillFile, kBillTable, QStringLiteral("CODIGO"), loaded.key);
    const db::Result r = tx.commit();
    return r ? db::WriteOutcome::written(loaded.key) : db::WriteOutcome::failed(r);
}

std::optional<QMap<QString, QString>> billCustomerFill(const QString& name, QString* error)
{
    const auto row = customerNamed(name, error);
    if (!row) return std::nullopt;
    const QVariantMap& c = *row;
    const QString four = QStringLiteral("    ");
    QMap<QString, QString> f;
    // Bill fields on the left, customer columns on the right; the same name does not mean the same
    // thing on both sides.
    f["A10"] = joinedPair(c, "A9", "A11", four);
    f["A11"] = joinedPair(c, "A12", "A13", four);
    f["A12"] = db::text(c, "A14");
    // Copies the bill's own A11, so it must come after that field is filled.
    f["A13"] = f["A11"];
    f["A14"] = db::text(c, "A23");
    f["A15"] = db::text(c, "A25");
    f["A17"] = db::text(c, "A4");
    // A24 steps in when A23 is empty. The length test comes afterwards so that it covers either
    // source: 11 characters get the CPF shape, while a CPF that already has its dots and dash is
    // 14 long and stays as it is.
    if (f["A14"].isEmpty()) f["A14"] = db::text(c, "A24");
    if (f["A14"].size() == 11) f["A14"] = fmt::formatCpf(f["A14"]);
    return f;
}

// Text too short for a CNPJ comes back untouched, punctuation included.
QString billTaxNumber(const QString& typed)
{
    // Counted in digits: a CPF already shown as 000.000.000-00 also has 14 characters, and
    // must not be cut into a CNPJ's shape.
    return fmt::stripChars(QStringLiteral(".,/-"), typed).size() >= 14 ? fmt::formatCnpj(typed) : typed;
}

db::Read<QList<BillRow>> listBills(const QDate& from, const QDate& to, const QString& customer)
{
    using R = db::Read<QList<BillRow>>;
    QString sql = QStringLiteral("SELECT CODIGO, A4, A5, A9 FROM DP WHERE A5 >= ? AND A5 <= ?");
    // Bound with the same function saveBill uses for A5, so the comparison is between like forms.
    QVariantList params{dates::bind(from), dates::bind(to)};
    if (!customer.isEmpty()) {
        sql += QStringLiteral(" AND A9 = ?");
        params << customer;
    }
    // The number settles the order of bills due on the same day.
    sql += QStringLiteral(" ORDER BY A5, CODIGO");
    QString error;
    const auto rows = db::selectRows(kBillFile, sql, params, &error);
    if (!rows) return R::failure(error);
    QList<BillRow> out;
    // Filled by position: customer and number are both texts, so swapping them would compile
    // unnoticed.
    for (const QVariantMap& r : *rows)
        out << BillRow{dates::fromIso(db::text(r, "A5")), db::text(r, "A9"), db::text(r, "CODIGO"),
                       Money::fromVariant(r.value("A4"))};
    return R::of(out);
}

} // namespace documents
