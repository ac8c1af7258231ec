#include "documents/screens.h"

#include "common/ui/screens.h"
#include "documents/ui/natu.h"
#include "documents/ui/nf.h"

namespace documents {

void registerScreens()
{
    ui::registerScreen(QStringLiteral("NF"), [](QWidget* p) { return new NF(p); });
    ui::registerScreen(QStringLiteral("natu"), [](QWidget* p) { return new natu(p); });
}

} // namespace documents
