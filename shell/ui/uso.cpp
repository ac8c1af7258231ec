#include "shell/ui/uso.h"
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

QPushButton* pictureButton(QWidget* parent, const QString& name, QStyle::StandardPixmap icon, const QString& tip)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}
} // namespace

uso::uso(QWidget* parent) : QWidget(parent)
{
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Cadastro de Permissões"));
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    lay->setMenuBar(bar);
    auto* cmd = new ui::Commands(this);
    cmd->wire(bar->addAction(QStringLiteral("Grava")), [this] { save(false); });
    cmd->wire(bar->addAction(QStringLiteral("Limpa")), [this] { clear(); });
    cmd->wire(bar->addAction(QStringLiteral("Altera")), [this] { save(true); });
    cmd->wire(bar->addAction(QStringLiteral("Apaga")), [this] { remove(); });
    cmd->wire(bar->addAction(QStringLiteral("Volta")), [this] { close(); });

    auto* form = new QFormLayout;
    auto* nameRow = new QHBoxLayout;
    m_name = new QComboBox(this);
    m_name->setObjectName(QStringLiteral("A1"));
    m_name->setEditable(true);
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_name->setMinimumWidth(260);
    nameRow->addWidget(m_name, 1);
    auto* consultButton = pictureButton(this, QStringLiteral("Command6"), QStyle::SP_FileDialogContentsView, QStringLiteral("Consulta"));
    // Out of the Tab chain: Enter on a typed name moves on to the password instead of landing
    // on the button, where a second Enter would consult and empty the grid.
    consultButton->setFocusPolicy(Qt::ClickFocus);
    nameRow->addWidget(consultButton);
    form->addRow(QStringLiteral("Nome do usuário:"), nameRow);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("A2"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->installEventFilter(this);
    form->addRow(QStringLiteral("Senha:"), m_password);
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
    auto* all = new QPushButton(QStringLiteral("Sim para todos"), this);
    all->setObjectName(QStringLiteral("Command5"));
    all->setAutoDefault(false);
    buttons->addWidget(all);
    buttons->addStretch(1);
    auto* saveButton = pictureButton(this, QStringLiteral("Command16"), QStyle::SP_DialogSaveButton, QStringLiteral("Grava"));
    auto* changeButton = pictureButton(this, QStringLiteral("Command27"), QStyle::SP_BrowserReload, QStringLiteral("Altera"));
    auto* clearButton = pictureButton(this, QStringLiteral("Command8"), QStyle::SP_FileIcon, QStringLiteral("Limpa"));
    auto* deleteButton = pictureButton(this, QStringLiteral("Command11"), QStyle::SP_TrashIcon, QStringLiteral("Apaga"));
    auto* backButton = pictureButton(this, QStringLiteral("Command7"), QStyle::SP_DialogCloseButton, QStringLiteral("Volta"));
    for (QPushButton* b : {saveButton, changeButton, clearButton, deleteButton, backButton}) buttons->addWidget(b);
    lay->addLayout(buttons);
    cmd->wire(consultButton, [this] { consult(); });
    cmd->wire(all, [this] { grantAll(); });
    cmd->wire(saveButton, [this] { save(false); });
    cmd->wire(changeButton, [this] { save(true); });
    cmd->wire(clearButton, [this] { clear(); });
    cmd->wire(deleteButton, [this] { remove(); });
    cmd->wire(backButton, [this] { close(); });
    connect(m_password, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Typing replaces the kept password; what was typed around the mark is the new one.
        m_keptHash.clear();
        if (t.contains(kKeptMark)) m_password->setText(QString(t).remove(kKeptMark));
    });

    QString error;
    m_name->addItems(employeeNames(&error));
    // A list that could not be read is said, not shown as no employees.
    if (!error.isEmpty()) ui::readFailed(error, windowTitle());
    m_name->setCurrentIndex(-1);
    m_name->setEditText(QString());
    fillGrid(openingLines());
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

bool uso::passwordKept() const { return !m_keptHash.isEmpty() && m_password->text() == kKeptMark; }

void uso::consult()
{
    const QString name = m_name->currentText();
    if (name.isEmpty()) return;
    QString error;
    const StoredUser u = loadUser(name, &error);
    if (!error.isEmpty()) {
        ui::prompter().message(error, ui::Icon::Critical);
        return;
    }
    fillGrid(u.lines);
    if (!u.hash.isEmpty()) {
        m_keptHash = u.hash;
        m_password->setText(kKeptMark);
    } else if (m_password->text() == kKeptMark) {
        m_keptHash.clear();
        m_password->clear();
    }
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
    if (m_password->text().isEmpty() || passwordKept()) return;
    QString error;
    const std::optional<bool> used = passwordInUse(m_password->text(), m_name->currentText(), &error);
    if (!used) {
        ui::prompter().message(error, ui::Icon::Critical);
        return;
    }
    if (*used) {
        ui::prompter().message(QStringLiteral("A senha digitada já está em uso para outro usuário."));
        m_password->clear();
    }
}

void uso::save(bool change)
{
    const QString name = m_name->currentText();
    if (name.isEmpty()) {
        ui::prompter().message(change ? QStringLiteral("Consulte o usuário para depois alterar.")
                                      : QStringLiteral("O campo [Evento], não pode ficar em branco."));
        m_name->setFocus();
        return;
    }
    if (m_password->text().isEmpty()) {
        ui::prompter().message(QStringLiteral("O campo [Senha], não pode ficar em branco."));
        m_password->setFocus();
        return;
    }
    // The password identifies the user, so it must stay unique whatever way the save was reached.
    QString error;
    const bool kept = passwordKept();
    const std::optional<bool> used = kept ? hashInUse(m_keptHash, name, &error)
                                          : passwordInUse(m_password->text(), name, &error);
    if (!used) {
        ui::prompter().message(error, ui::Icon::Critical);
        return;
    }
    if (*used) {
        ui::prompter().message(QStringLiteral("A senha digitada já está em uso para outro usuário."));
        m_password->clear();
        m_keptHash.clear();
        m_password->setFocus();
        return;
    }
    ui::BusyCursor busy;
    const db::Result saved = saveUser(name, kept ? QString() : m_password->text(), kept ? m_keptHash : QString(), gridLines());
    if (!saved) {
        ui::prompter().message(saved.message, ui::Icon::Critical);
        return;
    }
    ui::prompter().message(QStringLiteral("Operação realizada."));
}

void uso::remove()
{
    if (!ui::confirm(QStringLiteral("Confirma exclusão?"))) return;
    const db::Result r = deleteUser(m_name->currentText());
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical);
        return;
    }
    clear();
}

void uso::clear()
{
    m_name->clear();
    m_name->setEditText(QString());
    m_password->clear();
    m_keptHash.clear();
    fillGrid(clearLines());
    QString error;
    m_name->addItems(storedUserNames(&error));
    if (!error.isEmpty()) ui::readFailed(error, windowTitle());
    m_name->setCurrentIndex(-1);
    m_name->setEditText(QString());
    m_name->setFocus();
}

bool uso::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_password && ui::isLeaving(event)) QTimer::singleShot(0, this, &uso::checkPassword);
    return false;
}

} // namespace shell
