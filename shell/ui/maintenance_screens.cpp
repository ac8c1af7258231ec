#include "shell/screens.h"
#include "common/ui/screens.h"
#include "shell/ui/repara.h"
#include "shell/ui/support.h"

namespace shell {

void registerMaintenanceScreens()
{
    ui::registerScreen(QStringLiteral("REPARA"), [](QWidget* parent) { return new REPARA(parent); });
    ui::registerScreen(QStringLiteral("msn"), [](QWidget* parent) { return new msn(parent); });
    ui::registerScreen(QStringLiteral("SUPORTE"), [](QWidget* parent) { return new msn(parent); });
}

} // namespace shell
