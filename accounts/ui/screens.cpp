#include "accounts/screens.h"

namespace accounts {

void registerScreens() {}

} // namespace accounts
