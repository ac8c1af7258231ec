/*
 * Ties each fleet screen's key to a factory that creates it under the given parent.
 */
#include "fleet/screens.h"
#include "common/ui/screens.h"
#include "fleet/ui/frota.h"
#include "fleet/ui/veiculo.h"

namespace fleet {

void registerScreens()
{
    ui::registerScreen(kVeiculo, [](QWidget* p) { return new veiculo(p); });
    ui::registerScreen(kFrota, [](QWidget* p) { return new FROTA(p); });
}

} // namespace fleet
