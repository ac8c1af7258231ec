#pragma once
// The cartridges bought back from customers (table CARTU of cartu2.mdb): the entry with its cash
// debit, the status control that puts approved cartridges into stock once, the lists, the
// payment with its cash debit and paid mark, the voucher and receipt texts, and the ticket
// settings that head the voucher.

#include "common/core/listfile.h"
#include "common/core/printerport.h"
#include "common/db.h"
#include "common/money.h"
#include "common/result.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace service {

inline const QString kCartridgeFile = QStringLiteral("cartu2.mdb");
inline const QString kCartridgeTable = QStringLiteral("CARTU");
inline const QString kCartridgeNotesFile = QStringLiteral("cartu.mdb");
inline const QString kTicketFile = QStringLiteral("C30.Mdb");
inline const lists::ListFile kCartridgeStatuses{QStringLiteral("CARTU3.mdb")};
inline const QString kCartridgeOpen = QStringLiteral("ABERTO");
inline const QString kCartridgeApproved = QStringLiteral("APROVADO");
inline const QString kCartridgeGroup = QStringLiteral("REMANUFATURADOS");
inline const QString kCartridgeUnavailable = QStringLiteral("Cartucho não disponível para pagamento, [Verifique].");
// The fixed statuses offered before the list's own.
QStringList fixedCartridgeStatuses();  // the three tested ones, then "ABERTO"

struct Cartridge {
    QString codigo;       // entry number "000000"
    QString nr;           // control number "00000000"
    QString customer;     // C1
    QString phone;        // C2
    QString description;  // C3
    double quantity = 1;  // C4
    Money value;          // C5
    QString ident;        // CC6
    QDate date;           // DATA
    QString status;       // PS
    QString testDate;     // DT
    QString technician;   // TT
    bool paid = false;    // PAGO
    Money subTotal() const { return value * quantity; }
};
// "01" as the grids show a quantity.
QString quantityText(double q);

// Look-ups.
db::Read<std::optional<Cartridge>> cartridgeByNr(const QString& nr);
db::Read<std::optional<Cartridge>> cartridgeByIdent(const QString& ident);  // the first one
db::Read<QList<Cartridge>> entryCartridges(const QString& codigo);          // in control order
// The descriptions of the products of the cartridge group (compared upper-cased), by description.
db::Read<QStringList> cartridgeProducts();
// The cost E8 of the first product of that description.
db::Read<std::optional<Money>> productCost(const QString& description);

// The entry on screen. The entry and control numbers are taken inside the save; with debit, the
// cash debit of the total is posted in the same transaction and the cartridges are marked paid
// (the payment panel refuses them). An entry without lines is refused by the caller.
struct EntryLine {
    QString description;
    Money value;
    QString ident;
};
struct Entry {
    QString customer, phone;
    QList<EntryLine> lines;
    bool debit = false;
    QDate today;
};
struct EntryOutcome {
    db::Result result;
    QString codigo;
    Money total;
};
EntryOutcome saveEntry(const Entry& e);

// The voucher printed on the page printer after an entry.
struct Voucher {
    QStringList header;  // the four ticket lines
    QString codigo;
    QString customer, phone, seller;
    QList<EntryLine> lines;
    int count = 0;
    Money total;
};
QStringList voucherLines(const Voucher& v, const QDateTime& now);

// Ticket settings: the first row of C30 in order of A1.
struct TicketSettings {
    QString a1, a4, a6, a9, a11, p6, nr;
};
db::Read<std::optional<TicketSettings>> ticketSettings();
// Writes the first row, adding it when the table has none.
db::Result saveTicketSettings(const TicketSettings& t);

// The control screen.
struct StockRow {
    QString description;
    Money cost;
    double open = 0;   // EST. VAZIO
    double stock = 0;  // EST. CHEIO
};
db::Read<QList<StockRow>> stockTable();
enum class OpenOrder { Table, Number, Customer, Everything };
db::Read<QList<Cartridge>> openCartridges(OpenOrder order);
// The lists that grow with the years, read a page at a time: the cartridges that follow `after`
// in the list's order (nullptr: from the start), at most `count`, and how many the list holds.
// Payable: every cartridge that is not "ABERTO", as the payment panel offers them.
enum class CartridgeList { OpenByNumber, OpenByCustomer, All, Payable };
db::Read<QList<Cartridge>> cartridgePage(CartridgeList list, const Cartridge* after, int count);
db::Read<int> cartridgeCount(CartridgeList list);
// The first payable control number starting with prefix; empty when none.
db::Read<QString> firstPayableNumber(const QString& prefix);
// The period lists: every cartridge by customer, or those of one status; DATA within the period.
db::Read<QList<Cartridge>> periodCartridges(const QDate& from, const QDate& to, const std::optional<QString>& status);

struct StatusSave {
    QString nr, status, testDate, technician;  // testDate "dd/MM/yyyy" or empty (kept)
};
// Stores the status; the first save with the approved status adds 1 to the stock of the product
// of its description, in the same transaction. found false: no such cartridge, nothing stored.
db::Result saveCartridgeStatus(const StatusSave& s, bool* found = nullptr);
db::Result deleteCartridge(const QString& nr);

// Names and values (table ADI of cartu.mdb).
db::Result addCartridgeNote(const QString& name, const QString& value);
db::Result deleteCartridgeNote(const QString& name);

// The payment panel.
// The cartridge a payment may take: stored, not "ABERTO", not paid. Empty when not.
db::Read<std::optional<Cartridge>> payableCartridge(const QString& nr);
struct PaymentOutcome {
    db::Result result;
    bool unavailable = false;  // a cartridge no longer payable: nothing posted
    QString cashNumber;
};
PaymentOutcome payCartridges(const QStringList& nrs, Money total, const QString& plano, const QDate& today);
struct ReceiptLine {
    QString nr, status;
    Money value;
};
printerport::Document paymentReceipt(const QList<ReceiptLine>& rows, Money total, const QDateTime& now);

} // namespace service
