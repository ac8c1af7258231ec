/*
 * Lists the support calls of a customer, stores new ones and deletes them. Leaving the name field
 * runs listCalls(), which notes the name in m_listed; leaving the solution field runs record(),
 * which compares m_listed with the typed name to decide between adding one row and listing anew.
 * The call code in the last grid column ties a row to its stored call, and removeCall() deletes by
 * it.
 */
#include "service/ui/contr.h"

#include "common/dates.h"
#include "common/ui/screens.h"
#include "shell/core/picklists.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace service {

void customerNameCombo(QComboBox* box);

namespace {
const QString kEquipmentList = QStringLiteral("C22.Mdb");
}

cadaten::cadaten(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(kSupportCallsScreen);
    setWindowTitle(QStringLiteral("Cadastro de Atendimento ao Cliente"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    outer->addLayout(form);
    int row = 0;
    QComboBox* name = m_f.combo(QStringLiteral("A1"), QStringLiteral("NOME / RAZÃO SOCIAL"));
    name->setMinimumWidth(420);
    ui::onLeave(name, [this] { listCalls(); });
    ui::addFormRow(form, row, this, QStringLiteral("NOME / RAZÃO SOCIAL:"), name);
    QLineEdit* date = m_f.period(QStringLiteral("A2"), QStringLiteral("DATA"), QString());
    date->setFixedWidth(100);
    ui::addFormRow(form, row, this, QStringLiteral("DATA:"), date);
    QLineEdit* hour = m_f.line(QStringLiteral("A3"), QStringLiteral("TL HR"));
    hour->setFixedWidth(120);
    ui::addFormRow(form, row, this, QStringLiteral("TL HR:"), hour);
    QComboBox* equipment = m_f.combo(QStringLiteral("A4"), QStringLiteral("EQUIPAMENTO"));
    ui::addFormRow(form, row, this, QStringLiteral("EQUIPAMENTO:"), equipment);
    QLineEdit* solution = m_f.line(QStringLiteral("A5"), QStringLiteral("SOLUÇÃO"));
    // Nothing else in the window stores a call: the button bar has just the way back. The solution
    // must therefore stay the last field to be filled in.
    ui::onLeave(solution, [this] { record(); });
    ui::addFormRow(form, row, this, QStringLiteral("SOLUÇÃO:"), solution);

    m_grid = ui::listGrid(this, QStringLiteral("Grid1"),
                          {QStringLiteral("DATA"), QStringLiteral("TL HR."), QStringLiteral("EQUIPAMENTO"),
                           QStringLiteral("SOLUÇÃO"), QStringLiteral("CONTROLE")});
    // The old widths in twips (1000, 1000, 3100, 3100, 1000) at 15 twips a pixel.
    const int widths[] = {67, 67, 207, 207, 67};
    // Each column gets 20 pixels on top of the converted width: 1000 twips are 67 pixels and
    // become 87, 3100 are 207 and become 227.
    for (int c = 0; c < 5; ++c) m_grid->setColumnWidth(c, widths[c] + 20);
    m_grid->setToolTip(QStringLiteral("Um clique apaga o atendimento."));
    ui::setEnterStop(m_grid, false);
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int r, int) { ui::runCommand(this, [this, r] { removeCall(r); }); });
    outer->addWidget(m_grid, 1);

    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    auto* cmd = new ui::Commands(this);
    cmd->setBar(bar);
    cmd->button(QStringLiteral("Volta"), QStringLiteral("&Volta"), [this] { close(); });
    outer->addLayout(bar);

    ui::installFieldBehaviour(this);
    const auto entries = shell::readPickList(kEquipmentList);
    if (ui::said(entries, windowTitle())) {
        QStringList sorted = *entries;
        sorted.sort(Qt::CaseInsensitive);
        equipment->addItems(sorted);
    }
    // Adding items to an empty combo box selects the first one; blanking the text keeps an
    // equipment nobody chose from being stored with a call.
    equipment->setEditText(QString());
    customerNameCombo(name);
    resize(760, 520);
    ui::centreOnShow(this);
    name->setFocus();
}

// A blank name keeps the grid as it is. Otherwise the grid is emptied before the read, so that a
// failure does not leave another customer's calls under the new name.
void cadaten::listCalls()
{
    const QString name = m_f.text(QStringLiteral("A1"));
    if (name.trimmed().isEmpty()) return;
    m_grid->setRowCount(0);
    m_listed = name;
    const auto calls = callsOf(name);
    if (!ui::said(calls, windowTitle())) return;
    for (const SupportCall& c : *calls) appendRow(c);
}

void cadaten::appendRow(const SupportCall& c)
{
    const int r = m_grid->rowCount();
    m_grid->insertRow(r);
    // Same order as the grid headings; the code must stay in column 4, where removeCall() looks
    // for it.
    const QStringList cells{dates::toDisplay(c.date), c.hour, c.equipment, c.solution, c.code};
    for (int col = 0; col < cells.size(); ++col) m_grid->setItem(r, col, new QTableWidgetItem(cells[col]));
}

// Refuses a blank name before asking anything, and reads the other fields only after a Yes. A No
// or a failed store leaves the fields as typed.
void cadaten::record()
{
    SupportCall call;
    call.customer = m_f.text(QStringLiteral("A1"));
    if (call.customer.trimmed().isEmpty()) {
        ui::prompter().message(kCallNameRequired, ui::Icon::Warning, windowTitle());
        m_f.widget(QStringLiteral("A1"))->setFocus();
        return;
    }
    if (ui::prompter().yesNo(kCallQuestion, windowTitle()) != ui::Answer::Yes) return;
    call.date = std::as_const(m_f).date(QStringLiteral("A2"));
    call.hour = m_f.text(QStringLiteral("A3"));
    call.equipment = m_f.text(QStringLiteral("A4"));
    call.solution = m_f.text(QStringLiteral("A5"));
    // recordCall() hands back the call as well as the result. The new row is built from that one,
    // because call has no code set here and removeCall() needs the code in the row.
    CallRecorded r;
    {
        ui::BusyCursor busy;
        r = recordCall(call);
    }
    if (!r.result.ok) {
        ui::prompter().message(r.result.message, ui::Icon::Critical, windowTitle());
        return;
    }
    // The grid shows the calls of the name it was listed for; another name typed since lists anew.
    if (m_listed.compare(call.customer, Qt::CaseInsensitive) == 0) appendRow(r.call);
    else listCalls();
    // The name stays, so that several calls of one customer can be entered in a row.
    m_f.clear({QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5")});
    m_f.widget(QStringLiteral("A2"))->setFocus();
}

// Deletes the stored call first and drops the row only on success, so that the grid does not hide
// a call that still exists. A row without a code item is ignored.
void cadaten::removeCall(int row)
{
    QTableWidgetItem* code = m_grid->item(row, 4);
    if (!code) return;
    const db::Result r = deleteCall(code->text());
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical, windowTitle());
        return;
    }
    m_grid->removeRow(row);
    m_f.widget(QStringLiteral("A2"))->setFocus();
}

} // namespace service
