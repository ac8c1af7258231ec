#pragma once
// Program-wide services of the shell's screens: ending the program, and opening a module
// screen once (a second request brings the open window to the front).

#include <QString>
#include <functional>

class QWidget;

namespace shell {

// Ends the program: every window closes and the event loop stops. Tests replace the ender.
void endProgram();
void setProgramEnder(std::function<void()> ender);

// Opens a registered screen modeless, or raises it when it is already open. A name not built
// yet says so and gives nullptr.
QWidget* openOnce(const QString& name);

} // namespace shell
