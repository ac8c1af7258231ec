#include "shell/ui/program.h"
#include "common/ui/screens.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace shell {

namespace {
std::function<void()>& ender()
{
    static std::function<void()> e;
    return e;
}
bool g_ending = false;
} // namespace

void setProgramEnder(std::function<void()> e) { ender() = std::move(e); }

void endProgram()
{
    if (ender()) {
        ender()();
        return;
    }
    if (g_ending) return;  // closing the main window below comes back here
    g_ending = true;
    QApplication::closeAllWindows();
    // A screen kept open over typed, unsaved input (No to "Confirma saída?") keeps the program
    // running with it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)) {
            g_ending = false;
            return;
        }
    QCoreApplication::quit();
}

QWidget* openOnce(const QString& name)
{
    static QHash<QString, QPointer<QWidget>> open;
    QPointer<QWidget>& w = open[name];
    if (w && w->isVisible()) {
        w->showNormal();
        w->raise();
        w->activateWindow();
        return w;
    }
    w = ui::openScreen(name);
    return w;
}

} // namespace shell
