#pragma once
namespace shell {
// Registers the shell's screens (start-up, main window, menus, users, company ...).
void registerScreens();
// Maintenance screens (repair and compaction, support page), registered by registerScreens().
void registerMaintenanceScreens();
}
