/*
 * Ties three screen names to factories that build the widget under the given parent; msn and
 * SUPORTE both produce an msn.
 */
#include "shell/screens.h"
#include "common/ui/screens.h"
#include "shell/ui/repara.h"
#include "shell/ui/support.h"

namespace shell {

void registerMaintenanceScreens()
{
    ui::registerScreen(screens::REPARA, [](QWidget* parent) { return new REPARA(parent); });
    ui::registerScreen(screens::msn, [](QWidget* parent) { return new msn(parent); });
    ui::registerScreen(screens::SUPORTE, [](QWidget* parent) { return new msn(parent); });
}

} // namespace shell
