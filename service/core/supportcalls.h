#pragma once
// The support call log: table CADA of ATE.Mdb (not the customer record of Cada.Mdb), one row per
// call, numbered by the seven-digit codigo taken in the save's transaction.

#include "common/dates.h"
#include "common/result.h"

#include <QDate>
#include <QList>
#include <QString>

namespace service {

inline const QString kSupportFile = QStringLiteral("ATE.Mdb");
inline const QString kSupportTable = QStringLiteral("CADA");
inline constexpr int kSupportCodeWidth = 7;
inline const QString kCallNameRequired = QStringLiteral("O campo [Nome], não pode ficar em branco.");
inline const QString kCallQuestion = QStringLiteral("Confirma lançamento?");

struct SupportCall {
    QString code;       // codigo, "0000001"; set by recordCall
    QString customer;   // A1
    QDate date;         // A2
    QString hour;       // A3, the "TL HR:" entry
    QString equipment;  // A4
    QString solution;   // A5
};

// The calls whose name equals the customer's (without regard to case), in the order taken.
db::Read<QList<SupportCall>> callsOf(const QString& customer);
// Stores a call under the next number (a null date: today) and returns it as stored; an empty
// name is refused with kCallNameRequired.
struct CallRecorded {
    db::Result result;
    SupportCall call;
};
CallRecorded recordCall(const SupportCall& call, const QDate& today = dates::currentDate());
// Deletes the call of that number.
db::Result deleteCall(const QString& code);

} // namespace service
