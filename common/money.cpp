/*
 * Converts, rounds and range-checks amounts held as a raw count of ten-thousandths. Doubles and
 * typed text share one path: fromDouble() writes its value as decimal text and passes it to
 * parse(), so both follow the same half-even rule. Failure shows in two ways: parse() and times()
 * return an empty optional, while the arithmetic and the rounding return the outOfRangeValue()
 * marker, which later arithmetic keeps.
 */
#include "common/money.h"
#include "common/format.h"

#include <cmath>
#include <cstdint>

namespace {
// 2.5 gives 2 and 3.5 gives 4. With floor() the rule also holds below zero: -2.5 has base -3 and
// diff 0.5, and the odd base moves up to -2. Callers check the range first, since the cast to
// int64_t does not.
int64_t roundHalfEven(long double v)
{
    long double fl = std::floor(v);
    long double diff = v - fl;
    int64_t base = static_cast<int64_t>(fl);
    if (diff > 0.5L) return base + 1;
    if (diff < 0.5L) return base;
    return (base % 2 == 0) ? base : base + 1;
}

// Integer division truncates toward zero, so the remainder decides whether q moves one step
// further from zero. -12450 / 100 leaves q = -124 and r = -50, a tie: -125 when even is false,
// -124 when it is true. d must be positive.
int64_t divRound(int64_t v, int64_t d, bool even)
{
    int64_t q = v / d, r = v % d;
    if (r == 0) return q;
    const int64_t twice = std::abs(r) * 2;
    const int sign = (v < 0) ? -1 : 1;
    if (twice > d || (twice == d && (!even || (q % 2 != 0)))) q += sign;
    return q;
}
} // namespace

Money Money::fromDouble(double v)
{
    // No number, or past the range of the type: no amount (never a wrapped one).
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e14) return outOfRangeValue();
    // Round the decimal reading of the double (15 significant digits), not its binary value,
    // so 0.00005 stays a half and 1.005 is the 1,005 it was typed as.
    const double clean = QString::number(v, 'g', 15).toDouble();
    QString s = QString::number(clean, 'f', 10);
    s.replace('.', ',');
    if (auto m = parse(s)) return *m;
    return fromRaw(roundHalfEven(static_cast<long double>(v) * kScale));
}

std::optional<Money> Money::parse(const QString& text)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1String("R$"))) t = t.mid(2).trimmed();
    if (t.isEmpty()) return Money();
    bool neg = false;
    if (t.startsWith('-')) { neg = true; t = t.mid(1).trimmed(); }
    else if (t.startsWith('+')) t = t.mid(1).trimmed();
    if (t.isEmpty()) return std::nullopt;
    const int comma = t.indexOf(',');
    if (comma >= 0 && t.indexOf(',', comma + 1) >= 0) return std::nullopt;
    QString intPart = comma >= 0 ? t.left(comma) : t;
    QString frac = comma >= 0 ? t.mid(comma + 1) : QString();
    // Points are thousands separators in the integer part: groups of three after the first.
    if (intPart.contains('.')) {
        const QStringList groups = intPart.split('.');
        for (int i = 0; i < groups.size(); ++i) {
            if (groups[i].isEmpty() || (i > 0 && groups[i].size() != 3)) return std::nullopt;
        }
        intPart = groups.join(QString());
    }
    if (intPart.isEmpty() && frac.isEmpty()) return std::nullopt;
    for (QChar c : intPart) if (!c.isDigit() || c.unicode() > 127) return std::nullopt;
    for (QChar c : frac) if (!c.isDigit() || c.unicode() > 127) return std::nullopt;
    // Beyond the range of the type: refused, never wrapped.
    if (intPart.size() > 15) return std::nullopt;
    int64_t whole = intPart.isEmpty() ? 0 : intPart.toLongLong();
    if (whole > INT64_MAX / kScale) return std::nullopt;
    // Beyond four places the value is rounded half-even like a currency conversion.
    int64_t fracRaw = 0;
    // Padding turns ",5" into the four places 5000. Digits past the fourth are judged below:
    // 1,00015 starts as raw 10001 with rest "5", an exact half on an odd value, so it becomes
    // 10002.
    QString f4 = frac.left(4).leftJustified(4, '0');
    fracRaw = f4.toLongLong();
    int64_t raw = 0;
    if (__builtin_add_overflow(whole * kScale, fracRaw, &raw)) return std::nullopt;
    if (frac.size() > 4) {
        const QString rest = frac.mid(4);
        const bool half = rest[0] == '5' && rest.mid(1).count('0') == rest.size() - 1;
        const bool more = rest[0] > '5' || (rest[0] == '5' && !half);
        if ((more || (half && (raw % 2 != 0))) && __builtin_add_overflow(raw, 1, &raw)) return std::nullopt;
    }
    // The sign comes last, so halves round alike on both sides of zero. raw is at most INT64_MAX,
    // so its negation cannot equal the kOutOfRange marker.
    return fromRaw(neg ? -raw : raw);
}

Money Money::fromVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return Money();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s.isEmpty()) return Money();
        bool ok = false;
        // Text that is a plain whole number is a raw count, so "15000" is 1,50, while "15000,00"
        // goes through parse() as reais. Text that neither can read becomes zero.
        const qlonglong n = s.toLongLong(&ok);
        if (ok) return fromRaw(n);
        return parse(s).value_or(Money());
    }
    return fromRaw(v.toLongLong());
}

Money Money::roundedCents() const
{
    int64_t r;
    if (outOfRange() || __builtin_mul_overflow(divRound(m_raw, 100, false), int64_t(100), &r)) return outOfRangeValue();
    return fromRaw(r);
}

Money Money::roundedCentsEven() const
{
    int64_t r;
    if (outOfRange() || __builtin_mul_overflow(divRound(m_raw, 100, true), int64_t(100), &r)) return outOfRangeValue();
    return fromRaw(r);
}

QString Money::toString() const { return format(QStringLiteral("###,##0.00")); }

QString Money::format(const QString& pattern) const { return fmt::number(*this, pattern); }

std::optional<Money> Money::times(double f) const
{
    if (outOfRange()) return std::nullopt;
    const long double v = static_cast<long double>(m_raw) * static_cast<long double>(f);
    // A product past the type's range has no money value.
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18L) return std::nullopt;
    return fromRaw(roundHalfEven(v));
}

Money Money::operator*(double f) const
{
    if (auto m = times(f)) return *m;
    return outOfRangeValue();
}

Money Money::operator/(double f) const
{
    if (outOfRange()) return *this;
    // Division by zero gives zero, not the out-of-range marker.
    if (f == 0) return Money();
    const long double v = static_cast<long double>(m_raw) / static_cast<long double>(f);
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18L) return outOfRangeValue();
    return fromRaw(roundHalfEven(v));
}

bool Money::isOutOfRange(const QVariant& v)
{
    return v.typeId() == QMetaType::LongLong && v.toLongLong() == kOutOfRange;
}
