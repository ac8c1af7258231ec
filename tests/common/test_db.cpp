#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/testing.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {
// Creates a database file of the data folder with the given statements (a fixture of the test's own).
QString makeFile(const QString& oldName, const QStringList& statements)
{
    const QString name = "fixture-" + oldName;
    QString error;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", name);
        d.setDatabaseName(datafolder::dbPath(oldName));
        if (!d.open()) error = "open";
        db::registerFunctions(d);
        QSqlQuery q(d);
        for (const QString& s : statements)
            if (error.isEmpty() && !q.exec(s)) error = s;
        d.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

int count(const QString& file, const QString& table)
{
    return db::selectText(file, "SELECT COUNT(*) FROM " + table).toInt();
}
} // namespace

class TestDb : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        QCOMPARE(makeFile("Teste.Mdb", {"CREATE TABLE CADA (CODIGO TEXT UNIQUE, A1 TEXT, A5 INTEGER)",
                                        "CREATE INDEX cada_a1 ON CADA (A1 COLLATE FOLD)"}),
                 QString());
        QCOMPARE(makeFile("Outro.Mdb", {"CREATE TABLE MOV (CODIGO TEXT, VALOR INTEGER)"}), QString());
        db::setBusyTimeout(200);
    }
    void cleanup()
    {
        m_folder.reset();
        db::setBusyTimeout(5000);
    }

    void keyNumbering_data()
    {
        QTest::addColumn<QString>("greatest");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty table") << "" << 4 << "0001";
        QTest::newRow("carry") << "0099" << 4 << "0100";
        QTest::newRow("wide") << "000009" << 6 << "000010";
        QTest::newRow("overflow keeps digits") << "9999" << 4 << "10000";
        QTest::newRow("leading digits only") << "12AB" << 4 << "0013";
        QTest::newRow("no digits") << "ABC" << 4 << "0001";
    }
    void keyNumbering()
    {
        QFETCH(QString, greatest);
        QFETCH(int, width);
        QFETCH(QString, next);
        QCOMPARE(db::keyAfter(greatest, width), next);
    }

    void nextKeyInsideTransaction()
    {
        {
            db::Transaction tx("Teste.Mdb");
            QCOMPARE(db::nextKey(tx, "Teste.Mdb", "CADA", "CODIGO", 4), QString("0001"));
            QVERIFY(db::insertRow(tx, "Teste.Mdb", "CADA", {{"CODIGO", "0099"}, {"A1", "X"}}));
            QVERIFY(tx.commit().ok);
        }
        db::Transaction tx("TESTE.MDB");  // names fold case
        QCOMPARE(db::nextKey(tx, "Teste.Mdb", "CADA", "CODIGO", 4), QString("0100"));
        // Past the width the numbers, not the texts, decide.
        QVERIFY(db::insertRow(tx, "Teste.Mdb", "CADA", {{"CODIGO", "9999"}}));
        QVERIFY(db::insertRow(tx, "Teste.Mdb", "CADA", {{"CODIGO", "10000"}}));
        QCOMPARE(db::nextKey(tx, "Teste.Mdb", "CADA", "CODIGO", 4), QString("10001"));
    }

    void apostropheAndNulls()
    {
        {
            db::Transaction tx("Teste.Mdb");
            QVERIFY(db::insertRow(tx, "Teste.Mdb", "CADA", {{"CODIGO", "0001"}, {"A1", QString::fromUtf8("D'Ávila'; DROP TABLE CADA")}}));
            QVERIFY(tx.commit().ok);
        }
        auto rows = db::selectRows("Teste.Mdb", "SELECT * FROM CADA WHERE A1 = ?", {QString::fromUtf8("D'Ávila'; DROP TABLE CADA")});
        QVERIFY(rows);
        QCOMPARE(rows->size(), 1);
        QCOMPARE(db::text(rows->first(), "A5"), QString());  // null reads as empty text
        QSqlDatabase c = db::connection("Teste.Mdb");
        db::Query q(c, "SELECT A5 FROM CADA");
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.str("A5"), QString());
    }

    void saveByKeyAndReplace()
    {
        db::Transaction tx("Teste.Mdb");
        QVERIFY(db::saveByKey(tx, "Teste.Mdb", "CADA", "CODIGO", "0001", {{"A1", "Ana"}}));
        QVERIFY(db::saveByKey(tx, "Teste.Mdb", "CADA", "CODIGO", "0001", {{"A1", "Ana Maria"}}));
        QVERIFY(db::replaceRows(tx, "Teste.Mdb", "CADA", "CODIGO", "0002", {{{"A1", "Bia"}}}));
        QVERIFY(db::replaceRows(tx, "Teste.Mdb", "CADA", "CODIGO", "0002", {{{"A1", "Bia Lima"}}}));
        QVERIFY(tx.commit().ok);
        QCOMPARE(count("Teste.Mdb", "CADA"), 2);
        QCOMPARE(db::selectText("Teste.Mdb", "SELECT A1 FROM CADA WHERE CODIGO = ?", {"0001"}), QString("Ana Maria"));
        QCOMPARE(db::selectText("Teste.Mdb", "SELECT A1 FROM CADA WHERE CODIGO = ?", {"0002"}), QString("Bia Lima"));
    }

    void foldingLookups()
    {
        {
            db::Transaction tx("Teste.Mdb");
            QVERIFY(db::insertRow(tx, "Teste.Mdb", "CADA", {{"CODIGO", "0001"}, {"A1", QString::fromUtf8("JOÃO DA CONCEIÇÃO")}}));
            QVERIFY(db::insertRow(tx, "Teste.Mdb", "CADA", {{"CODIGO", "0002"}, {"A1", "Desconto 50% off_x"}}));
            QVERIFY(tx.commit().ok);
        }
        auto code = [](const QString& sql, const QString& v) { return db::selectText("Teste.Mdb", sql, {v}); };
        QCOMPARE(code("SELECT CODIGO FROM CADA WHERE A1 = ? COLLATE FOLD", QString::fromUtf8("joão da conceição")), QString("0001"));
        // Accents still count.
        QCOMPARE(code("SELECT CODIGO FROM CADA WHERE A1 = ? COLLATE FOLD", QString::fromUtf8("joao da conceicao")), QString());
        QCOMPARE(code("SELECT CODIGO FROM CADA WHERE A1 LIKE ? ESCAPE '\\'", db::containsPattern(QString::fromUtf8("ceição"))), QString("0001"));
        // Typed wildcards are plain text.
        QCOMPARE(code("SELECT CODIGO FROM CADA WHERE A1 LIKE ? ESCAPE '\\'", db::containsPattern("50%")), QString("0002"));
        QCOMPARE(code("SELECT COUNT(*) FROM CADA WHERE A1 LIKE ? ESCAPE '\\'", db::containsPattern("%")), QString("1"));
        QCOMPARE(code("SELECT COUNT(*) FROM CADA WHERE A1 LIKE ? ESCAPE '\\'", db::containsPattern("f_x")), QString("1"));
        QCOMPARE(code("SELECT COUNT(*) FROM CADA WHERE A1 LIKE ? ESCAPE '\\'", db::containsPattern("o_f")), QString("0"));
        QCOMPARE(code("SELECT COUNT(*) FROM CADA WHERE A1 LIKE ?", "%"), QString("2"));
    }

    void lockHeldByAnotherStation()
    {
        // A second station: its own connection holding a write transaction on the file.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "station2");
        other.setDatabaseName(datafolder::dbPath("Teste.Mdb"));
        QVERIFY(other.open());
        db::registerFunctions(other);
        QSqlQuery oq(other);
        QVERIFY(oq.exec("BEGIN IMMEDIATE"));
        QVERIFY(oq.exec("INSERT INTO CADA (CODIGO, A1) VALUES ('0007', 'outra')"));
        {
            db::Transaction tx("Teste.Mdb");
            QVERIFY(!tx.ok());
            QCOMPARE(tx.error(), QString::fromUtf8("Operação não realizada."));
            QVERIFY(!db::insertRow(tx, "Teste.Mdb", "CADA", {{"CODIGO", "0001"}}));
            QCOMPARE(tx.commit().message, QString::fromUtf8("Operação não realizada."));
        }
        QVERIFY(oq.exec("ROLLBACK"));
        oq.finish();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("station2");
        QCOMPARE(count("Teste.Mdb", "CADA"), 0);
    }

    void twoFilesAllOrNothing()
    {
        {
            db::Transaction tx({"Teste.Mdb", "Outro.Mdb"});
            QVERIFY(tx.ok());
            QVERIFY(db::insertRow(tx, "Teste.Mdb", "CADA", {{"CODIGO", "0001"}, {"A1", "Ana"}}));
            QVERIFY(db::insertRow(tx, "Outro.Mdb", "MOV", {{"CODIGO", "0001"}, {"VALOR", 100}}));
            // The third write fails half-way: a table that does not exist.
            QVERIFY(!db::insertRow(tx, "Outro.Mdb", "NAOEXISTE", {{"X", 1}}));
            db::Result r = tx.commit();
            QVERIFY(!r.ok);
            QVERIFY2(r.message.contains("outro.db"), qPrintable(r.message));
        }
        QCOMPARE(count("Teste.Mdb", "CADA"), 0);
        QCOMPARE(count("Outro.Mdb", "MOV"), 0);
        {
            db::Transaction tx({"Teste.Mdb", "Outro.Mdb"});
            QVERIFY(db::insertRow(tx, "Teste.Mdb", "CADA", {{"CODIGO", "0001"}}));
            QVERIFY(db::insertRow(tx, "Outro.Mdb", "MOV", {{"CODIGO", "0001"}}));
            QVERIFY(tx.commit().ok);
        }
        QCOMPARE(count("Teste.Mdb", "CADA"), 1);
        QCOMPARE(count("Outro.Mdb", "MOV"), 1);
    }

    void failuresNameTheFile()
    {
        db::Transaction missing("Nada.Mdb");
        QVERIFY(!missing.ok());
        QVERIFY2(missing.error().contains("nada.db"), qPrintable(missing.error()));
        // Opening never creates a database file.
        QVERIFY(!QFile::exists(datafolder::dbPath("Nada.Mdb")));
        QString err;
        QVERIFY(!db::selectRows("Teste.Mdb", "SELECT NOPE FROM CADA", {}, &err));
        QVERIFY2(err.contains("teste.db") && err.contains("campo"), qPrintable(err));
        db::Transaction dup("Teste.Mdb");
        QVERIFY(db::insertRow(dup, "Teste.Mdb", "CADA", {{"CODIGO", "0001"}}));
        QVERIFY(!db::insertRow(dup, "Teste.Mdb", "CADA", {{"CODIGO", "0001"}}));
        QVERIFY(!dup.commit().ok);
        QCOMPARE(count("Teste.Mdb", "CADA"), 0);
    }

    void layOutCreatesOnlyWhatIsMissing()
    {
        const QStringList dbs = datafolder::installedDatabases();
        QVERIFY(!dbs.isEmpty());
        for (const QString& f : dbs) QVERIFY2(QFile::exists(QDir(m_folder->path()).filePath(f)), qPrintable(f));
        // A file that exists is left as it is.
        const QString first = QDir(m_folder->path()).filePath(dbs.first());
        QFile::remove(first);
        QFile f(first);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        db::closeAll();
        QVERIFY(datafolder::layOut().ok);
        QCOMPARE(QFileInfo(first).size(), qint64(1));
        QCOMPARE(datafolder::file("TESTE.DB"), QDir(m_folder->path()).filePath("teste.db"));
    }

private:
    std::unique_ptr<testing::ProgramFolder> m_folder;
};

QTEST_GUILESS_MAIN(TestDb)
#include "test_db.moc"
