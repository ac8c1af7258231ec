/*
 * Opens windows by name without the caller knowing their classes. A name goes to createScreen,
 * which finds its factory and builds the widget, and then to showScreen, which decides how long
 * the widget lives; openScreen chains the two. The registered factories, the names not built, the
 * names asked for and the start notices live for the whole process in function-local statics, as
 * does the installed date picker.
 */
#include "common/ui/screens.h"
#include "common/ui/fields.h"
#include "common/ui/prompter.h"

#include <QDialog>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QShowEvent>
#include <QWidget>

namespace ui {

namespace {
// Built on first use, so a registration made during static initialisation in another source file
// finds the table ready whatever the order.
QHash<QString, ScreenFactory>& registry()
{
    static QHash<QString, ScreenFactory> r;
    return r;
}
QSet<QString>& notBuilt()
{
    static QSet<QString> s;
    return s;
}
QSet<QString>& requested()
{
    static QSet<QString> s;
    return s;
}
QList<std::function<QString()>>& notices()
{
    static QList<std::function<QString()>> n;
    return n;
}
} // namespace

void registerStartNotice(std::function<QString()> notice) { notices().append(std::move(notice)); }

QStringList startNotices()
{
    // Runs every check again on each call, in the order of registration, and drops empty answers.
    QStringList out;
    for (const auto& n : notices())
        if (const QString text = n(); !text.isEmpty()) out << text;
    return out;
}

// Replaces the whole earlier list; it does not add to it.
void setNotBuilt(const QStringList& names) { notBuilt() = QSet<QString>(names.begin(), names.end()); }
bool isNotBuilt(const QString& name) { return notBuilt().contains(name); }
QStringList notBuiltNames() { return notBuilt().values(); }
QStringList requestedNames() { return requested().values(); }

void registerScreen(const QString& name, ScreenFactory factory) { registry().insert(name, std::move(factory)); }
bool hasScreen(const QString& name)
{
    // Even a plain question is recorded, so requestedNames also covers names that were tested but
    // not opened.
    requested().insert(name);
    return registry().contains(name);
}
QStringList screenNames() { return registry().keys(); }

QWidget* createScreen(const QString& name, QWidget* parent)
{
    requested().insert(name);
    auto it = registry().constFind(name);
    if (it == registry().constEnd()) {
        // Only a name listed as not built tells the user something; an unknown one goes to the log
        // alone. Both end in nullptr, which callers must expect.
        if (isNotBuilt(name))
            info(QString::fromUtf8(kNotAvailable));
        else
            qWarning("screen %s is neither registered nor listed as not built", qPrintable(name));
        return nullptr;
    }
    return (*it)(parent);
}

void showScreen(QWidget* w, bool modal)
{
    if (!w) return;
    // A screen made with its caller as parent is a window of its own, in front of the caller.
    if (!w->isWindow()) w->setWindowFlag(Qt::Window, true);
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    if (!modal) {
        w->show();
        w->raise();
        w->activateWindow();
        return;
    }
    if (auto* d = qobject_cast<QDialog*>(w)) {
        // exec() would delete a dialog that carries this attribute, and the delete below would
        // then be a second one.
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        d->exec();
        delete d;
        return;
    }
    // A plain widget shown modal: run a local loop until it closes.
    QPointer<QWidget> guard(w);
    // Modality has to be set before show() to take effect.
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The loop ends on destruction, not on hiding: closing deletes the widget through
    // WA_DeleteOnClose, and that releases the caller.
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    w->activateWindow();
    // If the widget is already gone, its destroyed signal has passed and the loop would never be
    // told to quit.
    if (guard) loop.exec();
}

QWidget* openScreen(const QString& name, bool modal, QWidget* parent)
{
    QWidget* w = createScreen(name, parent);
    if (!w) return nullptr;
    showScreen(w, modal);
    // A modal screen is already deleted here, so its pointer must not leave this function.
    return modal ? nullptr : w;
}

namespace {
// Works once: after the first show it removes itself, so a screen the user has moved is not
// centred again. It returns false so that the screen still gets its show event, and uses
// deleteLater because it is still running inside its own handler.
class CentreOnShow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o == parent()) {
            centerForm(static_cast<QWidget*>(o));
            deleteLater();
        }
        return false;
    }
};
} // namespace

void centreOnShow(QWidget* screen)
{
    // The property outlives the filter, so centresOnShow still answers true after the first show.
    screen->setProperty("centreOnShow", true);
    screen->installEventFilter(new CentreOnShow(screen));
}

bool centresOnShow(const QWidget* screen) { return screen->property("centreOnShow").toBool(); }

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
QDate pickDate(const QDate& initial, QWidget* caller, const QString& title)
{
    // With no picker installed the caller gets a null date, the same answer as when the user
    // leaves without choosing.
    return picker() ? picker()(initial, caller, title) : QDate();
}
} // namespace ui
