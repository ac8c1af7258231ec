#pragma once
// Repair and compaction of the data folder's database files: each file is checked, compacted
// into a scratch file, the copy is checked, and only then does it take the place of the file.
// A damaged file or one in use at another station is reported by name and left as it is.

#include <QString>
#include <QStringList>
#include <functional>

namespace shell::repair {

enum class Status { Compacted, Damaged, InUse, Failed };

struct Outcome {
    QString name;
    Status status = Status::Failed;
    QString detail;  // driver text of a failure
};

struct Run {
    QStringList processed;   // names in processing order (the result list)
    QList<Outcome> outcomes;
    QString message;         // what the screen shows
};

// Database files of the data folder ("a5us.db" ...), in alphabetical order.
QStringList databaseFiles();
// Files the repair of all files leaves alone (users and natures of operation).
bool leftAlone(const QString& name);
// The confirmation question for the repair of all files, by the number of files listed.
QString question(int fileCount);

// Compacts one file of the data folder through the scratch file (a name of the data folder).
Outcome compact(const QString& name, const QString& scratch);

// Every listed file except those left alone, in order; progress(done, total) after each file.
Run repairAll(const QStringList& files, const std::function<void(int, int)>& progress = {});
Run repairOne(const QString& name);

} // namespace shell::repair
