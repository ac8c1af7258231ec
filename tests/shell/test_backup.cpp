// Backup copies and the exit counter.
#include "shell/core/backup.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/testing.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {
// Checks the exit counter with its reminder date, and the daily backup, against a fresh program
// folder. The counter tests set or save a date and ask countExit on a chosen day. The backup tests
// run the copy under difficult conditions, with an open write transaction or an unreadable file,
// and then look inside the target folder.
QString reminderDate() { return db::selectText("backup.Mdb", "SELECT data FROM a1"); }
// Opens the copy by path through a connection of its own, since it lies in the backup folder. The
// result is -1 when the query fails, as with a missing table, and so differs from an empty table's
// 0.
int rowsIn(const QString& path, const QString& table)
{
    int n = -1;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "check");
        d.setDatabaseName(path);
        d.open();
        QSqlQuery q(d);
        if (q.exec("SELECT COUNT(*) FROM " + table) && q.next()) n = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase("check");
    return n;
}
} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void exitCounterAndReminderDate_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("due");
        QTest::newRow("none yet") << "" << true;
        QTest::newRow("past") << "2026-12-01" << true;
        // The reminder is due from its own day onwards, so today counts and tomorrow does not;
        // with no date stored it is due at once.
        QTest::newRow("today") << "2026-12-17" << true;
        QTest::newRow("future") << "2026-12-18" << false;
    }
    void exitCounterAndReminderDate()
    {
        QFETCH(QString, stored);
        QFETCH(bool, due);
        testing::ProgramFolder folder;
        {
            db::Transaction tx("backup.Mdb");
            // The counter is kept as text: '41' must be read as a number, raised to 42 and written
            // back.
            tx.exec("UPDATE a1 SET conta = '41', data = ?", {stored});
            QVERIFY(tx.commit().ok);
        }
        const shell::ExitCount c = shell::countExit(QDate(2026, 12, 17));
        QVERIFY(c.ok);
        QCOMPARE(c.counter, 42);
        QCOMPARE(c.due, due);
        QCOMPARE(db::selectText("backup.Mdb", "SELECT conta FROM a1"), QString("42"));
    }

    void reminderCrossesTheYear()
    {
        testing::ProgramFolder folder;
        QVERIFY(shell::saveReminder(QDate(2026, 12, 25), 10).ok);
        // Ten days after 25/12/2026 is 04/01/2027: six days to the end of December and four more.
        QCOMPARE(reminderDate(), QString("2027-01-04"));
        QVERIFY(!shell::countExit(QDate(2027, 1, 3)).due);
        QVERIFY(shell::countExit(QDate(2027, 1, 4)).due);
    }

    void backupWhileAnotherStationWrites()
    {
        testing::ProgramFolder folder;
        const QDate day(2026, 12, 15);
        {
            db::Transaction tx("C12.Mdb");
            // Committed before the backup, so this row must be in the first copy; the CX row
            // inserted later must not.
            tx.exec("INSERT INTO A1 (A1) VALUES ('UN')");
            QVERIFY(tx.commit().ok);
        }
        QFile extra(QDir(folder.path()).filePath("notas.txt"));
        QVERIFY(extra.open(QIODevice::WriteOnly));
        extra.write("x");
        extra.close();
        // A subfolder, which the backup is expected to leave out: its files come from the top
        // level.
        QDir(folder.path()).mkdir("E-mail");

        // Another station holds an open write transaction on the same file.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(datafolder::dbPath("C12.Mdb"));
        QVERIFY(other.open());
        db::registerFunctions(other);
        QSqlQuery w(other);
        // IMMEDIATE takes the write lock at once. Readers can still get in until the commit, which
        // lets the backup read the last committed state.
        QVERIFY(w.exec("BEGIN IMMEDIATE"));
        QVERIFY(w.exec("INSERT INTO A1 (A1) VALUES ('CX')"));
        // The open transaction's journal is listed but never copied beside the consistent copy.
        const int files = QDir(folder.path()).entryList(QDir::Files).size();
        QVERIFY(QFile::exists(datafolder::dbPath("C12.Mdb") + "-journal"));

        int lastProgress = 0;
        const shell::BackupOutcome r = shell::runBackup(day, [&](int n) { lastProgress = n; });
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.target, QDir(folder.path()).filePath("Backup 15.12.2026"));
        QCOMPARE(r.listed, files);
        QCOMPARE(r.copied, files - 1);
        QVERIFY(!QFile::exists(QDir(r.target).filePath("c12.db-journal")));
        QCOMPARE(lastProgress, files);
        QCOMPARE(rowsIn(QDir(r.target).filePath("c12.db"), "A1"), 1);  // the committed state only
        QVERIFY(QFile::exists(QDir(r.target).filePath("notas.txt")));
        QVERIFY(!QFileInfo::exists(QDir(r.target).filePath("E-mail")));
        QVERIFY(w.exec("COMMIT"));
        // The statement is finished, the connection closed and the handle emptied before the name
        // is removed; Qt warns when a removed connection is still in use.
        w.finish();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("other");

        // A second backup of the day replaces the first with what it copied.
        QVERIFY(shell::runBackup(day).ok);
        // The other station has committed by now, so the new copy holds both UN and CX.
        QCOMPARE(rowsIn(QDir(r.target).filePath("c12.db"), "A1"), 2);
        // Hidden folders are counted too, so a working folder left behind by either run would show
        // here.
        QCOMPARE(QDir(folder.path()).entryList({"*Backup*"}, QDir::Dirs | QDir::Hidden).size(), 1);
    }

    void failedCopyKeepsTheEarlierBackup()
    {
        testing::ProgramFolder folder;
        const QDate day(2026, 12, 15);
        // A good backup has to exist first, or there would be nothing for the failed run to keep.
        QVERIFY(shell::runBackup(day).ok);
        QFile junk(QDir(folder.path()).filePath("lixo.db"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // Plain text under a .db name: SQLite rejects it for lacking a database header, which
        // makes the copy fail.
        junk.write("this is not a database file at all, just text that fills a page or so.");
        junk.close();
        const shell::BackupOutcome r = shell::runBackup(day);
        QVERIFY(!r.ok);
        QVERIFY(r.message.contains("lixo.db"));
        QVERIFY(r.message.contains("o backup anterior foi mantido"));
        QVERIFY(QFile::exists(QDir(shell::backupFolder(day)).filePath("c15.db")));
        // The target holds the earlier backup whole, not a mixture with files from the failed run.
        QVERIFY(!QFile::exists(QDir(shell::backupFolder(day)).filePath("lixo.db")));
        QCOMPARE(QDir(folder.path()).entryList({"*Backup*"}, QDir::Dirs | QDir::Hidden).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
