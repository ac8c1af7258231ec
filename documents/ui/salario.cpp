/*
 * Runs the payroll receipt form and the small form for the company's three lines. Choosing an
 * employee by code or name fills the registry data and shows the stored receipt; lines then move
 * from the entry boxes M10 to M14 into the grid, and the totals M15 to M17 are adjusted with each
 * line added or removed. The grid is the only holder of the lines, and saving collects them from
 * there. m_chosenCode and m_chosenName remember the employee shown, so that merely passing through
 * those boxes does not read again and discard unsaved lines.
 */
#include "documents/ui/salario.h"
#include "common/ui/unsaved.h"

#include "common/report/report.h"
#include "common/ui/fields.h"
#include "common/ui/leaving.h"
#include "common/ui/listentry.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"
#include "registries/core/employees.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace documents {

namespace {

// Field name from its number, so runs of boxes can be handled in loops: m(15) is M15.
QString m(int n) { return QStringLiteral("M%1").arg(n); }

const ui::ListEntryWords kDescriptionWording{QStringLiteral("Cadastro"), QStringLiteral("Digite a nova descrição e clique no botão OK "), true};

QToolButton* smallButton(QWidget* parent, const QString& name, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("..."));
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

salario::salario(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Recibo de Pagamento de Salário"));
    auto* outer = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    outer->setMenuBar(menu);
    auto* bar = new QHBoxLayout;
    // Set before the loop below, whose button calls pass no layout.
    m_cmd.setBar(bar);
    struct Cmd {
        const char* name;
        const char* word;
        QStyle::StandardPixmap icon;
        std::function<void()> run;
    };
    const QList<Cmd> commands{
        {"Command1", ">Grava", QStyle::SP_DialogSaveButton, [this] { save(); }},
        {"Command2", ">Novo", QStyle::SP_FileIcon, [this] { limpa(); }},
        {"Command3", ">Apaga", QStyle::SP_TrashIcon, [this] { remove(); }},
        {"Command4", ">Imprimir", QStyle::SP_FileDialogDetailedView, [this] { print(false); }},
        {"Command5", ">Empresa", QStyle::SP_DirHomeIcon, [this] { ui::openScreen(QStringLiteral("SALAEM"), true, this); }},
        {"Command6", ">Volta", QStyle::SP_DialogCloseButton, [this] { close(); }},
    };
    for (const Cmd& c : commands) {
        // The menu shows the word with its leading mark, the button without it: ">Grava" becomes
        // "Grava".
        const QString word = QString::fromUtf8(c.word);
        QPushButton* b = m_cmd.button(QString::fromLatin1(c.name), word.mid(1), c.run);
        b->setIcon(style()->standardIcon(c.icon));
        QAction* a = menu->addAction(word);
        // Menu actions get a name of their own, such as Command1Menu, so they do not share the
        // button's.
        a->setObjectName(QString::fromLatin1(c.name) + QStringLiteral("Menu"));
        m_cmd.wire(a, c.run);
    }
    bar->addStretch(1);
    outer->addLayout(bar);

    auto* g = new QGridLayout;
    outer->addLayout(g);
    // Puts the caption in the given row and the box in the row below, so each block takes two grid
    // rows; that is why the blocks start at rows 0, 2 and 4.
    const auto captioned = [&](int row, int col, const QString& caption, QWidget* w, int span = 1) {
        auto* l = new QLabel(caption);
        l->setBuddy(w);
        g->addWidget(l, row, col, 1, span);
        g->addWidget(w, row + 1, col, 1, span);
    };
    QLineEdit* code = m_f.line(m(1), QStringLiteral("CÓDIGO"));
    // Digits only; the pattern also matches an empty text, so the code can be erased.
    code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), code));
    ui::onLeave(code, [this] { employeeByCode(); });
    m_doc.showOn(this, code);
    captioned(0, 0, QStringLiteral("CÓDIGO:"), code);
    QComboBox* name = m_f.combo(m(2), QStringLiteral("NOME DO FUNCIONÁRIO"));
    ui::onLeave(name, [this] { employeeByName(); });
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(name, 1);
    QToolButton* registry = smallButton(this, QStringLiteral("Command7"), QStringLiteral("Cadastro de funcionários"));
    m_cmd.wire(registry, [this] { ui::openScreen(QStringLiteral("SALACAD"), true, this); });
    nameRow->addWidget(registry);
    g->addWidget(new QLabel(QStringLiteral("NOME DO FUNCIONÁRIO:")), 0, 1, 1, 3);
    g->addLayout(nameRow, 1, 1, 1, 3);
    captioned(0, 4, QStringLiteral("FUNÇÃO:"), m_f.line(m(3), QStringLiteral("FUNÇÃO")), 2);
    const QStringList heads{QStringLiteral("CBO:"), QStringLiteral("EMP:"), QStringLiteral("LOCAL:"),
                            QStringLiteral("DEPTO.:"), QStringLiteral("SETOR:"), QStringLiteral("SEÇÃO:")};
    // Makes M4 to M9. The field's caption is the heading without its colon, so "CBO:" gives "CBO".
    for (int i = 0; i < 6; ++i) captioned(2, i, heads[i], m_f.line(m(4 + i), heads[i].chopped(1)));

    captioned(4, 0, QStringLiteral("CÓD.:"), m_f.line(m(10), QStringLiteral("CÓD.")));
    QComboBox* description = m_f.combo(m(11), QStringLiteral("DESCRIÇÃO"));
    auto* descriptionRow = new QHBoxLayout;
    descriptionRow->addWidget(description, 1);
    QToolButton* editor = smallButton(this, QStringLiteral("Command8"), QStringLiteral("Cadastro de descrições"));
    m_cmd.wire(editor, [this] { editDescriptions(); });
    descriptionRow->addWidget(editor);
    g->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO:")), 4, 1, 1, 2);
    g->addLayout(descriptionRow, 5, 1, 1, 2);
    captioned(4, 3, QStringLiteral("REF.:"), m_f.line(m(12), QStringLiteral("REF.")));
    captioned(4, 4, QStringLiteral("VENCIMENTOS:"), m_f.decimal(m(13), QStringLiteral("VENCIMENTOS")));
    QLineEdit* deduction = m_f.decimal(m(14), QStringLiteral("DESCONTOS"));
    captioned(4, 5, QStringLiteral("DESCONTOS:"), deduction);
    // M14 is the last box of an entry line, so leaving it is what adds the line to the grid.
    ui::onLeave(deduction, [this] { addLineLeft(); });

    m_grid = ui::listGrid(this, QStringLiteral("Grid1"),
                          {QStringLiteral("CÓD"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("REF."),
                           QStringLiteral("VENCIMENTOS"), QStringLiteral("DESCONTOS")});
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { m_cmd.run([this, row] { removeLine(row); }); });
    outer->addWidget(m_grid, 1);

    auto* bottom = new QGridLayout;
    outer->addLayout(bottom);
    // A1 to A3 start with the stored company lines but can be changed for this receipt; save takes
    // them from here.
    for (int i = 0; i < 3; ++i) bottom->addWidget(m_f.line(QStringLiteral("A%1").arg(i + 1), QStringLiteral("EMPRESA")), i, 0);
    bottom->setColumnStretch(0, 3);
    const QStringList totals{QStringLiteral("TL.VENCIMENTOS:"), QStringLiteral("TL.DESCONTOS:"), QStringLiteral("VLR.LÍQUIDO:")};
    for (int i = 0; i < 3; ++i) {
        bottom->addWidget(new QLabel(totals[i]), i, 1, Qt::AlignRight);
        // M15 to M17, in the order in which setTotals fills them: earnings, deductions, net.
        bottom->addWidget(m_f.decimal(m(15 + i), totals[i].chopped(1)), i, 2);
    }
    QPushButton* voucher = new QPushButton(QStringLiteral("&Vale"), this);
    voucher->setObjectName(QStringLiteral("Command9"));
    m_cmd.wire(voucher, [this] { print(true); });
    bottom->addWidget(voucher, 2, 3);
    auto* bases = new QGridLayout;
    outer->addLayout(bases);
    const QStringList baseCaptions{QStringLiteral("SALÁRIO BASE:"), QStringLiteral("SALÁRIO INSS:"), QStringLiteral("SALÁRIO FGTS:"),
                                   QStringLiteral("FGTS MÊS:"), QStringLiteral("BASE IRRF:"), QStringLiteral("FAIXA IRRF:")};
    for (int i = 0; i < 6; ++i) {
        bases->addWidget(new QLabel(baseCaptions[i]), 0, i);
        // M18 to M23. fillEmployee sets the first five from the salary; M23 is left to the user.
        bases->addWidget(m_f.decimal(m(18 + i), baseCaptions[i].chopped(1)), 1, i);
    }

    ui::installFieldBehaviour(this);
    // Enter walks M1 to M14 only; the totals and salary bases are not part of the walk.
    QList<QWidget*> order;
    for (int i = 1; i <= 14; ++i) order << m_f.widget(m(i));
    ui::setEnterOrder(this, order);

    // Opening: the descriptions, the company lines and the employees are read once.
    fillDescriptions();
    const auto company = companyLines();
    if (ui::said(company, windowTitle()))
        for (int i = 0; i < 3; ++i) m_f.setText(QStringLiteral("A%1").arg(i + 1), company->value(i));
    // The amounts start at zero so that the first line added finds numbers in the total boxes.
    for (int i = 13; i <= 23; ++i) m_f.setText(m(i), QStringLiteral("0,00"));
    const auto employees = registries::readEmployeeList(registries::EmployeeOrder::ByName);
    if (ui::said(employees, windowTitle()))
        for (const registries::EmployeeRow& e : *employees) name->addItem(e.name);
    // Adding names to the empty box selects the first one; cleared, so no employee appears chosen
    // at opening.
    name->setEditText(QString());
    resize(1000, 640);
    ui::centreOnShow(this);
}

// Reloads the list of M11, at opening and after the list was edited, without losing what the user
// has typed there.
void salario::fillDescriptions()
{
    QComboBox* box = m_f.comboBox(m(11));
    const QString typed = box->currentText();
    QString error;
    const QStringList entries = lists::entries(kPayrollDescriptions, &error);
    // Checked before the box is cleared, so a failed read leaves the old choices usable.
    if (!error.isEmpty()) {
        ui::readFailed(error, windowTitle());
        return;
    }
    box->clear();
    box->addItems(entries);
    // Clearing and refilling the box changes its text to the first entry, so the typed text is put
    // back last.
    box->setEditText(typed);
}

void salario::editDescriptions()
{
    const ui::ListEdit r = ui::editListEntry(kPayrollDescriptions, m_f.text(m(11)), false, kDescriptionWording);
    // Only these two outcomes lead to a reload here; after the others the box stays as it is.
    if (r == ui::ListEdit::Added || r == ui::ListEdit::Deleted) fillDescriptions();
}

// Copies a registry record into the form. withCode tells which box the user did not fill: true
// sets the code after a search by name, false sets the name after a search by code.
void salario::fillEmployee(const QMap<QString, QString>& record, bool withCode)
{
    if (withCode) m_f.setText(m(1), record.value(QStringLiteral("X1")));
    else m_f.setText(m(2), record.value(QStringLiteral("X2")));
    // CBO and SEÇÃO belong to the receipt: the record's X4 and X9 are the status and the commission.
    for (int i : {3, 5, 6, 7, 8}) m_f.setText(m(i), record.value(QStringLiteral("X%1").arg(i)));
    // A salary that is missing or cannot be read counts as zero, so the bases of the previous
    // employee do not stay on the form.
    const SalaryBases b = basesOf(Money::parse(record.value(QStringLiteral("X11"))).value_or(Money()));
    // Four boxes start from the same salary figure; only M21 takes the separately computed monthly
    // value.
    for (int i : {18, 19, 20, 22}) m_f.setMoney(m(i), b.salary);
    m_f.setMoney(m(21), b.fgtsMonth);
}

// Loads the employee and the stored receipt for the code in M1. employeeByName does the same from
// M2; each records both code and name, so moving on to the other box does not start a second read.
void salario::employeeByCode()
{
    // Normalised and written back before the comparison, so another spelling of the same code is
    // recognised as the employee already shown.
    const QString code = registries::employeeCodeText(m_f.text(m(1)));
    m_f.setText(m(1), code);
    // Going on with the same code would refill the grid from storage and lose lines not yet saved.
    if (code.isEmpty() || code == m_chosenCode) return;
    const auto e = registries::readEmployee(code);
    // On failure m_chosenCode stays unchanged, so leaving the box again repeats the read.
    if (!ui::said(e, windowTitle())) return;
    if (e.value) fillEmployee(e.value->record, false);
    showReceipt(readPayrollReceipt(code), code);
    m_chosenCode = code;
    // Taken after fillEmployee, which may just have written the name.
    m_chosenName = m_f.text(m(2));
}

void salario::employeeByName()
{
    const QString name = m_f.text(m(2));
    if (name.trimmed().isEmpty() || name == m_chosenName) return;
    const auto e = registries::readEmployeeByName(name);
    if (!ui::said(e, windowTitle())) return;
    if (e.value) fillEmployee(e.value->record, true);
    // Must follow fillEmployee, which puts the found employee's code into M1; read earlier, it
    // would be the code of the employee shown before.
    const QString code = m_f.text(m(1));
    showReceipt(readPayrollReceiptByName(name, code), code);
    m_chosenName = name;
    m_chosenCode = code;
}

// Replaces the lines, totals, M4 and M9 by those of the receipt read. The old lines and document
// are dropped first, so a receipt of one employee never stays under another.
void salario::showReceipt(const db::Read<std::optional<StoredReceipt>>& r, const QString& key)
{
    m_grid->setRowCount(0);
    m_doc.clear();
    if (!ui::said(r, windowTitle())) return;
    // No stored receipt is a normal case: the employee gets an empty one. The salary bases just
    // set from the registry are kept.
    if (!r.value) {
        setTotals({});
        m_f.setText(m(4), QString());
        m_f.setText(m(9), QString());
        return;
    }
    for (const PayrollLine& l : r.value->lines) appendLine(l);
    // The totals are taken as stored, not added up again from the lines.
    setTotals(r.value->totals);
    m_f.setText(m(4), r.value->cbo);
    m_f.setText(m(9), r.value->section);
    m_doc.loaded(r.value->snapshot, QStringLiteral("recibo de ") + key);
}

// Adds one row and leaves the totals alone, because showReceipt sets them once for the whole
// receipt while addLineLeft adjusts them for each line.
void salario::appendLine(const PayrollLine& l)
{
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    const QStringList cells{l.code, l.description, l.reference, l.earning.toString(), l.deduction.toString()};
    for (int c = 0; c < 5; ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        if (c >= 3) {
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The amount is kept as a Money value beside its text, so lines() gets it back without
            // parsing what is displayed.
            item->setData(Qt::UserRole, QVariant::fromValue(c == 3 ? l.earning : l.deduction));
        }
        m_grid->setItem(row, c, item);
    }
}

// Rebuilds the lines from the grid, in row order. Text comes from the cells and amounts from the
// values appendLine stored; a missing cell gives an empty text or zero.
QList<PayrollLine> salario::lines() const
{
    QList<PayrollLine> out;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const auto text = [&](int c) { return m_grid->item(r, c) ? m_grid->item(r, c)->text() : QString(); };
        const auto amount = [&](int c) { return m_grid->item(r, c) ? m_grid->item(r, c)->data(Qt::UserRole).value<Money>() : Money(); };
        out << PayrollLine{text(0), text(1), text(2), amount(3), amount(4)};
    }
    return out;
}

void salario::setTotals(const PayrollTotals& t)
{
    m_f.setMoney(m(15), t.earnings);
    m_f.setMoney(m(16), t.deductions);
    m_f.setMoney(m(17), t.net);
}

// Turns the entry boxes into a grid line when M14 is left. Without a code in M10 nothing is added
// and the focus just returns to M10, so passing through the empty boxes does no harm to the
// receipt.
void salario::addLineLeft()
{
    if (!m_f.text(m(10)).trimmed().isEmpty()) {
        // One Reading collects the outcome of all four amounts, so the grid and totals are touched
        // only when every one of them could be read.
        ui::Reading read;
        const Money earning = m_f.money(read, m(13));
        const Money deduction = m_f.money(read, m(14));
        const Money earnings = m_f.money(read, m(15));
        const Money deductions = m_f.money(read, m(16));
        if (!read) {
            // Keeps the user in the box; the focus must not jump to M10 while an amount is still
            // unreadable.
            ui::refuseLeaving();
            return;
        }
        const PayrollLine line{m_f.text(m(10)), m_f.text(m(11)), m_f.text(m(12)), earning, deduction};
        appendLine(line);
        // The net is derived from the two totals and not read from M17. With earnings of 1.000,00
        // and deductions of 100,00, addLine starts from a net of 900,00.
        setTotals(addLine({earnings, deductions, earnings - deductions}, line));
        for (int i : {10, 11, 12}) m_f.setText(m(i), QString());
        m_f.setText(m(13), QStringLiteral("0,00"));
        m_f.setText(m(14), QStringLiteral("0,00"));
    }
    // Leaving DESCONTOS always comes back to CÓD. for the next line.
    m_f.widget(m(10))->setFocus();
}

// Takes a double-clicked line out of the grid and its amounts out of the totals. If a total cannot
// be read the line stays, so grid and totals change together.
void salario::removeLine(int row)
{
    if (row < 0 || row >= m_grid->rowCount()) return;
    ui::Reading read;
    const Money earnings = m_f.money(read, m(15));
    const Money deductions = m_f.money(read, m(16));
    if (!read) return;
    // The line is fetched before the row goes, since afterwards the same index would mean the next
    // line. The documents:: prefix is needed because this method hides the free function of the
    // same name.
    setTotals(documents::removeLine({earnings, deductions, earnings - deductions}, lines().at(row)));
    m_grid->removeRow(row);
}

// Empties the receipt but keeps the company lines A1 to A3, which serve the next one too.
void salario::limpa()
{
    for (int i = 13; i <= 23; ++i) m_f.setText(m(i), QStringLiteral("0,00"));
    m_grid->setRowCount(0);
    for (int i = 1; i <= 12; ++i) m_f.setText(m(i), QString());
    m_doc.clear();
    // Both memories are cleared, otherwise entering the same employee again would count as already
    // shown and load nothing.
    m_chosenCode.clear();
    m_chosenName.clear();
    m_f.widget(m(1))->setFocus();
}

// Stores the receipt from the boxes and the grid. A line still in M10 to M14 is not part of it
// until leaving M14 has moved it to the grid.
void salario::save()
{
    // A receipt needs at least one line; this is checked before the code.
    if (m_grid->rowCount() == 0) {
        ui::prompter().message(kNoReceiptLine);
        return;
    }
    const QString code = m_f.text(m(1)).trimmed();
    if (code.isEmpty()) {
        ui::prompter().message(kFillReceiptFirst);
        m_f.widget(m(1))->setFocus();
        return;
    }
    PayrollReceipt receipt;
    ui::Reading read;
    // M15 to M23 are all read before the check, so nothing is stored when one of them holds no
    // valid amount.
    for (int i = 15; i <= 23; ++i) receipt.amounts[m(i)] = m_f.money(read, m(i));
    if (!read) return;
    for (int i = 1; i <= 9; ++i) receipt.header[m(i)] = m_f.text(m(i));
    receipt.lines = lines();
    for (int i = 1; i <= 3; ++i) receipt.company << m_f.text(QStringLiteral("A%1").arg(i));
    const db::Snapshot* loaded = m_doc.has() && m_doc.key() == code ? m_doc.snapshot() : nullptr;
    // The callback passes on the overwrite flag that saveChecked gives it. Any outcome but success
    // ends here, with the form unchanged.
    if (!ui::saveChecked([&](bool overwrite) { return savePayrollReceipt(receipt, loaded, overwrite); }, windowTitle())) return;
    // Read back so that the document held is the one now stored; when that fails, it is cleared
    // instead of keeping the earlier snapshot.
    const auto stored = readPayrollReceipt(code);
    if (stored.ok() && stored.value) m_doc.loaded(stored.value->snapshot, QStringLiteral("recibo de ") + code);
    else m_doc.clear();
    ui::prompter().message(QStringLiteral("Recibo confirmado com sucesso."));
}

void salario::remove()
{
    if (ui::prompter().yesNo(QStringLiteral("Deseja realmente apagar este RECIBO?"), windowTitle()) != ui::Answer::Yes) return;
    const QString code = m_f.text(m(1)).trimmed();
    if (m_doc.has() && m_doc.key() == code) {
        int deleted = 0;
        if (!ui::actChecked([&] { return deletePayrollReceipt(*m_doc.snapshot(), &deleted); }, windowTitle())) return;
        if (deleted > 0) ui::prompter().message(QStringLiteral("Exclusão realizada com sucesso."));
    }
    limpa();
}

// Previews the stored rows of the employee in M1. The voucher uses the same table and filter as
// the full receipt and differs only in its layout, sala1 instead of sala.
void salario::print(bool voucher)
{
    report::choosePagePrinter();
    report::Request r;
    r.layout = voucher ? QStringLiteral("sala1") : QStringLiteral("sala");
    r.file = kPayrollFile;
    r.table = QStringLiteral("sala");
    // The stored rows of the employee chosen: a receipt prints as last saved.
    r.formula = report::equalityFormula(QStringLiteral("sala"), QStringLiteral("m1"), m_f.text(m(1)).trimmed());
    r.output = report::Output::Preview;
    r.title = windowTitle();
    // Run directly instead of through previewPaper, so the failure message is shown here.
    const db::Result done = report::run(r);
    if (!done.ok) ui::prompter().message(done.message, ui::Icon::Critical);
}

SALAEM::SALAEM(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Cadastro da Empresa - > Recibo de Pagamento"));
    auto* lay = new QVBoxLayout(this);
    for (int i = 1; i <= 3; ++i) {
        QLineEdit* line = m_f.line(QStringLiteral("A%1").arg(i), QStringLiteral("LINHA %1").arg(i));
        line->setMinimumWidth(520);
        lay->addWidget(line);
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* confirm = new QPushButton(QStringLiteral("&CONFIRMA"), this);
    confirm->setObjectName(QStringLiteral("Command1"));
    auto* back = new QPushButton(QStringLiteral("&VOLTA"), this);
    back->setObjectName(QStringLiteral("Command2"));
    row->addWidget(confirm);
    row->addWidget(back);
    lay->addLayout(row);
    ui::commandsOf(this).wire(confirm, [this] { this->confirm(); });
    ui::commandsOf(this).wire(back, [this] { close(); });
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    const auto lines = companyLines();
    // m_lines takes note of this read, and confirm asks it before storing. The boxes are filled
    // only when it accepts the result.
    if (m_lines.read(lines, windowTitle()))
        for (int i = 0; i < 3; ++i) m_f.setText(QStringLiteral("A%1").arg(i + 1), lines->value(i));
    ui::centreOnShow(this);
}

// Stores the three lines together and closes the form. When storing is not allowed or fails, the
// form stays open with the typed text. A salario form already open keeps the lines it read when it
// was opened.
void SALAEM::confirm()
{
    if (!m_lines.mayStore(windowTitle())) return;
    const db::Result r = saveCompanyLines({m_f.text(QStringLiteral("A1")), m_f.text(QStringLiteral("A2")), m_f.text(QStringLiteral("A3"))});
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical);
        return;
    }
    ui::prompter().message(QStringLiteral("Operação confirmada"));
    // Comes after the store has succeeded and before close, as the counterpart of holdDocument in
    // the constructor.
    ui::settle(this);
    close();
}

} // namespace documents
