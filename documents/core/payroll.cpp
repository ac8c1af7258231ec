/*
 * Stores a payroll receipt as flat rows, one per line, that repeat the same header, totals and
 * company values, so a read takes the totals from the first row. A read also returns a snapshot of
 * the rows; saving and deleting read the rows again inside the transaction that writes, and
 * compare the two before touching anything. The running totals are worked out by helpers that
 * store nothing. The company lines live in a separate file with their own read and write.
 */
#include "documents/core/payroll.h"

#include "common/db.h"

namespace documents {

namespace {

const QString kTable = QStringLiteral("sala");

// Names the columns a snapshot covers: m1 to m23, then a1 to a3. A column left out here would not
// be part of the comparison, so a change another station made to it would go unnoticed.
QStringList storedColumns()
{
    QStringList c;
    for (int i = 1; i <= 23; ++i) c << QStringLiteral("m%1").arg(i);
    c << QStringLiteral("a1") << QStringLiteral("a2") << QStringLiteral("a3");
    return c;
}

// Puts the general message first and the storage detail, when there is one, on a second line.
db::Result notDone(const QString& detail)
{
    return db::Result::failure(detail.isEmpty() ? QString::fromUtf8(db::kNotDone)
                                                : QString::fromUtf8(db::kNotDone) + QStringLiteral("\n") + detail);
}

// The rows of a receipt in stored order, read inside tx; nullopt when the read failed.
std::optional<QList<QVariantMap>> receiptRows(db::Transaction& tx, const QString& where, const QString& value)
{
    // The condition goes into the SQL as text, so it must come from this code; the searched value
    // is bound. Ordering by rowid keeps the lines in the order they were inserted, which both the
    // screen and the snapshot comparison rely on.
    auto q = tx.select(QStringLiteral("SELECT * FROM sala WHERE %1 ORDER BY rowid").arg(where), {value},
                       QStringLiteral("leitura de recibo de salário"), kPayrollFile);
    if (!q) return std::nullopt;
    QList<QVariantMap> rows;
    while (q->next()) rows << q->row();
    return rows;
}

// Both the first read and the later check build their snapshot here, under the same "linhas" name
// and columns, so that two snapshots of unchanged rows match.
db::Snapshot snapshotOf(const QString& key, const QList<QVariantMap>& rows)
{
    db::Snapshot s;
    s.key = key;
    s.addLines(QStringLiteral("linhas"), rows, storedColumns());
    return s;
}

// The receipt stored under a code now, as a snapshot: nullopt when the read failed, an empty
// optional inside when none is stored.
std::optional<std::optional<db::Snapshot>> storedSnapshot(db::Transaction& tx, const QString& code)
{
    const auto rows = receiptRows(tx, QStringLiteral("m1 = ?"), code);
    if (!rows) return std::nullopt;
    // The inner optional is empty but the outer one is set, which lets callers tell "nothing
    // stored" from a failed read.
    if (rows->isEmpty()) return std::optional<db::Snapshot>();
    return std::optional<db::Snapshot>(snapshotOf(code, *rows));
}

// Shared by the reads by code and by name: value is what the search compares, while key only
// labels the snapshot. Finding no row is a success with an empty optional, not a failure.
db::Read<std::optional<StoredReceipt>> readWhere(const QString& where, const QString& value, const QString& key)
{
    using R = db::Read<std::optional<StoredReceipt>>;
    db::Transaction tx(kPayrollFile, false);
    if (!tx.ok()) return R::failure(notDone(tx.error()).message);
    const auto rows = receiptRows(tx, where, value);
    if (!rows) return R::failure(notDone(tx.error()).message);
    if (rows->isEmpty()) return R::of(std::nullopt);
    StoredReceipt s;
    // Totals, CBO and section repeat on each row, so the first one is enough; the isEmpty test
    // above makes first() valid.
    const QVariantMap& first = rows->first();
    s.totals = {Money::fromVariant(first.value(QStringLiteral("m15"))), Money::fromVariant(first.value(QStringLiteral("m16"))),
                Money::fromVariant(first.value(QStringLiteral("m17")))};
    s.cbo = db::text(first, QStringLiteral("m4"));
    s.section = db::text(first, QStringLiteral("m9"));
    for (const QVariantMap& r : *rows)
        s.lines << PayrollLine{db::text(r, QStringLiteral("m10")), db::text(r, QStringLiteral("m11")),
                               db::text(r, QStringLiteral("m12")), Money::fromVariant(r.value(QStringLiteral("m13"))),
                               Money::fromVariant(r.value(QStringLiteral("m14")))};
    s.snapshot = snapshotOf(key, *rows);
    return R::of(s);
}

} // namespace

PayrollTotals addLine(PayrollTotals t, const PayrollLine& line)
{
    t.earnings += line.earning;
    t.deductions += line.deduction;
    // Net is worked out afresh from the two sums. With earnings 2000 and deductions 300, adding a
    // deduction of 50 gives 350 and a net of 1650.
    t.net = t.earnings - t.deductions;
    return t;
}

// Undoes addLine when given the same line; the line is not looked up, so the caller must pass one
// that was added before.
PayrollTotals removeLine(PayrollTotals t, const PayrollLine& line)
{
    t.earnings -= line.earning;
    t.deductions -= line.deduction;
    t.net = t.earnings - t.deductions;
    return t;
}

SalaryBases basesOf(Money salary)
{
    // The product is rounded to cents: a salary of 1234.56 gives 98.7648, kept as 98.76.
    return {salary, (salary * 8.0 / 100.0).roundedCents()};
}

db::Read<std::optional<StoredReceipt>> readPayrollReceipt(const QString& code)
{
    return readWhere(QStringLiteral("m1 = ?"), code, code);
}

db::Read<std::optional<StoredReceipt>> readPayrollReceiptByName(const QString& name, const QString& key)
{
    // The FOLD collation applies to the name comparison only; the snapshot still goes under the
    // key given.
    return readWhere(QStringLiteral("m2 = ? COLLATE FOLD"), name, key);
}

// All refusals that need no storage come first, so an empty receipt, a blank code or an
// out-of-range amount never opens a transaction.
db::WriteOutcome savePayrollReceipt(const PayrollReceipt& receipt, const db::Snapshot* loaded, bool overwrite)
{
    using W = db::WriteOutcome;
    if (receipt.lines.isEmpty()) return W::failed(db::Result::failure(kNoReceiptLine));
    const QString code = receipt.header.value(QStringLiteral("M1")).trimmed();
    if (code.isEmpty()) return W::failed(db::Result::failure(kFillReceiptFirst));
    for (auto it = receipt.amounts.cbegin(); it != receipt.amounts.cend(); ++it)
        if (it->outOfRange()) return W::failed(db::Result::failure(QString::fromUtf8(kOutOfRangeMessage)));
    for (const PayrollLine& l : receipt.lines)
        if (l.earning.outOfRange() || l.deduction.outOfRange())
            return W::failed(db::Result::failure(QString::fromUtf8(kOutOfRangeMessage)));

    db::Transaction tx(kPayrollFile);
    if (!tx.ok()) return W::failed(notDone(tx.error()));
    // A snapshot of another code says nothing about this one: if "0001" was loaded and the code is
    // now "0002", the save is treated as if no receipt had been loaded.
    if (loaded && loaded->key != code) loaded = nullptr;
    // Read inside the writing transaction, so the check and the replacement work on the same state
    // of the file.
    const auto now = storedSnapshot(tx, code);
    if (!now) return W::failed(notDone(tx.error()));
    if (loaded) {
        const db::Stale st = db::staleness(loaded, *now, overwrite);
        if (st != db::Stale::No) return W::staleAs(st);
    } else if (*now && !overwrite) {
        return W::staleAs(db::Stale::Changed);  // another station stored one meanwhile
    }

    // The header keys are capital "M1" to "M9" and the columns small "m1" to "m9". The trimmed
    // code then replaces the typed m1, because the rows are searched and replaced by that exact
    // value.
    QVariantMap head;
    for (int i = 1; i <= 9; ++i) head[QStringLiteral("m%1").arg(i)] = receipt.header.value(QStringLiteral("M%1").arg(i));
    head[QStringLiteral("m1")] = code;
    for (int i = 15; i <= 23; ++i)
        head[QStringLiteral("m%1").arg(i)] = receipt.amounts.value(QStringLiteral("M%1").arg(i)).toVariant();
    for (int i = 0; i < 3; ++i) head[QStringLiteral("a%1").arg(i + 1)] = receipt.company.value(i);
    QList<QVariantMap> rows;
    for (const PayrollLine& l : receipt.lines) {
        // Each line starts as a full copy of the head and adds its own m10 to m14, the columns the
        // head leaves out.
        QVariantMap r = head;
        r[QStringLiteral("m10")] = l.code;
        r[QStringLiteral("m11")] = l.description;
        r[QStringLiteral("m12")] = l.reference;
        r[QStringLiteral("m13")] = l.earning.toVariant();
        r[QStringLiteral("m14")] = l.deduction.toVariant();
        rows << r;
    }
    db::replaceRows(tx, kPayrollFile, kTable, QStringLiteral("m1"), code, rows);
    // The commit's result decides the outcome; the code is reported as written only after it
    // succeeds.
    const db::Result r = tx.commit();
    if (!r) return W::failed(notDone(r.message));
    return W::written(code);
}

db::WriteOutcome deletePayrollReceipt(const db::Snapshot& loaded, int* deleted)
{
    using W = db::WriteOutcome;
    // Zeroed before anything can fail, and set to the count only after the commit, so a refused or
    // failed deletion reports 0.
    if (deleted) *deleted = 0;
    db::Transaction tx(kPayrollFile);
    if (!tx.ok()) return W::failed(notDone(tx.error()));
    const auto now = storedSnapshot(tx, loaded.key);
    if (!now) return W::failed(notDone(tx.error()));
    // Deletion has no overwrite choice: the check is made with false, and any difference from the
    // loaded rows ends it here.
    const db::Stale st = db::staleness(&loaded, *now, false);
    if (st != db::Stale::No) return W::staleAs(st);
    // The count can come from the loaded snapshot because the check above has just found it equal
    // to what is stored.
    const int lines = int(loaded.lines.value(QStringLiteral("linhas")).size());
    db::deleteRows(tx, kPayrollFile, kTable, QStringLiteral("m1"), loaded.key);
    const db::Result r = tx.commit();
    if (!r) return W::failed(notDone(r.message));
    if (deleted) *deleted = lines;
    return W::written(loaded.key);
}

db::Read<QStringList> companyLines()
{
    QString error;
    // The same ORDER BY A1 LIMIT 1 picks the row in saveCompanyLines; the two must stay alike, or
    // a save would edit a different row from the one shown.
    const auto rows = db::selectRows(kPayrollCompanyFile, QStringLiteral("SELECT A1, A2, A3 FROM SALA ORDER BY A1 LIMIT 1"),
                                     {}, &error);
    if (!rows) return db::Read<QStringList>::failure(notDone(error).message);
    if (rows->isEmpty()) return db::Read<QStringList>::of({QString(), QString(), QString()});
    const QVariantMap& r = rows->first();
    return db::Read<QStringList>::of(
        {db::text(r, QStringLiteral("A1")), db::text(r, QStringLiteral("A2")), db::text(r, QStringLiteral("A3"))});
}

db::Result saveCompanyLines(const QStringList& lines)
{
    db::Transaction tx(kPayrollCompanyFile);
    if (!tx.ok()) return notDone(tx.error());
    auto q = tx.select(QStringLiteral("SELECT rowid FROM SALA ORDER BY A1 LIMIT 1"));
    if (!q) return notDone(tx.error());
    // A list shorter than three gives empty texts for the lines it lacks.
    const QVariantList values{lines.value(0), lines.value(1), lines.value(2)};
    if (q->next()) {
        // The update goes by rowid because A1, which chose the row, is itself being changed.
        const QVariant id = q->value(0);
        tx.exec(QStringLiteral("UPDATE SALA SET A1 = ?, A2 = ?, A3 = ? WHERE rowid = ?"), values + QVariantList{id},
                QStringLiteral("gravação das linhas da empresa"), kPayrollCompanyFile);
    } else {
        tx.exec(QStringLiteral("INSERT INTO SALA (A1, A2, A3) VALUES (?, ?, ?)"), values,
                QStringLiteral("gravação das linhas da empresa"), kPayrollCompanyFile);
    }
    const db::Result r = tx.commit();
    return r ? r : notDone(r.message);
}

} // namespace documents
