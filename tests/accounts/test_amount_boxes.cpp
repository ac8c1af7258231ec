// "1 250,00" pasted into each amount box of the account screens and the posting dialogs: the
// command is refused with "Valor inválido: <caption>.", the focus goes to the box and nothing is
// stored (it used to be stored as 0,00 without a word).
#include "accounts/core/accounts.h"
#include "accounts/core/settlement.h"
#include "accounts/screens.h"
#include "fixtures.h"
#include "accounts/ui/bx.h"
#include "accounts/ui/bxx.h"
#include "cash/core/entries.h"

#include "common/testing/screens.h"
#include "common/ui/screens.h"

#include <QApplication>
#include <QTableWidget>
#include <QtTest>

using namespace accounts;
using namespace testing;

namespace {

// Stores a payable of 100,00 due today with the given mark and returns its code, which openScreen
// then loads.
QString add(const QString& mark)
{
    return fixtures::account(kPayable, QDate::currentDate(), Money::fromReais(100), "ALUGUEL", mark);
}


// Table names cannot be bound as SQL parameters, so the name is placed in the text; callers pass
// fixed names.
QString rowsOf(const QString& file, const QString& table)
{
    return db::selectText(file, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
}

// The rows of the account and cash files, and the stored account's amounts, as one text.
QString stored()
{
    // COALESCE matters here: one null would make the whole concatenation null, and group_concat
    // would skip the row, hiding a change. An open account has a null VP.
    return rowsOf(kAccountsFile, "CADA") + "/" + rowsOf(cash::kCashFile, "Cada") + "/" +
           db::selectText(kAccountsFile, "SELECT group_concat(COALESCE(BX, '') || ':' || COALESCE(D5, '') || ':' || "
                                         "COALESCE(VP, ''), ',') FROM CADA");
}

// The two settlement forms must receive the account's code before they are shown; other screens
// are created by name and ignore the code. Ownership passes to fixtures::shown through release and
// comes back in the returned pointer.
std::unique_ptr<QWidget> openScreen(const QString& name, const QString& code)
{
    std::unique_ptr<QWidget> s;
    if (name == QLatin1String(kBxx) || name == QLatin1String(kBx)) {
        // The cast gives both branches of the conditional one type, the common base AccountForm.
        auto* form = name == QLatin1String(kBxx) ? static_cast<AccountForm*>(new bxx) : new BX;
        form->setCode(code);
        s.reset(form);
    } else {
        s.reset(ui::createScreen(name));
    }
    return fixtures::shown(s.release());
}

} // namespace

// One data-driven test covers the screens: each row names the screen, the box and the button, and
// the body runs the same steps on a fresh folder.
class TestAmountBoxes : public QObject {
    Q_OBJECT
    fixtures::FolderPerTest m_folder;
private slots:
    void init() { m_folder.start(); }
    void cleanup() { m_folder.stop(); }

    void unreadableAmountRefused_data()
    {
        QTest::addColumn<QString>("screen");
        // "A" loads an open account, which bxx settles or alters; "F" loads a settled one, which
        // BX reverses.
        QTest::addColumn<QString>("account");  // the mark of an account loaded first, or none
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("Contas VALOR") << "Contas" << "" << "D5" << "Command1" << "Valor inválido: VALOR.";
        QTest::newRow("FINA VALOR") << "FINA" << "" << "D5" << "Command1" << "Valor inválido: VALOR.";
        QTest::newRow("CDFOR VLR. PARC.") << "CDFOR" << "" << "C5" << "Command1" << "Valor inválido: VLR. PARC.";
        QTest::newRow("CDNF VLR. PARC.") << "CDNF" << "" << "C5" << "Command1" << "Valor inválido: VLR. PARC.";
        QTest::newRow("bxx Confirma VALOR") << "bxx" << "A" << "D5" << "Command1" << "Valor inválido: VALOR.";
        QTest::newRow("bxx Confirma VLR. OPERAÇÃO") << "bxx" << "A" << "VP" << "Command1" << "Valor inválido: VLR. OPERAÇÃO.";
        QTest::newRow("bxx Confirma JUROS") << "bxx" << "A" << "G2" << "Command1" << "Valor inválido: JUROS P/ DIA.";
        QTest::newRow("bxx Confirma VALOR JUROS") << "bxx" << "A" << "G3" << "Command1" << "Valor inválido: VALOR JUROS.";
        QTest::newRow("bxx Altera VALOR") << "bxx" << "A" << "D5" << "Command2" << "Valor inválido: VALOR.";
        QTest::newRow("BX Estornar VLR. OPERAÇÃO") << "BX" << "F" << "VP" << "Command1" << "Valor inválido: VLR. OPERAÇÃO.";
    }
    void unreadableAmountRefused()
    {
        QFETCH(QString, screen);
        QFETCH(QString, account);
        QFETCH(QString, box);
        QFETCH(QString, command);
        QFETCH(QString, message);
        const QString code = account.isEmpty() ? QString() : add(account);
        // Taken after the account is added, so that a later difference can only come from the
        // screen.
        const QString before = stored();
        PrompterScope prompts;
        auto s = openScreen(screen, code);
        // What a save needs besides the amount.
        for (const char* history : {"D6"})
            if (auto* h = s->findChild<QComboBox*>(history); h && h->currentText().isEmpty()) h->setEditText("VENDA");
        paste(s.get(), box.toLatin1().constData(), "1 250,00");
        // Makes sure the box kept the pasted text unchanged. If it had dropped the space, the
        // command would see a readable amount and the refusal would not be tested.
        QCOMPARE(textOf(s.get(), box.toLatin1().constData()), QString("1 250,00"));
        click(s.get(), command.toLatin1().constData());
        // Other messages are filtered out, and comparing with a one-item list also requires that
        // the refusal appears exactly once.
        QCOMPARE(prompts->messages().filter("Valor inválido"), QStringList{message});
        QCOMPARE(QApplication::focusWidget(), child(s.get(), box.toLatin1().constData()));
        QCOMPARE(stored(), before);
        // On the screens whose name begins with CD the command fills a grid, so a refused amount
        // must leave it without lines. The match is case-sensitive, so "Contas" is not included.
        if (auto* lines = s->findChild<QTableWidget*>("Grid1"); lines && screen.startsWith("CD")) QCOMPARE(lines->rowCount(), 0);
    }
};

QTEST_MAIN(TestAmountBoxes)
#include "test_amount_boxes.moc"
