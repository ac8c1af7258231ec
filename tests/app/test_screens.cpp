// Every registered screen, as a user meets it: it opens with the focus on the first field of its
// Enter order and Enter walks its fields (a line entry's last field running its launch); closing it
// over typed, unsaved input asks first; it fits a 1366x768 laptop (position and size) with no box
// or grid column cutting its text, and centres itself where it should. Every screen name that a
// menu, the main window or a screen opens is registered or listed as not built.
#include "app/screens.h"
#include "shell/core/session.h"
#include "shell/ui/menus.h"
#include "common/testing/screens.h"
#include "common/testing/screenwalk.h"
#include "common/ui/screens.h"
#include "common/ui/commands.h"
#include "common/ui/fields.h"
#include "common/ui/unsaved.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTest>

namespace {

// The client area a screen may take on a 1366x768 laptop, below its title bar and the panel.
constexpr int kMaxWidth = 1360;
constexpr int kMaxHeight = 690;

// Screens that centre themselves when they open (a screen added later that centres itself through
// ui::centreOnShow is checked without being listed).
const QStringList kCentred = {"INICIO", "OPERA8", "OPERA2", "OPERA", "operaimporta", "uso", "CADEMPE",
                              "C5", "AUTO", "msn", "SUPORTE", "Cadastro", "importa2", "FORNE", "TRANS",
                              "SALACAD", "SERVI", "ESTOQUE"};

// Screens a Part means otherwise, one list per property, each entry with its check and reason.
struct MeantOtherwise {
    const char* screen;
    const char* check;
    const char* reason;
};

// The first Enter goes to the first field: "focus" (the screen opens elsewhere), "walk" (Enter from
// the first field does not reach every field of the page shown, in order).
const QList<MeantOtherwise> kEnterMeantOtherwise = {
    {"bxx", "walk", "the settlement form's interest fields are reached with the mouse"},
    {"BX", "walk", "the settled view's Enter goes from the payment date straight to the amount paid"},
    {"salario", "walk", "leaving DESCONTOS always returns to CÓD.: bases, totals and company lines take the mouse"},
    {"TICKE", "walk", "Enter does not leave the ticket's line count nor its message"},
    {"VENDAS", "walk", "leaving the quantity always returns to the product code: the header takes Tab or the mouse"},
    {"VENDAS", "focus", "a sale is worked from the product code, where every line returns the focus: it opens there"},
    {"OSFE", "focus", "the first page opens past the proposed number: leaving the number loads the document stored under it, "
                      "and a new document would pick up one another station stored meanwhile"},
};

// Nothing typed is dropped unasked: "asks" (a screen that stores what is typed but closes over it
// without the question). None: the Parts that say a screen closes "without a question" describe
// the loss this check is there to stop.
const QList<MeantOtherwise> kClosingMeantOtherwise = {};

// It fits: "position" (the window's frame is not wholly inside 1366x768), "cut" (a box or column
// narrower than its text). None.
const QList<MeantOtherwise> kFitMeantOtherwise = {};

const char* meantOtherwise(const QList<MeantOtherwise>& list, const QString& screen, const char* check)
{
    for (const MeantOtherwise& m : list)
        if (screen == QLatin1String(m.screen) && qstrcmp(check, m.check) == 0) return m.reason;
    return nullptr;
}

bool known(const QString& name) { return ui::hasScreen(name) || ui::isNotBuilt(name); }

QStringList unknown(const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        if (!known(n)) out << n;
    out.sort();
    out.removeDuplicates();
    return out;
}

const QStringList kMenus = {"OPERA8", "OPERA2", "OPERA", "operaimporta"};

QList<shell::MenuItem> menuItems(const QString& menu)
{
    std::unique_ptr<QWidget> w(ui::createScreen(menu));
    auto* m = qobject_cast<shell::MenuScreen*>(w.get());
    return m ? m->items() : QList<shell::MenuItem>{};
}

// The names the project's sources hand to the registry as a literal or a screens.h constant.
QStringList namesInSources(QString* unresolved)
{
    const QString root = QStringLiteral(OTICA_SOURCE_DIR);
    // Constants of every subsystem's screens.h, by subsystem.
    QHash<QString, QHash<QString, QString>> constants;
    const QRegularExpression constant(QStringLiteral("inline\\s+constexpr\\s+char\\s+(\\w+)\\[\\]\\s*=\\s*\"([^\"]*)\""));
    QDirIterator headers(root, {QStringLiteral("screens.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (headers.hasNext()) {
        const QString path = headers.next();
        if (QDir(root).relativeFilePath(path).count(QLatin1Char('/')) != 1) continue;  // <sub>/screens.h
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString sub = QFileInfo(path).dir().dirName();
        for (auto m = constant.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();) {
            const auto c = m.next();
            constants[sub][c.captured(1)] = c.captured(2);
        }
    }
    const QRegularExpression literal(QStringLiteral(
        "(?:openScreen|createScreen|openOnce|hasScreen)\\(\\s*(?:QStringLiteral\\(|QString::from(?:Latin1|Utf8)\\()?\"([^\"]+)\""));
    const QRegularExpression named(QStringLiteral(
        "(?:openScreen|createScreen|openOnce|hasScreen)\\(\\s*((?:\\w+::)*)(\\w+)\\s*[,)]"));
    const QRegularExpression menuItem(QStringLiteral(
        "\\{\\s*\"Command\\w*\"\\s*,\\s*\"[^\"]*\"\\s*,\\s*(?:nullptr|\"[^\"]*\")\\s*,\\s*\"([^\"]+)\""));
    QStringList names;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        if (rel.startsWith(QLatin1String("tests/")) || rel.startsWith(QLatin1String("build")) ||
            rel.startsWith(QLatin1String("bench/")) || rel.startsWith(QLatin1String("common/")))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = literal.globalMatch(text); m.hasNext();) names << m.next().captured(1);
        if (text.contains(QLatin1String("MenuScreen(")))
            for (auto m = menuItem.globalMatch(text); m.hasNext();) names << m.next().captured(1);
        // A constant of a screens.h, named with its subsystem or from inside it; other
        // identifiers are variables.
        for (auto m = named.globalMatch(text); m.hasNext();) {
            const auto c = m.next();
            const QString first = c.captured(1).section(QStringLiteral("::"), 0, 0);
            const QString sub = constants.contains(first) ? first : rel.section(QLatin1Char('/'), 0, 0);
            const auto value = constants.value(sub).constFind(c.captured(2));
            if (value != constants.value(sub).constEnd())
                names << *value;
            else if (c.captured(1).contains(QLatin1String("screens::")))
                *unresolved += QStringLiteral("%1: %2%3\n").arg(rel, c.captured(1), c.captured(2));
        }
    }
    return names;
}

// The screen as a user meets it: opened, shown, active, its posted events run.
std::unique_ptr<QWidget> openAsUser(const QString& name)
{
    std::unique_ptr<QWidget> w(ui::createScreen(name));
    if (!w) return w;
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) qWarning("%s is not active", qPrintable(name));
    testing::settle();
    return w;
}

QString described(const QWidget* w)
{
    return w ? QStringLiteral("%1(%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
             : QStringLiteral("nothing");
}

// Enter from the focused field, as a user presses it, until the focus comes back to a field it
// reached or leaves the window. A field that keeps Enter (a memo's new line) is left as Tab leaves
// it. The fields reached, in order; a line entry's last field runs its launch and ends the walk.
QList<QWidget*> walkWithEnter(QWidget* screen, QStringList* trouble)
{
    QList<QWidget*> walked;
    QWidget* at = QApplication::focusWidget();
    const int max = int(screen->findChildren<QWidget*>().size()) + 4;
    for (int i = 0; at && i < max; ++i) {
        QWidget* field = testing::fieldOf(at);
        if (field->window() != screen->window()) break;
        if (!walked.isEmpty() && walked.last() == field) {
            // Between a combo and its own open list is no step of the walk.
        } else if (walked.contains(field)) {
            break;
        } else {
            walked << field;
        }
        if (QAbstractButton* launch = ui::launchOf(field)) {
            QSignalSpy ran(launch, &QAbstractButton::clicked);
            QTest::keyClick(at, Qt::Key_Return);
            testing::settle();
            if (ran.isEmpty()) *trouble << described(field) + QStringLiteral(": Enter does not run its launch");
            // The walk goes on after the line entry, where Tab would.
            ui::focusNextField(field);
            testing::settle();
            at = QApplication::focusWidget();
            continue;
        }
        QTest::keyClick(at, Qt::Key_Return);
        testing::settle();
        QWidget* next = QApplication::focusWidget();
        if (next && testing::fieldOf(next) == field && !(next->inherits("QAbstractItemView") && next != field)) {
            // A command the screen names ends the form; a list chosen from keeps Enter, as a memo
            // does, and the walk goes on where Tab would.
            if (qobject_cast<QPushButton*>(field)) break;
            if (!field->inherits("QPlainTextEdit") && !field->inherits("QTextEdit") && !field->inherits("QAbstractItemView")) {
                *trouble << described(field) + QStringLiteral(": Enter stays in it");
                break;
            }
            ui::focusNextField(field);
            testing::settle();
            next = QApplication::focusWidget();
        }
        at = next;
    }
    return walked;
}

// The field a test types into, as a user fills a screen: a memo, else the last plain box or
// editable list of the page shown (a code box would load or clear the screen on leaving).
QWidget* fieldToType(QWidget* screen)
{
    QWidget* chosen = nullptr;
    for (QWidget* f : testing::inputFields(screen)) {
        if (f->inherits("QPlainTextEdit") || f->inherits("QTextEdit")) return f;
        if (auto* le = qobject_cast<QLineEdit*>(f); le && le->inputMask().isEmpty() && !ui::isDecimalBox(le) &&
                                                     (!le->validator() || le->maxLength() > 2))
            chosen = f;
        else if (auto* cb = qobject_cast<QComboBox*>(f); cb && cb->isEditable())
            chosen = f;
    }
    return chosen;
}

// The screen's "Volta": a button or menu word that leaves the screen.
QObject* backCommand(QWidget* screen)
{
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && (ui::leavesScreen(b->text()) || ui::leavesScreen(b->toolTip()))) return b;
    for (QMenuBar* bar : screen->findChildren<QMenuBar*>())
        for (QAction* a : bar->actions()) {
            const QList<QAction*> words = a->menu() ? a->menu()->actions() : QList<QAction*>{a};
            for (QAction* w : words)
                if (w->isEnabled() && ui::leavesScreen(w->text())) return w;
        }
    return nullptr;
}

// Whether the screen has a command that stores what is typed.
QString saveCommand(QWidget* screen)
{
    static const QRegularExpression word(QStringLiteral("^(?:F\\d+\\s*-?\\s*|\\d+-\\s*|[<>]\\s*)?(grava|confirma|inclui)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList captions;
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) captions << b->text() << b->toolTip();
    for (QAction* a : screen->findChildren<QAction*>()) captions << a->text();
    for (QString c : captions) {
        c.remove(QLatin1Char('&'));
        if (word.match(c.trimmed()).hasMatch()) return c.trimmed();
    }
    return {};
}

// Every page of the screen's tab controls brought up in turn, with f run on each (once when it
// has none).
void onEveryPage(QWidget* screen, const std::function<void()>& f)
{
    QList<QPair<QTabWidget*, int>> pages;
    for (QTabWidget* t : screen->findChildren<QTabWidget*>())
        if (t->isVisible())
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i)) pages.append({t, i});
    f();
    for (const auto& [tabs, i] : pages) {
        if (!tabs->isVisible()) continue;
        tabs->setCurrentIndex(i);
        testing::settle();
        f();
    }
}

} // namespace

class TestScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> m_folder;
    QByteArray m_folderFor;

    // The functions run screen by screen, in shards.
    static bool screenByScreen(const QByteArray& function)
    {
        return function == "everyScreenFits" || function == "enterWalksEveryField" || function == "opensOnTheFirstField" ||
               function == "closingAsksOverTypedInput" || function == "nothingCutsItsText";
    }
    // The functions whose rows only open screens and look at them.
    static bool onlyLooks(const QByteArray& function)
    {
        return screenByScreen(function) || function == "boxesShowAWholeValue";
    }

private slots:
    void initTestCase() { registerAllScreens(); }
    void init()
    {
        const QByteArray function(QTest::currentTestFunction());
        if (testing::screenShard().index != 0 && !screenByScreen(function)) QSKIP("run by the first shard");
        // One fresh folder per test function: the screens of a walk only open and close, and laying
        // out a folder for each would take most of the run.
        if (!m_folder || m_folderFor != function || !onlyLooks(function)) {
            m_folder.reset();
            m_folder = std::make_unique<testing::ProgramFolder>();
            m_folderFor = function;
        }
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
        shell::logout();
    }
    void cleanup()
    {
        // Whatever a test opened must have been a name the program knows.
        static QSet<QString> reported;  // each unknown name fails one test only
        QStringList bad = unknown(ui::requestedNames());
        bad.removeIf([](const QString& n) { return reported.contains(n); });
        for (const QString& n : bad) reported.insert(n);
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1String(", "))));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget()) w->deleteLater();
        testing::settle();
    }

    void notBuiltListNamesNoBuiltScreen()
    {
        for (const QString& n : notBuiltScreens())
            QVERIFY2(!ui::hasScreen(n), qPrintable(n + QStringLiteral(" is built: take it out of the not-built list")));
    }

    void everyNameOpenedIsKnown()
    {
        QStringList opened;
        QStringList permissions{QStringLiteral("Venda balcão"), QStringLiteral("Atendimento")};
        for (const QString& menu : kMenus) {
            QVERIFY2(ui::hasScreen(menu), qPrintable(menu));
            for (const shell::MenuItem& item : menuItems(menu)) {
                if (*item.screen) opened << QString::fromLatin1(item.screen);
                if (item.permission) permissions << QString::fromUtf8(item.permission);
            }
        }
        QString unresolved;
        opened << namesInSources(&unresolved);
        QVERIFY2(unresolved.isEmpty(), qPrintable(unresolved));
        QVERIFY(opened.contains(QStringLiteral("VENDAS")));  // the scan sees the main window's keys
        const QStringList bad = unknown(opened);
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1String(", "))));

        // The main window's module keys, with every permission held.
        testing::PrompterScope p;
        shell::setSession(QStringLiteral("Ana"), permissions);
        std::unique_ptr<QWidget> main(ui::createScreen(QStringLiteral("INICIO")));
        main->show();
        for (int key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5}) testing::pressKey(main.get(), key);
    }

    // A button whose screen is not built says so, but only to a user who holds its permission.
    void notBuiltScreenSaysSo()
    {
        for (const QString& menu : kMenus) {
            for (const shell::MenuItem& item : menuItems(menu)) {
                if (!item.permission || !ui::isNotBuilt(QString::fromLatin1(item.screen))) continue;
                testing::PrompterScope p;
                std::unique_ptr<QWidget> w(ui::createScreen(menu));
                shell::setSession(QStringLiteral("Ana"), {QStringLiteral("outra")});
                testing::click(w.get(), item.name);
                QCOMPARE(p->messages(), QStringList());
                shell::setSession(QStringLiteral("Ana"), {QString::fromUtf8(item.permission)});
                testing::click(w.get(), item.name);
                QCOMPARE(p->messages(), QStringList{QStringLiteral("Esta tela ainda não está disponível.")});
                return;
            }
        }
        QSKIP("every screen a menu opens is built");
    }

    // Every box of a postal code, document, phone or e-mail shows a whole one at the size its screen
    // opens with.
    void boxesShowAWholeValue_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("sample");
        const QString cep = QStringLiteral("00000-000"), cnpj = QStringLiteral("00.000.000/0000-00"),
                      cpf = QStringLiteral("000.000.000-00"), phone = QStringLiteral("(00) 00000-0000"),
                      mail = QStringLiteral("atendimento@oticabrasil.com.br");
        const struct { const char* screen; const char* box; QString sample; } rows[] = {
            {"Cadastro", "A14", cep},   {"Cadastro", "A21", cep},   {"Cadastro", "A4", phone},
            {"Cadastro", "A5", phone},  {"Cadastro", "A6", phone},  {"Cadastro", "A15", mail},
            {"Cadastro", "A23", cnpj},  {"Cadastro", "A24", cpf},   {"Cadastro", "A29", phone},
            {"Cadastro", "A30", phone}, {"Cadastro", "D3", phone},  {"Cadastro", "D16", phone},
            {"Cadastro", "D10", cpf},   {"CADEMPE", "A14", cep},    {"CADEMPE", "A4", phone},
            {"CADEMPE", "A6", phone},   {"CADEMPE", "A15", mail},   {"CADEMPE", "A23", cnpj},
            {"FORNE", "A16", cep},      {"FORNE", "A5", phone},     {"FORNE", "A6", phone},
            {"FORNE", "A7", phone},     {"FORNE", "A8", cnpj},      {"TRANS", "A16", cep},
            {"TRANS", "A5", phone},     {"TRANS", "A8", cnpj},      {"SALACAD", "X15", cpf},
            {"SALACAD", "X20", phone},
            {"SALACAD", "X21", phone},
        };
        for (const auto& r : rows)
            QTest::addRow("%s %s", r.screen, r.box) << QString::fromLatin1(r.screen) << QString::fromLatin1(r.box) << r.sample;
    }
    void boxesShowAWholeValue()
    {
        QFETCH(QString, screen);
        QFETCH(QString, box);
        QFETCH(QString, sample);
        testing::PrompterScope p;
        shell::setSession(QStringLiteral("Ana"), {});
        std::unique_ptr<QWidget> w(ui::createScreen(screen));
        QVERIFY(w);
        w->show();
        testing::settle();
        auto* edit = w->findChild<QLineEdit*>(box);
        QVERIFY(edit);
        // A box on a page not shown has no laid-out width yet: its page is brought up first.
        for (QWidget* page = edit; page && page != w.get(); page = page->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr);
                tabs && tabs->indexOf(page) >= 0)
                tabs->setCurrentWidget(page);
        testing::settle();
        // Frame, inner margins and the cursor take about 12 px of a line edit.
        const int text = edit->fontMetrics().horizontalAdvance(sample);
        QVERIFY2(edit->width() >= text + 12, qPrintable(QStringLiteral("%1 px for %2 px of text").arg(edit->width()).arg(text)));
        if (!qEnvironmentVariableIsEmpty("OTICA_SHOT")) {
            edit->setText(sample);
            w->grab().save(QStringLiteral("%1/box-%2-%3.png").arg(qEnvironmentVariable("OTICA_SHOT"), screen, box));
        }
    }

    void everyScreenFits_data() { testing::addScreenRows(); }
    void everyScreenFits()
    {
        QFETCH(QString, name);
        testing::PrompterScope p;
        shell::setSession(QStringLiteral("Ana"), {});
        std::unique_ptr<QWidget> w(ui::createScreen(name));
        QVERIFY(w);
        w->show();
        testing::settle();
        const QSize size = w->size();
        QVERIFY2(size.width() <= kMaxWidth && size.height() <= kMaxHeight,
                 qPrintable(QStringLiteral("%1 opens at %2 x %3").arg(name).arg(size.width()).arg(size.height())));
        // Wholly on the laptop's screen: the position as well as the size.
        const QRect laptop(0, 0, 1366, 768);
        const QRect frame0 = w->frameGeometry();
        if (!meantOtherwise(kFitMeantOtherwise, name, "position"))
            QVERIFY2(laptop.contains(frame0),
                     qPrintable(QStringLiteral("%1 opens at %2,%3 size %4 x %5").arg(name).arg(frame0.x()).arg(frame0.y())
                                    .arg(frame0.width()).arg(frame0.height())));
        if (!qEnvironmentVariableIsEmpty("OTICA_SHOT"))
            w->grab().save(QStringLiteral("%1/screen-%2.png").arg(qEnvironmentVariable("OTICA_SHOT"), name));
        const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
        QVERIFY2(least.width() <= kMaxWidth && least.height() <= kMaxHeight,
                 qPrintable(QStringLiteral("%1 cannot shrink below %2 x %3").arg(name).arg(least.width()).arg(least.height())));

        // Those listed must centre; any other screen that centres itself must do it right.
        if (kCentred.contains(name)) QVERIFY2(ui::centresOnShow(w.get()), qPrintable(name + QStringLiteral(" does not centre")));
        if (ui::centresOnShow(w.get())) {
            const QRect area = w->screen()->availableGeometry();
            const QRect frame = w->frameGeometry();
            QVERIFY2(qAbs(frame.center().x() - area.center().x()) <= 1 && qAbs(frame.center().y() - area.center().y()) <= 1,
                     qPrintable(QStringLiteral("%1 at %2,%3 size %4 x %5").arg(name).arg(frame.x()).arg(frame.y())
                                    .arg(frame.width()).arg(frame.height())));
        }
    }

    // No box is narrower than the text it holds at its length (its mask, its maximum length, a
    // large amount), and no grid column than its caption or the sample its screen gives it, on
    // every page of the screen.
    void nothingCutsItsText_data() { everyScreenFits_data(); }
    void nothingCutsItsText()
    {
        QFETCH(QString, name);
        if (const char* why = meantOtherwise(kFitMeantOtherwise, name, "cut")) QSKIP(why);
        testing::PrompterScope p;
        shell::setSession(QStringLiteral("Ana"), {});
        std::unique_ptr<QWidget> w = openAsUser(name);
        QVERIFY(w);
        QStringList cut;
        onEveryPage(w.get(), [&] {
            for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
                if (!box->isVisible() || box->window() != w->window() || box->echoMode() != QLineEdit::Normal) continue;
                const QString sample = ui::fullText(box);
                if (sample.isEmpty()) continue;
                const int need = ui::widthToShow(box, sample);
                if (box->width() < need)
                    cut << QStringLiteral("%1 %2 px for \"%3\" (%4 px)").arg(box->objectName()).arg(box->width()).arg(sample).arg(need);
            }
            for (QTableView* grid : w->findChildren<QTableView*>()) {
                if (!grid->isVisible() || grid->window() != w->window() || !grid->horizontalHeader()->isVisible()) continue;
                QHeaderView* header = grid->horizontalHeader();
                for (int c = 0; c < header->count(); ++c) {
                    if (header->isSectionHidden(c)) continue;
                    const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
                    const int need = ui::columnWidthToShow(grid, c);
                    const int width = header->sectionSize(c);
                    if (width < need)
                        cut << QStringLiteral("%1 column \"%2\" %3 px for %4 px").arg(grid->objectName(), caption).arg(width).arg(need);
                }
            }
        });
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(name + QStringLiteral(": ") + cut.join(QStringLiteral("; "))));
    }

    // The first Enter goes to the first field: the screen opens with the focus on the first field
    // of its Enter order, never on a command or a tab bar.
    void opensOnTheFirstField_data() { everyScreenFits_data(); }
    void opensOnTheFirstField()
    {
        QFETCH(QString, name);
        if (const char* why = meantOtherwise(kEnterMeantOtherwise, name, "focus")) QSKIP(why);
        testing::PrompterScope p;
        shell::setSession(QStringLiteral("Ana"), {});
        std::unique_ptr<QWidget> w = openAsUser(name);
        QVERIFY(w);
        if (testing::inputFields(w.get()).isEmpty()) return;  // a menu or a list: nothing to fill
        QWidget* focused = QApplication::focusWidget() ? testing::fieldOf(QApplication::focusWidget()) : nullptr;
        QVERIFY2(focused && ui::isInputField(focused),
                 qPrintable(name + QStringLiteral(" opens with the focus on ") + described(focused)));
        QWidget* first = ui::firstEnterField(w.get());
        QVERIFY2(focused == first, qPrintable(QStringLiteral("%1 opens on %2, its first field is %3")
                                                  .arg(name, described(focused), described(first))));
    }

    // Enter from the first field reaches every input field of the page shown, each once, never
    // stopping on a tab bar or a button the screen does not name, never staying in a field; the
    // last field of a line entry runs its launch.
    void enterWalksEveryField_data() { everyScreenFits_data(); }
    void enterWalksEveryField()
    {
        QFETCH(QString, name);
        if (const char* why = meantOtherwise(kEnterMeantOtherwise, name, "walk")) QSKIP(why);
        testing::PrompterScope p;
        shell::setSession(QStringLiteral("Ana"), {});
        std::unique_ptr<QWidget> w = openAsUser(name);
        QVERIFY(w);
        const QList<QWidget*> fields = testing::inputFields(w.get());
        if (fields.isEmpty()) return;
        QWidget* first = ui::firstEnterField(w.get());
        QVERIFY(first);
        first->setFocus(Qt::TabFocusReason);
        testing::settle();
        QStringList trouble;
        const QList<QWidget*> walked = walkWithEnter(w.get(), &trouble);
        QStringList path;
        for (QWidget* x : walked) path << described(x);
        for (QWidget* x : walked) {
            if (qobject_cast<QTabBar*>(x)) trouble << QStringLiteral("Enter stops on a tab bar");
            // From the only field of a screen Enter goes on to the command after it.
            if (qobject_cast<QAbstractButton*>(x) && !x->inherits("QCheckBox") && !x->inherits("QRadioButton") &&
                !ui::isEnterStop(x) && fields.size() > 1)
                trouble << QStringLiteral("Enter stops on the button ") + described(x);
        }
        QVERIFY2(trouble.isEmpty(), qPrintable(name + QStringLiteral(": ") + trouble.join(QStringLiteral("; ")) +
                                               QStringLiteral("; it walks ") + path.join(' ')));
        QStringList missing;
        // A field the screen declares Enter passes by is reached by Tab or a click, as its form is meant.
        for (QWidget* f : testing::inputFields(w.get()))
            if (!walked.contains(f) && ui::isEnterStop(f)) missing << f->objectName();
        QVERIFY2(missing.isEmpty(), qPrintable(name + QStringLiteral(": Enter never reaches ") + missing.join(' ') +
                                               QStringLiteral("; it walks ") + path.join(' ')));
    }

    // Nothing typed is dropped unasked: a screen that stores what is typed, holding typed, unsaved
    // input, asks "Confirma saída?" (No the default) before it closes by Esc, Volta or the window's
    // close, and No keeps it open; a screen that stores nothing closes without a question.
    void closingAsksOverTypedInput_data() { everyScreenFits_data(); }
    void closingAsksOverTypedInput()
    {
        QFETCH(QString, name);
        if (const char* why = meantOtherwise(kClosingMeantOtherwise, name, "asks")) QSKIP(why);
        testing::PrompterScope p;
        shell::setSession(QStringLiteral("Ana"), {});
        std::unique_ptr<QWidget> w = openAsUser(name);
        QVERIFY(w);
        // A screen deleted on close is gone once closed.
        const QPointer<QWidget> alive(w.get());
        const auto closed = [&] {
            if (alive && alive->isVisible()) return false;
            if (!alive) (void)w.release();
            return true;
        };
        const QString save = saveCommand(w.get());
        QVERIFY2(save.isEmpty() || ui::holdsDocument(w.get()),
                 qPrintable(QStringLiteral("%1 stores what is typed (%2) but closes over it without a question").arg(name, save)));
        QWidget* field = fieldToType(w.get());
        if (!field) return;
        field->setFocus(Qt::TabFocusReason);
        testing::settle();
        testing::typeText(field, QStringLiteral("X"));
        testing::settle();
        const auto asked = [&p] {
            for (const auto& s : p->shown)
                if (s.kind == QLatin1String("yesNoDefaultNo") && s.text == ui::kConfirmLeaving) return true;
            return false;
        };
        if (!ui::holdsDocument(w.get())) {
            w->close();
            testing::settle();
            QVERIFY2(!asked(), qPrintable(name + QStringLiteral(" asks though it stores nothing")));
            closed();
            return;
        }
        QVERIFY2(ui::hasUnsavedInput(w.get()), qPrintable(name + QStringLiteral(": typing in ") + described(field) +
                                                          QStringLiteral(" is not seen as typed input")));
        // Esc (where it closes the screen), Volta and the window's close, each answered No.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_Escape);
        testing::settle();
        QVERIFY2(!closed(), qPrintable(name + QStringLiteral(": Esc closes over typed input")));
        if (QObject* back = backCommand(w.get())) {
            p->clear();
            if (auto* b = qobject_cast<QAbstractButton*>(back)) b->click();
            else qobject_cast<QAction*>(back)->trigger();
            testing::settle();
            QVERIFY2(!closed(), qPrintable(name + QStringLiteral(": Volta closes over typed input")));
            QVERIFY2(asked(), qPrintable(name + QStringLiteral(": Volta does not ask")));
        }
        p->clear();
        w->close();
        testing::settle();
        QVERIFY2(!closed(), qPrintable(name + QStringLiteral(": the window's close drops typed input")));
        QVERIFY(asked());
        p->answer(ui::Answer::Yes);
        w->close();
        testing::settle();
        QVERIFY(closed());
    }
};

int main(int argc, char** argv)
{
    QTemporaryFile config;
    testing::offscreenLaptop(config);
    QApplication app(argc, argv);
    TestScreens t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_screens.moc"
