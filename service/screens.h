#pragma once
#include <QString>
namespace service {
// Registers the agenda and service-order screens.
void registerScreens();
// The service-order screens (opening, history search), registered by registerScreens().
void registerOrderScreens();
}
