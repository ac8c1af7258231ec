#include "orders/screens.h"

#include "common/ui/screens.h"
#include "orders/ui/documentscreen.h"
#include "orders/ui/pedi.h"
#include "orders/ui/tela.h"

namespace orders {

void registerScreens()
{
    ui::registerScreen(kOrderScreen, [](QWidget* p) { return new Pedido(p); });
    ui::registerScreen(kBudgetScreen, [](QWidget* p) { return new ORCA(p); });
    ui::registerScreen(kTagScreen, [](QWidget* p) { return new PEDI(p); });
    ui::registerScreen(kPurgeScreen, [](QWidget* p) { return new TELA(p); });
}

} // namespace orders
