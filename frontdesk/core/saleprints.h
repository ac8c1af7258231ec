#pragma once
// What a counter sale gives out once it is on the screen: the coupon for the dot-matrix printer
// and the one for a page printer, the booklet's work table, and the export for the outside
// fiscal-coupon program. Every value comes from the sale as the screen shows it (SalePrint), not
// from the stored sale, so the prints show what the clerk sees.

#include "common/core/printerport.h"
#include "common/result.h"
#include "frontdesk/core/salesave.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace frontdesk {

// The sale handed from the counter sale screen to its prints and export.
struct SalePrint {
    SaleSheet sheet;                 // NN, R1 ... K12, Grid1, Grid3 as shown
    QString companyName;             // P1
    QString companyPhone;            // P2
    QString companyAddress;          // P3
    QString companyCity;             // P4: city " - " state
    QString customerCode;            // cdcli: empty when the customer has no record
    int itemCount = 0;               // itt
};

inline const QString kSaveFirst = QStringLiteral("Primeiro grave a venda.");
inline const QString kMatrixQuestion =
    QStringLiteral("Impressão somente para impressora matricial - cupom não fiscal. Confirma impressão?");
inline const QString kNotConfirmed = QStringLiteral("Venda ainda não foi confirmada, verifique.");
inline const QString kNotConfirmedTitle = QStringLiteral("Verifique");

// The dot-matrix coupon, byte for byte: ESC SI before every line, cells of the lines cut to 31
// characters, the signature block only with a customer, twelve blank lines at the end.
printerport::Document matrixCoupon(const SalePrint& sale, const QString& title, const QDateTime& now);

// The coupon for a page printer: the block twice, one under the other, "Vlr.Entrada" only on the
// first copy. Columns are characters of the fixed-pitch font (report::printLines draws them); the
// unit prices and totals are right-aligned to column 50, so their decimal commas line up.
QStringList pageCoupon(const SalePrint& sale, const QString& title, const QDateTime& now);

// A number as the old print statement wrote it: a blank for the sign, the digits with a decimal
// comma when needed, a trailing blank (" 3 ", " 2,5 ").
QString printedNumber(double value);

// The A4 sale (report venda over c50).
inline const QString kSaleReport = QStringLiteral("venda");

// The instalment booklet: work table Carne of IMCARNE.MDB and report CARNE.
inline const QString kBookletFile = QStringLiteral("IMCARNE.MDB");
inline const QString kBookletTable = QStringLiteral("Carne");
inline const QString kBookletReport = QStringLiteral("CARNE");
// The booklet's checks in their order; empty when it may print.
QString bookletRefusal(const SalePrint& sale);
// Two identical Carne rows per instalment row of the grid, its cells as they stand.
db::Result fillBooklet(const SalePrint& sale, const QString& companyName);

// The fiscal-coupon export (F10).
inline const QString kExportFolder = QStringLiteral("ECF");
inline const QString kSaveBeforeExport = QStringLiteral("Grave a venda antes.");
inline const QString kChooseSeller = QStringLiteral("Selecione o vendedor.");
inline const QString kNoTaxSituation = QStringLiteral("Exportação de cupom cancelada - produto sem ST. - Nome: ");

struct ExportOutcome {
    enum class Kind { Written, NoNumber, NoSeller, NoTaxSituation, Failed };
    Kind kind = Kind::Failed;
    QString message;    // what to tell the user (also the closing message)
    QString saleFile;   // the sale file written
};
// Writes ECF/<8 digits>.djp and ECF/vendedor.txt (Windows-1252, CR LF), each whole under a
// temporary name and then renamed into place.
ExportOutcome exportSale(const SalePrint& sale, const QDateTime& now);

// The two files' contents, before encoding (lines ended by CR LF). *error when a registry could
// not be read.
QString saleExportText(const SalePrint& sale, const QDateTime& now, QString* error = nullptr);
QString sellerExportText();

} // namespace frontdesk
