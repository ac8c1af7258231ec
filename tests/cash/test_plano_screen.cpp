// The account plan editor: groups by the group button, sub-accounts by "Lança", deletions.
#include "cash/core/plan.h"
#include "cash/ui/plano.h"

#include "common/testing/screens.h"

#include <QtTest>

using namespace cash;
using namespace testing;

// Drives the editor as a user would: replies are queued on the PrompterScope before the click that
// raises the question, and results are checked both on the screen and in the stored plan.
class TestPlanoScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramFolder> m_folder;
private slots:
    // Gives each test an empty plan of its own, which the exact list comparisons below depend on.
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    void cleanup() { m_folder.reset(); }

    // The same button adds and deletes: a name not yet there is stored in capitals, and one that
    // exists in any letters leads to the question about deleting it.
    void groups()
    {
        PrompterScope prompts;
        auto s = open<PLANO>();
        prompts->answerText("despesas");
        click(s.get(), "Command1");
        // The cash:: prefix is needed because this test function is itself called groups and would
        // hide the one from the plan.
        QCOMPARE(cash::groups(), QStringList{"DESPESAS"});
        QCOMPARE(child<QComboBox>(s.get(), "A1")->count(), 1);

        // The same name in small letters offers to delete the group; No keeps it.
        prompts->answerText("Despesas");
        click(s.get(), "Command1");
        // The question shows the name as typed, "Despesas", not the stored "DESPESAS".
        QCOMPARE(prompts->last(), QString("Confirma exclusão: Despesas?"));
        QCOMPARE(prompts->shown.last().title, QString("Cadastro de Grupo"));
        QCOMPARE(cash::groups(), QStringList{"DESPESAS"});
        // Two replies are needed this time, first the name and then the Yes to the deletion.
        prompts->answerText("despesas");
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), QString("Operação realizada com sucesso."));
        QCOMPARE(cash::groups(), QStringList());
        QCOMPARE(child<QComboBox>(s.get(), "A1")->count(), 0);

        // Cancelling the name prompt must not create a group, not even one with an empty name.
        prompts->answerCancel();
        click(s.get(), "Command1");
        QCOMPARE(cash::groups(), QStringList());
    }

    void subAccounts()
    {
        QVERIFY(addGroup("DESPESAS"));
        QVERIFY(addGroup("RECEITAS"));
        QVERIFY(addSubAccount("DESPESAS", "Aluguel").added);
        PrompterScope prompts;
        auto s = open<PLANO>();
        // Choosing a group fills the grid with its own sub-accounts. RECEITAS has none, although
        // "Aluguel" exists under DESPESAS.
        fill(s.get(), "A1", "RECEITAS");
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), QStringList());
        // An existing sub-account under a second group is ignored, without a word.
        fill(s.get(), "a2", "ALUGUEL");
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command2");
        // The whole list is compared, so a warning after the confirmation would fail here too.
        QCOMPARE(prompts->messages(), QStringList{"Confirma inclusão deste centro de custos?"});
        QCOMPARE(groupOf("Aluguel"), QString("DESPESAS"));
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), QStringList());

        fill(s.get(), "a2", "Serviços de óculos");
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command2");
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), QStringList{"Serviços de óculos"});
        QCOMPARE(groupOf("Serviços de óculos"), QString("RECEITAS"));
        // A successful addition empties the field, ready for the next name.
        QVERIFY(textOf(s.get(), "a2").isEmpty());

        fill(s.get(), "A1", "DESPESAS");
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), QStringList{"Aluguel"});
        auto* grid = child<QTableWidget>(s.get(), "Grid1");
        prompts->answer(ui::Answer::Yes);
        // The signal is emitted directly in place of a mouse double click on the first row, which
        // asks for confirmation and then deletes that sub-account.
        emit grid->cellDoubleClicked(0, 0);
        QCOMPARE(prompts->shown.last().title, QString("Plano de Contas"));
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(cash::subAccounts(), QStringList{"Serviços de óculos"});
    }

    void clearEverything()
    {
        QVERIFY(addGroup("DESPESAS"));
        QVERIFY(addSubAccount("DESPESAS", "Aluguel").added);
        PrompterScope prompts;
        auto s = open<PLANO>();
        // With no reply queued, the question counts as refused and the plan must stay whole.
        click(s.get(), "Command3");  // unanswered: No
        QCOMPARE(cash::groups(), QStringList{"DESPESAS"});
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command3");
        QCOMPARE(cash::groups(), QStringList());
        QCOMPARE(cash::subAccounts(), QStringList());
        // Clearing the plan also closes the screen.
        QVERIFY(!s->isVisible());
    }
};

QTEST_MAIN(TestPlanoScreen)
#include "test_plano_screen.moc"
