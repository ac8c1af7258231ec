#include "common/datafolder.h"
#include "common/db.h"
#include "common/money.h"
#include "common/testing/testing.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QSqlError>
#include <QSysInfo>
#include <QThread>
#include <QFileInfo>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QSqlDriver>
#include <sqlite3.h>
#include <memory>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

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

// Runs statements on a file with FOLD folding letter case only, as the program did before accents
// were folded too: the indexes they build are in that order.
QString withCaseOnlyFolding(const QString& oldName, const QStringList& statements)
{
    const QString name = "case-only-" + oldName;
    QString error;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", name);
        d.setDatabaseName(datafolder::dbPath(oldName));
        if (!d.open()) error = "open";
        db::registerFunctions(d);
        sqlite3* h = *static_cast<sqlite3* const*>(d.driver()->handle().constData());
        sqlite3_create_collation_v2(h, "FOLD", SQLITE_UTF8, nullptr,
                                    [](void*, int n1, const void* p1, int n2, const void* p2) {
                                        const QString a = QString::fromUtf8(static_cast<const char*>(p1), n1).toCaseFolded();
                                        const QString b = QString::fromUtf8(static_cast<const char*>(p2), n2).toCaseFolded();
                                        return QString::compare(a, b);
                                    },
                                    nullptr);
        QSqlQuery q(d);
        for (const QString& s : statements)
            if (error.isEmpty() && !q.exec(s)) error = s + ": " + q.lastError().text();
        d.close();
    }
    QSqlDatabase::removeDatabase(name);
    db::closeAll();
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

    // Numbering on the real customer table, filled: the greatest number comes from its index.
    void nextKeyOnFilledTable_data()
    {
        QTest::addColumn<int>("filled");   // rows "0001".."N", every third one missing
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty") << 0 << QStringList{} << "0001";
        QTest::newRow("carry") << 0 << QStringList{"0099"} << "0100";
        QTest::newRow("gaps are not reused") << 1500 << QStringList{} << "1501";
        QTest::newRow("past the width") << 1500 << QStringList{"9999"} << "10000";
        QTest::newRow("numbers, not texts, past the width") << 1500 << QStringList{"9999", "10000"} << "10001";
        QTest::newRow("leading digits") << 1500 << QStringList{"ARM01", "12A", "9000B"} << "9001";
        QTest::newRow("lettered only") << 0 << QStringList{"ARM01", "12A"} << "0013";
        QTest::newRow("no digits") << 0 << QStringList{"ARM01"} << "0001";
    }
    void nextKeyOnFilledTable()
    {
        QFETCH(int, filled);
        QFETCH(QStringList, keys);
        QFETCH(QString, next);
        {
            db::Transaction tx("Cada.Mdb");
            QSqlQuery q(tx.conn());
            QVERIFY(q.prepare("INSERT INTO CADA (CODIGO, A1) VALUES (?, 'Maria da Silva')"));
            for (int i = 1; i <= filled; ++i) {
                if (i % 3 == 2) continue;
                q.addBindValue(QString::number(i).rightJustified(4, '0'));
                QVERIFY(q.exec());
            }
            for (const QString& k : keys) {
                q.addBindValue(k);
                QVERIFY(q.exec());
            }
            q.finish();
            QVERIFY(tx.commit().ok);
        }
        QCOMPARE(db::proposedKey("Cada.Mdb", "CADA", "CODIGO", 4), next);
        db::PlanRecorder plans;
        db::Transaction tx("CADA.MDB");  // names fold case
        QCOMPARE(db::nextKey(tx, "Cada.Mdb", "CADA", "CODIGO", 4), next);
        QVERIFY(tx.ok());
        const auto seen = plans.take();
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen.first().scans.isEmpty(), qPrintable(seen.first().scans.join(';')));
    }

    // The plan check: a greatest number read through an index of another order walks that whole
    // index ("SEARCH ... USING COVERING INDEX" without a bound); through the numbering index it
    // reads one entry. A greatest text through its own index is one entry too.
    void planCheckCatchesAWholeIndexWalk()
    {
        const auto scans = [](const QString& sql) {
            return db::fullScans(db::connection("Teste.Mdb"), sql).join("; ");
        };
        const QString greatest = "SELECT MAX(CAST(CODIGO AS INTEGER)) FROM CADA";
        QVERIFY2(scans(greatest).contains("whole index"), qPrintable(scans(greatest)));
        QVERIFY(scans("SELECT MAX(CODIGO) FROM CADA").isEmpty());
        QVERIFY(scans("SELECT A1 FROM CADA WHERE A1 = ? COLLATE FOLD").isEmpty());
        QCOMPARE(makeFile("Teste.Mdb", {"CREATE INDEX cada_num ON CADA (CAST(CODIGO AS INTEGER))"}), QString());
        db::closeAll();
        QVERIFY2(scans(greatest).isEmpty(), qPrintable(scans(greatest)));
    }

    // A folder laid out before the product record gained its tax situation gets the column,
    // empty, at the next start; its rows stay.
    void startAddsMissingColumns()
    {
        {
            db::Transaction tx("Esto.Mdb");
            tx.exec("INSERT INTO ESTO (CODIGO, E5) VALUES ('000001', 'ARMAÇÃO')");
            tx.exec("ALTER TABLE ESTO DROP COLUMN CST");
            QVERIFY(tx.commit().ok);
        }
        QVERIFY(db::selectRows("Esto.Mdb", "SELECT CST FROM ESTO") == std::nullopt);
        QVERIFY(datafolder::layOut().ok);
        const auto rows = db::selectRows("Esto.Mdb", "SELECT CODIGO, E5, CST FROM ESTO");
        QVERIFY(rows && rows->size() == 1);
        QCOMPARE(db::text(rows->first(), "E5"), QString::fromUtf8("ARMAÇÃO"));
        QVERIFY(rows->first().value("CST").isNull());
        // A second start finds nothing to add.
        const QDateTime before = QFileInfo(datafolder::dbPath("Esto.Mdb")).lastModified();
        QTest::qWait(20);
        QVERIFY(datafolder::layOut().ok);
        QCOMPARE(QFileInfo(datafolder::dbPath("Esto.Mdb")).lastModified(), before);
    }

    // A folder laid out by an earlier build (an index missing, one declared otherwise) gets the
    // schema's indexes at the next start, its rows untouched.
    void startAddsMissingIndexes()
    {
        {
            db::Transaction tx("Cada.Mdb");
            tx.exec("INSERT INTO CADA (CODIGO, A1) VALUES ('0007', 'João')");
            tx.exec("DROP INDEX CADA_CODIGO_NUM");
            tx.exec("DROP INDEX CADA_A2");
            tx.exec("CREATE INDEX CADA_A2 ON CADA (A2)");
            QVERIFY(tx.commit().ok);
        }
        const auto indexSql = [](const QString& name) {
            return db::selectText("Cada.Mdb", "SELECT sql FROM sqlite_master WHERE name = ?", {name});
        };
        QVERIFY(indexSql("CADA_CODIGO_NUM").isEmpty());
        QVERIFY(datafolder::layOut().ok);
        QVERIFY(indexSql("CADA_CODIGO_NUM").contains("CAST(CODIGO AS INTEGER)"));
        QVERIFY(indexSql("CADA_A2").contains("COLLATE FOLD"));
        QCOMPARE(db::selectText("Cada.Mdb", "SELECT A1 FROM CADA WHERE CODIGO = '0007'"), QString::fromUtf8("João"));
        // A second start finds nothing to do and writes nothing.
        const QDateTime before = QFileInfo(datafolder::dbPath("Cada.Mdb")).lastModified();
        QTest::qWait(20);
        QVERIFY(datafolder::layOut().ok);
        QCOMPARE(QFileInfo(datafolder::dbPath("Cada.Mdb")).lastModified(), before);
    }

    // A folder whose name indexes were ordered when FOLD folded letter case only: the next start
    // rebuilds them once (and the name search index with its folding tokenizer), so "alvaro" finds
    // "ÁLVARO". A UNIQUE index whose values now count as one ("MANUTENÇÃO", "MANUTENCAO") keeps
    // every row, stands without UNIQUE and the start names the values, until one is renamed.
    void startReordersIndexesOfAnEarlierFolding()
    {
        {
            db::Transaction tx({"Cada.Mdb", "GRUPO.mdb"});
            for (const char* n : {"ZÉ LIMA", "BRUNO", "ÁLVARO"})
                QVERIFY(db::insertRow(tx, "Cada.Mdb", "CADA", {{"A1", QString::fromUtf8(n)}}));
            QVERIFY(db::insertRow(tx, "GRUPO.mdb", "A1", {{"A1", "DESPESAS"}, {"A2", QString::fromUtf8("MANUTENÇÃO")}}));
            QVERIFY(tx.commit().ok);
        }
        QCOMPARE(withCaseOnlyFolding("Cada.Mdb",
                                     {"REINDEX CADA_A1", "DROP TABLE CADA_NOMES",
                                      "CREATE VIRTUAL TABLE CADA_NOMES USING fts5(A1, A2, content='CADA', content_rowid='ID', tokenize='trigram')",
                                      "INSERT INTO CADA_NOMES(CADA_NOMES) VALUES ('rebuild')", "PRAGMA user_version = 0"}),
                 QString());
        QCOMPARE(withCaseOnlyFolding("GRUPO.mdb", {"DROP INDEX A1_A2", "INSERT INTO A1 (A1, A2) VALUES ('DESPESAS', 'MANUTENCAO')",
                                                   "CREATE UNIQUE INDEX A1_A2 ON A1 (A2 COLLATE FOLD)", "PRAGMA user_version = 0"}),
                 QString());
        const auto byName = [] { return db::selectText("Cada.Mdb", "SELECT A1 FROM CADA WHERE A1 = ? COLLATE FOLD", {"alvaro"}); };
        const auto bySubstring = [] {
            const db::SubstringFilter f = db::substringFilter("CADA_NOMES", "ID", "alvar");
            return db::selectText("Cada.Mdb", "SELECT COUNT(*) FROM CADA WHERE " + f.condition, {f.value}).toInt();
        };
        QCOMPARE(bySubstring(), 0);
        const auto uniqueIndex = [] {
            return db::selectText("GRUPO.mdb", "SELECT sql FROM sqlite_master WHERE name = 'A1_A2'").startsWith("CREATE UNIQUE");
        };

        QVERIFY(datafolder::layOut().ok);
        QCOMPARE(byName(), QString::fromUtf8("ÁLVARO"));
        QCOMPARE(bySubstring(), 1);
        QCOMPARE(db::selectText("Cada.Mdb", "PRAGMA integrity_check"), QString("ok"));
        QCOMPARE(db::selectText("Cada.Mdb", "PRAGMA user_version"), QString("1"));
        QCOMPARE(count("GRUPO.mdb", "A1"), 2);
        QVERIFY(!uniqueIndex());
        QCOMPARE(db::selectText("GRUPO.mdb", "PRAGMA integrity_check"), QString("ok"));
        QStringList notices = datafolder::takeLayOutNotices();
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices[0].contains("grupo.db") && notices[0].contains(QString::fromUtf8("MANUTENÇÃO"))
                     && notices[0].contains("MANUTENCAO") && notices[0].contains("Nenhum registro foi apagado"),
                 qPrintable(notices[0]));
        QVERIFY(datafolder::takeLayOutNotices().isEmpty());

        // Still colliding at the next start: said again. Told apart: UNIQUE again, nothing said.
        QVERIFY(datafolder::layOut().ok);
        QCOMPARE(datafolder::takeLayOutNotices().size(), 1);
        {
            db::Transaction tx("GRUPO.mdb");
            QVERIFY(tx.exec("UPDATE A1 SET A2 = 'MANUTENCAO GERAL' WHERE A2 = 'MANUTENCAO'"));
            QVERIFY(tx.commit().ok);
        }
        QVERIFY(datafolder::layOut().ok);
        QVERIFY(datafolder::takeLayOutNotices().isEmpty());
        QVERIFY(uniqueIndex());
        QCOMPARE(count("GRUPO.mdb", "A1"), 2);
    }

    // A file laid out before its schema gained a table (osfe.mdb before the tooling documents)
    // gets the table and its indexes; the rows of its other tables stay.
    void startAddsMissingTables()
    {
        {
            db::Transaction tx("osfe.mdb");
            tx.exec("INSERT INTO OSFE (k3, k1) VALUES ('0000001', 'Ana')");
            tx.exec("DROP TABLE VENDA");
            QVERIFY(tx.commit().ok);
        }
        QVERIFY(!db::tableExists("osfe.mdb", "VENDA"));
        QVERIFY(datafolder::layOut().ok);
        QVERIFY(db::tableExists("osfe.mdb", "VENDA"));
        QVERIFY(!db::selectText("osfe.mdb", "SELECT sql FROM sqlite_master WHERE name = 'VENDA_A1_NUM'").isEmpty());
        QCOMPARE(db::selectText("osfe.mdb", "SELECT k1 FROM OSFE WHERE k3 = '0000001'"), QString("Ana"));
    }

    // An amount past the range of money is refused by the save, with nothing stored.
    void outOfRangeAmountIsNotStored()
    {
        const Money big = *Money::parse("900.000.000.000.000,00");
        {
            db::Transaction tx({"Teste.Mdb", "Outro.Mdb"});
            QVERIFY(db::insertRow(tx, "Teste.Mdb", "CADA", {{"CODIGO", "0001"}, {"A5", big.toVariant()}}));
            QVERIFY(!db::insertRow(tx, "Outro.Mdb", "MOV", {{"CODIGO", "0001"}, {"VALOR", (big + big).toVariant()}}));
            const db::Result r = tx.commit();
            QVERIFY(!r.ok);
            QCOMPARE(r.message, QString("Valor fora do limite."));
        }
        QCOMPARE(count("Teste.Mdb", "CADA"), 0);
        QCOMPARE(count("Outro.Mdb", "MOV"), 0);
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
        // Letter case and accents aside, whether typed precomposed or as a letter and its accent.
        for (const char* typed : {"joão da conceição", "joao da conceicao", "JOAO DA CONCEICAO", "joa\u0303o da conceic\u0327a\u0303o"})
            QCOMPARE(code("SELECT CODIGO FROM CADA WHERE A1 = ? COLLATE FOLD", QString::fromUtf8(typed)), QString("0001"));
        QCOMPARE(code("SELECT CODIGO FROM CADA WHERE A1 = ? COLLATE FOLD", "joao da conceica"), QString());
        for (const char* typed : {"ceição", "CEICAO"})
            QCOMPARE(code("SELECT CODIGO FROM CADA WHERE A1 LIKE ? ESCAPE '\\'", db::containsPattern(QString::fromUtf8(typed))),
                     QString("0001"));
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

    // A save over several files is undone after a crash only under the path its stations record:
    // a station that reaches the folder under a second path (a second mount point) opens none of
    // its files, reads included, and names both paths; a symbolic link is resolved as the engine
    // resolves it, so it is no second path.
    void secondPathOpensNothing()
    {
        const QString folder = m_folder->path();
        QCOMPARE(datafolder::recordedPath(), QDir(folder).canonicalPath());
        QTemporaryDir other;
        QVERIFY(QFile::link(folder, other.path() + "/ligacao"));
        datafolder::setPath(other.path() + "/ligacao");
        QCOMPARE(datafolder::stationPath(), QDir(folder).canonicalPath());
        {
            db::Transaction tx({"Teste.Mdb", "Outro.Mdb"});
            QVERIFY2(tx.ok(), qPrintable(tx.error()));
        }
        // A bind mount where the test may make one; else the folder as another station recorded it.
        const QString mount = other.path() + "/montagem";
        QVERIFY(QDir().mkpath(mount));
        const bool mounted = QProcess::execute("mount", {"--bind", folder, mount}) == 0;
        const auto unmount = qScopeGuard([&] {
            datafolder::setPath(folder);
            if (mounted) QProcess::execute("umount", {mount});
        });
        QString here, recorded;
        if (mounted) {
            datafolder::setPath(mount);
            here = mount;
            recorded = QDir(folder).canonicalPath();
        } else {
            here = QDir(folder).canonicalPath();
            recorded = "/mnt/outra-estacao/otica";
            QFile f(folder + "/caminho.txt");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(recorded.toUtf8() + "\n");
        }
        QCOMPARE(datafolder::stationPath(), QDir(here).canonicalPath());
        const QString refusal = QString("Esta estação vê a pasta de dados em %1; as demais a usam em %2. "
                                        "Configure o mesmo caminho em todas as estações.")
                                    .arg(QDir(here).canonicalPath(), recorded);
        {
            db::Transaction tx({"Teste.Mdb", "Outro.Mdb"});
            QVERIFY(!tx.ok());
            QCOMPARE(tx.error(), refusal);
            QVERIFY(!db::insertRow(tx, "Teste.Mdb", "CADA", {{"CODIGO", "0001"}}));
            QVERIFY(!tx.commit().ok);
        }
        // One file, or a read: nothing is opened either.
        {
            db::Transaction tx("Outro.Mdb");
            QCOMPARE(tx.error(), refusal);
            QVERIFY(!db::insertRow(tx, "Outro.Mdb", "MOV", {{"CODIGO", "0002"}}));
        }
        QString error;
        QVERIFY(!db::selectRows("Teste.Mdb", "SELECT * FROM CADA", {}, &error));
        QCOMPARE(error, refusal);
        QVERIFY(!db::connection("Outro.Mdb").isValid());
        datafolder::setPath(folder);
        QCOMPARE(count("Teste.Mdb", "CADA"), 0);
        QCOMPARE(count("Outro.Mdb", "MOV"), 0);
        db::closeAll();
    }

    // One station killed mid-save over two files, again and again, while another reaches the folder
    // under a second path (a bind mount): the second refuses its saves, and after the crashes every
    // document is whole in both files or in neither.
    void killedSavesLeaveNoHalfDocumentBesideASecondPath()
    {
        const QString folder = m_folder->path();
        QTemporaryDir other;
        const QString mount = other.path() + "/montagem";
        QVERIFY(QDir().mkpath(mount));
        if (QProcess::execute("mount", {"--bind", folder, mount}) != 0) QSKIP("no bind mount can be made here");
        const auto unmount = qScopeGuard([&] {
            datafolder::setPath(folder);
            QProcess::execute("umount", {mount});
        });
        int refused = 0;
        for (int round = 0; round < 8; ++round) {
            QProcess station;
            station.start(QStringLiteral(OTICA_SAVING_STATION), {folder});
            QVERIFY(station.waitForStarted(5000) && station.waitForReadyRead(10000));
            QTest::qWait(60 + 37 * round % 150);
            station.kill();
            QVERIFY(station.waitForFinished(5000));
            datafolder::setPath(mount);
            {
                db::Transaction tx({"Teste.Mdb", "Outro.Mdb"});
                if (!tx.ok() && tx.error().startsWith("Esta estação vê a pasta de dados em")) ++refused;
                db::insertRow(tx, "Teste.Mdb", "CADA", {{"CODIGO", QString("S%1").arg(round)}});
                db::insertRow(tx, "Outro.Mdb", "MOV", {{"CODIGO", QString("S%1").arg(round)}});
                QVERIFY(!tx.commit().ok);
            }
            datafolder::setPath(folder);
        }
        QCOMPARE(refused, 8);
        QVERIFY(count("Teste.Mdb", "CADA") > 0);
        QCOMPARE(count("Teste.Mdb", "CADA"), count("Outro.Mdb", "MOV"));
        QCOMPARE(db::selectText("Teste.Mdb", "SELECT COUNT(*) FROM CADA WHERE CODIGO LIKE 'S%'").toInt(), 0);
        db::closeAll();
    }

    // A station running while another takes the folder over under a second path (the folder
    // mounted again in a mount namespace of its own, so only that station sees it there) and dies
    // in the middle of a save over two files, three times: from the takeover on the first station
    // opens nothing, not even through a connection it already held, and each interrupted save is
    // left whole for the second path, where it is undone.
    void takeoverUnderASecondPathLeavesTheOtherStationReadingNothing()
    {
        const QString folder = QDir(m_folder->path()).canonicalPath();
        QTemporaryDir other;
        const QString mount = QDir(other.path()).canonicalPath() + "/montagem";
        QVERIFY(QDir().mkpath(mount));
        // The second station: its own mount namespace (as root), the folder bound at the mount point.
        const auto station = [&](const QStringList& options) {
            auto p = std::make_unique<QProcess>();
            p->start("unshare", QStringList{"-m", "sh", "-c", "mount --bind \"$0\" \"$1\" && exec \"$2\" \"$1\" \"$@\"",
                                            folder, mount, OTICA_SAVING_STATION} + options);
            return p;
        };
        {
            QProcess probe;
            probe.start("unshare", {"-m", "sh", "-c", "mount --bind \"$0\" \"$1\" && test -f \"$1/caminho.txt\"", folder, mount});
            if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
                QSKIP("no private mount namespace with a bind mount can be made here (it needs root and unshare)");
        }
        QVERIFY(QDir(mount).entryList(QDir::Files).isEmpty());  // the mount is not seen here

        QSqlDatabase held = db::connection("Teste.Mdb");  // opened before the takeover
        QVERIFY(held.isOpen());
        const QString refusal = datafolder::pathConflictMessage(folder, mount);
        for (int round = 0; round < 3; ++round) {
            const auto saving = station({"--toma", "--para"});
            QVERIFY(saving->waitForStarted(5000));
            QByteArray said;
            QElapsedTimer waited;
            waited.start();
            while (!said.contains("parado") && saving->state() == QProcess::Running && waited.elapsed() < 20000)
                if (saving->waitForReadyRead(500)) said += saving->readAllStandardOutput();
            QVERIFY2(said.contains("parado"), said.constData());
            saving->kill();
            QVERIFY(saving->waitForFinished(5000));
            QVERIFY(QFile::exists(folder + "/teste.db-journal"));
            QVERIFY(QFile::exists(folder + "/outro.db-journal"));
            QString error;
            QVERIFY(!db::selectRows("Outro.Mdb", "SELECT COUNT(*) FROM MOV", {}, &error));
            QCOMPARE(error, refusal);
            // The engine finds the save's undo record named under the other path and not here:
            // refused, the journals left as they were.
            QSqlQuery q(held);
            QVERIFY(!q.exec("SELECT COUNT(*) FROM CADA"));
            q.finish();
            QVERIFY(QFile::exists(folder + "/teste.db-journal"));
            QVERIFY(QFile::exists(folder + "/outro.db-journal"));
        }
        QCOMPARE(datafolder::openRefusal(), refusal);
        // Taken back by hand meanwhile, the folder still stays shut here until a new start.
        {
            QFile path(folder + "/caminho.txt");
            QVERIFY(path.open(QIODevice::WriteOnly));
            path.write(folder.toUtf8() + "\n");
        }
        QCOMPARE(datafolder::openRefusal(), refusal);
        QVERIFY(!db::connection("Teste.Mdb").isValid());
        held = QSqlDatabase();
        db::closeAll();

        // Under the second path every interrupted save is undone whole.
        const auto check = station({"--toma", "--conta"});
        QVERIFY(check->waitForFinished(20000));
        const QStringList counts = QString::fromUtf8(check->readAllStandardOutput()).trimmed().split(' ');
        QCOMPARE(counts.size(), 2);
        QCOMPARE(counts[0], counts[1]);
        QVERIFY(!QFile::exists(folder + "/teste.db-journal"));
    }

    // Two stations saving the same two files, named in opposite order, while a third holds one of
    // them: both wait their turn and both rows are stored.
    void oppositeOrderBothStored()
    {
        db::setBusyTimeout(5000);
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "station3");
        other.setDatabaseName(datafolder::dbPath("Teste.Mdb"));
        QVERIFY(other.open());
        QSqlQuery oq(other);
        QVERIFY(oq.exec("BEGIN IMMEDIATE"));
        QAtomicInt stored = 0;
        const auto save = [&](const QStringList& files, const QString& code) {
            return QThread::create([&stored, files, code] {
                {
                    db::Transaction tx(files);
                    db::insertRow(tx, "Teste.Mdb", "CADA", {{"CODIGO", code}});
                    db::insertRow(tx, "Outro.Mdb", "MOV", {{"CODIGO", code}});
                    if (tx.commit().ok) stored.fetchAndAddRelaxed(1);
                }
                db::closeAll();
            });
        };
        std::unique_ptr<QThread> a(save({"Teste.Mdb", "Outro.Mdb"}, "0001"));
        std::unique_ptr<QThread> b(save({"Outro.Mdb", "Teste.Mdb"}, "0002"));
        a->start();
        b->start();
        QTest::qWait(400);
        QVERIFY(oq.exec("ROLLBACK"));
        oq.finish();
        QVERIFY(a->wait(20000) && b->wait(20000));
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("station3");
        QCOMPARE(int(stored), 2);
        QCOMPARE(count("Teste.Mdb", "CADA"), 2);
        QCOMPARE(count("Outro.Mdb", "MOV"), 2);
    }

    // After a save over two files, the second file is detached: another station can write it while
    // this one saves the first file alone.
    void filesLeaveWithTheTransaction()
    {
        {
            db::Transaction tx({"Teste.Mdb", "Outro.Mdb"});
            auto open = tx.select("SELECT COUNT(*) FROM " + tx.table("Outro.Mdb", "MOV"));  // still held when it commits
            QVERIFY(open && open->next());
            QVERIFY(db::insertRow(tx, "Outro.Mdb", "MOV", {{"CODIGO", "0001"}}));
            QVERIFY(tx.commit().ok);
        }
        db::Transaction mine("Teste.Mdb");
        QVERIFY(mine.ok());
        QVERIFY(db::insertRow(mine, "Teste.Mdb", "CADA", {{"CODIGO", "0001"}}));
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "station4");
        other.setDatabaseName(datafolder::dbPath("Outro.Mdb"));
        QVERIFY(other.open());
        {
            QSqlQuery oq(other);
            QVERIFY2(oq.exec("BEGIN IMMEDIATE"), qPrintable(oq.lastError().text()));
            QVERIFY(oq.exec("INSERT INTO MOV (CODIGO) VALUES ('0002')"));
            QVERIFY(oq.exec("COMMIT"));
        }
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("station4");
        QVERIFY(mine.commit().ok);
        QCOMPARE(count("Outro.Mdb", "MOV"), 2);
    }

    // Journals are written in gathered pieces: a long write whose changed pages overflow the cache
    // (so pages reach the file before the end) is undone whole, whether rolled back or killed
    // midway, even with no sync to order the files' writes.
    void longWriteIsUndoneWhole_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("rolled back") << false;
        QTest::newRow("killed midway") << true;
    }
    void longWriteIsUndoneWhole()
    {
        QFETCH(bool, killed);
        db::closeAll();  // the file system the program opens files through is the one in place
        QTemporaryDir dir;
        const QByteArray path = dir.filePath("longo.db").toUtf8();
        const auto run = [](sqlite3* h, const char* sql) { return sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
        const auto open = [&](sqlite3** h) {
            return sqlite3_open_v2(path.constData(), h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "otica") == SQLITE_OK;
        };
        const auto contents = [&](sqlite3* h) {
            sqlite3_stmt* st = nullptr;
            QString out;
            sqlite3_prepare_v2(h, "SELECT (SELECT integrity_check FROM pragma_integrity_check), COUNT(*), SUM(N), "
                                  "SUM(unicode(T)), SUM(length(T)) FROM W",
                               -1, &st, nullptr);
            if (sqlite3_step(st) == SQLITE_ROW)
                for (int i = 0; i < 5; ++i) out += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))) + ' ';
            sqlite3_finalize(st);
            return out;
        };
        QVERIFY(sqlite3_vfs_find("otica"));
        sqlite3* h = nullptr;
        QVERIFY(open(&h));
        QVERIFY(run(h, "CREATE TABLE W (N INTEGER, T TEXT); CREATE INDEX w_t ON W (T);"
                       "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 20000) "
                       "INSERT INTO W SELECT i, printf('linha %06d %s', (i * 7919) % 20000, hex(randomblob(80))) FROM c"));
        const QString before = contents(h);
        QVERIFY(before.startsWith("ok 20000 "));
        const char* change = "PRAGMA synchronous=OFF; PRAGMA cache_size=20; BEGIN;"
                             "UPDATE W SET N = N + 1, T = 'x' || T;";
        if (!killed) {
            QVERIFY(run(h, change));
            QVERIFY(run(h, "ROLLBACK"));
            QCOMPARE(contents(h), before);
            sqlite3_close(h);
            return;
        }
        sqlite3_close(h);
        const pid_t child = fork();
        if (child == 0) {
            sqlite3* mine = nullptr;
            if (open(&mine)) run(mine, change);
            raise(SIGKILL);
            _exit(1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QVERIFY(QFileInfo::exists(dir.filePath("longo.db-journal")));
        QVERIFY(open(&h));
        QCOMPARE(contents(h), before);
        sqlite3_close(h);
    }

    // The first statement on a file another station holds gives up after one busy timeout, as a
    // later one does, with the Portuguese message.
    void firstOpenWaitsOneTimeout()
    {
        db::setBusyTimeout(400);
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "station5");
        other.setDatabaseName(datafolder::dbPath("Teste.Mdb"));
        QVERIFY(other.open());
        QSqlQuery oq(other);
        QVERIFY(oq.exec("BEGIN EXCLUSIVE"));
        db::closeAll();
        QElapsedTimer t;
        t.start();
        QString err;
        QVERIFY(!db::selectRows("Teste.Mdb", "SELECT * FROM CADA", {}, &err));
        const qint64 firstMs = t.elapsed();
        QCOMPARE(err, QString::fromUtf8("Operação não realizada."));
        t.restart();
        {
            db::Transaction tx("Teste.Mdb");
            QCOMPARE(tx.error(), QString::fromUtf8("Operação não realizada."));
        }
        const qint64 laterMs = t.elapsed();
        QVERIFY(oq.exec("ROLLBACK"));
        oq.finish();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("station5");
        QVERIFY2(firstMs < 800 && laterMs < 800, qPrintable(QString("%1 ms, %2 ms").arg(firstMs).arg(laterMs)));
    }

    // A failure shows Portuguese text; the engine's text goes to one line of the failure log,
    // without the typed value.
    void failureLogged()
    {
        QFile::remove(db::failureLogPath());
        db::Transaction tx("Teste.Mdb");
        QVERIFY(db::insertRow(tx, "Teste.Mdb", "CADA", {{"CODIGO", "0001"}, {"A1", "SEGREDO-TYPED"}}));
        QVERIFY(!db::insertRow(tx, "Teste.Mdb", "CADA", {{"CODIGO", "0001"}, {"A1", "SEGREDO-TYPED"}}));
        const QString shown = tx.commit().message;
        QVERIFY2(!shown.contains("constraint") && shown.startsWith(QString::fromUtf8("Operação não realizada")), qPrintable(shown));
        QFile log(db::failureLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        const QStringList parts = lines.first().split('\t');
        QCOMPARE(parts.size(), 5);
        QVERIFY(QDateTime::fromString(parts[0], "yyyy-MM-dd HH:mm:ss").isValid());
        QCOMPARE(parts[1], QSysInfo::machineHostName());
        QCOMPARE(parts[2], QString("teste.db"));
        QCOMPARE(parts[3], QString::fromUtf8("inclusão em CADA"));
        QVERIFY2(parts[4].contains("UNIQUE constraint failed"), qPrintable(parts[4]));
        QVERIFY(!lines.first().contains("SEGREDO"));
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
