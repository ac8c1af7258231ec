#pragma once
// The logged user and the permission list (held for the main window; read by every screen).

#include <QString>
#include <QStringList>

namespace shell {

// Exact-text test of the permission list (letter case and accents count).
bool hasPermission(const QString& permission);
QString loggedUser();
QStringList permissions();
bool isLoggedIn();
void setSession(const QString& user, const QStringList& permissions);
void logout();

} // namespace shell
