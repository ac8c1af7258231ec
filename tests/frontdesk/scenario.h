#pragma once
// What the shop scenarios share: a modal screen answered as it comes up, and an account found and
// settled through the open-accounts search.

#include "accounts/core/accounts.h"
#include "accounts/ui/buscon.h"
#include "common/db.h"
#include "cash/ui/caixa.h"
#include "common/testing/screens.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace scenario {

// Runs `act` on the modal screen that the next step opens, once it is up; `done` tells it ran.
inline void onModal(bool* done, std::function<void(QWidget*)> act)
{
    *done = false;
    QTimer::singleShot(0, [done, act] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        testing::settle();
        act(QApplication::activeModalWidget());
        *done = true;
    });
}

// Runs each of `acts`, in turn, on the next modal window that comes up (a command that opens one
// dialog after another); `done` counts those that ran. The polling ends with `owner` (the screen
// whose command opens them), so a failed step leaves nothing behind it.
inline void onEachModal(QObject* owner, int* done, QList<std::function<void(QWidget*)>> acts)
{
    *done = 0;
    auto* poll = new QTimer(owner);
    poll->setInterval(20);
    auto last = std::make_shared<QPointer<QWidget>>();
    auto busy = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, [=] {
        if (*done >= acts.size()) {
            poll->stop();
            poll->deleteLater();
            return;
        }
        QWidget* w = QApplication::activeModalWidget();
        if (*busy || !w || w == last->data()) return;
        *busy = true;
        *last = w;
        testing::settle();
        acts.at(*done)(w);
        ++*done;
        *busy = false;
    });
    poll->start();
}

// The code of the only account matching a condition (read, never written).
inline QString accountCode(const QString& where, const QVariantList& params)
{
    return db::selectText(accounts::kAccountsFile, QStringLiteral("SELECT CODIGO FROM CADA WHERE ") + where, params);
}

// Through the open-accounts search: the control number typed, "< Busca", the settlement on it.
inline void settleFromSearch(const QString& code, std::function<void(QWidget*)> onSettlement)
{
    auto s = testing::open<accounts::BUSCON>();
    // The side list drops down as the search opens; the clerk goes past it.
    testing::settle();
    testing::child<QComboBox>(s.get(), "A26")->hidePopup();
    testing::child<QLineEdit>(s.get(), "Text1")->setText(code);
    bool done = false;
    onModal(&done, [&](QWidget* w) {
        QCOMPARE(w->objectName(), QString("bxx"));
        QCOMPARE(testing::textOf(w, "NN"), code);
        onSettlement(w);
    });
    testing::click(s.get(), "Command2");
    QTRY_VERIFY(done);
}

// CAIXA's "01- ABRE CAIXA" with the amount typed in ABRECX; the day's balance CAIXA shows after.
inline QString openCash(const QString& amount)
{
    auto s = testing::open<cash::CAIXA>();
    bool done = false;
    onModal(&done, [amount](QWidget* d) {
        QCOMPARE(d->objectName(), QString("ABRECX"));
        testing::fill(d, "A1", amount);
        testing::click(d, "Command1");
    });
    testing::click(s.get(), "Command6");
    [&] { QTRY_VERIFY(done); }();
    return testing::textOf(s.get(), "A9");
}

// One figure of the books against the one worked out by hand, and how.
struct Figure {
    const char* what;
    QString actual;
    QString expected;
    const char* how;
};
inline void checkFigures(const QList<Figure>& figures)
{
    for (const Figure& f : figures)
        QVERIFY2(f.actual == f.expected,
                 qPrintable(QStringLiteral("%1: %2, esperado %3 (%4)").arg(f.what, f.actual, f.expected, f.how)));
}

} // namespace scenario
