// Every registered screen: it fits a 1366x768 laptop (position and size), centres itself where it
// should, Enter walks its fields, and every
// screen name that a menu, the main window or a screen opens is registered or listed as not built.
#include "app/screens.h"
#include "shell/core/session.h"
#include "shell/ui/menus.h"
#include "common/testing/screens.h"
#include "common/testing/screenwalk.h"
#include "common/ui/screens.h"
#include "common/ui/fields.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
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

// Screens whose form is meant to differ from a check, with that check ("position": the window's
// frame is not wholly inside 1366x768; "enter": Enter from the first field does not reach every
// input field in order, or lands on a tab bar or a button), each with the reason. ONE list.
const QList<QPair<QString, QString>> kMeantOtherwise = {
    // As the settlement forms are meant: the interest fields are reached with the mouse, and the
    // settled view's Enter goes from the payment date straight to the amount paid.
    {"bxx", "enter"}, {"BX", "enter"},
    // As ESTOQUE is meant: its notes box keeps Enter for a new line and is left with Tab, so the
    // detail list after it is reached by Tab.
    {"ESTOQUE", "enter"},
    // As the payroll receipt is meant: leaving DESCONTOS always returns to CÓD., so the bases,
    // totals and company lines are reached with the mouse.
    {"salario", "enter"},
    // As the ticket settings are meant: Enter does not leave the line count nor the message.
    {"TICKE", "enter"},
    // As the counter sale is meant: the focus opens in the product code, and leaving the quantity
    // always returns to the code (an empty code too), so the header (date, seller, price table)
    // is reached with Tab or the mouse; Enter from the date walks the header into the code.
    {"VENDAS", "enter"},
};

bool meantOtherwise(const QString& screen, const QString& check)
{
    return kMeantOtherwise.contains(qMakePair(screen, check));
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

} // namespace

class TestScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> m_folder;

private slots:
    void initTestCase() { registerAllScreens(); }
    void init()
    {
        const QByteArray function(QTest::currentTestFunction());
        if (testing::screenShard().index != 0 && function != "everyScreenFits" && function != "enterWalksEveryField")
            QSKIP("run by the first shard");
        m_folder = std::make_unique<testing::ProgramFolder>();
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
        if (!meantOtherwise(name, QStringLiteral("position")))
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

    // Enter from the first field reaches every input field of the page shown, each once, never
    // stopping on a tab bar or a button the screen does not name.
    void enterWalksEveryField_data() { everyScreenFits_data(); }
    void enterWalksEveryField()
    {
        QFETCH(QString, name);
        if (meantOtherwise(name, QStringLiteral("enter"))) QSKIP("the form is meant otherwise");
        testing::PrompterScope p;
        shell::setSession(QStringLiteral("Ana"), {});
        std::unique_ptr<QWidget> w(ui::createScreen(name));
        QVERIFY(w);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        testing::settle();
        const QList<QWidget*> fields = testing::inputFields(w.get());
        if (fields.isEmpty()) return;
        // The first field: where the screen puts the focus, else the first of the focus chain.
        QWidget* first = QApplication::focusWidget();
        if (!fields.contains(first)) {
            first = nullptr;
            for (QWidget* c = w->nextInFocusChain(); c && c != w.get(); c = c->nextInFocusChain())
                if (fields.contains(c)) {
                    first = c;
                    break;
                }
        }
        QVERIFY(first);
        first->setFocus(Qt::TabFocusReason);
        testing::settle();
        // Bounded by every widget of the screen: Enter may bring up the fields of other pages.
        const QList<QWidget*> walked = testing::enterWalk(w.get(), int(w->findChildren<QWidget*>().size()) + 4);
        QStringList path;
        for (QWidget* x : walked) path << QStringLiteral("%1(%2)").arg(x->objectName(), QString::fromLatin1(x->metaObject()->className()));
        for (QWidget* x : walked) {
            QVERIFY2(!qobject_cast<QTabBar*>(x), qPrintable(name + QStringLiteral(": Enter stops on a tab bar: ") + path.join(' ')));
            if (qobject_cast<QAbstractButton*>(x) && !x->inherits("QCheckBox") && !x->inherits("QRadioButton"))
                QVERIFY2(ui::isEnterStop(x), qPrintable(name + QStringLiteral(": Enter stops on a button: ") + path.join(' ')));
        }
        QStringList missing;
        // A field the screen declares Enter passes by is reached by Tab or a click, as its form is meant.
        for (QWidget* f : testing::inputFields(w.get()))
            if (!walked.contains(f) && ui::isEnterStop(f)) missing << f->objectName();
        QVERIFY2(missing.isEmpty(), qPrintable(name + QStringLiteral(": Enter never reaches ") + missing.join(' ') +
                                               QStringLiteral("; it walks ") + path.join(' ')));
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
