/*
 * Shared strings that identify the order, budget, tag and kit screens, declared inline so that all
 * including sources use one definition of each.
 */
#pragma once
#include <QString>
namespace orders {
inline const QString kOrderScreen = QStringLiteral("Pedido");
inline const QString kBudgetScreen = QStringLiteral("ORCA");
inline const QString kTagScreen = QStringLiteral("PEDI");
inline const QString kKitScreen = QStringLiteral("KITS");
inline const QString kKitSlotScreen = QStringLiteral("KITCOMPO");
inline const QString kKitLookUpScreen = QStringLiteral("KITBUS");
// Registers the order and budget screens.
void registerScreens();
}
