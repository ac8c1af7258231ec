// OSEMAIL as the print menu opens it: the order handed by its parent, the recipient from the
// customer's registry row, F1 refusing an empty recipient, the document handed to the desktop
// (caught here: no mail client is started), and the message when no handler takes it.
#include "common/datafolder.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "common/ui/helpers.h"
#include "orderfixtures.h"
#include "service/core/closinglines.h"
#include "service/core/orderemail.h"
#include "service/ui/osemail.h"

#include <QFileInfo>
#include <QTest>

using namespace service;
using namespace testing;
using servicetests::exec;

namespace {

ClosingSheet sheet(const QString& customer)
{
    ClosingSheet s;
    s.number = "00012";
    s.header["O1"] = customer;
    return s;
}

// The screen opened from a parent that holds the consulted order, as the print menu does.
std::unique_ptr<OSEMAIL> opened(QWidget* menu, const QString& customer)
{
    handClosingSheet(menu, sheet(customer));
    auto s = std::make_unique<OSEMAIL>(menu);
    s->show();
    settle();
    return s;
}

} // namespace

class TestOsemail : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ui::setDesktopOpener({}); }

    void customerWithoutEmailIsRefused()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        exec("Cada.Mdb", "INSERT INTO CADA (CODIGO, A1, A15) VALUES ('000001', 'ANA', '')");
        QWidget menu;
        auto s = opened(&menu, "ANA");
        QCOMPARE(textOf(s.get(), "TT"), QString());
        pressKey(child(s.get(), "TT"), Qt::Key_F1);
        QCOMPARE(prompts->messages(), QStringList{kNoOrderRecipient});
        QVERIFY(!QFileInfo::exists(datafolder::path() + "/E-mail/Documento nº OS00012.eml"));
    }

    void writesAndHandsTheDocument()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        exec("Cada.Mdb", "INSERT INTO CADA (CODIGO, A1, A15) VALUES ('000001', 'ANA', 'ana@exemplo.com')");
        QStringList handed;
        ui::setDesktopOpener([&](const QString& path) {
            handed << path;
            return true;
        });
        QWidget menu;
        auto s = opened(&menu, "ANA");
        QCOMPARE(textOf(s.get(), "TT"), QString("ana@exemplo.com"));
        click(s.get(), "Command1");
        const QString path = datafolder::path() + "/E-mail/Documento nº OS00012.eml";
        QCOMPARE(handed, QStringList{path});
        QVERIFY(prompts->shown.isEmpty());

        // No handler: the message says where the document is.
        ui::setDesktopOpener([](const QString&) { return false; });
        click(s.get(), "Command1");
        QCOMPARE(prompts->messages().size(), 1);
        QVERIFY(prompts->last().contains("Documento nº OS00012.eml"));
    }
};

QTEST_MAIN(TestOsemail)
#include "test_osemail.moc"
