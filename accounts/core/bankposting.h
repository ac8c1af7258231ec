#pragma once
// The settlement's bank movement, apart from the cash posting: the bank and cash headers name
// their operation words alike, so one file cannot include both.

#include "common/db.h"
#include "common/money.h"

#include <QDate>
#include <QString>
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

} // namespace accounts::detail
