#pragma once
// The screen registry: each subsystem's screens register a factory under the screen's name, and
// any screen opens another by name, so no screen library links another.
//
//   ui::registerScreen("FORNE", [](QWidget* parent) { return new registries::FORNE(parent); });
//   ui::openScreen("FORNE");            // modeless, or ui::openScreen("Cale", true) modal

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ui {

using ScreenFactory = std::function<QWidget*(QWidget* parent)>;

void registerScreen(const QString& name, ScreenFactory factory);
bool hasScreen(const QString& name);
QStringList screenNames();
// Creates the screen without showing it (a caller that fills fields before showing).
QWidget* createScreen(const QString& name, QWidget* parent = nullptr);
// Creates and shows it: modeless (deleted on close) or modal (exec'ed, then deleted).
// Returns the modeless screen, or nullptr for a modal one or an unknown name.
QWidget* openScreen(const QString& name, bool modal = false, QWidget* parent = nullptr);
// Shows a created screen the same way.
void showScreen(QWidget* screen, bool modal);

// Screens whose subsystem is not built yet: asking for one says "Esta tela ainda não está
// disponível." (the caller has already tested the user's permission) and opens nothing.
void setNotBuilt(const QStringList& names);
bool isNotBuilt(const QString& name);
QStringList notBuiltNames();
inline const char* kNotAvailable = "Esta tela ainda não está disponível.";
// Every name that createScreen, openScreen or hasScreen was asked for, so that a test can find a
// menu or screen that opens a name nobody registers.
QStringList requestedNames();

// Centres the screen once its layout has sized it (at its first show), as centerForm does.
void centreOnShow(QWidget* screen);
bool centresOnShow(const QWidget* screen);

// What the start-up says before the main window opens: each subsystem registers a check that
// gives its notice (work cut off midway waiting to be finished), or "" when there is nothing.
void registerStartNotice(std::function<QString()> notice);
QStringList startNotices();

} // namespace ui

#include <QDate>
namespace ui {
// The calendar as a service: the shell installs its calendar screen; any screen asks for a date.
// pickDate returns a null date when the user leaves without choosing; title is the calendar's
// caption when the screen gives one.
using DatePicker = std::function<QDate(const QDate& initial, QWidget* caller, const QString& title)>;
void setDatePicker(DatePicker picker);
QDate pickDate(const QDate& initial = {}, QWidget* caller = nullptr, const QString& title = {});
} // namespace ui
