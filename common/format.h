#pragma once
// Text routines shared by every screen: number patterns, CPF/CNPJ, accents, replace.

#include <QString>

class Money;

namespace fmt {

// Number with one of the patterns the screens use, decimal comma and point grouping:
// "###,##0.00" and "#,##0.00" -> "1.234,56" / "0,00"; "###,###.00" -> "1.234,56" / ",50" / ",00";
// "0000" -> zero padded integer; "0.00", "0", "#0.000" ... Halves round away from zero.
QString number(double value, const QString& pattern);
QString number(const Money& value, const QString& pattern);
// Shorthand for "###,##0.00".
QString money(const Money& value);
// Zero padding of a whole number: pad(12, 4) -> "0012".
QString pad(qint64 value, int width);
// "00/00/0000" applied to eight digits: "15052020" -> "15/05/2020"; other texts unchanged.
QString datePicture(const QString& digits);
// Typed number in pt-BR ("1.234,5", "12", ",5"); ok=false for garbage. Empty gives 0 and ok.
double parseNumber(const QString& text, bool* ok = nullptr);

// "000.000.000-00" after removing ".,/-" (no length check).
QString formatCpf(const QString& text);
// "00.000.000/0000-00" after removing ".,/-" (no length check).
QString formatCnpj(const QString& text);
// Removes every occurrence of each character of chars.
QString stripChars(const QString& chars, const QString& text);

// Check results as the old routines give them: "True", "False", or "" when a character that
// must be a digit is not one (the caller has then shown checkErrorMessage()).
enum class Check { True, False, Error };
QString checkText(Check c);
Check isValidCpf(const QString& text);
// Accepts the masked form "########/####-##", plain 14 characters, and the alphanumeric CNPJ
// (the first 12 places digits or capital letters).
Check isValidCnpj(const QString& text);
QString checkErrorMessage();
// '0' to '9' only: numbers and keys typed here never take another script's digits.
inline bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Accented Latin-1 letters to plain ones (printer-port text); same length.
QString removeAccents(const QString& text);
// Replace from position start (1-based), at most count times (-1 = all), compare 0 exact /
// 1 ignoring case; the search resumes behind each inserted text.
QString replaceText(const QString& text, const QString& find, const QString& replacement, int start = 1,
                    int count = -1, int compare = 0);
// "Janeiro" ... "Dezembro"; empty outside 1..12.
QString monthName(int month);

} // namespace fmt
