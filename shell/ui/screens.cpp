#include "shell/screens.h"
#include "common/ui/screens.h"

namespace shell {

void registerScreens()
{
    registerMaintenanceScreens();
}

} // namespace shell
