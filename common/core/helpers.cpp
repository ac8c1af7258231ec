#include "common/core/helpers.h"

#include "common/money.h"

#include <QRegularExpression>
#include <QUrl>

namespace helpers {

QString formatMoney(const QString& text)
{
    const auto m = Money::parse(text.trimmed());
    if (!m || text.trimmed().isEmpty()) return text;
    return m->format(QStringLiteral("#,##0.00"));
}

QString weekdayName(const QDate& date)
{
    static const char* names[] = {"SEGUNDA", "TERÇA", "QUARTA", "QUINTA", "SEXTA", "SÁBADO", "DOMINGO"};
    if (!date.isValid()) return {};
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
    const QString t = text.trimmed();
    QDate d;
    static const QRegularExpression eight(QStringLiteral("^\\d{8}$"));
    if (eight.match(t).hasMatch()) d = QDate::fromString(t, QStringLiteral("ddMMyyyy"));
    else d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString expandShortYear(const QString& text)
{
    QString t = text.trimmed();
    static const QRegularExpression six(QStringLiteral("^\\d{6}$"));
    if (six.match(t).hasMatch()) {
        const int yy = t.mid(4, 2).toInt();
        t = t.left(4) + (yy > 50 ? QStringLiteral("19") : QStringLiteral("20")) + t.mid(4, 2);
    }
    return normalizeDate(t);
}

int compareDates(const QString& first, const QString& second, int direction)
{
    const QString a = first.trimmed(), b = second.trimmed();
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

namespace {

// Check digit over digits weighted from the right 2, 3, 4 ... (cycling back to 2 after 9 when
// cycle is set), or every digit weighted 2 when flat.
int checkDigit(const QList<int>& digits, bool cycle, bool flat, int& sum)
{
    sum = 0;
    int w = 2;
    for (int i = int(digits.size()) - 1; i >= 0; --i) {
        sum += digits[i] * (flat ? 2 : w);
        ++w;
        if (cycle && w > 9) w = 2;
    }
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

} // namespace

DocNotice checkCpfCnpj(const QString& text, QChar kind)
{
    DocNotice n;
    if (text.trimmed().isEmpty()) return n;
    QList<int> base;
    const QString head = text.left(qMax(0, int(text.size()) - 2));
    for (QChar c : head)
        if (c.isDigit()) base << c.digitValue();
    const int count = int(base.size());
    const bool cnpj = count == 12;
    int sum1 = 0, sum2 = 0;
    const int d1 = checkDigit(base, cnpj, false, sum1);
    QList<int> withFirst = base;
    withFirst << d1;
    const bool flat = count == 8 || count == 11;
    const int d2 = checkDigit(withFirst, cnpj, flat, sum2);
    if (sum1 == 0 || !(count == 8 || count == 9 || count == 11 || count == 12)) {
        n.text = QStringLiteral("O CNPJ não foi digitado corretamente.");
        n.title = QStringLiteral("Atenção");
        return n;
    }
    if (text.right(2) != QString::number(d1) + QString::number(d2)) {
        n.warning = true;
        n.title = QStringLiteral("Atenção");
        if (count == 9) n.text = QStringLiteral("O CPF digitado não está correto.");
        else if (count == 12) n.text = QStringLiteral("O CNPJ digitado não está correto. Digite novamente");
        else n.text = QStringLiteral("O número digitado não é válido para o uso do CNPJ/CPF.");
        return n;
    }
    const int total = count + 2;
    if (total == 11 && kind.toUpper() == QLatin1Char('J')) {
        n.text = QStringLiteral("Neste campo é permitido somente número do CNPJ");
        n.title = QStringLiteral("Atenção");
    } else if (total == 14 && kind.toUpper() == QLatin1Char('C')) {
        n.text = QStringLiteral("Neste campo é permitido somente o número do CPF");
        n.title = QStringLiteral("Atenção");
    }
    return n;
}

QString mailToLink(const QString& address, const QString& subject, const QString& body)
{
    QString link = address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) ? address
                                                                                      : QStringLiteral("mailto:") + address;
    if (!subject.isEmpty()) link += QStringLiteral("?subject=") + QString::fromUtf8(QUrl::toPercentEncoding(subject));
    if (!body.isEmpty())
        link += (subject.isEmpty() ? QStringLiteral("?") : QStringLiteral("&")) + QStringLiteral("body=")
                + QString::fromUtf8(QUrl::toPercentEncoding(body));
    return link;
}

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
    if (!good(condition) || (alsoSecond && !good(second))) return false;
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
        builtSql2 += (builtSql2.isEmpty() ? QString() : QStringLiteral(" and ")) + conditionText(second);
        params2 << second.value;
    }
    return true;
}

} // namespace helpers
