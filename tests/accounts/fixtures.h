#pragma once
// What the account screen tests share: a fresh program folder for each test function with the
// account screens registered, a screen opened active, stored accounts and row counts.

#include "accounts/core/accounts.h"
#include "accounts/screens.h"
#include "common/db.h"
#include "common/testing/screens.h"
#include "common/ui/screens.h"

#include <QtTest>
#include <memory>

namespace fixtures {

// Held by a test class: start() in init(), stop() in cleanup(); the screens are registered once.
class FolderPerTest {
public:
    void start()
    {
        static const bool registered = (accounts::registerScreens(), true);
        Q_UNUSED(registered);
        m_folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    void stop() { m_folder.reset(); }

private:
    std::unique_ptr<testing::ProgramFolder> m_folder;
};

// A screen shown and active, as the user finds it.
inline std::unique_ptr<QWidget> shown(QWidget* screen)
{
    std::unique_ptr<QWidget> s(screen);
    s->show();
    s->activateWindow();
    if (!QTest::qWaitForWindowActive(s.get())) qWarning("the screen did not become active");
    testing::settle();
    return s;
}
inline std::unique_ptr<QWidget> screen(const char* name) { return shown(ui::createScreen(QString::fromLatin1(name))); }

// An account stored through the posting service; its code, or "" when it could not be stored.
inline QString account(const QString& operation, const QDate& due, Money amount, const QString& history,
                       const QString& mark = accounts::kOpen)
{
    accounts::Account a;
    a.operation = operation;
    a.issued = QDate::currentDate();
    a.due = due;
    a.amount = amount;
    a.history = history;
    a.mark = mark;
    if (mark == accounts::kSettled) a.paid = a.amount;
    db::Transaction tx(accounts::kAccountsFile);
    const QString code = accounts::appendAccount(tx, a);
    return tx.commit() ? code : QString();
}

inline int count(const QString& file, const QString& sql) { return db::selectText(file, sql).toInt(); }

} // namespace fixtures
