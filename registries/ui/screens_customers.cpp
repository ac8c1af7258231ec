/*
 * Ties each customer screen's identifier to a small factory. Registering builds no window: a
 * screen is created when its factory is called, with the parent passed in, and that parent, if
 * there is one, owns it under Qt's rules.
 */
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
    ui::registerScreen(screens::Cadastro, [](QWidget* p) { return new Cadastro(p); });
    ui::registerScreen(screens::BUSCADA, [](QWidget* p) { return new BUSCADA(p); });
    ui::registerScreen(screens::PESCADA, [](QWidget* p) { return new PESCADA(p); });
    ui::registerScreen(screens::Impe, [](QWidget* p) { return new Impe(p); });
    ui::registerScreen(screens::NAS, [](QWidget* p) { return new NAS(p); });
    ui::registerScreen(screens::importa2, [](QWidget* p) { return new importa2(p); });
}

} // namespace registries
