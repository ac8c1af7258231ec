#pragma once
// The outside-file readers of the import reader (otica-leitor): a Jet table through mdbtools and an
// .xls sheet through freexl. They run in their own process, so a damaged file that makes a library
// read out of bounds ends that process, never the program.

#include <QJsonObject>
#include <QString>

namespace reader {

// {"ok": true, "rows": [{field: text or null}], "numberColumns": [...]} or {"ok": false, "error": text}.
QJsonObject readJetTable(const QString& path, const QString& table);
QJsonObject readXlsSheet(const QString& path, const QString& sheet);

} // namespace reader
