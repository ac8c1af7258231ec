#include "service/screens.h"
#include "service/ui/abreos.h"
#include "service/ui/fechaos.h"

#include "common/ui/screens.h"

namespace service {

void registerOrderScreens()
{
    ui::registerScreen(QStringLiteral("Abreos"), [](QWidget* p) { return new Abreos(p); });
    ui::registerScreen(QStringLiteral("Fechaos"), [](QWidget* p) { return new Fechaos(p); });
    // Opened by Abreos with its customer and serial; on its own it lists the orders of neither.
    ui::registerScreen(QStringLiteral("bus2"), [](QWidget* p) { return new bus2(QString(), QString(), p); });
}

} // namespace service
