/*
 * Opens service orders and reads them back for the screens, keeping screen boxes and stored
 * columns apart: dates are shown in display form and go to storage through the date helpers. A
 * save turns the shown number into a key, checks it and inserts the row within one write
 * transaction, and a refusal comes back with its reason and message. The lookups fill an order
 * from the customer, history and contract tables, and the lists read stored orders by position,
 * name, serial or site mark. The purge works inside a transaction its caller owns and commits.
 */
#include "service/core/serviceorder.h"

#include "common/dates.h"
#include "common/db.h"
#include "orders/core/documents.h"
#include "registries/core/customer.h"

#include <QTime>

namespace service {

namespace {

// The header fields the opening screen writes from boxes of the same name.
const QStringList kOpeningTextFields = {"O1", "O3", "O4", "O5", "O6", "O7", "O8", "O9", "O10", "O11", "O13",
                                        "O14", "O16", "O17", "O18", "O19", "O20", "O21", "O22", "D2", "SERVI"};
// Lower bound of the purge period, compared as ISO text; an empty date sorts below it and so stays
// out of the period.
const QString kPurgeFrom = QStringLiteral("1800-01-01");

// A null column is turned into an empty string first, so the date conversion gets text in either
// case.
QString shownDate(const QVariant& stored)
{
    return dates::isoToDisplay(stored.isNull() ? QString() : stored.toString());
}

// The order date as the screen shows it; a box without a valid date counts as today, as leaving it
// would make it.
QDate orderDateOf(const OrderTexts& form)
{
    const QDate d = dates::fromDisplay(form.value("O2").trimmed());
    return d.isValid() ? d : dates::currentDate();
}

// Shared exit for each failed check or database step in saveOpening; number and serial stay unset,
// so the caller has to look at the refusal before using them.
OpeningSaved refused(OpeningRefusal why, const QString& message)
{
    OpeningSaved out;
    out.refusal = why;
    out.result = db::Result::failure(message);
    return out;
}

// Numbers past the width sort after the shorter ones.
const QString kNumberOrder = QStringLiteral("LENGTH(CODIGO), CODIGO");

} // namespace

// Takes the caller's transaction so that saveOpening picks the number and inserts the row under
// the same one. An empty result means failure, with the reason in tx.error().
QString nextOrderNumber(db::Transaction& tx)
{
    return db::nextKey(tx, kOrderFile, kOrderTable, QStringLiteral("CODIGO"), kOrderNumberWidth);
}

// Reserves nothing: the transaction is opened without write access, so another station may store
// the same number before this one saves. saveOpening therefore tests the shown number again.
db::Read<QString> proposedOrderNumber()
{
    db::Transaction tx(kOrderFile, false);
    if (!tx.ok()) return db::Read<QString>::failure(tx.error());
    const QString next = nextOrderNumber(tx);
    if (!tx.ok() || next.isEmpty()) return db::Read<QString>::failure(tx.error());
    return db::Read<QString>::of(next);
}

// Keeps the digits and pads them with zeros on the left: "4-7" becomes "47" and is then filled up
// to kOrderNumberWidth. A longer number is kept whole, not cut. Text without a digit gives an
// empty string, not a row of zeros, and saveOpening reads that as no number shown.
QString orderNumberText(const QString& typed)
{
    QString digits;
    for (const QChar c : typed)
        if (c.isDigit()) digits += c;
    if (digits.isEmpty()) return {};
    return digits.rightJustified(kOrderNumberWidth, QLatin1Char('0'));
}

// The form checks run before the transaction opens, so a refused form never touches the database.
// Network mode accepts only a form without a number, while local mode tries to keep the one shown.
// In both, the number finally stored is the one in the result, which may differ from the form.
OpeningSaved saveOpening(const OrderTexts& form, const QString& mode, bool stored)
{
    QString shown = orderNumberText(form.value("CODIGO"));
    const bool local = mode == orders::kLocalMode;
    if (mode == orders::kNetworkMode && !shown.isEmpty())
        return refused(OpeningRefusal::AlreadyStored, kAlreadyStoredNetwork);
    if (form.value("O1").trimmed().isEmpty()) return refused(OpeningRefusal::NameMissing, kNameRequired);
    if (form.value("O11").trimmed().isEmpty()) return refused(OpeningRefusal::TypeMissing, kTypeRequired);
    // An order the screen loaded or saved is changed on the closing screen, never here.
    if (stored && !shown.isEmpty()) return refused(OpeningRefusal::AlreadyStored, kAlreadyStoredLocal);

    db::Transaction tx(kOrderFile);
    if (!tx.ok()) return refused(OpeningRefusal::Failed, tx.error());
    QString number;
    QString notice;
    // Only local mode may keep the shown number, and only if no row has it. If it is taken, number
    // stays empty and the next block picks a new one; a failed query is refused instead of passing
    // for a free number.
    if (local && !shown.isEmpty()) {
        auto taken = tx.select(QStringLiteral("SELECT 1 FROM %1 WHERE CODIGO = ? LIMIT 1").arg(tx.table(kOrderTable)),
                               {shown}, QStringLiteral("leitura das ordens de serviço"), kOrderFile);
        if (!taken) return refused(OpeningRefusal::Failed, tx.error());
        if (!taken->next()) number = shown;
    }
    if (number.isEmpty()) {
        number = nextOrderNumber(tx);
        if (number.isEmpty()) return refused(OpeningRefusal::Failed, tx.error());
        // Another station stored the shown number meanwhile: this order goes under the next.
        if (local && !shown.isEmpty())
            notice = QStringLiteral("O número %1 já foi usado; a O.S. foi gravada com o número %2.").arg(shown, number);
    }

    QVariantMap row;
    for (const QString& f : kOpeningTextFields) row[f] = form.value(f);
    row["CODIGO"] = number;
    // An empty or invalid order date is stored as today, whereas D1 below has no such fallback.
    row["O2"] = dates::bind(orderDateOf(form));
    // An order without a serial gets its own number as serial, so O15 is not left blank and
    // orderHistory can find the order by it.
    const QString serial = form.value("O15").trimmed().isEmpty() ? number : form.value("O15");
    row["O15"] = serial;
    // From here the box and column names differ: HH goes to O23 and Text1 to T1. storedOrder has
    // to map T1 back to Text1.
    row["O23"] = form.value("HH");
    row["T1"] = form.value("Text1");
    row["T3"] = QStringLiteral(" ");
    row["D1"] = dates::bind(dates::fromDisplay(form.value("D1").trimmed()));
    if (!db::insertRow(tx, kOrderFile, kOrderTable, row)) return refused(OpeningRefusal::Failed, tx.error());
    const db::Result done = tx.commit();
    if (!done) return refused(OpeningRefusal::Failed, done.message);
    // Number and serial are returned because either may have been assigned here rather than typed.
    OpeningSaved out;
    out.number = number;
    out.serial = serial;
    out.notice = notice;
    return out;
}

// Blank text returns at once as not found, without a query. A failed read also leaves found false,
// so the caller tells the two apart by error.
CustomerFill lookUpCustomer(CustomerKey key, const QString& text)
{
    CustomerFill out;
    if (text.trimmed().isEmpty()) return out;
    const QString field = key == CustomerKey::Name ? QStringLiteral("A1")
                          : key == CustomerKey::Phone ? QStringLiteral("A4")
                                                      : QStringLiteral("A2");
    const auto row = registries::customerByField(field, text, &out.error);
    if (!row) return out;
    const registries::CustomerForm c = registries::customerFormFromRow(*row);
    out.found = true;
    // Each pair is the order box, then the customer column; addOrderCustomer lists its pairs the
    // other way round, so a changed mapping has to be changed in both.
    const QList<std::pair<const char*, const char*>> pairs = {{"O1", "A1"},  {"O4", "A4"},  {"O3", "A8"},
                                                              {"O6", "A9"},  {"O7", "A11"}, {"O17", "A2"},
                                                              {"O5", "A6"},  {"O19", "A12"}, {"O20", "A13"}};
    for (const auto& [box, stored] : pairs) out.fill[QString::fromLatin1(box)] = c.value(QString::fromLatin1(stored));
    // O18 is filled only when the search was by phone or by A2; a search by name leaves that box
    // as the user has it.
    if (key != CustomerKey::Name) out.fill["O18"] = c.value("A10");
    return out;
}

// Two independent reads: a serial missing from the history is still looked up among the contracts.
// If the first read fails the second is not made, so the contract flag means something only when
// error is empty.
SerialLookUp lookUpSerial(const QString& serial, const QDate& orderDate)
{
    SerialLookUp out;
    if (serial.trimmed().isEmpty()) return out;
    {
        const auto rows = db::selectRows(kHistoryFile,
                                         QStringLiteral("SELECT EQUI, MARCA, GAR FROM C19 WHERE CODIGO = ? COLLATE FOLD LIMIT 1"),
                                         {serial}, &out.error);
        if (!rows) return out;
        if (!rows->isEmpty()) {
            const QVariantMap& r = rows->first();
            out.known = true;
            out.equipment = db::text(r, "EQUI");
            out.brand = db::text(r, "MARCA");
            const QString gar = db::text(r, "GAR");
            const QDate end = dates::fromIso(gar);
            // Warranty text that is not a date is shown as stored and never counts as cover.
            out.warranty = end.isValid() ? dates::toDisplay(end) : gar;
            // The end date itself is not covered: with an end of 10 May, an order of 9 May is
            // under warranty and one of 10 May is not.
            out.underWarranty = end.isValid() && orderDate.isValid() && orderDate < end;
        }
    }
    const auto contract = db::selectRows(kContractFile,
                                         QStringLiteral("SELECT 1 FROM CONTRA WHERE C9 = ? COLLATE FOLD LIMIT 1"),
                                         {serial}, &out.error);
    if (!contract) return out;
    out.underContract = !contract->isEmpty();
    return out;
}

// Three outcomes: a failed read, a successful read with no order, and the texts. The number must
// already be in stored form, zeros included, since the comparison is exact.
db::Read<std::optional<OrderTexts>> storedOrder(const QString& number)
{
    using R = db::Read<std::optional<OrderTexts>>;
    QString error;
    const auto rows = db::selectRows(kOrderFile, QStringLiteral("SELECT * FROM OS WHERE CODIGO = ?"), {number}, &error);
    if (!rows) return R::failure(error);
    if (rows->isEmpty()) return R::of(std::nullopt);
    const QVariantMap& r = rows->first();
    OrderTexts t;
    // O21 is written by saveOpening but left out here, so a loaded order has no entry for it.
    for (const QString& f : kOpeningTextFields)
        if (f != QLatin1String("O21")) t[f] = db::text(r, f);
    t["CODIGO"] = db::text(r, "CODIGO");
    t["O2"] = shownDate(r.value("O2"));
    t["O15"] = db::text(r, "O15");
    t["Text1"] = db::text(r, "T1");
    t["D1"] = shownDate(r.value("D1"));
    return R::of(t);
}

// Builds the customer from the order's boxes, with the order date, or today when it is invalid, as
// A3. O10 goes to A18 here, though lookUpCustomer does not bring it back.
CustomerAdded addOrderCustomer(const OrderTexts& form)
{
    QVariantMap row;
    row["A1"] = form.value("O1");
    row["A2"] = form.value("O17");
    row["A3"] = dates::bind(orderDateOf(form));
    const QList<std::pair<const char*, const char*>> pairs = {{"A9", "O6"},  {"A10", "O18"}, {"A11", "O7"},
                                                              {"A12", "O19"}, {"A13", "O20"}, {"A4", "O4"},
                                                              {"A6", "O5"},  {"A8", "O3"},   {"A18", "O10"}};
    for (const auto& [stored, box] : pairs) row[QString::fromLatin1(stored)] = form.value(QString::fromLatin1(box));
    row["A26"] = QString::fromLatin1(registries::kClassCustomer);
    row["A36"] = kCustomerNote;
    return orders::addCustomerRow(row);
}

// Reads one page of at most count orders; after is the last row of the previous page, or null for
// the first. Continuing from a key instead of an offset keeps pages from skipping or repeating
// rows when orders are added or removed in between.
std::optional<QList<QStringList>> ordersAtPosition(const QString& position, const QStringList* after, int count,
                                                   QString* error)
{
    QString sql = QStringLiteral("SELECT O2, O23, CODIGO, O1, O11, O13 FROM OS WHERE O21 = ?");
    QVariantList params{position};
    if (after) {
        // Index 2 is CODIGO in the rows built below, so moving that column breaks the paging.
        const QString last = after->value(2);
        // The key must match the sort, length before text: after "99" comes "100", which plain
        // text order would put first.
        const db::KeysetAfter next = db::keysetAfter(QStringLiteral("LENGTH(CODIGO)"), QStringLiteral("CODIGO"), last.size(), last);
        sql += QStringLiteral(" AND ") + next.sql;
        params << next.params;
    }
    sql += QStringLiteral(" ORDER BY %1 LIMIT ?").arg(kNumberOrder);
    // The values are bound by position: the searched position, then the keyset values, then the
    // limit.
    params << count;
    const auto rows = db::selectRows(kOrderFile, sql, params, error);
    if (!rows) return std::nullopt;
    QList<QStringList> out;
    for (const QVariantMap& r : *rows)
        out << QStringList{shownDate(r.value("O2")), db::text(r, "O23"), db::text(r, "CODIGO"),
                           db::text(r, "O1"),        db::text(r, "O11"), db::text(r, "O13")};
    return out;
}

db::Read<OrderHistory> orderHistory(const QString& name, const QString& serial)
{
    using R = db::Read<OrderHistory>;
    // One read over both lists, so an order saved in between shows in both or neither.
    db::Transaction tx(kOrderFile, false);
    if (!tx.ok()) return R::failure(tx.error());
    OrderHistory out;
    // Runs one of the two searches and returns false on a failed query, leaving the message in tx
    // for the caller.
    const auto list = [&](const QString& field, const QString& value, QList<QStringList>& into) {
        // field is one of ours, never typed text; the comparison is exact, as the old search made it.
        auto q = tx.select(QStringLiteral("SELECT CODIGO, O2, O1, O21 FROM %1 WHERE %2 = ? ORDER BY O1")
                               .arg(tx.table(kOrderTable), field),
                           {value}, QStringLiteral("leitura das ordens de serviço"), kOrderFile);
        if (!q) return false;
        while (q->next())
            into << QStringList{q->str("CODIGO"), shownDate(q->value("O2")), q->str("O1"), q->str("O21")};
        return true;
    };
    if (!list(QStringLiteral("O1"), name, out.byName) || !list(QStringLiteral("O15"), serial, out.bySerial))
        return R::failure(tx.error());
    return R::of(out);
}

db::Read<QList<QStringList>> siteOrders()
{
    using R = db::Read<QList<QStringList>>;
    QString error;
    const auto rows = db::selectRows(
        kOrderFile, QStringLiteral("SELECT CODIGO, O1, O21 FROM OS WHERE O18 = ? ORDER BY %1").arg(kNumberOrder),
        {QStringLiteral("SIM")}, &error);
    if (!rows) return R::failure(error);
    QList<QStringList> out;
    for (const QVariantMap& r : *rows) out << QStringList{db::text(r, "CODIGO"), db::text(r, "O1"), db::text(r, "O21")};
    return R::of(out);
}

// The files whose tables purgeOrders deletes from; the transaction passed to it has to cover them
// all.
QStringList purgeFiles()
{
    return {kOrderFile, kClosingFile, kServiceLinesFile};
}

// The orders go last because the other three deletes find their numbers by selecting from that
// table; deleting them first would leave the dependent rows behind. The chain stops at the first
// failure and returns false, and the caller must then not commit.
bool purgeOrders(db::Transaction& tx, const QDate& upTo)
{
    // Both ends are included. The closing delete binds this pair twice, once for the rows' own O2
    // and once for the subquery, so closing rows dated in the period go even without a matching
    // order.
    const QVariantList period = {kPurgeFrom, dates::toIso(upTo)};
    const QString os = tx.table(kOrderFile, kOrderTable);
    const QString purged = QStringLiteral("SELECT CODIGO FROM %1 WHERE O2 >= ? AND O2 <= ?").arg(os);
    const QString operation = QStringLiteral("exclusão de ordens de serviço");
    // A date stored empty or not as a date is not in the period, and stays.
    return tx.exec(QStringLiteral("DELETE FROM %1 WHERE CODIGO IN (%2)").arg(tx.table(kServiceLinesFile, kServiceLinesTable), purged),
                   period, operation, kServiceLinesFile) &&
           tx.exec(QStringLiteral("DELETE FROM %1 WHERE CODIGO IN (%2)").arg(tx.table(kClosingFile, QStringLiteral("OSESTO")), purged),
                   period, operation, kClosingFile) &&
           tx.exec(QStringLiteral("DELETE FROM %1 WHERE (O2 >= ? AND O2 <= ?) OR CODIGO IN (%2)")
                       .arg(tx.table(kClosingFile, kClosingTable), purged),
                   period + period, operation, kClosingFile) &&
           tx.exec(QStringLiteral("DELETE FROM %1 WHERE O2 >= ? AND O2 <= ?").arg(os), period, operation, kOrderFile);
}

} // namespace service
