/*
 * Ties screen names to functions that build the service screens, so that a screen can be opened by
 * name without its class being known to the opener. registerScreens covers most of them itself and
 * calls registerOrderScreens, registerPrintScreens and registerRepairedDocuments for the rest.
 * Each function given here receives the parent widget and returns a new screen.
 */
#include "service/screens.h"
#include "service/core/repairchecks.h"

#include "common/ui/screens.h"
#include "service/ui/agenda.h"
#include "service/ui/cartridges.h"
#include "service/ui/contr.h"
#include "service/ui/orderprints.h"
#include "service/ui/osemail.h"
#include "service/ui/sites.h"
#include "service/ui/tela.h"
#include "accounts/screens.h"
#include "products/screens.h"

namespace service {

void registerScreens()
{
    ui::registerScreen(kAgendaScreen, [](QWidget* p) { return new AGENDA(p); });
    ui::registerScreen(kHolidaysScreen, [](QWidget* p) { return new AGENDA2(p); });
    ui::registerScreen(kAgendaSearchScreen, [](QWidget* p) { return new AGENDA3(p); });
    ui::registerScreen(kSchedulingScreen, [](QWidget* p) { return new AGENDA4(p); });
    ui::registerScreen(kCartridgeEntryScreen, [](QWidget* p) { return new CARTUEN(p); });
    ui::registerScreen(kCartridgeControlScreen, [](QWidget* p) { return new cartu(p); });
    ui::registerScreen(kTicketScreen, [](QWidget* p) { return new TICKE(p); });
    ui::registerScreen(kContractScreen, [](QWidget* p) { return new contr(p); });
    ui::registerScreen(kContractSearchScreen, [](QWidget* p) { return new busc(p); });
    ui::registerScreen(kSupportCallsScreen, [](QWidget* p) { return new cadaten(p); });
    registerOrderScreens();
    registerPrintScreens();
    // The print menu opens this one by name, so the text must stay the same on both sides.
    ui::registerScreen(QStringLiteral("OSEMAIL"), [](QWidget* p) { return new OSEMAIL(p); });
    // This name and the next belong to other subsystems; taking their constants keeps both sides
    // on one spelling.
    ui::registerScreen(products::screens::sites, [](QWidget* p) { return new sites(p); });
    ui::registerScreen(QString::fromLatin1(accounts::kTela), [](QWidget* p) { return new TELA(p); });
    registerRepairedDocuments();
}

} // namespace service
