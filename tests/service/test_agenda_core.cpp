// The agenda's reads and writes without a window: orders of the lists, stale edits, holidays and
// the automatic scheduling's walk.
#include "service/core/agenda.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/testing.h"

#include <QSqlQuery>
#include <QtTest>

using namespace service;

namespace {
// Builds an entry in the new position, with the group defaulting to a visit. It stores nothing,
// and the code stays unset until a save gives one.
AgendaEntry entry(const QDate& d, const QString& hour, const QString& event, const QString& group = "VISITA")
{
    AgendaEntry e;
    e.date = d;
    e.hour = hour;
    e.group = group;
    e.position = kNewPosition;
    e.event = event;
    return e;
}

// Stores a new entry: no snapshot is passed, as there is no loaded version to compare with.
// Returns the key that entryByCode() takes, or an empty string when the save fails.
QString add(const AgendaEntry& e)
{
    const db::WriteOutcome o = saveEntry(e, nullptr, false);
    return o.ok() ? o.key : QString();
}

// Keeps the order of the read, so one comparison checks both which entries came back and how they
// were sorted.
QStringList events(const db::Read<QList<AgendaEntry>>& r)
{
    QStringList out;
    for (const AgendaEntry& e : *r) out << e.event;
    return out;
}

// Returns the stored dates in order of code. A row whose A4 is not "ABERTA", or whose OB is not
// empty, adds an extra "bad row", so a comparison with the expected dates fails on it too: three
// dates with one bad row give four items.
QStringList storedDates()
{
    QStringList out;
    const auto rows = db::selectRows(kAgendaFile, "SELECT A1, A4, OB FROM AGENDA ORDER BY CODIGO");
    for (const QVariantMap& r : *rows) {
        out << r["A1"].toString();
        if (r["A4"].toString() != "ABERTA" || !r["OB"].toString().isEmpty()) out << "bad row";
    }
    return out;
}

// Another station holding the agenda file.
struct Lock {
    QSqlDatabase other;
    explicit Lock(const QString& file)
    {
        // A short wait, so that the blocked write gives up soon instead of holding up the test.
        db::setBusyTimeout(100);
        other = QSqlDatabase::addDatabase("QSQLITE", "lock");
        other.setDatabaseName(datafolder::dbPath(file));
        other.open();
        // Needs no write of its own: the exclusive transaction keeps other connections from
        // writing until it is rolled back.
        QSqlQuery(other).exec("BEGIN EXCLUSIVE");
    }
    ~Lock()
    {
        QSqlQuery(other).exec("ROLLBACK");
        other.close();
        // Drops the last handle to the connection; Qt complains if one is still alive when the
        // name is removed.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("lock");
    }
};
} // namespace

// Qt Test calls init() and cleanup() around every test function and every data row, so each
// scheduling case starts with an empty agenda.
class TestAgendaCore : public QObject {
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
        // Connections are closed before the folder goes, since they still hold its files open.
        db::closeAll();
        m_folder.reset();
    }

    // A day lists in hour order: a budget's "00" before the hours, an order's "COMERCIAL" after;
    // the search lists a period by hour, days mixed; the look-ahead by date.
    void listOrders()
    {
        const QDate first(2027, 3, 10), last(2027, 3, 12);
        add(entry(first, "COMERCIAL", "pós venda"));
        add(entry(first, "09:00", "nove do primeiro"));
        add(entry(first, "00", "pós orçamento"));
        add(entry(first, "14:30", "tarde"));
        add(entry(last, "08:00", "oito do último"));
        add(entry(last.addDays(1), "07:00", "fora do período"));
        QCOMPARE(events(dayEntries(first)), QStringList({"pós orçamento", "nove do primeiro", "tarde", "pós venda"}));
        // Both end days belong to the period and the day after does not. Hours compare across
        // days: 08:00 on the 12th comes before 09:00 on the 10th.
        QCOMPARE(events(periodEntries(first, last, Order::ByHour)),
                 QStringList({"pós orçamento", "oito do último", "nove do primeiro", "tarde", "pós venda"}));
        // By date the same entry comes last, although its hour is among the earliest.
        QCOMPARE(events(periodEntries(first, last, Order::ByDate)).last(), QString("oito do último"));
        // Every entry, a page at a time, each once.
        QStringList all;
        std::optional<PageKey> key;
        for (;;) {
            // The first call has no key and starts at the beginning; later calls go on after the
            // last entry seen. Six entries in pages of two give three full pages, and the empty
            // fourth ends the loop.
            const auto page = allEntriesPage(key ? &*key : nullptr, 2);
            QVERIFY(page);
            if (page->isEmpty()) break;
            all << events(page);
            key = PageKey{page->last().hour, page->last().codigo};
        }
        QCOMPARE(all, QStringList({"pós orçamento", "fora do período", "oito do último", "nove do primeiro", "tarde",
                                   "pós venda"}));
    }

    // An edit stores over the loaded entry only while it is as loaded; a deleted one is not stored again.
    void staleEdits()
    {
        const QString code = add(entry(QDate(2027, 3, 10), "09:00", "consulta"));
        // Both edits start from this one snapshot, as two stations that loaded the same entry
        // would.
        const db::Snapshot loaded = entrySnapshot(**entryByCode(code));
        AgendaEntry mine = **entryByCode(code);
        mine.event = "minha";
        AgendaEntry theirs = mine;
        theirs.event = "deles";
        QVERIFY(saveEntry(theirs, &loaded, false).ok());
        // The other edit changed the row after the snapshot, so this save is refused and "deles"
        // stays. Passing true below stores over it all the same.
        QCOMPARE(saveEntry(mine, &loaded, false).stale, db::Stale::Changed);
        QCOMPARE((*entryByCode(code))->event, QString("deles"));
        QVERIFY(saveEntry(mine, &loaded, true).ok());
        QCOMPARE((*entryByCode(code))->event, QString("minha"));
        const db::Snapshot now = entrySnapshot(**entryByCode(code));
        QVERIFY(deleteEntry(now).ok());
        // Forcing overrides a change but not a deletion: the entry is not created again, and the
        // count stays at zero.
        QCOMPARE(saveEntry(mine, &now, true).stale, db::Stale::Deleted);
        QCOMPARE(*entryCount(), 0);
    }

    // Holidays: a date already registered is refused; listed day first; deleted by date and name.
    void holidaysByDate()
    {
        QString error;
        QCOMPARE(*addHoliday({"0201", "Aniversário da cidade"}, &error), HolidayAdd::Added);
        QCOMPARE(*addHoliday({"0105", "Dia do Trabalho"}, &error), HolidayAdd::Added);
        QCOMPARE(*addHoliday({"0105", "Outro nome"}, &error), HolidayAdd::DateTaken);
        const auto all = holidays();
        QCOMPARE(all->size(), 2);
        // Dates are day then month, so "0105" is 1 May and "0201" is 2 January. May comes first
        // here because day 01 sorts before day 02.
        QCOMPARE(all->first().ddmm, QString("0105"));
        // The key carries no year, so a holiday is found in whatever year is asked about.
        QCOMPARE(**holidayOn(QDate(2027, 5, 1)), QString("Dia do Trabalho"));
        QVERIFY(!*holidayOn(QDate(2027, 5, 2)));
        bool found = false;
        // Without a match on both date and name nothing is deleted, yet the call succeeds; only
        // `found` tells the two cases apart.
        QVERIFY(deleteHoliday({"0105", "Outro nome"}, &found).ok);
        QVERIFY(!found);
        QVERIFY(deleteHoliday({"0105", "Dia do Trabalho"}, &found).ok);
        QVERIFY(found);
        QCOMPARE(holidays()->size(), 1);
    }

    // Weekdays run from 1 for Monday to 7 for Sunday, and 0 leaves that rule out, as it does for
    // the day of the month. `walked` counts days from the base to the last match, both included,
    // and `next` is the day after: 1 to 15 February is 15 days, and next is the 16th.
    void scheduling_data()
    {
        QTest::addColumn<QDate>("base");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<int>("monthDay");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QDate>("next");
        QTest::addColumn<int>("walked");
        QTest::newRow("Monday the 1st, Segunda, 3") << QDate(2027, 2, 1) << 1 << 0 << 3
                                                    << QStringList{"2027-02-01", "2027-02-08", "2027-02-15"}
                                                    << QDate(2027, 2, 16) << 15;
        QTest::newRow("Domingo, 2") << QDate(2027, 2, 1) << 7 << 0 << 2 << QStringList{"2027-02-07", "2027-02-14"}
                                    << QDate(2027, 2, 15) << 14;
        // Months without a 31st are skipped, not moved to their last day. The walk covers 31 + 28
        // + 31 + 30 + 31 = 151 days.
        QTest::newRow("day 31 from 1 January") << QDate(2027, 1, 1) << 0 << 31 << 3
                                               << QStringList{"2027-01-31", "2027-03-31", "2027-05-31"}
                                               << QDate(2027, 6, 1) << 151;
        QTest::newRow("day 29 skips a non-leap February") << QDate(2027, 1, 30) << 0 << 29 << 1
                                                          << QStringList{"2027-03-29"} << QDate(2027, 3, 30) << 59;
        QTest::newRow("day 29 of a leap February") << QDate(2028, 1, 30) << 0 << 29 << 1 << QStringList{"2028-02-29"}
                                                   << QDate(2028, 3, 1) << 31;
        QTest::newRow("a matching base date") << QDate(2027, 2, 1) << 0 << 1 << 1 << QStringList{"2027-02-01"}
                                              << QDate(2027, 2, 2) << 1;
        // Nothing to schedule means no walk at all, so the next date stays the base itself.
        QTest::newRow("count 0") << QDate(2027, 2, 1) << 1 << 0 << 0 << QStringList{} << QDate(2027, 2, 1) << 0;
    }
    void scheduling()
    {
        QFETCH(QDate, base);
        QFETCH(int, weekday);
        QFETCH(int, monthDay);
        QFETCH(int, count);
        Schedule s{base, weekday, monthDay, count, "10:00", "MANUTENÇÃO", "Troca de filtro"};
        int shown = 0;
        // The callback gets the days walked so far; its last value must equal the total returned.
        // With count 0 it may never run, and `shown` keeps its zero.
        const ScheduleOutcome out = schedule(s, [&](int walked) { shown = walked; });
        QVERIFY2(out.result.ok, qPrintable(out.result.message));
        QTEST(storedDates(), "dates");
        QTEST(out.next, "next");
        QTEST(out.daysWalked, "walked");
        QTEST(shown, "walked");
    }

    // A day that is neither a weekday nor a day of the month would walk for ever: refused.
    void schedulingRefusesNoMatch()
    {
        QVERIFY(!schedule(Schedule{QDate(2027, 2, 1), 0, 32, 3, "10:00", "G", "E"}).result.ok);
        QVERIFY(!schedule(Schedule{QDate(2027, 2, 1), 8, 0, 3, "10:00", "G", "E"}).result.ok);
        QCOMPARE(*entryCount(), 0);
    }

    // Another station's lock: the run fails whole, no entry of it stays.
    void schedulingUnderALock()
    {
        // Stored before the lock, so the final count can tell a run undone whole from a file that
        // lost its earlier entry.
        add(entry(QDate(2027, 1, 1), "09:00", "antes"));
        {
            Lock lock(kAgendaFile);
            QVERIFY(!schedule(Schedule{QDate(2027, 2, 1), 1, 0, 5, "10:00", "G", "E"}).result.ok);
        }
        // Makes the count come from a fresh connection, so it reflects what the file really holds.
        db::closeAll();
        QCOMPARE(*entryCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAgendaCore)
#include "test_agenda_core.moc"
