#include "app/screens.h"
#include "common/datafolder.h"
#include "common/ui/prompter.h"
#include "shell/ui/veri.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("otica"));
    QApplication::setOrganizationName(QStringLiteral("otica"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    // Any installation file that is missing is laid out before anything reads the folder.
    const db::Result laid = datafolder::layOut();
    if (!laid) {
        ui::prompter().message(laid.message, ui::Icon::Critical);
        return 1;
    }
    registerAllScreens();
    shell::VERI start;
    if (!start.start()) return 0;
    return app.exec();
}
