/*
 * Checks, numbers, stores and loads orders and budgets. checkSave judges the sheet without writing
 * and has to pass before saveOrder, which dereferences receipt amounts that it validated. Both
 * saves run in one transaction: numberFor settles the number, header and lines are written, then
 * the agenda and, for orders, stock and receipts, and a snapshot is read back just before the
 * commit. That snapshot, like the one loadDocument returns, is what later commands compare with
 * storage to notice another station's change. A failure at any step returns before the commit.
 */
#include "orders/core/save.h"

#include "accounts/core/accounts.h"
#include "cash/core/entries.h"
#include "common/dates.h"
#include "common/format.h"
#include "orders/core/agenda.h"
#include "products/core/product.h"
#include "products/core/stock.h"

#include <QSet>

namespace orders {

namespace {

const QString kOperation = QStringLiteral("gravação do documento");
// The header fields a line repeats, stored as the screen shows them.
const QStringList kTextFields = {"A1", "A4", "A6", "A8", "A9", "A11", "A12", "A13", "A14", "A15", "A18",
                                 "A19", "A22", "A23", "A24", "A25", "A36", "A37", "A38"};
// These go through fieldAmount in checkSave, cellAmount when stored and moneyText when loaded. A
// name added here needs a column of that name in the lines table.
const QStringList kMoneyFields = {"A39", "A42", "A44", "A45", "A47", "IP"};
// Plain numbers, checked and stored through numberOf. sheetFields spells these names out instead
// of using the list, so a change here has to be made there as well.
const QStringList kNumberFields = {"A41", "A43", "A46"};

// The result is always a failure, so a caller that looks only at it still stops; the reason and
// the field to focus are extra detail for the screen.
DocumentSaved refused(SaveRefusal why, const QString& message, const QString& focus = {})
{
    DocumentSaved out;
    out.result = db::Result::failure(message);
    out.refusal = why;
    out.focus = focus;
    return out;
}

// A failure names the file and its cause, as the storage said it; "Operação não realizada." when
// it said nothing (another station's lock).
DocumentSaved failed(const QString& message)
{
    return refused(SaveRefusal::Failed, message.isEmpty() ? QString::fromUtf8(db::kNotDone) : message);
}

// Nullopt marks text that does not parse. checkSave refuses on it, while the row builders fall
// back to 0, so only the check can tell a bad number from a zero.
std::optional<double> numberOf(const QString& text)
{
    bool ok = false;
    const double v = fmt::parseNumber(text.trimmed(), &ok);
    if (!ok) return std::nullopt;
    return v;
}

// Null and empty values give empty text, which keeps a line stored without a quantity blank on the
// screen instead of showing 0.
QString plainNumber(const QVariant& v)
{
    if (v.isNull() || v.toString().isEmpty()) return {};
    return plainAmount(Money::fromDouble(v.toDouble()));
}

QString moneyText(const QVariant& v, const QString& pattern = QStringLiteral("###,##0.00"))
{
    if (v.isNull()) return {};
    return fmt::number(Money::fromVariant(v), pattern);
}

// A value that is not an ISO date is shown as stored, so old or damaged text stays visible rather
// than turning blank.
QString dateText(const QVariant& v)
{
    const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
    return d.isValid() ? dates::toDisplay(d) : v.toString();
}

bool isOrder(Copy copy) { return copy == Copy::Orders; }

// When ok is false, refusal is the finished answer for the caller and number must not be used.
struct Numbered {
    QString number, notice;
    bool replace = false;   // a stored budget of the number is replaced
    DocumentSaved refusal;
    bool ok = true;
};

// Sets stale and a failed result but leaves refusal at its default, so the screen has to look at
// stale to recognise this case.
DocumentSaved staleAs(db::Stale why)
{
    DocumentSaved out;
    out.stale = why;
    out.result = db::Result::failure(why == db::Stale::Deleted ? db::kDeletedMeanwhile
                                                               : db::kChangedMeanwhile);
    return out;
}

// The number the save stores under, read inside its transaction; with it, whether the document the
// screen loaded is still the one stored under its number.
Numbered numberFor(db::Transaction& tx, Copy copy, const DocumentSheet& s, bool fresh, const db::Snapshot* loaded,
                   bool overwrite)
{
    // A new number is taken when none is shown, when the mode is neither local nor network, when a
    // fresh document's number is already stored, or when it is fresh in network mode. Otherwise
    // the number shown is kept. So a fresh local document showing a free number keeps it, while
    // the same document in network mode gets the next one.
    Numbered out;
    const QString mode = s.fields.value("RD");
    const QString shown = s.number.trimmed();
    const CopyFiles files = filesOf(copy);
    std::optional<QVariantMap> stored;
    if (!shown.isEmpty()) {
        // Two levels of optional: the outer one is empty when the read failed, the inner one when
        // no header has the number.
        auto row = db::rowByKey(tx, files.header, kHeaderTable, QStringLiteral("CODIGO"), shown);
        if (!row) {
            out.ok = false;
            out.refusal = failed(tx.error());
            return out;
        }
        stored = *row;
        // This comes before the mode is considered: a document that was loaded and has since
        // vanished is reported as deleted, and is not silently stored again.
        if (!stored && loaded && !fresh) {
            out.ok = false;
            out.refusal = staleAs(db::Stale::Deleted);
            return out;
        }
    }
    const bool local = mode == kLocalMode;
    bool take = shown.isEmpty() || (mode != kLocalMode && mode != kNetworkMode);
    if (!take && stored) {
        if (fresh) {
            take = true;   // another save took the number shown meanwhile
        } else if (isOrder(copy)) {
            // A stored order is not replaced by a save; the refusal names the VENDEDOR of its
            // header. Only budgets reach the replacement below.
            out.ok = false;
            out.refusal = refused(SaveRefusal::StoredBy, kStoredBy + db::text(*stored, "VENDEDOR"));
            return out;
        } else {
            // A number read as free, or a budget that is no longer as loaded: another station's work.
            const auto now = documentSnapshot(tx, copy, shown);
            if (!now) {
                out.ok = false;
                out.refusal = failed(tx.error());
                return out;
            }
            // Without a loaded snapshot there is nothing to compare, so a stored budget counts as
            // changed unless the user chose to overwrite. With one, the overwrite choice is passed
            // on to the comparison.
            const db::Stale stale = loaded ? db::staleness(loaded, *now, overwrite)
                                           : (overwrite ? db::Stale::No : db::Stale::Changed);
            if (stale != db::Stale::No) {
                out.ok = false;
                out.refusal = staleAs(stale);
                return out;
            }
            out.replace = true;
        }
    }
    if (!take && !local && fresh) take = true;   // "REDE": the number is taken at the save
    if (!take) {
        out.number = shown;
        return out;
    }
    out.number = nextDocumentNumber(tx, copy);
    if (out.number.isEmpty()) {
        out.ok = false;
        out.refusal = failed(tx.error());
        return out;
    }
    // The notice appears only when the number shown was really in use: shown 00000012 is stored
    // and 00000013 was taken. A free number that merely changed in network mode gives no notice.
    if (!shown.isEmpty() && shown != out.number && stored)
        out.notice = QStringLiteral("O número %1 já foi usado; %2 com o número %3.")
                         .arg(shown, isOrder(copy) ? QStringLiteral("o pedido foi gravado")
                                                   : QStringLiteral("o orçamento foi gravado"),
                              out.number);
    return out;
}

// A receipt document typed while the number was empty, or under the number shown when the save
// took another, ends in the number stored.
QString receiptDocument(const QString& doc, const QString& shown, const QString& number)
{
    // With 00000012 shown and 00000013 stored, "X/" becomes "X/00000013" and "X/00000012" becomes
    // "X/00000013". The slash is part of the test, so a document that only happens to end in the
    // same digits is left alone.
    if (doc.endsWith('/')) return doc + number;
    if (!shown.isEmpty() && shown != number && doc.endsWith('/' + shown))
        return doc.left(doc.size() - shown.size()) + number;
    return doc;
}

// NOME must stay the customer of A1: a later correction compares it with the sheet to decide
// whether old postings may be reused. loadDocument falls back on these columns when a document has
// no lines.
QVariantMap headerRow(const DocumentSheet& s, const QString& number, const QDate& date)
{
    const auto& f = s.fields;
    QVariantMap head;
    head["CODIGO"] = number;
    head["NOME"] = f.value("A1");
    head["DATA"] = dates::bind(date);
    head["VALOR"] = cellAmount(f.value("A45")).toVariant();
    head["VENDEDOR"] = f.value("A18");
    head["TIPO"] = f.value("A22");
    head["A46"] = numberOf(f.value("A46")).value_or(0);
    head["A47"] = cellAmount(f.value("A47")).toVariant();
    head["TP"] = f.value("Combo1");
    head["FORNE"] = f.value("Combo2");
    return head;
}

// Each line carries a copy of the header fields, and loadDocument rebuilds the screen from the
// first one. Some names differ between sheet and table: a2 goes to A2, Combo1 to A10 and Combo2 to
// COMBO2, and the loader has to mirror that. A7 is blank for a budget.
QVariantMap lineCommon(Copy copy, const DocumentSheet& s, const QString& number, const QDate& date)
{
    const auto& f = s.fields;
    QVariantMap common;
    common["Codigo"] = number;
    for (const QString& t : kTextFields) common[t] = f.value(t);
    common["A2"] = f.value("a2");
    common["A7"] = isOrder(copy) ? f.value("A7") : QString();
    common["A10"] = f.value("Combo1");
    common["COMBO2"] = f.value("Combo2");
    common["A3"] = dates::bind(date);
    for (const QString& m : kMoneyFields) common[m] = cellAmount(f.value(m)).toVariant();
    for (const QString& n : kNumberFields) common[n] = numberOf(f.value(n)).value_or(0);
    return common;
}

bool writeLines(db::Transaction& tx, Copy copy, const DocumentSheet& s, const QString& number, const QDate& date,
                const QList<double>& writtenOff)
{
    // writtenOff is matched to the lines by position; a missing entry counts as 0, so an empty
    // list stores lines that took no stock.
    const CopyFiles files = filesOf(copy);
    const QVariantMap common = lineCommon(copy, s, number, date);
    for (int r = 0; r < s.body.lines.size(); ++r) {
        const ItemLine& l = s.body.lines.at(r);
        QVariantMap row = common;
        // Numbered from 1 in screen order; the reversal reads the lines back sorted by this
        // column.
        row["LINHA"] = r + 1;
        // A blank quantity is stored as null, not 0, so that it loads as blank again; plainNumber
        // relies on the difference.
        row["P1"] = l.quantity.trimmed().isEmpty() ? QVariant() : QVariant(numberOf(l.quantity).value_or(0));
        row["P2"] = l.code;
        row["P3"] = l.description;
        row["P4"] = l.unit;
        row["P6"] = cellAmount(l.price).toVariant();
        row["P7"] = cellAmount(l.subtotal).toVariant();
        row["P8"] = cellAmount(l.commission).toVariant();
        row["IPI"] = numberOf(l.ipi).value_or(0);
        // The reversal gives back exactly this quantity, so it must be what changeStock was asked
        // to take for the line and not simply the quantity typed.
        row["BAIXA"] = writtenOff.value(r, 0);
        if (!db::insertRow(tx, files.lines, kLinesTable, row)) return false;
    }
    return true;
}

// Takes the entry by value because it sets the position itself; an empty key from the append means
// that it failed.
bool addAgenda(db::Transaction& tx, AgendaEntry e)
{
    e.position = QStringLiteral("ABERTA");
    return !appendAgendaEntry(tx, e).isEmpty();
}

// A row of the plan stored under the number, with the posting it made.
struct PlannedReceipt {
    QString due, type, document, destination;   // due as stored (ISO)
    Money amount;
    QString code;                     // the cash entry or account posted; empty: none
};

// Rowid order is the order in which the rows were inserted. An empty list means no plan, nullopt a
// failed read.
std::optional<QList<PlannedReceipt>> storedPlan(db::Transaction& tx, const QString& number)
{
    auto q = tx.select(QStringLiteral("SELECT x1, x2, x3, x4, x5, lanc FROM %1 WHERE a1 = ? ORDER BY rowid")
                           .arg(tx.table(kReceiptsFile, QStringLiteral("pedirec"))),
                       {number}, kOperation, kReceiptsFile);
    if (!q) return std::nullopt;
    QList<PlannedReceipt> out;
    while (q->next())
        out << PlannedReceipt{q->str(0), q->str(1), q->str(2), q->str(3), Money::fromVariant(q->value(4)), q->str(5)};
    return out;
}

// What stands now under the number of the posting an earlier save made for a plan row: that
// posting, still as made for the customer (its date, type, document and amount), or not.
struct Posted {
    bool asPosted = false;
    bool open = false;       // a receivable not settled (nothing received yet)
};

// Nullopt is a failed read; a posting that is gone, or a destination that posts nothing, gives a
// result with both flags false. Look at asPosted before open, since open is set even when the
// account is no longer the one that was posted.
std::optional<Posted> postedNow(db::Transaction& tx, const PlannedReceipt& r, const QString& customer)
{
    Posted out;
    // The due date is not compared here, because a cash entry is dated the day of the save. open
    // also stays false, so money in the cash file always counts as received.
    if (r.destination == kToCash) {
        const auto e = cash::entryByNumber(tx, r.code);
        if (!e) return std::nullopt;
        if (!*e) return out;
        out.asPosted = (*e)->operation == cash::kCredit && (*e)->type == r.type && (*e)->document == r.document &&
                       (*e)->amount == r.amount && (*e)->history == customer;
        return out;
    }
    if (r.destination == kToAccounts) {
        const auto a = accounts::accountByCode(tx, r.code);
        if (!a) return std::nullopt;
        if (!*a) return out;
        const accounts::Account& acc = **a;
        // The due date goes through dates::bind so that it has the same text form as the one
        // stored in the plan.
        out.asPosted = acc.operation == accounts::kReceivable && dates::bind(acc.due).toString() == r.due &&
                       acc.type == r.type && acc.document == r.document && acc.amount == r.amount &&
                       acc.name == customer;
        out.open = acc.mark == accounts::kOpen;
    }
    return out;
}

QString receivedText(const PlannedReceipt& r)
{
    return QStringLiteral("%1 nº %2 de %3").arg(r.destination, r.code, fmt::money(r.amount));
}

} // namespace

QStringList sheetFields(Copy copy)
{
    QStringList f = kTextFields;
    f << "a2" << "A3" << "A41" << "A43" << "A46" << kMoneyFields << "Combo1" << "Combo2";
    if (isOrder(copy)) f << "A7";
    return f;
}

// Going through an integer drops leading zeros before padding, so "12" and "0012" both end as the
// same key. Text that is not a whole number is only trimmed, which lets unusual stored numbers
// still be found.
QString documentNumberText(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) return t;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok) return t;
    return fmt::pad(n, kNumberWidth);
}

// The order of the tests decides which refusal the user sees first. Nothing is locked or written;
// a default result at the end means the sheet may be saved.
DocumentSaved checkSave(Copy copy, const DocumentSheet& s, bool fresh)
{
    const auto& f = s.fields;
    if (!isOrder(copy) && f.value("RD") == kNetworkMode && !s.number.trimmed().isEmpty())
        return refused(SaveRefusal::BudgetIncluded, kBudgetIncluded);
    if (isOrder(copy) && f.value("A22").trimmed().isEmpty()) return refused(SaveRefusal::NoPosition, kPositionRequired, "A22");
    if (f.value("A1").trimmed().isEmpty()) return refused(SaveRefusal::NoCustomer, kCustomerRequired, "A1");
    // An unreadable amount has to be stopped here, since the row builders have no way to refuse a
    // field.
    for (const QString& m : kMoneyFields)
        if (!fieldAmount(f.value(m))) return refused(SaveRefusal::BadAmount, QStringLiteral("Valor inválido: %1.").arg(m), m);
    for (const QString& n : kNumberFields)
        if (!numberOf(f.value(n))) return refused(SaveRefusal::BadAmount, QStringLiteral("Valor inválido: %1.").arg(n), n);
    // The plan is checked only for a sales order because saveOrder ignores the receipts of any
    // other type.
    if (isOrder(copy) && f.value("Combo1") == kSalesOrder)
        for (int r = 0; r < s.body.receipts.size(); ++r) {
            const Receipt& p = s.body.receipts.at(r);
            // A blank amount is refused by its own test, so acceptance of empty text by
            // fieldAmount would not let a row without value through.
            if (!dates::fromDisplay(p.due.trimmed()).isValid() || !fieldAmount(p.amount) || p.amount.trimmed().isEmpty())
                return refused(SaveRefusal::BadReceipt,
                               QStringLiteral("Parcela %1: vencimento ou valor inválido.").arg(r + 1), "Grid10");
        }
    // An early answer read outside the save's transaction. Another station may still store the
    // number afterwards, so numberFor repeats the test inside.
    if (isOrder(copy) && !fresh && !s.number.trimmed().isEmpty()) {
        const auto stored = storedDocument(copy, s.number.trimmed());
        if (!stored) return refused(SaveRefusal::Failed, stored.error);
        if (stored.value) return refused(SaveRefusal::StoredBy, kStoredBy + db::text(stored.value->header, "VENDEDOR"));
    }
    return {};
}

// The document as the save stored it, read inside its transaction; false when the read failed.
bool storedSnapshot(db::Transaction& tx, Copy copy, const QString& number, DocumentSaved& out)
{
    // A document that cannot be found just after being written is treated like a failed read,
    // which keeps the caller from committing.
    const auto now = documentSnapshot(tx, copy, number);
    if (!now || !*now) return false;
    out.snapshot = **now;
    return true;
}

// loaded is the document the screen read, and reversed the one it reversed itself. Only when
// reversed has the number finally stored is the save a correction that may reuse or remove old
// postings; otherwise every plan row with a known destination is posted anew.
DocumentSaved saveOrder(const DocumentSheet& s, bool fresh, bool writeOff, const db::Snapshot* loaded,
                        const db::Snapshot* reversed)
{
    const auto& f = s.fields;
    const bool sale = f.value("Combo1") == kSalesOrder;
    // Only a sales order takes stock, whatever the caller asked for.
    writeOff = writeOff && sale;
    QDate date = dates::fromDisplay(f.value("A3").trimmed());
    if (!date.isValid()) date = dates::currentDate();

    // The compositions of the lines written off, read before the write lock is taken.
    QMap<QString, QList<products::Component>> compositions;
    // The codes are kept as typed, since the same text is the key at the write-off below. A
    // composition that cannot be read ends the save before the transaction is opened.
    if (writeOff)
        for (const ItemLine& l : s.body.lines) {
            if (l.quantity.trimmed().isEmpty() || l.code.trimmed().isEmpty() || compositions.contains(l.code)) continue;
            QString error;
            compositions[l.code] = products::loadComposition(l.code, &error);
            if (!error.isEmpty()) return failed(error);
        }

    QStringList files{kOrderHeaderFile, kOrderLinesFile};
    if (sale) files << products::kProductFile << kStockLogFile << kAgendaFile;
    // A reversed order saved again as another type no longer has a plan of its own, but its old
    // plan and postings still have to be settled, so these files are opened for it too.
    if (sale || reversed) files << kReceiptsFile << cash::kCashFile << accounts::kAccountsFile;
    db::Transaction tx(files);
    if (!tx.ok()) return failed(tx.error());
    const Numbered n = numberFor(tx, Copy::Orders, s, fresh, loaded, false);
    if (!n.ok) return n.refusal;
    const QString number = n.number;
    // The order this screen reversed, saved again under its number: its plan is corrected.
    const bool corrected = reversed && reversed->key == number;

    // A plain insert is enough: numberFor refuses an order whose number is stored, or takes
    // another number, so no header exists under this one.
    if (!db::insertRow(tx, kOrderHeaderFile, kHeaderTable, headerRow(s, number, date))) return failed(tx.error());
    // Lines left under a number without header are an old document's: only these lines are stored.
    if (!db::deleteRows(tx, kOrderLinesFile, kLinesTable, QStringLiteral("Codigo"), number)) return failed(tx.error());

    // Gets one entry per sheet line, 0 for skipped ones, because writeLines pairs them by
    // position. Skipping a line without adding its 0 would shift every later quantity to the wrong
    // line.
    QList<double> writtenOff;
    if (writeOff) {
        const QString indi = tx.table(kStockLogFile, QStringLiteral("indi"));
        for (const ItemLine& l : s.body.lines) {
            if (l.quantity.trimmed().isEmpty() || l.code.trimmed().isEmpty()) {
                writtenOff << 0;
                continue;
            }
            const double qty = numberOf(l.quantity).value_or(0);
            if (products::changeStock(tx, l.code, -qty) == products::StockChange::Failed) return failed(tx.error());
            const QString controle = db::nextKey(tx, kStockLogFile, QStringLiteral("indi"), QStringLiteral("controle"), 8);
            if (controle.isEmpty()) return failed(tx.error());
            if (!tx.exec(QStringLiteral("INSERT INTO %1 (controle, data, A1, A2, A3, A4, A5, A6, valor) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                             .arg(indi),
                         {controle, dates::bind(dates::currentDate()), l.code, l.description, number, f.value("A1"), qty,
                          QStringLiteral("SAÍDA-PEDIDO"), cellAmount(l.price).toVariant()},
                         kOperation, kStockLogFile))
                return failed(tx.error());
            // Components follow the line: selling 3 of a product that holds 2 of a component takes
            // 6 of it. Only the product itself gets a log row.
            for (const products::Component& c : compositions.value(l.code))
                if (products::changeStock(tx, c.code, -qty * c.quantity) == products::StockChange::Failed) return failed(tx.error());
            // The product's own quantity is recorded, without component amounts; the reversal
            // multiplies it by the composition again.
            writtenOff << qty;
        }
    }
    if (!writeLines(tx, Copy::Orders, s, number, date, writtenOff)) return failed(tx.error());

    if (sale) {
        // A blank or invalid VD simply means no follow-up entry and does not stop the save.
        const QDate followUp = dates::fromDisplay(f.value("VD").trimmed());
        if (followUp.isValid()) {
            AgendaEntry e;
            e.date = followUp;
            e.hour = QStringLiteral("COMERCIAL");
            e.group = QStringLiteral("PÓS VENDA");
            e.event = QStringLiteral(">") + number + '-' + f.value("A1") + QStringLiteral(" - ") + f.value("A4");
            if (!addAgenda(tx, e)) return failed(tx.error());
        }
    }

    // The plan stored under the number is replaced by the one saved. Only a correction of the order
    // this screen reversed, for the same customer, reuses what the old plan posted, and only a
    // posting still as it was made: any other save posts every row of its own plan.
    QList<PlannedReceipt> old;
    if (sale || corrected) {
        const auto plan = storedPlan(tx, number);
        if (!plan) return failed(tx.error());
        old = *plan;
    }
    QList<PlannedReceipt> reusable;
    // The customer must be the same on both sides, since a posting made in another name cannot
    // serve this order; those of a former customer are dealt with further down.
    if (corrected && reversed->value(QStringLiteral("NOME")) == f.value("A1"))
        for (const PlannedReceipt& r : old) {
            if (r.code.isEmpty()) continue;
            const auto now = postedNow(tx, r, f.value("A1"));
            if (!now) return failed(tx.error());
            if (now->asPosted) reusable << r;
        }
    if ((sale || corrected) && !db::deleteRows(tx, kReceiptsFile, QStringLiteral("pedirec"), QStringLiteral("a1"), number))
        return failed(tx.error());
    // Each row of the plan saved, with the old posting it keeps (empty: posted now).
    const QList<Receipt> plan = sale ? s.body.receipts : QList<Receipt>();
    // Runs parallel to plan: entry i is the old posting kept by row i, or empty when that row has
    // to be posted. A code must therefore be added for each row, matched or not.
    QStringList keptCodes;
    QSet<QString> reused;
    for (const Receipt& p : plan) {
        const QDate due = dates::fromDisplay(p.due.trimmed());
        // The dereference depends on checkSave having refused unreadable amounts for sales orders.
        const Money amount = *fieldAmount(p.amount);
        QString code;
        for (int k = 0; k < reusable.size(); ++k) {
            const PlannedReceipt& o = reusable.at(k);
            if (o.due == dates::bind(due).toString() && o.type == p.type && o.destination == p.destination &&
                o.amount == amount) {
                code = o.code;
                // The destination is part of the key because cash entries and accounts are
                // numbered in separate files and may share a code.
                reused << o.destination + o.code;
                // Each old posting serves one row only. If the new plan has two equal rows of 100
                // and the old plan posted one, the first row keeps that posting and the second
                // gets a new one.
                reusable.removeAt(k);
                break;
            }
        }
        keptCodes << code;
    }
    // The corrected order is owed what its own plan says: what the old plan still has open goes;
    // what was already received stays, and is named. Done before anything is posted, and only on
    // the old postings as made for the reversed order's customer: a number another document took
    // since is never touched.
    QStringList received;
    if (corrected)
        for (const PlannedReceipt& r : old) {
            if (r.code.isEmpty() || reused.contains(r.destination + r.code)) continue;
            // Checked against the reversed order's customer, not the one now on the sheet, so that
            // a change of customer still finds and settles the old postings.
            const auto now = postedNow(tx, r, reversed->value(QStringLiteral("NOME")));
            if (!now) return failed(tx.error());
            if (!now->asPosted) continue;
            // Only an open receivable can be withdrawn. Cash entries and settled accounts fall to
            // the other branch and are listed for the user.
            if (r.destination == kToAccounts && now->open) {
                if (!accounts::removeOpenAccount(tx, r.code)) return failed(tx.error());
            } else {
                received << receivedText(r);
            }
        }
    for (int i = 0; i < plan.size(); ++i) {
        const Receipt& p = plan.at(i);
        const QDate due = dates::fromDisplay(p.due.trimmed());
        const Money amount = *fieldAmount(p.amount);
        const QString document = receiptDocument(p.document, s.number.trimmed(), number);
        QString posting = keptCodes.at(i);
        // A kept posting is not touched, only linked again from the new plan row. A destination
        // that is neither cash nor accounts posts nothing and leaves the code empty.
        if (posting.isEmpty()) {
            if (p.destination == kToCash) {
                cash::Entry e;
                e.date = dates::currentDate();
                e.operation = cash::kCredit;
                e.document = document;
                e.type = p.type;
                e.amount = amount;
                // postedNow later recognises the entry by this customer name together with type,
                // document, amount and operation; writing something else here would make a
                // correction treat it as foreign.
                e.history = f.value("A1");
                e.plano = QStringLiteral("Receita Pedido.");
                posting = cash::appendEntry(tx, e);
                if (posting.isEmpty()) return failed(tx.error());
            } else if (p.destination == kToAccounts) {
                accounts::Account a;
                a.operation = accounts::kReceivable;
                a.issued = dates::currentDate();
                // The receivable carries the due date of the plan row, while issued is the day of
                // the save; postedNow compares the due date.
                a.due = due;
                a.document = document;
                a.type = p.type;
                a.amount = amount;
                a.history = QStringLiteral("Recebimento de pedido de venda");
                a.name = f.value("A1");
                posting = accounts::appendAccount(tx, a);
                if (posting.isEmpty()) return failed(tx.error());
            }
        }
        // The posting's code is kept in lanc, which is how a later correction finds it. Null there
        // marks a row that posted nothing, and the loops over the old plan skip it.
        if (!db::insertRow(tx, kReceiptsFile, QStringLiteral("pedirec"),
                           {{"a1", number}, {"x1", dates::bind(due)}, {"x2", p.type}, {"x3", document},
                            {"x4", p.destination}, {"x5", amount.toVariant()},
                            {"lanc", posting.isEmpty() ? QVariant() : QVariant(posting)}}))
            return failed(tx.error());
    }
    DocumentSaved out;
    // Read inside the transaction, so it shows this save's own rows and not a later change from
    // another station.
    if (!storedSnapshot(tx, Copy::Orders, number, out)) return failed(tx.error());
    if (const db::Result done = tx.commit(); !done) return failed(done.message);
    out.number = number;
    out.notice = n.notice;
    if (!received.isEmpty()) out.received = kReceivedKept + received.join(QStringLiteral("; ")) + '.';
    return out;
}

// Unlike an order, a stored budget may be saved again under its number, provided that numberFor
// finds it as loaded or the overwrite was accepted. It touches no stock and has no receipts plan.
DocumentSaved saveBudget(const DocumentSheet& s, bool fresh, const db::Snapshot* loaded, bool overwrite)
{
    const auto& f = s.fields;
    QDate date = dates::fromDisplay(f.value("A3").trimmed());
    if (!date.isValid()) date = dates::currentDate();
    db::Transaction tx({kBudgetHeaderFile, kBudgetLinesFile, kAgendaFile});
    if (!tx.ok()) return failed(tx.error());
    const Numbered n = numberFor(tx, Copy::Budgets, s, fresh, loaded, overwrite);
    if (!n.ok) return n.refusal;
    const QString number = n.number;
    // The budget stored under the number is replaced whole, in the same transaction.
    if (!db::deleteRows(tx, kBudgetHeaderFile, kHeaderTable, QStringLiteral("CODIGO"), number) ||
        !db::deleteRows(tx, kBudgetLinesFile, kLinesTable, QStringLiteral("Codigo"), number))
        return failed(tx.error());
    if (!db::insertRow(tx, kBudgetHeaderFile, kHeaderTable, headerRow(s, number, date))) return failed(tx.error());
    // The empty list makes each line store 0 as written off.
    if (!writeLines(tx, Copy::Budgets, s, number, date, {})) return failed(tx.error());
    const QDate followUp = dates::fromDisplay(f.value("VD").trimmed());
    if (followUp.isValid()) {
        AgendaEntry e;
        e.date = followUp;
        e.hour = QStringLiteral("00");
        e.group = QStringLiteral("PÓS ORÇAMENTO");
        e.event = f.value("A1") + QStringLiteral(" - ") + f.value("A4");
        e.comments = QStringLiteral("Retornar Orçamento número: ") + number + QStringLiteral("  de ") +
                     dates::toDisplay(dates::currentDate());
        if (!addAgenda(tx, e)) return failed(tx.error());
    }
    DocumentSaved out;
    if (!storedSnapshot(tx, Copy::Budgets, number, out)) return failed(tx.error());
    if (const db::Result done = tx.commit(); !done) return failed(done.message);
    out.number = number;
    out.notice = n.notice;
    return out;
}

// Three outcomes: a failure when a read failed, found false when no document has the number, and
// found true with sheet and snapshot. An empty number gives an empty sheet and no error.
db::Read<LoadedSheet> loadDocument(Copy copy, const QString& typedNumber)
{
    using R = db::Read<LoadedSheet>;
    LoadedSheet out;
    out.sheet.number = documentNumberText(typedNumber);
    const QString number = out.sheet.number;
    if (number.isEmpty()) return R::of(out);
    const auto stored = storedDocument(copy, number);
    if (!stored) return R::failure(stored.error);
    auto& f = out.sheet.fields;
    // The plan is loaded before the header is looked at, because a reversal leaves it behind: the
    // number of a reversed order still brings its receipts although found stays false.
    if (isOrder(copy)) {
        QString error;
        const auto rows = db::selectRows(kReceiptsFile,
                                         QStringLiteral("SELECT x1, x2, x3, x4, x5 FROM pedirec WHERE a1 = ? ORDER BY rowid"),
                                         {number}, &error);
        if (!rows) return R::failure(error);
        for (const QVariantMap& r : *rows)
            out.sheet.body.receipts << Receipt{dateText(r.value("x1")), db::text(r, "x2"), db::text(r, "x3"),
                                               db::text(r, "x4"), moneyText(r.value("x5"))};
    }
    if (!stored.value) return R::of(out);
    out.found = true;
    const StoredDocument& doc = *stored.value;
    // Made from the same read that fills the sheet, so a later comparison is against what the user
    // actually saw.
    out.snapshot = documentSnapshot(doc);
    if (!doc.lines.isEmpty()) {
        const QVariantMap& first = doc.lines.first();
        for (const QString& t : kTextFields) f[t] = db::text(first, t);
        f["a2"] = db::text(first, "A2");
        if (isOrder(copy)) f["A7"] = db::text(first, "A7");
        f["Combo1"] = db::text(first, "A10");
        f["Combo2"] = db::text(first, "COMBO2");
        f["A3"] = dateText(first.value("A3"));
        for (const QString& m : kMoneyFields) f[m] = moneyText(first.value(m));
        // Runs after the general money loop and overwrites its text for these two fields with the
        // plain form; a null value stays blank.
        for (const QString& m : {QStringLiteral("A42"), QStringLiteral("A44")})
            f[m] = first.value(m).isNull() ? QString() : plainAmount(Money::fromVariant(first.value(m)));
        for (const QString& n : kNumberFields) f[n] = plainNumber(first.value(n));
    } else {
        // A document stored without lines still has its header.
        f["A1"] = db::text(doc.header, "NOME");
        f["A3"] = dateText(doc.header.value("DATA"));
        f["A45"] = moneyText(doc.header.value("VALOR"));
        f["A18"] = db::text(doc.header, "VENDEDOR");
        f["A22"] = db::text(doc.header, "TIPO");
        f["A46"] = plainNumber(doc.header.value("A46"));
        f["A47"] = moneyText(doc.header.value("A47"));
        f["Combo1"] = db::text(doc.header, "TP");
        f["Combo2"] = db::text(doc.header, "FORNE");
    }
    const QString sub = QStringLiteral("###,###.00");
    for (const QVariantMap& r : doc.lines) {
        ItemLine l;
        l.quantity = plainNumber(r.value("P1"));
        l.code = db::text(r, "P2");
        l.description = db::text(r, "P3");
        l.unit = db::text(r, "P4");
        l.price = moneyText(r.value("P6"), sub);
        l.subtotal = moneyText(r.value("P7"), sub);
        l.commission = moneyText(r.value("P8"), sub);
        l.ipi = plainNumber(r.value("IPI"));
        // Nothing in the row itself marks a component line; it is recognised by the ">" that
        // starts its description, so that character has to survive the save.
        l.component = l.description.startsWith('>');
        out.sheet.body.lines << l;
    }
    return R::of(out);
}

} // namespace orders
