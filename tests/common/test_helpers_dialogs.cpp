// The common dialogs behind one set of settings: what each dialog is given, what it stores,
// and Cancel with and without the cancel error.
#include "common/datafolder.h"
#include "common/testing/testing.h"
#include "common/ui/dialogs.h"
#include "common/ui/prompter.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>

using namespace ui::dialogs;

namespace {

// Records the arguments the dialogs get (the scripted prompter keeps only titles).
class Recorder : public testing::ScriptedPrompter {
public:
    // These keep the values of the latest call, so a test has to read them before it opens the
    // next dialog.
    QString filter, dir, selected;
    QString openFileSelecting(const QString& title, const QString& f, const QString& d, const QString& s) override
    {
        // The filter and folder are recorded in openFile, and openAndSave checks them after the
        // same dialog, so this call has to reach that override too.
        selected = s;
        return ScriptedPrompter::openFileSelecting(title, f, d, s);
    }
    QString openFile(const QString& title, const QString& f, const QString& d) override
    {
        filter = f;
        dir = d;
        return ScriptedPrompter::openFile(title, f, d);
    }
    QString saveFile(const QString& title, const QString& f, const QString& d) override
    {
        filter = f;
        dir = d;
        return ScriptedPrompter::saveFile(title, f, d);
    }
};

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> folder;
    // Not owned: the installed prompter owns the recorder, so this pointer is good from init()
    // until cleanup() puts the old prompter back.
    Recorder* rec = nullptr;
    std::unique_ptr<ui::Prompter> previous;

private slots:
    void init()
    {
        folder = std::make_unique<testing::ProgramFolder>();
        // The settings are one object shared by the dialogs and would otherwise carry a filter or
        // file name into the next test.
        settings() = Settings();
        auto r = std::make_unique<Recorder>();
        // The pointer has to be taken before the move below empties r.
        rec = r.get();
        previous = ui::setPrompter(std::move(r));
    }
    void cleanup()
    {
        // Installing the old prompter hands back the recorder, and dropping that result destroys
        // it.
        ui::setPrompter(std::move(previous));
        folder.reset();
    }

    void openAndSave()
    {
        // Descriptions and patterns alternate between bars. Each pair becomes one Qt filter, with
        // the semicolons inside a pattern turned into blanks.
        settings().filter = "Imagens|*.jpg;*.bmp|Todos|*.*";
        rec->answerText("/tmp/fotos/a.jpg");
        QCOMPARE(dlgShow(1), Outcome::Done);
        QCOMPARE(rec->filter, QStringLiteral("Imagens (*.jpg *.bmp);;Todos (*.*)"));
        QCOMPARE(rec->dir, datafolder::path());  // empty initial folder: the data folder
        QCOMPARE(settings().fileName, QStringLiteral("/tmp/fotos/a.jpg"));
        QCOMPARE(settings().fileTitle, QStringLiteral("a.jpg"));
        QCOMPARE(rec->selected, QStringLiteral("Imagens (*.jpg *.bmp)"));
        settings().filterIndex = 2;
        rec->answerText("/tmp/fotos/b.txt");
        QCOMPARE(dlgShow(1), Outcome::Done);
        QCOMPARE(rec->selected, QStringLiteral("Todos (*.*)"));

        settings().defaultExt = "txt";
        settings().initDir = "/tmp/saida";
        settings().fileName = "lista";
        // The answer has no extension, so the default one is added to the stored name. The dialog
        // itself starts from the initial folder joined with the earlier file name.
        rec->answerText("/tmp/saida/lista");
        QCOMPARE(dlgShow(2), Outcome::Done);
        QCOMPARE(rec->dir, QStringLiteral("/tmp/saida/lista"));
        QCOMPARE(settings().fileName, QStringLiteral("/tmp/saida/lista.txt"));
    }

    void cancel()
    {
        settings().fileName = "antes.txt";
        rec->answerCancel();
        QCOMPARE(dlgShowOpen(), Outcome::Cancelled);
        QCOMPARE(lastError(), 0);
        QCOMPARE(settings().fileName, QStringLiteral("antes.txt"));
        // The outcome is Cancelled either way; this switch decides whether lastError() reports the
        // cancel as well.
        settings().cancelError = true;
        rec->answerCancel();
        QCOMPARE(dlgShow(3), Outcome::Cancelled);
        QCOMPARE(lastError(), kCancelError);
    }

    void others()
    {
        settings().setIconSize(24);
        // 24 is not kept as given but becomes 32, while 16 below stays.
        QCOMPARE(settings().iconSize(), 32);
        settings().setIconSize(16);
        QCOMPARE(settings().iconSize(), 16);
        for (int a : {6, 9, 10, 11, 12, 13, 14}) QCOMPARE(dlgShow(a), Outcome::NotAvailable);
        // An unknown action number counts as done without opening a dialog, unlike the listed
        // ones, which report that they are not available.
        QCOMPARE(dlgShow(99), Outcome::Done);
        QVERIFY(rec->shown.isEmpty());

        settings().prompt = "Ótica versão 1";
        QCOMPARE(dlgShow(7), Outcome::Done);
        QCOMPARE(rec->last(), QStringLiteral("Ótica versão 1"));
        QCOMPARE(rec->shown.last().title, datafolder::appTitle());

        rec->answerText("/tmp/backup");
        QCOMPARE(dlgShow(8), Outcome::Done);
        QCOMPARE(settings().initDir, QStringLiteral("/tmp/backup"));
    }

    // Qt's own print dialog, with the translation loaded as the program loads it at start.
    void qtDialogsSpeakPortuguese()
    {
        // The translation has to be in place before the dialog is built, because the buttons take
        // their texts at that moment.
        QVERIFY(ui::loadQtTranslations());
        QPrinter printer;
        QPrintDialog dialog(&printer);
        QStringList texts;
        // The ampersand that marks a button's shortcut letter is removed, so the texts compare as
        // the user reads them.
        for (const QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
            for (QAbstractButton* b : box->buttons()) texts << b->text().remove('&');
        QVERIFY2(texts.contains(QStringLiteral("Imprimir")), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(QStringLiteral("Cancelar")), qPrintable(texts.join('|')));
    }
};

QTEST_MAIN(TestDialogs)
#include "test_helpers_dialogs.moc"
