/*
 * Tells the common ui layer how to build each product screen: registerScreens() pairs a key from
 * screens with a factory that allocates a new widget under the parent it is given. The factories
 * hand back a raw pointer and keep no instance, so two calls of the same factory give two separate
 * widgets.
 */
#include "products/screens.h"
#include "products/ui/entrada.h"
#include "products/ui/estoque.h"
#include "products/ui/importa.h"
#include "products/ui/produto.h"
#include "products/ui/productreports.h"
#include "products/ui/reajuste.h"
#include "products/core/readjust.h"
#include "products/ui/etique.h"
#include "products/ui/eti2.h"
#include "products/ui/tabemal.h"
#include "products/ui/vereti.h"

#include "common/ui/screens.h"

namespace products {

void registerScreens()
{
    ui::registerScreen(screens::ESTOQUE, [](QWidget* p) { return new ESTOQUE(p); });
    ui::registerScreen(screens::ENTRADA, [](QWidget* p) { return new ENTRADA(p); });
    ui::registerScreen(screens::reajuste, [](QWidget* p) { return new reajuste(p); });
    ui::registerScreen(screens::ETIQUE, [](QWidget* p) { return new ETIQUE(p); });
    ui::registerScreen(screens::VERETI, [](QWidget* p) { return new VERETI(p); });
    ui::registerScreen(screens::eti2, [](QWidget* p) { return new eti2(p); });
    ui::registerScreen(screens::TABEMAL, [](QWidget* p) { return new TABEMAL(p); });
    ui::registerScreen(screens::importa, [](QWidget* p) { return new importa(p); });
    ui::registerScreen(screens::PRODUTO, [](QWidget* p) { return new PRODUTO(p); });
    ui::registerScreen(screens::IMPEESTO, [](QWidget* p) { return new IMPEESTO(p); });
    ui::registerScreen(screens::IMPEMOVI, [](QWidget* p) { return new IMPEMOVI(p); });
    ui::registerScreen(screens::ENGRU, [](QWidget* p) { return new ENGRU(p); });
    // The notice is handed over as a function, not called on this line, and it is registered
    // without a screen key.
    ui::registerStartNotice(unfinishedReadjustmentsNotice);
}

} // namespace products
