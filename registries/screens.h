#pragma once
namespace registries {

// The registry screens' names, as the screen registry knows them.
namespace screens {
inline constexpr char SALACAD[] = "SALACAD";
inline constexpr char FORNE[] = "FORNE";
inline constexpr char FORIMPE[] = "FORIMPE";
inline constexpr char TRANS[] = "TRANS";
inline constexpr char SERVI[] = "SERVI";
inline constexpr char Cadastro[] = "Cadastro";
inline constexpr char BUSCADA[] = "BUSCADA";
inline constexpr char PESCADA[] = "PESCADA";
inline constexpr char Impe[] = "Impe";
inline constexpr char NAS[] = "NAS";
inline constexpr char importa2[] = "importa2";
} // namespace screens

// Registers the registry screens (people and services; customers).
void registerScreens();
void registerPeopleScreens();     // employees, suppliers, carriers, services
void registerCustomerScreens();   // customers, searches, reports, imports
} // namespace registries
