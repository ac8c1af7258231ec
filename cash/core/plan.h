#pragma once
// The account plan ("Centro de Custos"): main groups in CG.mdb and sub-accounts with their group
// in GRUPO.mdb (table A1 in both). The sub-account text is what the accounts, the cash book and
// the payment forms store; nothing ties the two files together.

#include "common/db.h"
#include "common/result.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace cash {

inline const QString kGroupFile = QStringLiteral("CG.mdb");
inline const QString kSubAccountFile = QStringLiteral("GRUPO.mdb");

// Reads (an empty list and the message in *error when the file cannot be read).
// Every sub-account (distinct A2 of GRUPO.mdb), sorted.
QStringList subAccounts(QString* error = nullptr);
// The main group of a sub-account (compared without regard to case); "" when none.
QString groupOf(const QString& subAccount, QString* error = nullptr);
// Every main group of CG.mdb, sorted.
QStringList groups(QString* error = nullptr);
// The sub-accounts of one group (its name compared exactly), sorted.
QStringList subAccountsOf(const QString& group, QString* error = nullptr);

// The same lists for a screen that says a failed read (ui::said) instead of showing none.
db::Read<QStringList> groupList();
db::Read<QStringList> subAccountList();
db::Read<QStringList> subAccountListOf(const QString& group);

// The group editor: whether a group equal to the name (without regard to case) exists.
std::optional<bool> groupExists(const QString& name, QString* error = nullptr);
// Adds a group, stored upper-cased.
db::Result addGroup(const QString& name);
// Deletes every group equal to the name (without regard to case); its sub-accounts stay.
db::Result deleteGroup(const QString& name);

// Adds a sub-account under a group. added=false (and success) when the sub-account already
// exists under any group, whatever its letter case.
struct AddOutcome {
    db::Result result;
    bool added = false;
};
AddOutcome addSubAccount(const QString& group, const QString& subAccount);
// Deletes the first row of the sub-account (exact text).
db::Result deleteSubAccount(const QString& subAccount);
// Empties both files in one transaction.
db::Result clearPlan();

} // namespace cash
