#pragma once
// The equipment service order: its four files (header OS, closing record OS2, labour lines OSER,
// machine history C19) and the contracts file the serial look-up reads; the order number; the
// opening save; the look-ups of the opening screen (customer, serial, stored order); the lists
// (orders at a position, the history of a customer and of a machine, the orders for the site);
// and the purge of old orders.
//
// The opening screen works on texts by field name as it shows them (dates dd/MM/yyyy); the
// conversion to the stored row (ISO dates) lives here.

#include "common/result.h"
#include "orders/core/customerblock.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace service {

inline const QString kOrderFile = QStringLiteral("OS.Mdb");
inline const QString kClosingFile = QStringLiteral("OS2.Mdb");
inline const QString kServiceLinesFile = QStringLiteral("OSER.MDB");
inline const QString kHistoryFile = QStringLiteral("C19.Mdb");
inline const QString kContractFile = QStringLiteral("CONTRA.Mdb");
inline const QString kOrderTable = QStringLiteral("OS");
inline const QString kClosingTable = QStringLiteral("OS2");
inline const QString kServiceLinesTable = QStringLiteral("OSER");
inline const QString kHistoryTable = QStringLiteral("C19");
inline const QString kContractTable = QStringLiteral("CONTRA");
inline constexpr int kOrderNumberWidth = 5;

inline const QString kOpenPosition = QStringLiteral("Aberta");
inline const QString kContractMark = QStringLiteral("CONTRATO");

inline const QString kAlreadyStoredNetwork = QStringLiteral("Ordem de Serviço já foi incluida.");
inline const QString kAlreadyStoredLocal = QStringLiteral("Está O.S. já foi incluida, [Verifique].");
inline const QString kNameRequired = QStringLiteral("O campo [Nome/Razão Social], não pode ficar em branco.");
inline const QString kTypeRequired = QStringLiteral("O campo [Tipo de Atendimento], não pode ficar em branco.");
inline const QString kSaved = QStringLiteral("Operação realizada com sucesso.");
using orders::kCustomerAdded;
using orders::kCustomerNotFound;
using orders::kNameRegistered;
inline const QString kCustomerNote = QStringLiteral("Inclusão realizada pela Ordem de Serviço.");
inline const QString kHistoryQuestion = QStringLiteral("Deseja consultar histórico de O.S.?");

using OrderTexts = QMap<QString, QString>;  // "CODIGO", "O1" ... "O22", "Text1", "D1", "D2", "SERVI", "HH"

// ---- Numbering ----
// The next order number: the greatest stored plus one, "00001" first, five digits and on past
// 99999. Call inside the write transaction that stores the order (it must hold OS.Mdb).
QString nextOrderNumber(db::Transaction& tx);
// The number the screen shows under "LOCAL" (another station may take it first).
db::Read<QString> proposedOrderNumber();
// "7" -> "00007"; digits only; empty stays empty.
QString orderNumberText(const QString& typed);

// ---- Opening save ----
enum class OpeningRefusal { None, NameMissing, TypeMissing, AlreadyStored, Failed };
struct OpeningSaved {
    db::Result result;       // failure: the message to show
    OpeningRefusal refusal = OpeningRefusal::None;
    QString number;          // the number stored under
    QString serial;          // O15 as stored (the number when it was empty)
    QString notice;          // the shown number was taken meanwhile: said after the save
};
// Stores a new order ("Aberta" is what the screen shows in O21). mode is the numbering mode the
// screen shows; stored says the shown number is an order loaded or saved on the screen (never
// saved here). Under "LOCAL" a shown number that is free is used; one another station stored
// meanwhile gives the next number with a notice; an empty box takes the next. Under "REDE" (and
// any other mode) the next number is taken; "REDE" refuses a number already on the screen. The
// number is checked and taken in the one transaction that writes the row.
OpeningSaved saveOpening(const OrderTexts& form, const QString& mode, bool stored);

// ---- Look-ups of the opening screen ----
enum class CustomerKey { Name, Phone, Nickname };
struct CustomerFill {
    bool found = false;
    OrderTexts fill;         // the fields to overwrite
    QString error;           // the read failed
};
// The first customer whose name, phone or nickname equals the text: O1, O4, O3, O6, O7, O17, O5,
// O19, O20, and O18 (the address complement) by phone and nickname.
CustomerFill lookUpCustomer(CustomerKey key, const QString& text);

struct SerialLookUp {
    bool known = false;      // a machine-history row exists
    QString equipment, brand;
    QString warranty;        // GAR as shown (dd/MM/yyyy, or as stored when it is not a date)
    bool underWarranty = false;   // the order date lies before GAR: the flash
    bool underContract = false;   // some contract covers the serial: D2 := "CONTRATO"
    QString error;
};
SerialLookUp lookUpSerial(const QString& serial, const QDate& orderDate);

// The stored order of that number as the opening screen shows it (O21 and HH left out); nullopt
// inside when none.
db::Read<std::optional<OrderTexts>> storedOrder(const QString& number);

using CustomerAdded = orders::CustomerAdded;
// "Inclui no Cadastro": the screen's customer as a new CADA row (class "CLIENTE", the attendant
// as salesperson, the order date as registration date); the name checked and the code taken in
// one transaction.
CustomerAdded addOrderCustomer(const OrderTexts& form);

// ---- Lists ----
// The orders at a position, in number order, a page at a time (the rows after `after`, a row
// this gave; nullptr: from the first): "Data", "Hora", "NºO.S.", "Cliente", "Tipo", "Equipamento".
// nullopt when the read failed, the message in *error.
std::optional<QList<QStringList>> ordersAtPosition(const QString& position, const QStringList* after, int count,
                                                   QString* error = nullptr);
// The history search: every order whose name equals the name (exactly), and every order whose
// serial equals the serial (exactly), each in order of name: "NR. O.S.", "DATA", "CLIENTE",
// "POSIÇÃO".
struct OrderHistory {
    QList<QStringList> byName;
    QList<QStringList> bySerial;
};
db::Read<OrderHistory> orderHistory(const QString& name, const QString& serial);
// The orders marked for the site (O18 "SIM"), in number order: number, customer, position.
db::Read<QList<QStringList>> siteOrders();

// ---- For other subsystems ----
// The files a purge must hold in its transaction.
QStringList purgeFiles();
// Deletes the orders opened on or before upTo (from 01/01/1800): their OS rows, the OS2 rows
// dated so and those of the purged orders, and the purged orders' OSER rows and stock record (a
// later order given a freed number must not show or inherit them). The machine history stays. False when the
// transaction failed.
bool purgeOrders(db::Transaction& tx, const QDate& upTo);

} // namespace service
