#pragma once
#include <QString>
namespace documents {
// Registers the screens of the commercial documents.
void registerScreens();
}
