/*
 * Turns numbers into text with a decimal comma and points between thousands, reads such text back,
 * and checks and lays out CPF and CNPJ numbers, beside a few text helpers. Both number() overloads
 * reduce their value to an integer and a power of ten, so that formatScaled() can round and lay it
 * out in integer arithmetic under the rules parsePattern() reads from the pattern. The two
 * validity checks take the base digits, work out both check digits through checkDigit() and
 * compare them with the typed ones.
 */
#include "common/format.h"
#include "common/money.h"

#include <QHash>
#include <cmath>

namespace fmt {

namespace {

struct Pattern {
    bool picture = false;   // "00/00/0000": digits poured into a picture
    bool grouping = false;
    int minInt = 0;
    int decimals = 0;
    int minDec = 0;
};

// Patterns are written with ',' for grouping and '.' for decimals, while the output swaps the two.
// "###,##0.00" gives grouping, minInt 1, decimals 2 and minDec 2. A character other than # 0 , .
// makes the pattern a picture, and the other fields then keep their defaults.
Pattern parsePattern(const QString& p)
{
    Pattern out;
    for (QChar c : p)
        if (c != '#' && c != '0' && c != ',' && c != '.') { out.picture = true; return out; }
    const int dot = p.indexOf('.');
    const QString ip = dot >= 0 ? p.left(dot) : p;
    const QString dp = dot >= 0 ? p.mid(dot + 1) : QString();
    out.grouping = ip.contains(',');
    out.minInt = int(ip.count('0'));
    // Digits from the first '0' on are required.
    const int firstZero = ip.indexOf('0');
    if (firstZero >= 0) {
        int n = 0;
        for (int i = firstZero; i < ip.size(); ++i) if (ip[i] == '0' || ip[i] == '#') ++n;
        out.minInt = n;
    }
    for (QChar c : dp) if (c == '0' || c == '#') ++out.decimals;
    // Decimals up to the last '0' are required and later '#' places are optional: "0.0#" rounds to
    // two decimals but keeps at least one.
    int lastZero = dp.lastIndexOf('0');
    for (int i = 0; i <= lastZero; ++i) if (dp[i] == '0' || dp[i] == '#') ++out.minDec;
    return out;
}

// value = raw / 10^scale, exact; formatted with halves away from zero.
QString formatScaled(qint64 raw, int scale, const QString& pattern)
{
    const Pattern pat = parsePattern(pattern);
    const bool neg = raw < 0;
    // Negated in unsigned arithmetic: the smallest value has no positive counterpart.
    quint64 mag = neg ? quint64(0) - quint64(raw) : quint64(raw);
    if (pat.picture) {
        // Round to a whole number and pour the digits into the picture from the right.
        quint64 div = 1;
        for (int i = 0; i < scale; ++i) div *= 10;
        quint64 whole = mag / div;
        if ((mag % div) * 2 >= div && div > 1) ++whole;
        QString digits = QString::number(whole);
        int nslots = 0;
        for (QChar c : pattern) if (c == '0' || c == '#') ++nslots;
        // Exactly nslots digits remain, so digits[d++] below stays in range. With "00/00/0000",
        // 5032024 becomes "05032024" and then "05/03/2024".
        digits = digits.rightJustified(nslots, '0').right(nslots);
        QString out;
        int d = 0;
        for (QChar c : pattern) out += (c == '0' || c == '#') ? digits[d++] : c;
        return out;
    }
    // Round to the pattern's decimals, halves away from zero.
    int dec = pat.decimals;
    quint64 scaled = mag;
    // Going from scale 4 to two decimals divides by 100: raw 12345 (1.2345) leaves 45 and stays
    // 123, while 12350 leaves 50, exactly half, and goes up to 124.
    if (dec < scale) {
        quint64 div = 1;
        for (int i = 0; i < scale - dec; ++i) div *= 10;
        scaled = mag / div;
        if ((mag % div) * 2 >= div) ++scaled;
    } else {
        for (int i = scale; i < dec; ++i) scaled *= 10;
    }
    quint64 pow = 1;
    for (int i = 0; i < dec; ++i) pow *= 10;
    const quint64 whole = scaled / pow;
    const quint64 frac = scaled % pow;
    // A zero integer part starts out empty, so a pattern without a '0' before the point shows
    // ",5"; minInt puts the zeros back where the pattern requires them.
    QString ip = whole == 0 ? QString() : QString::number(whole);
    if (ip.size() < pat.minInt) ip = ip.rightJustified(pat.minInt, '0');
    if (pat.grouping && ip.size() > 3) {
        QString g;
        int n = 0;
        for (int i = ip.size() - 1; i >= 0; --i) {
            g.prepend(ip[i]);
            if (++n % 3 == 0 && i > 0) g.prepend('.');
        }
        ip = g;
    }
    // The left padding keeps the zeros that the integer lost: the fraction of 1.05 is 5 and must
    // read "05". Trailing zeros are then cut down to minDec.
    QString fp = dec > 0 ? QString::number(frac).rightJustified(dec, '0') : QString();
    while (fp.size() > pat.minDec && fp.endsWith('0')) fp.chop(1);
    QString out = ip;
    if (dec > 0 && (!fp.isEmpty() || pat.minDec > 0)) out += ',' + fp;
    else if (dec > 0 && fp.isEmpty()) out += ',';
    // Tests the rounded value, so -0.001 with two decimals shows "0,00" and not "-0,00".
    if (neg && scaled != 0) out.prepend('-');
    return out;
}

} // namespace

QString number(double value, const QString& pattern)
{
    if (!std::isfinite(value)) return QString();
    // Work on the decimal reading of the double (15 significant digits), so 2.675 is a half.
    const double clean = QString::number(value, 'g', 15).toDouble();
    // Below 1e8, eight decimals keep the integer under 1e16, well inside 64 bits; larger values
    // give up four decimals to leave room for their integer digits.
    const int scale = std::fabs(clean) >= 1e8 ? 4 : 8;
    QString s = QString::number(clean, 'f', scale);
    // Without its point the text is the value times 10^scale: "2.67500000" becomes 267500000,
    // which two decimals round to "2,68".
    s.remove('.');
    return formatScaled(s.toLongLong(), scale, pattern);
}

QString number(const Money& value, const QString& pattern)
{
    if (value.outOfRange()) return QStringLiteral("fora do limite");
    return formatScaled(value.raw(), 4, pattern);
}

QString money(const Money& value) { return number(value, QStringLiteral("###,##0.00")); }

QString pad(qint64 value, int width) { return QStringLiteral("%1").arg(value, width, 10, QChar('0')); }

QString datePicture(const QString& digits)
{
    if (digits.size() != 8) return digits;
    return digits.left(2) + '/' + digits.mid(2, 2) + '/' + digits.mid(4);
}

// Reads "1.234,56" as 1234.56. Blank text is a valid zero; refused text also returns 0, so only
// *ok tells the two apart.
double parseNumber(const QString& text, bool* ok)
{
    QString t = text.trimmed();
    if (t.isEmpty()) {
        if (ok) *ok = true;
        return 0;
    }
    bool neg = false;
    if (t.startsWith('-')) { neg = true; t = t.mid(1); }
    const int comma = t.indexOf(',');
    QString ip = comma >= 0 ? t.left(comma) : t;
    const QString fp = comma >= 0 ? t.mid(comma + 1) : QString();
    // A digit is needed on at least one side of the comma: ",5" and "5," pass, "," does not. A
    // second comma would end up in fp, hence the test there.
    bool good = !(ip.isEmpty() && fp.isEmpty()) && !fp.contains(',');
    if (ip.contains('.')) {
        const QStringList groups = ip.split('.');
        // Each group after the first needs exactly three digits, so "1.5" is refused instead of
        // being read as 15.
        for (int i = 0; i < groups.size(); ++i)
            if (groups[i].isEmpty() || (i > 0 && groups[i].size() != 3)) good = false;
        ip.remove('.');
    }
    // isDigit() also accepts digits of other scripts, so the code is limited to ASCII as well.
    for (QChar c : ip + fp) if (!c.isDigit() || c.unicode() > 127) good = false;
    if (!good) {
        if (ok) *ok = false;
        return 0;
    }
    const double v = QString(ip.isEmpty() ? QStringLiteral("0") : ip).append('.').append(fp.isEmpty() ? QStringLiteral("0") : fp).toDouble();
    if (ok) *ok = true;
    return neg ? -v : v;
}

QString stripChars(const QString& chars, const QString& text)
{
    QString out = text;
    for (QChar c : chars) out.remove(c, Qt::CaseSensitive);
    return out;
}

// Lays the text out without checking it: mid() past the end gives an empty text, so a short number
// still gets all its separators.
QString formatCpf(const QString& text)
{
    const QString t = stripChars(QStringLiteral(".,/-"), text);
    return t.mid(0, 3) + '.' + t.mid(3, 3) + '.' + t.mid(6, 3) + '-' + t.mid(9, 2);
}

QString formatCnpj(const QString& text)
{
    const QString t = stripChars(QStringLiteral(".,/-"), text);
    return t.mid(0, 2) + '.' + t.mid(2, 3) + '.' + t.mid(5, 3) + '/' + t.mid(8, 4) + '-' + t.mid(12, 2);
}

QString checkText(Check c)
{
    switch (c) {
    case Check::True: return QStringLiteral("True");
    case Check::False: return QStringLiteral("False");
    default: return QString();
    }
}

QString checkErrorMessage() { return QStringLiteral("O número informado contém caracteres inválidos."); }

namespace {
// Modulo 11 digit: remainders 0 and 1 give 0, others 11 minus the remainder. The CPF base
// 111444777 sums to 162, remainder 8, digit 3. weights must be at least as long as values.
int checkDigit(const QList<int>& values, const QList<int>& weights)
{
    int sum = 0;
    for (int i = 0; i < values.size(); ++i) sum += values[i] * weights[i];
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}
} // namespace

Check isValidCpf(const QString& text)
{
    // Texts shorter than nine characters end here, before the loop below indexes the first nine.
    if (text.size() < 11) {
        for (int i = 0; i < 9; ++i)
            if (i >= text.size() || !isAsciiDigit(text[i])) return Check::Error;
    }
    QList<int> d;
    for (int i = 0; i < 9; ++i) {
        if (!isAsciiDigit(text[i])) return Check::Error;
        d << text[i].unicode() - '0';
    }
    // Eleven equal digits pass the check digits but are no CPF.
    const QString digits = stripChars(QStringLiteral(".-"), text);
    if (digits.size() == 11 && digits.count(digits[0]) == 11) return Check::False;
    const int d1 = checkDigit(d, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    // The second digit is worked out over the base and the first digit together, so d1 has to be
    // appended before the next call.
    d << d1;
    const int d2 = checkDigit(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    const QString expected = QString::number(d1) + QString::number(d2);
    return text.right(2) == expected ? Check::True : Check::False;
}

Check isValidCnpj(const QString& text)
{
    QString base;
    QString check;
    const QString plain = stripChars(QStringLiteral("./-"), text.trimmed());
    auto isBaseChar = [](QChar c) { return isAsciiDigit(c) || (c.unicode() >= 'A' && c.unicode() <= 'Z'); };
    if (plain.size() == 14) {
        base = plain.left(12);
        check = plain.right(2);
    } else {
        if (text.size() < 8) return Check::Error;
        // Other separators, as in "12345678 0001 95", are read by position: eight characters in
        // front, and a tail of four, one separator and two check digits.
        base = text.left(8) + text.mid(text.size() - 7, 4);
        check = text.right(2);
    }
    if (base.size() != 12) return Check::Error;
    QList<int> v;
    for (QChar c : base) {
        if (!isBaseChar(c)) return Check::Error;
        // Letters count by their character code less 48, so 'A' is 17, while '0' to '9' keep their
        // own value. Lower case letters were refused above.
        v << c.unicode() - 48;
    }
    for (QChar c : check)
        if (!isAsciiDigit(c)) return Check::Error;
    // One character fourteen times (00.000.000/0000-00) passes the check digits but is no CNPJ.
    const QString all = base + check;
    if (all.count(all[0]) == all.size()) return Check::False;
    // Counted from the right, the weights run from 2 to 9 and then start again at 2.
    const int d1 = checkDigit(v, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    v << d1;
    const int d2 = checkDigit(v, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return check == QString::number(d1) + QString::number(d2) ? Check::True : Check::False;
}

// Swaps one character for one, so length and letter case are kept, unlike fold::folded().
// Characters outside the map, combining marks included, pass unchanged.
QString removeAccents(const QString& text)
{
    static const QHash<QChar, QChar> map = [] {
        QHash<QChar, QChar> m;
        auto add = [&m](const char* from, char to) {
            for (QChar c : QString::fromUtf8(from)) m.insert(c, QChar(to));
        };
        add("ÀÁÂÃÄÅ", 'A'); add("àáâãäå", 'a'); add("ÈÉÊË", 'E'); add("èéêë", 'e');
        add("ÌÍÎÏ", 'I'); add("ìíîï", 'i'); add("ÒÓÔÕÖ", 'O'); add("òóôõö", 'o');
        add("ÙÚÛÜ", 'U'); add("ùúûü", 'u'); add("Ç", 'C'); add("ç", 'c'); add("Ñ", 'N'); add("ñ", 'n');
        return m;
    }();
    QString out = text;
    for (QChar& c : out) {
        auto it = map.constFind(c);
        if (it != map.constEnd()) c = *it;
    }
    return out;
}

QString replaceText(const QString& text, const QString& find, const QString& replacement, int start, int count,
                    int compare)
{
    // An empty find would match at every position, and with a negative count the loop would not
    // end.
    if (find.isEmpty() || find == replacement) return text;
    const Qt::CaseSensitivity cs = compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString out = text;
    // start counts from 1, and values below 1 mean the beginning. The text before it is not
    // searched but stays in the result.
    qsizetype pos = qMax(0, start - 1);
    int done = 0;
    while (count < 0 || done < count) {
        const qsizetype at = out.indexOf(find, pos, cs);
        if (at < 0) break;
        out = out.left(at) + replacement + out.mid(at + find.size());
        // The search resumes after the inserted text, so replacing "a" with "aa" does not match
        // its own output again.
        pos = at + replacement.size();
        ++done;
    }
    return out;
}

QString monthName(int month)
{
    static const char* names[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                  "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    if (month < 1 || month > 12) return {};
    return QString::fromUtf8(names[month - 1]);
}

} // namespace fmt
