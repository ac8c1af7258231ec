#include "common/datafolder.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>

void registerAllScreens();

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("otica"));
    QApplication::setOrganizationName(QStringLiteral("otica"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    db::Result laid = datafolder::layOut();
    if (!laid) {
        ui::prompter().message(laid.message, ui::Icon::Critical);
        return 1;
    }
    registerAllScreens();
    if (QWidget* start = ui::openScreen(QStringLiteral("VERI"))) {
        Q_UNUSED(start);
        return app.exec();
    }
    // Until the shell's start-up screen exists, say where the data folder is.
    QLabel label(QStringLiteral("Pasta de dados: %1").arg(datafolder::path()));
    label.setWindowTitle(datafolder::appTitle());
    label.show();
    return app.exec();
}
