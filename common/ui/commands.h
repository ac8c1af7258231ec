#pragma once
// A screen's commands: one mechanism for buttons, menu words and function keys. Every command
// leaves the focused field first (its leaving rules run; a rule that refuses stops the command),
// then runs its handler, whichever way it came.
//
//   ui::Commands cmd(this);                    // a member, or on the heap: new ui::Commands(this)
//   auto* bar = new QHBoxLayout;
//   cmd.addMenuBar(outer, bar);                // the screen's menu bar with "&Opções" on outer:
//                                              // buttons go into bar, the same words into "&Opções"
//   cmd.add("Command16", "Grava", [this] { save(); }, Qt::Key_F1);
//   cmd.menuWord(reports, "Relação", [this] { list(); });      // a menu word only
//   cmd.key(Qt::Key_F5, [this] { refresh(); });                // a key only
//   cmd.wire(existingButton, [this] { ... });                 // a button built elsewhere
// No screen connects a button, menu action or key to a handler by hand.

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>

class QAbstractButton;
class QAction;
class QBoxLayout;
class QLayout;
class QMenu;
class QMenuBar;
class QPushButton;
class QWidget;

namespace ui {

// Runs handler as a command of screen: leaves the focused field first; does nothing when a
// leaving rule refused the field (ui::refuseLeaving), unless the command leaves the screen: the
// field is refused all the same and the screen still closes (asking first over typed input). A
// command run from inside another of the same screen does not leave again.
void runCommand(QWidget* screen, const std::function<void()>& handler, bool leavesScreen = false);
// Whether a command's caption or key is the one that leaves the screen: "Volta" ("&Volta",
// "F3 Volta"), "Fecha", "Sair", or Esc.
bool leavesScreen(const QString& caption);
bool leavesScreen(const QKeySequence& key);

class Commands : public QObject {
public:
    explicit Commands(QWidget* screen);

    QWidget* screen() const { return m_screen; }
    // Where add() puts its button, and the menu that gets the same word (either may be null).
    void setBar(QBoxLayout* bar) { m_bar = bar; }
    void setMenu(QMenu* menu) { m_menu = menu; }
    QMenu* menu() const { return m_menu; }
    // The set-up of most screens at once: a menu bar on the screen's outer layout with one menu
    // (menuTitle) that gets the word of every add(), and bar (when given) for the buttons. With
    // an empty menuTitle the words of add() sit on the menu bar itself, as the screens whose
    // commands are menu words of their own ("Grava", "Limpa" ... along the bar). Returns the
    // menu bar, for a screen that adds menus of its own.
    QMenuBar* addMenuBar(QLayout* outer, QBoxLayout* bar = nullptr,
                         const QString& menuTitle = QStringLiteral("&Opções"));

    // A button named name on the bar (when set), the caption in the menu (when set), and the key
    // (when given): all run handler as a command.
    QPushButton* add(const QString& name, const QString& caption, std::function<void()> handler,
                     const QKeySequence& key = {});
    // A button of the bar with no menu word.
    QPushButton* button(const QString& name, const QString& caption, std::function<void()> handler,
                        const QKeySequence& key = {});
    // A word of the given menu only (its key shown beside it and active on the whole screen).
    QAction* menuWord(QMenu* menu, const QString& caption, std::function<void()> handler, const QKeySequence& key = {});
    // A key only, active in every field of the screen.
    void key(const QKeySequence& key, std::function<void()> handler);
    // A button, action or check built elsewhere, run as a command.
    void wire(QAbstractButton* button, std::function<void()> handler);
    void wire(QAction* action, std::function<void()> handler);

    // Runs a handler as this screen's command (what every way above does).
    void run(const std::function<void()>& handler, bool leaves = false) const { runCommand(m_screen, handler, leaves); }

private:
    void addKey(const QKeySequence& key, std::function<void()> handler, bool leaves);
    QWidget* m_screen;
    QBoxLayout* m_bar = nullptr;
    QMenu* m_menu = nullptr;
    QMenuBar* m_menuBar = nullptr;  // the words on the bar itself (no menu)
};

// The screen's own set of commands (the one addCommand uses), made on first use: for a screen that
// wires a few buttons built elsewhere (ui::commandsOf(this).wire(button, [this] { ... });).
Commands& commandsOf(QWidget* screen);

// The commands wired on a screen (its buttons and menu words, each a QAbstractButton or a QAction;
// a menu word that add() made beside its button, or that bears a button's caption, is left out), in the order they were built: for
// tools and tests that run every command of every screen. Commands of other windows the screen
// owns are not its own.
QList<QObject*> commandsOn(QWidget* screen);
// A command's caption without its accelerator mark ("Grava", "Imprime").
QString commandCaption(const QObject* command);
// Runs a command of commandsOn as a click or a pick of the menu word does.
void trigger(QObject* command);

// The old one-call form: a button on bar and the same word in menu, run as commands.
QPushButton* addCommand(QWidget* screen, QBoxLayout* bar, QMenu* menu, const QString& name, const QString& caption,
                        std::function<void()> handler);

} // namespace ui
