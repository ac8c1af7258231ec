#pragma once
// The text of a field whatever its kind, a list refilled without losing what it shows, and a focus
// move that waits for the current one: shared by the counter screens.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

namespace frontdesk {

inline QString textOf(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    return {};
}

inline void setTextOf(QWidget* w, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(text);
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
}

inline void refill(QComboBox* c, const QStringList& items)
{
    const QString shown = c->currentText();
    c->clear();
    c->addItems(items);
    c->setEditText(shown);
}

// Focus moves asked from inside a focus handler wait until the current move is over; a field on a
// page no longer shown does not take the focus back.
inline void focusLater(QWidget* w)
{
    QPointer<QWidget> guard(w);
    QTimer::singleShot(0, w, [guard] {
        if (guard && guard->isVisible()) guard->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace frontdesk
