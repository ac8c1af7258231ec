/*
 * Converts and checks texts, and builds SQL with bound values. The date routines share one path:
 * expandShortYear adds the century and hands over to normalizeDate, which compareDates also uses
 * to read both sides. Those functions keep no state between calls; SqlBuilder does, growing its
 * statements and value lists with each accepted condition until clear() is called.
 */
#include "common/core/helpers.h"

#include "common/money.h"
#include "common/dates.h"
#include "common/format.h"

#include <QRegularExpression>
#include <QUrl>

namespace helpers {

QString formatMoney(const QString& text)
{
    const auto m = Money::parse(text.trimmed());
    // Blank is tested apart from the parse, so an empty field stays empty whatever the parse makes
    // of it.
    if (!m || text.trimmed().isEmpty()) return text;
    return m->format(QStringLiteral("#,##0.00"));
}

QString weekdayName(const QDate& date)
{
    static const char* names[] = {"SEGUNDA", "TERÇA", "QUARTA", "QUINTA", "SEXTA", "SÁBADO", "DOMINGO"};
    if (!date.isValid()) return {};
    // Qt numbers the days from 1 for Monday to 7 for Sunday, so Sunday reads names[6]. An invalid
    // date has day 0 and would index -1, hence the check above.
    return QString::fromUtf8(names[date.dayOfWeek() - 1]);
}

QString replaceWithAcute(const QString& text, const QString& find)
{
    if (find.size() != 1) return text;
    QString out = text;
    for (QChar& c : out)
        if (QString(c).compare(find, Qt::CaseInsensitive) == 0) c = QChar(0x00B4);
    return out;
}

QString normalizeDate(const QString& text)
{
    // Only "dd/MM/yyyy" with ASCII digits in every place: Qt would also read a sign in the year.
    const QString t = text.trimmed();
    static const QRegularExpression eight(QStringLiteral("^[0-9]{8}$"));
    // Eight bare digits get their slashes first; other text must already be in display form.
    const QDate d = dates::fromDisplay(eight.match(t).hasMatch() ? fmt::datePicture(t) : t);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString expandShortYear(const QString& text)
{
    QString t = text.trimmed();
    static const QRegularExpression six(QStringLiteral("^\\d{6}$"));
    if (six.match(t).hasMatch()) {
        // "150351" has yy 51 and becomes "15031951", while "150350" becomes "15032050". Text that
        // is not six digits passes through unchanged.
        const int yy = t.mid(4, 2).toInt();
        t = t.left(4) + (yy > 50 ? QStringLiteral("19") : QStringLiteral("20")) + t.mid(4, 2);
    }
    return normalizeDate(t);
}

int compareDates(const QString& first, const QString& second, int direction)
{
    const QString a = first.trimmed(), b = second.trimmed();
    // A positive span means that the first date comes before the second: 01/03/2024 against
    // 05/03/2024 gives 4, so direction 5 returns -1 and direction 6 returns 1. Two empty texts, or
    // a date that cannot be read, count as equal.
    qint64 span = 0;
    if (a.isEmpty() && !b.isEmpty()) span = 1;
    else if (!a.isEmpty() && b.isEmpty()) span = -1;
    else if (!a.isEmpty()) {
        const QDate da = QDate::fromString(normalizeDate(a), QStringLiteral("dd/MM/yyyy"));
        const QDate db = QDate::fromString(normalizeDate(b), QStringLiteral("dd/MM/yyyy"));
        span = da.isValid() && db.isValid() ? da.daysTo(db) : 0;
    }
    const int sign = span > 0 ? 1 : span < 0 ? -1 : 0;
    if (direction == 6) return sign;
    if (direction == 5) return -sign;
    return 0;
}

int emptyStub()
{
    return 0;
}

DocNotice checkCpfCnpj(const QString& text, QChar kind)
{
    // The check digits are fmt's (the one CPF and CNPJ check of the program); this routine only
    // chooses the field's notice.
    DocNotice n;
    if (text.trimmed().isEmpty()) return n;
    const QString plain = fmt::stripChars(QStringLiteral(" ./-"), text);
    const bool cpf = plain.size() == 11;
    // The length alone decides the check: 11 digits for a CPF, 14 for a CNPJ, and another length
    // is an error with the CNPJ notice. The field's kind matters only once the digits are right,
    // and a kind other than C or J accepts both.
    const fmt::Check c = cpf ? fmt::isValidCpf(plain) : plain.size() == 14 ? fmt::isValidCnpj(plain) : fmt::Check::Error;
    n.title = QStringLiteral("Atenção");
    if (c == fmt::Check::Error) {
        n.text = QStringLiteral("O CNPJ não foi digitado corretamente.");
    } else if (c == fmt::Check::False) {
        n.warning = true;
        n.text = cpf ? QStringLiteral("O CPF digitado não está correto.")
                     : QStringLiteral("O CNPJ digitado não está correto. Digite novamente");
    } else if (cpf && kind.toUpper() == QLatin1Char('J')) {
        n.text = QStringLiteral("Neste campo é permitido somente número do CNPJ");
    } else if (!cpf && kind.toUpper() == QLatin1Char('C')) {
        n.text = QStringLiteral("Neste campo é permitido somente o número do CPF");
    }
    if (n.text.isEmpty()) n.title.clear();
    return n;
}

QString mailToLink(const QString& address, const QString& subject, const QString& body)
{
    QString link = address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) ? address
                                                                                      : QStringLiteral("mailto:") + address;
    // Encoding keeps a "&" or "?" inside the subject from being read as the start of another
    // parameter.
    if (!subject.isEmpty()) link += QStringLiteral("?subject=") + QString::fromUtf8(QUrl::toPercentEncoding(subject));
    if (!body.isEmpty())
        link += (subject.isEmpty() ? QStringLiteral("?") : QStringLiteral("&")) + QStringLiteral("body=")
                + QString::fromUtf8(QUrl::toPercentEncoding(body));
    return link;
}

// Names cannot be bound as values and go into the statement text, so quotes, blanks and a leading
// digit are refused.
bool SqlBuilder::plainName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

QString SqlBuilder::conditionText(const Condition& c)
{
    return QStringLiteral("\"%1\" %2 ?").arg(c.field, c.op.toUpper());
}

bool SqlBuilder::addSqlCondition(const Condition& condition, const QString& table, bool alsoSecond,
                                 const Condition& second)
{
    static const QStringList ops {"=", "<>", "<", "<=", ">", ">=", "LIKE"};
    const auto good = [&](const Condition& c) { return plainName(c.field) && ops.contains(c.op.toUpper()); };
    // Both conditions are checked before anything is changed, so a refusal leaves the builder as
    // it was.
    if (!good(condition) || (alsoSecond && !good(second))) return false;
    // An empty statement marks the first call, the only one that checks and uses the table; later
    // calls ignore that argument. Adding A = 1 and then B > 2 on table T gives select * from "T"
    // where "A" = ? and "B" > ?, with params 1, 2.
    if (builtSql.isEmpty()) {
        if (!plainName(table)) return false;
        builtSql = QStringLiteral("select * from \"%1\" where %2").arg(table, conditionText(condition));
        params = {condition.value};
        if (alsoSecond) {
            builtSql2 = conditionText(second);
            params2 = {second.value};
        }
        return true;
    }
    builtSql += QStringLiteral(" and ") + conditionText(condition);
    params << condition.value;
    if (alsoSecond) {
        // The second chain may start on a later call, so the " and " depends on its own text.
        builtSql2 += (builtSql2.isEmpty() ? QString() : QStringLiteral(" and ")) + conditionText(second);
        params2 << second.value;
    }
    return true;
}

} // namespace helpers
