// Two stations closing service orders at once, each consulting an order (its four files read
// together) and saving it over five files, 600 closings each: none fails. The consultation takes
// its files' locks in the saves' order, so neither waits for the other while holding a file the
// other needs.
#include "service/core/closing.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"
#include "products/core/product.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

class TestClosingStations : public QObject {
    Q_OBJECT
private slots:
    void twoStationsCloseSixHundredOrdersEach()
    {
        constexpr int kEach = 600;
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        QVERIFY(testing::fillTable(service::kOrderFile, "OS", 2 * kEach, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(5, '0')},
                               {"O1", QStringLiteral("JOÃO DA SILVA %1").arg(i)}, {"O2", "2026-12-10"},
                               {"O13", "IMPRESSORA"}, {"O15", QStringLiteral("SN%1").arg(i % 300)}, {"O21", "Em análise"}};
        }));
        QVERIFY(testing::fillTable(service::kHistoryFile, "C19", 150, [](int i) {
            return QVariantMap{{"CODIGO", QStringLiteral("SN%1").arg(i)}, {"HISTO", "Revisão"}};
        }));
        QVERIFY(testing::fillTable(products::kProductFile, "ESTO", 40, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')}, {"E5", "FUSOR"}, {"E30", 100}};
        }));

        QElapsedTimer t;
        t.start();
        std::vector<std::unique_ptr<QProcess>> stations;
        for (int s = 0; s < 2; ++s) {
            stations.push_back(std::make_unique<QProcess>());
            stations.back()->start(QStringLiteral(OTICA_CLOSING_STATION),
                                   {folder.path(), QString::number(s), "2", QString::number(kEach)});
        }
        QStringList said;
        for (auto& p : stations) {
            QVERIFY(p->waitForFinished(850000));
            QCOMPARE(p->exitCode(), 0);
            said << QString::fromUtf8(p->readAllStandardOutput()).trimmed();
        }
        qInfo("2 stations x %d closings in %lld ms: failed %s", kEach, t.elapsed(), qPrintable(said.join(" | ")));
        for (const QString& s : said) QVERIFY2(s.startsWith("0"), qPrintable(s));
        QCOMPARE(db::selectText(service::kOrderFile, "SELECT COUNT(*) FROM OS WHERE O21 = 'Executado'").toInt(), 2 * kEach);
        // Each product taken once per closing that named it: 30 closings each.
        QCOMPARE(db::selectText(products::kProductFile, "SELECT COUNT(*) FROM ESTO WHERE E30 = 70").toInt(), 40);
    }

    // A read over several files holds every one of them from its start, in the saves' order (a
    // file it has not reached yet included): another station cannot lock one for its commit
    // meanwhile, and can once the read ends.
    void readHoldsItsFilesFromTheStart()
    {
        testing::ProgramFolder folder;
        QVERIFY(folder.ok());
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(datafolder::dbPath(service::kOrderFile));
        other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=100");
        QVERIFY(other.open());
        {
            db::Transaction read({service::kOrderFile, service::kHistoryFile}, false);
            QVERIFY(read.ok());
            QSqlQuery q(other);
            QVERIFY(!q.exec("BEGIN EXCLUSIVE"));
        }
        {
            QSqlQuery q(other);
            QVERIFY2(q.exec("BEGIN EXCLUSIVE"), qPrintable(q.lastError().text()));
            QVERIFY(q.exec("ROLLBACK"));
        }
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("other");
    }
};

QTEST_GUILESS_MAIN(TestClosingStations)
#include "test_closing_stations.moc"
