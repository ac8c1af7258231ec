/*
 * Ties the screen names of this module to functions that build the matching windows. Registering
 * creates no window; a lambda does so when it is called, with the given widget as parent.
 */
#include "frontdesk/screens.h"
#include "frontdesk/core/repairchecks.h"
#include "common/ui/screens.h"
#include "frontdesk/ui/atendimento.h"
#include "frontdesk/ui/consi.h"
#include "frontdesk/ui/osfe.h"
#include "frontdesk/ui/vendaimpe.h"
#include "frontdesk/ui/prod.h"
#include "frontdesk/ui/vendapg.h"
#include "frontdesk/ui/vendas.h"
#include "frontdesk/ui/vendatodas.h"

namespace frontdesk {

void registerScreens()
{
    ui::registerScreen(kSaleScreen, [](QWidget* p) { return new VENDAS(p); });
    // The counter sale hands its sale over as a value; opened from elsewhere it has none.
    ui::registerScreen(kSalePrintScreen, [](QWidget* p) {
        // VENDAIMPE keeps its own copy, so the sale is fixed at the moment the print window is
        // made. A null p and a parent of another class both give null here.
        const auto* sale = qobject_cast<VENDAS*>(p);
        return new VENDAIMPE(sale ? sale->salePrint() : SalePrint{}, p);
    });
    ui::registerScreen(kPaymentFormScreen, [](QWidget* p) { return new VENDAPG(p); });
    ui::registerScreen(kSalesMovementScreen, [](QWidget* p) { return new VENDAtodas(p); });
    ui::registerScreen(kSalesRankingScreen, [](QWidget* p) { return new Prod(p); });
    ui::registerScreen(kOpticalScreen, [](QWidget* p) { return new Atendimento(p); });
    ui::registerScreen(kOpticalHistoryScreen, [](QWidget* p) { return new atehisto(p); });
    ui::registerScreen(kConsignmentScreen, [](QWidget* p) { return new CONSI(p); });
    ui::registerScreen(kConsignmentSearchScreen, [](QWidget* p) { return new pesconsi(p); });
    ui::registerScreen(kConsignmentPrintScreen, [](QWidget* p) { return new IMPEPEDc(p); });
    ui::registerScreen(kToolingScreen, [](QWidget* p) { return new OSFE(p); });
    registerRepairedDocuments();
}

} // namespace frontdesk
