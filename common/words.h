#pragma once
// Amounts written out in Portuguese words, cheque style ("Hum real e cinquenta centavos.").

#include <QString>

class Money;

namespace words {

// text: the amount formatted "#########.00" (comma or point as the decimal separator), thousands
// points allowed ("1.234,56"). Empty, negative or no amount gives empty: the caller says so.
// Amounts under one real give the centavos alone ("Cinquenta centavos.").
QString amountInWords(const QString& text);
QString amountInWords(const Money& amount);
// Three digit characters -> words ("123" -> "cento e vinte e três", "023" -> " vinte e três").
QString groupInWords(const QString& digits);

} // namespace words
