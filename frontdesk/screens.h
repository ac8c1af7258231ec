/*
 * Gives the front-desk screens the names they are asked for by, as inline constants so that the
 * sources including them share one definition of each.
 */
#pragma once
#include <QString>
namespace frontdesk {
inline const QString kSaleScreen = QStringLiteral("VENDAS");
inline const QString kPaymentFormScreen = QStringLiteral("VENDAPG");
inline const QString kSalePrintScreen = QStringLiteral("VENDAIMPE");
inline const QString kSalesMovementScreen = QStringLiteral("VENDAtodas");
inline const QString kSalesRankingScreen = QStringLiteral("Prod");
inline const QString kOpticalScreen = QStringLiteral("Atendimento");
inline const QString kOpticalHistoryScreen = QStringLiteral("atehisto");
inline const QString kConsignmentScreen = QStringLiteral("CONSI");
// The consignment screen hands this to ui::createScreen(); it is spelled like the dialog class
// pesconsi and its object name.
inline const QString kConsignmentSearchScreen = QStringLiteral("pesconsi");
inline const QString kConsignmentPrintScreen = QStringLiteral("IMPEPEDc");
inline const QString kToolingScreen = QStringLiteral("OSFE");
// Registers the front-desk screens.
void registerScreens();
}
