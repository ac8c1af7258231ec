#pragma once
// The data folder (the old "program folder"): database files, pick lists, site.txt, report
// layouts, E-mail/, ECF/, backups. $OTICA_PASTA when set, else the user's application data folder.

#include "common/result.h"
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
// file gets the indexes its schema declares and it lacks (an earlier build laid it out); no row
// is touched.
db::Result layOut();

// The database files the installation brings ("caixa.db" ...), from the schema.
QStringList installedDatabases();

// Settings kept in the data folder's "otica.ini" (like everything else of the shop), read
// fresh at every call; an absent key reads as an empty text.
QString setting(const QString& key);
void setSetting(const QString& key, const QString& value);

// The application title used by every message box.
QString appTitle();

} // namespace datafolder
