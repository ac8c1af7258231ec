/*
 * Shows contracts in a grid with their count and monthly total, and lets the user open one or bill
 * the listed ones. The constructor and the two search fields go through list(), which replaces
 * m_rows and the grid together, so that grid row i is m_rows[i]. generate() and choose() rely on
 * that: the first hands m_rows to billing for the chosen base month, the second turns a
 * double-clicked row into a contract number and emits contractChosen.
 */
#include "service/ui/contr.h"

#include "common/dates.h"
#include "common/ui/screens.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace service {

void customerNameCombo(QComboBox* box);

// list() writes to m_grid, m_count and m_total, so the opening listing of all contracts has to
// come after those widgets are built.
busc::busc(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(kContractSearchScreen);
    setWindowTitle(QStringLiteral("Busca Contratos"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    outer->addLayout(form);
    int row = 0;
    QComboBox* name = m_f.combo(QStringLiteral("C1"), QStringLiteral("BUSCA POR CLIENTE"));
    name->setMinimumWidth(420);
    // Leaving the box blank keeps the current listing and does not go back to all contracts. The
    // two searches do not combine: each replaces what the other listed.
    ui::onLeave(name, [this] {
        const QString n = m_f.text(QStringLiteral("C1")).trimmed();
        if (!n.isEmpty()) list(ContractSearch::Customer, n);
    });
    ui::addFormRow(form, row, this, QStringLiteral("BUSCA POR CLIENTE:"), name);
    QLineEdit* serial = m_f.line(QStringLiteral("C9"), QStringLiteral("BUSCA P/ NÚMERO DE SÉRIE"));
    serial->setFixedWidth(220);
    ui::onLeave(serial, [this] {
        const QString s = m_f.text(QStringLiteral("C9")).trimmed();
        if (!s.isEmpty()) list(ContractSearch::Serial, s);
    });
    ui::addFormRow(form, row, this, QStringLiteral("BUSCA P/ NÚMERO DE SÉRIE:"), serial);
    QComboBox* month = m_f.combo(QStringLiteral("MES"), QStringLiteral("MÊS BASE"), false, baseMonthNames());
    month->setFixedWidth(160);
    ui::addFormRow(form, row, this, QStringLiteral("MÊS BASE:"), month);

    m_grid = ui::listGrid(this, QStringLiteral("Grid1"),
                          {QStringLiteral("DT.VENC."), QStringLiteral("CONTRATO"), QStringLiteral("DIA VENC."),
                           QStringLiteral("VALOR"), QStringLiteral("CLIENTE")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setToolTip(QStringLiteral("Duplo clique abre o contrato."));
    ui::setEnterStop(m_grid, false);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { ui::runCommand(this, [this, r] { choose(r); }); });
    outer->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    const auto total = [&](const QString& caption, const QString& objectName, const QString& initial) {
        bottom->addWidget(new QLabel(caption, this));
        auto* l = new QLabel(initial, this);
        l->setObjectName(objectName);
        l->setMinimumWidth(90);
        bottom->addWidget(l);
        return l;
    };
    m_count = total(QStringLiteral("QTDA.:"), QStringLiteral("TL1"), QStringLiteral("0"));
    m_total = total(QStringLiteral("TOTAL:"), QStringLiteral("TL2"), QStringLiteral("0,00"));
    bottom->addStretch(1);
    auto* cmd = new ui::Commands(this);
    cmd->setBar(bottom);
    cmd->button(QStringLiteral("Gera"), QStringLiteral("&Gera"), [this] { generate(); });
    cmd->button(QStringLiteral("Volta"), QStringLiteral("&Volta"), [this] { close(); });
    outer->addLayout(bottom);

    ui::installFieldBehaviour(this);
    // With no month selected the index is -1, which generate() turns into 0 and refuses, so
    // billing needs a deliberate choice.
    month->setCurrentIndex(-1);
    customerNameCombo(name);
    list(ContractSearch::All);
    resize(760, 520);
    ui::centreOnShow(this);
    name->setFocus();
}

// Empties rows, grid and totals before reading, so that a failed read leaves nothing in m_rows for
// generate() to bill, rather than the result of an earlier search.
void busc::list(ContractSearch kind, const QString& value)
{
    m_rows.clear();
    m_grid->setRowCount(0);
    m_count->setText(QStringLiteral("0"));
    m_total->setText(QStringLiteral("0,00"));
    const auto rows = listContracts(kind, value);
    if (!ui::said(rows, windowTitle())) return;
    m_rows = *rows;
    Money sum;
    m_grid->setRowCount(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        const ContractListRow& c = m_rows[i];
        const QStringList cells{dates::toDisplay(c.end), c.number, c.dueDay, c.monthly.format(QStringLiteral("###,##0.00")),
                                c.customer};
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            if (col == 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(i, col, item);
        }
        sum += c.monthly;
    }
    m_count->setText(QString::number(m_rows.size()));
    m_total->setText(sum.format(QStringLiteral("###,##0.00")));
}

void busc::generate()
{
    // The combo index counts from 0 and the billing month from 1: the third entry has index 2 and
    // gives 3, no selection has index -1 and gives 0.
    const int month = m_f.comboBox(QStringLiteral("MES"))->currentIndex() + 1;
    if (month < 1) {
        ui::prompter().message(kChooseBaseMonth, ui::Icon::Warning, windowTitle());
        m_f.widget(QStringLiteral("MES"))->setFocus();
        return;
    }
    if (ui::prompter().yesNo(kBillingQuestion, windowTitle()) != ui::Answer::Yes) return;
    // Declared outside the block because the busy cursor must end with the block, before a message
    // box opens, while the outcome is still needed after it.
    BillingOutcome o;
    {
        ui::BusyCursor busy;
        o = billContracts(m_rows, month);
    }
    if (!o.result.ok) {
        ui::prompter().message(o.result.message, ui::Icon::Critical, windowTitle());
        return;
    }
    ui::prompter().message(o.message, ui::Icon::Information, windowTitle());
}

void busc::choose(int row)
{
    if (row < 0 || row >= m_rows.size()) return;
    // Copied out before close(), so that the signal does not depend on m_rows still holding the
    // row.
    const QString number = m_rows[row].number;
    close();
    emit contractChosen(number);
}

} // namespace service
