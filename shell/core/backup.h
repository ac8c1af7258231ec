#pragma once
// The backup of the data folder and the backup reminder (table a1 of backup.Mdb).

#include "common/result.h"
#include <QDate>
#include <QString>
#include <functional>

namespace shell {

// Exit counting: adds one to the counter and says whether the reminder date has come.
struct ExitCount {
    bool ok = false;
    QString error;
    int counter = 0;
    QDate reminder;   // null when none is stored
    bool due = false; // reminder date today or earlier (or none stored yet)
};
ExitCount countExit(const QDate& today);
// Stores today + days as the next reminder date.
db::Result saveReminder(const QDate& today, int days);

// "Backup dd.MM.yyyy" inside the data folder.
QString backupFolder(const QDate& day);

struct BackupOutcome {
    bool ok = false;
    QString message;  // the failure to show
    QString target;
    int listed = 0;   // files of the folder seen (copied or not)
    int copied = 0;
};
// Copies every plain file of the data folder into the day's backup folder. Database files are
// copied consistently (other stations may be writing). The new folder replaces the day's earlier
// backup only when every copy succeeded. progress(listed) is called after each file.
BackupOutcome runBackup(const QDate& today, const std::function<void(int)>& progress = {});

// Accounts payable due today and still open (Contas.Mdb); -1 with *error when unreadable.
int payablesDueToday(const QDate& today, QString* error = nullptr);

// Single instance per machine and data folder: true when this process holds (or just took) the
// lock. Other stations on the same folder are not concerned; a lock left by a process that is gone
// is taken over.
bool claimSingleInstance();
// The lock file: in this machine's runtime folder, named after the data folder.
QString instanceLockPath();
void releaseSingleInstance();

} // namespace shell
