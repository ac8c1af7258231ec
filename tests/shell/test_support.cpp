// The support screen: its texts, the page opened in the desktop's browser, and an address that
// is missing or not a web page.
#include "common/datafolder.h"
#include "common/testing/testing.h"
#include "common/testing/urlcatcher.h"
#include "common/ui/screens.h"
#include "shell/screens.h"
#include "shell/ui/inicio.h"
#include "shell/ui/support.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Checks which addresses reach the desktop's browser from the support screen and from the main
// window's chat picture, and what the user is told otherwise. Each test makes its own program
// folder, stores the address as a setting, and only then builds the screen and triggers the
// opening. The URLs end up in one catcher shared by all tests, while prompts are collected per
// test by a scope object.
class TestSupport : public QObject {
    Q_OBJECT
    testing::UrlCatcher catcher;

private slots:
    void initTestCase()
    {
        // The screens must be registered before opensThePage can create or look one up by key;
        // once per run is enough.
        shell::registerMaintenanceScreens();
    }
    // Qt Test runs this before every test and every data row, so a URL caught in one row cannot
    // count in the next.
    void init() { catcher.opened.clear(); }

    void opensThePage()
    {
        testing::ProgramFolder folder;
        datafolder::setSetting("suporte/pagina", "https://suporte.exemplo.com.br/chat");
        testing::PrompterScope prompter;
        QWidget* w = ui::createScreen("SUPORTE");
        QVERIFY(qobject_cast<shell::msn*>(w));
        QCOMPARE(w->windowTitle(), QStringLiteral("Suporte On-Line"));
        QCOMPARE(w->findChild<QLabel*>("Label1")->text(),
                 QStringLiteral("Você precisa estar conectado a internet para usar este serviço."));
        QCOMPARE(w->findChild<QLabel*>("Label2")->text(),
                 QStringLiteral("Atendimento das 09:00 às 12:00 e das 14:00 às 17:00 horas."));
        QVERIFY(!w->findChild<QLabel*>("Conexao")->text().isEmpty());
        w->findChild<QPushButton*>("Command1")->click();
        // Comparing the whole list also fails if one click opens the page twice.
        QCOMPARE(catcher.opened, (QList<QUrl> {QUrl("https://suporte.exemplo.com.br/chat")}));
        QCOMPARE(prompter->last(), QStringLiteral("Aguarde alguns segundos para conectar."));
        // Deleted by hand so that the screen goes before the prompter and folder, which live until
        // the end of the scope.
        delete w;
        QVERIFY(ui::hasScreen("msn") && ui::hasScreen("REPARA"));
    }

    void refusesAnythingButAWebPage_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("missing") << "";
        QTest::newRow("local file") << "file:///etc/passwd";
        QTest::newRow("program") << "/usr/bin/xterm";
    }
    void refusesAnythingButAWebPage()
    {
        QFETCH(QString, address);
        testing::ProgramFolder folder;
        datafolder::setSetting("suporte/pagina", address);
        testing::PrompterScope prompter;
        shell::msn screen;
        screen.openSupportPage();
        QVERIFY(catcher.opened.isEmpty());
        // A missing address gets the same message as a refused one, unlike the chat, which stays
        // silent when none is set.
        QCOMPARE(prompter->last(), QStringLiteral("O endereço da página de suporte não está configurado."));
    }

    // The main window's chat picture: a web page opens; any other address is refused and said;
    // none set, nothing happens.
    void chatOpensOnlyAWebPage_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened");
        QTest::newRow("web page") << "https://chat.exemplo.com.br/suporte" << "https://chat.exemplo.com.br/suporte";
        QTest::newRow("no scheme") << "chat.exemplo.com.br" << "http://chat.exemplo.com.br";
        QTest::newRow("local file") << "file:///etc/passwd" << "";
        QTest::newRow("program") << "/usr/bin/xterm" << "";
        QTest::newRow("script") << "javascript:alert(1)" << "";
        QTest::newRow("none") << "" << "";
    }
    void chatOpensOnlyAWebPage()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        testing::ProgramFolder folder;
        datafolder::setSetting("suporte/chat", address);
        testing::PrompterScope prompter;
        shell::INICIO w;
        // Drops anything said while the window was built, so the count below covers openChat
        // alone.
        prompter->clear();
        w.openChat();
        // An empty expectation must become an empty list, since a list holding one empty QUrl
        // would have size 1.
        QCOMPARE(catcher.opened, opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)});
        QCOMPARE(prompter->shown.size(), opened.isEmpty() && !address.isEmpty() ? 1 : 0);
    }
};

QTEST_MAIN(TestSupport)
#include "test_support.moc"
