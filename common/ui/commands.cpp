#include "common/ui/commands.h"
#include "common/ui/leaving.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QList>
#include <QRegularExpression>

namespace ui {

namespace {
// Marks what Commands wired, so that commandsOn finds it.
constexpr char kWired[] = "oticaCommand";
constexpr char kTwin[] = "oticaCommandTwin";

// Screens running a command now: a command run from inside another of the same screen does not
// leave the field again (a modal screen opened by a command leaves its own fields as usual).
QList<QWidget*> g_running;
}

void runCommand(QWidget* screen, const std::function<void()>& handler, bool leavesScreen)
{
    if (!g_running.contains(screen) && !leaveFocusedField(screen) && !leavesScreen) return;
    g_running.append(screen);
    struct Down {
        QWidget* s;
        ~Down() { g_running.removeOne(s); }
    } down{screen};
    handler();
}

bool leavesScreen(const QString& caption)
{
    QString t = caption;
    t.remove(QLatin1Char('&'));
    t = t.trimmed();
    // A function key, a number or an arrow shown before the word ("F3 Volta", "01- Volta", ">Volta").
    static const QRegularExpression key(QStringLiteral("^(?:F?\\d+\\s*-?|[<>])\\s*"));
    t.remove(key);
    for (const char* word : {"Volta", "Fecha", "Sair"})
        if (t.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool leavesScreen(const QKeySequence& key) { return key == QKeySequence(Qt::Key_Escape); }

Commands::Commands(QWidget* screen) : QObject(screen), m_screen(screen) {}

QMenuBar* Commands::addMenuBar(QLayout* outer, QBoxLayout* bar, const QString& menuTitle)
{
    auto* menuBar = new QMenuBar(m_screen);
    outer->setMenuBar(menuBar);
    if (menuTitle.isEmpty()) m_menuBar = menuBar;
    else m_menu = menuBar->addMenu(menuTitle);
    if (bar) m_bar = bar;
    return menuBar;
}

QPushButton* Commands::button(const QString& name, const QString& caption, std::function<void()> handler,
                              const QKeySequence& key)
{
    auto* b = new QPushButton(caption, m_screen);
    b->setObjectName(name);
    b->setAutoDefault(false);
    wire(b, handler);
    if (m_bar) m_bar->addWidget(b);
    if (!key.isEmpty()) addKey(key, std::move(handler), leavesScreen(caption));
    return b;
}

QPushButton* Commands::add(const QString& name, const QString& caption, std::function<void()> handler,
                           const QKeySequence& key)
{
    QPushButton* b = button(name, caption, handler, key);
    if (m_menu || m_menuBar) {
        QAction* a = m_menu ? m_menu->addAction(caption) : m_menuBar->addAction(caption);
        a->setObjectName(name + QStringLiteral("Menu"));
        a->setProperty(kTwin, true);
        wire(a, std::move(handler));
    }
    return b;
}

QAction* Commands::menuWord(QMenu* menu, const QString& caption, std::function<void()> handler, const QKeySequence& key)
{
    QAction* a = menu->addAction(caption);
    wire(a, handler);
    if (!key.isEmpty()) {
        // Shown beside the word; the screen-wide key does the work, so the word and the key
        // cannot both fire.
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetShortcut);
        addKey(key, std::move(handler), leavesScreen(caption));
    }
    return a;
}

void Commands::key(const QKeySequence& key, std::function<void()> handler) { addKey(key, std::move(handler), false); }

void Commands::addKey(const QKeySequence& key, std::function<void()> handler, bool leaves)
{
    auto* s = new QShortcut(key, m_screen);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    leaves = leaves || leavesScreen(key);
    QObject::connect(s, &QShortcut::activated, m_screen, [this, h = std::move(handler), leaves] { run(h, leaves); });
}

void Commands::wire(QAbstractButton* button, std::function<void()> handler)
{
    button->setProperty(kWired, true);
    // The caption is read when clicked: a button captioned after it is wired.
    QObject::connect(button, &QAbstractButton::clicked, m_screen, [this, button, h = std::move(handler)] {
        run(h, leavesScreen(button->text()) || leavesScreen(button->toolTip()));
    });
}

void Commands::wire(QAction* action, std::function<void()> handler)
{
    action->setProperty(kWired, true);
    QObject::connect(action, &QAction::triggered, m_screen, [this, action, h = std::move(handler)] {
        run(h, leavesScreen(action->text()));
    });
}

Commands& commandsOf(QWidget* screen)
{
    auto* cmd = screen->findChild<Commands*>(QStringLiteral("oticaCommands"), Qt::FindDirectChildrenOnly);
    if (!cmd) {
        cmd = new Commands(screen);
        cmd->setObjectName(QStringLiteral("oticaCommands"));
    }
    return *cmd;
}

namespace {
// Whether o belongs to screen's own window (a menu pop-up of it does; another window it owns does not).
bool ownedBy(const QObject* o, const QWidget* screen)
{
    for (const QObject* p = o; p; p = p->parent()) {
        if (p == screen) return true;
        if (auto* w = qobject_cast<const QWidget*>(p); w && w->isWindow() && w->windowType() != Qt::Popup) return false;
    }
    return false;
}
} // namespace

QList<QObject*> commandsOn(QWidget* screen)
{
    QList<QObject*> out;
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
        if (b->property(kWired).toBool() && ownedBy(b, screen)) out << b;
    QStringList buttons;
    for (QObject* b : out) buttons << commandCaption(b);
    // A menu word of a button's caption is that button's command.
    for (QAction* a : screen->findChildren<QAction*>())
        if (a->property(kWired).toBool() && !a->property(kTwin).toBool() && ownedBy(a, screen) &&
            !buttons.contains(commandCaption(a)))
            out << a;
    return out;
}

QString commandCaption(const QObject* command)
{
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(command)) text = b->text();
    else if (auto* a = qobject_cast<const QAction*>(command)) text = a->text();
    if (text.isEmpty()) text = command->objectName();
    return text.remove(QLatin1Char('&')).trimmed();
}

void trigger(QObject* command)
{
    if (auto* b = qobject_cast<QAbstractButton*>(command)) b->click();
    else if (auto* a = qobject_cast<QAction*>(command)) a->trigger();
}

QPushButton* addCommand(QWidget* screen, QBoxLayout* bar, QMenu* menu, const QString& name, const QString& caption,
                        std::function<void()> handler)
{
    Commands& cmd = commandsOf(screen);
    cmd.setBar(bar);
    cmd.setMenu(menu);
    return cmd.add(name, caption, std::move(handler));
}

} // namespace ui
