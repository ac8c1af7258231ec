// The users screen, pick-list editors, calendar, company and rate screens, backup screen.
#include "shell/core/company.h"
#include "shell/core/picklists.h"
#include "shell/core/picklists_edit.h"
#include "shell/core/session.h"
#include "shell/core/users.h"
#include "shell/screens.h"
#include "shell/ui/backupscreens.h"
#include "shell/ui/cale.h"
#include "shell/ui/companyscreens.h"
#include "shell/ui/picklisteditor.h"
#include "shell/ui/program.h"
#include "shell/ui/uso.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "common/ui/document.h"
#include "common/ui/fields.h"
#include "common/ui/screens.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {
// Works the shell's screens as a user would: controls are found by object name, buttons clicked
// and keys typed, then the messages caught by PrompterScope and the stored data are compared.
// initTestCase prepares the process once, init gives each test a new program folder, and cleanup
// deletes windows left open before that folder goes. An answer has to be queued before the click
// that raises its question, and modal screens are driven from a timer started beforehand.
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }
// Gives column 1 of the first line with that text. "?" means there is no such line, which keeps a
// missing permission apart from one shown as "Não".
QString granted(QTableWidget* g, const QString& text)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 0)->text() == text) return g->item(r, 1)->text();
    return "?";
}
int rowOf(QTableWidget* g, const QString& text)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 0)->text() == text) return r;
    return -1;
}
// Carla (Caixa) and Davi (Bancos) stored; the users screen shown with Carla consulted.
std::unique_ptr<shell::uso> usersScreenWithCarlaConsulted()
{
    // qFatal stands in for QVERIFY, whose plain return does not compile in a function that returns
    // a value.
    if (!shell::saveUser("Carla", "lua", {}, {{"Caixa", "Sim"}}).ok || !shell::saveUser("Davi", "sol", {}, {{"Bancos", "Sim"}}).ok)
        qFatal("users not stored");
    auto w = std::make_unique<shell::uso>();
    w->show();
    // Typing the name alone loads nothing; Command6 consults the user, which later saves and
    // deletions depend on.
    w->findChild<QComboBox*>("A1")->setEditText("Carla");
    button(w.get(), "Command6")->click();
    return w;
}
} // namespace

class TestEditors : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> m_folder;
    // Counts the requests to end the program, which the ender installed in initTestCase records
    // instead of quitting.
    int m_ended = 0;

private slots:
    void initTestCase()
    {
        // Password hashing is slow by design; the minimal cost keeps the many logins and saves in
        // these tests quick.
        shell::useMinimalHashCost();
        shell::registerScreens();
        // Without this replacement the rate screen's save would end the test process.
        shell::setProgramEnder([this] { ++m_ended; });
    }
    void init()
    {
        m_folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        // The ender is installed once for the whole run, so its count has to start again for each
        // test.
        m_ended = 0;
    }
    void cleanup()
    {
        // Deleting one window may destroy another in the list. The QPointer then turns null, and
        // deleting null does nothing.
        QList<QPointer<QWidget>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget()) open << w;
        for (const QPointer<QWidget>& w : open) delete w.data();
        // After the windows, so that no screen outlives the files it works on.
        m_folder.reset();
    }

    void usersScreenSavesConsultsAndKeepsPasswordsUnique()
    {
        {
            db::Transaction tx("SALA.Mdb");
            // The employee table fills the name list when the screen opens; after a clear the list
            // holds stored users instead.
            tx.exec("INSERT INTO SALA (X1, X2) VALUES ('0001', 'Carla')");
            QVERIFY(tx.commit().ok);
        }
        testing::PrompterScope prompts;
        shell::uso w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* name = w.findChild<QComboBox*>("A1");
        auto* pass = w.findChild<QLineEdit*>("A2");
        auto* grid = w.findChild<QTableWidget*>("Grid1");
        QCOMPARE(name->count(), 1);  // employees on opening
        QCOMPARE(granted(grid, "Cadastro do dólar"), QString("Não"));

        // The empty form is refused for its name first. Once a name is there, the same button asks
        // for the password.
        button(&w, "Command16")->click();
        QCOMPARE(prompts->last(), QString("O campo [Evento], não pode ficar em branco."));
        button(&w, "Command27")->click();
        QCOMPARE(prompts->last(), QString("Consulte o usuário para depois alterar."));
        name->setEditText("Carla");
        button(&w, "Command16")->click();
        QCOMPARE(prompts->last(), QString("O campo [Senha], não pode ficar em branco."));

        pass->setText("Lua");
        const int row = rowOf(grid, "Caixa");
        // Emitting the signal stands in for the mouse; a double click turns the line from "Não" to
        // "Sim", and another would turn it back.
        grid->cellDoubleClicked(row, 0);
        QCOMPARE(granted(grid, "Caixa"), QString("Sim"));
        button(&w, "Command16")->click();
        QCOMPARE(prompts->last(), QString("Operação realizada."));
        // What is stored is an Argon2id hash and not the password, so uniqueness cannot be tested
        // by comparing stored texts.
        QVERIFY(db::selectText("a5us.Mdb", "SELECT a2 FROM a1 WHERE a1 = 'Carla'").startsWith("$argon2id$"));

        // Another user may not take the password, in any letter case.
        button(&w, "Command8")->click();
        QCOMPARE(name->count(), 1);  // stored users after clear
        QCOMPARE(granted(grid, "Caixa"), QString("Não"));
        name->setEditText("Davi");
        // The check runs when the password box loses focus, so the text is typed with the focus in
        // it and Tab leaves it.
        pass->setFocus();
        testing::typeText(pass, "LUA");
        QTest::keyClick(pass, Qt::Key_Tab);
        // QTRY_COMPARE keeps the event loop running while it waits, since the message need not be
        // there as soon as the key returns.
        QTRY_COMPARE(prompts->last(), QString("A senha digitada já está em uso para outro usuário."));
        QCOMPARE(pass->text(), QString());

        // "Sim para todos", then a save under Davi.
        pass->setText("sol");
        button(&w, "Command5")->click();
        QCOMPARE(granted(grid, "Cadastro do dólar"), QString("Sim"));
        button(&w, "Command16")->click();
        QCOMPARE(prompts->last(), QString("Operação realizada."));
        // attemptLogin also makes the user found the current one, and hasPermission answers for
        // that user, so the login has to come first.
        QVERIFY(shell::attemptLogin("SOL").found);
        QVERIFY(shell::hasPermission("Cadastro do dólar"));

        // Consult Carla and save without touching the password: it is kept.
        name->setEditText("Carla");
        button(&w, "Command6")->click();
        QCOMPARE(granted(grid, "Caixa"), QString("Sim"));
        grid->cellDoubleClicked(rowOf(grid, "Bancos"), 0);
        button(&w, "Command27")->click();
        QCOMPARE(prompts->last(), QString("Operação realizada."));
        // The old password still works although its box was not filled in for this save.
        QVERIFY(shell::attemptLogin("lua").found);
        QCOMPARE(shell::loggedUser(), QString("Carla"));
        QVERIFY(shell::hasPermission("Bancos"));

        // The kept password may not follow a change of name to another user.
        name->setEditText("Eva");
        // Eva would share Carla's password, so the save is refused with the same message as a
        // typed duplicate, and no row appears for her.
        button(&w, "Command16")->click();
        QCOMPARE(prompts->last(), QString("A senha digitada já está em uso para outro usuário."));
        QCOMPARE(db::selectText("a5us.Mdb", "SELECT COUNT(*) FROM a1 WHERE a1 = 'Eva'"), QString("0"));

        // Delete, then the password no longer logs in.
        name->setEditText("Carla");
        prompts->answer(ui::Answer::Yes);
        button(&w, "Command11")->click();
        QVERIFY(!shell::attemptLogin("lua").found);
    }

    // Altera and Apaga act on the user consulted, never on a name typed after it, by button or
    // menu word; the deletion question names the user.
    void usersScreenCommandsActOnTheConsultedUser_data()
    {
        // Each command runs once from its button and once from its menu word, because both ways
        // must apply the same check.
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("Apaga, button") << "Apaga" << false;
        QTest::newRow("Apaga, menu") << "Apaga" << true;
        QTest::newRow("Altera, button") << "Altera" << false;
        QTest::newRow("Altera, menu") << "Altera" << true;
    }
    void usersScreenCommandsActOnTheConsultedUser()
    {
        QFETCH(QString, command);
        QFETCH(bool, byMenu);
        testing::PrompterScope prompts;
        const auto screen = usersScreenWithCarlaConsulted();
        shell::uso& w = *screen;
        auto* name = w.findChild<QComboBox*>("A1");
        auto* grid = w.findChild<QTableWidget*>("Grid1");
        // An unsaved change on the screen; if Altera wrote it under either name, the permission
        // checks below would show it.
        grid->cellDoubleClicked(rowOf(grid, "Caixa"), 0);
        name->setEditText("Davi");  // typed, not consulted
        if (byMenu) QVERIFY(testing::triggerMenu(&w, command));
        else button(&w, command == "Apaga" ? "Command11" : "Command27")->click();
        // Exactly one message: the refusal comes before any question, so no answer is queued.
        QCOMPARE(prompts->messages(), QStringList{ui::kNotLoaded});  // no question asked
        QCOMPARE(db::selectText("a5us.Mdb", "SELECT COUNT(*) FROM a1 WHERE a1 IN ('Carla', 'Davi')"), QString("2"));
        // Each login switches the current user, so the checks after it speak for that user: first
        // Davi with Bancos, then Carla with Caixa.
        QVERIFY(shell::attemptLogin("sol").found);
        QVERIFY(shell::hasPermission("Bancos"));
        QVERIFY(!shell::hasPermission("Caixa"));
        QVERIFY(shell::attemptLogin("lua").found);
        QVERIFY(shell::hasPermission("Caixa"));  // Carla as stored: the screen's change not written

        // Back on the consulted name: Apaga asks about her by name, and deletes her only.
        if (command != "Apaga") return;
        name->setEditText("Carla");
        prompts->answer(ui::Answer::Yes);
        button(&w, "Command11")->click();
        QVERIFY(prompts->messages().contains("Confirma exclusão de Carla?"));
        QVERIFY(!shell::attemptLogin("lua").found);
        QVERIFY(shell::attemptLogin("sol").found);
    }

    // A save over the consulted user checks another station did not change or delete it meanwhile.
    void usersScreenSaveChecksTheConsultedUser()
    {
        testing::PrompterScope prompts;
        const auto screen = usersScreenWithCarlaConsulted();
        shell::uso& w = *screen;
        auto* grid = w.findChild<QTableWidget*>("Grid1");
        grid->cellDoubleClicked(rowOf(grid, "Caixa"), 0);  // Caixa taken away on the screen
        // Another station grants Bancos meanwhile: the question, and No writes nothing.
        QVERIFY(shell::saveUser("Carla", {}, shell::loadUser("Carla").hash, {{"Caixa", "Sim"}, {"Bancos", "Sim"}}).ok);
        prompts->answer(ui::Answer::No);
        button(&w, "Command27")->click();
        QVERIFY(prompts->last().startsWith("Este registro foi alterado em outra tela ou estação depois de aberto."));
        // The two lines are those of the other station; the screen's single line was not written.
        QCOMPARE(shell::loadUser("Carla").lines.size(), 2);
        // Yes writes the screen's lines over it.
        prompts->answer(ui::Answer::Yes);
        // After the No the screen still holds its edit, so a second click can ask again and this
        // time save it.
        button(&w, "Command27")->click();
        QCOMPARE(prompts->last(), QString("Operação realizada."));
        QVERIFY(shell::attemptLogin("lua").found);
        QVERIFY(!shell::hasPermission("Caixa"));
        // Bancos came from the other station and was not on the screen, so writing over the record
        // takes it away.
        QVERIFY(!shell::hasPermission("Bancos"));
        // Deleted meanwhile: said, and not stored again by Grava or Altera.
        QVERIFY(shell::deleteUser("Carla").ok);
        prompts->clear();
        button(&w, "Command16")->click();
        button(&w, "Command27")->click();
        // One message for each button: neither Grava nor Altera brings the deleted user back.
        QCOMPARE(prompts->messages(), QStringList(2, db::kDeletedMeanwhile));
        QCOMPARE(db::selectText("a5us.Mdb", "SELECT COUNT(*) FROM a1 WHERE a1 = 'Carla'"), QString("0"));
    }

    // A consultation that cannot read the user leaves nothing of the previous one under the
    // typed name, and Grava does not write over it.
    void usersScreenFailedConsultationWritesNothing()
    {
        testing::PrompterScope prompts;
        const auto screen = usersScreenWithCarlaConsulted();
        shell::uso& w = *screen;
        auto* name = w.findChild<QComboBox*>("A1");
        auto* grid = w.findChild<QTableWidget*>("Grid1");
        // A consultation shows the user's stored lines, and Carla has just one.
        QCOMPARE(grid->rowCount(), 1);
        name->setEditText("Davi");
        {
            // The lock lasts for the block alone, so the consultation fails but the save after it
            // could reach the file.
            testing::FileLock lock("a5us.Mdb");
            QVERIFY(lock.ok());
            button(&w, "Command6")->click();
        }
        QCOMPARE(prompts->shown.last().icon, ui::Icon::Critical);
        // "Não" and not "?": the line is there again, without the grant.
        QCOMPARE(granted(grid, "Caixa"), QString("Não"));  // Carla's grant no longer shown
        button(&w, "Command16")->click();
        // The file can be read again by now, so the refusal comes from the failed consultation and
        // not from the lock.
        QCOMPARE(prompts->last(), ui::kNotLoaded);
        // Davi's password and his single grant are as they were stored.
        QVERIFY(shell::attemptLogin("sol").found);
        QVERIFY(shell::hasPermission("Bancos"));
        QVERIFY(!shell::hasPermission("Caixa"));
    }

    // Every text a menu or screen tests can be granted: each list of the grid offers it, after
    // the grid's own lines.
    // Enter after a new name goes on to the password; it neither consults nor empties the grid.
    void usersScreenEnterOnANewNameMovesOn()
    {
        testing::PrompterScope prompts;
        shell::uso w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* name = w.findChild<QComboBox*>("A1");
        auto* pass = w.findChild<QLineEdit*>("A2");
        auto* grid = w.findChild<QTableWidget*>("Grid1");
        // Every line is set to "Sim" first, so a consultation or a cleared grid on Enter would
        // change what the checks below see.
        button(&w, "Command5")->click();
        const int lines = grid->rowCount();
        QVERIFY(lines > 0);
        name->setFocus();
        // Lets pending focus events run before the typing starts.
        testing::settle();
        testing::typeText(name, "Zé Novo");
        testing::pressEnter(name);
        QCOMPARE(QApplication::focusWidget(), pass);
        QCOMPARE(name->currentText(), QString("Zé Novo"));
        QCOMPARE(grid->rowCount(), lines);
        QCOMPARE(granted(grid, "Caixa"), QString("Sim"));
        // Enter on an unknown name asks and reports nothing.
        QVERIFY(prompts->shown.isEmpty());
    }

    // Each list holds every text; the separators before "Atendimento" and after "Agenda" are where
    // each list has them: the opening list lacks the first, "Sim para todos" the second.
    void everyTestedPermissionHasALine_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("beforeAtendimento");
        QTest::addColumn<bool>("afterAgenda");
        QTest::newRow("opening") << 0 << false << true;
        QTest::newRow("clear") << 1 << true << true;
        QTest::newRow("Sim para todos") << 2 << true << false;
    }
    void everyTestedPermissionHasALine()
    {
        QFETCH(int, which);
        // The row's number picks the list: 0 for opening, 1 for clear, anything else for all
        // granted.
        const QList<shell::PermissionLine> list =
            which == 0 ? shell::openingLines() : which == 1 ? shell::clearLines() : shell::allGrantedLines();
        QFETCH(bool, beforeAtendimento);
        QFETCH(bool, afterAgenda);
        QStringList texts;
        for (const auto& l : list) texts << l.text;
        // A text that a menu tests but a list lacks could not be granted from that list; the
        // failure names it.
        for (const QString& t : shell::permissionVocabulary()) QVERIFY2(texts.contains(t), qPrintable(t));
        // Looks at the direct neighbour, so both texts must be present with a line on that side,
        // or at() goes out of range.
        QCOMPARE(texts.at(texts.indexOf("Atendimento") - 1) == shell::kSeparator, beforeAtendimento);
        QCOMPARE(texts.at(texts.indexOf("Agenda") + 1) == shell::kSeparator, afterAgenda);
    }

    void userNamesIgnoreLetterCase()
    {
        testing::PrompterScope prompts;
        QVERIFY(shell::saveUser("João", "Mar", {}, {{"Caixa", "Sim"}}).ok);
        shell::uso w;
        auto* name = w.findChild<QComboBox*>("A1");
        auto* grid = w.findChild<QTableWidget*>("Grid1");
        // The accented letter has to fold too: "joão" must find the user stored as "João".
        name->setEditText("joão");
        button(&w, "Command6")->click();
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(granted(grid, "Caixa"), QString("Sim"));
        // Saved under another spelling, the kept password is the user's own, and the rows are replaced.
        name->setEditText("JOÃO");
        // The consulted grid holds a single line, Caixa, and this takes its grant away.
        grid->cellDoubleClicked(0, 0);
        button(&w, "Command27")->click();
        QCOMPARE(prompts->last(), QString("Operação realizada."));
        // Still one row: the save under "JOÃO" took the place of "João" instead of adding a second
        // user.
        QCOMPARE(db::selectText("a5us.Mdb", "SELECT COUNT(*) FROM a1"), QString("1"));
        QVERIFY(shell::attemptLogin("mar").found);
        QVERIFY(!shell::hasPermission("Caixa"));
        // Another user may not take the password under any spelling of a different name.
        QCOMPARE(shell::passwordInUse("MAR", "joÃo"), std::optional<bool>(false));
        QCOMPARE(shell::passwordInUse("MAR", "Maria"), std::optional<bool>(true));
        QVERIFY(shell::deleteUser("João").ok);
        QCOMPARE(db::selectText("a5us.Mdb", "SELECT COUNT(*) FROM a1"), QString("0"));
    }

    void pickListAddAndDeleteRefillAnOpenCombo()
    {
        testing::PrompterScope prompts;
        // An open screen's combo, refilled when its list changes.
        QComboBox unit;
        // With unit as the context object the connection ends when the combo is destroyed, so a
        // later change does not reach a dead widget.
        QObject::connect(shell::pickListNotifier(), &shell::PickListNotifier::changed, &unit, [&](const QString& f) {
            if (f != "C12.Mdb") return;
            // Emptied first, since addItems appends and would double the entries at each change.
            unit.clear();
            unit.addItems(shell::pickList(f));
        });
        QWidget* w = ui::createScreen("CC4");
        QVERIFY(w);
        // The same editor serves several lists, and its caption tells it which; this one leads to
        // C12.Mdb.
        w->findChild<QLabel*>("TT")->setText("CADASTRO DE UNIDADE");
        w->show();
        auto* box = w->findChild<QComboBox*>("NOME");
        box->setEditText("PC");
        button(w, "Command1")->click();
        box->setEditText("CX");
        button(w, "Command1")->click();
        QCOMPARE(prompts->messages(), (QStringList{"Inclusão realizada com sucesso.", "Inclusão realizada com sucesso."}));
        QCOMPARE(box->count(), 2);
        // After an addition the box is refilled and its text emptied, ready for the next entry.
        QCOMPARE(box->currentText(), QString());
        box->setEditText("pc");  // exists in other case: nothing, silently
        button(w, "Command1")->click();
        QCOMPARE(prompts->messages().size(), 2);
        QCOMPARE(unit.count(), 2);
        // PC was added first, yet CX leads: the list comes back sorted.
        QCOMPARE(unit.itemText(0), QString("CX"));

        // Deleting a text that is not in the list does nothing and says nothing.
        box->setEditText("nada");
        button(w, "Command2")->click();
        QCOMPARE(prompts->messages().size(), 2);
        box->setCurrentIndex(box->findText("CX"));
        button(w, "Command2")->click();
        QCOMPARE(prompts->last(), QString("Exclusão realizada com sucesso."));
        QCOMPARE(unit.count(), 1);
        QCOMPARE(unit.itemText(0), QString("PC"));
        QCOMPARE(box->count(), 1);

        // A caption that is not this editor's makes every command do nothing.
        w->findChild<QLabel*>("TT")->setText("CADASTRO DE TIPO");
        box->setEditText("UN");
        button(w, "Command1")->click();
        QCOMPARE(shell::pickList("C7.Mdb"), QStringList{});
        // Two additions and one deletion; the command under the foreign caption brought no
        // message.
        QCOMPARE(prompts->messages().size(), 3);
    }

    void editorOpenedModallyByACallerScreen()
    {
        testing::PrompterScope prompts;
        QWidget caller;
        caller.show();
        QWidget* e = ui::createScreen("C1", &caller);
        // The caller is its parent, but the editor must still be a window of its own and not be
        // drawn inside the caller.
        QVERIFY(e->isWindow());
        e->findChild<QLabel*>("TT")->setText("CADASTRO DE PROFISSÃO/ATIVIDADE");
        bool driven = false;
        // showScreen blocks while the editor is open, so the steps are queued first and run inside
        // its loop.
        QTimer::singleShot(0, [&] {
            QWidget* m = QApplication::activeModalWidget();
            QVERIFY(m);
            // The apostrophe would end a quoted SQL text early, so the entry must survive storing
            // and reading unchanged.
            m->findChild<QComboBox*>("NOME")->setEditText("Óptico d'água");
            button(m, "Command1")->click();
            // Command3 closes the editor, and that is what lets showScreen return.
            button(m, "Command3")->click();
            driven = true;
        });
        ui::showScreen(e, true);
        // A QVERIFY that fails in the timer leaves just the lambda, so the flag shows whether all
        // its steps ran.
        QVERIFY(driven);
        QCOMPARE(shell::pickList("C4.Mdb"), QStringList{"Óptico d'água"});
    }

    void editorGivesBackTheCallersHourglass()
    {
        testing::PrompterScope prompts;
        QVERIFY(shell::addPickEntry("C14.Mdb", "ARMAÇÃO").change == shell::ListChange::Done);
        QWidget caller;
        caller.show();
        ui::hourglassCursor();  // as the product screen does before showing the editor
        QWidget* e = ui::createScreen("CC4", &caller);
        e->findChild<QLabel*>("TT")->setText("CADASTRO DE GRUPO");
        // Both start at values that fail the final checks, so a timer that did not run cannot pass
        // unnoticed.
        bool busy = true;
        int listed = 0;
        QTimer::singleShot(0, [&] {
            QWidget* m = QApplication::activeModalWidget();
            QVERIFY(m);
            // No override cursor may remain while the editor waits for the user, although the
            // caller set the hourglass just before.
            busy = QApplication::overrideCursor() != nullptr;
            listed = m->findChild<QComboBox*>("NOME")->count();
            button(m, "Command3")->click();
        });
        ui::showScreen(e, true);
        // Takes back the caller's hourglass, as the cursor belongs to the application and would
        // otherwise stay for later tests.
        ui::defaultCursor();
        QVERIFY(!busy);
        QCOMPARE(listed, 1);
    }

    void paymentFormListPadsTo16()
    {
        testing::PrompterScope prompts;
        QWidget* w = ui::createScreen("PG");
        w->show();
        auto* box = w->findChild<QComboBox*>("C1");
        // One character too many: the text is refused whole, not cut to 16, and the box is
        // emptied.
        box->setEditText("CARTAO DE CREDITO");  // 17
        button(w, "Command1")->click();
        QCOMPARE(prompts->last(), QString("Descrição com mais de 16 caracteres."));
        QCOMPARE(box->currentText(), QString());
        box->setEditText("PIX");
        button(w, "Command1")->click();
        box->setEditText("CARTAO DE CREDIT");  // 16
        button(w, "Command1")->click();
        // PIX is stored with 13 blanks to fill 16 characters, while the text of exactly 16 is kept
        // as it is.
        QCOMPARE(shell::pickList("PG.mdb"), (QStringList{"CARTAO DE CREDIT", "PIX             "}));
        box->setEditText("");
        button(w, "Command1")->click();
        // The refusal and two additions make three; the empty text added neither an entry nor a
        // message.
        QCOMPARE(prompts->messages().size(), 3);
        // Deleting looks the text up as the box holds it: typed without its blanks it finds nothing.
        box->setEditText("PIX");
        button(w, "Command2")->click();
        QCOMPARE(prompts->messages().size(), 3);
        box->setCurrentIndex(box->findText("PIX             "));
        button(w, "Command2")->click();
        QCOMPARE(prompts->last(), QString("Exclusão realizada com sucesso."));
        QCOMPARE(shell::pickList("PG.mdb"), QStringList{"CARTAO DE CREDIT"});
    }

    void positionListRefusesAnEmptyName()
    {
        testing::PrompterScope prompts;
        QWidget* w = ui::createScreen("C6");
        w->show();
        QCOMPARE(w->findChild<QLabel*>("TT")->text(), QString("Cadastro de Posição."));
        button(w, "Command1")->click();
        QCOMPARE(prompts->messages(), QStringList{"Atenção digite o nome antes."});
        w->findChild<QComboBox*>("NOME")->setEditText("Aguardando peça");
        button(w, "Command1")->click();
        // Aberta and Executado come with a new folder, and the added position is sorted between
        // them.
        QCOMPARE(shell::pickList("C18.Mdb"), (QStringList{"Aberta", "Aguardando peça", "Executado"}));
    }

    void calendarKeys_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("expected");
        // The day is cut to the length of the new month: 31 January leads to 28 February and not
        // into March.
        QTest::newRow("PgDn from 31/01") << QDate(2027, 1, 31) << int(Qt::Key_PageDown) << QDate(2027, 2, 28);
        QTest::newRow("PgDn leap year") << QDate(2028, 1, 31) << int(Qt::Key_PageDown) << QDate(2028, 2, 29);
        QTest::newRow("PgUp from 31/03") << QDate(2027, 3, 31) << int(Qt::Key_PageUp) << QDate(2027, 2, 28);
        QTest::newRow("Right off the month") << QDate(2027, 4, 30) << int(Qt::Key_Right) << QDate(2027, 5, 1);
        QTest::newRow("Left into last year") << QDate(2027, 1, 1) << int(Qt::Key_Left) << QDate(2026, 12, 31);
        // Seven days back from 5 March cross into February: 5 and 2 more make the 26th of its 28
        // days.
        QTest::newRow("Up a week") << QDate(2027, 3, 5) << int(Qt::Key_Up) << QDate(2027, 2, 26);
        QTest::newRow("Down a week") << QDate(2027, 12, 28) << int(Qt::Key_Down) << QDate(2028, 1, 4);
        QTest::newRow("other key") << QDate(2027, 3, 5) << int(Qt::Key_A) << QDate(2027, 3, 5);
    }
    void calendarKeys()
    {
        QFETCH(QDate, start);
        QFETCH(int, key);
        QFETCH(QDate, expected);
        shell::Cale c;
        c.prepare(start);
        QWidget* area = c.findChild<QWidget*>("picMonth");
        QTest::keyClick(area, Qt::Key(key));
        QCOMPARE(c.currentDate(), expected);
        // Moving by keys changes the day shown without accepting it.
        QVERIFY(!c.accepted());
    }

    void calendarAcceptsOrLeaves()
    {
        shell::Cale c;
        c.show();
        c.prepare(QDate(2027, 2, 10), "Data p/ Agendamento");
        QCOMPARE(c.windowTitle(), QString("Data p/ Agendamento"));
        QCOMPARE(c.findChild<QLabel*>("lblMonth")->text(), QString("fevereiro 2027"));
        auto* area = c.findChild<shell::CaleMonth*>("picMonth");
        // 01/02/2027 is a Monday: the Sunday cell before it is empty.
        QCOMPARE(area->dayAt(area->cellOf(1).center() - QPoint(area->cellWidth(), 0)), 0);
        QTest::mouseClick(area, Qt::LeftButton, {}, area->cellOf(1).center() - QPoint(area->cellWidth(), 0));
        // A click on an empty cell leaves the date where it was.
        QCOMPARE(c.currentDate(), QDate(2027, 2, 10));
        QTest::mouseClick(area, Qt::LeftButton, {}, area->cellOf(14).center());
        QCOMPARE(c.currentDate(), QDate(2027, 2, 14));
        QTest::mouseClick(c.findChild<QLabel*>("lblNext"), Qt::LeftButton);
        // The next month keeps the day: 14 February becomes 14 March.
        QCOMPARE(c.currentDate(), QDate(2027, 3, 14));
        QTest::keyClick(area, Qt::Key_Return);
        QVERIFY(c.accepted());

        // Esc after moving returns false and leaves the caller's date alone.
        shell::Cale d;
        QDate date(2027, 6, 1);
        // GetDate blocks until the calendar closes, so the keys are queued beforehand.
        QTimer::singleShot(0, [&] {
            QWidget* a = d.findChild<QWidget*>("picMonth");
            QTest::keyClick(a, Qt::Key_PageDown);
            QTest::keyClick(a, Qt::Key_PageDown);
            QTest::keyClick(a, Qt::Key_Escape);
        });
        QVERIFY(!d.GetDate(date));
        // Two page downs had moved the calendar to 1 August; the date passed by reference must not
        // follow when Esc leaves.
        QCOMPARE(date, QDate(2027, 6, 1));
    }

    void datePickerServiceUsesTheCalendar()
    {
        QTimer::singleShot(0, [] {
            // The calendar is created inside pickDate, so it can only be found as the active modal
            // window once its loop runs.
            QWidget* a = QApplication::activeModalWidget()->findChild<QWidget*>("picMonth");
            QTest::keyClick(a, Qt::Key_Right);
            QTest::keyClick(a, Qt::Key_Return);
        });
        QCOMPARE(ui::pickDate(QDate(2027, 1, 31)), QDate(2027, 2, 1));
    }

    void rateScreenFiltersKeysAndEndsTheProgram()
    {
        testing::PrompterScope prompts;
        shell::dolar w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* box = w.findChild<QLineEdit*>("A1");
        QCOMPARE(box->text(), QString("1,00"));
        box->setFocus();
        box->selectAll();
        // Key by key: 5 is taken, x dropped, the point becomes a comma, 2 is taken, the second
        // comma dropped and 5 taken, giving 5,25.
        QTest::keyClicks(box, "5x.2,5");
        QCOMPARE(box->text(), QString("5,25"));
        // The comma already there counts even when selected: a second one is refused.
        box->selectAll();
        // A plain edit would replace the selection with the comma; here the key is refused and the
        // text survives.
        QTest::keyClicks(box, ",");
        QCOMPARE(box->text(), QString("5,25"));
        button(&w, "Command1")->click();
        QCOMPARE(shell::exchangeRateText(), QString("5,25"));
        QCOMPARE(prompts->messages(), QStringList{"O software será fechado, para confirmar a operação."});
        // One request to end, after the new rate was stored; in the program that request closes
        // it.
        QCOMPARE(m_ended, 1);
    }

    void companyScreenLowersTheEmailAndKeepsFlags()
    {
        testing::PrompterScope prompts;
        shell::CADEMPE w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.findChild<QLineEdit*>("A1")->setText("Ótica Central");
        auto* mail = w.findChild<QLineEdit*>("A15");
        mail->setFocus();
        QTest::keyClicks(mail, "Loja@");
        mail->setCursorPosition(1);
        QTest::keyClicks(mail, "X.COM");
        QCOMPARE(mail->text(), QString("loja@x.com"));
        QTest::keyClick(mail, Qt::Key_Backspace);
        QCOMPARE(mail->text(), QString("loja@x.co"));
        auto* cnpj = w.findChild<QLineEdit*>("A23");
        cnpj->setFocus();
        // The masked box inserts at the cursor, so it goes to the start before the digits; the
        // mask adds the points, slash and dash.
        cnpj->home(false);
        QTest::keyClicks(cnpj, "12345678000190");
        button(&w, "SSCommand1")->click();
        QCOMPARE(prompts->last(), QString("Operação realizada."));
        const shell::Company c = shell::company();
        QCOMPARE(c.cnpj, QString("12.345.678/0001-90"));
        QCOMPARE(c.nome, QString("Ótica Central"));
        QCOMPARE(c.email, QString("loja@x.co"));
        QCOMPARE(c.cep, QString());  // an untouched masked box stores nothing
        // No control was touched for this flag, so saving the form must carry it along.
        QCOMPARE(c.x2, QString("SIM"));
    }

    // Opened while another station holds the file: the screen says so and never writes its
    // empty form over the record. Changed meanwhile: asked, and No keeps the stored record.
    void companyScreenNeverWritesAnUnreadForm()
    {
        shell::Company stored;
        stored.nome = "Ótica Central";
        stored.cidade = "Recife";
        QVERIFY(shell::saveCompany(stored).ok);
        testing::PrompterScope prompts;
        // A short wait lets the blocked read fail after about 100 ms. The setting belongs to the
        // process and not to the folder, so it is put back below for later tests.
        db::setBusyTimeout(100);
        db::closeAll();
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-station");
            other.setDatabaseName(datafolder::dbPath("C15.Mdb"));
            QVERIFY(other.open());
            QSqlQuery lock(other);
            // EXCLUSIVE keeps readers out as well, where IMMEDIATE would still let the screen read
            // the record.
            QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
            shell::CADEMPE w;
            // Released before the save is tried, so the refusal that follows comes from the unread
            // form and not from a locked file.
            QVERIFY(lock.exec("ROLLBACK"));
            other.close();
            QCOMPARE(prompts->messages().size(), 1);
            QVERIFY(prompts->last().startsWith("Não foi possível ler o cadastro da empresa"));
            QCOMPARE(w.findChild<QLineEdit*>("A1")->text(), QString());
            button(&w, "SSCommand1")->click();
            QVERIFY(prompts->last().startsWith("O cadastro da empresa não foi lido ao abrir a tela; nada foi gravado."));
        }
        QSqlDatabase::removeDatabase("other-station");
        db::setBusyTimeout(5000);
        db::closeAll();
        QCOMPARE(shell::company().nome, QString("Ótica Central"));

        prompts->clear();
        // Opened before the other save, so it holds Recife while the record moves on to Olinda.
        shell::CADEMPE w;
        stored.cidade = "Olinda";
        QVERIFY(shell::saveCompany(stored).ok);     // another station
        w.findChild<QLineEdit*>("A4")->setText("3333-4444");
        prompts->answer(ui::Answer::No);
        button(&w, "SSCommand1")->click();
        QCOMPARE(prompts->messages(),
                 QStringList{"Este registro foi alterado em outra tela ou estação depois de aberto. Gravar por cima?"});
        QCOMPARE(shell::company().cidade, QString("Olinda"));
        // No writes nothing at all, so the phone typed on the screen is not stored either.
        QCOMPARE(shell::company().fone, QString());
        prompts->answer(ui::Answer::Yes);
        button(&w, "SSCommand1")->click();
        QCOMPARE(prompts->last(), QString("Operação realizada."));
        QCOMPARE(shell::company().fone, QString("3333-4444"));
        // Saved: the form now matches the record, so the next save asks nothing.
        prompts->clear();
        button(&w, "SSCommand1")->click();
        QCOMPARE(prompts->messages(), QStringList{"Operação realizada."});
    }

    void backupScreenCountsAndReports()
    {
        testing::PrompterScope prompts;
        shell::AUTO w;
        // Counted before the run and at the top level alone; the backup goes into a subfolder, so
        // the number still holds for the second run.
        const int files = QDir(datafolder::path()).entryList(QDir::Files).size();
        // Answers the question whether to open today's backup folder; the run itself asks nothing
        // beforehand.
        prompts->answer(ui::Answer::No);
        button(&w, "Command1")->click();
        QCOMPARE(w.findChild<QLabel*>("QTDE")->text(), QString::number(files));
        QVERIFY(w.findChild<QLabel*>("Label4")->text().endsWith("Backup " + QDate::currentDate().toString("dd.MM.yyyy")));
        QCOMPARE(prompts->messages().size(), 2);
        QVERIFY(prompts->messages().at(0).startsWith("Operação realizada com sucesso.\n"));
        QVERIFY(prompts->messages().at(0).endsWith(QString("Arquivos copiados: %1.").arg(files)));
        QCOMPARE(prompts->messages().at(1), QString("Deseja abrir a pasta de backup de hoje?"));
        // The counter is not reset by a second run on the same opening.
        prompts->answer(ui::Answer::No);
        button(&w, "Command1")->click();
        // The label adds up over the runs of one opened screen: with 30 files it would show 30,
        // then 60.
        QCOMPARE(w.findChild<QLabel*>("QTDE")->text(), QString::number(2 * files));
    }
};

QTEST_MAIN(TestEditors)
#include "test_editors.moc"
