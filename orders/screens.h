#pragma once
#include <QString>
namespace orders {
inline const QString kOrderScreen = QStringLiteral("Pedido");
inline const QString kBudgetScreen = QStringLiteral("ORCA");
inline const QString kTagScreen = QStringLiteral("PEDI");
inline const QString kPurgeScreen = QStringLiteral("TELA");
// Registers the order and budget screens.
void registerScreens();
}
