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
    ui::registerScreen(QStringLiteral("SALACAD"), [](QWidget* p) { return new SALACAD(p); });
    ui::registerScreen(QStringLiteral("FORNE"), [](QWidget* p) { return new FORNE(p); });
    ui::registerScreen(QStringLiteral("FORIMPE"), [](QWidget* p) { return new FORIMPE(p); });
    ui::registerScreen(QStringLiteral("TRANS"), [](QWidget* p) { return new TRANS(p); });
    ui::registerScreen(QStringLiteral("SERVI"), [](QWidget* p) { return new SERVI(p); });
}

} // namespace registries
