#pragma once
// Customer imports: the table "tabela" of tabela.Mdb (a Jet file prepared outside the program)
// and the sheet Plan1 of dados1.xls. Each row is stored in its own transaction, so a failure or a
// stop leaves every row before it in place and the outcome says how many went in.

#include "common/result.h"
#include "common/money.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace registries {

// Rows read from an outside table; field names in lower case, every value as text.
struct SourceTable {
    bool ok = false;
    QString error;
    QList<QVariantMap> rows;
    // Number columns of the Jet file (currency, numeric, floating point): mdbtools writes them with
    // a decimal point ("1500.0000"), never grouped.
    QStringList numberColumns;
};

// Reads a table of a Jet (.mdb) file with mdbtools. Field names come back in lower case.
// Both readers run the reader executable (otica-leitor, beside the program): a file that makes it
// crash, or keep it busy past the time limit, reads as "O arquivo <nome> está danificado ou não é
// uma planilha." and gives no rows.
SourceTable readJetTable(const QString& path, const QString& table);
// Reads a sheet of an Excel 97-2003 (.xls) file: the first row gives the column names (lower
// case); numbers come back as their digits.
SourceTable readXlsSheet(const QString& path, const QString& sheet);
// The time limit of one read (60 s unless changed).
void setReaderTimeout(int ms);

// An amount as an outside file holds it: a number column as mdbtools writes it ("1500.0000", or
// with a comma under a locale that writes one); a text as typed here ("1.500,00") or with a
// decimal point ("250.50"). nullopt when it is no amount.
std::optional<Money> sourceAmount(const QString& text, bool numberColumn);

// Progress: rows handled so far, total, and the code last given. Return false to stop.
using ImportProgress = std::function<bool(int done, int total, const QString& code)>;

struct ImportOutcome {
    db::Result result;   // failure: why the import stopped or which rows failed
    int read = 0;        // source rows handled
    int added = 0;       // customers added
    int skipped = 0;     // rows skipped (imported before, or without a name)
    int failed = 0;      // rows whose save failed
    int unread = 0;      // values of added rows that could not be read (a date or amount that is none)
    bool stopped = false;// the user stopped it
    QString lastCode{};
};

// The import database: rows in order of a1; a row whose a1 is already some customer's nickname
// was imported before and is skipped, and so is a row without a name.
ImportOutcome importFromJetRows(const SourceTable& source, const ImportProgress& progress = {});
// The spreadsheet: every row with a name becomes a new customer (no duplicate check).
ImportOutcome importFromSheetRows(const SourceTable& source, const ImportProgress& progress = {});

// The closing text of an import: the count of rows that went in (and of those that did not).
QString importSummary(const ImportOutcome& o);

} // namespace registries
