#pragma once
// The customer searches: the query grid by kind (BUSCADA) and the name picker (PESCADA).

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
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

} // namespace registries
