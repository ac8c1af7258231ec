/*
 * Puts an amount's words between the marks of the chosen paper; the text overload parses first and
 * hands over to the Money one, so an out-of-range amount gives an empty text through either.
 */
#include "documents/core/paperwords.h"

#include "common/money.h"
#include "common/words.h"

namespace documents {

QString wrappedAmountWords(const Money& amount, WordsWrap wrap)
{
    if (amount.outOfRange()) return {};
    const QString w = words::amountInWords(amount);
    if (w.isEmpty()) return {};
    switch (wrap) {
    case WordsWrap::Bill: return QStringLiteral("(") + w + QStringLiteral("')");
    case WordsWrap::Receipt: return QStringLiteral("( ") + w + QStringLiteral("' ).");
    case WordsWrap::Note: return QStringLiteral("( ") + w + QStringLiteral("' ) ");
    }
    // Reached only with a wrap outside the three cases.
    return {};
}

QString wrappedAmountWords(const QString& amountText, WordsWrap wrap)
{
    if (amountText.trimmed().isEmpty()) return {};
    const std::optional<Money> m = Money::parse(amountText);
    if (!m) return {};
    return wrappedAmountWords(*m, wrap);
}

} // namespace documents
