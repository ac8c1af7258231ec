#pragma once
#include <QString>
namespace documents {
inline const QString kTradeBillScreen = QStringLiteral("DUPLI");
inline const QString kReceiptScreen = QStringLiteral("RECIBO");
inline const QString kNoteScreen = QStringLiteral("NP");
inline const QString kBankSlipScreen = QStringLiteral("BLOQUETO");
// Registers the screens of the commercial documents.
void registerScreens();
}
