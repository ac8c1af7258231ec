// The payment forms registry as a user works it.
#include "fixtures.h"

#include "common/testing/screens.h"
#include "frontdesk/ui/vendapg.h"

#include "cash/core/plan.h"

using namespace frontdesk;
using namespace testing;

// The slots share no data: each builds its own ProgramFolder before the screen, so by C++
// destruction order the screen goes before the folder does.
class TestVendapgScreen : public QObject {
    Q_OBJECT
private slots:
    // One continuous scenario: the forms saved in the first half are the ones looked up, copied
    // and deleted in the second, so steps cannot be moved without changing the counts that follow.
    void saveLookUpAndDelete()
    {
        ProgramFolder folder;
        // The sub-accounts must exist before the screen opens, because K6 is checked straight
        // afterwards. "VENDAS BALCÃO" is added first but expected at index 1, so the list does not
        // follow the order of entry.
        QVERIFY(cash::addSubAccount("RECEITAS", "VENDAS BALCÃO").result.ok);
        QVERIFY(cash::addSubAccount("RECEITAS", "CARTÕES").result.ok);
        PrompterScope prompts;
        auto s = open<VENDAPG>();
        auto* k6 = child<QComboBox>(s.get(), "K6");
        QCOMPARE(k6->count(), 2);
        QCOMPARE(k6->itemText(1), QString("VENDAS BALCÃO"));
        QCOMPARE(textOf(s.get(), "K2"), QString("0"));
        // A form posting its instalments never also posts the balance to the cash.
        QCOMPARE(textOf(s.get(), "K7"), QString("SIM"));
        QCOMPARE(textOf(s.get(), "K8"), QString("NÃO"));
        QVERIFY(!child(s.get(), "K8")->isEnabled());
        child<QComboBox>(s.get(), "K7")->setCurrentText("NÃO");
        QVERIFY(child(s.get(), "K8")->isEnabled());
        // K8 is put on "SIM" first, so that the "NÃO" read after K7 returns to "SIM" proves a
        // reset and not a value left from the opening.
        child<QComboBox>(s.get(), "K8")->setCurrentText("SIM");
        child<QComboBox>(s.get(), "K7")->setCurrentText("SIM");
        QCOMPARE(textOf(s.get(), "K8"), QString("NÃO"));
        QVERIFY(!child(s.get(), "K8")->isEnabled());

        // K1 is empty here too, yet the message names the number of instalments: K4 is checked
        // before the name.
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), QString("O campo [Número de parcelas], não pode ficar em branco."));
        // Leaving the box pads the number to three digits, so 3 becomes 003 and, below, 30 becomes
        // 030. The padded text is also what gets stored.
        fill(s.get(), "K4", "3");
        QCOMPARE(textOf(s.get(), "K4"), QString("003"));
        fill(s.get(), "K5", "30");
        QCOMPARE(textOf(s.get(), "K5"), QString("030"));
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), QString("O campo [Nome], não pode ficar em branco."));
        fill(s.get(), "K1", "CARTÃO 3X");
        fill(s.get(), "K2", "4,5");
        fill(s.get(), "K6", "CARTÕES");
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), QString("Operação realizada com sucesso."));
        QVERIFY(textOf(s.get(), "K1").isEmpty());   // "Novo" after the save
        QVERIFY(textOf(s.get(), "K4").isEmpty());
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), QStringList{"CARTÃO 3X"});
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), QStringList{"003"});

        // Looked up, then saved under a new name: a second form with the same terms.
        fill(s.get(), "K1", "CARTÃO 3X");
        QCOMPARE(textOf(s.get(), "K2"), QString("4,5"));
        QCOMPARE(textOf(s.get(), "K5"), QString("030"));
        // An unknown name keeps the terms just loaded, which is what makes copying a form
        // possible. A known one, as above, replaces them.
        fill(s.get(), "K1", "CARTÃO 3X LOJA 2");
        QCOMPARE(textOf(s.get(), "K4"), QString("003"));
        click(s.get(), "Command1");
        // Read from the registry and not from the boxes. None of these terms was typed again after
        // the first save emptied the screen, so they can only have come through the lookup.
        auto f = paymentForm("CARTÃO 3X LOJA 2");
        QVERIFY(f);
        QCOMPARE(f->surcharge, QString("4,5"));
        QCOMPARE(f->firstDueDays, QString("030"));
        QCOMPARE(f->costCentre, QString("CARTÕES"));
        QCOMPARE(f->toReceivables, QString("SIM"));
        QCOMPARE(f->toCash, QString("NÃO"));

        // A double click on the list loads the form.
        emit child<QTableWidget>(s.get(), "Grid1")->cellDoubleClicked(1, 0);
        QCOMPARE(textOf(s.get(), "K1"), QString("CARTÃO 3X LOJA 2"));

        click(s.get(), "Command2");  // Novo
        click(s.get(), "Command3");
        QCOMPARE(prompts->last(), QString("Faça a busca do cadastro para depois excluir."));
        fill(s.get(), "K1", "CARTÃO 3X");
        // Taken before the two attempts at deletion, so that the final count covers just their
        // prompts.
        const int shown = int(prompts->shown.size());
        click(s.get(), "Command3");  // unanswered: No
        QCOMPARE(prompts->shown.last().text, QString("Confirma exclusão?"));
        QCOMPARE(paymentForms().size(), 2);
        // The name is entered again so that a looked-up record is on the screen for the second
        // attempt.
        fill(s.get(), "K1", "CARTÃO 3X");
        // Answers are queued ahead of the click, since the question is asked and answered while
        // the click runs.
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command3");
        // One question declined plus one accepted makes two; a success message would make it
        // three.
        QCOMPARE(int(prompts->shown.size()), shown + 2);  // no message after the deletion
        QCOMPARE(paymentFormNames(), QStringList{"CARTÃO 3X LOJA 2"});
        QVERIFY(textOf(s.get(), "K1").isEmpty());
    }

    // A percentage that does not read is refused with its caption and the focus in it; nothing is stored.
    void percentageThatDoesNotReadIsRefused_data()
    {
        // The column names must match the QFETCH variables below, and each row runs the test once
        // with its own folder and screen.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::newRow("K2") << "K2" << "Acréscimo ao total da venda";
        QTest::newRow("K3") << "K3" << "Desconto por parcela da operadora";
    }
    void percentageThatDoesNotReadIsRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, caption);
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<VENDAPG>();
        // The name and the number of instalments are filled so that the blank-field checks pass
        // and the percentage is what stops the save.
        fill(s.get(), "K1", "PIX");
        fill(s.get(), "K4", "1");
        // The space inside the number is what keeps it from reading.
        paste(s.get(), qPrintable(field), "1 250,00");
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), ui::invalidValueText(caption));
        QCOMPARE(QApplication::focusWidget(), child(s.get(), qPrintable(field)));
        QVERIFY(paymentFormNames().isEmpty());
    }
};

QTEST_MAIN(TestVendapgScreen)
#include "test_vendapg_screen.moc"
