#pragma once
// The key rules of money fields and combo type-ahead, as plain functions (the widgets' event
// filters in common/ui/fields call them).

#include <QString>
#include <QStringList>

namespace keys {

constexpr int kEnter = 13, kBackspace = 8, kComma = 44, kPoint = 46, kNone = 0;

// Money and percentage fields: a digit passes; "." or "," becomes "," unless text already holds
// a comma (then 0); Backspace passes; every other key becomes 0.
int decimalKeyFilter(const QString& text, int keyAscii);

// Type-ahead of a combo: the prefix (text up to the caret plus the typed character) is looked
// up without regard to case; the first item that begins with it is returned (index -1: none).
struct TypeAhead {
    int index = -1;
    QString text;       // the item's text
    int selStart = 0;   // caret after the typed prefix
    int selLength = 0;  // the rest of the item is selected
};
TypeAhead comboTypeAhead(const QStringList& items, const QString& text, int caret, QChar typed);

} // namespace keys
