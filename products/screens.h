#pragma once
namespace products {
// Registers the product and stock screens.
void registerScreens();
}
