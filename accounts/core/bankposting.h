#pragma once
// The settlement's bank movement, apart from the cash posting: the bank and cash headers name
// their operation words alike, so one file cannot include both.

#include "common/db.h"
#include "common/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace accounts::detail {

const QString& movementsFile();
// The code of the bank account of a number; nullopt when there is none or the file cannot be
// read (then *error is set).
std::optional<QString> bankAccountCode(const QString& number, QString* error);

struct BankPosting {
    QString account;   // the account's code
    QString number;    // its number
    bool debit = true;
    QDate operation, due;
    QString history, document;
    Money amount;
};
// Appends the movement inside tx; false when the transaction failed.
bool appendBankPosting(db::Transaction& tx, const BankPosting& p);
// Makes the scheduled debit of that code the payment p; false when it is no longer a debit
// (nothing written), nullopt when the transaction failed.
std::optional<bool> payScheduledDebit(db::Transaction& tx, const QString& code, const BankPosting& p);
// The debits of these codes due up to `to`.
std::optional<Money> movementsDueBy(const QStringList& codes, const QDate& to, QString* error);

} // namespace accounts::detail
