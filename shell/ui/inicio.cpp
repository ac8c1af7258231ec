/*
 * Runs the main window: it logs the user in, opens the five modules, shows the exchange rate and
 * the payables due, and leads out of the program. Function keys and clicks on a module meet in
 * moduleKey(), which does nothing while nobody is logged in. The user and permissions live in the
 * session functions, and the label and hidden grid are copies that fillPermissionGrid() rebuilds.
 * The two ways out share m_exiting: Esc goes through fefe(), which counts the exit and may show
 * the backup reminder, while the close box skips both.
 */
#include "shell/ui/inicio.h"
#include "common/ui/commands.h"
#include "common/ui/leaving.h"
#include "shell/ui/pictures.h"
#include "shell/ui/program.h"
#include "shell/core/backup.h"
#include "shell/core/company.h"
#include "shell/core/session.h"
#include "shell/core/users.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/ui/fields.h"
#include "common/ui/helpers.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"
#include "shell/screens.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace shell {

namespace {
// Makes a label act as a link. QLabel has no clicked signal, so presses and hovering reach the
// filter object, and INICIO::eventFilter() tells some of these labels apart by the name given
// here.
QLabel* clickable(QWidget* parent, const QString& name, const QString& text, QObject* filter)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setCursor(Qt::PointingHandCursor);
    l->setAttribute(Qt::WA_Hover, true);
    l->installEventFilter(filter);
    return l;
}

// A missing file and a blank first line both give an empty string, and the window caption then
// falls back to the application title.
QString firstLineOfSite()
{
    QFile f(datafolder::file(QStringLiteral("site.txt")));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(f.readLine()).trimmed();
}

// The order matters: position n here belongs to position n in m_modules and m_pictures. Index 2,
// for instance, is F3 and the third module.
const int kKeys[] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5};
} // namespace

// Lays out the window, then connects the keys and finally loads the data. The data comes last
// because it is written into labels that must already exist.
INICIO::INICIO(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("INICIO"));
    setWindowFlag(Qt::Window);
    // The banner and the footer take the window's whole width; the rest keeps its margins.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new pictures::Band(pictures::Band::Banner, this));
    auto* lay = new QVBoxLayout;
    lay->setContentsMargins(11, 8, 11, 8);
    outer->addLayout(lay, 1);

    m_nome = new QLabel(this);
    m_nome->setObjectName(QStringLiteral("NOME"));
    QFont big = m_nome->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_nome->setFont(big);
    lay->addWidget(m_nome);

    // The five modules: picture, label, then its help lines.
    struct Module { const char* name; const char* caption; const char* picture; pictures::Module kind; QStringList help; };
    // Keep this list in the order of kKeys. The key is found by position, so swapping two rows
    // without swapping their keys would open the wrong module.
    const QList<Module> modules{
        {"Cc1", "Cadastros", "img_menu_1", pictures::Module::Registries,
         {"Tecle F1 para acessar o módulo.", "Clientes,  Fornecedores,  Transportadoras,", "Funcionários, Produtos, Composições."}},
        {"Label3", "Vendas", "img_menu_2", pictures::Module::Sales, {"Tecle F2 para acessar o módulo."}},
        {"Label6", "Atendimento", "img_menu_3", pictures::Module::OpticalOrder, {"Tecle F3 para acessar o módulo."}},
        {"Label9", "Financeiro", "img_menu_4", pictures::Module::Finance,
         {"Tecle F4 para acessar o módulo.", "Caixa, Bancos, Contas a Pagar e Receber."}},
        {"Label12", "Operacional", "img_menu_6", pictures::Module::Operations,
         {"Tecle F5 para acessar o módulo.", "Senhas, Empresa, Backup, Manutenção, Etc."}}};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    int col = 0;
    // Picture and label are appended in the same pass, so both lists have equal indexes. A click
    // on "Label9" or on its picture gives index 3, hence F4.
    for (const Module& m : modules) {
        QLabel* picture = clickable(this, QString::fromLatin1(m.picture), QString(), this);
        picture->setPixmap(pictures::module(m.kind));
        m_pictures << picture;
        grid->addWidget(picture, 0, col, Qt::AlignLeft);
        QLabel* l = clickable(this, QString::fromLatin1(m.name), QString::fromUtf8(m.caption), this);
        QFont f = l->font();
        f.setPointSize(f.pointSize() + 3);
        f.setBold(true);
        l->setFont(f);
        m_modules << l;
        grid->addWidget(l, 1, col);
        auto* help = new QLabel(m.help.join('\n'), this);
        help->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        grid->addWidget(help, 2, col);
        ++col;
    }
    lay->addLayout(grid);

    auto* login = new QGroupBox(this);
    auto* ll = new QHBoxLayout(login);
    ll->addWidget(new QLabel(QStringLiteral("Digite sua senha:"), login));
    m_password = new QLineEdit(login);
    m_password->setObjectName(QStringLiteral("A1"));
    m_password->setEchoMode(QLineEdit::Password);
    // Leaving this box starts the login, which eventFilter() sees as a FocusOut event.
    m_password->installEventFilter(this);
    ll->addWidget(m_password);
    m_logar = new QPushButton(QStringLiteral("Logar"), login);
    m_logar->setObjectName(QStringLiteral("Command7"));
    ll->addWidget(m_logar);
    m_user = new QLabel(login);
    m_user->setObjectName(QStringLiteral("nomeuse"));
    ll->addWidget(m_user, 1);
    lay->addWidget(login);
    // The group box is a local variable also called login and hides the method, so the call needs
    // this->.
    ui::commandsOf(this).wire(m_logar, [this] { this->login(); });
    // Enter in the password box goes on to "Logar" (leaving the box logs in), as Tab does.
    ui::setEnterStop(m_logar);

    auto* info = new QHBoxLayout;
    // The page's own layout is packed tight; here a caption and its value need a gap between them.
    info->setSpacing(6);
    info->addWidget(new QLabel(QStringLiteral("Contas a pagar"), this));
    m_ttc = new QLabel(QStringLiteral("0"), this);
    m_ttc->setObjectName(QStringLiteral("TTC"));
    info->addWidget(m_ttc);
    m_ver = clickable(this, QStringLiteral("Label4"), QStringLiteral("Ver"), this);
    QFont link = m_ver->font();
    link.setUnderline(true);
    m_ver->setFont(link);
    info->addWidget(m_ver);
    info->addSpacing(20);
    info->addWidget(new QLabel(QStringLiteral("Dólar:"), this));
    m_rate = new QLabel(this);
    m_rate->setObjectName(QStringLiteral("dr"));
    info->addWidget(m_rate);
    info->addSpacing(20);
    info->addWidget(new QLabel(QStringLiteral("Data"), this));
    // Kept in a local pointer because the timer below updates it; the same goes for the time
    // label.
    auto* ddt = new QLabel(dates::today(), this);
    ddt->setObjectName(QStringLiteral("DDT"));
    info->addWidget(ddt);
    info->addWidget(new QLabel(QStringLiteral("Hora"), this));
    auto* hora = new QLabel(QTime::currentTime().toString(QStringLiteral("HH:mm")), this);
    hora->setObjectName(QStringLiteral("HORA"));
    info->addWidget(hora);
    info->addStretch(1);
    auto* chat = clickable(this, QStringLiteral("img_menu2"), QStringLiteral("Suporte on-line"), this);
    auto* whats = clickable(this, QStringLiteral("Image17"), QStringLiteral("WhatsApp"), this);
    info->addWidget(chat);
    info->addWidget(whats);
    lay->addLayout(info);
    lay->addStretch(1);
    outer->addWidget(new pictures::Band(pictures::Band::Footer, this));
    auto* clock = new QTimer(this);
    // The pointers are captured by value, since the local variables are gone when the timer first
    // fires. Labels and timer are children of the window and go away with it.
    connect(clock, &QTimer::timeout, this, [ddt, hora] {
        ddt->setText(dates::today());
        hora->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
    });
    // Every 20 seconds is enough for a clock without seconds: the display lags a new minute, or a
    // new date after midnight, by about that much at most.
    clock->start(20000);

    m_site = new QLineEdit(this);
    m_site->setObjectName(QStringLiteral("SITE"));
    // Never shown to the user; it just carries the site text. The permission grid below is hidden
    // in the same way.
    m_site->hide();
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->hide();

    // The window sees the keys before its fields (key preview).
    for (int k : kKeys) ui::commandsOf(this).key(QKeySequence(k), [this, k] { moduleKey(k); });
    // Esc goes to fefe() and not to close(), because closeEvent() would end the program without
    // counting the exit.
    ui::commandsOf(this).key(QKeySequence(Qt::Key_Escape), [this] { fefe(); });

    ui::installFieldBehaviour(this);

    // Opening: company name, caption, empty permission list, exchange rate.
    QString error;
    const Company c = company(&error);
    // A failed read is reported and the window still opens, since the other functions do not
    // depend on the company's name.
    if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Critical);
    m_nome->setText(c.nome);
    const QString site = firstLineOfSite();
    m_site->setText(site);
    setWindowTitle(site.isEmpty() ? datafolder::appTitle() : QStringLiteral("Ótica - ") + site);
    // Must come before fillPermissionGrid(), which copies the session: in this order the window
    // starts with no user and an empty list.
    logout();
    fillPermissionGrid();
    // The variable is used again for the rate; a message left from the company read would
    // otherwise be shown twice.
    error.clear();
    const QString rate = exchangeRateText(&error);
    if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Critical);
    // With no stored rate the label stays blank. A text that does not parse is shown unchanged.
    if (!rate.isEmpty()) {
        bool ok = false;
        const double v = fmt::parseNumber(rate, &ok);
        m_rate->setText(ok ? fmt::number(v, QStringLiteral("###,##0.00")) : rate);
    }
    ui::centreOnShow(this);
}

// Rebuilds the user label and the grid from the session. Clearing the rows first keeps a previous
// user's permissions from staying in the list.
void INICIO::fillPermissionGrid()
{
    m_grid->setRowCount(0);
    m_user->setText(loggedUser());
    for (const QString& p : permissions()) {
        const int r = m_grid->rowCount();
        m_grid->insertRow(r);
        m_grid->setItem(r, 0, new QTableWidgetItem(p));
        // Granted permissions alone get a row, so a missing name means the permission is not held.
        m_grid->setItem(r, 1, new QTableWidgetItem(kGranted));
    }
}

// Reached from the button and from leaving the password box. A successful login shows no message;
// the user's name in the label is the sign of it.
void INICIO::login()
{
    ui::BusyCursor busy;
    const LoginOutcome r = attemptLogin(m_password->text());
    // Runs before the outcome is examined, so the window agrees with the session after a failed
    // attempt too.
    fillPermissionGrid();
    if (!r.error.isEmpty()) {
        ui::prompter().message(r.error, ui::Icon::Critical);
        return;
    }
    // An unknown password is an ordinary answer and gets a plain message, unlike the error case
    // above, where the attempt itself failed.
    if (!r.found) ui::prompter().message(QStringLiteral("Senha não cadastrada."));
}

// Opens the module for a key, whether pressed or stood in for by a click. F2 and F3 also need a
// named permission, and without it nothing happens and no message appears. The other three have no
// permission test at this point.
void INICIO::moduleKey(int key)
{
    if (!isLoggedIn()) return;
    switch (key) {
    case Qt::Key_F1: openOnce(screens::OPERA8); break;
    case Qt::Key_F2:
        if (hasPermission(QStringLiteral("Venda balcão"))) openOnce(QStringLiteral("VENDAS"));
        break;
    case Qt::Key_F3:
        if (hasPermission(QStringLiteral("Atendimento"))) openOnce(QStringLiteral("Atendimento"));
        break;
    case Qt::Key_F4: openOnce(screens::OPERA2); break;
    case Qt::Key_F5: openOnce(screens::OPERA); break;
    default: break;
    }
}

void INICIO::openChat()
{
    // Not configured: nothing happens, as with any failure of the support links. An address that is
    // no web page (a file, another program's scheme) is refused, never handed to the desktop.
    const QString address = datafolder::setting(QStringLiteral("suporte/chat")).trimmed();
    if (address.isEmpty()) return;
    // fromUserInput() completes an address written without a scheme, so the setting may hold just
    // a host name. A false result leads to the warning.
    if (!ui::openWebPage(QUrl::fromUserInput(address)))
        ui::prompter().message(QStringLiteral("O endereço do suporte on-line não é uma página da internet: %1").arg(address),
                               ui::Icon::Warning);
}

void INICIO::countPayables()
{
    if (!isLoggedIn()) return;
    ui::BusyCursor busy;
    // Cleared first, so that a failed count does not leave an older number standing as if it were
    // current.
    m_ttc->setText(QStringLiteral("0"));
    QString error;
    const int n = payablesDueToday(dates::currentDate(), &error);
    // A negative result signals failure and error then has the text; zero is a valid count meaning
    // nothing is due.
    if (n < 0) {
        ui::prompter().message(error, ui::Icon::Critical);
        return;
    }
    m_ttc->setText(QString::number(n));
}

// Leaves the program by way of the exit count. Whether the count fails, a reminder is due or
// nothing is due, the last line is reached, so a database problem cannot keep the user in.
void INICIO::fefe()
{
    if (m_exiting) return;
    // Set before the count and the dialogs. Another Esc or a click on the close box while one of
    // them is open then neither counts the exit again nor starts a second ending.
    m_exiting = true;
    const QDate today = dates::currentDate();
    const ExitCount c = countExit(today);
    if (!c.ok) {
        ui::prompter().message(c.error, ui::Icon::Critical);
    } else if (c.due) {
        // A null result skips the reminder and the exit goes on. The same care is taken with the
        // two labels, which are looked up by name in a dialog this code knows just as a QWidget.
        if (QWidget* w = ui::createScreen(screens::avisabac, this)) {
            if (auto* nr = w->findChild<QLabel*>(QStringLiteral("nr"))) nr->setText(QString::number(c.counter));
            if (auto* dt = w->findChild<QLabel*>(QStringLiteral("dt")))
                dt->setText(c.reminder.isValid() ? c.reminder.toString(QStringLiteral("dd/MM/yyyy")) : QString());
            // Comes after the labels are filled, so the dialog appears with its number and date in
            // place.
            ui::showScreen(w, true);
        }
    }
    endProgram();
}

void INICIO::closeEvent(QCloseEvent* e)
{
    // The close box ends the program at once, without counting the exit.
    e->accept();
    // False when fefe() has already begun; that path calls endProgram() itself, so here the window
    // merely closes.
    if (!m_exiting) {
        m_exiting = true;
        endProgram();
    }
}

// Handles the password box first, then the labels made by clickable(). Hovering only changes
// colours and is passed on, while a press runs the label's action and is consumed.
bool INICIO::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_password && event->type() == QEvent::FocusOut) {
        auto* fe = static_cast<QFocusEvent*>(event);
        // Leaving the box logs in. A click on "Logar" logs in once, through the button.
        const bool toLogar = fe->reason() == Qt::MouseFocusReason && QApplication::focusWidget() == m_logar;
        // Waits for the event loop, so the focus change is complete before login() opens a message
        // box. Tab out of the box logs in here; a mouse click on "Logar" is left to the button,
        // which would otherwise cause a second attempt.
        if (ui::isLeaving(event) && !toLogar) QTimer::singleShot(0, this, &INICIO::login);
        return false;
    }
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label) return false;
    // Gives -1 for labels that are not module captions, such as the pictures and "Ver"; the tests
    // below rely on that.
    const int index = m_modules.indexOf(label);
    if (event->type() == QEvent::Enter && (index >= 0 || label == m_ver)) {
        // Clearing all the captions before colouring this one keeps two modules from being red at
        // once.
        if (index >= 0)
            for (QLabel* m : m_modules) m->setStyleSheet(QString());
        label->setStyleSheet(QStringLiteral("color: #FF0000;"));
    } else if (event->type() == QEvent::Leave && index >= 0) {
        label->setStyleSheet(QString());
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (index >= 0) {
            // A click is turned into the module's key, so the login and permission tests apply to
            // mouse and keyboard alike.
            moduleKey(kKeys[index]);
        } else if (const int picture = m_pictures.indexOf(label); picture >= 0) {
            moduleKey(kKeys[picture]);
        } else if (label == m_ver) {
            countPayables();
        } else if (label->objectName() == QLatin1String("img_menu2")) {
            openChat();
        } else if (label->objectName() == QLatin1String("Image17")) {
            // The setting may be written with spaces, brackets or dashes, because the digits alone
            // go into the address: "(00) 1234-5678" becomes "0012345678". A setting without digits
            // opens nothing.
            const QString phone = datafolder::setting(QStringLiteral("suporte/whatsapp"));
            QString digits;
            for (QChar ch : phone)
                if (fmt::isAsciiDigit(ch)) digits += ch;
            if (!digits.isEmpty()) ui::openWebPage(QUrl(QStringLiteral("https://wa.me/") + digits));
        }
        return true;
    }
    return false;
}

} // namespace shell
