#include "products/core/pricechain.h"
#include "common/format.h"

#include <cmath>

namespace products {

namespace {
const QString kZero = QStringLiteral("0,00");

void emptyToZero(QString& t)
{
    if (t.trimmed().isEmpty()) t = kZero;
}

// Percentages written back by the chain: the double's text with up to 15 significant digits.
QString doubleText(double v)
{
    QString s = QString::number(v, 'g', 15);
    if (s.contains('e') || s.contains('E')) s = QString::number(v, 'f', 4);
    return s.replace('.', ',');
}
} // namespace

QString plainAmount(const Money& m)
{
    // The smallest raw value has no positive counterpart: it is no amount.
    if (m.outOfRange()) return fmt::money(m);
    const qint64 raw = m.raw();
    const qint64 a = raw < 0 ? -raw : raw;
    QString s = QString::number(a / Money::kScale);
    QString frac = QStringLiteral("%1").arg(a % Money::kScale, 4, 10, QChar('0'));
    while (frac.endsWith('0')) frac.chop(1);
    if (!frac.isEmpty()) s += ',' + frac;
    return raw < 0 ? '-' + s : s;
}

QString displayAmount(const Money& m)
{
    if (m.outOfRange() || m.raw() % 100 == 0) return fmt::number(m, QStringLiteral("#,##0.00"));
    const qint64 raw = m.raw();
    const qint64 a = raw < 0 ? -raw : raw;
    QString whole = fmt::number(Money::fromRaw(a / Money::kScale * Money::kScale), QStringLiteral("#,##0.00"));
    whole.chop(3);
    QString frac = QStringLiteral("%1").arg(a % Money::kScale, 4, 10, QChar('0'));
    while (frac.endsWith('0')) frac.chop(1);
    return (raw < 0 ? QStringLiteral("-") : QString()) + whole + ',' + frac;
}

std::optional<Money> readAmount(const QString& text)
{
    if (text.trimmed().isEmpty()) return Money();
    return Money::parse(text);
}

Money percentOf(const Money& amount, const Money& percent)
{
    // Decimal all the way: 44,7 as a binary double is a hair above 44,7 and would turn a half
    // of the fourth place up (1516,1415 at 44,7 % gives 677,7152, not 677,7153).
    const auto halfEven = [](__int128 v, __int128 d) {
        __int128 q = v / d, r = v % d;
        if (r < 0) r = -r;
        if (2 * r > d || (2 * r == d && q % 2 != 0)) q += v < 0 ? -1 : 1;
        return q;
    };
    if (amount.outOfRange() || percent.outOfRange()) return Money::outOfRangeValue();
    const __int128 product = halfEven(__int128(amount.raw()) * percent.raw(), Money::kScale);
    const __int128 share = halfEven(product, 100);
    // Past the range the share is no amount (a value held at the limit would be a wrong one).
    constexpr __int128 kLimit = INT64_MAX;
    if (share > kLimit || share < -kLimit) return Money::outOfRangeValue();
    return Money::fromRaw(int64_t(share));
}

namespace chain {

void leaveE8(ChainFields& f) { emptyToZero(f.e8); }

void leaveE11(ChainFields& f)
{
    emptyToZero(f.e11);
    const auto cost = readAmount(f.e8), pct = readAmount(f.e11);
    if (!cost || !pct) return;
    f.e12 = plainAmount(percentOf(*cost, *pct));
}

void leaveE13(ChainFields& f)
{
    emptyToZero(f.e13);
    const auto cost = readAmount(f.e8), pct = readAmount(f.e13);
    if (!cost || !pct || pct->isZero()) return;
    f.e14 = plainAmount(percentOf(*cost, *pct));
}

void enterE19(ChainFields& f)
{
    const auto cost = readAmount(f.e8), freight = readAmount(f.e12), charges = readAmount(f.e14);
    if (!cost || !freight || !charges) return;
    f.e19 = plainAmount(*cost + *freight + *charges);
}

void leaveE19(ChainFields& f) { emptyToZero(f.e19); }

void leaveE20(ChainFields& f)
{
    emptyToZero(f.e20);
    const auto cost = readAmount(f.e19), pct = readAmount(f.e20);
    if (!cost || !pct || pct->isZero()) return;
    f.e21 = plainAmount(percentOf(*cost, *pct));
}

void enterE22(ChainFields& f)
{
    const auto cost = readAmount(f.e19), margin = readAmount(f.e21);
    if (!cost || !margin) return;
    f.e22 = plainAmount(*cost + *margin);
}

void leaveE22(ChainFields& f)
{
    emptyToZero(f.e22);
    // Only a margin still at its untouched "0,00" is derived from the typed price; it is
    // measured over the initial cost, as the shop has always priced.
    if (f.e20 != kZero) return;
    const auto price = readAmount(f.e22), cost = readAmount(f.e8);
    if (!price || !cost || cost->isZero()) return;
    const Money profit = *price - *cost;
    f.e21 = plainAmount(profit);
    if (profit.outOfRange()) return;
    const Money ratio = Money::fromDouble(profit.toDouble() / cost->toDouble());
    if (ratio.outOfRange()) return;
    f.e20 = doubleText(100.0 * ratio.toDouble());
}

namespace {
void overFinalCost(ChainFields& f, QString& pctText, QString& price)
{
    emptyToZero(pctText);
    const auto cost = readAmount(f.e19), pct = readAmount(pctText);
    if (!cost || !pct || pct->isZero()) return;
    price = plainAmount(*cost + percentOf(*cost, *pct));
}
} // namespace

void leaveG1(ChainFields& f) { overFinalCost(f, f.g1, f.e18); }
void leaveG2(ChainFields& f) { overFinalCost(f, f.g2, f.e10); }

} // namespace chain
} // namespace products
