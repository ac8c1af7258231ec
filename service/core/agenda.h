#pragma once
// The agenda's reads, its edit by code and its delete, the holidays, the search's print rows and
// the automatic scheduling. New entries are written only by orders::appendAgendaEntry.

#include "common/result.h"
#include "common/snapshot.h"
#include "orders/core/agenda.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace service {

using orders::AgendaEntry;
using orders::kAgendaFile;
using orders::kAgendaTable;

// Pick lists, table AGE with the single field AGE: positions, groups and events.
inline const QString kPositionsFile = QStringLiteral("AGE1.mdb");
inline const QString kGroupsFile = QStringLiteral("AGE2.mdb");
inline const QString kEventsFile = QStringLiteral("AGE3.mdb");
// Holidays: table AGE, A1 "ddmm", A2 name.
inline const QString kHolidaysFile = QStringLiteral("AGE4.mdb");
// The search print's work table AGE and its layout.
inline const QString kAgendaPrintFile = QStringLiteral("AGE5.Mdb");
inline const QString kAgendaReport = QStringLiteral("AGENDAk");
inline const QString kListTable = QStringLiteral("AGE");
inline const QString kNewPosition = QStringLiteral("ABERTA");

// The weekday name of a date: "Domingo", "Segunda", ... "Sábado".
QString weekdayName(const QDate& d);
// The seven names in the scheduling list's order, Monday first.
QStringList weekdayNames();
// The 96 hours "01:00" .. "24:45".
QStringList hourList();

// Reads of the agenda.
db::Read<QList<AgendaEntry>> dayEntries(const QDate& day);  // in hour order
// Entries from `from` to `to`: by date (then hour), or by hour over the whole period (the
// search's order: entries of several days mix in hour order).
enum class Order { ByDate, ByHour };
db::Read<QList<AgendaEntry>> periodEntries(const QDate& from, const QDate& to, Order order);
db::Read<int> entryCount();
db::Read<std::optional<AgendaEntry>> entryByCode(const QString& codigo);
// First, last, or the entry before / after a code, in code order.
enum class Step { First, Last, Previous, Next };
db::Read<std::optional<AgendaEntry>> entryAt(Step step, const QString& codigo = {});
// Every entry in hour order, a page at a time: the rows after `last` (hour and code as the
// keyset; nullptr from the start).
struct PageKey {
    QString hour;
    QString codigo;
};
db::Read<QList<AgendaEntry>> allEntriesPage(const PageKey* last, int count);

// The stored values of an entry as the screen loaded them.
db::Snapshot entrySnapshot(const AgendaEntry& e);
// Saves the entry on the screen: a new one (no snapshot) through the one writer, its code taken
// in the same transaction; a loaded one by its code, only while it is stored as loaded (or the
// user chose to overwrite). The outcome's key is the code.
db::WriteOutcome saveEntry(const AgendaEntry& e, const db::Snapshot* loaded, bool overwrite);
// Deletes the loaded entry, only while it is stored as loaded.
db::WriteOutcome deleteEntry(const db::Snapshot& loaded);

// Holidays.
struct Holiday {
    QString ddmm;
    QString name;
};
db::Read<QList<Holiday>> holidays();  // by "ddmm" as text: day first
// The holiday of a "ddmm", if any.
db::Read<std::optional<QString>> holidayOn(const QDate& day);
enum class HolidayAdd { Added, DateTaken };
std::optional<HolidayAdd> addHoliday(const Holiday& h, QString* error);
// Deletes the holiday of that date and name; `found` false when it was no longer there.
db::Result deleteHoliday(const Holiday& h, bool* found = nullptr);

// The search print: empties this station's rows of AGE5 and adds one per listed row.
db::Result fillAgendaPrint(const QDate& from, const QDate& to, const QString& group, const QStringList& rows);
// A search list row: "=> dd/mm/yyyy - hour - event".
QString searchRow(const AgendaEntry& e);

// Automatic scheduling: walks from the base date day by day, adding one entry on each matching
// day until `count` entries are added, all in one transaction.
struct Schedule {
    QDate base;
    int weekday = 0;     // 1 Monday .. 7 Sunday (by weekday), or 0
    int monthDay = 0;    // 1 .. 31 (by day of the month), or 0
    int count = 0;
    QString hour, group, event;
};
struct ScheduleOutcome {
    db::Result result;
    int daysWalked = 0;  // CC
    QDate next;          // the day after the last entry added (the base date when none)
    QString lastCode;
};
ScheduleOutcome schedule(const Schedule& s, const std::function<void(int daysWalked)>& progress = {});

} // namespace service
