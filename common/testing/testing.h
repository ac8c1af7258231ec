#pragma once
// Test support: a fresh program folder per test function, the scripted prompter, and typing
// helpers that carry non-ASCII text.

#include "common/ui/prompter.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>

class QWidget;

namespace testing {

// A fresh data folder laid out from the schema by the program's own code; removed at the end.
class ProgramFolder {
public:
    ProgramFolder();
    // A copy of another folder (one laid out and filled once for many tests).
    explicit ProgramFolder(const QString& copyOf);
    ~ProgramFolder();
    QString path() const { return m_dir.path(); }
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_machine;  // this machine's own records, apart from the user's real ones
    bool m_ok = false;
    QString m_error;
};

// Another station holding a database file (BEGIN EXCLUSIVE on its own connection) for the scope:
// this station's reads and writes of the file fail past the busy timeout, short while it lasts.
class FileLock {
public:
    explicit FileLock(const QString& file);
    ~FileLock();
    bool ok() const { return m_ok; }

private:
    QString m_name;
    bool m_ok = false;
};

// Records what was shown and gives the next scripted answer. Unscripted questions answer No /
// cancel and are recorded, so a test sees them. An answer left unused when the scope ends fails
// the test: the question it was meant for was never asked.
class ScriptedPrompter : public ui::Prompter {
public:
    struct Shown {
        QString kind;   // "message", "yesNo", "yesNoDefaultNo" (Enter answers No), "yesNoCancel", "input", "openFile", "saveFile", "folder", "printer", "color", "font"
        QString text;
        ui::Icon icon = ui::Icon::None;
        QString title;
    };
    QList<Shown> shown;
    // Answers consumed in order by the calls that take one.
    std::deque<QVariant> answers;  // ui::Answer as int, QString for input/file, bool for printer (or a PDF file's name)

    // What a call finds when no scripted answer is left, when set: given what was shown and, for
    // an input box, its default text (a test that answers every question one way). An invalid
    // value is No / cancel.
    std::function<QVariant(const Shown& shown, const QString& defaultText)> unscripted;

    void answer(ui::Answer a) { answers.push_back(static_cast<int>(a)); }
    void answerText(const QString& t) { answers.push_back(t); }
    void answerCancel() { answers.push_back(QVariant()); }

    QStringList messages() const;   // texts of every box shown
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); }

    void message(const QString& text, ui::Icon icon, const QString& title) override;
    ui::Answer yesNo(const QString& text, const QString& title) override;
    ui::Answer yesNoDefaultNo(const QString& text, const QString& title) override;
    ui::Answer yesNoCancel(const QString& text, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& defaultText, const QString& title) override;
    QString openFile(const QString& title, const QString& filter, const QString& dir) override;
    QString saveFile(const QString& title, const QString& filter, const QString& dir) override;
    QString chooseFolder(const QString& title, const QString& dir) override;
    bool choosePrinter(QPrinter* printer, const QString& title) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;

private:
    QVariant take(const QString& defaultText = {});
    ui::Answer askYesNo(const QString& kind, const QString& text, const QString& title);
};

// Installs a ScriptedPrompter for the scope and gives access to it.
class PrompterScope {
public:
    PrompterScope();
    ~PrompterScope();
    ScriptedPrompter& operator*() { return *m_p; }
    ScriptedPrompter* operator->() { return m_p; }

private:
    ScriptedPrompter* m_p;
    std::unique_ptr<ui::Prompter> m_previous;
};

// Sets the program's today (dates::currentDate) for the scope; the clock's again at its end.
class TodayIs {
public:
    explicit TodayIs(const QDate& d);
    ~TodayIs();
    void set(const QDate& d);
};

// Types text into a widget with key events that carry each character (QTest::keyClicks aborts
// on non-ASCII text).
void typeText(QWidget* w, const QString& text);
// Enter on a widget, then lets the posted Tab move the focus.
void pressEnter(QWidget* w);
void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Runs posted events (focus moves, deferred selections).
void settle();
// The text of a PDF as pdftotext lays it out (-layout), for print tests.
QString textOfPdf(const QString& pdf);

// Overwrites `bytes` bytes from `offset` of the nth leaf page (in the file's order) of `table` in
// the SQLite file at `path`, as a disk fault would. False when the file has no such page.
bool damageLeafPage(const QString& path, const QString& table, int nth, int offset, int bytes);

} // namespace testing
