/*
 * Registers the registry screens, the people group before the customer group.
 */
#include "registries/screens.h"

namespace registries {

void registerScreens()
{
    registerPeopleScreens();
    registerCustomerScreens();
}

} // namespace registries
