/*
 * Stores invoices as one header row in NF plus numbered line rows in GR, and keeps product stock
 * in step with them. The writing functions each open one transaction, settle the number, go
 * through writeNote and commit, so a return before the commit keeps nothing. Snapshots of the
 * stored columns let a save or deletion notice that the note has changed since it was loaded.
 * Natures and standard lines are smaller tables of their own, handled by the same pattern of read,
 * test, write and commit.
 */
#include "documents/core/invoice.h"

#include "common/dates.h"
#include "common/db.h"
#include "common/format.h"
#include "products/core/product.h"
#include "products/core/stock.h"

#include <QHash>
#include <cmath>

namespace documents {

namespace {

const QString kNF = QStringLiteral("NF");
const QString kGR = QStringLiteral("GR");
const QString kNatu = QStringLiteral("natu");
const QString kFixo = QStringLiteral("fixo");

// Both ends are included: prefix "A" from 1 to 3 gives A1, A2, A3.
QStringList columnsOf(const QString& prefix, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i) out << prefix + QString::number(i);
    return out;
}

// The reverse of headerOf. Its keys also define what headerColumns compares, so a column added
// here enters the snapshots as well.
QVariantMap headerRow(const InvoiceHeader& h, const QString& number)
{
    QVariantMap row;
    for (const QString& c : invoiceTextColumns()) row.insert(c, h.text.value(c));
    for (const QString& c : invoiceMoneyColumns()) row.insert(c, h.money.value(c).toVariant());
    // Columns no screen shows are written empty, as every save of the old table did.
    for (const QString& c : columnsOf(QStringLiteral("A"), 36, 54) + QStringList{QStringLiteral("A156"), QStringLiteral("C25")})
        row.insert(c, QString());
    // Inserted after the text columns, which also contain A1, so the number settled by the save
    // replaces the one in the header's text.
    row.insert(QStringLiteral("A1"), number);
    row.insert(QStringLiteral("A7"), dates::bind(h.issued));
    row.insert(QStringLiteral("A11"), dates::bind(h.moved));
    // A and B are written as opposites, exactly one of them 1.
    row.insert(QStringLiteral("A"), h.outgoing ? 1 : 0);
    row.insert(QStringLiteral("B"), h.outgoing ? 0 : 1);
    row.insert(QStringLiteral("ESTOQUE"), h.stockMark);
    return row;
}

InvoiceHeader headerOf(const QVariantMap& row)
{
    InvoiceHeader h;
    for (const QString& c : invoiceTextColumns()) h.text.insert(c, db::text(row, c));
    for (const QString& c : invoiceMoneyColumns()) h.money.insert(c, Money::fromVariant(row.value(c)));
    h.issued = dates::fromIso(db::text(row, QStringLiteral("A7")));
    h.moved = dates::fromIso(db::text(row, QStringLiteral("A11")));
    // A note stored by hand with neither mark set reads as outgoing, the screen's default.
    h.outgoing = row.value(QStringLiteral("A")).toInt() != 0 || row.value(QStringLiteral("B")).toInt() == 0;
    h.stockMark = db::text(row, QStringLiteral("ESTOQUE"));
    return h;
}

// The reverse of lineRow: a column added to one must be added to the other, or it is lost when a
// note is loaded and saved again.
InvoiceLine lineOf(const QVariantMap& r)
{
    InvoiceLine l;
    l.code = db::text(r, QStringLiteral("A27"));
    l.description = db::text(r, QStringLiteral("A28"));
    l.cl = db::text(r, QStringLiteral("A29"));
    l.sit = db::text(r, QStringLiteral("A35"));
    l.unit = db::text(r, QStringLiteral("A30"));
    l.quantity = r.value(QStringLiteral("A31")).toDouble();
    l.price = Money::fromVariant(r.value(QStringLiteral("A32")));
    l.total = Money::fromVariant(r.value(QStringLiteral("A33")));
    l.icms = db::text(r, QStringLiteral("A34"));
    l.ipiRate = db::text(r, QStringLiteral("A36"));
    l.ipiValue = Money::fromVariant(r.value(QStringLiteral("A37")));
    return l;
}

// The return value only says whether the read worked; the answer is in *stored, which is left
// untouched on failure.
bool storedNumber(db::Transaction& tx, const QString& number, bool* stored)
{
    auto q = tx.select(QStringLiteral("SELECT 1 FROM %1 WHERE A1 = ?").arg(tx.table(kInvoiceFile, kNF)), {number},
                       QStringLiteral("leitura da nota"), kInvoiceFile);
    if (!q) return false;
    *stored = q->next();
    return true;
}

// place counts from 1 and goes to LINHA, the column by which the lines are read back in order.
QVariantMap lineRow(const InvoiceLine& l, const QString& number, int place)
{
    return {{QStringLiteral("Codigo"), number},
            {QStringLiteral("LINHA"), place},
            {QStringLiteral("A27"), l.code},
            {QStringLiteral("A28"), l.description},
            {QStringLiteral("A29"), l.cl},
            {QStringLiteral("A35"), l.sit},
            {QStringLiteral("A30"), l.unit},
            {QStringLiteral("A31"), l.quantity},
            {QStringLiteral("A32"), l.price.toVariant()},
            {QStringLiteral("A33"), l.total.toVariant()},
            {QStringLiteral("A34"), l.icms},
            {QStringLiteral("A36"), l.ipiRate},
            {QStringLiteral("A37"), l.ipiValue.toVariant()}};
}

// The columns a save writes: what a screen's snapshot of a note compares.
const QStringList& headerColumns()
{
    // Taken from a row built with empty values, so the list cannot drift from what headerRow
    // writes.
    static const QStringList cols = headerRow(InvoiceHeader(), QString()).keys();
    return cols;
}
const QStringList& lineColumns()
{
    static const QStringList cols = lineRow(InvoiceLine(), QString(), 0).keys();
    return cols;
}

// Writes the note; `written`, when given, becomes its snapshot as stored.
bool writeNote(db::Transaction& tx, const Invoice& note, const QString& number, db::Snapshot* written = nullptr)
{
    // Inserts the header without looking for an old one: a caller replacing a note must delete its
    // NF row first. The old GR lines need no such step, as they are removed here.
    const QVariantMap head = headerRow(note.header, number);
    if (!db::insertRow(tx, kInvoiceFile, kNF, head)) return false;
    // Lines left under the number by an earlier failure give way to the note's own.
    if (!db::deleteRows(tx, kInvoiceLinesFile, kGR, QStringLiteral("Codigo"), number)) return false;
    QList<QVariantMap> rows;
    int place = 0;
    for (const InvoiceLine& l : note.lines) {
        rows << lineRow(l, number, ++place);
        if (!db::insertRow(tx, kInvoiceLinesFile, kGR, rows.last())) return false;
    }
    // Built from the very values written, without reading them back. It therefore has to use the
    // same columns and the same line order as snapshotIn, or the next comparison would find a
    // difference nobody made.
    if (written) {
        *written = db::Snapshot::fromRow(number, head, headerColumns());
        written->addLines(QStringLiteral("linhas"), rows, lineColumns());
    }
    return true;
}

// Header and lines as stored now, inside the caller's transaction (outer nullopt: the read failed).
std::optional<std::optional<db::Snapshot>> snapshotIn(db::Transaction& tx, const QString& number)
{
    auto head = db::rowSnapshot(tx, kInvoiceFile, kNF, QStringLiteral("A1"), number, headerColumns());
    if (!head) return std::nullopt;
    // The inner optional is empty: the read worked but there is no such note, and that is passed
    // on as it is.
    if (!*head) return head;
    db::Snapshot& s = **head;
    // Lines are taken in LINHA order, the order writeNote numbers them in, so equal notes compare
    // equal.
    if (!db::addLineSnapshot(tx, s, QStringLiteral("linhas"), kInvoiceLinesFile, kGR, QStringLiteral("Codigo"), number,
                             lineColumns(), QStringLiteral("LINHA")))
        return std::nullopt;
    return head;
}

InvoiceSaved failed(const db::Result& r)
{
    InvoiceSaved out;
    // A step can fail while the transaction still reports ok, for example when no next number was
    // found. The general failure takes its place so that a failed save is not returned as a
    // success.
    out.result = r.ok ? db::Result::failure(QString::fromUtf8(db::kNotDone)) : r;
    return out;
}

} // namespace

// The header columns held as text. A7 and A11 are left out because they are dates, and A32 and A33
// are skipped because they are money; headerRow and headerOf treat those separately. A column must
// belong to one group only, or the later insert in headerRow replaces the earlier.
const QStringList& invoiceTextColumns()
{
    static const QStringList cols = [] {
        QStringList c = columnsOf(QStringLiteral("A"), 1, 16);
        c.removeAll(QStringLiteral("A7"));
        c.removeAll(QStringLiteral("A11"));
        c << columnsOf(QStringLiteral("A"), 27, 31) << QStringLiteral("A34") << QStringLiteral("A35")
          << columnsOf(QStringLiteral("A"), 55, 58) << columnsOf(QStringLiteral("A"), 141, 155)
          << columnsOf(QStringLiteral("F"), 1, 12);
        return c;
    }();
    return cols;
}

const QStringList& invoiceMoneyColumns()
{
    static const QStringList cols = QStringList{QStringLiteral("A32"), QStringLiteral("A33")} + columnsOf(QStringLiteral("A"), 131, 140);
    return cols;
}

// Keeps the ASCII digits and pads with zeros on the left: if the width were 6, "12" would become
// "000012". A longer number is not cut. A text without digits gives empty, which the saving
// functions take as a request for the next number.
QString invoiceNumberPicture(const QString& typed)
{
    QString digits;
    for (QChar c : typed)
        if (fmt::isAsciiDigit(c)) digits += c;
    if (digits.isEmpty()) return {};
    return digits.size() >= kInvoiceNumberWidth ? digits : digits.rightJustified(kInvoiceNumberWidth, QLatin1Char('0'));
}

db::Read<QString> proposedInvoiceNumber()
{
    db::Transaction tx(kInvoiceFile, false);
    if (!tx.ok()) return db::Read<QString>::failure(tx.error());
    // Nothing is reserved: another station may store the same number before this note is saved,
    // which freeNumber deals with.
    const QString next = db::nextKey(tx, kInvoiceFile, kNF, QStringLiteral("A1"), kInvoiceNumberWidth);
    if (!tx.ok() || next.isEmpty()) return db::Read<QString>::failure(tx.error());
    return db::Read<QString>::of(next);
}

db::Read<StoredInvoice> findInvoice(const QString& number)
{
    using R = db::Read<StoredInvoice>;
    // One read over both files, so a save committing in between cannot split header and lines.
    db::Transaction tx({kInvoiceFile, kInvoiceLinesFile}, false);
    if (!tx.ok()) return R::failure(tx.error());
    const QString operation = QStringLiteral("leitura da nota");
    StoredInvoice out;
    // The number is searched as given, without invoiceNumberPicture, so the caller must pass it in
    // its stored, padded form.
    auto head = tx.select(QStringLiteral("SELECT * FROM %1 WHERE A1 = ?").arg(tx.table(kInvoiceFile, kNF)), {number},
                          operation, kInvoiceFile);
    if (!head) return R::failure(tx.error());
    if (head->next()) {
        out.header = headerOf(head->row());
        auto snap = snapshotIn(tx, number);
        if (!snap) return R::failure(tx.error());
        // Read in the same transaction as the header, so the snapshot describes the very data
        // handed to the screen.
        out.snapshot = *snap;
    }
    // Lines are read even when no header was found, so the result can hold lines with neither
    // header nor snapshot.
    auto lines = tx.select(QStringLiteral("SELECT * FROM %1 WHERE Codigo = ? ORDER BY LINHA").arg(tx.table(kInvoiceLinesFile, kGR)),
                           {number}, operation, kInvoiceLinesFile);
    if (!lines) return R::failure(tx.error());
    while (lines->next()) out.lines << lineOf(lines->row());
    // The loop ends when next() is false, whatever the reason, so the transaction is asked once
    // more before the lines count as complete.
    if (!tx.ok()) return R::failure(tx.error());
    return R::of(std::move(out));
}

namespace {

// The signed stock change of a note's lines by product (codes compared without regard to case).
void addMovement(QHash<QString, QPair<QString, double>>& by, const QList<InvoiceLine>& lines, double sign)
{
    // Adds up into the same table over several calls. The upper-case code is the key, while the
    // spelling last seen is kept for changeStock. Lines without a code move nothing. An outgoing 5
    // altered to 3 gives +5 for the old line and -3 for the new one, so the product changes by +2.
    for (const InvoiceLine& l : lines) {
        if (l.code.trimmed().isEmpty()) continue;
        auto& slot = by[l.code.toUpper()];
        slot.first = l.code;
        slot.second += sign * l.quantity;
    }
}

// Any other mark, the empty one included, gives 0, so its lines cancel out of the movement.
double stockSign(const QString& mark) { return mark == kStockIn ? 1.0 : mark == kStockOut ? -1.0 : 0.0; }

bool moveStock(db::Transaction& tx, const QHash<QString, QPair<QString, double>>& by)
{
    for (auto it = by.cbegin(); it != by.cend(); ++it) {
        // Rounded as E30 is, so a line given back and applied again leaves the product alone.
        const double q = std::round(it->second * 10000.0) / 10000.0;
        // Products whose movements cancel are not written at all. The rounding makes this test
        // work: 0.1 + 0.2 - 0.3 leaves a tiny remainder in a double, which becomes 0.
        if (q == 0) continue;
        // Only Failed stops the save; every other outcome of changeStock lets it go on.
        if (products::changeStock(tx, it->first, q) == products::StockChange::Failed) return false;
    }
    return tx.ok();
}

// The stored note's stock mark and lines, read inside the saving transaction.
bool storedMovement(db::Transaction& tx, const QString& number, QString* mark, QList<InvoiceLine>* lines)
{
    auto head = tx.select(QStringLiteral("SELECT ESTOQUE FROM %1 WHERE A1 = ?").arg(tx.table(kInvoiceFile, kNF)), {number},
                          QStringLiteral("leitura da nota"), kInvoiceFile);
    if (!head) return false;
    // Cleared first, so a note that is not stored looks like one that never moved stock.
    mark->clear();
    if (head->next()) *mark = head->value(0).toString();
    // Without a mark the note took nothing from stock and gave nothing to it, so there are no old
    // lines to give back.
    if (mark->isEmpty()) return true;
    auto q = tx.select(QStringLiteral("SELECT * FROM %1 WHERE Codigo = ? ORDER BY LINHA").arg(tx.table(kInvoiceLinesFile, kGR)),
                       {number}, QStringLiteral("leitura da nota"), kInvoiceLinesFile);
    if (!q) return false;
    while (q->next()) *lines << lineOf(q->row());
    return true;
}

// A new note's number: a proposed number stored meanwhile by another station gives way to the
// next one (said in notice); a number typed over one stored is refused (false, tx still ok).
bool freeNumber(db::Transaction& tx, bool proposal, QString* number, QString* notice)
{
    bool stored = false;
    if (!storedNumber(tx, *number, &stored)) return false;
    if (!stored) return true;
    // The transaction is still ok here, and that is how callers tell a refused number from a
    // database error.
    if (!proposal) return false;
    const QString next = db::nextKey(tx, kInvoiceFile, kNF, QStringLiteral("A1"), kInvoiceNumberWidth);
    *notice = QStringLiteral("O número %1 já foi usado; a nota foi gravada com o número %2.").arg(*number, next);
    *number = next;
    return tx.ok();
}

} // namespace

// Three answers: failure, an empty optional when the note is not stored, or its mark, where an
// empty text means it did not move stock. The number may come as typed, since it is padded here.
db::Read<std::optional<QString>> invoiceStockMark(const QString& number)
{
    using R = db::Read<std::optional<QString>>;
    db::Transaction tx(kInvoiceFile, false);
    if (!tx.ok()) return R::failure(tx.error());
    auto q = tx.select(QStringLiteral("SELECT ESTOQUE FROM %1 WHERE A1 = ?").arg(tx.table(kInvoiceFile, kNF)),
                       {invoiceNumberPicture(number)}, QStringLiteral("leitura da nota"), kInvoiceFile);
    if (!q) return R::failure(tx.error());
    std::optional<QString> out;
    if (q->next()) out = q->value(0).toString();
    if (!tx.ok()) return R::failure(tx.error());
    return R::of(out);
}

InvoiceSaved saveInvoiceWithStock(const Invoice& given, bool alter, bool proposal, bool move, const db::Snapshot* loaded,
                                  bool overwrite)
{
    // All three files are in one transaction, so the note and the stock it moves are stored
    // together or not at all.
    db::Transaction tx({kInvoiceFile, kInvoiceLinesFile, products::kProductFile});
    if (!tx.ok()) return failed(tx.status());
    Invoice note = given;
    QString number = invoiceNumberPicture(note.header.number());
    QString notice;
    QString oldMark;
    QList<InvoiceLine> oldLines;
    if (number.isEmpty()) {
        number = db::nextKey(tx, kInvoiceFile, kNF, QStringLiteral("A1"), kInvoiceNumberWidth);
    } else if (alter) {
        // Without a loaded snapshot there is nothing to compare and the stored note is replaced
        // unasked. The comparison runs inside the writing transaction, so it judges the same state
        // that is about to be replaced.
        if (loaded) {
            const auto now = snapshotIn(tx, number);
            if (!now) return failed(tx.status());
            const db::Stale stale = db::staleness(loaded, *now, overwrite);
            if (stale != db::Stale::No) {
                InvoiceSaved out;
                out.stale = stale;
                // Leaves before anything has been written; the caller has to look at stale to
                // learn why nothing was saved.
                return out;
            }
        }
        // Must come before the header is deleted and the lines rewritten: the old mark and
        // quantities are needed below to give the old movement back.
        if (!storedMovement(tx, number, &oldMark, &oldLines)) return failed(tx.status());
        if (!db::deleteRows(tx, kInvoiceFile, kNF, QStringLiteral("A1"), number)) return failed(tx.status());
    } else if (!freeNumber(tx, proposal, &number, &notice)) {
        // A transaction still ok means the typed number is already taken, which gets its own
        // message.
        return failed(tx.ok() ? db::Result::failure(kCannotDo) : tx.status());
    }
    // Also catches the case where the next number could not be worked out, in either branch that
    // asks for one.
    if (number.isEmpty()) return failed(tx.status());
    const QString newMark = note.header.outgoing ? kStockOut : kStockIn;
    // A note that has moved stock once goes on doing so, even when this save does not ask for it;
    // otherwise the altered lines and the product quantities would part ways.
    const bool moves = move || !oldMark.isEmpty();
    note.header.stockMark = moves ? newMark : QString();
    db::Snapshot written;
    if (!writeNote(tx, note, number, &written)) return failed(tx.status());
    if (moves) {
        QHash<QString, QPair<QString, double>> by;
        // The old movement is undone with its own mark and the new one applied with the new mark,
        // so a change of direction works out too: 5 units turned from outgoing to incoming give +5
        // and +5, a change of +10.
        addMovement(by, oldLines, -stockSign(oldMark));
        addMovement(by, note.lines, stockSign(newMark));
        if (!moveStock(tx, by)) return failed(tx.status());
    }
    const db::Result r = tx.commit();
    if (!r) return failed(r);
    InvoiceSaved out{db::Result::success(), number, notice};
    // Handed back so that the screen can compare its next save with what it has just stored.
    out.snapshot = written;
    return out;
}

db::WriteOutcome deleteLoadedInvoice(const db::Snapshot& loaded)
{
    db::Transaction tx({kInvoiceFile, kInvoiceLinesFile});
    if (!tx.ok()) return db::WriteOutcome::failed(tx.status());
    const auto now = snapshotIn(tx, loaded.key);
    if (!now) return db::WriteOutcome::failed(tx.status());
    // overwrite is false here, so a note changed or removed since it was loaded is not deleted but
    // reported as stale.
    const db::Stale stale = db::staleness(&loaded, *now, false);
    if (stale != db::Stale::No) return db::WriteOutcome::staleAs(stale);
    // The results of both deletions are left to commit(), which decides the outcome. Product stock
    // is not given back: its file is not even part of this transaction.
    db::deleteRows(tx, kInvoiceLinesFile, kGR, QStringLiteral("Codigo"), loaded.key);
    db::deleteRows(tx, kInvoiceFile, kNF, QStringLiteral("A1"), loaded.key);
    const db::Result r = tx.commit();
    if (!r) return db::WriteOutcome::failed(r);
    return db::WriteOutcome::written(loaded.key);
}

// Stores a new note without moving stock; the stock mark is written as the header carries it. An
// empty number takes the next key, and a taken one is resolved by freeNumber as in
// saveInvoiceWithStock.
InvoiceSaved insertInvoice(const Invoice& note, bool proposal)
{
    db::Transaction tx({kInvoiceFile, kInvoiceLinesFile});
    if (!tx.ok()) return failed(tx.status());
    QString number = invoiceNumberPicture(note.header.number());
    QString notice;
    if (number.isEmpty()) {
        number = db::nextKey(tx, kInvoiceFile, kNF, QStringLiteral("A1"), kInvoiceNumberWidth);
    } else if (!freeNumber(tx, proposal, &number, &notice)) {
        return failed(tx.ok() ? db::Result::failure(kCannotDo) : tx.status());
    }
    if (number.isEmpty() || !writeNote(tx, note, number)) return failed(tx.status());
    const db::Result r = tx.commit();
    if (!r) return failed(r);
    return {db::Result::success(), number, notice};
}

InvoiceSaved replaceInvoice(const Invoice& note)
{
    const QString number = invoiceNumberPicture(note.header.number());
    // Replacing needs to know which note is meant, so an empty number is refused instead of being
    // assigned.
    if (number.isEmpty()) return failed(db::Result::failure(kCannotDo));
    db::Transaction tx({kInvoiceFile, kInvoiceLinesFile});
    if (!tx.ok()) return failed(tx.status());
    // Replaces whatever is stored, with no staleness check and no stock movement. Deleting the
    // header first makes room for writeNote's insert.
    if (!db::deleteRows(tx, kInvoiceFile, kNF, QStringLiteral("A1"), number) || !writeNote(tx, note, number))
        return failed(tx.status());
    const db::Result r = tx.commit();
    if (!r) return failed(r);
    return {db::Result::success(), number, {}};
}

db::Result deleteInvoice(const QString& number, bool* existed)
{
    *existed = false;
    db::Transaction tx({kInvoiceFile, kInvoiceLinesFile});
    if (!tx.ok()) return tx.status();
    // Sets existed but does not stop on false, so lines left under a number without a header are
    // removed too.
    if (!storedNumber(tx, number, existed)) return tx.status();
    db::deleteRows(tx, kInvoiceLinesFile, kGR, QStringLiteral("Codigo"), number);
    db::deleteRows(tx, kInvoiceFile, kNF, QStringLiteral("A1"), number);
    return tx.commit();
}

// ---------------------------------------------------------------- natures

namespace {
Nature natureOf(const QVariantMap& r)
{
    return {db::text(r, QStringLiteral("A1")), db::text(r, QStringLiteral("A2")), db::text(r, QStringLiteral("A3"))};
}

// The condition becomes part of the SQL text, so it must be a fixed text from this file with one
// placeholder; what the user typed travels only in value, which is bound.
db::Read<std::optional<Nature>> natureWhere(const QString& condition, const QString& value)
{
    using R = db::Read<std::optional<Nature>>;
    QString error;
    const auto rows = db::selectRows(kNaturesFile, QStringLiteral("SELECT A1, A2, A3 FROM natu WHERE %1 LIMIT 1").arg(condition),
                                     {value}, &error);
    if (!rows) return R::failure(error);
    if (rows->isEmpty()) return R::of(std::nullopt);
    return R::of(natureOf(rows->first()));
}
} // namespace

db::Read<QList<Nature>> natures()
{
    QString error;
    // The code breaks ties between equal names, so the order stays the same from one read to the
    // next.
    const auto rows = db::selectRows(kNaturesFile, QStringLiteral("SELECT A1, A2, A3 FROM natu ORDER BY A2 COLLATE FOLD, A1"),
                                     {}, &error);
    if (!rows) return db::Read<QList<Nature>>::failure(error);
    QList<Nature> out;
    for (const QVariantMap& r : *rows) out << natureOf(r);
    return db::Read<QList<Nature>>::of(out);
}

db::Read<std::optional<Nature>> natureByCode(const QString& code)
{
    // Trimmed to match includeNature, which stores the code trimmed.
    return natureWhere(QStringLiteral("A1 = ?"), code.trimmed());
}

db::Read<std::optional<Nature>> natureByName(const QString& name)
{
    // The name is compared untrimmed but under the FOLD collation, the one natures() sorts by.
    return natureWhere(QStringLiteral("A2 = ? COLLATE FOLD"), name);
}

QString natureRate(const Nature& n)
{
    // A blank rate reads as "0", so callers get a text they can show or convert.
    return n.rate.trimmed().isEmpty() ? QStringLiteral("0") : n.rate.trimmed();
}

db::Result includeNature(const Nature& n, bool* added)
{
    *added = false;
    db::Transaction tx(kNaturesFile);
    if (!tx.ok()) return tx.status();
    auto q = tx.select(QStringLiteral("SELECT 1 FROM natu WHERE A1 = ?"), {n.code.trimmed()}, QStringLiteral("leitura da natureza"),
                       kNaturesFile);
    if (!q) return tx.status();
    // A code already stored is no error: the result is success with added false, and the stored
    // nature is left as it was. Callers must look at both.
    if (q->next()) return db::Result::success();
    db::insertRow(tx, kNaturesFile, kNatu,
                  {{QStringLiteral("A1"), n.code.trimmed()}, {QStringLiteral("A2"), n.name}, {QStringLiteral("A3"), n.rate}});
    const db::Result r = tx.commit();
    *added = r.ok;
    return r;
}

db::Result alterNature(const Nature& n, bool* altered)
{
    *altered = false;
    db::Transaction tx(kNaturesFile);
    if (!tx.ok()) return tx.status();
    auto q = tx.select(QStringLiteral("SELECT 1 FROM natu WHERE A1 = ?"), {n.code.trimmed()}, QStringLiteral("leitura da natureza"),
                       kNaturesFile);
    if (!q) return tx.status();
    // An unknown code gives success with altered false; nothing is inserted.
    if (!q->next()) return db::Result::success();
    // Only name and rate change; the code is the key, so renaming it takes an inclusion and a
    // deletion.
    tx.exec(QStringLiteral("UPDATE natu SET A2 = ?, A3 = ? WHERE A1 = ?"), {n.name, n.rate, n.code.trimmed()},
            QStringLiteral("alteração da natureza"), kNaturesFile);
    const db::Result r = tx.commit();
    *altered = r.ok;
    return r;
}

db::Result deleteNature(const QString& code, bool* deleted)
{
    *deleted = false;
    db::Transaction tx(kNaturesFile);
    if (!tx.ok()) return tx.status();
    auto q = tx.select(QStringLiteral("SELECT 1 FROM natu WHERE A1 = ?"), {code.trimmed()}, QStringLiteral("leitura da natureza"),
                       kNaturesFile);
    if (!q) return tx.status();
    // As in alterNature, an unknown code is success with the flag left false.
    if (!q->next()) return db::Result::success();
    tx.exec(QStringLiteral("DELETE FROM natu WHERE A1 = ?"), {code.trimmed()}, QStringLiteral("exclusão da natureza"),
            kNaturesFile);
    const db::Result r = tx.commit();
    *deleted = r.ok;
    return r;
}

// ---------------------------------------------------------------- standard lines

db::Read<QStringList> standardLines()
{
    QString error;
    const auto rows = db::selectRows(kStandardLinesFile, QStringLiteral("SELECT a1, a2, a3, a4 FROM fixo ORDER BY a1 LIMIT 1"), {}, &error);
    if (!rows) return db::Read<QStringList>::failure(error);
    // Starts with four empty texts, so a successful read has four entries even when the table is
    // empty.
    QStringList out{QString(), QString(), QString(), QString()};
    if (!rows->isEmpty())
        for (int i = 0; i < 4; ++i) out[i] = db::text(rows->first(), QStringLiteral("a%1").arg(i + 1));
    return db::Read<QStringList>::of(out);
}

db::Result storeStandardLines(const QStringList& lines)
{
    db::Transaction tx(kStandardLinesFile);
    if (!tx.ok()) return tx.status();
    const QVariantList values{lines.value(0), lines.value(1), lines.value(2), lines.value(3)};
    // Picks the row with the same order and limit as standardLines, so the row rewritten is the
    // row read. It is then addressed by rowid, because a1 is itself among the values being
    // changed.
    auto q = tx.select(QStringLiteral("SELECT rowid FROM fixo ORDER BY a1 LIMIT 1"), {}, QStringLiteral("leitura das linhas"),
                       kStandardLinesFile);
    if (!q) return tx.status();
    if (q->next()) {
        QVariantList p = values;
        // The rowid goes last, to match the placeholder in the WHERE.
        p << q->value(0);
        tx.exec(QStringLiteral("UPDATE fixo SET a1 = ?, a2 = ?, a3 = ?, a4 = ? WHERE rowid = ?"), p,
                QStringLiteral("gravação das linhas"), kStandardLinesFile);
    } else {
        // The installed row was lost: the lines are kept all the same.
        tx.exec(QStringLiteral("INSERT INTO fixo (a1, a2, a3, a4) VALUES (?, ?, ?, ?)"), values,
                QStringLiteral("gravação das linhas"), kStandardLinesFile);
    }
    return tx.commit();
}

} // namespace documents
