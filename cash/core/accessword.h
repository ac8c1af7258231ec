#pragma once
// The access word that guards the deletion of the whole cash book. Kept in otica.ini as a salted
// hash of the upper-cased word; while none is stored the installation's default applies.

#include <QString>

namespace cash {

// Whether the typed text, once upper-cased, is the access word. An empty text never is.
bool checkAccessWord(const QString& typed);
// Stores a new word (upper-cased, hashed). False when it could not be hashed.
bool setAccessWord(const QString& word);

// Changes the word: the current one must be right, the new one typed twice alike and not empty.
// The result's message says what was refused.
struct WordChange {
    bool ok = false;
    QString message;
};
WordChange changeAccessWord(const QString& current, const QString& word, const QString& repeated);

} // namespace cash
