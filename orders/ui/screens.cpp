#include "orders/screens.h"

#include "common/ui/screens.h"
#include "orders/ui/documentscreen.h"
#include "orders/ui/impoki.h"
#include "orders/ui/kitabe.h"
#include "orders/ui/kitpe.h"

namespace orders {

void registerScreens()
{
    ui::registerScreen(kOrderScreen, [](QWidget* p) { return new Pedido(p); });
    ui::registerScreen(kBudgetScreen, [](QWidget* p) { return new ORCA(p); });
    ui::registerScreen(kPriceImportScreen, [](QWidget* p) { return new IMPOKI(p); });
    ui::registerScreen(kPriceBaseSearchScreen, [](QWidget* p) { return new kitpe(p); });
    ui::registerScreen(kPriceTableScreen, [](QWidget* p) { return new KITABE(p); });
}

} // namespace orders
