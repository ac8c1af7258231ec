#pragma once
// The data folder (the old "program folder"): database files, pick lists, site.txt, report
// layouts, E-mail/, ECF/, backups. $OTICA_PASTA when set, else the user's application data folder.

#include "common/result.h"
#include <functional>
#include <QString>
#include <QStringList>

namespace datafolder {

QString path();
// Points the program at another folder (tests, or a future setting); closes cached connections.
void setPath(const QString& folder);

// The SQLite file that stands for an old database file: "Caixa.Mdb" -> <folder>/caixa.db.
QString dbPath(const QString& oldName);
QString dbFileName(const QString& oldName);
// Any other file of the folder, found without regard to letter case ("EMAIL.txt", "site.txt",
// "reports/INDI.json"); when none exists yet, the path with the name as given.
QString file(const QString& name);

// Lays out every installation file that is missing: database files from the schema, report
// layouts and default files. Nothing that exists is touched, except that an existing database
// file gets the tables and indexes its schema declares and it lacks (an earlier build laid it out); no row
// is touched. The database files present
// afterwards are remembered, in the folder and on this machine (see checkBeforeLayOut).
// step(done, total) is called before each database file, so that a start that rebuilds indexes of a
// large folder can show how far it is.
db::Result layOut(const std::function<void(int done, int total)>& step = {});
// What the last layOut() has to tell the user (values that an index may no longer keep apart),
// taken once.
QStringList takeLayOutNotices();

// What start-up must settle before anything is laid out or opened.
struct StartCheck {
    // An interrupted save over several files recorded its undo in another folder (this folder
    // was moved or copied since): nothing may be opened here, or the save would stay half done.
    QString foreignFolder;
    // Database files that were laid out here once and are now missing.
    QStringList missing;
    // The folder holds none of the database files this machine or the folder remembers
    // (a network share that is not mounted, for one).
    bool emptied = false;
    // The folder records that its stations reach it under another path than this station does
    // (see stationPath); empty when the paths agree or none is recorded yet.
    QString recordedPath;
    // A save over several files was interrupted and waits to be undone (its super-journal is
    // still there: a journal left by a committed save holds nothing to undo).
    bool interruptedSave = false;
};
StartCheck checkBeforeLayOut();

// The message of an installation file (or the folder) that could not be created, naming a full
// disk as such; engineText is the engine's or the system's own text. An empty name: the folder.
QString creationFailure(const QString& name, const QString& engineText);

// A save over several files is undone after a crash through a record that names the data folder
// by the path of the station that wrote it; a station that sees the folder under another path
// cannot find it and keeps the save half done. So the folder records the one path under which all
// its stations reach it ("caminho.txt"), and a station under another path does not save over
// several files.
//
// The path under which SQLite names this station's files: absolute, symbolic links resolved.
QString stationPath();
// The path the folder records; empty when none is recorded yet.
QString recordedPath();
// Records this station's path as the folder's (at start, or when the user takes a moved folder over).
db::Result recordStationPath();
// The refusal to show when this station sees the folder under another path than the recorded one,
// else empty. Cheap: reads one small file, walks no folder.
QString pathConflict();
QString pathConflictMessage(const QString& here, const QString& recorded);
// Before any data file is opened, reads included: pathConflict(), kept once said until the
// program starts again or this station takes the folder over. A station that another took the
// folder from while it ran could otherwise open a file holding that station's interrupted save,
// and the undo record it names under the other path would not be found here.
QString openRefusal();
// Said by the storage when a file holds another station's interrupted save whose undo record is
// named under a path this station does not see (`recorded`): from then on nothing is opened.
void refuseOpens(const QString& recorded);

// Removes super-journals of interrupted saves over several files that no journal of the folder
// names any more, when older than ten minutes (a save under way elsewhere is never touched).
int removeStaleSuperJournals();

// The folder of this machine's own records (outside the shared data folder).
QString machinePath();
void setMachinePath(const QString& folder);

// The database files the installation brings ("caixa.db" ...), from the schema.
QStringList installedDatabases();

// Settings kept in the data folder's "otica.ini" (like everything else of the shop), read
// fresh at every call; an absent key reads as an empty text.
QString setting(const QString& key);
void setSetting(const QString& key, const QString& value);

// The application title used by every message box.
QString appTitle();

} // namespace datafolder
