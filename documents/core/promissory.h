#pragma once
// The promissory note: its dates and value in words, and the work row of each station that the
// front and back layouts print.

#include "common/money.h"
#include "common/result.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace documents {

inline const QString kNoteFile = QStringLiteral("P1IMP.MDB");
inline const QString kNoteTable = QStringLiteral("P1IMP");
inline const QString kNoteStationColumn = QStringLiteral("ESTACAO");
inline const QString kNoteIncomplete = QStringLiteral("Preencha os campos corretamente antes de concluir.");

QStringList noteDays();    // "01".."31"
QStringList noteMonths();  // "JANEIRO".."DEZEMBRO"
QStringList noteYears();   // "1900".."2099"
constexpr int kFirstNoteYear = 1900;
constexpr int kLastNoteYear = 2099;

// "UM".."TRINTA E UM"; empty outside 1..31.
QString dayWords(int day);
// "MIL E NOVECENTOS", "MIL NOVECENTOS E NOVENTA E NOVE", "DOIS MIL", "DOIS MIL E VINTE E UM";
// empty outside the year list.
QString yearWords(int year);
// The due date in words when the three texts are listed values ("TRINTA E UM DE DEZEMBRO DE DOIS
// MIL E VINTE"); empty otherwise.
QString dueDateWords(const QString& day, const QString& month, const QString& year);
// ", 5 DE MARÇO DE 2026."
QString issueDateText(const QDate& date);

// The columns of the work row the screen fills (everything but A4, which the print wraps).
const QStringList& noteColumns();
// This station's name in the work rows.
QString noteStation();

// Replaces this station's row by the note (A4 as the figure wrapped " ( 1.500,00 ) ").
db::Result storeNoteFront(const QMap<QString, QString>& fields, const Money& value);
// Whether this station has a note printed on its front; nullopt when the read failed (*error).
std::optional<bool> hasNoteFront(QString* error = nullptr);

// The issuer's, payee's or guarantor's tax number from the customer record, as the note shows it;
// nullopt when no such customer or the read failed (*error set).
std::optional<QString> noteTaxNumber(const QString& name, QString* error = nullptr);

} // namespace documents
