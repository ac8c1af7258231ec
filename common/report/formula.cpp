/*
 * Turns selection formula text into a list of conditions and builds such text from plain values.
 * The parser walks the text once from left to right with a single position that its small readers
 * move forward, and it accepts the text whole or refuses it whole. The builders double quotes
 * inside values, which the parser and formulaValue undo, so a value with an apostrophe survives
 * the round trip.
 */
#include "common/report/formula.h"
#include "common/report/report.h"

#include <QDate>

namespace report {

namespace {

// A reader that fails may already have moved the position. That does no harm, because after a
// failed condition or a missing "and" parse gives up instead of trying another reading.
class Parser {
public:
    explicit Parser(const QString& t) : s(t) {}

    ParsedFormula parse()
    {
        ParsedFormula out;
        skipSpace();
        if (atEnd()) return out;  // no formula: every row
        for (;;) {
            Condition c;
            if (!condition(c)) return refuse();
            out.conditions << c;
            skipSpace();
            if (atEnd()) break;
            if (!keyword(QStringLiteral("and"))) return refuse();
        }
        return out;
    }

private:
    // Held by reference, so the text must outlive the parser; parseFormula creates and uses it
    // within one expression.
    const QString& s;
    int i = 0;

    ParsedFormula refuse() const
    {
        // Starts from a fresh result, so conditions read before the error are not handed out with
        // it.
        ParsedFormula r;
        r.ok = false;
        r.error = QStringLiteral("Fórmula de seleção não aceita: %1").arg(s.trimmed());
        return r;
    }
    bool atEnd() const { return i >= s.size(); }
    void skipSpace() { while (!atEnd() && s[i].isSpace()) ++i; }
    bool take(QChar c)
    {
        skipSpace();
        if (atEnd() || s[i] != c) return false;
        ++i;
        return true;
    }
    // A word followed by something that is not a letter or digit.
    bool keyword(const QString& w)
    {
        skipSpace();
        if (s.mid(i, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
        const int end = i + w.size();
        // Without this check "android" would pass as "and" followed by other text. The position
        // moves only on a full match.
        if (end < s.size() && (s[end].isLetterOrNumber() || s[end] == '_')) return false;
        i = end;
        return true;
    }
    QString identifier()
    {
        skipSpace();
        const int start = i;
        while (!atEnd() && (s[i].isLetterOrNumber() || s[i] == '_')) ++i;
        return s.mid(start, i - start);
    }
    bool integer(int& v)
    {
        skipSpace();
        // Stops after five digits, so toInt cannot overflow; a sixth digit is left over and makes
        // the next expected comma or bracket fail.
        const int start = i;
        while (!atEnd() && s[i].isDigit() && i - start < 5) ++i;
        if (i == start) return false;
        v = s.mid(start, i - start).toInt();
        return true;
    }
    bool op(QString& o)
    {
        skipSpace();
        // Two-character operators come first: with "<" ahead of "<=", the "=" would be left
        // standing where the value must begin.
        static const char* ops[] = {">=", "<=", "<>", "=", ">", "<"};
        for (const char* cand : ops) {
            const QString c = QString::fromLatin1(cand);
            if (s.mid(i, c.size()) == c) { i += c.size(); o = c; return true; }
        }
        return false;
    }
    bool condition(Condition& c)
    {
        if (!take('{')) return false;
        c.table = identifier();
        if (c.table.isEmpty() || !take('.')) return false;
        c.field = identifier();
        if (c.field.isEmpty() || !take('}')) return false;
        if (!op(c.op)) return false;
        skipSpace();
        if (!atEnd() && (s[i] == '\'' || s[i] == '"')) {
            const QChar q = s[i++];
            QString v;
            for (;;) {
                if (atEnd()) return false;  // unclosed literal
                if (s[i] == q) {
                    // A doubled quote is one quote of the value and a single one ends it: 'it''s'
                    // gives it's. The other kind of quote is ordinary text inside the literal.
                    if (i + 1 < s.size() && s[i + 1] == q) { v += q; i += 2; continue; }
                    ++i;
                    break;
                }
                v += s[i++];
            }
            c.value = v;
            return true;
        }
        if (keyword(QStringLiteral("Date"))) {
            int y = 0, m = 0, d = 0;
            if (!take('(') || !integer(y) || !take(',') || !integer(m) || !take(',') || !integer(d) || !take(')'))
                return false;
            const QDate date(y, m, d);
            // Refuses dates that fit the shape but not the calendar, such as Date(2021,2,30).
            if (!date.isValid()) return false;
            // ISO text pads month and day, so 2021,1,5 becomes 2021-01-05 and compares as text in
            // date order.
            c.value = date.toString(Qt::ISODate);
            c.isDate = true;
            return true;
        }
        return false;
    }
};

} // namespace

ParsedFormula parseFormula(const QString& text)
{
    return Parser(text).parse();
}

QString equalityFormula(const QString& table, const QString& field, const QString& value)
{
    QString literal = value;
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    // The three-argument arg fills all places in one pass, so a value that itself contains "%1" is
    // kept as typed.
    return QStringLiteral("{%1.%2} = '%3'").arg(table, field, literal);
}

QString namedFormula(const QString& name, const QString& value)
{
    QString literal = value;
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("%1 = '%2'").arg(name, literal);
}

QString dateRangeFormula(const QString& table, const QString& field, const QDate& from, const QDate& to)
{
    const auto date = [](const QDate& d) { return QStringLiteral("Date ( %1,%2,%3)").arg(d.year()).arg(d.month()).arg(d.day()); };
    return QStringLiteral("{%1.%2} >= %3 and  {%1.%2} <= %4").arg(table, field, date(from), date(to));
}

QString formulaValue(const QString& text, const QString& name)
{
    QString t = text.trimmed();
    if (!name.isEmpty() && t.startsWith(name, Qt::CaseInsensitive)) {
        const QString rest = t.mid(name.size()).trimmed();
        // The name is cut off only when "=" and an opening quote follow it; a plain text that
        // merely begins with the name stays whole.
        if (rest.startsWith('=') && rest.size() > 1 && (rest.mid(1).trimmed().startsWith('\'') || rest.mid(1).trimmed().startsWith('"')))
            t = rest.mid(1).trimmed();
    }
    if (t.size() >= 2 && ((t.front() == '\'' && t.back() == '\'') || (t.front() == '"' && t.back() == '"'))) {
        const QChar q = t.front();
        QString inner = t.mid(1, t.size() - 2);
        // With the outer quotes gone, doubled ones shrink to one: 'D''Ávila' gives D'Ávila.
        inner.replace(QString(2, q), QString(q));
        return inner;
    }
    // No quotes around it: the caller's text goes back as it came, blanks at the ends included.
    return text;
}

} // namespace report
