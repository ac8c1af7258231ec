#include "registries/screens.h"
#include "common/ui/screens.h"

namespace registries {

void registerCustomerScreens()
{
}

} // namespace registries
