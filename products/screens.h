#pragma once
namespace products {

// The product screens' names, as the screen registry knows them.
namespace screens {
inline constexpr char ESTOQUE[] = "ESTOQUE";
inline constexpr char ENTRADA[] = "ENTRADA";
inline constexpr char reajuste[] = "reajuste";
inline constexpr char ETIQUE[] = "ETIQUE";
inline constexpr char VERETI[] = "VERETI";
inline constexpr char eti2[] = "eti2";
inline constexpr char TABEMAL[] = "TABEMAL";
inline constexpr char importa[] = "importa";
// Built by the service subsystem, which lists the service orders beside the products.
inline constexpr char sites[] = "sites";
inline constexpr char PRODUTO[] = "PRODUTO";
inline constexpr char IMPEESTO[] = "IMPEESTO";
inline constexpr char IMPEMOVI[] = "IMPEMOVI";
inline constexpr char ENGRU[] = "ENGRU";
} // namespace screens

// Registers the product and stock screens.
void registerScreens();
} // namespace products
