#pragma once
// Running a step when a field gets or leaves the focus. Switching windows and opening a combo's
// list are not leaving the field.

#include "common/core/keyfilters.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFocusEvent>
#include <QObject>
#include <QWidget>
#include <functional>

namespace frontdesk {

class FocusHook : public QObject {
public:
    FocusHook(QWidget* w, QEvent::Type type, std::function<void()> f) : QObject(w), m_type(type), m_f(std::move(f))
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* ev) override
    {
        if (ev->type() != m_type) return false;
        const Qt::FocusReason r = static_cast<QFocusEvent*>(ev)->reason();
        if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return false;
        m_f();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_f;
};

inline void onEnter(QWidget* w, std::function<void()> f) { new FocusHook(w, QEvent::FocusIn, std::move(f)); }
inline void onLeave(QWidget* w, std::function<void()> f) { new FocusHook(w, QEvent::FocusOut, std::move(f)); }

// Digits and one decimal comma ("." typed becomes ","); leaving rules stay with the screen.
class DecimalKeys : public QObject {
public:
    explicit DecimalKeys(QLineEdit* box) : QObject(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() != QEvent::KeyPress) return false;
        auto* ke = static_cast<QKeyEvent*>(ev);
        if (ke->text().isEmpty() || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
        const QChar c = ke->text().at(0);
        if (c.unicode() < 32 && c.unicode() != keys::kBackspace) return false;
        auto* le = static_cast<QLineEdit*>(obj);
        // A selected comma is about to be replaced, so it does not count.
        QString rest = le->text();
        if (le->hasSelectedText()) rest.remove(le->selectionStart(), le->selectedText().size());
        const int k = keys::decimalKeyFilter(rest, c.unicode() < 128 ? c.unicode() : 0);
        if (k == keys::kNone) return true;
        if (k == keys::kComma && c != ',') {
            le->insert(QStringLiteral(","));
            return true;
        }
        return false;
    }
};
inline void decimalBox(QLineEdit* box)
{
    new DecimalKeys(box);
    box->setAlignment(Qt::AlignRight);
}

} // namespace frontdesk
