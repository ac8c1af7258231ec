/*
 * Runs the entry screen for maintenance contracts: it reads a contract when the number box is
 * left, keeps its list of machines, and saves or deletes it through the service core. Field text
 * lives in m_f under C1 to C9, while the machines live in m_list and the grid mirrors them. m_doc
 * holds the snapshot of the contract last read, and saving and deleting hand it back to the core.
 * Loading, saving and clearing must therefore bring the fields and m_doc forward together.
 */
#include "service/ui/contr.h"

#include "common/dates.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/screens.h"
#include "registries/core/customer_search.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace service {

namespace {

// Three is a minimum width: 7 gives 007, 0 gives 000, and 1234 stays 1234.
QString countText(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

} // namespace

// Fills a name box with the customer registry, read as its list is shown.
void customerNameCombo(QComboBox* box)
{
    // Both functions must use the same A1, so that a typed prefix is looked up in the list the
    // pages come from. They capture nothing, so the box may keep them after this call ends.
    ui::pagedCombo(box, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return registries::customerNamesPage(QStringLiteral("A1"), after, n, e);
                   }),
                   [](const QString& prefix) { return registries::customerNameStartingWith(QStringLiteral("A1"), prefix); });
    // Emptied after the list is attached, so that no customer looks chosen before the operator
    // picks one.
    box->setEditText(QString());
}

contr::contr(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(kContractScreen);
    setWindowTitle(QStringLiteral("Cadastro de Contrato"));
    auto* outer = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    outer->setMenuBar(menu);

    auto* form = new QGridLayout;
    outer->addLayout(form);
    int row = 0;
    const auto add = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr) {
        ui::addFormRow(form, row, this, caption, w, extra);
    };
    QComboBox* name = m_f.combo(QStringLiteral("C1"), QStringLiteral("NOME / RAZÃO SOCIAL"));
    name->setMinimumWidth(420);
    add(QStringLiteral("NOME / RAZÃO SOCIAL (+) :"), name);
    QComboBox* number = m_f.combo(QStringLiteral("C2"), QStringLiteral("NR.CONTRATO"));
    number->setFixedWidth(160);
    ui::comboTypeAhead(number);
    ui::onLeave(number, [this] { leaveNumber(); });
    m_doc.showOn(this, number);
    add(QStringLiteral("NR.CONTRATO (+):"), number);
    for (const auto& [field, caption] : {std::pair{"C3", "DATA INICIAL"}, std::pair{"C4", "DATA FINAL"}}) {
        QLineEdit* d = m_f.period(QString::fromLatin1(field), QString::fromUtf8(caption), QString());
        d->setFixedWidth(100);
        add(QString::fromUtf8(caption) + QStringLiteral(":"), d);
    }
    QLineEdit* day = m_f.line(QStringLiteral("C5"), QStringLiteral("DIA VENC."), 2);
    day->setFixedWidth(50);
    add(QStringLiteral("DIA VENC.:"), day);
    QLineEdit* monthly = m_f.decimal(QStringLiteral("C6"), QStringLiteral("VLR.MENSAL"));
    monthly->setFixedWidth(120);
    add(QStringLiteral("VLR.MENSAL:"), monthly);
    add(QStringLiteral("FORMA DE REAJUSTE:"), m_f.line(QStringLiteral("C7"), QStringLiteral("FORMA DE REAJUSTE")));
    add(QStringLiteral("IDENTIFICAÇÃO DO EQUIPAMENTO:"), m_f.line(QStringLiteral("C8"), QStringLiteral("IDENTIFICAÇÃO DO EQUIPAMENTO")));
    QLineEdit* serial = m_f.line(QStringLiteral("C9"), QStringLiteral("NÚMERO DE SÉRIE"));
    ui::onLeave(serial, [this] { addMachine(); });
    add(QStringLiteral("NÚMERO DE SÉRIE:"), serial);

    m_machines = ui::listGrid(this, QStringLiteral("Grid1"),
                              {QStringLiteral("IDENTIFICAÇÃO DO EQUIPAMENTO"), QStringLiteral("NÚMERO DE SÉRIE")});
    m_machines->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui::setEnterStop(m_machines, false);
    outer->addWidget(m_machines, 1);
    auto* countRow = new QHBoxLayout;
    countRow->addStretch(1);
    countRow->addWidget(new QLabel(QStringLiteral("EQUIPAMENTOS:"), this));
    m_count = new QLabel(countText(0), this);
    m_count->setObjectName(QStringLiteral("NR"));
    countRow->addWidget(m_count);
    outer->addLayout(countRow);

    auto* bar = new QHBoxLayout;
    auto* cmd = new ui::Commands(this);
    cmd->setBar(bar);
    // The element type is spelt out because each lambda has a type of its own and must become a
    // std::function. One handler serves both the button and the menu entry.
    const QList<std::tuple<QString, QString, std::function<void()>>> commands{
        {QStringLiteral("Grava"), QStringLiteral("Grava"), [this] { save(); }},
        {QStringLiteral("Novo"), QStringLiteral("Novo"), [this] { novo(); }},
        {QStringLiteral("Apaga"), QStringLiteral("Apaga"), [this] { remove(); }},
        {QStringLiteral("Pesquisa"), QStringLiteral("Pesquisa"), [this] { search(); }},
        {QStringLiteral("Volta"), QStringLiteral("Volta"), [this] { close(); }}};
    for (const auto& [objectName, caption, handler] : commands) {
        cmd->button(objectName, caption, handler);
        cmd->wire(menu->addAction(QStringLiteral(">") + caption), handler);
    }
    bar->addStretch(1);
    outer->addLayout(bar);

    ui::installFieldBehaviour(this);
    customerNameCombo(name);
    fillNumbers();
    m_f.setText(QStringLiteral("C6"), QStringLiteral("0,00"));
    resize(760, 560);
    ui::centreOnShow(this);
    name->setFocus();
}

// Clearing the box also drops its text, so what was typed is kept aside and put back. If the read
// fails the list stays empty, but the typed number survives.
void contr::fillNumbers()
{
    QComboBox* number = m_f.comboBox(QStringLiteral("C2"));
    const QString typed = number->currentText();
    number->clear();
    const auto numbers = contractNumbers();
    if (ui::said(numbers, windowTitle())) number->addItems(*numbers);
    number->setEditText(typed);
}

// Setting the text does not count as leaving the box, so the load is called by hand.
void contr::loadNumber(const QString& number)
{
    m_f.setText(QStringLiteral("C2"), number);
    leaveNumber();
    m_f.widget(QStringLiteral("C2"))->setFocus();
    activateWindow();
}

// An empty number or a failed read leaves the fields and m_doc as they were. A stored contract
// replaces C1 to C7 and the machines; a machine half typed in C8 and C9 stays.
void contr::leaveNumber()
{
    const QString number = m_f.text(QStringLiteral("C2")).trimmed();
    if (number.isEmpty()) return;
    const auto r = loadContract(number);
    if (!ui::said(r, windowTitle())) return;
    if (!r.value) {
        // Not stored: what the screen shows may be saved under this number (a copy).
        m_doc.absent(number);
        return;
    }
    const Contract& c = r.value->contract;
    m_f.setText(QStringLiteral("C1"), c.customer);
    m_f.setText(QStringLiteral("C2"), c.number);
    m_f.setDate(QStringLiteral("C3"), c.start);
    m_f.setDate(QStringLiteral("C4"), c.end);
    m_f.setText(QStringLiteral("C5"), c.dueDay);
    m_f.setMoney(QStringLiteral("C6"), c.monthly);
    m_f.setText(QStringLiteral("C7"), c.adjustment);
    showMachines(c.machines);
    m_doc.loaded(r.value->snapshot, c.number);
}

// Grid, count and m_list change together here, so callers hand in a whole list instead of touching
// the grid.
void contr::showMachines(const QList<ContractMachine>& machines)
{
    m_list = machines;
    // Going to zero rows first deletes the old items; the grid owns the new ones passed to
    // setItem.
    m_machines->setRowCount(0);
    m_machines->setRowCount(machines.size());
    for (int i = 0; i < machines.size(); ++i) {
        m_machines->setItem(i, 0, new QTableWidgetItem(machines[i].identification));
        m_machines->setItem(i, 1, new QTableWidgetItem(machines[i].serial));
    }
    m_count->setText(countText(machines.size()));
}

// Runs when the serial box is left. With either box empty nothing happens, which lets the operator
// pass through C9 without adding a machine. The new machine exists just in m_list until save
// writes it.
void contr::addMachine()
{
    const QString identification = m_f.text(QStringLiteral("C8"));
    const QString serial = m_f.text(QStringLiteral("C9"));
    if (identification.isEmpty() || serial.isEmpty()) return;
    QList<ContractMachine> machines = m_list;
    machines << ContractMachine{identification, serial};
    showMachines(machines);
    m_f.clear({QStringLiteral("C8"), QStringLiteral("C9")});
    m_f.widget(QStringLiteral("C8"))->setFocus();
}

// The flag read tells whether the amount in C6 could be read, and the caller must look at it
// before using monthly. Machines come from m_list, not from the grid.
Contract contr::contract(bool& read) const
{
    Contract c;
    c.customer = m_f.text(QStringLiteral("C1")).trimmed();
    c.number = m_f.text(QStringLiteral("C2")).trimmed();
    c.start = m_f.date(QStringLiteral("C3"));
    c.end = m_f.date(QStringLiteral("C4"));
    c.dueDay = m_f.text(QStringLiteral("C5")).trimmed();
    c.adjustment = m_f.text(QStringLiteral("C7"));
    c.machines = m_list;
    ui::Reading r;
    c.monthly = m_f.money(r, QStringLiteral("C6"));
    read = r.ok();
    return c;
}

void contr::save()
{
    bool read = true;
    Contract c;
    {
        // The checks in the order the screen has always made them, the amount after the due day.
        Contract typed;
        typed.customer = m_f.text(QStringLiteral("C1")).trimmed();
        typed.number = m_f.text(QStringLiteral("C2")).trimmed();
        typed.dueDay = m_f.text(QStringLiteral("C5")).trimmed();
        typed.machines = m_list;
        const ContractCheck check = checkContract(typed);
        // A focus of C8 is held back: other refusals stop here, then the amount is read, and after
        // that C8 gets its turn. With both C8 and the amount refused, the amount stops the save
        // first.
        if (!check.focus.isEmpty() && check.focus != QStringLiteral("C8")) {
            if (!check.message.isEmpty()) ui::prompter().message(check.message, ui::Icon::Warning, windowTitle());
            m_f.widget(check.focus)->setFocus();
            return;
        }
        c = contract(read);
        if (!read) return;
        if (!check.focus.isEmpty()) {
            m_f.widget(check.focus)->setFocus();
            return;
        }
    }
    if (!ui::saveChecked([&](bool overwrite) { return saveContract(c, m_doc.snapshot(), overwrite); }, windowTitle())) return;
    ui::prompter().message(kContractSaved, ui::Icon::Information, windowTitle());
    // Read again so that m_doc holds the state just stored; a second save then starts from that
    // and not from the contract before the first save. If this read brings nothing, m_doc is
    // cleared rather than left with the old snapshot.
    const auto stored = loadContract(c.number);
    if (stored.ok() && stored.value) m_doc.loaded(stored.value->snapshot, c.number);
    else m_doc.clear();
    fillNumbers();
}

void contr::remove()
{
    if (ui::prompter().yesNo(kContractDeleteQuestion, windowTitle()) != ui::Answer::Yes) return;
    if (m_f.text(QStringLiteral("C1")).trimmed().isEmpty()) {
        m_f.widget(QStringLiteral("C1"))->setFocus();
        return;
    }
    const QString number = m_f.text(QStringLiteral("C2")).trimmed();
    if (!number.isEmpty()) {
        // This must succeed first, because the next step dereferences the snapshot. It is given
        // leaveNumber as the way to load the number.
        if (!m_doc.ready(number, [this] { leaveNumber(); }, {}, windowTitle())) return;
        if (!ui::actChecked([&] { return deleteContract(*m_doc.snapshot()); }, windowTitle())) return;
        clearFields();
        m_f.setText(QStringLiteral("C6"), QString());
        fillNumbers();
    }
    m_f.widget(QStringLiteral("C2"))->setFocus();
}

void contr::clearFields()
{
    m_f.clear({QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3"), QStringLiteral("C4"), QStringLiteral("C5"),
               QStringLiteral("C6"), QStringLiteral("C7"), QStringLiteral("C8"), QStringLiteral("C9")});
    showMachines({});
    // Without this, a contract typed next would be saved with the snapshot of the one just
    // cleared.
    m_doc.clear();
}

void contr::novo()
{
    clearFields();
    m_f.setText(QStringLiteral("C6"), QStringLiteral("0,00"));
    m_f.widget(QStringLiteral("C2"))->setFocus();
    fillNumbers();
}

void contr::search()
{
    // A QPointer turns null when its window is destroyed, so a later call opens a new one. While
    // the window lives it is reused, which also keeps contractChosen connected once per window.
    if (m_search) {
        m_search->show();
        m_search->raise();
        m_search->activateWindow();
        return;
    }
    m_search = qobject_cast<busc*>(ui::openScreen(kContractSearchScreen));
    if (m_search) connect(m_search, &busc::contractChosen, this, &contr::loadNumber);
}

} // namespace service
