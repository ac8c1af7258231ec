/*
 * Ties screen names to the code that builds them, so that other code can open a screen by name
 * without including its class. No screen is built here: each lambda makes a new widget when it is
 * called, under the parent it is given. The date picker is installed in the same pass, and the
 * maintenance screens add themselves through their own function.
 */
#include "shell/screens.h"
#include "common/dates.h"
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
    ui::registerScreen(screens::VERI, [](QWidget* p) { return new VERI(p); });
    ui::registerScreen(screens::INICIO, [](QWidget* p) { return new INICIO(p); });
    ui::registerScreen(screens::OPERA8, [](QWidget* p) { return new OPERA8(p); });
    ui::registerScreen(screens::OPERA2, [](QWidget* p) { return new OPERA2(p); });
    ui::registerScreen(screens::OPERA, [](QWidget* p) { return new OPERA(p); });
    ui::registerScreen(screens::operaimporta, [](QWidget* p) { return new operaimporta(p); });
    ui::registerScreen(screens::uso, [](QWidget* p) { return new uso(p); });
    ui::registerScreen(screens::CADEMPE, [](QWidget* p) { return new CADEMPE(p); });
    ui::registerScreen(screens::dolar, [](QWidget* p) { return new dolar(p); });
    ui::registerScreen(screens::AUTO, [](QWidget* p) { return new AUTO(p); });
    ui::registerScreen(screens::avisabac, [](QWidget* p) { return new avisabac(p); });
    ui::registerScreen(screens::Cale, [](QWidget* p) { return new Cale(p); });
    for (const char* editor : {screens::C1, screens::C2, screens::C8, screens::CC4, screens::C5, screens::C6, screens::PG}) {
        const QString name = QString::fromLatin1(editor);
        // One class serves all these names and learns from its name which one it is. The name is
        // captured by value because the lambda outlives the loop.
        ui::registerScreen(name, [name](QWidget* p) { return new PickListEditor(name, p); });
    }
    ui::setDatePicker([](const QDate& initial, QWidget* caller, const QString& title) {
        Cale cale(caller ? caller->window() : nullptr);
        // Without a valid starting date the calendar opens on the current date; when GetDate
        // reports no choice, the caller gets a null QDate.
        QDate d = initial.isValid() ? initial : dates::currentDate();
        return cale.GetDate(d, title, caller) ? d : QDate();
    });
    registerMaintenanceScreens();
}

} // namespace shell
