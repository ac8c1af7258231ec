/*
 * Ties the name of each cash screen to a function that builds it on request.
 */
#include "cash/screens.h"
#include "cash/ui/bancos.h"
#include "cash/ui/caixa.h"
#include "cash/ui/extrato.h"
#include "cash/ui/impecx.h"
#include "cash/ui/plano.h"

#include "common/ui/screens.h"

namespace cash {

void registerScreens()
{
    ui::registerScreen(QString::fromLatin1(kCaixa), [](QWidget* p) { return new CAIXA(p); });
    ui::registerScreen(QString::fromLatin1(kPlano), [](QWidget* p) { return new PLANO(p); });
    ui::registerScreen(QString::fromLatin1(kBancos), [](QWidget* p) { return new BANCOS(p); });
    ui::registerScreen(QString::fromLatin1(kExtrato), [](QWidget* p) { return new EXTRATO(p); });
    // Impecx looks for its cash book in the parent passed here, so that link exists only when the
    // parent is a CAIXA.
    ui::registerScreen(QString::fromLatin1(kImpeCx), [](QWidget* p) { return new Impecx(p); });
}

} // namespace cash
