#include "frontdesk/screens.h"
#include "common/ui/screens.h"
#include "frontdesk/ui/atendimento.h"
#include "frontdesk/ui/vendapg.h"
#include "frontdesk/ui/vendas.h"

namespace frontdesk {

void registerScreens()
{
    ui::registerScreen(kSaleScreen, [](QWidget* p) { return new VENDAS(p); });
    ui::registerScreen(kPaymentFormScreen, [](QWidget* p) { return new VENDAPG(p); });
    ui::registerScreen(kOpticalScreen, [](QWidget* p) { return new Atendimento(p); });
    ui::registerScreen(kOpticalHistoryScreen, [](QWidget* p) { return new atehisto(p); });
}

} // namespace frontdesk
