#pragma once
namespace products {

// The product screens' names, as the screen registry knows them.
namespace screens {
inline constexpr char ESTOQUE[] = "ESTOQUE";
inline constexpr char ENTRADA[] = "ENTRADA";
inline constexpr char reajuste[] = "reajuste";
} // namespace screens

// Registers the product and stock screens.
void registerScreens();
} // namespace products
