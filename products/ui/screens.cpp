#include "products/screens.h"
#include "common/ui/screens.h"

namespace products {

void registerScreens()
{
}

} // namespace products
