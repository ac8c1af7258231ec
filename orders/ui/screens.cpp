#include "orders/screens.h"

#include "common/ui/screens.h"
#include "orders/ui/documentscreen.h"
#include "orders/ui/kitbus.h"
#include "orders/ui/kitcompo.h"
#include "orders/ui/kits.h"

namespace orders {

void registerScreens()
{
    ui::registerScreen(kOrderScreen, [](QWidget* p) { return new Pedido(p); });
    ui::registerScreen(kBudgetScreen, [](QWidget* p) { return new ORCA(p); });
    ui::registerScreen(kKitScreen, [](QWidget* p) { return new KITS(p); });
    ui::registerScreen(kKitSlotScreen, [](QWidget* p) { return new KITCOMPO(p); });
    // Opened by the order screen with its rate; by name it loads nowhere.
    ui::registerScreen(kKitLookUpScreen, [](QWidget* p) { return new KITBUS(p, QStringLiteral("0,00"), {}); });
}

} // namespace orders
