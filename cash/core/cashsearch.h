#pragma once
// The cash search: the book's entries over a period, of one sub-account or in a chosen order, a
// page at a time, with the period's sums; and the deletion of the whole book.

#include "cash/core/entries.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <optional>

namespace cash {

// The search grid's columns: "Data", "Operação", "Nr.Doc.", "Tipo", "Valor", "Histórico",
// "Controle", "Plano"; a row carries hidden cells after them where the next page starts.
QStringList searchHeaders();

// The orders of the "ORDENAR:" list, in its order, after the two of the queries themselves.
enum class SearchOrder { Date, Number, Operation, Document, Amount, Type, Plano, History };
QStringList searchOrderTexts();  // "OPERAÇÃO" ... "HISTÓRICO"
// The order of a text of that list (Date for an unknown one).
SearchOrder searchOrderOf(const QString& text);

struct SearchFilter {
    bool allDates = false;  // every entry, whatever its date (the opening list)
    QDate from, to;
    QString subAccount;     // only the rows of this sub-account (without regard to case)
    SearchOrder order = SearchOrder::Date;
};
// The rows after `last` (nullptr: the first page), at most `count`.
std::optional<QList<QStringList>> searchPage(const SearchFilter& filter, const QStringList* last, int count,
                                             QString* error = nullptr);

// Deletes every entry of the book in one transaction.
db::Result deleteAllEntries();

} // namespace cash
