// The customer screens as a user works them: typing, Enter, the buttons; then the rows stored and
// the questions and messages shown.
#include "common/db.h"
#include "common/testing/screens.h"
#include "registries/core/customer.h"
#include "registries/ui/buscada.h"
#include "registries/ui/cadastro.h"
#include "registries/ui/pescada.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QMenuBar>
#include <QTest>

using namespace registries;

namespace {

using testing::child;
using testing::click;
using testing::textOf;

// Focus, type over the content, Enter (which leaves the field).
void fill(QWidget* screen, const char* name, const QString& text)
{
    QWidget* w = child(screen, name);
    // The tab widget is optional because the picker, a separate window, is filled through this
    // helper too. A box on a hidden page cannot take the focus, so its page is brought up first.
    if (auto* tabs = screen->findChild<QTabWidget*>(QStringLiteral("SSTab1")))
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(w) && tabs->currentIndex() != i) {
                // Leaving the code box brings the first tab back: start from a plain field.
                child(screen, "A6")->setFocus();
                // The handlers of the field being left must finish before the page is changed;
                // otherwise a late return to the first tab would undo the change.
                testing::settle();
                tabs->setCurrentIndex(i);
                testing::settle();
            }
    // Arrives as the Tab key would, and settles so that any handler for entering the field has run
    // before the typing starts.
    w->setFocus(Qt::TabFocusReason);
    testing::settle();
    if (auto* le = qobject_cast<QLineEdit*>(w)) le->selectAll();
    // A combo box must be editable to be filled here, since lineEdit() is null for the others.
    if (auto* cb = qobject_cast<QComboBox*>(w)) cb->lineEdit()->selectAll();
    testing::typeText(w, text);
    testing::pressEnter(w);
}

// The tests call this after making the folder and the prompter, so the screen is destroyed before
// either of them.
std::unique_ptr<Cadastro> openScreen() { return testing::open<Cadastro>(); }

// The column name is put into the SQL text because a placeholder can stand for a value only. The
// code must be given as stored, with four digits. Checks for NULL go through selectRows with IS
// NULL instead.
QString stored(const QString& code, const QString& field)
{
    return db::selectText(kCustomerFile, QStringLiteral("SELECT %1 FROM CADA WHERE CODIGO = ?").arg(field), {code});
}

// Saves without the screen, so no look-up question is raised. Codes follow the order of saving: in
// an empty folder the first customer becomes 0001, the second 0002.
void addCustomer(const QString& name, const QMap<QString, QString>& fields = {})
{
    CustomerForm f = fields;
    f["A1"] = name;
    QVERIFY(saveCustomer(f, {}).result.ok);
}

} // namespace

// A question without a queued answer counts as No, so a test queues Yes before the step that asks.
// Messages pile up in the prompter until clear(), which is why several tests empty it between
// steps.
class TestCustomerScreen : public QObject {
    Q_OBJECT
private slots:
    // One long session whose steps build on each other: customer 0001 is saved with data on
    // several tabs, then 0002 without them, and both are reloaded to see that nothing is lost or
    // carried over. Inserting a save in the middle would shift the codes and counts checked
    // further down.
    void savedOnEveryTabAndReloadedByCode()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        auto s = openScreen();
        fill(s.get(), "A1", QStringLiteral("Ana Conceição"));
        QVERIFY(prompter->shown.isEmpty());  // a new name asks nothing
        fill(s.get(), "A4", "3222-1111");
        fill(s.get(), "A12", QStringLiteral("São Paulo"));
        fill(s.get(), "A31", "1500,5");
        // Leaving an amount field formats it: "1500,5" gets the thousands point and a second
        // decimal.
        QCOMPARE(textOf(s.get(), "A31"), QString("1.500,50"));
        fill(s.get(), "A34", "31022000");
        // The two slashes are what the date mask shows when it holds no digits.
        QCOMPARE(textOf(s.get(), "A34"), QString("//"));  // no such day: emptied
        fill(s.get(), "A3", "");
        QCOMPARE(textOf(s.get(), "A3"), QDate::currentDate().toString("dd/MM/yyyy"));  // blank: today
        child<QCheckBox>(s.get(), "A39")->setChecked(true);
        child<QCheckBox>(s.get(), "A42")->setChecked(true);
        fill(s.get(), "D1", "Empresa X");
        fill(s.get(), "D12", "");
        // A blank amount becomes zero here, unlike the credit limit checked next.
        QCOMPARE(textOf(s.get(), "D12"), QString("0,00"));
        auto* credit = child<QLineEdit>(s.get(), "A32");
        credit->setFocus();
        testing::settle();
        credit->selectAll();
        // The selection is deleted with a key press, as a user would empty the box, and Enter then
        // leaves it.
        testing::pressKey(credit, Qt::Key_Backspace);
        testing::pressEnter(credit);
        QCOMPARE(textOf(s.get(), "A32"), QString());  // the credit limit may stay empty
        fill(s.get(), "DR", "10052026");
        child<QPlainTextEdit>(s.get(), "MEMO")->setPlainText("Ligar em maio");
        QCOMPARE(textOf(s.get(), "Cc1"), QStringLiteral("Ana Conceição"));

        click(s.get(), "Command16");
        QCOMPARE(prompter->last(), QString("Operação realizada com sucesso."));
        QCOMPARE(textOf(s.get(), "NN"), QString("0001"));
        // Nothing was typed in the classification; saving fills in this default.
        QCOMPARE(textOf(s.get(), "A26"), QString("CLIENTE"));
        QCOMPARE(stored("0001", "A42"), QString("S"));
        QCOMPARE(stored("0001", "A39"), QString("S"));
        // A box left unticked is stored as NULL, not as some other letter. There is one row in the
        // table so far, so a count of 1 is about this customer.
        QVERIFY(db::selectRows(kCustomerFile, "SELECT A40 FROM CADA WHERE A40 IS NULL")->size() == 1);
        // Shown as 10/05/2026 on the screen, but stored in ISO form.
        QCOMPARE(stored("0001", "DR"), QString("2026-05-10"));
        QCOMPARE(stored("0001", "MEMO"), QString("Ligar em maio"));
        QCOMPARE(stored("0001", "D1"), QString("Empresa X"));
        QCOMPARE(stored("0001", "A3"), QDate::currentDate().toString(Qt::ISODate));
        // The empty credit limit stays NULL and does not turn into zero.
        QVERIFY(db::selectRows(kCustomerFile, "SELECT A32 FROM CADA WHERE A32 IS NULL")->size() == 1);
        // Saving again replaces the row.
        click(s.get(), "Command16");
        // The first save put the code on the screen, so the second one finds its own row and the
        // count does not grow.
        QCOMPARE(customerCount(), 1);

        // A second customer without flags.
        click(s.get(), "Command8");
        QCOMPARE(textOf(s.get(), "NN"), QString());
        QCOMPARE(textOf(s.get(), "NR"), QString("00001"));
        QVERIFY(!child<QCheckBox>(s.get(), "A42")->isChecked());
        fill(s.get(), "A1", "Bruno");
        click(s.get(), "Command16");
        QCOMPARE(textOf(s.get(), "NN"), QString("0002"));

        // The typed code is padded to four digits, "1" to "0001", and the customer is loaded when
        // the field is left.
        fill(s.get(), "NN", "1");
        QCOMPARE(textOf(s.get(), "NN"), QString("0001"));
        QCOMPARE(textOf(s.get(), "A1"), QStringLiteral("Ana Conceição"));
        QVERIFY(child<QCheckBox>(s.get(), "A42")->isChecked());
        QCOMPARE(textOf(s.get(), "D1"), QString("Empresa X"));
        QCOMPARE(textOf(s.get(), "DR"), QString("10/05/2026"));
        QCOMPARE(textOf(s.get(), "MEMO"), QString("Ligar em maio"));
        QCOMPARE(textOf(s.get(), "A31"), QString("1.500,50"));

        fill(s.get(), "NN", "2");
        QCOMPARE(textOf(s.get(), "A1"), QString("Bruno"));
        // Bruno has no flags, work data or memo. Loading him right after Ana must blank those
        // boxes, or her values would stay on the screen and be saved into his row.
        for (const char* flag : {"A39", "A40", "A41", "A42"}) QVERIFY(!child<QCheckBox>(s.get(), flag)->isChecked());
        QCOMPARE(textOf(s.get(), "D1"), QString());
        QCOMPARE(textOf(s.get(), "MEMO"), QString());

        // A code that does not exist keeps the boxes; a save adds a row with that code.
        fill(s.get(), "NN", "12");
        QCOMPARE(textOf(s.get(), "A1"), QString("Bruno"));
        click(s.get(), "Command16");
        // The boxes still hold Bruno's data, so the save copies it under 0012. His own row 0002
        // remains, which makes three customers.
        QCOMPARE(stored("0012", "A1"), QString("Bruno"));
        QCOMPARE(customerCount(), 3);
    }

    // Goes through the refusals in the order an empty screen meets them, then deletes for real.
    // The count after each refusal shows that the table was not touched.
    void saveAndDeleteRefusals()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        auto s = openScreen();
        click(s.get(), "Command16");
        QCOMPARE(prompter->last(), QString("O campo [Nome/Razão Social], não pode ficar em branco."));
        click(s.get(), "Command11");
        QCOMPARE(prompter->last(), QString("Realize a consulta, para depois excluir."));
        QCOMPARE(customerCount(), 0);

        s->importDatabase();  // no tabela.Mdb in the folder: said, nothing added
        QVERIFY(prompter->last().contains("tabela.Mdb"));
        QCOMPARE(customerCount(), 0);

        auto* tabs = child<QTabWidget>(s.get(), "SSTab1");
        // Starts from another tab so that the return to the first one, where the customer is
        // chosen, can be seen.
        tabs->setCurrentIndex(2);
        click(s.get(), "Command21");
        QCOMPARE(prompter->last(), QString("Primeiro busque o cliente."));
        QCOMPARE(tabs->currentIndex(), 0);

        addCustomer("Carla");
        fill(s.get(), "NN", "1");
        prompter->clear();
        click(s.get(), "Command21");  // no sales, orders or accounts yet: empty grids, no message
        QVERIFY2(prompter->shown.isEmpty(), qPrintable(prompter->messages().join(" | ")));
        QCOMPARE(child<QTableWidget>(s.get(), "Grid12")->rowCount(), 0);
        click(s.get(), "Command11");  // unanswered: No
        QCOMPARE(prompter->last(), QString("Deseja realmente excluir este cadastro (0001 - Carla)?"));
        // The question was asked but got no Yes, so Carla is still there.
        QCOMPARE(customerCount(), 1);
        // Queued first, since the question comes up during the click.
        prompter->answer(ui::Answer::Yes);
        click(s.get(), "Command11");
        QCOMPARE(prompter->last(), QString("Exclusão realizada com sucesso."));
        QCOMPARE(customerCount(), 0);
        QCOMPARE(textOf(s.get(), "NN"), QString());
        QCOMPARE(textOf(s.get(), "A1"), QString());

        // The menu entry on a code typed without leaving its box loads it first: "1" is customer "0001",
        // and the question names her.
        addCustomer("Dora");
        // setText changes the box without moving the focus, so the padding and loading that come
        // with leaving the field have not happened yet.
        child<QLineEdit>(s.get(), "NN")->setText("1");
        prompter->answer(ui::Answer::Yes);
        // The entry is found by its exact text, trailing space included. If the text changes
        // nothing is triggered, and the check on the question below fails.
        for (QAction* a : s->findChild<QMenuBar*>()->actions())
            if (a->text() == "Apaga ") a->trigger();
        // Looks through all the messages, because the success message comes after the question.
        QVERIFY(prompter->messages().contains("Deseja realmente excluir este cadastro (0001 - Dora)?"));
        QCOMPARE(prompter->last(), QString("Exclusão realizada com sucesso."));
        QCOMPARE(customerCount(), 0);
    }

    void existingCpfAsksAndLoadsThatCustomer()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        addCustomer("Dora", {{"A24", "12345678909"}, {"D1", "Hospital"}, {"A42", "S"}});
        auto s = openScreen();
        prompter->answer(ui::Answer::Yes);
        fill(s.get(), "A24", "12345678909");
        QCOMPARE(prompter->last(), QString("CPF encontrado, deseja consultar os dados do mesmo?"));
        QCOMPARE(textOf(s.get(), "NN"), QString("0001"));
        QCOMPARE(textOf(s.get(), "A1"), QString("Dora"));
        // Yes loads the whole record, including boxes other than those the look-up started from.
        QCOMPARE(textOf(s.get(), "D1"), QString("Hospital"));
        QVERIFY(child<QCheckBox>(s.get(), "A42")->isChecked());

        // With a name on the screen the phone look-up stays silent; the name look-up asks.
        prompter->clear();
        // Eli owns the phone typed next, so a match does exist; the silence is due to Dora being
        // on the screen.
        addCustomer("Eli", {{"A4", "999"}});
        fill(s.get(), "A4", "999");
        QVERIFY(prompter->shown.isEmpty());
        click(s.get(), "Command8");
        // Typed in lower case against the stored "Dora". No answer is queued, so nothing is loaded
        // and the code stays blank.
        fill(s.get(), "A1", "dora");  // the look-up folds case; No keeps the typed screen
        QCOMPARE(prompter->last(), QString("Nome encontrado, deseja consultar os dados do mesmo?"));
        QCOMPARE(textOf(s.get(), "NN"), QString());
    }

    // An empty question stands for a look-up that must not happen.
    void lookUpQuestions_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("question");
        const QString name = "Nome encontrado, deseja consultar os dados do mesmo?";
        const QString phone = "Telefone encontrado, deseja consultar os dados do mesmo?";
        QTest::newRow("nickname") << "A2" << "Zeca" << name;
        QTest::newRow("first phone") << "A4" << "3222-1111" << phone;
        QTest::newRow("second phone") << "A5" << "3222-2222" << phone;
        // Typed as fourteen bare digits but stored as "11222333/0001-81", so the look-up has to
        // compare the masked form.
        QTest::newRow("cnpj") << "A23" << "11222333000181" << "CGC encontrado, deseja consultar os dados do mesmo?";
        QTest::newRow("registration") << "A25" << "RG 123" << "Insc.Estadual/RG. encontrado, deseja consultar os dados do mesmo?";
        // Isa is stored with "ISENTO", so a look-up, if one were made, would have a customer to
        // find.
        QTest::newRow("exempt never looked up") << "A25" << "isento" << QString();
        QTest::newRow("reference") << "A27" << "Tio Juca" << QStringLiteral("Nº de Série encontrado, deseja consultar os dados do mesmo?");
    }
    void lookUpQuestions()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, question);
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        addCustomer("Zeca Silva", {{"A2", "Zeca"}, {"A4", "3222-1111"}, {"A5", "3222-2222"}, {"A23", "11222333/0001-81"},
                                   {"A25", "RG 123"}, {"A27", "Tio Juca"}});
        addCustomer("Isa", {{"A25", "ISENTO"}});
        auto s = openScreen();
        // Queued only when a question is expected; the Yes then loads Zeca, whose data the checks
        // below rely on.
        if (!question.isEmpty()) prompter->answer(ui::Answer::Yes);
        fill(s.get(), qPrintable(field), value);
        if (question.isEmpty()) {
            QVERIFY(prompter->shown.isEmpty());
            QCOMPARE(textOf(s.get(), "NN"), QString());
        } else {
            // Comparing the whole list also proves that the question comes once and alone.
            QCOMPARE(prompter->messages(), QStringList{question});
            QCOMPARE(textOf(s.get(), "A1"), QString("Zeca Silva"));
            QCOMPARE(textOf(s.get(), "NN"), QString("0001"));
        }
    }

    // The column after is the text left in the box, and focusBack tells whether the cursor returns
    // to it. An empty CPF mask reads "..-" and an empty CNPJ mask "/-".
    void documentRefusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("focusBack");
        // The check digits for 123456789 are 09, so a number ending in 00 has the full length but
        // is wrong: it is emptied and the focus comes back.
        QTest::newRow("cpf wrong digit") << "A24" << "12345678900" << "..-" << true;
        // A number of the wrong length is emptied as well, but the focus moves on.
        QTest::newRow("cpf ten digits") << "A24" << "1234567890" << "..-" << false;
        QTest::newRow("cpf valid") << "A24" << "12345678909" << "123.456.789-09" << false;
        QTest::newRow("cnpj wrong digit") << "A23" << "11222333000180" << "/-" << true;
        QTest::newRow("cnpj thirteen digits") << "A23" << "1122233300018" << "/-" << false;
        // The mask splits the fourteen places into 8, 4 and 2: "11222333", "0001" and "81".
        QTest::newRow("cnpj valid") << "A23" << "11222333000181" << "11222333/0001-81" << false;
        // The alphanumeric CNPJ: letters in the first twelve places, typed ones upper-cased.
        QTest::newRow("alphanumeric cnpj") << "A23" << "12abc34501de35" << "12ABC345/01DE-35" << false;
        QTest::newRow("alphanumeric cnpj wrong digit") << "A23" << "12ABC34501DE36" << "/-" << true;
        QTest::newRow("spouse cpf wrong digit") << "D10" << "12345678900" << "..-" << true;
    }
    void documentRefusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(bool, focusBack);
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        auto s = openScreen();
        fill(s.get(), qPrintable(field), typed);
        // Gives a focus change still waiting in the event queue time to arrive before hasFocus()
        // is asked.
        testing::settle();
        QCOMPARE(textOf(s.get(), qPrintable(field)), after);
        QCOMPARE(child(s.get(), qPrintable(field))->hasFocus(), focusBack);
        // The refusal is silent: it shows only in the emptied box and the focus.
        QVERIFY(prompter->shown.isEmpty());
    }

    void clickingSaveChecksTheFieldBeingLeft()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        auto s = openScreen();
        // A name is needed, or the save would be refused before the CPF mattered.
        fill(s.get(), "A1", "Fulano");
        auto* cpf = child<QLineEdit>(s.get(), "A24");
        cpf->setFocus();
        testing::settle();
        testing::typeText(cpf, "12345678900");
        // A real mouse click is sent because it moves the focus to the button as a user's would,
        // while a call to click() leaves the focus where it is. The CPF is therefore checked and
        // emptied before the save runs.
        QTest::mouseClick(child<QAbstractButton>(s.get(), "Command16"), Qt::LeftButton);
        testing::settle();
        QCOMPARE(prompter->last(), QString("Operação realizada com sucesso."));
        // The customer is saved without the wrong number, and the focus then goes back to the CPF
        // box for it to be typed again.
        QCOMPARE(stored("0001", "A24"), QString(""));
        QVERIFY(cpf->hasFocus());
    }

    void queryIsExactAndPickerFoldsCase()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        // The two classifications differ only in case, which the query must tell apart. Both names
        // contain "paul", also in different case, which the picker must treat as equal.
        addCustomer("DR. PAULO", {{"A26", "DOUTORES"}, {"A2", "Paulinho"}});
        addCustomer("Dra. Paula", {{"A26", "doutores"}});
        addCustomer("Zeca", {});
        auto s = openScreen();

        BUSCADA query(s.get());
        // The search windows only announce the chosen customer; this connection is what loads the
        // row into the record screen. Both windows are given the screen and, declared after it,
        // are destroyed before it.
        connect(&query, &BUSCADA::customerChosen, s.get(), &Cadastro::loadRow);
        auto* kind = child<QComboBox>(&query, "A26");
        kind->setCurrentIndex(kind->findText(QStringLiteral("POR CLASSIFICAÇÃO")));
        click(&query, "Command17");
        auto* value = child<QComboBox>(&query, "A18");
        // The entry is added by hand because findText can select only what the list holds.
        value->addItem("DOUTORES");
        value->setCurrentIndex(value->findText("DOUTORES"));
        // Command17 settled the kind of search without a question; the query itself asks first.
        prompter->answer(ui::Answer::Yes);
        click(&query, "Command1");
        QCOMPARE(prompter->last(), QString("Confirma consulta?"));
        auto* grid = child<QTableView>(&query, "Grid1");
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QString("DR. PAULO"));
        QCOMPARE(textOf(&query, "NN"), QString("0001"));
        // "TODOS" lists everybody at once.
        kind->setCurrentIndex(kind->findText("TODOS"));
        click(&query, "Command17");
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(textOf(&query, "NN"), QString("0003"));
        // The signal is emitted directly in place of a real double click. Row 2 is the third
        // customer, Zeca.
        emit grid->doubleClicked(grid->model()->index(2, 0));
        QCOMPARE(textOf(s.get(), "A1"), QString("Zeca"));
        QCOMPARE(textOf(s.get(), "NN"), QString("0003"));

        PESCADA picker(s.get());
        connect(&picker, &PESCADA::customerChosen, s.get(), &Cadastro::loadRow);
        picker.show();
        picker.activateWindow();
        // Focus changes take effect only in the active window, and fill depends on them, so the
        // picker must be active before it is typed into.
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        fill(&picker, "NOME", "  doutor");
        // "doutor" occurs in a classification but in no name, and the picker does not search the
        // classification.
        QCOMPARE(child<QListView>(&picker, "RESU")->model()->rowCount(), 0);
        fill(&picker, "NOME", "paul");
        auto* names = child<QListView>(&picker, "RESU");
        // The text is found inside the name, not only at its start: both names begin with a title.
        QCOMPARE(names->model()->rowCount(), 2);
        QCOMPARE(names->model()->index(0, 0).data().toString(), QString("DR. PAULO"));
        // The second list runs beside the first, so its row 0 holds the nickname of the customer
        // in row 0 there.
        QCOMPARE(child<QListView>(&picker, "RESU2")->model()->index(0, 0).data().toString(), QString("Paulinho"));
        names->setFocus();
        // Row 1 is picked, so that a picker that always returned its first row would fail.
        names->setCurrentIndex(names->model()->index(1, 0));
        testing::pressEnter(names);
        QCOMPARE(textOf(s.get(), "A1"), QString("Dra. Paula"));
        QCOMPARE(textOf(s.get(), "NN"), QString("0002"));
        // Choosing with Enter also closes the picker.
        QVERIFY(!picker.isVisible());
    }
};

QTEST_MAIN(TestCustomerScreen)
#include "test_customer_screen.moc"
