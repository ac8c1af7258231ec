#pragma once
// Dates: ISO text "YYYY-MM-DD" in the database, "dd/MM/yyyy" on screen.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace dates {

inline const char* kDisplay = "dd/MM/yyyy";

// The date of a typed text for a statement bound: "" -> today; eight digits ddmmyyyy;
// ten characters dd/mm/yyyy. Anything else, or no valid date, gives a null QDate.
QDate toSqlDate(const QString& text);
// Bound value of a date for a statement (ISO text), or a null QVariant for a null date.
QVariant bind(const QDate& d);
// "" -> ""; eight characters ddmmyyyy -> "dd/mm/yyyy"; ten characters unchanged; else "".
QString formatTypedDate(const QString& value);

// Screen text "dd/MM/yyyy" of a valid date, or null QDate.
QDate fromDisplay(const QString& text);
QString toDisplay(const QDate& d);
// Stored ISO text -> screen text ("" when empty or not a date).
QString isoToDisplay(const QString& iso);
// Screen text -> stored ISO text ("" when no valid date).
QString displayToIso(const QString& text);
QString toIso(const QDate& d);
QDate fromIso(const QString& iso);
// Reads a stored date field (ISO text or date) as a date.
QDate fromVariant(const QVariant& v);
// Today as screen text.
QString today();

// Today's date for everything the program dates: the clock's, unless a test has set another.
QDate currentDate();
// Now, on the date currentDate() gives: for the date and time printed on a document.
QDateTime currentDateTime();
// A null date returns to the clock's.
void setCurrentDateForTesting(const QDate& d);

} // namespace dates
