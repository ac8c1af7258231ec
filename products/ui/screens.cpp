#include "products/screens.h"
#include "products/ui/entrada.h"
#include "products/ui/estoque.h"
#include "products/ui/reajuste.h"

#include "common/ui/screens.h"

namespace products {

void registerScreens()
{
    ui::registerScreen(screens::ESTOQUE, [](QWidget* p) { return new ESTOQUE(p); });
    ui::registerScreen(screens::ENTRADA, [](QWidget* p) { return new ENTRADA(p); });
    ui::registerScreen(screens::reajuste, [](QWidget* p) { return new reajuste(p); });
}

} // namespace products
