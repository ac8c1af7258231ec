#include "shell/ui/uso.h"
#include "common/fold.h"
#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/screens.h"
#include "common/ui/leaving.h"
#include "shell/core/users.h"
#include "common/ui/fields.h"
#include "common/ui/prompter.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

namespace {
// Shown in the password box for a consulted user: the stored password cannot be shown, and
// saving with the box untouched keeps it.
const QString kKeptMark = QStringLiteral("\x01kept\x01");

// A user is one name whatever its letter case and accents: the key a command compares.
QString userKey(const QString& name) { return fold::folded(name); }
} // namespace

uso::uso(QWidget* parent) : QWidget(parent), m_f(this), m_cmd(this)
{
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Cadastro de Permissões"));
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    lay->setMenuBar(bar);
    m_cmd.wire(bar->addAction(QStringLiteral("Grava")), [this] { save(false); });
    m_cmd.wire(bar->addAction(QStringLiteral("Limpa")), [this] { clear(); });
    m_cmd.wire(bar->addAction(QStringLiteral("Altera")), [this] { save(true); });
    m_cmd.wire(bar->addAction(QStringLiteral("Apaga")), [this] { remove(); });
    m_cmd.wire(bar->addAction(QStringLiteral("Volta")), [this] { close(); });
    // Picture buttons without caption, as the old form had them.
    const auto picture = [this](QPushButton* b, QStyle::StandardPixmap icon, const QString& tip) {
        b->setText(QString());
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        return b;
    };

    auto* form = new QFormLayout;
    auto* nameRow = new QHBoxLayout;
    QComboBox* name = m_f.combo(QStringLiteral("A1"), QStringLiteral("Nome do usuário"));
    name->setMinimumWidth(260);
    nameRow->addWidget(name, 1);
    QPushButton* consultButton = picture(m_cmd.button(QStringLiteral("Command6"), QString(), [this] { consult(); }),
                                         QStyle::SP_FileDialogContentsView, QStringLiteral("Consulta"));
    // Out of the Tab chain: Enter on a typed name moves on to the password instead of landing
    // on the button, where a second Enter would consult and empty the grid.
    consultButton->setFocusPolicy(Qt::ClickFocus);
    nameRow->addWidget(consultButton);
    form->addRow(QStringLiteral("Nome do usuário:"), nameRow);
    QLineEdit* password = m_f.line(QStringLiteral("A2"), QStringLiteral("Senha"));
    password->setEchoMode(QLineEdit::Password);
    ui::onLeave(password, [this] { QTimer::singleShot(0, this, &uso::checkPassword); });
    form->addRow(QStringLiteral("Senha:"), password);
    lay->addLayout(form);

    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Módulo"), QStringLiteral("Acesso")});
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setMinimumHeight(360);
    ui::stripeGrid(m_grid);
    lay->addWidget(m_grid);
    lay->addWidget(new QLabel(QStringLiteral("Para liberar o acesso de um duplo clique sobre o módulo."), this));
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { toggle(row); });

    auto* buttons = new QHBoxLayout;
    m_cmd.setBar(buttons);
    m_cmd.button(QStringLiteral("Command5"), QStringLiteral("Sim para todos"), [this] { grantAll(); });
    buttons->addStretch(1);
    picture(m_cmd.button(QStringLiteral("Command16"), {}, [this] { save(false); }), QStyle::SP_DialogSaveButton, QStringLiteral("Grava"));
    picture(m_cmd.button(QStringLiteral("Command27"), {}, [this] { save(true); }), QStyle::SP_BrowserReload, QStringLiteral("Altera"));
    picture(m_cmd.button(QStringLiteral("Command8"), {}, [this] { clear(); }), QStyle::SP_FileIcon, QStringLiteral("Limpa"));
    picture(m_cmd.button(QStringLiteral("Command11"), {}, [this] { remove(); }), QStyle::SP_TrashIcon, QStringLiteral("Apaga"));
    picture(m_cmd.button(QStringLiteral("Command7"), {}, [this] { close(); }), QStyle::SP_DialogCloseButton, QStringLiteral("Volta"));
    lay->addLayout(buttons);
    connect(password, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Typing replaces the kept password; what was typed around the mark is the new one.
        m_keptHash.clear();
        if (t.contains(kKeptMark)) m_f.setText(QStringLiteral("A2"), QString(t).remove(kKeptMark));
    });

    QString error;
    name->addItems(employeeNames(&error));
    // A list that could not be read is said, not shown as no employees.
    if (!error.isEmpty()) ui::readFailed(error, windowTitle());
    m_f.clear({QStringLiteral("A1")});
    fillGrid(openingLines());
    m_doc.showOn(this, m_f.widget(QStringLiteral("A1")), [this] { consult(); });
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
}

void uso::fillGrid(const QList<PermissionLine>& lines)
{
    m_grid->setRowCount(0);
    for (const PermissionLine& l : lines) {
        const int r = m_grid->rowCount();
        m_grid->insertRow(r);
        m_grid->setItem(r, 0, new QTableWidgetItem(l.text));
        m_grid->setItem(r, 1, new QTableWidgetItem(l.granted));
    }
}

QList<PermissionLine> uso::gridLines() const
{
    QList<PermissionLine> out;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QTableWidgetItem* t = m_grid->item(r, 0);
        const QTableWidgetItem* g = m_grid->item(r, 1);
        out.append({t ? t->text() : QString(), g ? g->text() : QString()});
    }
    return out;
}

bool uso::passwordKept() const { return !m_keptHash.isEmpty() && m_f.text(QStringLiteral("A2")) == kKeptMark; }

void uso::consult()
{
    const QString name = m_f.text(QStringLiteral("A1"));
    if (name.isEmpty()) return;
    QString error;
    const StoredUser u = loadUser(name, &error);
    if (!error.isEmpty()) {
        ui::readFailed(error, windowTitle());
        // Nothing of the user shown before stays under a name that could not be read, and Grava
        // will not write over that name until it is consulted.
        m_doc.clear();
        m_unread = userKey(name);
        m_keptHash.clear();
        m_f.clear({QStringLiteral("A2")});
        fillGrid(clearLines());
        return;
    }
    m_unread.clear();
    fillGrid(u.lines);
    if (!u.hash.isEmpty()) {
        m_keptHash = u.hash;
        m_f.setText(QStringLiteral("A2"), kKeptMark);
    } else if (m_f.text(QStringLiteral("A2")) == kKeptMark) {
        m_keptHash.clear();
        m_f.clear({QStringLiteral("A2")});
    }
    // Altera and Apaga act on this user, never on a name typed after it; a save compares with
    // the rows as consulted.
    if (u.lines.isEmpty()) m_doc.absent(userKey(name));
    else m_doc.loaded(userSnapshot(name, u), name);
}

void uso::toggle(int row)
{
    QTableWidgetItem* g = m_grid->item(row, 1);
    if (!g) {
        g = new QTableWidgetItem;
        m_grid->setItem(row, 1, g);
    }
    if (g->text().isEmpty() || g->text() == kDenied)
        g->setText(kGranted);
    else if (g->text() == kGranted)
        g->setText(kDenied);
}

void uso::grantAll() { fillGrid(allGrantedLines()); }

void uso::checkPassword()
{
    const QString password = m_f.text(QStringLiteral("A2"));
    if (password.isEmpty() || passwordKept()) return;
    QString error;
    const std::optional<bool> used = passwordInUse(password, m_f.text(QStringLiteral("A1")), &error);
    if (!used) {
        ui::prompter().message(error, ui::Icon::Critical);
        return;
    }
    if (*used) {
        ui::prompter().message(QStringLiteral("A senha digitada já está em uso para outro usuário."));
        m_f.clear({QStringLiteral("A2")});
    }
}

void uso::save(bool change)
{
    const QString name = m_f.text(QStringLiteral("A1"));
    const QString password = m_f.text(QStringLiteral("A2"));
    if (name.isEmpty()) {
        ui::prompter().message(change ? QStringLiteral("Consulte o usuário para depois alterar.")
                                      : QStringLiteral("O campo [Evento], não pode ficar em branco."));
        m_f.widget(QStringLiteral("A1"))->setFocus();
        return;
    }
    // A change is made to the user consulted, never to a name typed after it; a name whose
    // consultation failed is never written over.
    if (change && !m_doc.ready(userKey(name), {}, {}, windowTitle())) return;
    if (userKey(name) == m_unread) {
        ui::prompter().message(ui::kNotLoaded, ui::Icon::Warning, windowTitle());
        return;
    }
    if (password.isEmpty()) {
        ui::prompter().message(QStringLiteral("O campo [Senha], não pode ficar em branco."));
        m_f.widget(QStringLiteral("A2"))->setFocus();
        return;
    }
    // The password identifies the user, so it must stay unique whatever way the save was reached.
    QString error;
    const bool kept = passwordKept();
    const std::optional<bool> used = kept ? hashInUse(m_keptHash, name, &error)
                                          : passwordInUse(password, name, &error);
    if (!used) {
        ui::prompter().message(error, ui::Icon::Critical);
        return;
    }
    if (*used) {
        ui::prompter().message(QStringLiteral("A senha digitada já está em uso para outro usuário."));
        m_f.clear({QStringLiteral("A2")});
        m_keptHash.clear();
        m_f.widget(QStringLiteral("A2"))->setFocus();
        return;
    }
    // Over the user consulted the save checks nobody changed it meanwhile; a name not consulted
    // is written as typed (a new user, or every row of that name replaced, as Grava always did).
    const db::Snapshot* loaded = m_doc.has() && m_doc.key() == userKey(name) ? m_doc.snapshot() : nullptr;
    const QList<PermissionLine> lines = gridLines();
    bool written = false;
    {
        ui::BusyCursor busy;
        written = ui::saveChecked(
            [&](bool overwrite) {
                return saveConsultedUser(name, kept ? QString() : password, kept ? m_keptHash : QString(), lines, loaded,
                                         overwrite);
            },
            windowTitle());
    }
    if (!written) return;
    error.clear();
    const StoredUser now = loadUser(name, &error);
    if (error.isEmpty() && !now.lines.isEmpty()) m_doc.loaded(userSnapshot(name, now), name);
    else m_doc.clear();
    ui::prompter().message(QStringLiteral("Operação realizada."));
}

void uso::remove()
{
    // The user consulted, named in the question; a name typed after it is not deleted.
    if (!m_doc.ready(userKey(m_f.text(QStringLiteral("A1"))), {}, QStringLiteral("Consulte o usuário para depois excluir."),
                     windowTitle()))
        return;
    if (!ui::confirmDeletion(m_doc.caption(), windowTitle())) return;
    if (!ui::actChecked([this] { return deleteConsultedUser(m_doc.caption(), *m_doc.snapshot()); }, windowTitle())) return;
    clear();
}

void uso::clear()
{
    QComboBox* name = m_f.comboBox(QStringLiteral("A1"));
    name->clear();
    m_f.clear({QStringLiteral("A1"), QStringLiteral("A2")});
    m_keptHash.clear();
    m_doc.clear();
    m_unread.clear();
    fillGrid(clearLines());
    QString error;
    name->addItems(storedUserNames(&error));
    if (!error.isEmpty()) ui::readFailed(error, windowTitle());
    m_f.clear({QStringLiteral("A1")});
    name->setFocus();
}

} // namespace shell
