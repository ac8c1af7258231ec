/*
 * Searches the cash entries a page at a time and can empty the book. A page does not count an
 * offset: each row carries its own position in hidden cells, and the next call turns the cells of
 * the last row into a WHERE condition that continues after it. For this to work the SQL sort
 * expression from orderKey and the cell text from keyText must describe the same value for each
 * order. The whole book in date order is handed to allEntriesPage instead.
 */
#include "cash/core/cashsearch.h"

#include "cash/core/cashbook.h"
#include "common/dates.h"
#include "common/db.h"

#include <QSqlError>

namespace cash {

namespace {

// Hidden cells after the shown ones: gridRow's four (ISO date, number, exact amount, company
// name), then the sort key.
constexpr int kKeyCell = kGridColumns + 4;

// The sort expression of an order, its key as stored in the hidden cell, and whether it is a
// number. Text is ordered without regard to case; empty and null sort together.
struct OrderKey {
    QString expr;
    bool number = false;
};

// Called only for orders other than Date and Number, which searchPage handles itself; for those
// two the expression would be empty.
OrderKey orderKey(SearchOrder order)
{
    // A comparison with NULL is never true in SQL, so without COALESCE a row with a null field
    // would drop out of the later pages.
    const auto text = [](const char* f) {
        return OrderKey{QStringLiteral("(COALESCE(%1, '') COLLATE FOLD)").arg(QLatin1String(f)), false};
    };
    switch (order) {
    case SearchOrder::Operation: return text("A2");
    case SearchOrder::Document: return text("A3");
    case SearchOrder::Amount: return {QStringLiteral("COALESCE(A5, 0)"), true};
    case SearchOrder::Type: return text("A4");
    case SearchOrder::Plano: return text("PLANO");
    case SearchOrder::History: return text("A6");
    default: return {};
    }
}

QString keyText(const Entry& e, SearchOrder order)
{
    switch (order) {
    case SearchOrder::Operation: return e.operation;
    case SearchOrder::Document: return e.document;
    // The raw integer rather than the displayed amount, so that searchPage can read it back
    // exactly with toLongLong.
    case SearchOrder::Amount: return QString::number(e.amount.raw());
    case SearchOrder::Type: return e.type;
    case SearchOrder::Plano: return e.plano;
    case SearchOrder::History: return e.history;
    default: return {};
    }
}

} // namespace

QStringList searchHeaders()
{
    return {QStringLiteral("Data"),  QStringLiteral("Operação"),  QStringLiteral("Nr.Doc."),
            QStringLiteral("Tipo"),  QStringLiteral("Valor"),     QStringLiteral("Histórico"),
            QStringLiteral("Controle"), QStringLiteral("Plano")};
}

QStringList searchOrderTexts()
{
    return {QStringLiteral("OPERAÇÃO"), QStringLiteral("Nº DOC"), QStringLiteral("VALOR"),
            QStringLiteral("TIPO"),     QStringLiteral("PLANO"),  QStringLiteral("HISTÓRICO")};
}

SearchOrder searchOrderOf(const QString& text)
{
    // Runs parallel to searchOrderTexts: "VALOR" is at index 2 in both and gives Amount. Number
    // has no text in that list, so it can't be reached from here.
    static const SearchOrder orders[] = {SearchOrder::Operation, SearchOrder::Document, SearchOrder::Amount,
                                         SearchOrder::Type,      SearchOrder::Plano,    SearchOrder::History};
    const int i = searchOrderTexts().indexOf(text);
    return i < 0 ? SearchOrder::Date : orders[i];
}

std::optional<QList<QStringList>> searchPage(const SearchFilter& f, const QStringList* last, int count, QString* error)
{
    if (f.allDates && f.order == SearchOrder::Date) return allEntriesPage(last, count, error);
    // Conditions and values grow in step, because the placeholders are bound by position.
    QStringList where;
    QVariantList params;
    if (!f.allDates) {
        where << QStringLiteral("A1 >= ? AND A1 <= ?");
        params << dates::bind(f.from) << dates::bind(f.to);
    }
    if (!f.subAccount.isEmpty()) {
        where << QStringLiteral("PLANO = ? COLLATE FOLD");
        params << f.subAccount;
    }
    // The sort key sits at index 8 + 4 = 12, so a row needs at least 13 cells to continue from; a
    // shorter one starts at the first page.
    const bool hasLast = last && last->size() > kKeyCell;
    QString orderBy;
    switch (f.order) {
    case SearchOrder::Date:
        orderBy = QStringLiteral("A1, codigo");
        if (hasLast) {
            const db::KeysetAfter after =
                db::keysetAfter(QStringLiteral("A1"), QStringLiteral("codigo"), last->at(kGridColumns), last->at(kGridColumns + 1));
            where << after.sql;
            params << after.params;
        }
        break;
    case SearchOrder::Number:
        orderBy = QStringLiteral("codigo");
        // The number alone settles the position here, so no second key is needed.
        if (hasLast) {
            where << QStringLiteral("codigo > ?");
            params << last->at(kGridColumns + 1);
        }
        break;
    default: {
        const OrderKey k = orderKey(f.order);
        // The number breaks ties. If a page ends on one of several entries of equal amount, say
        // number 0000012, the next page goes on with 0000013 of that same amount instead of
        // skipping or repeating it.
        orderBy = k.expr + QStringLiteral(", codigo");
        if (hasLast) {
            // An amount must be bound as a number: as text, "1000" would sort before "900".
            const QVariant key = k.number ? QVariant(last->at(kKeyCell).toLongLong()) : QVariant(last->at(kKeyCell));
            const db::KeysetAfter after = db::keysetAfter(k.expr, QStringLiteral("codigo"), key, last->at(kGridColumns + 1));
            where << after.sql;
            params << after.params;
        }
    }
    }
    const QString sql = QStringLiteral("SELECT %1 FROM Cada%2 ORDER BY %3 LIMIT %4")
                            .arg(kEntryColumns,
                                 where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
                                 orderBy)
                            .arg(count);
    const auto entries = readEntries(sql, params, error);
    if (!entries) return std::nullopt;
    QList<QStringList> rows;
    rows.reserve(entries->size());
    // The key lands right after the twelve cells of gridRow, at kKeyCell. It is empty for the Date
    // and Number orders, which continue from the cells of gridRow.
    for (const Entry& e : *entries) rows << (gridRow(e) << keyText(e, f.order));
    return rows;
}

db::Result deleteAllEntries()
{
    db::Transaction tx(kCashFile);
    if (!tx.ok()) return tx.status();
    // The result isn't tested here, since a failed statement marks the transaction and the commit
    // reports it. With the book empty, the next entry is numbered "0000001" again.
    tx.exec(QStringLiteral("DELETE FROM %1").arg(tx.table(kCashTable)), {}, QStringLiteral("exclusão do caixa"), kCashFile);
    return tx.commit();
}

} // namespace cash
