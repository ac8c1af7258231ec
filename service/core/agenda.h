#pragma once
// The agenda's files besides AGENDA.Mdb (whose writer is orders::appendAgendaEntry) and its
// shared names.

#include <QDate>
#include <QString>

namespace service {

// Pick lists, table AGE with the single field AGE: positions, groups and events.
inline const QString kPositionsFile = QStringLiteral("AGE1.mdb");
inline const QString kGroupsFile = QStringLiteral("AGE2.mdb");
inline const QString kEventsFile = QStringLiteral("AGE3.mdb");
// Holidays: table AGE, A1 "ddmm", A2 name.
inline const QString kHolidaysFile = QStringLiteral("AGE4.mdb");
// The print's work table AGE.
inline const QString kAgendaPrintFile = QStringLiteral("AGE5.Mdb");
inline const QString kListTable = QStringLiteral("AGE");

// The weekday name of a date: "Domingo", "Segunda", ... "Sábado".
QString weekdayName(const QDate& d);

} // namespace service
