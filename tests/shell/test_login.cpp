// Start-up, login, menus and the exit routine, driven as a user would.
#include "shell/core/backup.h"
#include "shell/core/session.h"
#include "shell/core/users.h"
#include "shell/screens.h"
#include "shell/ui/inicio.h"
#include "shell/ui/program.h"
#include "shell/ui/veri.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/testing.h"
#include "common/ui/screens.h"
#include "common/ui/fields.h"
#include "common/ui/unsaved.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QDialog>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QStringList g_opened;

// Stand-ins for other subsystems' screens: they record that they were opened.
void registerStandIns()
{
    for (const char* n : {"Cadastro", "FORNE", "VENDAS", "Atendimento", "PLANO", "SERVI", "CARTUEN"}) {
        const QString name = QString::fromLatin1(n);
        // The name is captured by value because the factory runs long after this loop's local has
        // gone.
        ui::registerScreen(name, [name](QWidget* p) {
            g_opened << name;
            auto* w = new QWidget(p);
            w->setObjectName(name);
            return w;
        });
    }
}

void addUser(const QString& name, const QString& password, const QList<shell::PermissionLine>& lines)
{
    QVERIFY(shell::saveUser(name, password, {}, lines).ok);
}

QString counter() { return db::selectText("backup.Mdb", "SELECT conta FROM a1"); }
// Changes the date in each row of a1 and writes it in ISO form, the form
// reminderWhenDueStoresTheNextDate reads back.
void setReminder(const QDate& d)
{
    db::Transaction tx("backup.Mdb");
    tx.exec("UPDATE a1 SET data = ?", {d.toString(Qt::ISODate)});
    QVERIFY(tx.commit().ok);
}
} // namespace

// Runs the main window, its menus and the start-up check against a new program folder for each
// test, with the same two users in it. Screens of other subsystems are replaced by recorders,
// messages are caught by a PrompterScope, and ending the program only raises a counter. Login
// state, g_opened and the program ender belong to the process and not to a window, so init()
// resets the first two, while a test that changes the ender has to put it back.
class TestLogin : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> m_folder;
    // Times the program was asked to end since init(). It adds up within a test, so a second exit
    // in the same test reads 2.
    int m_ended = 0;

private slots:
    void initTestCase()
    {
        // Set before init() saves its first users, so that their passwords are already stored at
        // this cost.
        shell::useMinimalHashCost();
        shell::registerScreens();
        registerStandIns();
        shell::setProgramEnder([this] { ++m_ended; });
    }
    void init()
    {
        // cleanup() has already emptied m_folder, so the old folder and the new one do not
        // overlap.
        m_folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        g_opened.clear();
        m_ended = 0;
        // The login outlives the window that made it. Without this, a test that starts with nobody
        // logged in would begin as the previous test's user.
        shell::logout();
        // Only a line marked "Sim" grants its text, so Ana ends up with customers and without
        // suppliers.
        addUser("Ana", "Azul", {{"Cadastro de clientes", "Sim"}, {"Cadastro de fornecedores", "Não"}, {"  ", "Não"}});
        // Each of Bruno's lines is granted, but two differ from the texts the menus ask for: one
        // by its small first letter, the other by a blank at the end.
        addUser("Bruno", "verde", {{"Caixa", "Sim"}, {"cadastro de fornecedores", "Sim"}, {"Cadastro de clientes ", "Sim"}});
    }
    void cleanup()
    {
        // Deleting one window may take others with it. A QPointer turns null when that happens,
        // and deleting null does nothing, where a plain pointer would be deleted twice. Windows
        // with a parent are left to that parent. The folder goes last, so no window outlives the
        // data it works on.
        QList<QPointer<QWidget>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget()) open << w;
        for (const QPointer<QWidget>& w : open) delete w.data();
        m_folder.reset();
    }

    void loginOnLeavingThePasswordBox()
    {
        testing::PrompterScope prompts;
        shell::INICIO w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* box = w.findChild<QLineEdit*>("A1");
        box->setFocus();
        testing::typeText(box, "AZUL");  // other letter case than stored
        testing::pressEnter(box);
        // Polls instead of checking once, since the login may come only after pending events have
        // been handled.
        QTRY_COMPARE(shell::loggedUser(), QString("Ana"));
        QCOMPARE(w.findChild<QLabel*>("nomeuse")->text(), QString("Ana"));
        QVERIFY(shell::hasPermission("Cadastro de clientes"));
        QVERIFY(!shell::hasPermission("Cadastro de fornecedores"));
        // Permission texts are compared with their case, unlike the password, where "AZUL" was
        // accepted for "Azul".
        QVERIFY(!shell::hasPermission("cadastro de clientes"));
        QVERIFY(prompts->messages().isEmpty());
        QCOMPARE(box->text(), QString("AZUL"));  // left in the box
    }

    // The password alone picks the user, as no name is typed anywhere. A failed attempt does not
    // keep the earlier login: user, permissions and the name on the window are all emptied.
    void secondLoginReplacesTheFirstAndFailureLogsOut()
    {
        testing::PrompterScope prompts;
        shell::INICIO w;
        auto* box = w.findChild<QLineEdit*>("A1");
        auto* logar = w.findChild<QPushButton*>("Command7");
        box->setText("Azul");
        logar->click();
        QCOMPARE(shell::loggedUser(), QString("Ana"));
        box->setText("verde");
        logar->click();
        QCOMPARE(shell::loggedUser(), QString("Bruno"));
        // The texts come back in the order saved and unchanged, trailing blank included, which is
        // why the trimmed text in the next check is not found.
        QCOMPARE(shell::permissions(), (QStringList{"Caixa", "cadastro de fornecedores", "Cadastro de clientes "}));
        QVERIFY(!shell::hasPermission("Cadastro de clientes"));
        QVERIFY(prompts->messages().isEmpty());

        box->setText("errada");
        logar->click();
        QVERIFY(!shell::isLoggedIn());
        QVERIFY(shell::permissions().isEmpty());
        QCOMPARE(w.findChild<QLabel*>("nomeuse")->text(), QString());
        QCOMPARE(prompts->messages(), QStringList{"Senha não cadastrada."});
        box->clear();
        logar->click();
        // An empty password is refused with a message too: one for "errada", one for this.
        QCOMPARE(prompts->messages().size(), 2);
    }

    void modulesOnlyAfterLoginAndMenusTestExactText()
    {
        testing::PrompterScope prompts;
        shell::INICIO w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F1);
        // Before login F1 opens nothing, so the main window is the only one that may be visible.
        for (QWidget* t : QApplication::topLevelWidgets()) QVERIFY(!t->isVisible() || t == &w);

        // Bruno holds the texts only in other case or with a trailing blank.
        w.findChild<QLineEdit*>("A1")->setText("verde");
        w.findChild<QPushButton*>("Command7")->click();
        QTest::keyClick(&w, Qt::Key_F2);  // no "Venda balcão": nothing, silently
        QVERIFY(g_opened.isEmpty());
        QTest::keyClick(&w, Qt::Key_F1);
        QWidget* menu = nullptr;
        // The menu is a window of its own, found by its title. Hidden windows may still be in the
        // list, hence the visibility test.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->windowTitle() == "Menu Cadastros") menu = t;
        QVERIFY(menu);
        menu->findChild<QPushButton*>("Command1")->click();  // customers
        menu->findChild<QPushButton*>("Command2")->click();  // suppliers
        QVERIFY(g_opened.isEmpty());
        menu->findChild<QPushButton*>("Command7")->click();  // products: not built here, nothing
        QVERIFY(prompts->messages().isEmpty());
        menu->findChild<QPushButton*>("Command14")->click();  // cartridges pay out of the cash book
        QCOMPARE(g_opened, QStringList{"CARTUEN"});
        g_opened.clear();

        // Ana: customers yes, suppliers no.
        w.findChild<QLineEdit*>("A1")->setText("azul");
        // The menu stays open while the user changes. The same buttons now answer for Ana, so the
        // permission is looked up at the click and not when the menu is built.
        w.findChild<QPushButton*>("Command7")->click();
        menu->findChild<QPushButton*>("Command1")->click();
        menu->findChild<QPushButton*>("Command2")->click();
        menu->findChild<QPushButton*>("Command10")->click();  // services need the suppliers' text
        menu->findChild<QPushButton*>("Command14")->click();  // cartridges need "Caixa"
        // One entry from four clicks: Ana's suppliers line says "Não", which also stops services,
        // and she has no "Caixa" line.
        QCOMPARE(g_opened, QStringList{"Cadastro"});
        menu->findChild<QPushButton*>("Command1")->click();  // already open: raised, not created again
        QCOMPARE(g_opened, QStringList{"Cadastro"});

        // The operational menu's cost centres need no permission.
        QTest::keyClick(&w, Qt::Key_F5);
        QWidget* opera = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->windowTitle() == "Menu - Operacional") opera = t;
        QVERIFY(opera);
        QVERIFY(!opera->findChild<QPushButton*>("Command6")->isVisible());
        QVERIFY(opera->findChild<QPushButton*>("Command14")->isVisible());
        opera->findChild<QPushButton*>("Command12")->click();
        QCOMPARE(g_opened, (QStringList{"Cadastro", "PLANO"}));

        // A module's picture opens it as its label does.
        opera->close();
        // The menu was closed just before, so finding it visible again can only come from this
        // click. It is searched for by title again and the old pointer is not used.
        QTest::mouseClick(w.findChild<QLabel*>("img_menu_6"), Qt::LeftButton);
        bool shown = false;
        for (QWidget* t : QApplication::topLevelWidgets())
            shown = shown || (t->isVisible() && t->windowTitle() == "Menu - Operacional");
        QVERIFY(shown);
    }

    void captionFromFirstLineOfSite()
    {
        // The site file and both tables are written before the window is built, because the texts
        // are checked right after construction, without showing it.
        QFile f(datafolder::file("site.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("Ótica Visão\nsegunda linha\n");
        f.close();
        {
            db::Transaction tx("C15.Mdb");
            tx.exec("UPDATE C15 SET NOME = 'Ótica Visão Ltda'");
            QVERIFY(tx.commit().ok);
            QVERIFY(shell::saveUser("x", "x", {}, {}).ok);
        }
        {
            db::Transaction tx("DOLAR.Mdb");
            // The stored value has a decimal comma. The label shows it with a thousands point and
            // two decimals: 1234,5 becomes 1.234,50.
            tx.exec("UPDATE A1 SET A1 = '1234,5'");
            QVERIFY(tx.commit().ok);
        }
        shell::INICIO w;
        QCOMPARE(w.windowTitle(), QString("Ótica - Ótica Visão"));
        QCOMPARE(w.findChild<QLabel*>("NOME")->text(), QString("Ótica Visão Ltda"));
        QCOMPARE(w.findChild<QLabel*>("dr")->text(), QString("1.234,50"));
    }

    void unreadableUsersFileIsReportedAndNobodyLogsIn()
    {
        testing::PrompterScope prompts;
        shell::INICIO w;
        // Connections are closed before the file is removed: Windows refuses to delete an open
        // file, and elsewhere an open connection could go on reading the deleted one.
        db::closeAll();
        QVERIFY(QFile::remove(datafolder::dbPath("a5us.Mdb")));
        w.findChild<QLineEdit*>("A1")->setText("Azul");
        w.findChild<QPushButton*>("Command7")->click();
        QVERIFY(!shell::isLoggedIn());
        QCOMPARE(prompts->messages().size(), 1);
        // The code asks for "a5us.Mdb", but the message names the file on disk, a5us.db.
        QVERIFY(prompts->last().contains("a5us.db"));
    }

    void verCountsOnlyOpenPayablesDueToday()
    {
        {
            // The table is built over a separate connection. The inner block makes the query and
            // the handle go away before removeDatabase(), which Qt requires, as it warns about a
            // connection still in use.
            QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "contas");
            d.setDatabaseName(datafolder::dbPath("Contas.Mdb"));
            QVERIFY(d.open());
            QSqlQuery q(d);
            QVERIFY(q.exec("DROP TABLE IF EXISTS CADA"));
            QVERIFY(q.exec("CREATE TABLE CADA (CODIGO TEXT, D1 TEXT, D3 TEXT, BX TEXT)"));
            const QString today = QDate::currentDate().toString(Qt::ISODate);
            const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
            // Only the first and last rows count, giving 2. The others each fail one condition: BX
            // is "F", the kind is "Receber", the date is yesterday, the date is empty.
            const QList<QStringList> rows{{"Pagar", today, "A"}, {"Pagar", today, "F"}, {"Receber", today, "A"},
                                          {"Pagar", yesterday, "A"}, {"Pagar", "", "A"}, {"Pagar", today, "A"}};
            for (const QStringList& r : rows) {
                q.prepare("INSERT INTO CADA (D1, D3, BX) VALUES (?, ?, ?)");
                for (const QString& v : r) q.addBindValue(v);
                QVERIFY(q.exec());
            }
            d.close();
        }
        QSqlDatabase::removeDatabase("contas");
        testing::PrompterScope prompts;
        shell::INICIO w;
        auto* ver = w.findChild<QLabel*>("Label4");
        QTest::mouseClick(ver, Qt::LeftButton);  // nobody logged in: nothing
        QCOMPARE(w.findChild<QLabel*>("TTC")->text(), QString("0"));
        w.findChild<QLineEdit*>("A1")->setText("Azul");
        w.findChild<QPushButton*>("Command7")->click();
        QTest::mouseClick(ver, Qt::LeftButton);
        QCOMPARE(w.findChild<QLabel*>("TTC")->text(), QString("2"));
        QVERIFY(prompts->messages().isEmpty());
    }

    // Both ways out end the program, but only Esc raises the counter in backup.Mdb. The ender's
    // count runs on across the two windows, hence 1 and then 2.
    void escCountsTheExitAndCloseDoesNot()
    {
        // A date still ahead keeps the reminder away. Its modal dialog would otherwise hold up the
        // key press below, with nobody to answer it.
        setReminder(QDate::currentDate().addDays(5));
        {
            shell::INICIO w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            w.close();
        }
        QCOMPARE(counter(), QString("0"));
        QCOMPARE(m_ended, 1);
        {
            testing::PrompterScope prompts;
            shell::INICIO w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QTest::keyClick(w.findChild<QLineEdit*>("A1"), Qt::Key_Escape);
            QCOMPARE(counter(), QString("1"));
            QCOMPARE(m_ended, 2);
            QVERIFY(prompts->messages().isEmpty());  // reminder date not yet come
        }
    }

    void reminderWhenDueStoresTheNextDate()
    {
        setReminder(QDate::currentDate());
        testing::PrompterScope prompts;
        shell::INICIO w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QString shownCounter;
        // fefe() does not return while the dialog is open, so the answers are queued beforehand
        // and run inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            QWidget* dlg = QApplication::activeModalWidget();
            QVERIFY(dlg);
            QCOMPARE(dlg->windowTitle(), QString("Lembrete de backup"));
            shownCounter = dlg->findChild<QLabel*>("nr")->text();
            auto* days = dlg->findChild<QComboBox*>("a1");
            days->setCurrentText("10");
            dlg->findChild<QPushButton*>("Command1")->click();
        });
        w.fefe();
        // The new folder starts at 0, so 1 means this exit was counted before the dialog was
        // shown.
        QCOMPARE(shownCounter, QString("1"));
        QCOMPARE(db::selectText("backup.Mdb", "SELECT data FROM a1"),
                 QDate::currentDate().addDays(10).toString(Qt::ISODate));
        QCOMPARE(prompts->messages(), QStringList{"Lembrete gravado com  sucesso."});
        QVERIFY(m_ended >= 1);
    }

    void secondCopyIsRefused()
    {
        // Plays the first copy by holding the same lock file. It is declared before v and so
        // released only after v is gone.
        QLockFile other(shell::instanceLockPath());
        QVERIFY(other.tryLock(0));
        testing::PrompterScope prompts;
        shell::VERI v;
        QVERIFY(!v.start());
        QCOMPARE(prompts->messages(), QStringList{"O software já está aberto. Se não conseguir entrar reinicie o computador."});
    }

    void firstUserIsAskedForAndGetsEveryPermission()
    {
        {
            db::Transaction tx("a5us.Mdb");
            tx.exec("DELETE FROM a1");
            QVERIFY(tx.commit().ok);
        }
        // Drops a lock this process may still hold, since start() refuses when the lock is taken.
        shell::releaseSingleInstance();
        testing::PrompterScope prompts;
        // Queued because start() waits in the modal dialog. The first save has a different repeat
        // and must leave the dialog open. Then only the repeat is typed again, so the name and
        // first password have to survive the refusal.
        QTimer::singleShot(0, [&] {
            QWidget* dlg = QApplication::activeModalWidget();
            QVERIFY(dlg);
            testing::typeText(dlg->findChild<QLineEdit*>("A1"), "Gerente");
            testing::typeText(dlg->findChild<QLineEdit*>("A2"), "Segredo1");
            testing::typeText(dlg->findChild<QLineEdit*>("A3"), "Segredo2");
            dlg->findChild<QPushButton*>("Command1")->click();
            QCOMPARE(prompts->last(), QString("As senhas digitadas não conferem."));
            testing::typeText(dlg->findChild<QLineEdit*>("A3"), "Segredo1");
            dlg->findChild<QPushButton*>("Command1")->click();
        });
        shell::VERI v;
        QVERIFY(v.start());
        // The stored value is an argon2id hash and not the typed password.
        QVERIFY(db::selectText("a5us.Mdb", "SELECT a2 FROM a1 WHERE a1 = 'Gerente'").startsWith("$argon2id$"));
        QVERIFY(shell::attemptLogin("segredo1").found);
        QCOMPARE(shell::loggedUser(), QString("Gerente"));
        for (const QString& t : shell::permissionVocabulary()) QVERIFY2(shell::hasPermission(t), qPrintable(t));
        shell::releaseSingleInstance();
    }

    // Ending the program over a screen holding typed, unsaved input asks first: No keeps the screen
    // open (and the program with it), and a later end, answered Yes, closes it.
    void endingAsksOverTypedInput()
    {
        // With the counting ender taken away, endProgram() goes its own way, and that is the path
        // that asks about open screens.
        shell::setProgramEnder({});
        testing::PrompterScope prompts;
        auto* screen = new QWidget;
        screen->setAttribute(Qt::WA_DeleteOnClose);
        // The screen deletes itself on closing, so a plain pointer could dangle. A null QPointer
        // counts as closed below.
        const QPointer<QWidget> alive(screen);
        auto* box = new QLineEdit(screen);
        (new QVBoxLayout(screen))->addWidget(box);
        ui::installFieldBehaviour(screen);
        ui::holdDocument(screen);
        screen->show();
        testing::typeText(box, QStringLiteral("X"));
        shell::endProgram();
        testing::settle();
        const bool keptOpen = alive && alive->isVisible();
        QCOMPARE(prompts->last(), ui::kConfirmLeaving);
        // The first end ran on the prompter's default answer, which kept the screen open. From
        // here on it answers Yes.
        prompts->answer(ui::Answer::Yes);
        shell::endProgram();
        testing::settle();
        const bool closedAtLast = !alive || !alive->isVisible();
        // Put back before the two checks below, because a failed QVERIFY leaves the function at
        // once and other tests count on m_ended.
        shell::setProgramEnder([this] { ++m_ended; });
        QVERIFY(keptOpen);
        QVERIFY(closedAtLast);
    }

    // The first-user dialog filled from the keyboard: Enter walks name, password and its repeat,
    // then goes on to Grava (never back to the name), and Enter there saves.
    void firstUserFilledWithEnter()
    {
        {
            db::Transaction tx("a5us.Mdb");
            tx.exec("DELETE FROM a1");
            QVERIFY(tx.commit().ok);
        }
        shell::releaseSingleInstance();
        testing::PrompterScope prompts;
        QString afterRepeat;
        bool savedByEnter = false;
        // Results are only noted here and checked after start() returns. A failed check would
        // leave this function with the dialog still open, and start() would go on waiting.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dlg) return;
            dlg->findChild<QLineEdit*>("A1")->setFocus(Qt::TabFocusReason);
            testing::settle();
            for (const char* text : {"Gerente", "Segredo1", "Segredo1"}) {
                // Types into whatever has the focus, not into a named box, so a wrong Enter order
                // puts the text in the wrong field and the test fails.
                testing::typeText(QApplication::focusWidget(), QString::fromLatin1(text));
                testing::pressEnter(QApplication::focusWidget());
            }
            afterRepeat = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            testing::pressEnter(QApplication::focusWidget());
            savedByEnter = !dlg->isVisible();
            // Closes the dialog by the button if Enter did not save, so that start() can return
            // and the check on savedByEnter reports it.
            if (!savedByEnter) dlg->findChild<QPushButton*>("Command1")->click();
        });
        shell::VERI v;
        QVERIFY(v.start());
        QCOMPARE(afterRepeat, QString("Command1"));
        QVERIFY(savedByEnter);
        QVERIFY(shell::attemptLogin("Segredo1").found);
        shell::releaseSingleInstance();
    }
};

// Widgets need a QApplication, which this macro creates when the tests link Qt Widgets.
QTEST_MAIN(TestLogin)
#include "test_login.moc"
