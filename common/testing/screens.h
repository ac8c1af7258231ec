#pragma once
// Helpers for screen tests that act like a user: find a field by its name, type into it and
// leave it with Enter, click a command, read a field or a grid column, open a screen.

#include "common/testing/testing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <memory>

namespace testing {

template <class T = QWidget>
T* child(QWidget* screen, const char* name)
{
    T* w = screen->findChild<T*>(QString::fromLatin1(name));
    if (!w) qFatal("no field %s", name);
    return w;
}

// Focus the field, replace its text by typing, and leave it with Enter.
inline void fill(QWidget* screen, const char* name, const QString& text)
{
    QWidget* w = child(screen, name);
    w->setFocus(Qt::TabFocusReason);
    settle();
    if (auto* le = qobject_cast<QLineEdit*>(w)) le->selectAll();
    if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit()) cb->lineEdit()->selectAll();
    typeText(w, text);
    pressEnter(w);
}

inline void click(QWidget* screen, const char* name)
{
    child<QAbstractButton>(screen, name)->click();
    settle();
}

// Runs the menu word of a screen's menu bar (in a menu of it or on the bar itself) as a user
// picking it: the focus stays in the field it was in. False when the screen has no such word.
inline bool triggerMenu(QWidget* screen, const QString& word)
{
    for (QMenuBar* bar : screen->findChildren<QMenuBar*>())
        for (QAction* a : bar->actions()) {
            const QList<QAction*> words = a->menu() ? a->menu()->actions() : QList<QAction*>{a};
            for (QAction* w : words)
                if (w->text().remove(QLatin1Char('&')) == word) {
                    w->trigger();
                    settle();
                    return true;
                }
        }
    return false;
}

inline QString textOf(QWidget* screen, const char* name)
{
    QWidget* w = child(screen, name);
    if (auto* le = qobject_cast<QLineEdit*>(w)) return le->text();
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    return {};
}

inline QStringList gridColumn(QWidget* screen, const char* grid, int column)
{
    auto* g = child<QTableWidget>(screen, grid);
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) out << (g->item(r, column) ? g->item(r, column)->text() : QString());
    return out;
}

// The input fields a person fills on the screen as shown now: visible, enabled line edits that are
// not read-only, combos, memos, spin boxes and check boxes that take the focus by Tab.
inline QList<QWidget*> inputFields(QWidget* screen)
{
    QList<QWidget*> out;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
        if (w->window() != screen->window()) continue;
        if (auto* le = qobject_cast<QLineEdit*>(w)) {
            if (le->isReadOnly() || qobject_cast<QComboBox*>(le->parentWidget())) continue;
        } else if (!qobject_cast<QComboBox*>(w) && !qobject_cast<QPlainTextEdit*>(w) && !w->inherits("QTextEdit") &&
                   !w->inherits("QAbstractSpinBox") && !w->inherits("QCheckBox")) {
            continue;
        }
        out << w;
    }
    return out;
}

// Presses Enter where the keyboard sends it (the focused widget), from the focused field, until
// the focus comes back to a widget it already reached, leaves the window, or max presses; the
// widgets reached, in order (the first one included).
// A list open under its combo counts as the combo: Enter there is Enter in that field.
inline QWidget* fieldOf(QWidget* focused)
{
    for (QWidget* p = focused; p; p = p->parentWidget())
        if (auto* c = qobject_cast<QComboBox*>(p)) return c;
    return focused;
}

inline QList<QWidget*> enterWalk(QWidget* screen, int max)
{
    QList<QWidget*> walked;
    QWidget* at = QApplication::focusWidget();
    if (!at) return walked;
    walked << fieldOf(at);
    for (int i = 0; i < max; ++i) {
        QWidget* from = at;
        QTest::keyClick(at, Qt::Key_Return);
        settle();
        at = QApplication::focusWidget();
        if (!at || at == from || fieldOf(at)->window() != screen->window()) break;
        // Between a combo and its own open list is no step of the walk.
        if (walked.last() == fieldOf(at)) continue;
        if (walked.contains(fieldOf(at))) break;
        walked << fieldOf(at);
    }
    return walked;
}

// Pastes text over the whole text of a box, as a user does with Ctrl+V (by hand on a platform
// without a clipboard).
inline void paste(QWidget* screen, const char* name, const QString& text)
{
    auto* box = child<QLineEdit>(screen, name);
    box->setFocus(Qt::TabFocusReason);
    settle();
    box->selectAll();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    if (box->text() != text) {
        box->selectAll();
        box->insert(text);
    }
}

// Stands in for a dialog a screen opens by name and fills before showing it (a posting dialog):
// boxes of the given names; what they held when it was shown is kept in `seen`, and it closes.
class RecordingDialog : public QDialog {
public:
    static inline QMap<QString, QString> seen;
    RecordingDialog(QWidget* parent, const QStringList& fields) : QDialog(parent), m_fields(fields)
    {
        for (const QString& n : fields) (new QLineEdit(this))->setObjectName(n);
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        for (const QString& n : m_fields) seen[n] = findChild<QLineEdit*>(n)->text();
        QTimer::singleShot(0, this, &QDialog::accept);
    }

private:
    QStringList m_fields;
};

// Shows a screen and waits until it is the active window.
template <class S>
std::unique_ptr<S> open()
{
    auto s = std::make_unique<S>();
    s->show();
    s->activateWindow();
    if (!QTest::qWaitForWindowActive(s.get())) qWarning("window not active");
    return s;
}

} // namespace testing
