#pragma once
// What a stored order or budget gives the customer: the print table of the A4 reports (this
// station's rows of PEDIDO in IMPEDI), the dot-matrix documents, the coupon drawn on the page
// printer and the e-mail document. Everything is built from the document as its screen holds it
// (DocumentSheet), the print window's title and company block; the day of printing is an
// argument so that tests hold golden copies.

#include "common/dates.h"
#include "common/core/printerport.h"
#include "orders/core/save.h"
#include "products/core/email.h"
#include "shell/core/company.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace orders {

inline const QString kPrintFile = QStringLiteral("IMPEDI.Mdb");
inline const QString kPrintTable = QStringLiteral("PEDIDO");
inline const QString kOrderNotStored = QStringLiteral("Pedido não localizado.");
inline const QString kBudgetNotStored = QStringLiteral("Orçamento não localizado.");
inline const QString kAskMatrixOnly = QStringLiteral("Este modo de impressão é somente para impressoras matriciais, confirma?");
inline const QString kAskCouponPrint = QStringLiteral("Deseja imprimir o comprovante?");
inline const QString kNoRecipient = QStringLiteral("Não existe e-mail cadastrado.");
inline const QString kBudgetPrintTitle = QStringLiteral("ORÇAMENTO");

// The document of a print window: the screen's sheet, the window's title (TT), date copy (A3) and
// company block.
struct DocumentPrint {
    Copy copy = Copy::Orders;
    DocumentSheet sheet;
    QString title;
    shell::Company company;
    bool withIpi = false;       // IP and the IPI of each line
    bool withSupplier = true;   // COMBO2 ("&Imprime" of a budget leaves it out)
};

// The stored-document check, then this station's rows of the print table replaced by one row per
// grid row. A number that is not stored says kOrderNotStored / kBudgetNotStored and leaves the
// table as it was.
db::Result fillDocumentPrint(const DocumentPrint& p);

// The order's dot-matrix document (35 lines for a budget), accents removed where the documents
// ask, dated the day of printing.
printerport::Document orderMatrixDocument(const DocumentPrint& p, const QDate& today);
printerport::Document budgetMatrixDocument(const DocumentPrint& p, const QDate& today);
// The coupon's lines for report::printLines (bold fixed pitch on the page printer).
QStringList orderCouponLines(const DocumentPrint& p, const QDateTime& now);

// ---- e-mail (lu / ormail)
struct DocumentMail {
    DocumentPrint print;   // the title and company of the print window, the screen's sheet
    QString recipient;     // a2
};
// "ORC00012" for a budget, the bare number for an order (an order and a budget of one number
// keep their own files).
// The registered e-mail of the customer of that name (empty when no customer has the name).
db::Read<QString> customerEmail(const QString& name);
QString documentMailNumber(Copy copy, const QString& number);
products::EmailDocument documentMail(const DocumentMail& m, const QDate& today);
// "&Enviar": an empty recipient is refused with kNoRecipient and nothing is written.
products::EmailWritten writeDocumentMail(const DocumentMail& m, const QDateTime& now = dates::currentDateTime());

} // namespace orders
