#include "cash/core/accessword.h"

#include "common/datafolder.h"
#include "shell/core/users.h"

namespace cash {

namespace {
const QString kSettingKey = QStringLiteral("caixa/senha");
// The word the installation comes with, until the shop sets its own.
const QString kDefaultWord = QStringLiteral("TIRELUMA");
} // namespace

bool checkAccessWord(const QString& typed)
{
    if (typed.isEmpty()) return false;
    const QString word = typed.toUpper();
    const QString hash = datafolder::setting(kSettingKey);
    if (hash.isEmpty()) return word == kDefaultWord;
    return shell::verifyPassword(hash, word);
}

bool setAccessWord(const QString& word)
{
    if (word.isEmpty()) return false;
    const QString hash = shell::hashPassword(word.toUpper());
    if (hash.isEmpty()) return false;
    datafolder::setSetting(kSettingKey, hash);
    return true;
}

} // namespace cash
