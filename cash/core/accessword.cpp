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
    // The settings file may be read-only: the word counts as changed only once it reads back.
    return datafolder::setting(kSettingKey) == hash;
}

WordChange changeAccessWord(const QString& current, const QString& word, const QString& repeated)
{
    if (!checkAccessWord(current)) return {false, QStringLiteral("Senha não confere.")};
    if (word.isEmpty()) return {false, QStringLiteral("A nova senha não pode ficar em branco.")};
    if (word.toUpper() != repeated.toUpper()) return {false, QStringLiteral("As senhas digitadas não conferem.")};
    if (!setAccessWord(word)) return {false, QStringLiteral("Operação não realizada.")};
    return {true, QStringLiteral("Senha alterada.")};
}

} // namespace cash
