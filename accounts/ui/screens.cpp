#include "accounts/screens.h"
#include "accounts/ui/contas.h"
#include "accounts/ui/postings.h"
#include "accounts/ui/buscon.h"
#include "accounts/ui/bx.h"
#include "accounts/ui/bxx.h"
#include "accounts/ui/conbx.h"

#include "common/ui/screens.h"

namespace accounts {

void registerScreens()
{
    ui::registerScreen(QString::fromLatin1(kContas), [](QWidget* p) { return new Contas(p); });
    ui::registerScreen(QString::fromLatin1(kPsConta), [](QWidget* p) { return new PSCONTA(p); });
    ui::registerScreen(QString::fromLatin1(kFina), [](QWidget* p) { return new FINA(p); });
    ui::registerScreen(QString::fromLatin1(kCdFor),
                       [](QWidget* p) { return new InstalmentDialog(InstalmentKind::Payment, p); });
    ui::registerScreen(QString::fromLatin1(kCdNf),
                       [](QWidget* p) { return new InstalmentDialog(InstalmentKind::Receipt, p); });
    ui::registerScreen(QString::fromLatin1(kBusCon), [](QWidget* p) { return new BUSCON(p); });
    ui::registerScreen(QString::fromLatin1(kBxx), [](QWidget* p) { return new bxx(p); });
    ui::registerScreen(QString::fromLatin1(kBx), [](QWidget* p) { return new BX(p); });
    ui::registerScreen(QString::fromLatin1(kConbx), [](QWidget* p) { return new CONBX(p); });
}

} // namespace accounts
