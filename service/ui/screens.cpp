#include "service/screens.h"

#include "common/ui/screens.h"

namespace service {

void registerScreens()
{
}

} // namespace service
