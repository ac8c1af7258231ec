// The composition slots' store: one row per name whatever its letter case, listed in name order,
// a failed read said.
#include "orders/core/kitslots.h"

#include "common/db.h"
#include "common/testing/testing.h"

#include <QtTest>

using namespace orders;

// Each test gets an empty program folder and calls the store directly, with no screen involved.
class TestKitSlots : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> m_folder;
private slots:
    void init()
    {
        m_folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    void cleanup()
    {
        // Connections are closed before the folder is dropped, so that no database in it is still
        // open.
        db::closeAll();
        m_folder.reset();
    }

    void addListFindDelete()
    {
        QVERIFY(addKitSlot("PROCESSADOR", "CPU").added);
        QVERIFY(addKitSlot("MEMÓRIA", "MEMORIAS").added);
        const KitSlotAdded again = addKitSlot("memória", "OUTRO");
        // A repeated name is not an error: result.ok says the call worked, and added says whether
        // a row was written.
        QVERIFY(again.result.ok);
        QVERIFY(!again.added);

        const auto list = readKitSlots();
        QVERIFY(list.ok());
        QCOMPARE(list->size(), 2);
        QCOMPARE(list->at(0).name, QString("MEMÓRIA"));
        // The first group stays: adding "memória" with OUTRO does not update the row.
        QCOMPARE(list->at(0).group, QString("MEMORIAS"));
        QCOMPARE(list->at(1).name, QString("PROCESSADOR"));

        const auto one = readKitSlot("processador");
        QVERIFY(one.ok() && one->has_value());
        QCOMPARE((*one)->group, QString("CPU"));
        // An unknown name is a successful read with no value, distinct from a failed read.
        QVERIFY(readKitSlot("GABINETE").ok() && !readKitSlot("GABINETE")->has_value());

        QVERIFY(deleteKitSlot("Processador").ok);
        QCOMPARE(readKitSlots()->size(), 1);
    }

    void emptyNameOrGroupStoresNothing()
    {
        QVERIFY(!addKitSlot("", "CPU").result.ok);
        QVERIFY(!addKitSlot("PLACA", "").result.ok);
        QVERIFY(readKitSlots()->isEmpty());
    }

    void failedReadIsSaid()
    {
        addKitSlot("FONTE", "FONTES");
        db::setBusyTimeout(100);
        db::closeAll();
        {
            testing::FileLock lock(kKitSlotFile);
            QVERIFY(lock.ok());
            QVERIFY(!readKitSlots().ok());
            // Adding reports the failure as well, so GABINETE must be absent from the final count.
            QVERIFY(!addKitSlot("GABINETE", "GABINETES").result.ok);
        }
        db::setBusyTimeout(5000);
        db::closeAll();
        // FONTE alone remains once the lock is gone.
        QCOMPARE(readKitSlots()->size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestKitSlots)
#include "test_kitslots.moc"
