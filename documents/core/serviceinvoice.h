#pragma once
// The service invoice (table SERVI2 of SERVI2.Mdb): one row per invoice, keyed by its
// four-digit number A5. It posts nothing anywhere: no cash, no account, no stock.
//
// The screen works on a ServiceInvoice: the texts of its seventy boxes A1..A70 (A4 "dd/MM/yyyy",
// the amounts "1.500,00" or blank). The conversion to the stored row (ISO date, amounts as
// INTEGER ten-thousandths, NULL for a blank amount) lives here.

#include "common/money.h"
#include "common/result.h"
#include "common/snapshot.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace documents {

inline const QString kServiceInvoiceFile = QStringLiteral("SERVI2.Mdb");
inline const QString kServiceInvoiceTable = QStringLiteral("SERVI2");

using ServiceInvoice = QMap<QString, QString>;  // "A1" ... "A70" -> screen text

// A1 ... A70.
QStringList serviceInvoiceFields();
// The amount boxes: unit prices A40..A47, line totals A48..A55, A57 and A58.
bool isServiceInvoiceAmount(const QString& field);
// The line totals A48 ... A55, top to bottom.
QStringList serviceLineTotalFields();

inline const QString kIssued = QStringLiteral("EMITIDA");
inline const QString kCancelled = QStringLiteral("CANCELADA");
inline const QString kCompanyRequired = QStringLiteral("O campo EMPRESA, não pode ficar em branco.");

// "7" -> "0007"; past four digits the number stays as typed; empty stays empty.
QString invoiceNumberText(const QString& typed);
// The number a new invoice is offered: the greatest stored plus one ("0001" on an empty table).
// Only a proposal: the save takes the number again inside its transaction.
QString proposedServiceInvoiceNumber();
// The notice of a proposal that another station stored first.
QString numberTakenNotice(const QString& proposed, const QString& stored);

// A new invoice as the screen opens it: EMITIDA, today's date, total 0,00.
ServiceInvoice newServiceInvoice(const QDate& today);

struct ServiceInvoiceDocument {
    ServiceInvoice invoice;
    db::Snapshot snapshot;
};
// The invoice stored under a number ("0007"); an empty optional when there is none.
db::Read<std::optional<ServiceInvoiceDocument>> readServiceInvoice(const QString& number);

// Saves the invoice under its number A5 (padded "0000"). proposed: A5 is still the number the
// screen offered (nothing loaded or typed): it is taken inside the transaction, and when another
// station stored it meanwhile the invoice goes in under the greatest number plus one (the key of
// the outcome tells which). Otherwise the invoice under that number is replaced, or added; loaded
// is the snapshot of the invoice the screen shows (nullptr: none), checked when it is that number.
// A4 that is no date is stored as today; an amount that does not read is refused.
db::WriteOutcome saveServiceInvoice(const ServiceInvoice& invoice, bool proposed, const db::Snapshot* loaded,
                                    bool overwrite, const QDate& today);
// Deletes the loaded invoice; Changed or Deleted (nothing deleted) when no longer as loaded.
db::WriteOutcome deleteServiceInvoice(const db::Snapshot& loaded);

// "SOMAR >": the line totals as typed (blank ones count as nothing) -> the invoice total; the
// index of the first total that does not read when one does not.
struct InvoiceSum {
    Money total;
    int invalid = -1;
};
InvoiceSum sumLineTotals(const QStringList& totals);

// The invoice list: number, date, customer, total "###,##0.00", position; a hidden last cell keeps
// the stored date the next page starts after. Ordered by the date, newest first or oldest first.
std::optional<QList<QStringList>> serviceInvoicePage(bool newestFirst, const QStringList* after, int count,
                                                     QString* error = nullptr);

// The address block copied from the customer registry on leaving A6: A7 ... A14 by field, an
// empty optional when no customer has the name.
db::Read<std::optional<QMap<QString, QString>>> customerAddressBlock(const QString& name);

} // namespace documents
