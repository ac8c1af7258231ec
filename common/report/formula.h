#pragma once
// Selection formulas of the two shapes the screens write, parsed into conditions whose values are
// bound, never pasted into SQL:
//   {CADA.CODIGO} = 'it''s'                                     (equality; quote doubled)
//   {DP.A5} >= Date ( 2021,1,5) and  {DP.A5} <= Date ( 2021,1,15) (date range)
// Several conditions may be joined by "and". Anything else is refused.

#include <QList>
#include <QString>
#include <QVariant>

namespace report {

struct Condition {
    QString table;   // as written inside the braces
    QString field;
    QString op;      // "=", ">=", "<=", ">", "<", "<>"
    QVariant value;  // text, or an ISO date text for Date ( y,m,d)
    bool isDate = false;
};

struct ParsedFormula {
    bool ok = true;
    QString error;   // Portuguese message when refused
    QList<Condition> conditions;
};

ParsedFormula parseFormula(const QString& text);

// A named formula value as screens hand it: "'Ótica Sol'", "NOME = 'Ótica Sol'" (the whole
// formula text, when name is "NOME") or plain text -> the text itself.
QString formulaValue(const QString& text, const QString& name = {});

} // namespace report
