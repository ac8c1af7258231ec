#pragma once
#include <QString>
namespace service {
// Registers the agenda and service-order screens.
void registerScreens();
}
