// The closing screen's search and history tabs as a user works them: the open orders on opening,
// the searches with their questions, the phone typed key by key, the double click that takes an
// order to consult, the machine history and the export to the site (pages caught, no browser).
#include "common/db.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "common/testing/urlcatcher.h"
#include "orderfixtures.h"
#include "service/core/ordersearch.h"
#include "service/core/serviceorder.h"
#include "service/ui/fechaos.h"
#include "common/ui/fields.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>

using namespace service;
using namespace testing;
using servicetests::exec;

namespace {

void order(const QString& number, const QString& customer, const QString& position, const QString& phone,
           const QString& technician = {}, const QString& serial = {})
{
    exec(kOrderFile, "INSERT INTO OS (CODIGO, O1, O2, O4, O21, T3, O15) VALUES (?, ?, '2024-01-01', ?, ?, ?, ?)",
         {number, customer, phone, position, technician, serial});
}

void shop()
{
    order("00001", "ANA", "Aberta", "9100", "CARLOS");
    order("00002", "BRUNO", "Executado", "9800", "CARLOS");
    order("00003", "CARLA", "Aberta", "9870", "PAULO");
    order("00004", "DANI", "Aberta", "3300");
}

QStringList listed(QWidget* s)
{
    auto* view = child<QTableView>(s, "DBGrid1");
    QStringList out;
    for (int r = 0; r < view->model()->rowCount(); ++r) out << view->model()->index(r, 2).data().toString();
    return out;
}

QString count(QWidget* s) { return child<QLabel>(s, "NNR")->text(); }

void showTab(QWidget* s, int index)
{
    child<QTabWidget>(s, "SSTab1")->setCurrentIndex(index);
    settle();
}

} // namespace

class TestFechaosSearch : public QObject {
    Q_OBJECT
    testing::UrlCatcher catcher;
private slots:
    void init() { catcher.opened.clear(); }

    void opensOnTheOpenOrdersAndSearches()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto s = open<Fechaos>();
        QCOMPARE(listed(s.get()), (QStringList{"00001", "00003", "00004"}));
        QCOMPARE(count(s.get()), QString("3"));
        showTab(s.get(), 3);

        // An empty customer asks nothing and keeps the list.
        click(s.get(), "Command9");
        QVERIFY(prompts->shown.isEmpty());
        QCOMPARE(count(s.get()), QString("3"));

        // Technician and position: both questions, the second list replacing the first.
        fill(s.get(), "Combo2", "CARLOS");
        fill(s.get(), "X1", "Exec");
        prompts->answer(ui::Answer::Yes);
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command11");
        QCOMPARE(prompts->messages(), (QStringList{"Buscar por técnico?", "Buscar por técnico x posição?"}));
        QCOMPARE(listed(s.get()), QStringList{"00002"});
        QCOMPARE(count(s.get()), QString("1"));

        click(s.get(), "Command12");
        QCOMPARE(listed(s.get()), (QStringList{"00001", "00002", "00003", "00004"}));
        QCOMPARE(count(s.get()), QString("4"));

        // The phone at every key.
        QWidget* phone = child(s.get(), "Text4");
        phone->setFocus();
        typeText(phone, "9");
        QCOMPARE(listed(s.get()), (QStringList{"00001", "00002", "00003"}));
        typeText(phone, "8");
        QCOMPARE(listed(s.get()), (QStringList{"00002", "00003"}));
        pressKey(phone, Qt::Key_Backspace);
        pressKey(phone, Qt::Key_Backspace);
        QCOMPARE(listed(s.get()).size(), 4);

        // A double click takes the number to the first tab.
        auto* view = child<QTableView>(s.get(), "DBGrid1");
        emit view->doubleClicked(view->model()->index(1, 0));
        settle();
        QCOMPARE(textOf(s.get(), "CODIGO"), listed(s.get()).at(1));
        QCOMPARE(child<QTabWidget>(s.get(), "SSTab1")->currentIndex(), 0);
    }

    // The customer list names each order's customer: one with two orders twice.
    void customerListOncePerOrder()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        order("00005", "ANA", "Executado", "9100");
        auto s = open<Fechaos>();
        auto* customers = child<QComboBox>(s.get(), "Combo1");
        QStringList names;
        for (int i = 0; i < customers->count(); ++i) names << customers->itemText(i);
        QCOMPARE(names, (QStringList{"ANA", "ANA", "BRUNO", "CARLA", "DANI"}));
    }

    // The list shows the orders as they are when the tab comes forward: one closed on this
    // screen, or at another station, no longer shows as open.
    void listReadAgainWhenShown()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        auto s = open<Fechaos>();
        showTab(s.get(), 3);
        QCOMPARE(listed(s.get()), (QStringList{"00001", "00003", "00004"}));
        showTab(s.get(), 0);
        fill(s.get(), "CODIGO", "00001");
        click(s.get(), "Command4");
        showTab(s.get(), 1);
        fill(s.get(), "T4", "Executado");
        QVERIFY(triggerMenu(s.get(), "Grava"));
        exec(kOrderFile, "UPDATE OS SET O21 = 'Executado' WHERE CODIGO = '00004'");
        showTab(s.get(), 3);
        QCOMPARE(listed(s.get()), QStringList{"00003"});
        QCOMPARE(count(s.get()), QString("1"));
    }

    // The search list reads a customer's whole name.
    void customerColumnShowsTheName()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<Fechaos>();
        showTab(s.get(), 3);
        auto* view = child<QTableView>(s.get(), "DBGrid1");
        QCOMPARE(view->model()->headerData(3, Qt::Horizontal).toString(), QString("Cliente"));
        const int need = view->fontMetrics().horizontalAdvance(ui::kNameSample);
        QVERIFY2(view->columnWidth(3) >= need, qPrintable(QString("%1 px for %2").arg(view->columnWidth(3)).arg(need)));
    }

    void history()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        order("00001", "ANA", "Aberta", "", "", "SN-1");
        QVERIFY(storeMachineHistory("SN-1", "troca da fonte", "").ok());
        auto s = open<Fechaos>();
        fill(s.get(), "CODIGO", "00001");
        click(s.get(), "Command4");
        QCOMPARE(textOf(s.get(), "Text2"), QString("SN-1"));
        QCOMPARE(textOf(s.get(), "T20"), QString("troca da fonte"));

        // A new serial: leaving shows no history; "Al&tera" creates its row.
        showTab(s.get(), 4);
        fill(s.get(), "Text2", "SN-2");
        pressEnter(child(s.get(), "Text2"));
        QCOMPARE(textOf(s.get(), "T20"), QString());
        child<QPlainTextEdit>(s.get(), "T20")->setPlainText("limpeza");
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), QString("Alteração registrada com sucesso."));
        QCOMPARE(machineHistory("SN-2").value, QString("limpeza"));

        // Another station adds to the history meanwhile: Al&tera asks before writing over it, and
        // No keeps the other station's text.
        QVERIFY(storeMachineHistory("SN-2", "limpeza\ntroca do cabo", "limpeza").ok());
        child<QPlainTextEdit>(s.get(), "T20")->setPlainText("limpeza\najuste");
        prompts->answer(ui::Answer::No);
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), QString("Este registro foi alterado em outra tela ou estação depois de aberto. Gravar por cima?"));
        QCOMPARE(machineHistory("SN-2").value, QString("limpeza\ntroca do cabo"));
        // A&paga does not delete a history it did not show.
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "SSCommand1");
        QCOMPARE(machineHistory("SN-2").value, QString("limpeza\ntroca do cabo"));
        // Shown again, it is what the screen acts on.
        fill(s.get(), "Text2", "SN-2");
        QCOMPARE(textOf(s.get(), "T20"), QString("limpeza\ntroca do cabo"));

        // No to the question keeps it.
        prompts->answer(ui::Answer::No);
        click(s.get(), "SSCommand1");
        QCOMPARE(prompts->last(), QString("Deseja realmente apagar o histórico destá máquina?"));
        QCOMPARE(machineHistory("SN-2").value, QString("limpeza\ntroca do cabo"));
        QCOMPARE(textOf(s.get(), "Text2"), QString("SN-2"));

        prompts->answer(ui::Answer::Yes);
        click(s.get(), "SSCommand1");
        QCOMPARE(prompts->last(), QString("Exlusão de histórico realizado com sucesso."));
        QCOMPARE(machineHistory("SN-2").value, QString());
        QCOMPARE(textOf(s.get(), "Text2"), QString());
    }

    void exportToSite()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        exec(kClosingFile, "INSERT INTO OS2 (CODIGO, O1) VALUES ('00012', 'ANA')");
        auto s = open<Fechaos>();
        showTab(s.get(), 4);
        fill(s.get(), "SITE", "");
        click(s.get(), "Command17");
        QVERIFY(prompts->shown.isEmpty());
        QCOMPARE(db::selectText(kSiteOrdersFile, "SELECT COUNT(*) FROM net"), QString("0"));

        fill(s.get(), "SITE", "loja.com.br");
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command17");
        QCOMPARE(prompts->messages(), QStringList{"Confirma operação?"});
        QCOMPARE(db::selectText(kSiteOrdersFile, "SELECT a1 FROM net"), QString("12"));
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl("http://loja.com.br/pro.asp")});

        prompts->clear();
        fill(s.get(), "SITE", "loja com br");
        click(s.get(), "Command17");
        QCOMPARE(prompts->messages(), QStringList{"Endereço do site inválido."});
        QCOMPARE(catcher.opened.size(), 1);
    }
};

QTEST_MAIN(TestFechaosSearch)
#include "test_fechaos_search.moc"
