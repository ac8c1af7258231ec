#pragma once
#include <QString>
namespace frontdesk {
inline const QString kSaleScreen = QStringLiteral("VENDAS");
inline const QString kPaymentFormScreen = QStringLiteral("VENDAPG");
inline const QString kSalePrintScreen = QStringLiteral("VENDAIMPE");
inline const QString kSalesMovementScreen = QStringLiteral("VENDAtodas");
// Registers the front-desk screens.
void registerScreens();
}
