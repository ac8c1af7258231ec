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
    ui::loadQtTranslations();

    // The start-up lays out the data folder (after the single-instance check) before anything
    // reads it.
    registerAllScreens();
    shell::VERI start;
    if (!start.start()) return 0;
    return app.exec();
}
