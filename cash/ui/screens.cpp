#include "cash/screens.h"

#include "common/ui/screens.h"

namespace cash {

void registerScreens()
{
}

} // namespace cash
