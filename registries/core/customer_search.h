#pragma once
// The customer searches: the query grid by kind (BUSCADA) and the name picker (PESCADA).

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace registries {

// The kinds of BUSCADA, in the order of its list.
const QStringList& customerQueryKinds();
// The values offered for a kind (sellers or a pick list); empty for "TODOS".
QStringList customerQueryValues(const QString& kind);

struct CustomerListRow {
    QString name, nickname, phone, city, code;
};
// Customers in order of name whose field for the kind equals value exactly (case counts);
// an empty value (or "TODOS") lists every customer.
std::optional<QList<CustomerListRow>> customerQuery(const QString& kind, const QString& value, QString* error = nullptr);
// Customers whose return date is the given day.
std::optional<QList<CustomerListRow>> customerQueryByReturnDate(const QDate& day, QString* error = nullptr);

// Names and nicknames containing the typed text (outer blanks removed, case folded, wildcards
// and apostrophes plain), both in order of name.
struct NameMatches {
    QStringList names;
    QStringList nicknames;
};
std::optional<NameMatches> customerNameSearch(const QString& typed, QString* error = nullptr);

// ---- the same lists a page at a time, for grids and boxes that fetch rows as they are shown
//
// A page is the rows after `after` (nullptr: from the start), at most `count`, in order of name
// (folded) and then of entry. Each row holds its shown cells followed by hidden cells that say
// where the next page starts: pass the last row of a page back as `after`. nullopt (with *error)
// when the read failed.
using CustomerPage = std::optional<QList<QStringList>>;
using CustomerPageFetch = std::function<CustomerPage(const QStringList* after, int count, QString* error)>;

// The query grid: cells name, nickname, phone, city, code.
CustomerPage customerQueryPage(const QString& kind, const QString& value, const QStringList* after, int count,
                               QString* error = nullptr);
CustomerPage customerQueryByReturnDatePage(const QDate& day, const QStringList* after, int count, QString* error = nullptr);
// How many rows those lists hold in all.
std::optional<int> customerQueryCount(const QString& kind, const QString& value, QString* error = nullptr);
std::optional<int> customerQueryByReturnDateCount(const QDate& day, QString* error = nullptr);

// The name picker's lists (one cell: the name, or the nickname) of the rows whose name, or
// nickname, contains the typed text as customerNameSearch matches it. Deciding how to search
// takes one short read, done here once per typed text.
CustomerPageFetch customerNameMatches(const QString& typed, bool nicknames);

// Every name (field "A1") or nickname ("A2") that is not empty, one cell, for the name boxes.
CustomerPage customerNamesPage(const QString& field, const QStringList* after, int count, QString* error = nullptr);
// The first name or nickname in that order that starts with the prefix (case folded); empty
// when none: the name boxes' type-ahead without a list of every name.
QString customerNameStartingWith(const QString& field, const QString& prefix);
// The same for the names of every class but one (the goods invoice's recipients leave out the
// carriers).
CustomerPage customerNamesPageBut(const QString& className, const QStringList* after, int count, QString* error = nullptr);
QString customerNameStartingWithBut(const QString& className, const QString& prefix);

} // namespace registries
