#pragma once
// The papers of a service order: the standing print observations (C17), the receipt and the
// order forms filled from the order as the opening screen shows it, the text receipt and label
// for the dot-matrix printer, the individual print of a consulted order, and the period lists.
// Every fill empties and refills only this program instance's rows of its work table, in one
// transaction.

#include "common/core/printerport.h"
#include "common/result.h"
#include "service/core/closing.h"
#include "service/core/serviceorder.h"
#include "shell/core/company.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace service {

inline const QString kObservationsFile = QStringLiteral("C17.Mdb");
inline const QString kObservationsTable = QStringLiteral("C17");
inline const QString kReceiptPrintFile = QStringLiteral("IMPEOS.Mdb");
inline const QString kReceiptPrintTable = QStringLiteral("IMPEOS");
inline const QString kOrderPrintFile = QStringLiteral("IMPEOS2.MDB");
inline const QString kOrderPrintTable = QStringLiteral("IMPEOS2");
inline const QString kPeriodPrintFile = QStringLiteral("Rela4.Mdb");
inline const QString kPeriodPrintTable = QStringLiteral("Rela");

inline const QString kObservationsSaved = QStringLiteral("Operação confirmada com sucesso.");
inline const QString kLabelNotStored =
    QStringLiteral("Primeiro inclua a Ordem de Serviço para depois imprimir a etiqueta.");
inline const QString kLabelQuestion = QStringLiteral("Deseja imprimir a etiqueta do equipamento?");
inline const QString kLabelSerialMissing = QStringLiteral("Digite o número de série do mesmo.");
inline const QString kMatrixOnly = QStringLiteral("Somente para matricial - Confirma?");
inline const QString kConfirmPrint = QStringLiteral("Confirma impressão?");

// The two standing texts: A1 below the receipts, A2 below the order forms.
struct PrintObservations {
    QString receipt, orderForm;
    bool operator==(const PrintObservations&) const = default;
};
// The row "1" of C17; empty texts when it is missing.
db::Read<PrintObservations> printObservations();
// Stores both texts in the row "1" over the texts as read (asRead): texts another station stored
// meanwhile come back Changed unless overwrite. asRead nullptr: no check.
db::WriteOutcome storeObservations(const PrintObservations& notes, const PrintObservations* asRead = nullptr,
                                   bool overwrite = false);

// What every paper carries above and below the order.
struct PrintHeading {
    shell::Company company;
    PrintObservations notes;
};
db::Read<PrintHeading> printHeading();

// ---- Papers of the opening screen ----
enum class OrderPaper { GraphicReceipt, Model1, Model2, Model3 };
QString paperLayout(OrderPaper paper);  // "OS", "OS3", "OS3x", "OS3xx"
// Whether an order of that number is stored (the graphic papers need one).
db::Read<bool> orderStored(const QString& number);
// One row for the paper: the order as shown (CODIGO, O1 .. O22, Text1, SERVI), the date box of
// the print screen and the time of the print. Refused with kOrderNotFound, the table untouched,
// when the order is not stored.
db::Result fillOrderPaper(OrderPaper paper, const OrderTexts& shown, const QString& orderDate,
                          const PrintHeading& heading, const QTime& now);
// The 49-line receipt for the printer port, of the values shown, stored or not.
printerport::Document receiptText(const OrderTexts& shown, const QString& orderDate, const PrintHeading& heading);
// The six-line label: number, serial, equipment, customer, then two blank lines without prefix.
printerport::Document labelText(const OrderTexts& shown);

// ---- Individual print of the closing screen ----
// One IMPEOS2 row per part line (one without line fields when there is none). Refused with
// kOrderNotFound, the table as it was, when the order is not stored.
db::Result fillIndividualPrint(const ClosingSheet& sheet, const QString& openingDate, const QString& warranty,
                               const QString& title, const PrintHeading& heading);

// ---- Period reports ----
enum class PeriodReport { All, Customer, CustomerPosition, Position, Technician, Type, ByPosition, ByTechnician, ByType };
QString periodHeading(PeriodReport report);   // the screen's heading X, as the menu sets it
QString periodLayout(PeriodReport report);    // "R20", "R20X", "R20X1", "R20X2"
// Which lists the report needs: A1 (customer, technician or type) and A4 (position).
enum class PeriodList { None, Customers, Technicians, Types };
PeriodList periodList(PeriodReport report);
bool periodNeedsPosition(PeriodReport report);

// The period a list screen opens with: the first day of the month up to today.
std::pair<QDate, QDate> defaultPeriod(const QDate& today);

struct PeriodRequest {
    PeriodReport report = PeriodReport::All;
    QString selection;      // A1
    QString position;       // A4
    bool byClosing = false; // "PELO FECHAMENTO"
    QDate from, to;
    QString companyName;
};
struct PeriodFill {
    db::Result result;
    QString missing;        // the selection's message when it is missing (the table emptied)
    bool missingPosition = false;
    int rows = 0;
};
PeriodFill fillPeriodReport(const PeriodRequest& request);

} // namespace service
