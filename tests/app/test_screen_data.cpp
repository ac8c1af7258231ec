// Every registered screen against the ways a shop's data is lost, over a folder with rows in every
// table: a command run after the screen's reads failed changes nothing stored; a print leaves
// every field as it was; a command acts only on the document the screen shows, never on a key
// typed after it, and never drops typed input for another document without asking.
#include "app/screens.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/reports.h"
#include "common/testing/screens.h"
#include "common/testing/screenwalk.h"
#include "common/testing/storedrows.h"
#include "common/testing/urlcatcher.h"
#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/fields.h"
#include "common/ui/leaving.h"
#include "common/ui/screens.h"
#include "shell/core/session.h"
#include "shell/core/users.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A screen's command that a property does not hold for, as its form is meant, with the reason.
struct Exception {
    const char* screen;
    const char* command;
    const char* reason;
};

// 1. Commands that change stored rows whatever the screen could read: their job is to delete in
// bulk, or to store a value they do not read back.
const QList<Exception> kChangesWhatIsStored = {
    {"importa", "APAGAR TODOS OS PRODUTOS CADASTRADOS", "deletes every product after its question"},
    {"reajuste", "APAGAR TODOS OS ITENS DE ESTOQUE", "deletes every product after its two questions"},
    {"ESTOQUE", "Reajustes", "opens the readjustment screen, which offers to finish a readjustment cut off midway; "
                             "answered Yes, it raises the products not yet done"},
    {"ETIQUE", "Limpar", "empties the queue of labels waiting to be printed"},
    {"PLANO", "APAGA TUDO", "deletes the whole account plan after its question"},
    {"TELA", "APAGAR EM PEDIDO / ORD.COMPRA", "deletes the documents up to the date given, after its question"},
    {"TELA", "APAGAR EM ORDEM DE SERVIÇO", "deletes the documents up to the date given, after its question"},
    {"avisabac", "< Grava novo lembrete >", "stores today plus the days chosen as the next reminder date"},
};

// 2. Prints that change the screen.
const QList<Exception> kPrintChangesScreen = {
    {"NP", "Imprime frente", "reformats the value shown (\"###,##0.00\") before printing it: the same amount"},
};

// 3. Commands that act on the key typed, or on rows of no one document, rather than the document
// shown.
const QList<Exception> kActsOnTypedKey = {
    // The load buttons: their job is to bring up the number typed.
    {"Atendimento", "...", "the load button beside the number"},
    {"CONSI", "< Busca", "the load button beside the number"},
    {"DUPLI", "...", "the load button beside the number"},
    {"Fechaos", "< BUSCAR", "the load button beside the number"},
    {"KITORCA", "< Busca", "the load button beside the number"},
    {"NF", "< BUSCA", "the load button beside the number"},
    {"ORCA", "< Busca", "the load button beside the number"},
    {"nfser2", "< BUSCA", "the load button beside the number"},
    {"uso", "Command6", "the consult button beside the name"},
    // Saves by key: the screen is stored under the number (or user name) typed, replacing what is
    // stored under it, as the old screens always did.
    {"DUPLI", "Grava", "stores the screen under the bill number typed"},
    {"nfser2", ">Grava", "stores the screen under the invoice number typed"},
    {"uso", "Grava", "stores the permission lines under the user name typed"},
    {"uso", "Command16", "stores the permission lines under the user name typed"},
    // Rows of every document, or of none.
    {"CONSI", "< Grava >", "stores the clause lines every consignment shares"},
    {"Fechaos", ">> ATUALIZAR O.S. NO SITE", "rewrites the site's export table from every stored order"},
};

bool listed(const QString& screen, const QString& command, int property)
{
    auto matches = [&](const char* s, const char* c) { return screen == QLatin1String(s) && command == QString::fromUtf8(c); };
    const auto pick = [&](const auto& list) {
        return std::any_of(list.begin(), list.end(), [&](const Exception& e) { return matches(e.screen, e.command); });
    };
    if (property == 1 && pick(kChangesWhatIsStored)) return true;
    if (property == 2 && pick(kPrintChangesScreen)) return true;
    return property == 3 && pick(kActsOnTypedKey);
}

// A command by its caption, or by its object name when it has none (a picture button).
QString commandName(QObject* command)
{
    const QString caption = ui::commandCaption(command);
    return caption.isEmpty() ? command->objectName() : caption;
}

// Buttons of the screen that no toolkit command wired (wired by hand: the walk does not run them).
// Left out: hidden ones, a tool bar's buttons of its menu words, and the buttons of standard widgets
// (a tab bar's arrows, a grid's corner, a calendar's).
QStringList buttonsNotWired(QWidget* w)
{
    const QList<QObject*> wired = ui::commandsOn(w);
    QStringList out;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (b->window() != w->window() || b->isHidden() || b->isCheckable() || wired.contains(b)) continue;
        if (auto* t = qobject_cast<QToolButton*>(b); t && t->defaultAction()) continue;
        bool standard = false;
        for (QWidget* p = b->parentWidget(); p && p != w && !standard; p = p->parentWidget())
            standard = p->inherits("QTabBar") || p->inherits("QCalendarWidget") || p->inherits("QAbstractSpinBox") ||
                       p->inherits("QAbstractItemView");
        if (!standard) out << (b->objectName().isEmpty() ? b->text() : b->objectName());
    }
    return out;
}

// Answers every question of a command one way, each kind as the properties ask: questions Yes
// (unless `no` says otherwise), input boxes their default text, file, folder and printer dialogs
// cancelled. A command that keeps asking is answered No from the fortieth question on.
void answerEverything(testing::ScriptedPrompter& p, std::function<bool(const QString& question)> no = {},
                      std::function<void()> onQuestion = {})
{
    p.unscripted = [&p, no, onQuestion](const testing::ScriptedPrompter::Shown& s, const QString& defaultText) -> QVariant {
        if (onQuestion) onQuestion();
        if (p.shown.size() > 40) return {};
        if (s.kind == QLatin1String("input")) return defaultText;
        if (s.kind.startsWith(QLatin1String("yesNo")))
            return int(no && no(s.text) ? ui::Answer::No : ui::Answer::Yes);
        return {};
    };
}

// The screen opened as a user opens it; with `locked`, while another station holds every database
// file, so every read it makes fails. The locks are gone on return.
QPointer<QWidget> openScreen(const QString& name, bool locked)
{
    std::vector<std::unique_ptr<testing::FileLock>> locks;
    if (locked) {
        for (const QString& f : datafolder::installedDatabases()) locks.push_back(std::make_unique<testing::FileLock>(f));
        // A lock is seen at once: the walk opens hundreds of screens.
        db::setBusyTimeout(1);
        db::closeAll();
    }
    testing::ModalCloser closer;
    QPointer<QWidget> w = ui::createScreen(name);
    if (!w) return w;
    closer.spare(w);
    ui::showScreen(w, false);
    // A screen may close itself as it opens: no wait may hold it.
    testing::settle();
    testing::settle();
    return w;
}

// Everything the test opened goes, without the questions a close asks.
void closeAll()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget()) w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testing::settle();
}

// Text in every input field, as typed over whatever the screen shows, leaving none of them: the
// focus is put on the screen itself first, so no leaving rule runs on the typing.
void typeInEveryField(QWidget* w)
{
    w->setFocus();
    testing::settle();
    for (QWidget* f : testing::inputFields(w)) {
        if (auto* le = qobject_cast<QLineEdit*>(f)) {
            const QString mask = le->inputMask();
            if (mask.startsWith(QLatin1String("##/##/####")) || mask.startsWith(QLatin1String("99/99/9999")))
                le->setText(QStringLiteral("15/03/2024"));
            else if (!mask.isEmpty())
                le->setText(QString(int(mask.section(QLatin1Char(';'), 0, 0).size()), QLatin1Char('1')));
            else
                le->setText(QStringLiteral("1"));
        } else if (auto* cb = qobject_cast<QComboBox*>(f)) {
            if (cb->isEditable()) cb->setEditText(QStringLiteral("1"));
            else if (cb->currentIndex() < 0 && cb->count() > 0) cb->setCurrentIndex(0);
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(f)) {
            p->setPlainText(QStringLiteral("1"));
        } else if (auto* t = qobject_cast<QTextEdit*>(f)) {
            t->setPlainText(QStringLiteral("1"));
        }
    }
    testing::settle();
}

// The value a report's selection formula picks ("{DP.CODIGO} = '12'" -> "12"), or empty.
QString formulaValue(const QString& formula)
{
    static const QRegularExpression eq(QStringLiteral("\\{\\w+\\.\\w+\\}\\s*=\\s*'((?:[^']|'')*)'"));
    const auto m = eq.match(formula);
    return m.hasMatch() ? m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'")) : QString();
}

QString withoutLeadingZeros(QString s)
{
    while (s.size() > 1 && s.startsWith(QLatin1Char('0'))) s.remove(0, 1);
    return s;
}

// The key box's text; an editable list's typed text.
QString keyText(QWidget* key)
{
    if (auto* le = qobject_cast<QLineEdit*>(key)) return le->text();
    if (auto* cb = qobject_cast<QComboBox*>(key)) return cb->currentText();
    return {};
}

// Types over the key box's text, without leaving it: key events into a box; an editable list
// takes the text whole (its completion would put another item in place of a short key).
void typeKey(QWidget* key, const QString& text)
{
    if (auto* cb = qobject_cast<QComboBox*>(key)) {
        cb->setEditText(text);
    } else if (auto* le = qobject_cast<QLineEdit*>(key)) {
        le->selectAll();
        QTest::keyClick(key, Qt::Key_Backspace);
        testing::typeText(key, text);
    }
    testing::settle();
}

// A box to type unsaved input into: a memo, else a plain box that is not the key.
QWidget* boxForTyping(QWidget* screen, QWidget* key)
{
    QWidget* plain = nullptr;
    for (QWidget* f : testing::inputFields(screen)) {
        if (f == key) continue;
        if (qobject_cast<QPlainTextEdit*>(f)) return f;
        auto* le = qobject_cast<QLineEdit*>(f);
        if (!plain && le && le->inputMask().isEmpty() && !le->validator() && !ui::isDecimalBox(le)) plain = f;
    }
    return plain;
}

const QString kTyped = QStringLiteral("DIGITADO SEM GRAVAR");

// A screen of one document as property 3 sets it up: document 1 (A) loaded as the screen loads a
// typed key, text typed into one of its boxes and not saved, then the key of document 2 (B), at
// the width the screen gave A's, typed into the key box, which keeps the focus.
struct TypedOverA {
    QPointer<QWidget> w;
    std::optional<ui::DocumentOnScreen> doc;
    QWidget* typing = nullptr;
    QString a, b, failure;

    explicit TypedOverA(QWidget* screen) : w(screen) {}
    // On a screen just opened (w); without a declared document there is nothing to set up.
    bool prepare(const QString& name)
    {
        doc = ui::documentOn(w);
        if (!doc) return true;
        if (!doc->keyField) return fail(name + QStringLiteral(": no key box"));
        doc->keyField->setFocus();
        testing::settle();
        typeKey(doc->keyField, QStringLiteral("1"));
        if (doc->load) doc->load();
        else ui::leaveFocusedField(w);
        testing::settle();
        a = doc->loadedKey();
        if (a.isEmpty() || withoutLeadingZeros(a) != QLatin1String("1"))
            return fail(QStringLiteral("%1: document 1 not loaded (key box: '%2')").arg(name, keyText(doc->keyField)));
        b = testing::seededKey(2, int(a.size()));
        typing = boxForTyping(w, doc->keyField);
        if (typing) {
            typing->setFocus();
            testing::settle();
            if (auto* le = qobject_cast<QLineEdit*>(typing)) le->selectAll();
            if (auto* memo = qobject_cast<QPlainTextEdit*>(typing)) memo->selectAll();
            testing::typeText(typing, kTyped);
        }
        doc->keyField->setFocus();
        testing::settle();
        typeKey(doc->keyField, b);
        if (keyText(doc->keyField) != b)
            return fail(QStringLiteral("%1: the key box shows '%2' after typing '%3'").arg(name, keyText(doc->keyField), b));
        return true;
    }
    // Another document shows where the typing was.
    bool replaced() const
    {
        if (!w || !typing) return false;
        const QString now = doc->loadedKey();
        if (now.isEmpty() || now == a) return false;
        const QStringList shown = testing::fieldTexts(w).values();
        return std::none_of(shown.begin(), shown.end(), [](const QString& t) { return t.contains(kTyped); });
    }

private:
    bool fail(const QString& why)
    {
        failure = why;
        return false;
    }
};

// One command of a screen, on the screen opened afresh: prints caught, every question answered as
// answerEverything does, what the command showed kept by the prompter.
struct Run {
    testing::PrompterScope p;
    testing::ReportRuns reports;
    testing::LinePrints lines;
    QPointer<QWidget> w;
    QObject* command = nullptr;
    QString name;  // the command's

    Run() { answerEverything(*p); }
    ~Run() { closeAll(); }
    // False when the screen did not open or the command is not there to be run (disabled, hidden).
    bool open(const QString& screen, int i, bool locked)
    {
        w = openScreen(screen, locked);
        command = w ? ui::commandsOn(w).value(i) : nullptr;
        if (auto* b = qobject_cast<QAbstractButton*>(command); b && (!b->isEnabled() || b->isHidden())) command = nullptr;
        if (auto* a = qobject_cast<QAction*>(command); a && (!a->isEnabled() || !a->isVisible())) command = nullptr;
        if (command) name = commandName(command);
        return command;
    }
    void trigger()
    {
        p->clear();
        testing::ModalCloser closer(w);
        ui::trigger(command);
        testing::settle();
    }
};

} // namespace

class TestScreenData : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> m_seeded;  // laid out and seeded once, copied by each test
    std::unique_ptr<testing::ProgramFolder> m_folder;
    std::unique_ptr<testing::UrlCatcher> m_urls;

    // Each command runs over the seeded folder as it was made, whatever the one before did.
    void freshFolder()
    {
        closeAll();
        m_folder.reset();
        m_folder = std::make_unique<testing::ProgramFolder>(m_seeded->path());
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    // The commands of the screen as it opens (each is then run on the screen opened afresh, over
    // the seeded folder as it was made).
    int commandCount(const QString& name, bool locked, QStringList* notWired = nullptr)
    {
        testing::PrompterScope p;
        answerEverything(*p);
        QPointer<QWidget> w = openScreen(name, locked);
        if (!w) return 0;
        const int count = int(ui::commandsOn(w).size());
        if (notWired) *notWired = buttonsNotWired(w);
        closeAll();
        return count;
    }

private slots:
    void initTestCase()
    {
        registerAllScreens();
        m_urls = std::make_unique<testing::UrlCatcher>();
        m_seeded = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(m_seeded->ok(), qPrintable(m_seeded->error()));
        QString error;
        QVERIFY2(testing::seedEveryTable(2, &error), qPrintable(error));
        db::closeAll();
    }
    void init()
    {
        freshFolder();
        shell::setSession(QStringLiteral("Ana"), shell::permissionVocabulary());
    }
    void cleanup()
    {
        closeAll();
        shell::logout();
        m_folder.reset();
    }

    // 1. A screen opened while every file was locked shows what it could not read; once the locks
    // are gone, none of its commands changes a stored row (a new document is allowed).
    void failedReadChangesNothing_data() { testing::addScreenRows(); }
    void failedReadChangesNothing()
    {
        QFETCH(QString, name);
        QStringList faults, ran, notWired;
        const int count = commandCount(name, true, &notWired);
        // A button wired by hand would escape every property of the walk.
        QVERIFY2(notWired.isEmpty(), qPrintable(name + QStringLiteral(": botões fora do toolkit: ") + notWired.join(QStringLiteral(", "))));
        for (int i = 0; i < count; ++i) {
            freshFolder();
            Run run;
            if (!run.open(name, i, true)) continue;
            QString error;
            const auto before = testing::StoredRows::read(&error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            run.trigger();
            const auto after = testing::StoredRows::read(&error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            ran << run.name;
            const QStringList changed = testing::StoredRows::changes(before, after);
            if (!changed.isEmpty() && !listed(name, run.name, 1))
                faults << QStringLiteral("%1 \"%2\" (mostrou: %3): %4")
                              .arg(name, run.name, run.p->messages().join(QStringLiteral(" | ")), changed.mid(0, 4).join(QStringLiteral("; ")));
        }
        qInfo("%s: %d comandos: %s", qPrintable(name), int(ran.size()), qPrintable(ran.join(QStringLiteral(", "))));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // 2. With text typed in every field, a command that prints leaves every field as it was and,
    // on a screen of one document, prints the row of the key shown.
    void printLeavesTheScreen_data() { testing::addScreenRows(); }
    void printLeavesTheScreen()
    {
        QFETCH(QString, name);
        QStringList faults, printing;
        const int count = commandCount(name, false);
        for (int i = 0; i < count; ++i) {
            freshFolder();
            Run run;
            if (!run.open(name, i, false)) continue;
            typeInEveryField(run.w);
            const auto before = testing::fieldTexts(run.w);
            // A printer-port document is kept there when no receipt printer takes it.
            const QDir kept(datafolder::file(QStringLiteral("Impressos")));
            const auto keptBefore = kept.entryList(QDir::Files).size();
            run.trigger();
            const bool printed = !run.reports.list.isEmpty() || !run.lines.list.isEmpty() ||
                                 kept.entryList(QDir::Files).size() > keptBefore;
            if (!printed || !run.w) continue;
            printing << run.name;
            if (listed(name, run.name, 2)) continue;
            const QStringList changed = testing::fieldChanges(before, testing::fieldTexts(run.w));
            if (!changed.isEmpty())
                faults << QStringLiteral("%1 \"%2\" muda a tela: %3").arg(name, run.name, changed.mid(0, 6).join(QStringLiteral("; ")));
            if (const auto doc = ui::documentOn(run.w); doc && doc->keyField) {
                const QString shown = keyText(doc->keyField);
                for (const report::Request& r : run.reports.list) {
                    const QString picked = formulaValue(r.formula);
                    if (!picked.isEmpty() && withoutLeadingZeros(picked) != withoutLeadingZeros(shown))
                        faults << QStringLiteral("%1 \"%2\" imprime %3 com %4 na tela").arg(name, run.name, picked, shown);
                }
            }
        }
        qInfo("%s: %d comandos, imprimem: %s", qPrintable(name), count, qPrintable(printing.join(QStringLiteral(", "))));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // 3. Document A loaded, input typed into it, the key of stored document B typed in the key box
    // and not left: no command changes B's stored rows, and none puts another document over the
    // typing without asking first. A question that names B is answered No, every other one Yes.
    // Where leaving the key box loads the key typed (the screen's leaving rule), every command
    // leaves it first and B is then the document shown: nothing is left to check there.
    void commandsActOnTheDocumentShown_data() { testing::addScreenRows(); }
    void commandsActOnTheDocumentShown()
    {
        QFETCH(QString, name);
        const int count = commandCount(name, false);
        {
            Run probe;
            probe.open(name, 0, false);
            QVERIFY(probe.w);
            TypedOverA t(probe.w);
            QVERIFY2(t.prepare(name), qPrintable(t.failure));
            if (!t.doc) QSKIP("the screen loads no document");
            // Any command leaves the box first, and the document typed is then the one shown.
            ui::leaveFocusedField(t.w);
            testing::settle();
            if (t.doc->loadedKey() == t.b) QSKIP("leaving the key box loads the key typed there");
        }
        QStringList faults, ran;
        QString a, b;
        for (int i = 0; i < count; ++i) {
            freshFolder();
            Run run;
            if (!run.open(name, i, false)) continue;
            TypedOverA t(run.w);
            QVERIFY2(t.prepare(name), qPrintable(t.failure));
            QString error;
            const auto before = testing::StoredRows::read(&error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            bool asked = false, replacedUnasked = false;
            answerEverything(
                *run.p, [&](const QString& q) { return q.contains(t.b); },
                [&] {
                    if (!asked && t.replaced()) replacedUnasked = true;
                    asked = true;
                });
            run.trigger();
            if (!asked && t.replaced()) replacedUnasked = true;
            const auto after = testing::StoredRows::read(&error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            if (listed(name, run.name, 3)) continue;
            ran << run.name;
            a = t.a;
            b = t.b;
            const auto rowsBefore = before.rowsHolding(t.b), rowsAfter = after.rowsHolding(t.b);
            for (auto it = rowsBefore.begin(); it != rowsBefore.end(); ++it)
                if (rowsAfter.value(it.key()) != *it) {
                    faults << QStringLiteral("%1 \"%2\" muda %3 (documento %4 digitado, %5 na tela)").arg(name, run.name, it.key(), t.b, t.a);
                    break;
                }
            if (replacedUnasked)
                faults << QStringLiteral("%1 \"%2\" põe outro documento sobre o digitado sem perguntar").arg(name, run.name);
        }
        qInfo("%s: %d comandos com o documento %s digitado sobre o %s", qPrintable(name), int(ran.size()), qPrintable(b), qPrintable(a));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char** argv)
{
    QTemporaryFile config;
    testing::offscreenLaptop(config);
    QApplication app(argc, argv);
    TestScreenData t;
    // Each screen's line of what it ran is kept whatever the offscreen platform says meanwhile.
    QStringList args = app.arguments();
    if (!args.contains(QStringLiteral("-maxwarnings"))) args << QStringLiteral("-maxwarnings") << QStringLiteral("0");
    return QTest::qExec(&t, args);
}

#include "test_screen_data.moc"
