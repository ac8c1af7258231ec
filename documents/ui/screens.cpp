#include "documents/screens.h"

#include "common/ui/screens.h"
#include "documents/ui/nfser2.h"
#include "documents/ui/salario.h"

namespace documents {

void registerScreens()
{
    ui::registerScreen(QStringLiteral("nfser2"), [](QWidget* p) { return new nfser2(p); });
    ui::registerScreen(QStringLiteral("modnf"), [](QWidget* p) { return new modnf(p); });
    ui::registerScreen(QStringLiteral("salario"), [](QWidget* p) { return new salario(p); });
    ui::registerScreen(QStringLiteral("SALAEM"), [](QWidget* p) { return new SALAEM(p); });
}

} // namespace documents
