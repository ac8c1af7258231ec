/*
 * Ties the employee, supplier, carrier and service screens to factories that build them on demand.
 * The lambdas capture nothing, so they hold no state between calls, and each call makes a new
 * window under the given parent.
 */
#include "registries/screens.h"
#include "common/ui/screens.h"
#include "registries/ui/forimpe.h"
#include "registries/ui/forne.h"
#include "registries/ui/salacad.h"
#include "registries/ui/servi.h"
#include "registries/ui/trans.h"

namespace registries {

void registerPeopleScreens()
{
    ui::registerScreen(screens::SALACAD, [](QWidget* p) { return new SALACAD(p); });
    ui::registerScreen(screens::FORNE, [](QWidget* p) { return new FORNE(p); });
    ui::registerScreen(screens::FORIMPE, [](QWidget* p) { return new FORIMPE(p); });
    ui::registerScreen(screens::TRANS, [](QWidget* p) { return new TRANS(p); });
    ui::registerScreen(screens::SERVI, [](QWidget* p) { return new SERVI(p); });
}

} // namespace registries
