/*
 * Builds the supplier screen on top of CompanyScreen by overriding its hooks for extra fields,
 * extra commands and contacts. The extra boxes come in three stages: product line, then site, bank
 * and carrier, then the contact entry and its grid. The grid is the only store of the contacts
 * while the screen is open: showContacts() fills it, addContact() appends, a double click removes
 * a row, and contacts() reads it back. The report dialog reads this screen's boxes by object name,
 * so those names must stay as they are.
 */
#include "registries/ui/forne.h"
#include "registries/ui/forimpe.h"

#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/fields.h"
#include "common/ui/screens.h"
#include "registries/core/people.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace registries {

FORNE::FORNE(QWidget* parent)
    : CompanyScreen(supplierTable(), QStringLiteral("Cadastro -> Fornecedores"),
                    {QStringLiteral("Código"), QStringLiteral("Fornecedor"), QStringLiteral("Telefone"), QStringLiteral("Linha")},
                    parent)
{
    // Called here and not left to the base constructor, because the overrides below are reachable
    // only once construction has got to FORNE. The contact boxes exist only after it, so the tab
    // order has to be set later.
    build();
    ui::comboTypeAhead(m_name);
    // The contact entry comes before the notes in the Enter walk: the notes keep Enter for a
    // new line, so fields after them would be reached by Tab only.
    auto* add = findChild<QWidget*>(QStringLiteral("Command1"));
    // Each call puts its second widget right after its first, so the pairs must run from front to
    // back. The walk becomes A1, A31, A32, A33, Command1, notes.
    setTabOrder(findChild<QWidget*>(QStringLiteral("A1")), m_contactName);
    setTabOrder(m_contactName, m_contactMail);
    setTabOrder(m_contactMail, m_contactBirthday);
    setTabOrder(m_contactBirthday, add);
    setTabOrder(add, m_notes);
}

void FORNE::addExtraCommands(ui::Commands& commands)
{
    commands.add(QStringLiteral("Command4"), QStringLiteral("Relatórios"), [this] { reports(); });
}

// Adds the block of boxes that belongs to the given stage; a value other than 1, 2 or 3 adds
// nothing. row is the next free grid row, shared with the caller, so whatever is placed here must
// move it on or later rows would land on top.
void FORNE::addExtraFields(QGridLayout* form, int& row, int stage)
{
    if (stage == 1) {
        auto* line = new QComboBox(this);
        line->setObjectName(QStringLiteral("A20"));
        line->setEditable(true);
        // A product line typed by hand stays in the edit box but does not join the list when Enter
        // is pressed.
        line->setInsertPolicy(QComboBox::NoInsert);
        addRow(form, row, QStringLiteral("LINHA DE PRODUTOS"), line);
    } else if (stage == 2) {
        addRow(form, row, QStringLiteral("SITE"), lineBox(QStringLiteral("A17")));
        addRow(form, row, QStringLiteral("BANCO"), lineBox(QStringLiteral("A18")));
        addRow(form, row, QStringLiteral("AGÊNCIA"), lineBox(QStringLiteral("A19")));
        addRow(form, row, QStringLiteral("CONTA"), lineBox(QStringLiteral("A21")));
        m_carrier = new QComboBox(this);
        m_carrier->setObjectName(QStringLiteral("A24"));
        ui::comboTypeAhead(m_carrier);
        auto* fill = new QPushButton(QStringLiteral("<<"), this);
        fill->setObjectName(QStringLiteral("Command8"));
        fill->setFocusPolicy(Qt::NoFocus);  // Enter in A24 moves on to the code box
        m_cmd->wire(fill, [this] { fillCarriers(); });
        addRow(form, row, QStringLiteral("TRANSPORTADORA UTILIZADA"), m_carrier, fill);
    } else if (stage == 3) {
        m_contactName = lineBox(QStringLiteral("A31"));
        m_contactMail = lineBox(QStringLiteral("A32"));
        m_contactBirthday = lineBox(QStringLiteral("A33"));
        // The slash belongs to the mask and stays in the text: typing 0503 reads as 05/03, and an
        // empty box reads as a lone slash.
        m_contactBirthday->setInputMask(QStringLiteral("99/99"));
        auto* add = new QPushButton(QStringLiteral("<<"), this);
        add->setObjectName(QStringLiteral("Command1"));
        add->setAutoDefault(false);
        ui::setEnterStop(add);  // Enter after the birthday reaches "<<", and Enter there adds the contact
        m_cmd->wire(add, [this] { addContact(); });
        auto* entry = new QHBoxLayout;
        entry->addWidget(new QLabel(QStringLiteral("CONTATO"), this));
        entry->addWidget(m_contactName, 2);
        entry->addWidget(new QLabel(QStringLiteral("EMAIL"), this));
        entry->addWidget(m_contactMail, 2);
        entry->addWidget(new QLabel(QStringLiteral("DT.NASC."), this));
        entry->addWidget(m_contactBirthday);
        entry->addWidget(add);
        form->addLayout(entry, row++, 0, 1, 2);
        m_contacts = ui::listGrid(this, QStringLiteral("Grid1"),
                                  {QStringLiteral("CONTATO"), QStringLiteral("EMAIL"), QStringLiteral("DT.NASC.")},
                                  ui::Stripes::No);
        // The row goes from the grid at once and without a question; contacts() no longer returns
        // it from then on.
        connect(m_contacts, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { m_contacts->removeRow(r); });
        form->addWidget(m_contacts, row++, 0, 1, 2);
    }
}

void FORNE::fillCarriers()
{
    const auto names = readCarrierNames();
    if (!ui::said(names, windowTitle())) return;  // said, the list left as it was
    // Clearing the combo wipes the edit text, and adding items to an empty one selects the first.
    // The typed carrier is therefore kept aside and put back, even if it is not among the names.
    const QString typed = m_carrier->currentText();
    m_carrier->clear();
    m_carrier->addItems(*names);
    m_carrier->setEditText(typed);
}

// Appends the entry as a new last row, with the name as the only required box; a repeated contact
// gets a second row. Focus then returns to the name, ready for the next person.
void FORNE::addContact()
{
    if (m_contactName->text().isEmpty()) {
        // Nothing to add: Enter on "<<" with an empty entry goes on to the notes.
        if (focusWidget() == findChild<QWidget*>(QStringLiteral("Command1"))) ui::focusNextField(focusWidget());
        return;
    }
    const int r = m_contacts->rowCount();
    m_contacts->insertRow(r);
    const QStringList cells{m_contactName->text(), m_contactMail->text(), birthdayText(m_contactBirthday->text())};
    for (int c = 0; c < 3; ++c) m_contacts->setItem(r, c, new QTableWidgetItem(cells[c]));
    clearContactEntry();
    m_contactName->setFocus();
}

void FORNE::clearContactEntry()
{
    m_contactName->clear();
    m_contactMail->clear();
    m_contactBirthday->clear();
}

// Replaces the whole grid, so rows added by hand and not yet read through contacts() are lost. An
// empty list leaves an empty grid. The grid owns the items it is given and deletes them with their
// rows.
void FORNE::showContacts(const QList<Contact>& list)
{
    m_contacts->setRowCount(0);
    m_contacts->setRowCount(list.size());
    for (int i = 0; i < list.size(); ++i) {
        m_contacts->setItem(i, 0, new QTableWidgetItem(list[i].name));
        m_contacts->setItem(i, 1, new QTableWidgetItem(list[i].email));
        m_contacts->setItem(i, 2, new QTableWidgetItem(list[i].birthday));
    }
}

QList<Contact> FORNE::contacts() const
{
    QList<Contact> out;
    // A cell without an item gives a null pointer, read here as empty text. The columns must keep
    // the order name, email, birthday used by showContacts() and addContact().
    const auto cell = [this](int r, int c) { return m_contacts->item(r, c) ? m_contacts->item(r, c)->text() : QString(); };
    for (int r = 0; r < m_contacts->rowCount(); ++r) out << Contact{cell(r, 0), cell(r, 1), cell(r, 2)};
    return out;
}

// This screen must be the parent: FORIMPE looks for the boxes under its parent, and without one
// each would read as empty.
void FORNE::reports()
{
    // The report screen reads the code, name and product line of this screen.
    ui::showScreen(new FORIMPE(this), true);
}

} // namespace registries
