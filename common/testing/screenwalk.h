#pragma once
// Tests that walk every registered screen: the shard of the screens a test process takes, a guard
// that closes the modal windows a command opens (so a command never waits on a window), and the
// texts of a screen's fields.

#include "common/testing/screens.h"
#include "common/ui/screens.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QTemporaryFile>
#include <QTextEdit>
#include <QTimer>

namespace testing {

// CTest runs a walk over every screen in shards side by side (OTICA_SCREEN_SHARD="1/4"): each
// takes every n-th screen of the sorted list.
struct Shard {
    int index = 0;
    int count = 1;
    bool takes(int i) const { return i % count == index; }
};
inline Shard screenShard()
{
    const QStringList parts = qEnvironmentVariable("OTICA_SCREEN_SHARD").split(QLatin1Char('/'));
    bool a = false, b = false;
    const Shard s{parts.value(0).toInt(&a), parts.value(1).toInt(&b)};
    return a && b && s.count > 0 && s.index >= 0 && s.index < s.count ? s : Shard{};
}

// One data row (column "name") per registered screen of this process's shard, in name order; the
// start-up step VERI has none: it runs the start checks and opens INICIO.
inline void addScreenRows()
{
    QTest::addColumn<QString>("name");
    QStringList names = ui::screenNames();
    names.removeAll(QStringLiteral("VERI"));
    names.sort();
    const Shard part = screenShard();
    for (int i = 0; i < names.size(); ++i)
        if (part.takes(i)) QTest::newRow(qPrintable(names[i])) << names[i];
}

// The offscreen platform given one 1366x768 screen, so that windows size themselves as they would
// on the laptop (a window's first size depends on the screen's). Before the QApplication is made;
// config must outlive it.
inline void offscreenLaptop(QTemporaryFile& config)
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen" || !config.open()) return;
    config.write("{\"screens\": [{\"name\": \"laptop\", \"x\": 0, \"y\": 0, \"width\": 1366, "
                 "\"height\": 768, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}");
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
}

// While it lives, a modal window that comes up in front (a dialog or screen that a command opens
// and waits on) is closed as a user leaving it would, and named in `closed`. The screen under test
// is spared. One that will not close is hidden, which ends its wait too.
class ModalCloser : public QObject {
public:
    explicit ModalCloser(QWidget* spared = nullptr) : m_spared(spared)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { closeOne(); });
        m_timer.start();
    }
    QStringList closed;
    // The screen under test, made after the guard (its constructor may open a window too).
    void spare(QWidget* screen) { m_spared = screen; }

private:
    void closeOne()
    {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || m == m_spared) return;
        if (m != m_last) m_tries = 0;
        m_last = m;
        if (m_tries++ == 0) closed << (m->windowTitle().isEmpty() ? m->objectName() : m->windowTitle());
        if (m_tries > 3) {
            m->hide();
            return;
        }
        if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
        else m->close();
    }
    QTimer m_timer;
    QPointer<QWidget> m_spared;
    QPointer<QWidget> m_last;
    int m_tries = 0;
};

// The text of every field of a screen's window (boxes, lists, memos, checks, spin boxes), by a
// name that tells two fields of one object name apart.
inline QMap<QString, QString> fieldTexts(QWidget* screen)
{
    QMap<QString, QString> out;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (w->window() != screen->window()) continue;
        QString text;
        if (auto* le = qobject_cast<QLineEdit*>(w)) {
            if (qobject_cast<QComboBox*>(le->parentWidget()) || w->inherits("QAbstractSpinBox")) continue;
            text = le->text();
        } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            text = cb->currentText();
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            text = p->toPlainText();
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            text = t->toPlainText();
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            text = c->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
        } else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
            text = s->text();
        } else {
            continue;
        }
        QString key = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        while (out.contains(key)) key += QLatin1Char('\'');
        out.insert(key, text);
    }
    return out;
}

// The differences between two fieldTexts, one line each ("A3: 'x' -> 'y'").
inline QStringList fieldChanges(const QMap<QString, QString>& before, const QMap<QString, QString>& after)
{
    QStringList out;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (after.value(it.key()) != *it)
            out << QStringLiteral("%1: '%2' -> '%3'").arg(it.key(), it->left(40), after.value(it.key()).left(40));
    return out;
}

} // namespace testing
