/*
 * Turns a typed order search into SQL over OS, keeps the history text of each serial in C19, and
 * rebuilds the site's table from the closing rows. The page read and the count both get their
 * condition from whereOf, so they agree on which orders belong to a search. The two history
 * writers read the stored text again inside their own transaction and compare it with what the
 * screen had loaded before they change it. The export deletes, reads and inserts in a single
 * transaction over three files, and formats dates and amounts with the local helpers displayDay
 * and amountText.
 */
#include "service/core/ordersearch.h"
#include "common/fold.h"

#include "common/dates.h"
#include "common/core/rowinserter.h"
#include "common/core/rowreader.h"
#include "common/db.h"
#include "common/money.h"
#include "registries/core/customer.h"
#include "service/core/serviceorder.h"

#include <QHash>

namespace service {

namespace {

const QString kOpenPosition = QStringLiteral("Aberta");
// These two texts are compared exactly with the chosen dateField. Any other text, even one
// differing only in case, switches the period searches off.
const QString kOpening = QStringLiteral("EMISSÃO");
const QString kClosing = QStringLiteral("FECHAMENTO");

// Each bound falls back to today by itself: with only the start typed the period runs from that
// day to today, and with neither typed it is today alone.
QVariant boundDate(const QString& typed)
{
    QDate d = dates::toSqlDate(typed);
    if (!d.isValid()) d = dates::currentDate();
    return dates::bind(d);
}

// params holds one value for each ? of where, in the same order, so a condition and its values
// must be added together. When none is set, order stays empty and the readers return before
// building any SQL.
struct Where {
    QString where, order;
    QVariantList params;
    bool none = false;  // the search does nothing
};

// A prefix through the column's folding index: the range narrows the rows, LIKE decides. The
// range's end is the prefix followed by the greatest character, so it holds every text that
// begins with the prefix once folded.
void prefixRange(Where& w, const QString& column, const QString& typed)
{
    // arg replaces every %1, so one column name fills all three tests, and the three values below
    // follow the order of the ? marks. For "Jo" the range runs from "Jo" up to, not including,
    // "Jo" followed by U+FFFF.
    w.where += QStringLiteral(" AND %1 >= ? COLLATE FOLD AND %1 < ? COLLATE FOLD AND %1 LIKE ? ESCAPE '\\'").arg(column);
    w.params << typed << typed + QChar(0xFFFF) << db::startsPattern(typed);
}

// The plain form of prefixRange, without the range: whereOf uses it only after the two date
// bounds, which already narrow the rows.
void prefixLike(Where& w, const QString& column, const QString& typed)
{
    w.where += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(column);
    w.params << db::startsPattern(typed);
}

// Open, All, Phone and Address return from the first switch and ignore the dates. The other kinds
// fall through to the period part, where the second switch adds their own conditions.
Where whereOf(const OrderSearch& s)
{
    Where w;
    // A condition that holds for each row lets All run unfiltered and lets Phone and Address
    // append text beginning with " AND".
    w.where = QStringLiteral("1 = 1");
    switch (s.kind) {
    case OrderSearchKind::Open:
        w.where = QStringLiteral("O21 = ?");
        w.params << kOpenPosition;
        // Length before text puts "9" ahead of "10", which comparing the texts alone would
        // reverse.
        w.order = QStringLiteral("O21, LENGTH(CODIGO), CODIGO");
        return w;
    case OrderSearchKind::All:
        w.order = QStringLiteral("CODIGO");
        return w;
    case OrderSearchKind::Phone:
    case OrderSearchKind::Address: {
        const QString column = s.kind == OrderSearchKind::Phone ? QStringLiteral("O4") : QStringLiteral("O6");
        // With no text typed there is no condition, and the search lists the orders by that
        // column.
        if (!s.text.isEmpty()) prefixRange(w, column, s.text);
        w.order = column + QStringLiteral(" COLLATE FOLD");
        return w;
    }
    default:
        break;
    }
    if (!periodApplies(s)) {
        w.none = true;
        return w;
    }
    // periodApplies has already let only the two known texts pass, so whatever is not the opening
    // date here is the closing date.
    const QString date = s.dateField == kOpening ? QStringLiteral("O2") : QStringLiteral("O12");
    // This replaces the "1 = 1" start. The dates are the first two ? marks, so they must be bound
    // before prefixLike adds its values.
    w.where = QStringLiteral("%1 >= ? AND %1 <= ?").arg(date);
    w.params << boundDate(s.from) << boundDate(s.to);
    switch (s.kind) {
    case OrderSearchKind::Customer: prefixLike(w, QStringLiteral("O1"), s.customer); break;
    case OrderSearchKind::Position: prefixLike(w, QStringLiteral("O21"), s.position); break;
    case OrderSearchKind::CustomerPosition:
        prefixLike(w, QStringLiteral("O21"), s.position);
        prefixLike(w, QStringLiteral("O1"), s.customer);
        break;
    case OrderSearchKind::Technician: prefixLike(w, QStringLiteral("T3"), s.technician); break;
    case OrderSearchKind::TechnicianPosition:
        prefixLike(w, QStringLiteral("T3"), s.technician);
        prefixLike(w, QStringLiteral("O21"), s.position);
        break;
    // Period ends up here and keeps the two date bounds as its whole condition.
    default: break;
    }
    // The newest opening date comes first, even when the period was measured on the closing date
    // O12.
    w.order = QStringLiteral("O2 DESC, CODIGO DESC");
    return w;
}

// The export formats two dates and an amount per row, half a million rows at a time: these give
// the same texts as dates::isoToDisplay and Money::toString without their pattern parsing.
QString displayDay(const QString& iso)
{
    // The quick path takes only the shape yyyy-MM-dd; any other text goes to the general function,
    // so unusual values still get its answer.
    if (iso.size() != 10 || iso.at(4) != QLatin1Char('-') || iso.at(7) != QLatin1Char('-')) return dates::isoToDisplay(iso);
    bool okY = false, okM = false, okD = false;
    const int y = QStringView(iso).mid(0, 4).toInt(&okY);
    const int m = QStringView(iso).mid(5, 2).toInt(&okM);
    const int d = QStringView(iso).mid(8, 2).toInt(&okD);
    // The digits may fit the shape without being a day: "2024-02-30" also takes the general path.
    if (!okY || !okM || !okD || !QDate(y, m, d).isValid()) return dates::isoToDisplay(iso);
    QString out;
    out.reserve(10);
    // The pieces are copied as text, so leading zeros survive: "2024-03-09" becomes "09/03/2024".
    out.append(QStringView(iso).mid(8, 2)).append(QLatin1Char('/')).append(QStringView(iso).mid(5, 2))
        .append(QLatin1Char('/')).append(QStringView(iso).mid(0, 4));
    return out;
}

// Writes an amount with dots for thousands and a comma for cents. A null stays an empty text and
// does not become "0,00"; -1234567 cents come out as "-12.345,67".
QString amountText(const QVariant& stored)
{
    if (stored.isNull()) return {};
    const Money m = Money::fromVariant(stored);
    if (m.outOfRange()) return m.toString();
    // raw() counts hundredths of a cent, so once the amount is rounded to cents this division
    // drops nothing.
    const qint64 cents = m.roundedCents().raw() / 100;
    const quint64 abs = cents < 0 ? quint64(-cents) : quint64(cents);
    const QString whole = QString::number(abs / 100);
    QString out;
    out.reserve(whole.size() + whole.size() / 3 + 4);
    // The sign is taken from the cents and not from the whole part, otherwise -5 cents would lose
    // it: the result is "-0,05".
    if (cents < 0) out += QLatin1Char('-');
    for (int i = 0; i < whole.size(); ++i) {
        // A dot goes before a digit when the digits left from there are a multiple of three: in
        // "12345" that is at index 2, giving "12.345".
        if (i > 0 && (whole.size() - i) % 3 == 0) out += QLatin1Char('.');
        out += whole.at(i);
    }
    out += QLatin1Char(',');
    out += QString::number(abs % 100).rightJustified(2, QLatin1Char('0'));
    return out;
}

} // namespace

bool periodApplies(const OrderSearch& s) { return s.dateField == kOpening || s.dateField == kClosing; }

// The nine headers stand in the order in which orderSearchRows fills each row, so a column moved
// in one must be moved in the other.
QStringList orderSearchHeaders()
{
    return {QStringLiteral("Data"),     QStringLiteral("Hora"),     QStringLiteral("Nr.O.S."),
            QStringLiteral("Cliente"),  QStringLiteral("Posição"),  QStringLiteral("Nr.Série"),
            QStringLiteral("Telefone"), QStringLiteral("Endereço"), QStringLiteral("Equipamento")};
}

db::Read<QList<QStringList>> orderSearchRows(const OrderSearch& s, int offset, int count)
{
    const Where w = whereOf(s);
    if (w.none) return db::Read<QList<QStringList>>::of({});
    QVariantList params = w.params;
    // The query ends in LIMIT ? OFFSET ?, so the count is bound before the offset, the reverse of
    // this function's parameters.
    params << count << offset;
    QString error;
    const auto rows = db::selectRows(
        kOrderFile,
        QStringLiteral("SELECT O2, O23, CODIGO, O1, O21, O15, O4, O6, O13 FROM OS WHERE %1 ORDER BY %2 LIMIT ? OFFSET ?")
            .arg(w.where, w.order),
        params, &error);
    if (!rows) return db::Read<QList<QStringList>>::failure(error);
    QList<QStringList> out;
    out.reserve(rows->size());
    for (const QVariantMap& r : *rows)
        out << QStringList{dates::isoToDisplay(db::text(r, "O2")), db::text(r, "O23"), db::text(r, "CODIGO"),
                           db::text(r, "O1"),  db::text(r, "O21"), db::text(r, "O15"),
                           db::text(r, "O4"),  db::text(r, "O6"),  db::text(r, "O13")};
    return db::Read<QList<QStringList>>::of(out);
}

db::Read<int> orderSearchCount(const OrderSearch& s)
{
    const Where w = whereOf(s);
    if (w.none) return db::Read<int>::of(0);
    QString error;
    const auto rows = db::selectRows(kOrderFile, QStringLiteral("SELECT COUNT(*) AS N FROM OS WHERE %1").arg(w.where),
                                     w.params, &error);
    if (!rows) return db::Read<int>::failure(error);
    return db::Read<int>::of(rows->isEmpty() ? 0 : rows->first().value("N").toInt());
}

db::Read<QStringList> orderCustomers(int offset, int count)
{
    QString error;
    const auto rows = db::selectRows(
        kOrderFile,
        // Once per order, as the orders are: a customer with three orders is listed three times.
        QStringLiteral("SELECT O1 FROM OS WHERE O1 <> '' ORDER BY O1 COLLATE FOLD LIMIT ? OFFSET ?"),
        {count, offset}, &error);
    if (!rows) return db::Read<QStringList>::failure(error);
    QStringList out;
    for (const QVariantMap& r : *rows) out << db::text(r, "O1");
    return db::Read<QStringList>::of(out);
}

QString firstOrderCustomer(const QString& prefix)
{
    // Every non-empty name begins with an empty prefix, so without this return the first customer
    // in the list would be the answer.
    if (prefix.isEmpty()) return {};
    return db::selectText(kOrderFile,
                          QStringLiteral("SELECT O1 FROM OS WHERE O1 >= ? COLLATE FOLD AND O1 < ? COLLATE FOLD "
                                         "AND O1 LIKE ? ESCAPE '\\' ORDER BY O1 COLLATE FOLD LIMIT 1"),
                          {prefix, prefix + QChar(0xFFFF), db::startsPattern(prefix)});
}

// ---- Machine history ----

db::Read<QString> machineHistory(const QString& serial)
{
    // A serial without a row and one whose text is empty both read as "", and the two history
    // writers below treat them alike when comparing.
    QString error;
    const auto rows = db::selectRows(kHistoryFile, QStringLiteral("SELECT HISTO FROM C19 WHERE CODIGO = ? COLLATE FOLD"),
                                     {serial}, &error);
    if (!rows) return db::Read<QString>::failure(error);
    return db::Read<QString>::of(rows->isEmpty() ? QString() : db::text(rows->first(), "HISTO"));
}

namespace {

// The stored history of a serial inside tx: nullopt when the read failed; "" with exists false
// when the serial has no row.
std::optional<QString> storedHistory(db::Transaction& tx, const QString& serial, bool* exists)
{
    // The serial is matched through the folding collation, as in the update and the delete, so all
    // of them find the same row.
    auto q = tx.select(QStringLiteral("SELECT HISTO FROM %1 WHERE CODIGO = ? COLLATE FOLD").arg(tx.table(QStringLiteral("C19"))),
                       {serial});
    if (!q) return std::nullopt;
    *exists = q->next();
    return *exists ? q->str(0) : QString();
}

} // namespace

// The row is read even with overwrite, because whether it exists decides between update and
// insert.
db::WriteOutcome storeMachineHistory(const QString& serial, const QString& history, const QString& loaded, bool overwrite)
{
    db::Transaction tx(kHistoryFile);
    if (!tx.ok()) return db::WriteOutcome::failed(tx.status());
    bool exists = false;
    const std::optional<QString> now = storedHistory(tx, serial, &exists);
    if (!now) return db::WriteOutcome::failed(tx.status());
    // A missing row compares as "". A serial that had no history when loaded therefore passes and
    // is inserted, while a row deleted since "abc" was loaded comes back Changed.
    if (!overwrite && *now != loaded) return db::WriteOutcome::staleAs(db::Stale::Changed);
    const QString table = tx.table(QStringLiteral("C19"));
    // The update also writes CODIGO, so the stored serial takes the spelling given now even when
    // the row was found under another one.
    if (exists)
        tx.exec(QStringLiteral("UPDATE %1 SET CODIGO = ?, HISTO = ? WHERE CODIGO = ? COLLATE FOLD").arg(table),
                {serial, history, serial});
    else
        db::insertRow(tx, kHistoryFile, QStringLiteral("C19"),
                      {{QStringLiteral("CODIGO"), serial}, {QStringLiteral("HISTO"), history}});
    // The statements above are not tested one by one; whether the history was written is decided
    // by the commit.
    const db::Result r = tx.commit();
    return r ? db::WriteOutcome::written(serial) : db::WriteOutcome::failed(r);
}

HistoryDeleted deleteMachineHistory(const QString& serial, const QString& loaded)
{
    HistoryDeleted out;
    db::Transaction tx(kHistoryFile);
    if (!tx.ok()) {
        out.outcome = db::WriteOutcome::failed(tx.status());
        return out;
    }
    // existed is set by this read, so a Changed outcome below still tells whether a row was found.
    const std::optional<QString> now = storedHistory(tx, serial, &out.existed);
    if (!now) {
        out.outcome = db::WriteOutcome::failed(tx.status());
        return out;
    }
    if (*now != loaded) {
        out.outcome = db::WriteOutcome::staleAs(db::Stale::Changed);
        return out;
    }
    // With no row and nothing loaded there is nothing to delete, yet the outcome is still written;
    // only existed tells this case apart.
    if (out.existed)
        tx.exec(QStringLiteral("DELETE FROM %1 WHERE CODIGO = ? COLLATE FOLD").arg(tx.table(QStringLiteral("C19"))), {serial});
    const db::Result r = tx.commit();
    out.outcome = r ? db::WriteOutcome::written(serial) : db::WriteOutcome::failed(r);
    // A failed commit removed nothing, so the caller must not be told that a row went away.
    if (!r) out.existed = false;
    return out;
}

// ---- Site export ----

OrdersExported exportOrdersToSite()
{
    OrdersExported out;
    db::Transaction tx({kSiteOrdersFile, kClosingFile, QString::fromLatin1(registries::kCustomerFile)});
    if (!tx.ok()) {
        out.ok = false;
        out.message = tx.error();
        return out;
    }
    tx.exec(QStringLiteral("DELETE FROM %1").arg(tx.table(kSiteOrdersFile, kSiteOrdersTable)));
    // The customers' e-mails are read once, with the rows, and found by the name folded as the
    // registry compares names; the first customer of a name gives it.
    QHash<QString, QString> emails;
    if (auto customers = db::RowReader::select(tx, QStringLiteral("SELECT A1, A15 FROM %1 ORDER BY rowid")
                                                       .arg(tx.table(QString::fromLatin1(registries::kCustomerFile),
                                                                     QStringLiteral("CADA"))))) {
        while (customers->next()) {
            const QString key = fold::folded(customers->text(0));
            // The rows come in rowid order and a name already present is kept, which makes the
            // lowest rowid win, even if its e-mail is empty.
            if (!emails.contains(key)) emails.insert(key, customers->text(1));
        }
    }
    // Half a million rows: read and written on the engine's own statements, one insert prepared
    // once, instead of a value object per column and a statement text per batch.
    auto rows = db::RowReader::select(tx, QStringLiteral("SELECT CODIGO, O1, O13, O11, O15, O16, T5, T2, T15, RE, T16 FROM %1")
                                              .arg(tx.table(kClosingFile, QStringLiteral("OS2"))));
    if (rows) {
        // Slots count from 0, so slot 0 is a1 and slot 11 is a12. The calls in the loop must fill
        // all twelve for each row.
        db::RowInserter net(tx, kSiteOrdersFile, kSiteOrdersTable,
                            {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11", "a12"});
        while (tx.ok() && rows->next()) {
            const QString customer = rows->text(1);
            net.text(0, QString::number(db::leadingNumber(rows->text(0))));
            // Here the place in the SELECT equals the slot: O1 goes to a2, and so on up to T2 in
            // a8. The slots around these are converted first.
            for (int c = 1; c <= 7; ++c) net.textOf(c, *rows, c);
            net.text(8, amountText(rows->value(8)));
            net.text(9, displayDay(rows->text(9)));
            net.text(10, displayDay(rows->text(10)));
            // A customer name not found in the registry gives an empty e-mail, and the row is
            // still exported.
            net.text(11, emails.value(fold::folded(customer)));
            if (!net.insert()) break;
            // Counted only after the insert succeeded.
            ++out.rows;
        }
        rows.reset();  // its read ends before the commit
    }
    const db::Result r = tx.commit();
    out.ok = r.ok;
    out.message = r.message;
    // Rows counted before a failed commit were not kept, so the caller gets zero.
    if (!r.ok) out.rows = 0;
    return out;
}

} // namespace service
