/*
 * Gives the screen registry a name and a factory for each screen of the orders module. Registering
 * builds no widget: a factory runs when its screen is asked for by name, and makes a new one under
 * the parent it receives. A screen can therefore be opened without its class being known, but
 * registerScreens has to run before the first such request.
 */
#include "orders/screens.h"
#include "orders/core/repairchecks.h"

#include "common/ui/screens.h"
#include "orders/ui/buspedi.h"
#include "orders/ui/documentscreen.h"
#include "orders/ui/pedi.h"
#include "orders/ui/impeped.h"
#include "orders/ui/plani.h"
#include "orders/ui/kitbus.h"
#include "orders/ui/kitcompo.h"
#include "orders/ui/kits.h"
#include "orders/ui/kitorca.h"
#include "orders/ui/impoki.h"
#include "orders/ui/kitabe.h"
#include "orders/ui/kitpe.h"

namespace orders {

void registerScreens()
{
    ui::registerScreen(kOrderScreen, [](QWidget* p) { return new Pedido(p); });
    ui::registerScreen(kBudgetScreen, [](QWidget* p) { return new ORCA(p); });
    // The tag screen is filled by its opener through openFor; the factory alone leaves its number
    // and name empty.
    ui::registerScreen(kTagScreen, [](QWidget* p) { return new PEDI(p); });
    ui::registerScreen(QStringLiteral("IMPEPED"), [](QWidget* p) { return new IMPEPED(p); });
    ui::registerScreen(QStringLiteral("IMPEOR"), [](QWidget* p) { return new IMPEOR(p); });
    ui::registerScreen(QStringLiteral("lu"), [](QWidget* p) { return new lu(p); });
    ui::registerScreen(QStringLiteral("ormail"), [](QWidget* p) { return new ormail(p); });
    ui::registerScreen(kOrderSearchScreen, [](QWidget* p) { return new BusPedi(p); });
    ui::registerScreen(kBudgetSearchScreen, [](QWidget* p) { return new busorca(p); });
    ui::registerScreen(kFollowUpScreen, [](QWidget* p) { return new plani(p); });
    // plani::chosen casts what this factory returns to PLANIX, so a different class under this
    // name would make its double click do nothing.
    ui::registerScreen(kFollowUpPaymentScreen, [](QWidget* p) { return new PLANIX(p); });
    ui::registerScreen(kKitScreen, [](QWidget* p) { return new KITS(p); });
    ui::registerScreen(kKitSlotScreen, [](QWidget* p) { return new KITCOMPO(p); });
    // Opened by the order screen with its rate; by name it loads nowhere.
    ui::registerScreen(kKitLookUpScreen, [](QWidget* p) { return new KITBUS(p, QStringLiteral("0,00"), {}); });
    ui::registerScreen(kKitBudgetScreen, [](QWidget* p) { return new KITORCA(p); });
    ui::registerScreen(kPriceImportScreen, [](QWidget* p) { return new IMPOKI(p); });
    ui::registerScreen(kPriceBaseSearchScreen, [](QWidget* p) { return new kitpe(p); });
    ui::registerScreen(kPriceTableScreen, [](QWidget* p) { return new KITABE(p); });
    registerRepairedDocuments();
}

} // namespace orders
