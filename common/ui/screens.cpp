#include "common/ui/screens.h"

#include <QDialog>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {
QHash<QString, ScreenFactory>& registry()
{
    static QHash<QString, ScreenFactory> r;
    return r;
}
} // namespace

void registerScreen(const QString& name, ScreenFactory factory) { registry().insert(name, std::move(factory)); }
bool hasScreen(const QString& name) { return registry().contains(name); }
QStringList screenNames() { return registry().keys(); }

QWidget* createScreen(const QString& name, QWidget* parent)
{
    auto it = registry().constFind(name);
    if (it == registry().constEnd()) return nullptr;
    return (*it)(parent);
}

void showScreen(QWidget* w, bool modal)
{
    if (!w) return;
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    if (!modal) {
        w->show();
        w->raise();
        w->activateWindow();
        return;
    }
    if (auto* d = qobject_cast<QDialog*>(w)) {
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        d->exec();
        delete d;
        return;
    }
    // A plain widget shown modal: run a local loop until it closes.
    QPointer<QWidget> guard(w);
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    w->activateWindow();
    if (guard) loop.exec();
}

QWidget* openScreen(const QString& name, bool modal, QWidget* parent)
{
    QWidget* w = createScreen(name, parent);
    if (!w) return nullptr;
    if (parent && !modal) w->setWindowFlag(Qt::Window, true);
    showScreen(w, modal);
    return modal ? nullptr : w;
}

} // namespace ui

namespace ui {
namespace {
DatePicker& picker()
{
    static DatePicker p;
    return p;
}
} // namespace
void setDatePicker(DatePicker p) { picker() = std::move(p); }
QDate pickDate(const QDate& initial, QWidget* caller) { return picker() ? picker()(initial, caller) : QDate(); }
} // namespace ui
