// The agenda's writer: codes taken in the caller's transaction, fields stored as given.
#include "orders/core/agenda.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/testing.h"

#include <QSqlQuery>
#include <QThread>
#include <QtTest>

using namespace orders;

namespace {
// Fills each field with a fixed value except the event, which ends up in A5, so tests that add
// several entries can tell their rows apart by that column.
AgendaEntry followUp(const QString& event)
{
    AgendaEntry e;
    e.date = QDate(2027, 5, 1);
    e.hour = QStringLiteral("COMERCIAL");
    e.group = QStringLiteral("PÓS VENDA");
    e.position = QStringLiteral("ABERTA");
    e.event = event;
    e.comments = QStringLiteral("Retornar Orçamento número: 000012  de 10/04/2027");
    return e;
}

// Runs one entry through its own transaction. The code is handed out only once the commit has
// succeeded, so an empty string means nothing was stored, whichever step failed.
QString append(const AgendaEntry& e)
{
    db::Transaction tx(kAgendaFile);
    const QString codigo = appendAgendaEntry(tx, e);
    return tx.commit() ? codigo : QString();
}
} // namespace

class TestAgendaWriter : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> m_folder;
private slots:
    void init()
    {
        m_folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    // Connections are closed before the folder is dropped, so no database file in it is still open
    // when it goes.
    void cleanup()
    {
        db::closeAll();
        m_folder.reset();
    }

    void storedAndNumbered()
    {
        QCOMPARE(append(followUp(">000001-JOSÉ DA SILVA - 3333-4444")), QString("0000001"));
        // The first entry is already committed here, so this second transaction has to count on
        // from a stored row: 0000001, then 0000002.
        QCOMPARE(append(followUp("MARIA")), QString("0000002"));
        const auto rows = db::selectRows(kAgendaFile, "SELECT * FROM AGENDA ORDER BY CODIGO");
        QVERIFY(rows && rows->size() == 2);
        const QVariantMap r = rows->first();
        QCOMPARE(r["A1"].toString(), QString("2027-05-01"));
        QCOMPARE(r["A2"].toString(), QString("COMERCIAL"));
        QCOMPARE(r["A3"].toString(), QString("PÓS VENDA"));
        QCOMPARE(r["A4"].toString(), QString("ABERTA"));
        QCOMPARE(r["A5"].toString(), QString(">000001-JOSÉ DA SILVA - 3333-4444"));
        QCOMPARE(r["OB"].toString(), QString("Retornar Orçamento número: 000012  de 10/04/2027"));
    }

    // Two stations saving at once: each waits for the other's lock and takes its own code.
    void twoStationsTwoCodes()
    {
        // The wait for a lock, in milliseconds, stays well below the 20000 given to each thread
        // further down, so a lock that never clears shows up as a missing code and not as a hung
        // test.
        db::setBusyTimeout(5000);
        QStringList codes;
        QMutex m;
        const auto station = [&](const QString& event) {
            // The event is captured by value because the reference passed to the lambda is gone
            // before the thread starts; the list and mutex outlive both threads.
            return QThread::create([&, event] {
                const QString c = append(followUp(event));
                // Done inside the worker because a Qt SQL connection may be used only from the
                // thread that created it.
                db::closeAll();
                QMutexLocker l(&m);
                codes << c;
            });
        };
        std::unique_ptr<QThread> a(station("A")), b(station("B"));
        a->start();
        b->start();
        QVERIFY(a->wait(20000) && b->wait(20000));
        // Either thread may finish first, so the codes are sorted before they are compared.
        codes.sort();
        QCOMPARE(codes, QStringList({"0000001", "0000002"}));
        QCOMPARE(db::selectText(kAgendaFile, "SELECT COUNT(DISTINCT A5) FROM AGENDA").toInt(), 2);
    }

    // A failed statement gives no code and fails the caller's commit: nothing half-saved.
    void failureMarksTheTransaction()
    {
        {
            db::Transaction tx(kAgendaFile);
            // The trigger is committed in a transaction of its own, so it is in force for the next
            // one and aborts each insert into AGENDA.
            QVERIFY(tx.exec("CREATE TRIGGER no_rows BEFORE INSERT ON AGENDA BEGIN SELECT RAISE(ABORT, 'x'); END"));
            QVERIFY(tx.commit());
        }
        db::Transaction tx(kAgendaFile);
        QVERIFY(appendAgendaEntry(tx, followUp("X")).isEmpty());
        QVERIFY(!tx.ok());
        QVERIFY(!tx.commit());
    }
};

QTEST_GUILESS_MAIN(TestAgendaWriter)
#include "test_agenda.moc"
