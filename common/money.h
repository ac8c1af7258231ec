#pragma once
// Exact money: a 64-bit count of ten-thousandths of a real (the old currency type), stored as
// INTEGER. Never a double for a stored amount.

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

class Money {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t raw) { Money m; m.m_raw = raw; return m; }
    static constexpr Money fromCents(int64_t cents) { return fromRaw(cents * 100); }
    static constexpr Money fromReais(int64_t reais) { return fromRaw(reais * kScale); }
    // A double turned into money the way the old currency conversion did: to 4 places,
    // halves to even; outOfRange() for no number (NaN, infinite) or one past the range.
    static Money fromDouble(double v);
    // Typed pt-BR text: "1.234,56", "12,5", ",50", "-3,2". Empty text gives zero; anything else
    // that is no number gives nullopt.
    static std::optional<Money> parse(const QString& text);
    // Stored value (INTEGER ten-thousandths); null or empty reads as zero.
    static Money fromVariant(const QVariant& v);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / kScale; }
    QVariant toVariant() const { return QVariant::fromValue<qlonglong>(m_raw); }
    bool isZero() const { return m_raw == 0; }

    // Rounded to whole centavos: halves away from zero (the old formatting) or to even (the
    // old currency conversion).
    Money roundedCents() const;
    Money roundedCentsEven() const;

    // "###,##0.00" with a decimal comma ("1.234,56", "0,00", "-5,00").
    QString toString() const;
    // Any of the number patterns of fmt::number.
    QString format(const QString& pattern) const;

    // A result past the type's range is no amount: it becomes outOfRange(), stays so through
    // further arithmetic, formats as "fora do limite" and is refused by every save with
    // kOutOfRangeMessage. It never wraps into a wrong (negative) total.
    static constexpr int64_t kOutOfRange = INT64_MIN;
    static constexpr Money outOfRangeValue() { return fromRaw(kOutOfRange); }
    constexpr bool outOfRange() const { return m_raw == kOutOfRange; }
    // Whether a bound value is an out-of-range amount (what a save refuses).
    static bool isOutOfRange(const QVariant& v);

    Money operator+(Money o) const
    {
        int64_t r;
        if (outOfRange() || o.outOfRange() || __builtin_add_overflow(m_raw, o.m_raw, &r)) return outOfRangeValue();
        return fromRaw(r);
    }
    Money operator-(Money o) const
    {
        int64_t r;
        if (outOfRange() || o.outOfRange() || __builtin_sub_overflow(m_raw, o.m_raw, &r)) return outOfRangeValue();
        return fromRaw(r);
    }
    // The range is symmetric, so only an out-of-range value has no negation: it stays so.
    Money operator-() const { return outOfRange() ? *this : fromRaw(-m_raw); }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    // Times a rate or quantity: exact product rounded to 4 places, halves to even; outOfRange past
    // the range.
    Money operator*(double f) const;
    // The same, or nullopt when the product lies outside the type's range (or f is no number).
    std::optional<Money> times(double f) const;
    Money operator/(double f) const;  // outOfRange past the range
    auto operator<=>(const Money&) const = default;

private:
    int64_t m_raw = 0;
};
Q_DECLARE_METATYPE(Money)

// What a save says when one of its amounts is outOfRange().
inline const char* kOutOfRangeMessage = "Valor fora do limite.";
