#pragma once
// The one folding of names and typed codes: letter case and accents do not count ("CLINICA"
// finds "CLÍNICA", "ção" = "CAO"). The FOLD collation and our LIKE (common/db) fold through it,
// and so does every look-up made in memory (type-ahead, a name compared with the one loaded).

#include <QString>

namespace fold {

// One code point folded: its letter case folded, an accented letter as its plain letter;
// 0 for a combining mark, which a folded text drops.
char32_t codePoint(char32_t c);
// The text folded, code point by code point.
QString folded(const QString& text);

// Comparisons made on folded texts.
bool same(const QString& a, const QString& b);
bool startsWith(const QString& text, const QString& prefix);
bool contains(const QString& text, const QString& part);
// The order of two texts as the FOLD collation sorts them (<0, 0, >0).
int compare(const QString& a, const QString& b);

} // namespace fold
