// The row inserter: each value stored exactly as insertRow() stores it (type and bytes), read
// columns copied as the driver would have copied them, and a refused row failing the transaction
// with insertRow()'s own message.
#include "common/core/rowinserter.h"
#include "common/core/rowreader.h"
#include "common/db.h"
#include "common/money.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"

#include <QTest>

namespace {

const QString kFile = QStringLiteral("Contas.Mdb");

// Every stored row after the key prefix, as the engine holds each value (quote() keeps the type).
QStringList storedRows(const QString& prefix)
{
    QStringList out;
    // substr() drops the one-letter prefix, so A03 and B03 both come out as 03 and the two sets
    // can be compared. quote() writes a null as the word NULL, which also keeps || from turning
    // the whole line null.
    const auto rows = db::selectRows(kFile, "SELECT substr(CODIGO, 2) AS K, quote(D1) || '|' || quote(D5) || '|' || "
                                            "quote(D6) || '|' || quote(D7) AS V FROM CADA WHERE CODIGO LIKE ? ORDER BY K",
                                     {prefix + "%"});
    // One line stands for a failed read, so the callers' count check catches it; two failed reads
    // would otherwise compare equal.
    if (!rows) return {QStringLiteral("leitura falhou")};
    for (const QVariantMap& r : *rows) out << db::text(r, "K") + ' ' + db::text(r, "V");
    return out;
}

} // namespace

// The first two tests fill CADA twice, through insertRow() under prefix A and through RowInserter
// under B, and require equal storedRows(). The last compares refusals. Each test has its own
// ProgramFolder, so no rows carry over.
class TestRowInserter : public QObject {
    Q_OBJECT
private slots:
    // Each value into a text column (D6) and a number column (D5), beside a fixed column (D1).
    void storesWhatInsertRowStores()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        // Near cases stand side by side: null variant, null string and empty string; a valid and
        // an invalid date. The byte array is given its length, 4, because it would otherwise end
        // at the zero byte.
        const QVariantList values{QVariant(), QString(), QString(""), QStringLiteral("Ação 12"), qlonglong(1234567890123),
                                  int(-7), 2.5, true, QDate(2024, 2, 29), QDate(), Money::fromRaw(123456).toVariant(),
                                  QByteArray("ab\0c", 4), QStringLiteral("42")};
        {
            db::Transaction tx(kFile);
            // Two digits keep text order equal to list order: unpadded, A10 would sort before A2.
            for (int i = 0; i < values.size(); ++i)
                db::insertRow(tx, kFile, "CADA", {{"CODIGO", QStringLiteral("A%1").arg(i, 2, 10, QChar('0'))},
                                                  {"D1", "P"}, {"D5", values[i]}, {"D6", values[i]}});
            QVERIFY(tx.commit().ok);
        }
        {
            db::Transaction tx(kFile);
            // The setters below use positions in this column list: 0 is CODIGO, 1 is D5, 2 is D6.
            // D1 is given once for all rows.
            db::RowInserter ins(tx, kFile, "CADA", {"CODIGO", "D5", "D6"}, {{"D1", "P"}});
            for (int i = 0; i < values.size(); ++i) {
                ins.text(0, QStringLiteral("B%1").arg(i, 2, 10, QChar('0')));
                ins.value(1, values[i]);
                ins.value(2, values[i]);
                QVERIFY2(ins.insert(), qPrintable(tx.error()));
            }
            QVERIFY(tx.commit().ok);
        }
        const QStringList expected = storedRows("A");
        // Equal lists could also both be short; the count shows that all 13 values arrived.
        QCOMPARE(expected.size(), values.size());
        QCOMPARE(storedRows("B"), expected);
    }

    // Read rows carried over by copy() and textOf() against the driver's values through insertRow().
    void copiesReadColumnsAsTheDriver()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        const QVariantList stored{QVariant(), qlonglong(987654321), 1.25, QStringLiteral("texto ç"), QString("")};
        QVERIFY(testing::fillTable(kFile, "CADA", int(stored.size()), [&](int i) {
            return QVariantMap{{"CODIGO", QStringLiteral("S%1").arg(i)}, {"D5", stored[i]}, {"D7", QStringLiteral("x")}};
        }));
        const QString sql = "SELECT CODIGO, D5 FROM CADA WHERE CODIGO LIKE 'S%' ORDER BY CODIGO";
        {
            db::Transaction tx(kFile);
            auto q = tx.select(sql);
            QVERIFY(q);
            // The rows are gathered first, so CADA is not written while the select on it is still
            // being stepped.
            QList<QVariantMap> rows;
            while (q->next())
                rows << QVariantMap{{"CODIGO", "A" + q->str(0).mid(1)}, {"D5", q->value(1)}, {"D6", q->str(1)}};
            for (const QVariantMap& r : rows) db::insertRow(tx, kFile, "CADA", r);
            QVERIFY(tx.commit().ok);
        }
        {
            db::Transaction tx(kFile);
            db::RowInserter ins(tx, kFile, "CADA", {"CODIGO", "D5", "D6"});
            QSqlDatabase conn = db::connection(kFile);
            auto r = db::RowReader::selectOn(tx, conn, sql, {}, "leitura", kFile);
            QVERIFY(r);
            // The lookup ignores case, and a column outside the select gives -1 without failing
            // the transaction.
            QCOMPARE(r->column("d5"), 1);
            QCOMPARE(r->column("D9"), -1);
            QList<QString> keys;
            while (r->next()) keys << "B" + r->text(0).mid(1);
            // Releases the first reader before the statement is opened again; assignment alone
            // would keep both alive for a moment.
            r.reset();
            r = db::RowReader::selectOn(tx, conn, sql, {}, "leitura", kFile);
            // Keys and rows pair by position, which relies on the ORDER BY. The inserts run with
            // the reader open, but B keys never match LIKE 'S%', so the read cannot meet its own
            // new rows.
            for (const QString& k : keys) {
                QVERIFY(r->next());
                ins.text(0, k);
                ins.copy(1, *r, 1);
                // The inserter's position comes first and the reader's column last: D6 takes the
                // text of the D5 just read.
                ins.textOf(2, *r, 1);
                QVERIFY(ins.insert());
            }
            QVERIFY(tx.commit().ok);
        }
        const QStringList expected = storedRows("A");
        QCOMPARE(expected.size(), stored.size());
        QCOMPARE(storedRows("B"), expected);
    }

    void refusalsFailTheTransaction()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        QVERIFY(testing::fillTable(kFile, "CADA", 1, [](int) { return QVariantMap{{"CODIGO", "000001"}}; }));
        QString insertRowMessage;
        {
            db::Transaction tx(kFile);
            QVERIFY(!db::insertRow(tx, kFile, "CADA", {{"CODIGO", "000001"}}));
            // Copied out because the transaction ends with this block.
            insertRowMessage = tx.error();
        }
        QVERIFY(!insertRowMessage.isEmpty());
        {
            // A key taken already: the row is refused and nothing of the fill is kept.
            db::Transaction tx(kFile);
            db::RowInserter ins(tx, kFile, "CADA", {"CODIGO"});
            ins.text(0, "000002");
            QVERIFY(ins.insert());
            ins.text(0, "000001");
            QVERIFY(!ins.insert());
            QCOMPARE(tx.error(), insertRowMessage);
            ins.text(0, "000003");
            // 000003 is free, so this refusal comes from the transaction having failed already.
            QVERIFY(!ins.insert());
            QVERIFY(!tx.commit().ok);
            // Only the seeded row remains: 000002 was accepted, yet it went with the rest.
            QCOMPARE(db::selectText(kFile, "SELECT COUNT(*) FROM CADA"), QStringLiteral("1"));
        }
        {
            db::Transaction tx(kFile);
            db::RowInserter ins(tx, kFile, "NADA", {"CODIGO"});
            // The missing table fails the transaction at construction, before any row is given.
            QVERIFY(!tx.ok());
            QVERIFY2(tx.error().contains("tabela não encontrada"), qPrintable(tx.error()));
            ins.text(0, "000004");
            QVERIFY(!ins.insert());
        }
        {
            db::Transaction tx(kFile);
            db::RowInserter ins(tx, kFile, "CADA", {"CODIGO", "D5"});
            ins.text(0, "000005");
            ins.value(1, Money::outOfRangeValue().toVariant());
            QVERIFY(!ins.insert());
            QCOMPARE(tx.error(), QString::fromUtf8(kOutOfRangeMessage));
        }
    }
};

// No window is opened here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestRowInserter)
#include "test_rowinserter.moc"
