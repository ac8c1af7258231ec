/*
 * Edits the main groups of the account plan and the sub-accounts under each. Leaving A1 loads the
 * chosen group's sub-accounts into the grid. Adding or deleting a sub-account changes the stored
 * plan first and then just the one grid row, without reading the group again, while a change of
 * groups rereads the whole group list. Deletions and new sub-accounts are confirmed beforehand,
 * and storage errors are shown through showError.
 */
#include "cash/ui/plano.h"

#include "cash/core/plan.h"
#include "cash/screens.h"
#include "common/ui/commands.h"
#include "common/ui/fields.h"
#include "common/ui/leaving.h"
#include "common/ui/prompter.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cash {

namespace {
const QString kCaption = QStringLiteral("Centro de Custos");
const QString kGroupTitle = QStringLiteral("Cadastro de Grupo");

} // namespace

PLANO::PLANO(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QString::fromLatin1(kPlano));
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    m_group = new QComboBox(this);
    m_group->setObjectName(QStringLiteral("A1"));
    ui::comboTypeAhead(m_group);
    m_group->setMinimumWidth(300);
    auto* groupButton = new QPushButton(QStringLiteral("..."), this);
    groupButton->setObjectName(QStringLiteral("Command1"));
    groupButton->setToolTip(QStringLiteral("Incluir ou excluir um grupo"));
    // The explicit this-> is needed because the local button variable has the same name as the
    // method.
    ui::commandsOf(this).wire(groupButton, [this] { this->groupButton(); });
    m_subAccount = new QComboBox(this);
    m_subAccount->setObjectName(QStringLiteral("a2"));
    ui::comboTypeAhead(m_subAccount);
    auto* lancaButton = new QPushButton(QStringLiteral("Lança"), this);
    lancaButton->setObjectName(QStringLiteral("Command2"));
    ui::commandsOf(this).wire(lancaButton, [this] { lanca(); });
    form->addWidget(new QLabel(QStringLiteral("NOME PRINCIPAL:"), this), 0, 0);
    form->addWidget(m_group, 0, 1);
    form->addWidget(groupButton, 0, 2);
    form->addWidget(new QLabel(QStringLiteral("SUB GRUPO:"), this), 1, 0);
    form->addWidget(m_subAccount, 1, 1);
    form->addWidget(lancaButton, 1, 2);
    root->addLayout(form);

    m_grid = ui::listGrid(this, QStringLiteral("Grid1"), {QStringLiteral("SUB GRUPO")});
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { removeRow(r); });
    root->addWidget(m_grid, 1);
    root->addWidget(new QLabel(QStringLiteral("Para apagar de um duplo clique sobre o mesmo."), this));

    auto* bottom = new QHBoxLayout;
    auto* clearAll = new QPushButton(QStringLiteral("&APAGA TUDO"), this);
    clearAll->setObjectName(QStringLiteral("Command3"));
    ui::commandsOf(this).wire(clearAll, [this] { apagaTudo(); });
    auto* back = new QPushButton(QStringLiteral("&VOLTA"), this);
    back->setObjectName(QStringLiteral("Command4"));
    ui::commandsOf(this).wire(back, [this] { close(); });
    bottom->addWidget(clearAll);
    bottom->addStretch(1);
    bottom->addWidget(back);
    root->addLayout(bottom);

    // Loading waits until the field is left, so the grid is not read again for each letter typed.
    ui::onLeave(m_group, [this] { chooseGroup(); });
    ui::installFieldBehaviour(this);
    fillGroups();
    QString error;
    // The list of known sub-accounts is read once, here. An error is shown but does not stop the
    // window from opening.
    m_subAccount->addItems(subAccounts(&error));
    if (!error.isEmpty()) showError(error);
    // Adding items to an empty combo selects the first one; -1 undoes that, so lanca cannot add a
    // sub-account nobody chose.
    m_subAccount->setCurrentIndex(-1);
    resize(520, 460);
    ui::centerForm(this);
}

void PLANO::showError(const QString& message)
{
    ui::prompter().message(message, ui::Icon::Critical, kCaption);
}

void PLANO::fillGroups()
{
    QString error;
    const QStringList all = groups(&error);
    // An error does not end the refill: the list is still cleared and takes whatever was returned.
    if (!error.isEmpty()) showError(error);
    m_group->clear();
    m_group->addItems(all);
    m_group->setCurrentIndex(-1);
}

void PLANO::chooseGroup()
{
    // Emptied before the read, so that after an error, or for a group with no sub-accounts, the
    // rows of the previous group do not remain under the new name.
    m_grid->setRowCount(0);
    QString error;
    const QStringList subs = subAccountsOf(m_group->currentText(), &error);
    if (!error.isEmpty()) {
        showError(error);
        return;
    }
    for (const QString& s : subs) {
        const int r = m_grid->rowCount();
        m_grid->insertRow(r);
        m_grid->setItem(r, 0, new QTableWidgetItem(s));
    }
}

// One prompt serves both actions: a name that already exists leads to its deletion, a new one is
// added. The current group is offered as the default, so accepting an existing one unchanged leads
// to the deletion question.
void PLANO::groupButton()
{
    const auto answer = ui::prompter().input(QStringLiteral("Digite o novo grupo e clique no botão OK "),
                                             m_group->currentText(), kGroupTitle);
    // Cancelling and confirming an empty name both end here with nothing changed.
    if (!answer || answer->isEmpty()) return;
    QString error;
    const auto exists = groupExists(*answer, &error);
    // No value means that the check itself failed, which is not the same as false; taking it for
    // false would go on to add the group.
    if (!exists) {
        showError(error);
        return;
    }
    db::Result r;
    if (*exists) {
        if (ui::prompter().yesNo(QStringLiteral("Confirma exclusão: %1?").arg(*answer), kGroupTitle) != ui::Answer::Yes)
            return;
        r = deleteGroup(*answer);
        if (r) ui::prompter().message(QStringLiteral("Operação realizada com sucesso."), ui::Icon::Information, kGroupTitle);
    } else {
        r = addGroup(*answer);
    }
    if (!r) showError(r.message);
    // The list is reread after a failure too, so it shows what is stored rather than what was
    // attempted. No group is left selected.
    fillGroups();
}

// A missing group gets the focus, while a missing sub-account just ends the call. Both are checked
// before the question, so the user never confirms an incomplete entry.
void PLANO::lanca()
{
    if (m_group->currentText().isEmpty()) {
        m_group->setFocus();
        return;
    }
    const QString sub = m_subAccount->currentText();
    if (sub.isEmpty()) return;
    if (ui::prompter().yesNo(QStringLiteral("Confirma inclusão deste centro de custos?"), kCaption) != ui::Answer::Yes)
        return;
    const AddOutcome out = addSubAccount(m_group->currentText(), sub);
    // Two outcomes are told apart: a failed result is reported, while a success that added nothing
    // leaves the grid and the typed text as they were.
    if (!out.result) {
        showError(out.result.message);
        return;
    }
    if (!out.added) return;
    const int r = m_grid->rowCount();
    m_grid->insertRow(r);
    m_grid->setItem(r, 0, new QTableWidgetItem(sub));
    // Selection and text are both cleared and the focus returns here, while the group stays, ready
    // for another sub-account of it.
    m_subAccount->setCurrentIndex(-1);
    m_subAccount->setEditText({});
    m_subAccount->setFocus();
}

void PLANO::removeRow(int row)
{
    // Row numbers outside the grid are refused before anything is asked.
    if (row < 0 || row >= m_grid->rowCount()) return;
    if (ui::prompter().yesNo(QStringLiteral("Deseja apagar este plano de contas?"), QStringLiteral("Plano de Contas")) !=
        ui::Answer::Yes)
        return;
    // A cell without an item yields an empty name instead of a null access. The name is taken now
    // because the grid row goes only after the stored deletion succeeds.
    const QString sub = m_grid->item(row, 0) ? m_grid->item(row, 0)->text() : QString();
    const db::Result r = deleteSubAccount(sub);
    if (!r) {
        showError(r.message);
        return;
    }
    m_grid->removeRow(row);
    if (m_grid->rowCount() > 0) m_subAccount->setFocus();
}

void PLANO::apagaTudo()
{
    if (ui::prompter().yesNo(QStringLiteral("Deseja realmente apagar todo o plano de contas?"), kCaption) !=
        ui::Answer::Yes)
        return;
    const db::Result r = clearPlan();
    if (!r) {
        showError(r.message);
        return;
    }
    // Closing after success means that the combos and the grid, still filled from the old plan,
    // need no refill; after a failure the window stays open.
    close();
}

} // namespace cash
