#pragma once
// Product imports: the table "produ" of produ.Mdb (a Jet file prepared outside the program) and
// the sheet "tabela" of dados.xls, both read by the readers of the customer import. Each row is
// stored in its own transaction, so a failure or a stop leaves every row before it in place, and
// the outcome says how many went in. A code already registered is never added a second time.

#include "common/result.h"
#include "registries/core/customer_import.h"

#include <QString>

namespace products {

inline const QString kImportDatabase = QStringLiteral("produ.Mdb");
inline const QString kImportTable = QStringLiteral("produ");
inline const QString kImportSheetFile = QStringLiteral("dados.xls");
inline const QString kImportSheet = QStringLiteral("tabela");

using registries::ImportOutcome;
using registries::ImportProgress;
using registries::SourceTable;

// produ.Mdb in the data folder, and the sheet of dados.xls.
SourceTable readImportDatabase();
SourceTable readImportSheet();

// The import database, in order of a1: a code not yet registered becomes a product with the fixed
// values of an import; a registered code, or a row without code, is skipped. In both imports a
// column "cst", when the source has one, is the product's tax situation code.
ImportOutcome importFromDatabaseRows(const SourceTable& source, const ImportProgress& progress = {});
// The spreadsheet: each row with a code not yet registered becomes a product; supplier goes
// into K1, the product's supplier.
ImportOutcome importFromSheetRows(const SourceTable& source, const QString& supplier,
                                  const ImportProgress& progress = {});
// The closing text of a product import.
QString productImportSummary(const ImportOutcome& o);

// Automatic codes: every numeric code padded with zeros to six digits ("12" -> "000012"), the
// product's composition and detail lines moving with it, and every row that names the old code
// (other products' compositions, stock movements, supplier quotations, labels) following it; a
// code that is no number stays. A padded code that another product already has leaves that
// product's code as it is (kept). One transaction.
struct AutomaticCodes {
    db::Result result;
    int changed = 0;
    int kept = 0;
};
AutomaticCodes padNumericCodes();
// "000012" for "12"; the code itself when it is not made of digits only.
QString paddedCode(const QString& code);

} // namespace products
