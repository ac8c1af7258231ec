/*
 * Registers the document screens with the common UI layer, each under a text key and with a
 * factory that builds its widget for the parent it receives. Nothing is built by this code
 * directly; a widget appears when its factory runs.
 */
#include "documents/screens.h"
#include "documents/core/repairchecks.h"

#include "common/ui/screens.h"
#include "documents/ui/bloqueto.h"
#include "documents/ui/dupli.h"
#include "documents/ui/np.h"
#include "documents/ui/recibo.h"
#include "documents/ui/natu.h"
#include "documents/ui/nf.h"
#include "documents/ui/nfser2.h"
#include "documents/ui/salario.h"

namespace documents {

void registerScreens()
{
    // The trade bill, receipt, note and bank slip take their keys from shared constants; the keys
    // below are literals, so changing one here means changing it wherever the screen is asked for.
    ui::registerScreen(kTradeBillScreen, [](QWidget* p) { return new DUPLI(p); });
    ui::registerScreen(kReceiptScreen, [](QWidget* p) { return new RECIBO(p); });
    ui::registerScreen(kNoteScreen, [](QWidget* p) { return new NP(p); });
    ui::registerScreen(kBankSlipScreen, [](QWidget* p) { return new BLOQUETO(p); });
    ui::registerScreen(QStringLiteral("NF"), [](QWidget* p) { return new NF(p); });
    ui::registerScreen(QStringLiteral("natu"), [](QWidget* p) { return new natu(p); });
    ui::registerScreen(QStringLiteral("nfser2"), [](QWidget* p) { return new nfser2(p); });
    ui::registerScreen(QStringLiteral("modnf"), [](QWidget* p) { return new modnf(p); });
    ui::registerScreen(QStringLiteral("salario"), [](QWidget* p) { return new salario(p); });
    ui::registerScreen(QStringLiteral("SALAEM"), [](QWidget* p) { return new SALAEM(p); });
    registerRepairedDocuments();
}

} // namespace documents
