#pragma once
// The closing screen's search list (orders by period, customer, position, technician, phone and
// address, read a page at a time), the machine history of a serial number, and the export of the
// closing rows into osnet.MDB for the shop's site.

#include "common/result.h"
#include "common/snapshot.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace service {

inline const QString kSiteOrdersFile = QStringLiteral("osnet.MDB");
inline const QString kSiteOrdersTable = QStringLiteral("net");

enum class OrderSearchKind {
    Open,             // position "Aberta" (the list when the screen opens)
    Period,
    Customer,         // period and customer
    Position,         // period and position
    CustomerPosition, // period, position and customer
    Technician,       // period and technician
    TechnicianPosition,
    All,              // every order, by number
    Phone,            // O4 begins with the text, by O4
    Address,          // O6 begins with the text, by O6
};

struct OrderSearch {
    OrderSearchKind kind = OrderSearchKind::Open;
    QString from, to;     // I and F as typed; invalid or empty is today
    QString dateField;    // Combo3: "EMISSÃO" (O2) or "FECHAMENTO" (O12)
    QString customer, position, technician, text;
};

// Whether a period search applies (Combo3 names one of the two dates); when not, it does nothing.
bool periodApplies(const OrderSearch& s);

// The list's columns: Data, Hora, Nr.O.S., Cliente, Posição, Nr.Série, Telefone, Endereço,
// Equipamento.
QStringList orderSearchHeaders();
// `count` rows of the search starting at row `offset`.
db::Read<QList<QStringList>> orderSearchRows(const OrderSearch& s, int offset, int count);
db::Read<int> orderSearchCount(const OrderSearch& s);
// The customer name of every order (Combo1), once per order, in name order, a page at a time.
db::Read<QStringList> orderCustomers(int offset, int count);
QString firstOrderCustomer(const QString& prefix);

// ---- Machine history (C19) ----
// The history of a serial ("" when it has none).
db::Read<QString> machineHistory(const QString& serial);
// "Al&tera": the history stored as typed, the row added when missing. loaded is the history the
// screen showed for the serial; when the stored one differs now (another station wrote or deleted
// it meanwhile) nothing is written and the outcome is Changed, unless overwrite.
db::WriteOutcome storeMachineHistory(const QString& serial, const QString& history, const QString& loaded,
                                     bool overwrite = false);
// "A&paga" after its question: Changed (nothing deleted) when the stored history is no longer the
// one the screen showed; false inside the written key's place when the serial had no row.
struct HistoryDeleted {
    db::WriteOutcome outcome;
    bool existed = false;
};
HistoryDeleted deleteMachineHistory(const QString& serial, const QString& loaded);

// ---- Site export ----
struct OrdersExported : db::Result {
    int rows = 0;
};
// Empties net and writes one row per closing row, in one transaction: the site never reads half
// an export, and a failure leaves the previous export whole.
OrdersExported exportOrdersToSite();

} // namespace service
