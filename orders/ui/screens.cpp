#include "orders/screens.h"

#include "common/ui/screens.h"
#include "orders/ui/documentscreen.h"
#include "orders/ui/kitorca.h"

namespace orders {

void registerScreens()
{
    ui::registerScreen(kOrderScreen, [](QWidget* p) { return new Pedido(p); });
    ui::registerScreen(kBudgetScreen, [](QWidget* p) { return new ORCA(p); });
    ui::registerScreen(kKitBudgetScreen, [](QWidget* p) { return new KITORCA(p); });
}

} // namespace orders
