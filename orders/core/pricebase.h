#pragma once
// The supplier price base (bs.MDB, groups in bsg.MDB): what the computer-assembly budget and the
// base search read of it. The import that fills it lives in orders/core/pricebaseimport.h.

#include "common/money.h"
#include "common/result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orders {

inline const QString kPriceBaseFile = QStringLiteral("bs.MDB");
inline const QString kPriceBaseGroupsFile = QStringLiteral("bsg.MDB");

// One row of bs.
struct PriceBaseItem {
    QString code;         // CODIGO, without leading zeros
    QString description;  // DESCRICAO
    Money value;          // VALOR, reais
    QString print;        // ps, "SIM" or "NÃO"
    Money newValue;       // NV, reais
    Money dollars;        // VV, dollars (price plus the import margin)
};

// VV of the row of bs whose CODIGO is the code (a budget line not in the product record is priced
// from it); an empty optional when the base has no such item.
db::Read<std::optional<Money>> priceBaseDollars(const QString& code);
// The same for several codes at once (a budget's totals): the codes found, with their VV.
db::Read<QHash<QString, Money>> priceBaseDollarsOf(const QStringList& codes);

// The base search: rows whose description contains the text (case folded, wildcards plain), in
// description order; an empty text gives every row.
db::Read<QList<PriceBaseItem>> searchPriceBase(const QString& contains);
// The groups of bsg, in order.
db::Read<QStringList> priceBaseGroups();

// The value of a budget line taken from the base: the cost plus cost × margin / 100 (rounded to
// the fourth decimal, then to cents) when the margin is not zero, else the cost itself.
Money priceBaseLineValue(Money cost, double marginPercent);

// A page of the base search for a grid: up to count rows after the row given (nullptr: from the
// start), each code, description, VV "###,##0.00" and, hidden, the rowid the next page starts
// after. nullopt when the read failed (the message in *error).
std::optional<QList<QStringList>> priceBasePage(const QString& contains, const QStringList* after, int count,
                                                QString* error = nullptr);

// A budget line taken from the base, as the computer-assembly budget's grid shows it ("###,##0.00").
struct PriceBaseLine {
    QString description, code, value, cost, difference;
};
PriceBaseLine priceBaseBudgetLine(const QString& code, const QString& description, Money cost, double marginPercent);

// The price table KITABE: the distinct rows of the base in description order.
db::Read<QList<PriceBaseItem>> priceTableRows();
// "<GRAVA": the new value and print flag of the base's rows of that code.
db::Result storePriceTableItem(const QString& code, Money newValue, const QString& print);

} // namespace orders
