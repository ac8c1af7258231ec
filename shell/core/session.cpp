/*
 * Keeps the login state in one process-wide Session that is replaced whole at login and logout, so
 * user and permissions change together.
 */
#include "shell/core/session.h"

namespace shell {

namespace {
struct Session {
    QString user;
    QStringList permissions;
    bool loggedIn = false;
};
Session& session()
{
    static Session s;
    return s;
}
} // namespace

bool hasPermission(const QString& permission) { return session().permissions.contains(permission, Qt::CaseSensitive); }
QString loggedUser() { return session().user; }
QStringList permissions() { return session().permissions; }
bool isLoggedIn() { return session().loggedIn; }

void setSession(const QString& user, const QStringList& permissions)
{
    session() = {user, permissions, true};
}

// An empty Session drops the permissions too, so hasPermission then denies every text.
void logout() { session() = {}; }

} // namespace shell
