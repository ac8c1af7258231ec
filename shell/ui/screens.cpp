#include "shell/screens.h"
#include "shell/ui/backupscreens.h"
#include "shell/ui/cale.h"
#include "shell/ui/companyscreens.h"
#include "shell/ui/inicio.h"
#include "shell/ui/menus.h"
#include "shell/ui/picklisteditor.h"
#include "shell/ui/uso.h"
#include "shell/ui/veri.h"
#include "common/ui/screens.h"

namespace shell {

void registerScreens()
{
    ui::registerScreen(QStringLiteral("VERI"), [](QWidget* p) { return new VERI(p); });
    ui::registerScreen(QStringLiteral("INICIO"), [](QWidget* p) { return new INICIO(p); });
    ui::registerScreen(QStringLiteral("OPERA8"), [](QWidget* p) { return new OPERA8(p); });
    ui::registerScreen(QStringLiteral("OPERA2"), [](QWidget* p) { return new OPERA2(p); });
    ui::registerScreen(QStringLiteral("OPERA"), [](QWidget* p) { return new OPERA(p); });
    ui::registerScreen(QStringLiteral("operaimporta"), [](QWidget* p) { return new operaimporta(p); });
    ui::registerScreen(QStringLiteral("uso"), [](QWidget* p) { return new uso(p); });
    ui::registerScreen(QStringLiteral("CADEMPE"), [](QWidget* p) { return new CADEMPE(p); });
    ui::registerScreen(QStringLiteral("dolar"), [](QWidget* p) { return new dolar(p); });
    ui::registerScreen(QStringLiteral("AUTO"), [](QWidget* p) { return new AUTO(p); });
    ui::registerScreen(QStringLiteral("avisabac"), [](QWidget* p) { return new avisabac(p); });
    ui::registerScreen(QStringLiteral("Cale"), [](QWidget* p) { return new Cale(p); });
    for (const char* editor : {"C1", "C2", "C8", "CC4", "C5", "C6", "PG"}) {
        const QString name = QString::fromLatin1(editor);
        ui::registerScreen(name, [name](QWidget* p) { return new PickListEditor(name, p); });
    }
    ui::setDatePicker([](const QDate& initial, QWidget* caller) {
        Cale cale(caller ? caller->window() : nullptr);
        QDate d = initial.isValid() ? initial : QDate::currentDate();
        return cale.GetDate(d, {}, caller) ? d : QDate();
    });
    registerMaintenanceScreens();
}

} // namespace shell
