#include "orders/screens.h"

namespace orders {

void registerScreens() {}

} // namespace orders
