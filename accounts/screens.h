#pragma once
// Screens of the accounts payable and receivable, by name.
namespace accounts {

// Registers the screens of this subsystem.
void registerScreens();

} // namespace accounts
