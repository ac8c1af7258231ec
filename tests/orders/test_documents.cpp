// The order and budget copies: numbering inside the saving transaction, a stored document read
// back by its number with its lines in grid order, and the numbering mode.
#include "common/datafolder.h"
#include "common/money.h"
#include "common/testing/testing.h"
#include "orders/core/documents.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace orders;

namespace {

// Writes the header row by plain SQL, so a test can store whatever number it wants without going
// through the numbering. filesOf picks the file, which lets both copies hold the same number.
void header(Copy copy, const QString& number, const QString& name = "MARIA")
{
    db::Transaction tx(filesOf(copy).header);
    // VALOR is a whole number of ten-thousandths of a real: 1500000 reads back as 150 reais.
    tx.exec("INSERT INTO TLPED (CODIGO, NOME, DATA, VALOR, TP) VALUES (?,?,?,?,?)",
            {number, name, "2026-12-17", qlonglong(1500000), "PEDIDO"});
    QVERIFY(tx.commit().ok);
}

// linha is the line's place in the grid, kept as a column so that reading can restore the order
// whatever order the rows were inserted in.
void line(Copy copy, const QString& number, int linha, const QString& code)
{
    db::Transaction tx(filesOf(copy).lines);
    tx.exec("INSERT INTO PEDIDO (Codigo, LINHA, A1, P1, P2) VALUES (?,?,?,?,?)", {number, linha, "MARIA", 1.0, code});
    QVERIFY(tx.commit().ok);
}

// Asks for the next number inside a transaction, as a save does, then rolls back. Nothing is
// stored, so the number stays free and a later request gives the same one.
QString taken(Copy copy)
{
    db::Transaction tx(filesOf(copy).header);
    const QString n = nextDocumentNumber(tx, copy);
    tx.rollback();
    return n;
}

} // namespace

class TestDocuments : public QObject {
    Q_OBJECT
private slots:
    void numbering_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty") << QStringList{} << "00001";
        QTest::newRow("padded") << QStringList{"00001", "00009"} << "00010";
        QTest::newRow("past five digits") << QStringList{"99998", "99999"} << "100000";
        // As text "99999" sorts after "100000", and a maximum taken that way would give 100000,
        // which is already in use. Compared as numbers the highest is 100001, so the next is
        // 100002.
        QTest::newRow("six digits counted as numbers") << QStringList{"99999", "100000", "100001"} << "100002";
    }
    void numbering()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, next);
        testing::ProgramFolder folder;
        for (const QString& n : stored) header(Copy::Orders, n);
        QCOMPARE(taken(Copy::Orders), next);
        // The number proposed outside a transaction must agree with the one taken inside it, which
        // holds because taken() stored nothing.
        QCOMPARE(proposedDocumentNumber(Copy::Orders).value, next);
        // The copies are numbered apart.
        QCOMPARE(taken(Copy::Budgets), QString("00001"));
    }

    void storedDocumentReadsHeaderAndLinesInGridOrder()
    {
        testing::ProgramFolder folder;
        header(Copy::Orders, "00012", "JOSÉ");
        header(Copy::Budgets, "00012", "ANA");
        // Inserted as 3, 1, 2, so reading A, B, C proves that the lines are sorted by LINHA and
        // not left in insertion order.
        for (auto [linha, code] : QList<std::pair<int, QString>>{{3, "C"}, {1, "A"}, {2, "B"}})
            line(Copy::Orders, "00012", linha, code);
        const auto r = storedDocument(Copy::Orders, "00012");
        QVERIFY(r.ok());
        QVERIFY(r.value.has_value());
        QCOMPARE(db::text(r.value->header, "NOME"), QString("JOSÉ"));
        QVERIFY(Money::fromVariant(r.value->header.value("VALOR")) == Money::fromReais(150));
        QStringList codes;
        for (const QVariantMap& l : r.value->lines) codes << db::text(l, "P2");
        QCOMPARE(codes, QStringList({"A", "B", "C"}));
        // A budget of the same number is its own document, with no lines.
        const auto budget = storedDocument(Copy::Budgets, "00012");
        QVERIFY(budget.ok() && budget.value);
        QCOMPARE(db::text(budget.value->header, "NOME"), QString("ANA"));
        QVERIFY(budget.value->lines.isEmpty());
        const auto none = storedDocument(Copy::Orders, "00013");
        // A number nobody holds is a successful read without a value; a failed read is told apart
        // by ok() being false.
        QVERIFY(none.ok());
        QVERIFY(!none.value.has_value());
    }

    // A locked file must give an error, not the "no such document" answer, and no number may be
    // proposed from a read that failed.
    void readsUnderAnotherStationsLockFail()
    {
        testing::ProgramFolder folder;
        db::setBusyTimeout(100);
        // Stored before the lock is taken, since this write would fail under it.
        header(Copy::Orders, "00001");
        {
            // The block ends the life of this handle before removeDatabase is called below, as Qt
            // requires.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "lock-tlped");
            other.setDatabaseName(datafolder::dbPath(kOrderHeaderFile));
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec("BEGIN EXCLUSIVE"));
            const auto doc = storedDocument(Copy::Orders, "00001");
            QVERIFY(!doc.ok());
            QVERIFY(!doc.error.isEmpty());
            QVERIFY(!proposedDocumentNumber(Copy::Orders).ok());
            QSqlQuery(other).exec("ROLLBACK");
            other.close();
        }
        QSqlDatabase::removeDatabase("lock-tlped");
    }

    void numberingMode()
    {
        testing::ProgramFolder folder;
        // The orders:: prefix is needed: this slot has the same name as the function and would
        // hide it.
        QCOMPARE(orders::numberingMode().value, kLocalMode);   // as installed
        QVERIFY(storeNumberingMode("REDE").ok);
        QCOMPARE(orders::numberingMode().value, kNetworkMode);
        // The match is exact: "rede" in small letters is refused like an unknown word or an empty
        // text, and the stored mode stays.
        for (const QString& bad : {QString("rede"), QString("OUTRO"), QString()}) {
            const db::Result r = storeNumberingMode(bad);
            QVERIFY(!r.ok);
            QCOMPARE(r.message, kUnknownOption);
        }
        QCOMPARE(orders::numberingMode().value, kNetworkMode);
        // Still one row after storing "REDE": the mode is changed in place, not added as a second
        // row.
        QCOMPARE(db::selectText(kNumberingFile, "SELECT COUNT(*) FROM rd").toInt(), 1);
        // A table without its row shows no mode and is never given one.
        db::Transaction tx(kNumberingFile);
        tx.exec("DELETE FROM rd");
        QVERIFY(tx.commit().ok);
        QCOMPARE(orders::numberingMode().value, QString());
        // Storing succeeds although there is no row to change, and the count below stays 0.
        QVERIFY(storeNumberingMode("LOCAL").ok);
        QCOMPARE(db::selectText(kNumberingFile, "SELECT COUNT(*) FROM rd").toInt(), 0);
    }

    // sqlite_master is present in any SQLite database, so this query needs none of the program's
    // tables. It checks that each file can be opened and read, and prints the error if one cannot.
    void sideFilesAreLaidOut()
    {
        testing::ProgramFolder folder;
        for (const QString& f : {kReceiptsFile, kStockLogFile, kFollowUpFile, kBudgetLinesFile}) {
            QString error;
            QVERIFY2(db::selectRows(f, "SELECT name FROM sqlite_master", {}, &error), qPrintable(error));
        }
    }
};

QTEST_MAIN(TestDocuments)
#include "test_documents.moc"
