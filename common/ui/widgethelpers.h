#pragma once
// Two small steps screens share: a list refilled without losing what its box shows, and a focus
// move asked from inside a focus handler, which waits until the current move is over.

#include <QComboBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace ui {

inline void refill(QComboBox* c, const QStringList& items)
{
    const QString shown = c->currentText();
    c->clear();
    c->addItems(items);
    c->setEditText(shown);
}

// A field on a page no longer shown does not take the focus back.
inline void focusLater(QWidget* w)
{
    QPointer<QWidget> guard(w);
    QTimer::singleShot(0, w, [guard] {
        if (guard && guard->isVisible()) guard->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace ui
