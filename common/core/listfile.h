#pragma once
// A one-column list kept in a file of its own (a table with one text field, "A1" of "A1" unless
// told): the short lists that screens offer in a combo box and extend from an input box. Entries
// are compared without regard to letter case, like the old engine's equality.

#include "common/db.h"

#include <QString>
#include <QStringList>

namespace lists {

struct ListFile {
    QString file;                              // "VENTP.mdb"
    QString table = QStringLiteral("A1");
    QString field = QStringLiteral("A1");
};

// Every entry in the order of the entry (empty on failure, with *error set).
QStringList entries(const ListFile& list, QString* error = nullptr);
// Whether an entry equal to text exists; nullopt when the file cannot be read.
std::optional<bool> contains(const ListFile& list, const QString& text, QString* error = nullptr);
// Adds one row with text.
db::Result add(const ListFile& list, const QString& text);
// Deletes every row equal to text.
db::Result removeAll(const ListFile& list, const QString& text);

} // namespace lists
