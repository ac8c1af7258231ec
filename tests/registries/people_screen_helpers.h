#pragma once
// Small helpers for the people registries' screen tests: find a field, type into it and leave it
// with Enter, click a button, read a text or a grid column.
#include "common/testing/testing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace peopletest {

template <class T = QWidget>
T* child(QWidget* screen, const char* name)
{
    T* w = screen->findChild<T*>(QString::fromLatin1(name));
    if (!w) qFatal("no field %s", name);
    return w;
}

inline void fill(QWidget* screen, const char* name, const QString& text)
{
    QWidget* w = child(screen, name);
    w->setFocus();
    testing::settle();
    if (auto* le = qobject_cast<QLineEdit*>(w)) le->selectAll();
    if (auto* cb = qobject_cast<QComboBox*>(w)) cb->lineEdit()->selectAll();
    testing::typeText(w, text);
    testing::pressEnter(w);
}

inline void click(QWidget* screen, const char* name)
{
    child<QAbstractButton>(screen, name)->click();
    testing::settle();
}

inline QString textOf(QWidget* screen, const char* name)
{
    QWidget* w = child(screen, name);
    if (auto* le = qobject_cast<QLineEdit*>(w)) return le->text();
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return {};
}

inline QStringList gridColumn(QWidget* screen, const char* grid, int column)
{
    auto* g = child<QTableWidget>(screen, grid);
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) out << (g->item(r, column) ? g->item(r, column)->text() : QString());
    return out;
}

template <class S>
std::unique_ptr<S> open()
{
    auto s = std::make_unique<S>();
    s->show();
    s->activateWindow();
    if (!QTest::qWaitForWindowActive(s.get())) qWarning("window not active");
    return s;
}

} // namespace peopletest
