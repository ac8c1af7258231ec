#include "shell/screens.h"
#include "common/ui/screens.h"

namespace shell {

void registerMaintenanceScreens()
{
}

} // namespace shell
