#pragma once
#include <QStringList>

// Registers the screens of every subsystem that is built, and names the ones still to be built.
void registerAllScreens();

// Screens that a menu or a screen opens but that no subsystem registers yet; opening one says
// "Esta tela ainda não está disponível.". Whoever builds one of them takes it out of this list.
QStringList notBuiltScreens();
