#include "service/screens.h"

#include "common/ui/screens.h"
#include "service/ui/agenda.h"

namespace service {

void registerScreens()
{
    ui::registerScreen(kAgendaScreen, [](QWidget* p) { return new AGENDA(p); });
    ui::registerScreen(kHolidaysScreen, [](QWidget* p) { return new AGENDA2(p); });
    ui::registerScreen(kAgendaSearchScreen, [](QWidget* p) { return new AGENDA3(p); });
    ui::registerScreen(kSchedulingScreen, [](QWidget* p) { return new AGENDA4(p); });
    registerOrderScreens();
}

} // namespace service
