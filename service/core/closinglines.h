#pragma once
// The closing screen's rules apart from the save: what it reads when it opens, the part and
// service look-ups with their prices, the part and service lines with the four totals and the
// labour hours, the warranty end date, and the hand-over of the consulted order to the print and
// e-mail screens (as a value, never by reading the closing screen's fields).

#include "common/money.h"
#include "common/result.h"
#include "service/core/closing.h"

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <optional>

class QObject;

namespace service {

inline const QString kMaintenanceGroup = QStringLiteral("MANUTENÇÃO");
inline const QString kPaymentConditionsFile = QStringLiteral("C11.Mdb");

// ---- Opening the screen ----
struct ClosingLists {
    QStringList services;      // SS1: the services price list by description
    QStringList payments;      // T18: C11
    QStringList positions;     // T4 and the position filter: C18
    QStringList technicians;   // T3 and the technician filter: the employees by name
    QString rate;              // DR, "###,##0.00"; empty when none is stored
    QString company, site;     // NOME and SITE (COMP) of the company record
    QStringList errors;        // reads that failed, each to be said; the other lists still come
};
ClosingLists closingLists();

// ---- Spare-part look-ups ----
struct PartProduct {
    QString code, description, unit;
    QString stock;             // E30 as a plain number ("0" when never filled)
    Money price;               // in reais: E22, times the rate shown for a dollar price
};
// The price in reais of a product: E22 when "REAL"; E22 x rate (as DR shows it) to the cent when
// "DÓLAR"; zero for any other currency text.
Money partPrice(const QString& currency, std::optional<Money> price, Money rate);
// By code, else by barcode (the code it is found by is the product's own); nullopt inside when
// neither.
db::Read<std::optional<PartProduct>> partByCode(const QString& typed, Money rate);
db::Read<std::optional<PartProduct>> partByDescription(const QString& description, Money rate);
// The services price list's price of that description; nullopt inside when none.
db::Read<std::optional<Money>> servicePrice(const QString& description);

// ---- Lines and totals ----
// Quantity x price to the cent, as the grid shows it.
Money partLineTotal(double quantity, Money price);
// "< Lança": the line, or nullopt when the quantity is 0 or the code or description is empty.
std::optional<PartLine> partLine(double quantity, const QString& code, const QString& description,
                                 const QString& unit, Money price);
// "< LANÇA": value = value per hour x hours to the cent; nullopt when the description is empty.
std::optional<ServiceLine> serviceLine(const QString& description, Money perHour, double hours);

struct ClosingTotals {
    Money parts, labour, others, total;   // T12, T13, T14, T15
    double hours = 0;                     // T17
    void recompute() { total = parts + labour + others; }
    void addPart(const PartLine& l);
    void removePart(const PartLine& l);
    void addService(const ServiceLine& l);
    // Gives back the line's value and its hours.
    void removeService(const ServiceLine& l);
};

// ---- Details ----
// The warranty end: takenBack (dd/MM/yyyy) plus days; null when either does not read.
QDate warrantyEndDate(const QString& takenBack, const QString& days);

// ---- Hand-over to the print and e-mail screens ----
// The consulted order, as the closing screen shows it, set on a screen made by name before it
// is shown; the screen reads it back with handedClosingSheet (nullopt: no order was handed).
void handClosingSheet(QObject* screen, const ClosingSheet& sheet);
std::optional<ClosingSheet> handedClosingSheet(const QObject* screen);

} // namespace service

Q_DECLARE_METATYPE(service::ClosingSheet)
