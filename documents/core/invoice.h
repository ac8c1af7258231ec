#pragma once
// The goods invoice mirror: the note's header (NF.Mdb), its lines (GR.Mdb), the natures of
// operation (NATU.Mdb), the shop's standard lines of additional data (fixo.MDB). The number is
// taken inside the transaction that stores the note; header and lines are written together.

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

inline const QString kInvoiceFile = QStringLiteral("NF.Mdb");
inline const QString kInvoiceLinesFile = QStringLiteral("GR.Mdb");
inline const QString kNaturesFile = QStringLiteral("NATU.Mdb");
inline const QString kStandardLinesFile = QStringLiteral("fixo.MDB");
inline const QString kInvoicePrintFile = QStringLiteral("IMNF.Mdb");
inline constexpr int kInvoiceNumberWidth = 4;

inline const QString kCannotDo = QStringLiteral("Esta operação não pode ser realizada");
inline const QString kStockOut = QStringLiteral("S");
inline const QString kStockIn = QStringLiteral("E");

// The text columns of NF as the screen shows them (A55 .. A58 are the lines Z1 .. Z4).
const QStringList& invoiceTextColumns();
// The money columns: the entry's A32, A33 and the totals A131 .. A140.
const QStringList& invoiceMoneyColumns();

struct InvoiceLine {
    QString code, description, cl, sit, unit;
    double quantity = 0;
    Money price, total;
    QString icms;          // the rate as typed
    QString ipiRate;       // as typed
    Money ipiValue;
    // Brought in from an order: its amounts show "###,###.00" (",50"); loaded back from the
    // stored note they show "###,##0.00" as every line does.
    bool imported = false;
};

struct InvoiceHeader {
    QMap<QString, QString> text;   // by column, invoiceTextColumns()
    QMap<QString, Money> money;    // by column, invoiceMoneyColumns()
    bool outgoing = true;          // "Saída" (A); false: "Entrada" (B)
    QDate issued, moved;           // A7, A11 (null when empty)
    // How the stored note moved the stock: kStockOut, kStockIn or empty (never moved).
    QString stockMark;
    QString number() const { return text.value(QStringLiteral("A1")); }
};

struct Invoice {
    InvoiceHeader header;
    QList<InvoiceLine> lines;
};

// "12" -> "0012"; non-digits dropped; empty stays empty.
QString invoiceNumberPicture(const QString& typed);
// The number a new note is offered (another station may take it first).
db::Read<QString> proposedInvoiceNumber();

// A stored note as found: the header when NF holds it, the GR lines of the number either way.
struct StoredInvoice {
    std::optional<InvoiceHeader> header;
    QList<InvoiceLine> lines;
    std::optional<db::Snapshot> snapshot;   // header and lines as read, when the header is stored
};
db::Read<StoredInvoice> findInvoice(const QString& number);

struct InvoiceSaved {
    db::Result result;     // failure: the message to show (kCannotDo, kNotDone ...)
    QString number;        // the number stored under
    QString notice;        // said after the save when the proposal was taken meanwhile
    db::Stale stale = db::Stale::No;        // an alteration found the note changed or deleted
    std::optional<db::Snapshot> snapshot;   // the note as stored by the save
    db::WriteOutcome outcome() const
    {
        if (stale != db::Stale::No) return db::WriteOutcome::staleAs(stale);
        return result.ok ? db::WriteOutcome::written(number) : db::WriteOutcome::failed(result);
    }
};
// Stores a new note. `proposal`: the number is the screen's own offer, so when another station
// stored it meanwhile the note goes under the next free number (the notice says so); a number
// the user typed or loaded that is stored is refused with kCannotDo. An empty number takes the
// next one. The lines replace any left under the number.
InvoiceSaved insertInvoice(const Invoice& note, bool proposal);
// Replaces the stored note of the number with this one (delete, then insert, one transaction).
InvoiceSaved replaceInvoice(const Invoice& note);
// The number stored and whether its note moved the stock, read before a save asks its question:
// nullopt when no header carries the number.
db::Read<std::optional<QString>> invoiceStockMark(const QString& number);

// Stores the note with its stock in one transaction over NF, GR and Esto. `alter`: the stored
// note of the number gives way (stored as new when none is); otherwise as insertInvoice. The
// stock moves when `moveStock` or when the stored note had moved it: the stored movement is given
// back and the new one applied, so the products move by the difference. A code no product has
// moves nothing.
// `loaded`: the note the screen brought up; an alteration finding it stored otherwise now stops
// with `stale` unless `overwrite`.
InvoiceSaved saveInvoiceWithStock(const Invoice& note, bool alter, bool proposal, bool moveStock,
                                  const db::Snapshot* loaded = nullptr, bool overwrite = false);
// Deletes the note the screen brought up, unless it was changed or deleted meanwhile.
db::WriteOutcome deleteLoadedInvoice(const db::Snapshot& loaded);

// Deletes the lines and the header of a number; *existed tells whether the header was stored.
db::Result deleteInvoice(const QString& number, bool* existed);

// ---- natures of operation
struct Nature {
    QString code, name, rate;   // A1, A2, A3
};
// Every nature in order of name.
db::Read<QList<Nature>> natures();
db::Read<std::optional<Nature>> natureByCode(const QString& code);
db::Read<std::optional<Nature>> natureByName(const QString& name);
// The rate a line takes from a nature: its A3, "0" when empty.
QString natureRate(const Nature& n);
// Adds the nature when its code is new; *added tells whether it was.
db::Result includeNature(const Nature& n, bool* added);
// Rewrites the stored nature of the code; *altered tells whether one was stored.
db::Result alterNature(const Nature& n, bool* altered);
db::Result deleteNature(const QString& code, bool* deleted);

// ---- the shop's standard lines of additional data (four texts)
db::Read<QStringList> standardLines();
// Writes them into the one row, adding the row when the table has none.
db::Result storeStandardLines(const QStringList& lines);

} // namespace documents
