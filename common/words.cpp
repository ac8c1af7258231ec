/*
 * Turns a decimal amount into Portuguese words. The integer part is padded to whole groups of
 * three digits, each group is spelled by groupInWords and given its scale word, and the groups are
 * joined from the right. Currency and centavos follow, with singular and plural chosen by
 * comparing the words already built, so a change of wording in the tables also affects those
 * tests.
 */
#include "common/words.h"
#include "common/format.h"
#include "common/money.h"

#include <QRegularExpression>

namespace words {

namespace {
const char* kUnits[] = {"", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"};
// Entries 0 to 9 are the tens, 10 to 19 the numbers ten to nineteen: for "13" the index is 10 + 3,
// "treze".
const char* kTens[] = {"", "dez", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta", "noventa",
                       "dez", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char* kHundreds[] = {"", "cem", "duzentos", "trezentos", "quatrocentos", "quinhentos", "seiscentos",
                           "setecentos", "oitocentos", "novecentos"};
// Pairs of singular and plural per group, counted from the right: group 2 uses entry 4, "milhão ",
// or 5, "milhões ". Six pairs allow 18 digits.
const char* kScales[] = {"", "", "mil ", "mil ", "milhão ", "milhões ", "bilhão ", "bilhões ",
                         "trilhão ", "trilhões ", "quadrilhão ", "quadrilhões "};

QString u8(const char* s) { return QString::fromUtf8(s); }

QString capitalise(const QString& t)
{
    if (t.isEmpty()) return t;
    if (t[0] == 'u') return QStringLiteral("Hu") + t.mid(1);
    return t[0].toUpper() + t.mid(1);
}
} // namespace

QString groupInWords(const QString& digits)
{
    if (digits.size() != 3) return {};
    const int h = digits[0].digitValue(), d = digits[1].digitValue(), u = digits[2].digitValue();
    if (h < 0 || d < 0 || u < 0) return {};
    QString hw = u8(kHundreds[h]);
    QString tw, uw;
    if (d == 1) {
        tw = u8(kTens[10 + u]);
    } else {
        tw = u8(kTens[d]);
        uw = u8(kUnits[u]);
    }
    // "cem" stands only for exactly 100: "100" gives "cem", "101" gives "cento e um".
    if (h == 1 && (d != 0 || u != 0)) hw = QStringLiteral("cento");
    QString r;
    if (!hw.isEmpty()) {
        r = hw;
        if (!tw.isEmpty() || !uw.isEmpty()) r += QStringLiteral(" e");
    }
    // Without hundreds the result keeps a leading space ("023" gives " vinte e três");
    // amountInWords trims it or uses it as the gap after " e".
    if (!tw.isEmpty()) {
        r += ' ' + tw;
        if (!uw.isEmpty()) r += QStringLiteral(" e");
    }
    if (!uw.isEmpty()) r += ' ' + uw;
    return r;
}

QString amountInWords(const QString& text)
{
    // Digits with or without thousands points, then the decimal separator and two centavos
    // digits. A sign or anything else is no amount: no words rather than wrong words.
    static const QRegularExpression amount(
        QStringLiteral("^(?:(\\d{1,3}(?:\\.\\d{3})+)|(\\d*))[,.](\\d{2})$"));
    const QRegularExpressionMatch m = amount.match(text.trimmed());
    if (!m.hasMatch()) return {};
    QString integer = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1).remove(QLatin1Char('.'));
    const QString cents = m.captured(3);
    // A zero integer part is no integer part: the centavos stand alone.
    bool allZero = true;
    for (QChar c : integer) if (c != '0') allZero = false;
    if (allZero) integer.clear();

    QString out;
    if (!integer.isEmpty()) {
        // Rounds the length up to a multiple of three: "1234" has 4 digits, so width is 6 and the
        // text becomes "001234".
        const int width = int((integer.size() + 2) / 3) * 3;
        if (width > 18) return {};
        integer = integer.rightJustified(width, '0');
        const int groups = width / 3;
        for (int p = 0; p < groups; ++p) {
            const QString g = integer.mid(width - 3 * (p + 1), 3);
            const QString w = groupInWords(g);
            // A group of zeros adds neither words nor scale, so 1000000 does not mention
            // thousands.
            if (w.isEmpty()) continue;
            const QString wt = w.trimmed();
            // Only the group "001" begins with "um", so this picks the singular.
            const QString scale = u8(kScales[wt.startsWith(QLatin1String("um")) ? 2 * p : 2 * p + 1]);
            const QString group = (wt + ' ' + scale).trimmed();
            // Groups arrive from the right and go in front: 1234 gives "duzentos e trinta e
            // quatro", then "um mil,duzentos e trinta e quatro", capitalised to "Hum mil,...".
            out = out.isEmpty() ? group : group + ',' + out;
        }
        out = capitalise(out);
        out += out == QLatin1String("Hum") ? QStringLiteral(" real") : QStringLiteral(" reais");
    }
    if (cents != QLatin1String("00")) {
        // The zero makes a full group of the two digits: "05" is spelled as "005", " cinco".
        const QString cw = groupInWords(QStringLiteral("0") + cents);
        const QString unit = cw.trimmed() == QLatin1String("um") ? QStringLiteral(" centavo.") : QStringLiteral(" centavos.");
        if (out.isEmpty()) {
            QString alone = cw.trimmed();
            // Does not use capitalise, so 0,01 reads "Um centavo." while 1,00 reads "Hum real."
            alone = alone.isEmpty() ? alone : alone[0].toUpper() + alone.mid(1);
            return alone + unit;
        }
        return out + QStringLiteral(" e") + cw + unit;
    }
    if (out.isEmpty()) return QStringLiteral("Zero reais.");
    return out + '.';
}

QString amountInWords(const Money& amount)
{
    return amountInWords(fmt::number(amount, QStringLiteral("#########.00")));
}

} // namespace words
