// Registers the screens of every subsystem that is built (each provides <sub>/screens.h).
#include "app/screens.h"
#include "common/ui/screens.h"

#if __has_include("shell/screens.h")
#include "shell/screens.h"
#endif
#if __has_include("registries/screens.h")
#include "registries/screens.h"
#endif
#if __has_include("products/screens.h")
#include "products/screens.h"
#endif
#if __has_include("cash/screens.h")
#include "cash/screens.h"
#endif
#if __has_include("accounts/screens.h")
#include "accounts/screens.h"
#endif
#if __has_include("frontdesk/screens.h")
#include "frontdesk/screens.h"
#endif
#if __has_include("orders/screens.h")
#include "orders/screens.h"
#endif
#if __has_include("service/screens.h")
#include "service/screens.h"
#endif
#if __has_include("documents/screens.h")
#include "documents/screens.h"
#endif
#if __has_include("fleet/screens.h")
#include "fleet/screens.h"
#endif

QStringList notBuiltScreens()
{
    // Empty means that no screen is announced as still to be built; a name added here reaches the
    // ui only through the setNotBuilt call below.
    return {};
}

// Each call sits under the same __has_include test as its header above, so a subsystem whose
// header is absent drops out at compile time, include and call together. A new subsystem needs
// both guarded blocks: with the include alone its screens would stay unregistered.
void registerAllScreens()
{
    ui::setNotBuilt(notBuiltScreens());
#if __has_include("shell/screens.h")
    shell::registerScreens();
#endif
#if __has_include("registries/screens.h")
    registries::registerScreens();
#endif
#if __has_include("products/screens.h")
    products::registerScreens();
#endif
#if __has_include("cash/screens.h")
    cash::registerScreens();
#endif
#if __has_include("accounts/screens.h")
    // accounts includes cash/screens.h without a guard and registers kBusCaixa from it, so it does
    // not build without the cash header.
    accounts::registerScreens();
#endif
#if __has_include("frontdesk/screens.h")
    frontdesk::registerScreens();
#endif
#if __has_include("orders/screens.h")
    orders::registerScreens();
#endif
#if __has_include("service/screens.h")
    service::registerScreens();
#endif
#if __has_include("documents/screens.h")
    documents::registerScreens();
#endif
#if __has_include("fleet/screens.h")
    fleet::registerScreens();
#endif
}
