#include "orders/screens.h"

#include "common/ui/screens.h"
#include "orders/ui/buspedi.h"
#include "orders/ui/documentscreen.h"
#include "orders/ui/plani.h"

namespace orders {

void registerScreens()
{
    ui::registerScreen(kOrderScreen, [](QWidget* p) { return new Pedido(p); });
    ui::registerScreen(kBudgetScreen, [](QWidget* p) { return new ORCA(p); });
    ui::registerScreen(kOrderSearchScreen, [](QWidget* p) { return new BusPedi(p); });
    ui::registerScreen(kBudgetSearchScreen, [](QWidget* p) { return new busorca(p); });
    ui::registerScreen(kFollowUpScreen, [](QWidget* p) { return new plani(p); });
    ui::registerScreen(kFollowUpPaymentScreen, [](QWidget* p) { return new PLANIX(p); });
}

} // namespace orders
