/*
 * Asks before a window closes over typed input. The state sits in dynamic properties on the
 * widgets themselves: markTyped sets the typed mark on the field's window, settle clears it, and
 * mayLeave reads it together with the document mark to decide whether to ask. holdDocument
 * connects a window to the shared event filter, which calls mayLeave when the window is about to
 * close.
 */
#include "common/ui/unsaved.h"
#include "common/ui/prompter.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace ui {

namespace {

const char* kHolds = "oticaHoldsDocument";
const char* kTyped = "oticaTypedUnsaved";
const char* kOutside = "oticaOutsideDocument";

// Asks before the screen closes over typed input: its close event, and Esc on a dialog (which
// rejects it without a close event).
class ClosingGuard : public QObject {
public:
    // One filter serves all screens and belongs to qApp, so the application object must exist
    // before the first call.
    static ClosingGuard* instance()
    {
        static ClosingGuard* g = new ClosingGuard(qApp);
        return g;
    }
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        auto* screen = qobject_cast<QWidget*>(obj);
        if (!screen) return false;
        if (ev->type() == QEvent::Close) {
            if (mayLeave(screen)) return false;
            ev->ignore();
            return true;
        }
        if (ev->type() == QEvent::KeyPress && qobject_cast<QDialog*>(screen)) {
            const auto* ke = static_cast<QKeyEvent*>(ev);
            // The key is tested before mayLeave, so no other key brings up the question. Returning
            // true swallows Esc before QDialog can reject; after a Yes the dialog handles it as
            // usual.
            if (ke->key() == Qt::Key_Escape && ke->modifiers() == Qt::NoModifier && !mayLeave(screen)) return true;
        }
        return false;
    }
};

} // namespace

void holdDocument(QWidget* screen)
{
    // The mark stops a second installation. It goes on the widget given, while holdsDocument looks
    // at window(), so pass the widget that is the window once shown.
    if (!screen || screen->property(kHolds).toBool()) return;
    screen->setProperty(kHolds, true);
    screen->installEventFilter(ClosingGuard::instance());
}

bool holdsDocument(const QWidget* screen) { return screen && screen->window()->property(kHolds).toBool(); }

void markTyped(QWidget* field)
{
    if (!field) return;
    QWidget* screen = field->window();
    // Climbs from the field to its window: one outside mark on the way, the window's own included,
    // keeps the typing from counting.
    for (QWidget* w = field; w; w = w->parentWidget()) {
        if (w->property(kOutside).toBool()) return;
        if (w == screen) break;
    }
    screen->setProperty(kTyped, true);
}

bool hasUnsavedInput(const QWidget* screen) { return screen && screen->window()->property(kTyped).toBool(); }

void settle(QWidget* screen)
{
    if (screen) screen->window()->setProperty(kTyped, false);
}

void outsideDocument(QWidget* w) { w->setProperty(kOutside, true); }

bool mayLeave(QWidget* screen)
{
    if (!holdsDocument(screen) || !hasUnsavedInput(screen)) return true;
    if (prompter().yesNoDefaultNo(kConfirmLeaving, screen->window()->windowTitle()) != Answer::Yes) return false;
    // Clearing the mark keeps a further close event from asking again.
    settle(screen);
    return true;
}

} // namespace ui
