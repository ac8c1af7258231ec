/*
 * Runs a form that finds, edits, adds and deletes employees, with a second tab that lists them. A
 * look-up by code or by name ends in load, which copies the record into the boxes and its snapshot
 * into m_doc. Two pieces of state decide what a save means: m_offeredCode holds the code proposed
 * for a new employee, and m_doc holds the employee read from storage or the code read as free.
 * They have to change together with the boxes, so load drops the offer, and limpa empties m_doc
 * before offering a new code.
 */
#include "registries/ui/salacad.h"
#include "common/fold.h"
#include "common/ui/screens.h"
#include "common/ui/leaving.h"
#include "common/ui/commands.h"
#include "common/ui/forms.h"

#include "common/ui/fields.h"
#include "common/ui/prompter.h"
#include "registries/core/suppliers.h"
#include "registries/ui/people_company.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace registries {

SALACAD::SALACAD(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Cadastro -> Funcionários"));
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* cmd = new ui::Commands(this);
    cmd->addMenuBar(outer, bar);
    cmd->add(QStringLiteral("Command16"), QStringLiteral("Grava"), [this] { save(); });
    cmd->add(QStringLiteral("Command8"), QStringLiteral("Novo"), [this] { limpa(); });
    cmd->add(QStringLiteral("Command11"), QStringLiteral("Apaga"), [this] { remove(); });
    cmd->add(QStringLiteral("Command7"), QStringLiteral("Volta"), [this] { close(); });
    bar->addStretch(1);
    outer->addLayout(bar);

    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(new QLabel(QStringLiteral("STATUS:"), this));
    m_status = m_f.combo(QStringLiteral("X4"), QStringLiteral("STATUS"), true,
                         {QStringLiteral("ATIVO"), QStringLiteral("BLOQUEADO")});
    statusRow->addWidget(m_status, 1);
    outer->addLayout(statusRow);

    m_tabs = new QTabWidget(this);
    outer->addWidget(m_tabs);
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    m_tabs->addTab(page, QStringLiteral("Cadastro"));
    int row = 0;
    const auto add = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr) {
        ui::addFormRow(form, row, this, caption, w, extra);
    };
    const auto box = [&](const QString& name, const QString& caption = {}) { return m_f.line(name, caption); };

    const NameBox name = makeNameBox(this, QStringLiteral("X2"), [this] { lookUpByName(); });
    m_name = m_f.add(name.box, QStringLiteral("X2"), QStringLiteral("NOME"));
    add(QStringLiteral("NOME DO FUNCIONÁRIO:"), m_name, name.search);

    QLineEdit* commission = m_f.decimal(QStringLiteral("X9"), QStringLiteral("COMISSÃO"), ui::Decimal::Percent);
    add(QStringLiteral("COMISSÃO:"), commission, new QLabel(QStringLiteral("(%)"), this));
    m_code = box(QStringLiteral("X1"));
    // Typing stops at four digits; no length cap, which would cut an offered code past 9999
    // into the code of a stored employee.
    m_code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), m_code));
    ui::onEnter(m_code, [] { ui::defaultCursor(); });
    ui::onLeave(m_code, [this] { lookUpByCode(); });
    m_doc.showOn(this, m_code);
    add(QStringLiteral("CÓDIGO:"), m_code);
    add(QStringLiteral("FUNÇÃO:"), box(QStringLiteral("X3")));
    add(QStringLiteral("DEPTO.:"), box(QStringLiteral("X7")));
    add(QStringLiteral("SETOR:"), box(QStringLiteral("X8")));
    add(QStringLiteral("DATA ADMISSÃO:"), m_f.date(QStringLiteral("X10"), QStringLiteral("DATA ADMISSÃO")));
    add(QStringLiteral("SALÁRIO:"), m_f.decimal(QStringLiteral("X11"), QStringLiteral("SALÁRIO")));
    add(QStringLiteral("CARTEIRA DE TRABALHO:"), box(QStringLiteral("X12")));
    add(QStringLiteral("CARTEIRA DE MOTORISTA:"), box(QStringLiteral("X13")));
    add(QStringLiteral("R.G.:"), box(QStringLiteral("X14")));
    add(QStringLiteral("CPF:"), box(QStringLiteral("X15")));
    add(QStringLiteral("ENDEREÇO:"), box(QStringLiteral("X16")));
    add(QStringLiteral("BAIRRO:"), box(QStringLiteral("X17")));
    add(QStringLiteral("CIDADE:"), box(QStringLiteral("X18")));
    add(QStringLiteral("UF:"), m_f.combo(QStringLiteral("X19"), QStringLiteral("UF")));
    add(QStringLiteral("FONE 1:"), box(QStringLiteral("X20")));
    add(QStringLiteral("FONE 2:"), box(QStringLiteral("X21")));

    m_list = ui::listGrid(this, QStringLiteral("Grid1"), {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Status")},
                          ui::Stripes::No);
    m_tabs->addTab(m_list, QStringLiteral("Pesquisa"));
    // The row is loaded through the name box, as if its name had been entered there. setEditText
    // alone reads nothing, so the look-up is called directly.
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        QTableWidgetItem* it = m_list->item(r, 1);
        if (!it) return;
        m_tabs->setCurrentIndex(0);
        m_name->setEditText(it->text());
        lookUpByName();
        findChild<QWidget*>(QStringLiteral("X9"))->setFocus();
    });

    // Kept in the record but never shown.
    for (const QString& hidden : {QStringLiteral("X5"), QStringLiteral("X6")}) {
        // load fills these boxes and save reads them back, so both values make the round trip with
        // the rest of the record.
        QLineEdit* b = box(hidden);
        b->hide();
    }

    ui::installFieldBehaviour(this);
    m_f.setText(QStringLiteral("X9"), QStringLiteral("0,00"));
    m_f.setText(QStringLiteral("X11"), QStringLiteral("0,00"));
    m_status->setEditText(QStringLiteral("ATIVO"));
    offerNextCode();
    fillLists(EmployeeOrder::ByName);
    ui::centreOnShow(this);
}

// The code is kept in m_offeredCode as well as in the box, so that save and lookUpByCode can tell
// an untouched offer from a typed code.
void SALACAD::offerNextCode()
{
    m_offeredCode = nextEmployeeCode();
    m_code->setText(m_offeredCode);
}

// Fills the drop-down of the name box and the search grid from one read, so both show the same
// employees in the same order. If the read fails, the method returns before clearing and the
// earlier lists stay.
void SALACAD::fillLists(EmployeeOrder order)
{
    const auto rows = readEmployeeList(order);
    if (!ui::said(rows, windowTitle())) return;
    // Taken before the refill because clear() also empties the edit text of the combo box, and the
    // first addItem would then put that employee's name in it.
    const QString typed = m_name->currentText();
    m_name->clear();
    m_list->setRowCount(0);
    m_list->setRowCount(rows->size());
    for (int i = 0; i < rows->size(); ++i) {
        const EmployeeRow& e = rows->at(i);
        m_name->addItem(e.name);
        m_list->setItem(i, 0, new QTableWidgetItem(e.code));
        m_list->setItem(i, 1, new QTableWidgetItem(e.name));
        m_list->setItem(i, 2, new QTableWidgetItem(e.status));
    }
    m_name->setEditText(typed);
}

// withName is false when the look-up started from the name box, whose text then stays as entered
// instead of taking the stored spelling.
void SALACAD::load(const EmployeeDocument& d, bool withName)
{
    m_offeredCode.clear();  // a stored employee: a save edits it
    for (const QString& f : employeeFields()) {
        if (f == QLatin1String("X2") && !withName) continue;
        m_f.setText(f, d.record.value(f));
    }
    m_doc.loaded(d.snapshot, d.snapshot.key + QStringLiteral(" - ") + d.record.value(QStringLiteral("X2")));
}

// The document is dropped along with the boxes, so the commands no longer have the earlier
// employee to act on. The code box is kept because lookUpByCode calls this for the code just typed
// there.
void SALACAD::clearRecord()
{
    for (const QString& f : employeeFields())
        if (f != QLatin1String("X1")) m_f.setText(f, {});
    m_doc.clear();
}

void SALACAD::lookUpByName()
{
    const QString name = m_name->currentText();
    if (name.isEmpty()) return;
    // Reading the employee already loaded again would overwrite edits not yet saved.
    if (m_doc.has() && fold::same(m_doc.value(QStringLiteral("X2")), name)) return;
    const auto r = readEmployeeByName(name);
    if (!ui::said(r, windowTitle())) {
        clearRecord();
        m_name->setEditText(name);
        return;
    }
    // An unknown name changes nothing: it may belong to a new employee or be a new name for the
    // one loaded.
    if (r.value) load(*r.value, false);
}

void SALACAD::lookUpByCode()
{
    // The box is rewritten in the form employeeCodeText gives, because the checks below compare it
    // as plain text with the loaded key and the offered code.
    m_code->setText(employeeCodeText(m_code->text()));
    const QString code = m_code->text();
    if (code.isEmpty() || (m_doc.has() && m_doc.key() == code)) return;
    if (code == m_offeredCode) return;  // the code offered for a new employee: nothing to read
    const auto r = readEmployee(code);
    if (!ui::said(r, windowTitle())) {
        // Nothing of another employee stays under a code that could not be read.
        clearRecord();
        return;
    }
    if (!r.value) {
        m_doc.absent(code);  // a new employee under this code: the boxes stay as typed
        return;
    }
    load(*r.value, true);
}

// The boxes and the old document are emptied before offerNextCode writes the code box. The lists
// are read again here, this time by code, which is also how they pick up employees saved or
// deleted since the last fill.
void SALACAD::limpa()
{
    for (const QString& f : employeeFields()) m_f.setText(f, {});
    m_doc.clear();
    m_f.setText(QStringLiteral("X9"), QStringLiteral("0,00"));
    m_f.setText(QStringLiteral("X11"), QStringLiteral("0,00"));
    m_status->setEditText(QStringLiteral("ATIVO"));
    offerNextCode();
    fillLists(EmployeeOrder::ByCode);
    m_name->setFocus();
}

void SALACAD::save()
{
    QLineEdit* commission = m_f.box(QStringLiteral("X9"));
    if (commission->text().isEmpty()) commission->setText(QStringLiteral("0"));
    if (m_name->currentText().isEmpty()) {
        ui::prompter().message(kEmployeeNameRequired);
        m_name->setFocus();
        return;
    }
    ui::Reading read;
    m_f.number(read, QStringLiteral("X9"));
    read.require(m_f.money(QStringLiteral("X11")).has_value(), m_f.box(QStringLiteral("X11")), kSalaryInvalid);
    if (!read) return;
    // True only while the box still holds the offer. If 120 was offered and 500 typed, this is
    // false, and m_doc then has to know 500, either as loaded or as read and found free.
    const bool proposed = !m_offeredCode.isEmpty() && m_code->text() == m_offeredCode;
    // A typed code is the loaded employee's, one read as free, or the one offered: never an
    // employee that could not be read.
    if (!proposed && !m_doc.readyForSave(m_code->text(), {}, windowTitle())) return;
    EmployeeRecord r;
    for (const QString& f : employeeFields()) r[f] = m_f.text(f);
    // Replaces the date text copied by the loop above, so it has to follow that loop.
    r[QStringLiteral("X10")] = m_f.dateText(QStringLiteral("X10"));
    db::WriteOutcome out;
    if (!ui::saveChecked([&](bool overwrite) { return saveEmployee(r, proposed, m_doc.snapshot(), overwrite); },
                         windowTitle(), &out))
        return;
    // The code comes from the outcome of the write and not from the box, so the screen shows the
    // key the row was stored under.
    m_code->setText(out.key);
    m_offeredCode.clear();  // the row exists now: later saves edit it
    // Read back to get a snapshot of the row as stored, for the next save or deletion to compare
    // with. If this read fails, the document is cleared rather than left with the snapshot from
    // before the save.
    const auto stored = readEmployee(out.key);
    if (stored.ok() && stored.value) m_doc.loaded(stored.value->snapshot, out.key + QStringLiteral(" - ") + r.value(QStringLiteral("X2")));
    else m_doc.clear();
    ui::prompter().message(QStringLiteral("Operação realizada com sucesso."));
}

// Deletes by the loaded snapshot and not by what the boxes say. The snapshot is dereferenced, so
// that step has to come after the ready check. A refused confirmation or a failed deletion returns
// before limpa, which keeps the boxes filled.
void SALACAD::remove()
{
    if (m_name->currentText().isEmpty() && !m_doc.has()) {
        ui::prompter().message(kSearchFirst);
        m_name->setFocus();
        return;
    }
    if (!m_doc.ready(m_code->text(), {}, kSearchFirst, windowTitle())) return;
    if (!ui::confirmDeletion(m_doc.caption(), windowTitle())) return;
    if (!ui::actChecked([this] { return deleteEmployee(*m_doc.snapshot()); }, windowTitle())) return;
    limpa();
}

} // namespace registries
