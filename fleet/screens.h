#pragma once
// Screens of the fleet, by name.
namespace fleet {

inline constexpr char kVeiculo[] = "veiculo";  // vehicle registry
inline constexpr char kFrota[] = "FROTA";      // trips, their lines, search and period summary

// Registers the screens of this subsystem.
void registerScreens();

} // namespace fleet
