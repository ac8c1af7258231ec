/*
 * Ties the accounts screen names to the classes that show them. registerScreens hands
 * ui::registerScreen one factory per name and builds no screen itself, since a lambda body runs
 * only when the registry calls it, with the parent widget to build under. Some names share a
 * class, and then a constructor argument or the object name tells the screens apart.
 * registerAllScreens makes the call, and main does that before the start-up begins, so the names
 * are known by the time a screen can be asked for.
 */
#include "accounts/screens.h"
#include "accounts/ui/buscaixa.h"
#include "accounts/ui/contas.h"
#include "accounts/ui/demo.h"
#include "accounts/ui/fluxo.h"
#include "accounts/ui/postings.h"
#include "accounts/ui/buscon.h"
#include "accounts/ui/bx.h"
#include "accounts/ui/bxx.h"
#include "accounts/ui/conbx.h"
#include "accounts/ui/accreports.h"

#include "cash/screens.h"
#include "common/ui/screens.h"

namespace accounts {

void registerScreens()
{
    ui::registerScreen(QString::fromLatin1(kContas), [](QWidget* p) { return new Contas(p); });
    ui::registerScreen(QString::fromLatin1(kPsConta), [](QWidget* p) { return new PSCONTA(p); });
    ui::registerScreen(QString::fromLatin1(kFina), [](QWidget* p) { return new FINA(p); });
    // One dialog class serves both directions: the kind fixed here is all that sets kCdFor, a
    // payment, apart from kCdNf, a receipt.
    ui::registerScreen(QString::fromLatin1(kCdFor),
                       [](QWidget* p) { return new InstalmentDialog(InstalmentKind::Payment, p); });
    ui::registerScreen(QString::fromLatin1(kCdNf),
                       [](QWidget* p) { return new InstalmentDialog(InstalmentKind::Receipt, p); });
    ui::registerScreen(QString::fromLatin1(kBusCon), [](QWidget* p) { return new BUSCON(p); });
    ui::registerScreen(QString::fromLatin1(kBxx), [](QWidget* p) { return new bxx(p); });
    ui::registerScreen(QString::fromLatin1(kBx), [](QWidget* p) { return new BX(p); });
    ui::registerScreen(QString::fromLatin1(kConbx), [](QWidget* p) { return new CONBX(p); });
    ui::registerScreen(QString::fromLatin1(kConclie), [](QWidget* p) { return new CONCLIE(p); });
    ui::registerScreen(QString::fromLatin1(kBuspla), [](QWidget* p) { return new BUSPLA(p); });
    ui::registerScreen(QString::fromLatin1(kPla), [](QWidget* p) { return new PLA(p); });
    ui::registerScreen(QString::fromLatin1(kImpeCon), [](QWidget* p) { return new Impecon(p); });
    ui::registerScreen(QString::fromLatin1(kImpeCon2), [](QWidget* p) { return new ReportScreen(ReportBy::Date, p); });
    ui::registerScreen(QString::fromLatin1(kImpeCon3), [](QWidget* p) { return new ReportScreen(ReportBy::Plan, p); });
    ui::registerScreen(QString::fromLatin1(kImpeCon4), [](QWidget* p) { return new ReportScreen(ReportBy::Name, p); });
    // The two pickers are the entry screen's own, each answering the screen that opens it.
    for (const char* name : {kPesCli, kPesImpe})
        ui::registerScreen(QString::fromLatin1(name), [name](QWidget* p) {
            // Both pickers are PSCONTA objects like the kPsConta screen, so the object name is
            // what tells kPesCli from kPesImpe. The lambda captures name by value because the
            // factory outlives the loop variable.
            auto* picker = new PSCONTA(p);
            picker->setObjectName(QString::fromLatin1(name));
            return picker;
        });
    ui::registerScreen(QString::fromLatin1(cash::kBusCaixa), [](QWidget* p) { return new BUSCAIXA(p); });
    ui::registerScreen(QString::fromLatin1(kFluxo), [](QWidget* p) { return new fluxo(p); });
    ui::registerScreen(QString::fromLatin1(kDemo), [](QWidget* p) { return new demo(p); });
}

} // namespace accounts
