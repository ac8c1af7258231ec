/*
 * Folds text so that letter case and accents stop counting, one code point at a time. folded()
 * sends each code point through codePoint() and rebuilds the text; the comparisons at the end fold
 * both sides and then compare plainly. codePoint() answers ASCII by arithmetic, code points below
 * kTableEnd from a table that computed() fills on first use, and the rest by case folding alone.
 */
#include "common/fold.h"

#include <QChar>
#include <array>
#include <memory>

namespace fold {

namespace {

// Below this the table answers; past it (other scripts, symbols) only the case is folded.
constexpr char32_t kTableEnd = 0x2000;

char32_t computed(char32_t c)
{
    if (QChar::category(c) == QChar::Mark_NonSpacing) return 0;
    char32_t f = QChar::toCaseFolded(c);
    // A canonical decomposition starts with the base letter ("Ǘ" -> "Ü" + acute -> "U" + ...).
    for (int guard = 0; guard < 4 && QChar::decompositionTag(f) == QChar::Canonical; ++guard) {
        const QString d = QChar::decomposition(f);
        if (d.isEmpty()) break;
        const char32_t base = d.at(0).isHighSurrogate() && d.size() > 1 ? QChar::surrogateToUcs4(d.at(0), d.at(1))
                                                                        : char32_t(d.at(0).unicode());
        if (base == f) break;
        f = base;
    }
    return QChar::toCaseFolded(f);
}

const std::array<char32_t, kTableEnd>& table()
{
    // Filled once, on the first call; C++ makes other threads wait while a function's static is
    // being initialised. Afterwards the array is only read.
    static const std::unique_ptr<std::array<char32_t, kTableEnd>> t = [] {
        auto a = std::make_unique<std::array<char32_t, kTableEnd>>();
        for (char32_t c = 0; c < kTableEnd; ++c) (*a)[c] = computed(c);
        return a;
    }();
    return *t;
}

} // namespace

char32_t codePoint(char32_t c)
{
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c < kTableEnd) return table()[c];
    return QChar::toCaseFolded(c);
}

QString folded(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(text.at(i), text.at(++i));
        const char32_t f = codePoint(c);
        // Zero marks a combining mark, so "e" followed by U+0301 folds to "e", as the single "é"
        // does. U+0000 also folds to zero and is dropped.
        if (!f) continue;
        if (QChar::requiresSurrogates(f)) {
            out += QChar(QChar::highSurrogate(f));
            out += QChar(QChar::lowSurrogate(f));
        } else {
            out += QChar(char16_t(f));
        }
    }
    return out;
}

bool same(const QString& a, const QString& b) { return folded(a) == folded(b); }
bool startsWith(const QString& text, const QString& prefix) { return folded(text).startsWith(folded(prefix)); }
bool contains(const QString& text, const QString& part) { return folded(text).contains(folded(part)); }
int compare(const QString& a, const QString& b) { return QString::compare(folded(a), folded(b), Qt::CaseSensitive); }

} // namespace fold
