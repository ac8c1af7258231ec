#pragma once
// The cost-to-price chain of the product screen. Each step runs on one field event and works on
// the fields' texts, as the screen shows them: a field that does not hold a number makes its
// step do nothing.

#include "common/money.h"

#include <QString>
#include <optional>

namespace products {

// Amount text as the chain writes it: no grouping, up to four decimals, no trailing zeros
// ("11,5", "1", "0,5").
QString plainAmount(const Money& m);
// Amount text as the screen shows a stored value: "#,##0.00", with the third and fourth
// decimals kept when there are any ("1.234,50", "0,125").
QString displayAmount(const Money& m);
// A typed amount or percentage: nullopt when the text is no number (a lone comma ...).
std::optional<Money> readAmount(const QString& text);
// amount x percent / 100: the fixed-point product at four places, then the division by 100 at
// four places, both in decimal with halves to even; outOfRange() past the range of an amount.
Money percentOf(const Money& amount, const Money& percent);

struct ChainFields {
    QString e8;            // initial cost
    QString e11, e12;      // freight % and value
    QString e13, e14;      // charges % and value
    QString e19;           // final cost
    QString e20, e21;      // margin % and value
    QString e22;           // sale price 1
    QString g1, e18;       // % over final cost and price 2
    QString g2, e10;       // % over final cost and price 3
};

namespace chain {
void leaveE8(ChainFields& f);
void leaveE11(ChainFields& f);
void leaveE13(ChainFields& f);
void enterE19(ChainFields& f);
void leaveE19(ChainFields& f);
void leaveE20(ChainFields& f);
void enterE22(ChainFields& f);
void leaveE22(ChainFields& f);
void leaveG1(ChainFields& f);
void leaveG2(ChainFields& f);
} // namespace chain

} // namespace products
