/*
 * Decides what a key press does to a field without touching the field: one function returns the
 * key to let through, the other the item and selection to show.
 */
#include "common/core/keyfilters.h"
#include "common/fold.h"

namespace keys {

int decimalKeyFilter(const QString& text, int keyAscii)
{
    if (keyAscii >= '0' && keyAscii <= '9') return keyAscii;
    if (keyAscii == kComma || keyAscii == kPoint) return text.contains(',') ? kNone : kComma;
    if (keyAscii == kBackspace) return keyAscii;
    return kNone;
}

TypeAhead comboTypeAhead(const QStringList& items, const QString& text, int caret, QChar typed)
{
    TypeAhead r;
    if (typed.isNull() || typed.unicode() == kEnter || typed.unicode() == kBackspace) return r;
    const QString prefix = text.left(caret) + typed;
    for (int i = 0; i < items.size(); ++i) {
        if (fold::startsWith(items[i], prefix)) {
            r.index = i;
            r.text = items[i];
            // With "Ca", caret 2 and "i" typed, the prefix is "Cai"; the item "Caixa" gives
            // selStart 3 and selLength 2.
            r.selStart = prefix.size();
            r.selLength = items[i].size() - prefix.size();
            return r;
        }
    }
    return r;
}

} // namespace keys
