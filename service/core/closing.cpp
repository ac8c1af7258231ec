/*
 * A service order is loaded, saved and deleted here as one unit, although its header, closing
 * rows, service lines, stock record and equipment history lie in several files. consultOrder fills
 * a sheet and attaches a snapshot of what was stored. saveClosing and deleteOrder accept just the
 * number that was consulted, take the snapshot again inside their own transaction and refuse if
 * another station changed the order. A save then rewrites header and lines, and with the closing
 * position it also moves product stock and extends the history before the one commit.
 */
#include "service/core/closing.h"
#include "common/fold.h"

#include "common/dates.h"
#include "common/db.h"
#include "products/core/product.h"
#include "products/core/stock.h"

#include <QMap>
#include <cmath>

namespace service {

namespace {

// These fields pass between sheet and tables unchanged, and saveClosing writes them to both the
// order row and the closing rows, so a name added here must be a column of both. O2, O12 and O21
// are missing because the save converts or chooses their values itself.
const QStringList kHeaderFields = {"O1", "O3", "O4", "O5", "O6", "O7", "O8", "O9", "O10", "O11", "O13",
                                   "O14", "O15", "O16", "O17", "O18", "O19", "O20", "O22"};

// Dates are stored as ISO text and held in the sheet as display text. This function and isoOrNull
// are the two directions, and a date field has to pass through them on its way in and out.
QString shown(const QVariant& stored) { return dates::isoToDisplay(stored.isNull() ? QString() : stored.toString()); }
QVariant isoOrNull(const QString& display) { return dates::bind(dates::fromDisplay(display.trimmed())); }
// Four decimals remove the binary residue of sums: 0.1 + 0.2 - 0.3 leaves about 5.6e-17, which
// becomes 0. moveStock compares with exact zero and relies on this.
double rounded(double v) { return std::round(v * 10000.0) / 10000.0; }

ClosingSaved refused(ClosingRefusal why, const QString& message)
{
    ClosingSaved out;
    out.refusal = why;
    out.result = db::Result::failure(message);
    return out;
}

// A failure names the file and its cause, as the storage said it ("Operação não realizada." alone
// when another station held the file).
ClosingSaved failed(const QString& message)
{
    return refused(ClosingRefusal::Failed, message.isEmpty() ? QString::fromUtf8(db::kNotDone) : message);
}

// Moves each product by what the part lines take beyond what earlier saves took, and records it.
bool moveStock(db::Transaction& tx, const QString& number, const QList<PartLine>& lines, bool* moved)
{
    // Lines are added up per product before stock is touched: "ab1" with 2 and "AB1" with 3 share
    // a folded key and give 5, under the first spelling met.
    QMap<QString, std::pair<QString, double>> wanted;  // folded code -> (code, quantity)
    for (const PartLine& l : lines) {
        if (l.code.trimmed().isEmpty() || l.quantity == 0) continue;
        auto& w = wanted[fold::folded(l.code)];
        if (w.first.isEmpty()) w.first = l.code;
        w.second = rounded(w.second + l.quantity);
    }
    const QString record = tx.table(kClosingFile, kStockTakenTable);
    auto q = tx.select(QStringLiteral("SELECT T7, QT FROM %1 WHERE CODIGO = ?").arg(record), {number},
                       QStringLiteral("leitura do estoque da O.S."), kClosingFile);
    if (!q) return false;
    // What earlier saves of this order already took from stock, under the same folded keys, so
    // that the two maps can be compared.
    QMap<QString, std::pair<QString, double>> taken;
    while (q->next()) {
        auto& t = taken[fold::folded(q->str("T7"))];
        t.first = q->str("T7");
        t.second = rounded(t.second + q->value("QT").toDouble());
    }
    // Both key sets are needed: a product that was taken before but is no longer on the sheet has
    // to be given back. Duplicates are removed so that a product in both maps is moved once.
    QStringList codes = wanted.keys() + taken.keys();
    codes.removeDuplicates();
    for (const QString& key : codes) {
        const QString code = wanted.contains(key) ? wanted[key].first : taken[key].first;
        // With 2 taken earlier and 5 wanted now, the difference is 3 and stock changes by -3. If
        // the line was deleted, 0 - 2 = -2 and stock gets 2 back. Saving again without changes
        // gives 0 and moves nothing.
        const double difference = rounded(wanted.value(key).second - taken.value(key).second);
        if (difference == 0) continue;
        const products::StockChange c = products::changeStock(tx, code, -difference);
        if (c == products::StockChange::Failed) return false;
        // A code with no product takes nothing, so nothing is recorded for it.
        if (c == products::StockChange::UnknownCode) {
            wanted.remove(key);
            // What was recorded for this code earlier is carried over unchanged, as no stock was
            // moved for it now. Changing wanted here doesn't disturb the loop, which runs over the
            // separate list of keys.
            if (taken.contains(key)) wanted[key] = taken[key];
            continue;
        }
        *moved = true;
    }
    // The record is replaced as a whole, so it becomes the starting point for the next save's
    // differences. It must change in the same transaction as the stock, or the next save would
    // move quantities twice or not at all.
    if (!db::deleteRows(tx, kClosingFile, kStockTakenTable, QStringLiteral("CODIGO"), number)) return false;
    // Lines that cancel out, such as 2 and -2, leave a quantity of 0 and need no record.
    for (const auto& [code, quantity] : wanted)
        if (quantity != 0 &&
            !db::insertRow(tx, kClosingFile, kStockTakenTable, {{"CODIGO", number}, {"T7", code}, {"QT", quantity}}))
            return false;
    return true;
}

// The order as stored now: outer nullopt when the read failed, inner when there is no such order.
std::optional<std::optional<db::Snapshot>> orderAsStored(db::Transaction& tx, const QString& number)
{
    const QString key = QStringLiteral("CODIGO");
    // The snapshot covers the header, the closing rows and the service lines, with lines in rowid
    // order so that two snapshots compare like with like. The stock record and the history are
    // outside it, so changes there don't make an order count as changed.
    auto head = db::rowSnapshot(tx, kOrderFile, kOrderTable, key, number);
    if (!head) return std::nullopt;
    if (!*head) return std::optional<db::Snapshot>{};
    db::Snapshot s = **head;
    if (!db::addLineSnapshot(tx, s, kClosingTable, kClosingFile, kClosingTable, key, number, {}, QStringLiteral("rowid")) ||
        !db::addLineSnapshot(tx, s, kServiceLinesTable, kServiceLinesFile, kServiceLinesTable, key, number, {},
                             QStringLiteral("rowid")))
        return std::nullopt;
    return std::optional<db::Snapshot>(s);
}

// Extends the text kept for the serial number in O15. HISTO is stored as one growing string, so
// the old text is read first and written back with the new entry at its end; the other columns are
// replaced by this sheet's values.
bool growHistory(db::Transaction& tx, const ClosingSheet& s, const QString& number, const QDate& warranty)
{
    const QString serial = s.header.value("O15");
    const QString entry = QStringLiteral(" >Em: ") + s.header.value("O2") + QStringLiteral(" O.S. Nº: ") + number +
                          QStringLiteral(" Realizado: ") + s.service;
    const QString table = tx.table(kHistoryFile, kHistoryTable);
    auto q = tx.select(QStringLiteral("SELECT HISTO FROM %1 WHERE CODIGO = ? COLLATE FOLD").arg(table), {serial},
                       QStringLiteral("leitura do histórico"), kHistoryFile);
    if (!q) return false;
    const bool known = q->next();
    const QString histo = known ? q->str("HISTO") + entry : entry;
    const QVariantList values = {serial, histo, s.header.value("O13"), s.header.value("O14"), s.header.value("O1"),
                                 dates::bind(warranty)};
    // The six values serve both statements; the update adds the serial once more for its WHERE.
    // The row is found under folding but CODIGO is written too, so it takes the spelling of the
    // latest sheet.
    if (known)
        return tx.exec(QStringLiteral("UPDATE %1 SET CODIGO = ?, HISTO = ?, EQUI = ?, MARCA = ?, NOME = ?, GAR = ? "
                                      "WHERE CODIGO = ? COLLATE FOLD").arg(table),
                       values + QVariantList{serial}, QStringLiteral("gravação do histórico"), kHistoryFile);
    return tx.exec(QStringLiteral("INSERT INTO %1 (CODIGO, HISTO, EQUI, MARCA, NOME, GAR) VALUES (?,?,?,?,?,?)").arg(table),
                   values, QStringLiteral("gravação do histórico"), kHistoryFile);
}

} // namespace

QStringList closingFiles()
{
    return {kOrderFile, kClosingFile, kServiceLinesFile, kHistoryFile, products::kProductFile};
}

// Gives a failure, an empty optional when there is no such order, or the filled sheet. The
// snapshot is taken in the same transaction as the fields, so that it describes the data the user
// sees.
db::Read<std::optional<ClosingSheet>> consultOrder(const QString& number)
{
    using R = db::Read<std::optional<ClosingSheet>>;
    db::Transaction tx({kOrderFile, kClosingFile, kServiceLinesFile, kHistoryFile}, false);
    if (!tx.ok()) return R::failure(tx.error());
    const QString operation = QStringLiteral("leitura da ordem de serviço");
    auto head = tx.select(QStringLiteral("SELECT * FROM %1 WHERE CODIGO = ?").arg(tx.table(kOrderFile, kOrderTable)),
                          {number}, operation, kOrderFile);
    if (!head) return R::failure(tx.error());
    if (!head->next()) return R::of(std::nullopt);
    const QVariantMap h = head->row();
    ClosingSheet s;
    s.number = number;
    for (const QString& f : kHeaderFields) s.header[f] = db::text(h, f);
    s.header["O2"] = shown(h.value("O2"));
    // Two sheet keys differ from their columns: Text3 holds T1 and TEXT1 holds O21. When saving,
    // Text3 goes back to T1, but O21 is written from newPosition, not from TEXT1.
    s.header["Text3"] = db::text(h, "T1");
    s.header["TEXT1"] = db::text(h, "O21");
    s.header["D1"] = shown(h.value("D1"));
    s.header["D2"] = db::text(h, "D2");

    auto lines = tx.select(QStringLiteral("SELECT * FROM %1 WHERE CODIGO = ? ORDER BY rowid").arg(tx.table(kClosingFile, kClosingTable)),
                           {number}, operation, kClosingFile);
    if (!lines) return R::failure(tx.error());
    bool first = true;
    while (lines->next()) {
        const QVariantMap r = lines->row();
        // saveClosing repeats the order-wide values in each closing row, so the first row is
        // enough for them; the later ones add just their part line.
        if (first) {
            first = false;
            s.budget = Money::fromVariant(r.value("T1"));
            s.term = db::text(r, "T2");
            s.technician = db::text(r, "T3");
            s.service = db::text(r, "T5");
            s.parts = Money::fromVariant(r.value("T25"));
            s.labour = Money::fromVariant(r.value("T13"));
            s.others = Money::fromVariant(r.value("T14"));
            s.total = Money::fromVariant(r.value("T15"));
            s.warrantyEnd = shown(r.value("T16"));
            s.hours = r.value("T17").toDouble();
            s.payment = db::text(r, "T18");
            s.note = db::text(r, "T19");
            s.closed = shown(r.value("FE"));
            s.takenBack = shown(r.value("RE"));
            s.warrantyDays = db::text(r, "DI");
        }
        // A row without a quantity is the one stored for an order that has no parts. It carries
        // the shared values and must not show up as an empty part line.
        if (r.value("T6").isNull() || db::text(r, "T6").isEmpty()) continue;
        s.partLines << PartLine{r.value("T6").toDouble(), db::text(r, "T7"), db::text(r, "T8"), db::text(r, "T9"),
                                Money::fromVariant(r.value("T11")), Money::fromVariant(r.value("T12"))};
    }
    auto services = tx.select(QStringLiteral("SELECT * FROM %1 WHERE CODIGO = ? ORDER BY rowid")
                                  .arg(tx.table(kServiceLinesFile, kServiceLinesTable)),
                              {number}, operation, kServiceLinesFile);
    if (!services) return R::failure(tx.error());
    while (services->next())
        s.serviceLines << ServiceLine{services->str("SS1"), Money::fromVariant(services->value("SS2")),
                                      services->value("SS3").toDouble()};
    const QString serial = s.header.value("O15");
    // Without a serial number there is nothing to look up, and the history stays empty, as it does
    // for a serial not yet recorded.
    if (!serial.isEmpty()) {
        auto hist = tx.select(QStringLiteral("SELECT HISTO FROM %1 WHERE CODIGO = ? COLLATE FOLD")
                                  .arg(tx.table(kHistoryFile, kHistoryTable)),
                              {serial}, operation, kHistoryFile);
        if (!hist) return R::failure(tx.error());
        if (hist->next()) s.history = hist->str("HISTO");
    }
    const auto snapshot = orderAsStored(tx, number);
    if (!snapshot) return R::failure(tx.error());
    // The snapshot travels with the sheet, so that saveClosing can tell whether the order changed
    // in the meantime.
    s.loaded = *snapshot;
    return R::of(s);
}

// The checks that need no storage come first, then the stored order is compared, and writing
// starts after that. Each failing step returns before the commit, which alone makes the header,
// lines, stock and history stand.
ClosingSaved saveClosing(const ClosingSheet& s, const QString& consulted, bool overwrite)
{
    const QString number = orderNumberText(s.number);
    // The typed number is normalised and must equal the one consulted. Otherwise, typing another
    // number after loading would write this sheet over a different order.
    if (number.isEmpty() || number != consulted) return refused(ClosingRefusal::NotConsulted, kConsultBeforeSaving);
    if (s.newPosition.trimmed().isEmpty()) return refused(ClosingRefusal::PositionMissing, kPositionRequired);
    // "EXECUTADO" typed is the closing position all the same, stored as the list spells it so the
    // lists by position find it.
    const bool closes = s.newPosition.trimmed().compare(kClosedPosition, Qt::CaseInsensitive) == 0;
    const QString position = closes ? kClosedPosition : s.newPosition;
    // An empty or unreadable warranty end becomes today's date, and this value goes into both T16
    // and the history's GAR.
    QDate warranty = dates::fromDisplay(s.warrantyEnd.trimmed());
    if (!warranty.isValid()) warranty = dates::currentDate();

    db::Transaction tx(closingFiles());
    if (!tx.ok()) return failed(tx.error());
    const auto stored = orderAsStored(tx, number);
    if (!stored) return failed(tx.error());
    if (!*stored) return refused(ClosingRefusal::NotFound, kOrderNotFound);
    // A sheet without a snapshot skips this comparison, and overwrite is handed on to staleness,
    // which takes it into account.
    if (s.loaded && db::staleness(&*s.loaded, *stored, overwrite) != db::Stale::No)
        return refused(ClosingRefusal::Changed, db::kChangedMeanwhile);

    // Header: D1, D2, O23 and SERVI keep what the opening stored.
    QStringList sets;
    QVariantList values;
    for (const QString& f : kHeaderFields) {
        sets << f + QStringLiteral(" = ?");
        values << s.header.value(f);
    }
    sets << QStringLiteral("O2 = ?") << QStringLiteral("O21 = ?") << QStringLiteral("T3 = ?") << QStringLiteral("T1 = ?");
    // These four values follow the order of the four assignments above; the placeholders are
    // matched by position, with the order number bound last.
    values << isoOrNull(s.header.value("O2")) << position << s.technician << s.header.value("Text3");
    // O12 is written just when the closing date is valid, so clearing the date on the sheet leaves
    // the stored O12 in place. FE in the closing rows is written on each save.
    if (dates::fromDisplay(s.closed.trimmed()).isValid()) {
        sets << QStringLiteral("O12 = ?");
        values << isoOrNull(s.closed);
    }
    if (!tx.exec(QStringLiteral("UPDATE %1 SET %2 WHERE CODIGO = ?").arg(tx.table(kOrderFile, kOrderTable), sets.join(", ")),
                 values + QVariantList{number}, QStringLiteral("gravação da ordem de serviço"), kOrderFile))
        return failed(tx.error());

    // Closing record: one row per part line, or one row without a line.
    QVariantMap common;
    common["CODIGO"] = number;
    for (const QString& f : kHeaderFields) common[f] = s.header.value(f);
    common["O2"] = isoOrNull(s.header.value("O2"));
    common["O21"] = position;
    common["T1"] = s.budget.toVariant();
    common["T2"] = s.term;
    common["T3"] = s.technician;
    common["T4"] = position;
    common["T5"] = s.service;
    common["T25"] = s.parts.toVariant();
    common["T13"] = s.labour.toVariant();
    common["T14"] = s.others.toVariant();
    common["T15"] = s.total.toVariant();
    common["T16"] = dates::bind(warranty);
    common["T17"] = s.hours;
    common["T18"] = s.payment;
    common["T19"] = s.note;
    common["T22"] = QStringLiteral("OK");
    common["FE"] = isoOrNull(s.closed);
    common["RE"] = isoOrNull(s.takenBack);
    common["DI"] = s.warrantyDays.trimmed().isEmpty() ? QStringLiteral("0") : s.warrantyDays;
    QList<QVariantMap> rows;
    // Budget, totals, dates and notes live in the closing rows alone, so an order without parts
    // still needs one row to keep them.
    if (s.partLines.isEmpty()) rows << common;
    for (const PartLine& l : s.partLines) {
        QVariantMap r = common;
        r["T6"] = l.quantity;
        r["T7"] = l.code;
        r["T8"] = l.description;
        r["T9"] = l.unit;
        r["T11"] = l.price.toVariant();
        r["T12"] = l.total.toVariant();
        rows << r;
    }
    // The order's rows are replaced instead of matched one by one, so part lines deleted on the
    // sheet disappear from the table as well.
    if (!db::replaceRows(tx, kClosingFile, kClosingTable, QStringLiteral("CODIGO"), number, rows)) return failed(tx.error());
    QList<QVariantMap> services;
    for (const ServiceLine& l : s.serviceLines)
        services << QVariantMap{{"CODIGO", number}, {"SS1", l.description}, {"SS2", l.value.toVariant()}, {"SS3", l.hours}};
    if (!db::replaceRows(tx, kServiceLinesFile, kServiceLinesTable, QStringLiteral("CODIGO"), number, services))
        return failed(tx.error());

    ClosingSaved out;
    // Saving under another position touches neither stock nor history. Parts taken by an earlier
    // closing stay taken and recorded, and the next closing works from that record.
    if (closes) {
        if (!moveStock(tx, number, s.partLines, &out.stockMoved)) return failed(tx.error());
        if (!s.header.value("O15").isEmpty() && !growHistory(tx, s, number, warranty)) return failed(tx.error());
    }
    // Read after the writes and before the commit, so the caller receives the order exactly as
    // this save leaves it and can use it for the next comparison.
    const auto after = orderAsStored(tx, number);
    if (!after || !*after) return failed(tx.error());
    out.saved = **after;
    const db::Result done = tx.commit();
    if (!done) return failed(done.message);
    return out;
}

// Follows the same checks as saveClosing, but offers no way to overwrite: a changed order is
// refused whenever a snapshot is given, and a null one skips the comparison. Product stock and the
// equipment history are not touched.
ClosingSaved deleteOrder(const QString& shownNumber, const QString& consulted, const db::Snapshot* loaded)
{
    const QString number = orderNumberText(shownNumber);
    if (number.isEmpty() || number != consulted) return refused(ClosingRefusal::NotConsulted, kConsultBeforeDeleting);
    db::Transaction tx({kOrderFile, kClosingFile, kServiceLinesFile});
    if (!tx.ok()) return failed(tx.error());
    const auto stored = orderAsStored(tx, number);
    if (!stored) return failed(tx.error());
    if (!*stored) return refused(ClosingRefusal::NotFound, kOrderNotFound);
    if (loaded && db::staleness(loaded, *stored, false) != db::Stale::No)
        return refused(ClosingRefusal::Changed, db::kChangedMeanwhile);
    const QString key = QStringLiteral("CODIGO");
    // The four deletions share one transaction and stop at the first failure, so no lines or stock
    // record remain under a number whose header is gone.
    if (!db::deleteRows(tx, kServiceLinesFile, kServiceLinesTable, key, number) ||
        !db::deleteRows(tx, kOrderFile, kOrderTable, key, number) ||
        !db::deleteRows(tx, kClosingFile, kClosingTable, key, number) ||
        !db::deleteRows(tx, kClosingFile, kStockTakenTable, key, number))
        return failed(tx.error());
    const db::Result done = tx.commit();
    if (!done) return failed(done.message);
    return {};
}

} // namespace service
