/*
 * Converts dates between screen text, stored ISO text and QDate. Text that cannot be read becomes
 * a null QDate and a null QDate becomes empty text, so a bad value passes through chained
 * conversions without an error. Parsing rests on fromDisplay and fromIso, and formatting on one
 * shared helper. Today's date comes from currentDate, which a date shared by the whole program can
 * override for tests.
 */
#include "common/dates.h"

namespace dates {

namespace {
QDate g_testDate;

// Grids and reports format dates by the thousand: the years of four digits by hand, since
// QDate::toString goes through the calendar and a formatted print each time.
QString formatted(const QDate& d, bool display)
{
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    // Other years do not fit the four digits of the buffer below, so Qt formats them.
    if (y < 1 || y > 9999) return display ? d.toString(QString::fromLatin1(kDisplay)) : d.toString(Qt::ISODate);
    const auto two = [](char16_t* at, int v) {
        at[0] = char16_t(u'0' + v / 10);
        at[1] = char16_t(u'0' + v % 10);
    };
    char16_t out[10];
    // The year follows "dd/MM/" on screen and leads in ISO: 5 March 2024 fills "05/03/2024" or
    // "2024-03-05".
    char16_t* year = out + (display ? 6 : 0);
    two(year, y / 100);
    two(year + 2, y % 100);
    if (display) {
        two(out, day);
        out[2] = out[5] = u'/';
        two(out + 3, m);
    } else {
        out[4] = out[7] = u'-';
        two(out + 5, m);
        two(out + 8, day);
    }
    // The buffer has no terminator, so the length must be given.
    return QString(reinterpret_cast<const QChar*>(out), 10);
}

bool allDigits(const QString& s)
{
    // isDigit also accepts digits of other scripts, hence the ASCII limit; an empty text passes.
    for (QChar c : s)
        if (!c.isDigit() || c.unicode() > 127) return false;
    return true;
}
} // namespace

QDate fromDisplay(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() != 10) return {};
    // Qt reads a sign in the year ("01/01/-001"); no shop date has one.
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (t[i].unicode() < '0' || t[i].unicode() > '9') return {};
    // The separators are checked only here, as are impossible days such as 31/02/2024, which give
    // a null date.
    return QDate::fromString(t, QString::fromLatin1(kDisplay));
}

QString toDisplay(const QDate& d) { return d.isValid() ? formatted(d, true) : QString(); }
QString toIso(const QDate& d) { return d.isValid() ? formatted(d, false) : QString(); }
QDate fromIso(const QString& iso)
{
    if (iso.startsWith('-') || iso.startsWith('+')) return {};
    // Stored dates are read by the hundred thousand in reports: the common shape parsed by hand.
    if (iso.size() >= 10 && iso[4] == u'-' && iso[7] == u'-' && (iso.size() == 10 || iso[10] == u'T' || iso[10] == u' ')) {
        int v[8];
        // Positions of the digits in "YYYY-MM-DD", skipping the dashes at 4 and 7.
        const int at[8] = {0, 1, 2, 3, 5, 6, 8, 9};
        bool digits = true;
        for (int i = 0; i < 8 && digits; ++i) {
            const char16_t c = iso[at[i]].unicode();
            digits = c >= u'0' && c <= u'9';
            v[i] = c - u'0';
        }
        if (digits)
            return QDate(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]);
    }
    // Other shapes are left to Qt, without whatever follows the tenth character.
    return QDate::fromString(iso.left(10), Qt::ISODate);
}
QString isoToDisplay(const QString& iso) { return toDisplay(fromIso(iso)); }
QString displayToIso(const QString& text) { return toIso(fromDisplay(text)); }
QString today() { return toDisplay(currentDate()); }

QDate currentDate() { return g_testDate.isValid() ? g_testDate : QDate::currentDate(); }
QDateTime currentDateTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    return g_testDate.isValid() ? QDateTime(g_testDate, now.time()) : now;
}
void setCurrentDateForTesting(const QDate& d) { g_testDate = d; }

QDate fromVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString s = v.toString();
    // ISO is tried first; screen text fails there because its fifth character is a digit, not a
    // separator.
    QDate d = fromIso(s);
    if (!d.isValid()) d = fromDisplay(s);
    return d;
}

QString formatTypedDate(const QString& value)
{
    if (value.isEmpty()) return {};
    // "05032024" becomes "05/03/2024"; the characters are not checked to be digits here.
    if (value.size() == 8) return value.left(2) + '/' + value.mid(2, 2) + '/' + value.mid(4);
    if (value.size() == 10) return value;
    return {};
}

QDate toSqlDate(const QString& text)
{
    if (text.isEmpty()) return currentDate();
    if (text.size() == 8) {
        if (!allDigits(text)) return {};
        return fromDisplay(formatTypedDate(text));
    }
    if (text.size() == 10) return fromDisplay(text);
    return {};
}

// The null keeps a text type, so the statement stores NULL rather than an empty text.
QVariant bind(const QDate& d) { return d.isValid() ? QVariant(toIso(d)) : QVariant(QMetaType(QMetaType::QString)); }

} // namespace dates
