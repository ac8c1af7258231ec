#pragma once
// Every message box, question, input box and common dialog goes through the Prompter: real
// dialogs in the program, a scripted fake in tests (common/testing/scriptedprompter.h).

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;
class QPrinter;

namespace ui {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Answer { Yes, No, Cancel, Ok };

class Prompter {
public:
    virtual ~Prompter() = default;
    // OK box titled with the application title (or the given title).
    virtual void message(const QString& text, Icon icon = Icon::None, const QString& title = {}) = 0;
    // Yes/No with a question icon: Yes or No.
    virtual Answer yesNo(const QString& text, const QString& title = {}) = 0;
    // Yes/No with No as the button Enter takes (a question whose safe answer is No).
    virtual Answer yesNoDefaultNo(const QString& text, const QString& title = {}) { return yesNo(text, title); }
    // Yes/No/Cancel.
    virtual Answer yesNoCancel(const QString& text, const QString& title = {}) = 0;
    // Input box: the typed text, or nullopt when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& defaultText = {},
                                         const QString& title = {}) = 0;
    // Input box whose typed characters are not shown (an access word): the text, or nullopt
    // when cancelled. A prompter without its own form asks as input() does.
    virtual std::optional<QString> secretInput(const QString& prompt, const QString& title = {})
    {
        return input(prompt, {}, title);
    }
    // File dialogs: the chosen path, or empty when cancelled. filter as Qt ("Imagens (*.jpg *.bmp)").
    virtual QString openFile(const QString& title, const QString& filter = {}, const QString& dir = {}) = 0;
    virtual QString saveFile(const QString& title, const QString& filter = {}, const QString& dir = {}) = 0;
    // The same with one entry of the filter shown first (selected: as written in filter).
    virtual QString openFileSelecting(const QString& title, const QString& filter, const QString& dir,
                                      const QString& selected)
    {
        Q_UNUSED(selected);
        return openFile(title, filter, dir);
    }
    virtual QString saveFileSelecting(const QString& title, const QString& filter, const QString& dir,
                                      const QString& selected)
    {
        Q_UNUSED(selected);
        return saveFile(title, filter, dir);
    }
    virtual QString chooseFolder(const QString& title, const QString& dir = {}) = 0;
    // Printer dialog on the given printer: true when the user confirmed.
    virtual bool choosePrinter(QPrinter* printer, const QString& title = {}) = 0;
    virtual std::optional<QColor> chooseColor(const QColor& initial = {}) = 0;
    virtual std::optional<QFont> chooseFont(const QFont& initial = {}) = 0;
};

// The program's prompter (real dialogs until a test installs its own).
Prompter& prompter();
// Installs a prompter; returns the previous one.
std::unique_ptr<Prompter> setPrompter(std::unique_ptr<Prompter> p);

// The window a dialog, preview or message belongs to: the modal screen in front, else the active
// window. Owned so, it comes to the front of that screen and takes the input.
QWidget* dialogOwner();

// Qt's own dialogs (print, page setup, file, colour, font, the buttons of message boxes) in
// Brazilian Portuguese: loads Qt's qtbase_pt_BR translation, once. False when it is not installed.
bool loadQtTranslations();

// Shorthands for the standard texts.
void info(const QString& text);                 // message with no icon
void warn(const QString& text);                 // message with the exclamation icon
bool confirm(const QString& text);              // yesNo == Yes
void notDone();                                 // "Operação não realizada."

// Real dialogs.
class DialogPrompter : public Prompter {
public:
    void message(const QString& text, Icon icon, const QString& title) override;
    Answer yesNo(const QString& text, const QString& title) override;
    Answer yesNoDefaultNo(const QString& text, const QString& title) override;
    Answer yesNoCancel(const QString& text, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& defaultText, const QString& title) override;
    std::optional<QString> secretInput(const QString& prompt, const QString& title) override;
    QString openFile(const QString& title, const QString& filter, const QString& dir) override;
    QString saveFile(const QString& title, const QString& filter, const QString& dir) override;
    QString openFileSelecting(const QString& title, const QString& filter, const QString& dir,
                              const QString& selected) override;
    QString saveFileSelecting(const QString& title, const QString& filter, const QString& dir,
                              const QString& selected) override;
    QString chooseFolder(const QString& title, const QString& dir) override;
    bool choosePrinter(QPrinter* printer, const QString& title) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
};

} // namespace ui
