#include "registries/screens.h"
#include "registries/ui/buscada.h"
#include "registries/ui/cadastro.h"
#include "registries/ui/impe.h"
#include "registries/ui/importa2.h"
#include "registries/ui/pescada.h"

#include "common/ui/screens.h"

namespace registries {

void registerCustomerScreens()
{
    ui::registerScreen(QStringLiteral("Cadastro"), [](QWidget* p) { return new Cadastro(p); });
    ui::registerScreen(QStringLiteral("BUSCADA"), [](QWidget* p) { return new BUSCADA(p); });
    ui::registerScreen(QStringLiteral("PESCADA"), [](QWidget* p) { return new PESCADA(p); });
    ui::registerScreen(QStringLiteral("Impe"), [](QWidget* p) { return new Impe(p); });
    ui::registerScreen(QStringLiteral("NAS"), [](QWidget* p) { return new NAS(p); });
    ui::registerScreen(QStringLiteral("importa2"), [](QWidget* p) { return new importa2(p); });
}

} // namespace registries
