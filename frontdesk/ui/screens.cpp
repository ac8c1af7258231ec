#include "frontdesk/screens.h"
#include "common/ui/screens.h"
#include "frontdesk/ui/vendapg.h"
#include "frontdesk/ui/vendas.h"

namespace frontdesk {

void registerScreens()
{
    ui::registerScreen(kSaleScreen, [](QWidget* p) { return new VENDAS(p); });
    ui::registerScreen(kPaymentFormScreen, [](QWidget* p) { return new VENDAPG(p); });
}

} // namespace frontdesk
