#pragma once
// Users, their passwords and permission lines (table a1 of a5us.Mdb), and the login.
//
// A user is identified by the password alone. The file keeps a salted Argon2id hash of the
// password folded to one case (so the login ignores letter case), never the password itself.

#include "common/result.h"
#include "common/snapshot.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace shell {

inline const QString kSeparator = QStringLiteral("  ");
inline const QString kGranted = QStringLiteral("Sim");
inline const QString kDenied = QStringLiteral("Não");

struct PermissionLine {
    QString text;     // permission text or the separator "  "
    QString granted;  // "Sim" or "Não"
    bool operator==(const PermissionLine&) const = default;
};

// The three fixed lists of the users screen.
QList<PermissionLine> openingLines();   // every line "Não"
QList<PermissionLine> clearLines();     // every line "Não" (one separator more)
QList<PermissionLine> allGrantedLines();  // every line "Sim"
// Every permission text the program tests, granted or not on the users screen.
QStringList permissionVocabulary();

// Hash cost: the program uses the interactive limits; tests may lower them (useMinimalHashCost
// lowers the access texts' cost too).
void setPasswordHashLimits(unsigned long long opsLimit, size_t memLimit);
void useMinimalHashCost();
QString hashPassword(const QString& password);
// Checks a hash of either cost (each hash names its own), a password's or an access text's.
bool verifyPassword(const QString& hash, const QString& password);

// The bank accounts' access texts are hashed, folded like passwords, at their own cost.
struct HashLimits {
    unsigned long long opsLimit = 0;
    size_t memLimit = 0;
};
HashLimits accessTextHashLimits();
void setAccessTextHashLimits(HashLimits limits);
QString hashAccessText(const QString& text);
// Whether a stored access-text hash was made at another cost than the current one.
bool accessTextNeedsRehash(const QString& hash);
// An Argon2id digest (32 bytes, hex) of a text under a given salt (16 bytes), at the access texts'
// cost: a value a stored text can be found by, which costs a guesser as much as the hash. Empty on
// failure.
QString accessTextDigest(const QString& text, const QByteArray& salt);
// Names the access texts' current cost, so digests made at another one are told apart.
QString accessTextCostId();

// A login attempt: first logs the current user out, then looks the password up and, when found,
// sets the session. found=false with an empty error is "no such password".
struct LoginOutcome {
    bool found = false;
    QString error;  // the database could not be read: the message to show
    QString user;
    QStringList permissions;
};
LoginOutcome attemptLogin(const QString& password);

// Whether another user (a1 different from user) already has this password; nullopt with the
// message in *error when the file cannot be read.
std::optional<bool> passwordInUse(const QString& password, const QString& user, QString* error = nullptr);

// Whether a stored hash belongs to a user other than user (a password kept unchanged while the
// name was changed would otherwise give two users one password).
std::optional<bool> hashInUse(const QString& hash, const QString& user, QString* error = nullptr);

struct StoredUser {
    QString hash;  // empty when the user has no rows
    QList<PermissionLine> lines;
};
StoredUser loadUser(const QString& name, QString* error = nullptr);

// Replaces every row of the user by the given lines (lines with an empty text are skipped).
// password: a new password to hash; when empty, keptHash is stored (the user's own, unchanged).
db::Result saveUser(const QString& name, const QString& password, const QString& keptHash,
                    const QList<PermissionLine>& lines);
db::Result deleteUser(const QString& name);

// The user as the screen consulted it (every stored row: hash, permission text and grant), to
// compare a later save with. A user with no rows gives an empty snapshot.
db::Snapshot userSnapshot(const QString& name, const StoredUser& stored);
// saveUser over the user consulted: inside the write, the rows as stored now are compared with
// loaded (nullptr: a user not consulted, nothing to compare); changed meanwhile stops the save
// unless overwrite, deleted meanwhile always stops it.
db::WriteOutcome saveConsultedUser(const QString& name, const QString& password, const QString& keptHash,
                                   const QList<PermissionLine>& lines, const db::Snapshot* loaded, bool overwrite);
// deleteUser of the user consulted: nothing is deleted when its rows changed or went meanwhile.
db::WriteOutcome deleteConsultedUser(const QString& name, const db::Snapshot& loaded);
QStringList storedUserNames(QString* error = nullptr);
QStringList employeeNames(QString* error = nullptr);

// Whether the users file holds any user; nullopt when it cannot be read.
std::optional<bool> hasAnyUser(QString* error = nullptr);
// The first user gets every permission text of the program.
db::Result createFirstUser(const QString& name, const QString& password);

} // namespace shell
