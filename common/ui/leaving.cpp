#include "common/ui/leaving.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace ui {

namespace {

class FocusHook : public QObject {
public:
    FocusHook(QWidget* w, QEvent::Type type, std::function<void()> f) : QObject(w), m_type(type), m_f(std::move(f))
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override
    {
        if (ev->type() != m_type) return false;
        if (m_type == QEvent::FocusOut && !isLeaving(ev)) return false;
        // A screen closed and then deleted can take the focus from a field only as it goes, when
        // its own parts are gone already: no user leaves a field of a window that is not shown.
        if (m_type == QEvent::FocusOut && !static_cast<QWidget*>(watched)->window()->isVisible()) return false;
        if (m_type == QEvent::FocusIn && isReentry(ev)) return false;
        m_f();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_f;
};

} // namespace

bool isLeaving(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool isLeaving(const QEvent* ev)
{
    if (ev->type() != QEvent::FocusOut) return false;
    // An open pop-up (a combo's list, a menu) moves the focus into itself more than once, and
    // not always with the pop-up reason.
    if (QApplication::activePopupWidget()) return false;
    return isLeaving(static_cast<const QFocusEvent*>(ev)->reason());
}

void onLeave(QWidget* field, std::function<void()> f) { new FocusHook(field, QEvent::FocusOut, std::move(f)); }
void onEnter(QWidget* field, std::function<void()> f) { new FocusHook(field, QEvent::FocusIn, std::move(f)); }

namespace {
int g_refusals = 0;
bool g_givingBack = false;
}

bool isReentry(const QEvent* ev) { return g_givingBack && ev->type() == QEvent::FocusIn; }

void refuseLeaving() { ++g_refusals; }

bool leaveFocusedField(QWidget* screen)
{
    QWidget* f = QApplication::focusWidget();
    if (!f || !screen || !(screen == f || screen->isAncestorOf(f))) return true;
    const int before = g_refusals;
    f->clearFocus();
    // A leaving rule that moved the focus on (to the field it refused, or further) keeps its move.
    if (!QApplication::focusWidget()) {
        g_givingBack = true;
        f->setFocus(Qt::OtherFocusReason);
        g_givingBack = false;
    }
    return g_refusals == before;
}

} // namespace ui
