#pragma once
// The amount in words as each paper wraps it. The words end with their own full stop, and the
// apostrophe after it closes the line so nothing can be written in after the amount.

#include <QString>

class Money;

namespace documents {

enum class WordsWrap {
    Bill,     // "(Cento e cinquenta reais.')"
    Receipt,  // "( Cento e cinquenta reais.' )."
    Note,     // "( Cento e cinquenta reais.' ) "
};

// Empty when the amount gives no words (negative, out of range, or a text that is no amount).
QString wrappedAmountWords(const Money& amount, WordsWrap wrap);
QString wrappedAmountWords(const QString& amountText, WordsWrap wrap);

} // namespace documents
