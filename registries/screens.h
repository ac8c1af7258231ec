#pragma once
namespace registries {
// Registers the registry screens (people and services; customers).
void registerScreens();
void registerPeopleScreens();     // employees, suppliers, carriers, services
void registerCustomerScreens();   // customers, searches, reports, imports
}
