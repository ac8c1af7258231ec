#pragma once
#include <QString>
namespace frontdesk {
inline const QString kSaleScreen = QStringLiteral("VENDAS");
inline const QString kPaymentFormScreen = QStringLiteral("VENDAPG");
inline const QString kSalePrintScreen = QStringLiteral("VENDAIMPE");
inline const QString kSalesMovementScreen = QStringLiteral("VENDAtodas");
inline const QString kOpticalScreen = QStringLiteral("Atendimento");
inline const QString kOpticalHistoryScreen = QStringLiteral("atehisto");
// Registers the front-desk screens.
void registerScreens();
}
