#pragma once
#include <QString>
namespace orders {
inline const QString kOrderScreen = QStringLiteral("Pedido");
inline const QString kBudgetScreen = QStringLiteral("ORCA");
// Registers the order and budget screens.
void registerScreens();
}
