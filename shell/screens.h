#pragma once
namespace shell {

// The shell's screen names, as the registry knows them.
namespace screens {
inline constexpr char VERI[] = "VERI";
inline constexpr char INICIO[] = "INICIO";
inline constexpr char OPERA8[] = "OPERA8";
inline constexpr char OPERA2[] = "OPERA2";
inline constexpr char OPERA[] = "OPERA";
inline constexpr char operaimporta[] = "operaimporta";
inline constexpr char uso[] = "uso";
inline constexpr char CADEMPE[] = "CADEMPE";
inline constexpr char dolar[] = "dolar";
inline constexpr char AUTO[] = "AUTO";
inline constexpr char avisabac[] = "avisabac";
inline constexpr char Cale[] = "Cale";
inline constexpr char REPARA[] = "REPARA";
inline constexpr char msn[] = "msn";
inline constexpr char SUPORTE[] = "SUPORTE";
// The pick-list editors.
inline constexpr char C1[] = "C1";
inline constexpr char C2[] = "C2";
inline constexpr char C8[] = "C8";
inline constexpr char CC4[] = "CC4";
inline constexpr char C5[] = "C5";
inline constexpr char C6[] = "C6";
inline constexpr char PG[] = "PG";
} // namespace screens

// Registers the shell's screens (start-up, main window, menus, users, company ...).
void registerScreens();
// Maintenance screens (repair and compaction, support page), registered by registerScreens().
void registerMaintenanceScreens();
} // namespace shell
