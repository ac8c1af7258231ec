/*
 * Builds the window that lists the stored kit slots and lets the user add a slot with its product
 * group or delete one by double click. The constructor lays out the fields, then fills the group
 * combo from a pick list and the grid from the stored slots. An addition goes to storage first,
 * then into the grid, and is then emitted through kitSlotNotifier(). A deletion is confirmed,
 * carried out in storage by the slot's name and only then taken off the grid.
 */
#include "orders/ui/kitcompo.h"

#include "common/ui/screens.h"
#include "orders/core/kitslots.h"
#include "shell/core/picklists.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orders {

namespace {
const QString kGroupFile = QStringLiteral("C14.Mdb");
const QString kTitle = QStringLiteral("Composição");
}

KITCOMPO::KITCOMPO(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KITCOMPO"));
    setWindowTitle(QStringLiteral("Kit -> Composição"));
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_cmd.setBar(bar);
    bar->addStretch();
    m_cmd.button(QStringLiteral("Command2"), QStringLiteral("&Fecha"), [this] { close(); });
    outer->addLayout(bar);

    auto* form = new QGridLayout;
    auto* name = m_f.line(QStringLiteral("A1"), QStringLiteral("DESCRIÇÃO"), 50);
    name->setMinimumWidth(260);
    auto* group = m_f.combo(QStringLiteral("A2"), QStringLiteral("GRUPO"));
    group->setMinimumWidth(220);
    ui::comboTypeAhead(group);
    auto* add = new QPushButton(QStringLiteral("< &ADICIONA"), this);
    add->setObjectName(QStringLiteral("Command1"));
    m_cmd.wire(add, [this] { adiciona(); });
    form->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO:"), this), 0, 0);
    form->addWidget(name, 1, 0);
    form->addWidget(new QLabel(QStringLiteral("GRUPO:"), this), 0, 1);
    form->addWidget(group, 1, 1);
    form->addWidget(add, 1, 2);
    form->setColumnStretch(0, 1);
    outer->addLayout(form);

    m_grid = ui::listGrid(this, QStringLiteral("Grid2"), {QStringLiteral("Composição"), QStringLiteral("Grupo")});
    m_grid->setColumnWidth(0, 280);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { removeSlot(r); });
    outer->addWidget(m_grid, 1);

    ui::setEnterOrder(this, {name, group});
    ui::installFieldBehaviour(this);
    fillGroups();
    fillSlots();
    resize(620, 440);
    ui::centreOnShow(this);
}

void KITCOMPO::fillGroups()
{
    const auto groups = shell::readPickList(kGroupFile);
    if (!ui::said(groups, windowTitle())) return;
    auto* box = m_f.comboBox(QStringLiteral("A2"));
    // The old entries go only after a good read, so a failed one leaves the combo as it was.
    box->clear();
    box->addItems(*groups);
    // Filling an empty combo selects its first entry. The text is emptied so that adiciona() can
    // tell that no group has been chosen yet.
    box->setEditText(QString());
}

void KITCOMPO::fillSlots()
{
    const auto list = readKitSlots();
    if (!ui::said(list, windowTitle())) return;
    m_grid->setRowCount(0);
    for (const KitSlot& s : *list) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        m_grid->setItem(row, 0, new QTableWidgetItem(s.name));
    }
}

void KITCOMPO::adiciona()
{
    const QString name = m_f.text(QStringLiteral("A1")), group = m_f.text(QStringLiteral("A2"));
    // An empty field only receives the focus, without a message. The name is tested first, so with
    // both empty the focus goes to A1.
    if (name.isEmpty()) {
        m_f.widget(QStringLiteral("A1"))->setFocus();
        return;
    }
    if (group.isEmpty()) {
        m_f.widget(QStringLiteral("A2"))->setFocus();
        return;
    }
    const KitSlotAdded r = addKitSlot(name, group);
    // A refused addition returns before the fields are cleared, so what was typed can be corrected
    // and sent again.
    if (!r.result) {
        ui::prompter().message(r.result.message, ui::Icon::Critical, windowTitle());
        return;
    }
    // Listed whether or not it was new, here and on an open budget screen.
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    m_grid->setItem(row, 0, new QTableWidgetItem(name));
    m_grid->setItem(row, 1, new QTableWidgetItem(group));
    // Emitted after the slot is stored, because the budget screen keeps just the name and looks
    // the group up in storage when the slot is double-clicked.
    emit kitSlotNotifier()->slotListed(name, group);
    m_f.setText(QStringLiteral("A1"), QString());
    m_f.setText(QStringLiteral("A2"), QString());
    m_f.widget(QStringLiteral("A1"))->setFocus();
}

void KITCOMPO::removeSlot(int row)
{
    // The cell in column 0 supplies the key of the deletion, so a row without an item there is
    // left alone.
    if (row < 0 || row >= m_grid->rowCount() || !m_grid->item(row, 0)) return;
    if (ui::prompter().yesNo(QStringLiteral("Deseja apagar este item?"), kTitle) != ui::Answer::Yes) return;
    const db::Result r = deleteKitSlot(m_grid->item(row, 0)->text());
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical, windowTitle());
        return;
    }
    m_grid->removeRow(row);
}

} // namespace orders
