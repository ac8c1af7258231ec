#pragma once
// General-purpose routines that new screens may use: text and value checks, a statement
// builder whose conditions carry bound values, and the mail link. The widget routines that go
// with them are in common/ui/helpers.h.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

class Money;

namespace helpers {

// The text as "#,##0.00" ("1234,5" -> "1.234,50"); a text that is no number comes back unchanged.
QString formatMoney(const QString& text);
// "DOMINGO" ... "SÁBADO".
QString weekdayName(const QDate& date);
// Every occurrence of the one-character find (any letter case) becomes the acute accent "´".
QString replaceWithAcute(const QString& text, const QString& find);
// A date typed as eight digits or dd/mm/yyyy, as "dd/MM/yyyy"; empty when it is no valid date.
QString normalizeDate(const QString& text);
// Six digits ddmmyy get their century (19yy above 50, else 20yy); the result is normalizeDate's.
QString expandShortYear(const QString& text);
// The sort order of two dates (dd/MM/yyyy text, either may be empty) for a custom grid sort:
// direction 5 ascending (empty first), 6 descending (empty last), other 0.
int compareDates(const QString& first, const QString& second, int direction);
int emptyStub();

// The check of a CPF or CNPJ typed in a field of kind 'C' (CPF) or 'J' (CNPJ): the notice to
// show, or an empty text when the number is right for the field (or blank).
struct DocNotice {
    QString text;
    bool warning = false;  // warning icon; otherwise the notice icon
    QString title;
};
DocNotice checkCpfCnpj(const QString& text, QChar kind);

// "mailto:" link: the prefix unless already there (any case), "?subject=", then "?" or "&"
// and "body="; subject and body are encoded for the link.
QString mailToLink(const QString& address, const QString& subject, const QString& body);

// Statement builder: the first condition starts "select * from <table> where ...", later ones
// are joined by " and ". Each condition is a field, an operator and a value that is bound, never
// pasted; table and field names must be plain names and operators one of = <> < <= > >= LIKE.
class SqlBuilder {
public:
    struct Condition {
        QString field;
        QString op;
        QVariant value;
    };
    // False (nothing added) when a name or operator is refused.
    bool addSqlCondition(const Condition& condition, const QString& table, bool alsoSecond = false,
                         const Condition& second = {});
    QString builtSql;          // the statement, with ? for each value
    QVariantList params;       // values of builtSql, in order
    QString builtSql2;         // the second conditions joined by " and "
    QVariantList params2;
    void clear() { *this = SqlBuilder(); }

private:
    static bool plainName(const QString& name);
    static QString conditionText(const Condition& c);
};

} // namespace helpers
