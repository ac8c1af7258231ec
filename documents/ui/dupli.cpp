/*
 * Builds the trade bill window and the search window that feeds it, and moves bill data between
 * their named fields and the store. A bill reaches the screen through load(), and its snapshot is
 * kept in m_doc under the number it was read with. save() and remove() compare that number with
 * the one now in A1 before they use the snapshot, so a snapshot is not applied to another bill.
 * The search window holds no bill; it hands a number back through the callback given to its
 * constructor and closes. Printing works from the stored bill, not from the fields.
 */
#include "documents/ui/dupli.h"
#include "common/dates.h"

#include "common/format.h"
#include "common/report/report.h"
#include "common/ui/screens.h"
#include "documents/core/paperwords.h"
#include "documents/core/papers.h"
#include "documents/core/tradebill.h"
#include "documents/ui/paperwidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace documents {

namespace {

const QString kDeleteFirst = QStringLiteral("Realize a consulta, para depois apagar.");

// Each caption and field pair takes two grid columns: the caption goes to col, the field to col +
// 1. The span counts field columns only, so a pair at column 0 with span 3 has its caption in
// column 0 and its field over columns 1 to 3.
void cell(QGridLayout* g, int row, int col, QWidget* owner, const QString& caption, QWidget* field, int span = 1)
{
    g->addWidget(new QLabel(caption, owner), row, col);
    g->addWidget(field, row, col + 1, 1, span);
}

} // namespace

DUPLI::DUPLI(QWidget* parent) : QWidget(parent, Qt::Window)
{
    QVBoxLayout* outer = paperFrame(this, m_cmd, QStringLiteral("Duplicata"),
                                    {{QStringLiteral("Grava"), [this] { save(); }},
                                     {QStringLiteral("Novo"), [this] { novo(); }},
                                     {QStringLiteral("Apaga"), [this] { remove(); }},
                                     {QStringLiteral("Imprime"), [this] { print(); }},
                                     {QStringLiteral("Pesquisa"), [this] { search(); }},
                                     {QStringLiteral("Volta"), [this] { close(); }}});

    auto* g = new QGridLayout;
    outer->addLayout(g);
    QLineEdit* a1 = m_f.line(QStringLiteral("A1"), QStringLiteral("DUPLICATA Nº"));
    auto* loadButton = new QPushButton(QStringLiteral("..."), this);
    loadButton->setObjectName(QStringLiteral("Command7"));
    loadButton->setToolTip(QStringLiteral("Carrega a duplicata deste número"));
    loadButton->setFocusPolicy(Qt::NoFocus);
    loadButton->setAutoDefault(false);
    loadButton->setMaximumWidth(30);
    // This button and the showOn() callback further down run the same load(), so both ways of
    // bringing up a bill leave m_doc in the same state.
    m_cmd.wire(loadButton, [this] { load(); });
    QLineEdit* a2 = m_f.decimal(QStringLiteral("A2"), QStringLiteral("FATURA VALOR"));
    ui::setEmptyText(a2, QString());
    ui::setNegativeInParentheses(a2);
    QLineEdit* a3 = m_f.line(QStringLiteral("A3"), QStringLiteral("FATURA Nº"));
    QLineEdit* a4 = m_f.decimal(QStringLiteral("A4"), QStringLiteral("DUPLICATA VALOR"));
    ui::setNegativeInParentheses(a4);
    QLineEdit* a5 = m_f.period(QStringLiteral("A5"), QStringLiteral("VENCIMENTO"));
    QLineEdit* a6 = m_f.line(QStringLiteral("A6"), QStringLiteral("DESCONTO DE"));
    QLineEdit* a7 = m_f.line(QStringLiteral("A7"), QStringLiteral("ATÉ"));
    QLineEdit* a8 = m_f.line(QStringLiteral("A8"), QStringLiteral("CONDIÇÕES ESPECIAIS"));
    QComboBox* a9 = m_f.combo(QStringLiteral("A9"), QStringLiteral("NOME DO SACADO"));
    customerNameBox(a9);
    QLineEdit* a10 = m_f.line(QStringLiteral("A10"), QStringLiteral("ENDEREÇO"));
    QLineEdit* a11 = m_f.line(QStringLiteral("A11"), QStringLiteral("MUNICÍPIO"));
    QLineEdit* a12 = m_f.line(QStringLiteral("A12"), QStringLiteral("CEP"));
    ui::cepBox(a12);
    QLineEdit* a13 = m_f.line(QStringLiteral("A13"), QStringLiteral("PRAÇA DE PGTO."));
    QLineEdit* a14 = m_f.line(QStringLiteral("A14"), QStringLiteral("CNPJ/CPF"));
    QLineEdit* a15 = m_f.line(QStringLiteral("A15"), QStringLiteral("I.E."));
    QLineEdit* a17 = m_f.line(QStringLiteral("A17"), QStringLiteral("FONE"));
    // The words follow the amount; a typed text could disagree with it.
    QLineEdit* a16 = m_f.line(QStringLiteral("A16"), QStringLiteral("VALOR"));
    // Read-only because amountLeft() and save() derive this text from A4.
    a16->setReadOnly(true);
    ui::fitWidthTo(a16, wrappedAmountWords(ui::fullText(a4), WordsWrap::Bill));

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(a1);
    numberRow->addWidget(loadButton);
    g->addWidget(new QLabel(QStringLiteral("DUPLICATA Nº:"), this), 0, 0);
    g->addLayout(numberRow, 0, 1);
    cell(g, 0, 2, this, QStringLiteral("FATURA Nº:"), a3);
    cell(g, 1, 0, this, QStringLiteral("FATURA VALOR:"), a2);
    cell(g, 1, 2, this, QStringLiteral("DUPLICATA VALOR:"), a4);
    cell(g, 2, 0, this, QStringLiteral("VENCIMENTO:"), a5);
    cell(g, 2, 2, this, QStringLiteral("DESCONTO DE:"), a6);
    cell(g, 3, 0, this, QStringLiteral("ATÉ:"), a7);
    cell(g, 3, 2, this, QStringLiteral("CONDIÇÕES ESPECIAIS:"), a8);
    cell(g, 4, 0, this, QStringLiteral("NOME DO SACADO:"), a9, 3);
    cell(g, 5, 0, this, QStringLiteral("ENDEREÇO:"), a10, 3);
    cell(g, 6, 0, this, QStringLiteral("MUNICÍPIO:"), a11);
    cell(g, 6, 2, this, QStringLiteral("CEP:"), a12);
    cell(g, 7, 0, this, QStringLiteral("PRAÇA DE PGTO.:"), a13);
    cell(g, 7, 2, this, QStringLiteral("FONE:"), a17);
    cell(g, 8, 0, this, QStringLiteral("CNPJ/CPF:"), a14);
    cell(g, 8, 2, this, QStringLiteral("I.E.:"), a15);
    cell(g, 9, 0, this, QStringLiteral("VALOR:"), a16, 3);
    g->setColumnMinimumWidth(1, 220);
    g->setColumnMinimumWidth(3, 220);
    outer->addStretch(1);

    // These handlers are attached after the fields have been created, since each one writes to
    // other fields: the customer fills its address data, the amount fills the words in A16.
    ui::onLeave(a9, [this] { customerLeft(); });
    ui::onLeave(a14, [this, a14] { a14->setText(billTaxNumber(a14->text())); });
    ui::onLeave(a4, [this] { amountLeft(); });
    m_doc.showOn(this, m_f.widget(QStringLiteral("A1")), [this] { load(); });
    ui::installFieldBehaviour(this);
    // Enter reads the form as it stands, row by row, left to right.
    ui::setEnterOrder(this, {a1, a3, a2, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a17, a14, a15});

    // Opening: the issuer as the company record is now, the amount at zero.
    QString error;
    // The issuer is read once for the life of the window and save() copies it into each bill. A
    // change to the company record while the window is open is not picked up here.
    m_issuer = billIssuer(&error);
    if (!error.isEmpty()) ui::readFailed(error, windowTitle());
    m_f.setText(QStringLiteral("A4"), QStringLiteral("0,00"));
    ui::centreOnShow(this);
}

// Fills the customer's data from the name in A9. An empty result has two meanings: with an error
// text the read failed and the user is told; without one there is no such customer, and what was
// typed stays.
void DUPLI::customerLeft()
{
    const QString name = m_f.text(QStringLiteral("A9"));
    if (name.isEmpty()) return;
    QString error;
    const auto fill = billCustomerFill(name, &error);
    if (!fill) {
        if (!error.isEmpty()) ui::readFailed(error, windowTitle());
        return;
    }
    m_f.setTexts(*fill);
}

// Rebuilds the words in A16 from A4. An amount that does not read empties the words, so words of
// an earlier amount do not stay beside it.
void DUPLI::amountLeft()
{
    const auto amount = m_f.money(QStringLiteral("A4"));
    m_f.setText(QStringLiteral("A16"), amount ? wrappedAmountWords(*amount, WordsWrap::Bill) : QString());
}

// Checks the number, the customer and the amount in that order, stopping at the first that fails
// with the focus put on its field. Then it gathers the bill, stores it and reads it back for a
// fresh snapshot. Nothing is stored until every check has passed.
void DUPLI::save()
{
    const QString number = m_f.text(QStringLiteral("A1"));
    if (number.isEmpty()) {
        ui::prompter().message(QStringLiteral("Duplicata número não pode ficar em branco."), ui::Icon::Information, windowTitle());
        m_f.widget(QStringLiteral("A1"))->setFocus();
        return;
    }
    if (m_f.text(QStringLiteral("A9")).isEmpty()) {
        ui::prompter().message(QStringLiteral("Nome do sacado não pode ficar em branco."), ui::Icon::Information, windowTitle());
        m_f.widget(QStringLiteral("A9"))->setFocus();
        return;
    }
    // The words are built again from the amount saved, whoever filled the field.
    const auto amount = m_f.money(QStringLiteral("A4"));
    // An amount can read as a number and still have no words; both cases are refused, since the
    // bill carries its amount in words too.
    if (!amount || wrappedAmountWords(*amount, WordsWrap::Bill).isEmpty()) {
        ui::prompter().message(kBillAmountInvalid, ui::Icon::Warning, windowTitle());
        m_f.widget(QStringLiteral("A4"))->setFocus();
        return;
    }
    ui::Reading r;
    Bill bill;
    // A2 may be blank: the read is skipped and bill.invoice keeps its initial state. A2 is the one
    // field read through r, so the test below concerns a filled A2 that does not read.
    if (!m_f.text(QStringLiteral("A2")).isEmpty()) bill.invoice = m_f.money(r, QStringLiteral("A2"));
    if (!r) return;
    bill.number = number;
    bill.amount = *amount;
    // A due date never given (the screen opened or cleared, the box passed by) is read as leaving
    // the box reads it: today, shown before it is stored.
    if (!std::as_const(m_f).date(QStringLiteral("A5")).isValid()) m_f.setDate(QStringLiteral("A5"), dates::currentDate());
    bill.due = std::as_const(m_f).date(QStringLiteral("A5"));
    for (const QString& c : billTextColumns()) bill.texts[c] = m_f.text(c);
    bill.issuer = m_issuer;
    // The snapshot goes along only if it belongs to the number being saved. If bill 10 was loaded
    // and A1 now says 11, the keys differ and a null pointer is passed, so 11 is not compared with
    // the data of 10.
    const db::Snapshot* loaded = m_doc.has() && m_doc.key() == number ? m_doc.snapshot() : nullptr;
    // The lambda takes the overwrite decision from saveChecked(), so the bill is captured by
    // reference and must stay unchanged until this returns. A false result ends the save with the
    // fields still as typed.
    if (!ui::saveChecked([&](bool overwrite) { return saveBill(bill, loaded, overwrite); }, windowTitle())) return;
    m_f.setText(QStringLiteral("A16"), wrappedAmountWords(bill.amount, WordsWrap::Bill));
    // The snapshot held before the save no longer matches the stored bill, so it is read again. If
    // that read gives nothing, m_doc is cleared, and remove() will ask for the bill to be loaded
    // first.
    const auto stored = readBill(number);
    if (stored.ok() && stored.value) m_doc.loaded(stored.value->snapshot, number);
    else m_doc.clear();
    ui::prompter().message(QStringLiteral("Operação realizada com sucesso."), ui::Icon::Information, windowTitle());
}

// Reads the bill numbered in A1 into the fields. A blank number, a failed read or an unknown
// number returns before any field or m_doc is touched, so the bill already shown stays with its
// own snapshot.
void DUPLI::load()
{
    const QString number = m_f.text(QStringLiteral("A1"));
    if (number.isEmpty()) return;
    const auto r = readBill(number);
    if (!ui::said(r, windowTitle())) return;
    if (!r.value) return;
    m_f.setTexts(r.value->fields);
    // The amounts arrive as plain texts; setting them again as money gives them the field's own
    // form. A blank one is left blank rather than turned into zero.
    for (const QString name : {QStringLiteral("A2"), QStringLiteral("A4")})
        if (const auto m = m_f.money(name); m && !m_f.text(name).isEmpty()) m_f.setMoney(name, *m);
    m_doc.loaded(r.value->snapshot, number);
}

// Empties the form for another bill. A4 is taken out of the cleared names because it starts at
// 0,00, not blank. Clearing m_doc matters as much as clearing the fields: without it the old
// snapshot would still count as loaded.
void DUPLI::novo()
{
    QStringList names = m_f.names();
    names.removeAll(QStringLiteral("A4"));
    m_f.clear(names);
    m_f.setText(QStringLiteral("A4"), QStringLiteral("0,00"));
    m_doc.clear();
    m_f.widget(QStringLiteral("A1"))->setFocus();
}

void DUPLI::remove()
{
    // Only the bill on the screen, under the number it was loaded or saved with.
    if (!m_doc.has() || m_doc.key() != m_f.text(QStringLiteral("A1"))) {
        ui::prompter().message(kDeleteFirst, ui::Icon::Information, windowTitle());
        return;
    }
    // Any answer other than Yes keeps the bill.
    if (ui::prompter().yesNo(QStringLiteral("Deseja realmente apagar este registro?"), windowTitle()) != ui::Answer::Yes)
        return;
    // The check above guarantees a loaded document, which is what allows the snapshot to be
    // dereferenced here. The form is emptied only once the deletion has succeeded.
    if (!ui::actChecked([&] { return deleteBill(*m_doc.snapshot()); }, windowTitle())) return;
    novo();
}

void DUPLI::print()
{
    // The bill stored under the number shown; what the screen holds stays as it is.
    const QString number = m_f.text(QStringLiteral("A1"));
    if (number.isEmpty()) {
        ui::prompter().message(QStringLiteral("Duplicata número não pode ficar em branco."), ui::Icon::Information, windowTitle());
        m_f.widget(QStringLiteral("A1"))->setFocus();
        return;
    }
    // Unsaved edits do not reach the paper, so the bill must exist in the store under this number
    // before a printer is chosen.
    if (!ui::storedToPrint(readBill(number), number, windowTitle())) return;
    report::choosePagePrinter();
    previewPaper(QStringLiteral("DP"), kBillFile, kBillTable, report::equalityFormula(kBillTable, QStringLiteral("CODIGO"), number),
                 windowTitle());
}

void DUPLI::search()
{
    // Closes with this screen.
    auto* b = new BUDP([this](const QString& n) { takeNumber(n); }, this);
    // The search window is a child of this one, so the captured pointer stays valid for as long as
    // the search can call it.
    ui::showScreen(b, false);
}

// Puts the chosen number in A1 and returns the focus there. It does not read the bill itself;
// load() does that.
void DUPLI::takeNumber(const QString& number)
{
    m_f.setText(QStringLiteral("A1"), number);
    activateWindow();
    m_f.widget(QStringLiteral("A1"))->setFocus();
}

// ---------------------------------------------------------------- BUDP

BUDP::BUDP(std::function<void(const QString&)> pick, QWidget* parent)
    : QWidget(parent, Qt::Window), m_pick(std::move(pick))
{
    setWindowTitle(QStringLiteral("Busca Duplicatas"));
    // The window is deleted once closed, so search() creates a new one each time.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* outer = new QVBoxLayout(this);
    searchHead(this, m_f, outer, QStringLiteral("DATA INICIAL:"), QStringLiteral("A9"), [this] { list(); });
    m_grid = ui::listGrid(this, QStringLiteral("Grid1"),
                          {QStringLiteral("VENCIMENTO"), QStringLiteral("SACADO"), QStringLiteral("VALOR"), QStringLiteral("NÚMERO")});
    m_grid->setMinimumSize(640, 320);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    outer->addWidget(m_grid, 1);
    outer->addWidget(hintLabel(this, "Para consultar, de um duplo clique sobre a mesma."));
    searchButtons(this, m_cmd, outer, [this] { report(); });
    // A single click takes the bill's number; the header row is no bill.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) {
        QTableWidgetItem* it = m_grid->item(row, 3);
        if (!it || !m_pick) return;
        // The number is copied out before close(), because the cell belongs to the grid. Qt defers
        // the deletion asked for by WA_DeleteOnClose to the event loop, so m_pick still exists on
        // the next line.
        const QString number = it->text();
        close();
        m_pick(number);
    });
    ui::installFieldBehaviour(this);
    // Both ends of the period start at today, so an untouched search covers a single day.
    m_f.setDate(QStringLiteral("A2"), dates::currentDate());
    m_f.setDate(QStringLiteral("A3"), dates::currentDate());
    ui::centreOnShow(this);
}

// Lists the bills of the period A2 to A3, with the customer text of A9. The grid is emptied before
// the read, so a failed read leaves no rows of an earlier search behind.
void BUDP::list()
{
    m_grid->setRowCount(0);
    const ui::FieldSet& f = m_f;
    const auto rows = listBills(f.date(QStringLiteral("A2")), f.date(QStringLiteral("A3")), f.text(QStringLiteral("A9")));
    if (!ui::said(rows, windowTitle())) return;
    QList<QStringList> cells;
    // The order of the cells must follow the grid's headers. The number has to stay in column 3,
    // where the click handler looks for it.
    for (const BillRow& b : *rows)
        cells << QStringList{b.due.toString(QStringLiteral("dd/MM/yyyy")), b.customer,
                             fmt::number(b.amount, QStringLiteral("###,###.00")), b.number};
    fillGrid(m_grid, cells, 2);
}

// Previews the bills whose column A5 falls in the period typed in A2 and A3. The formula is built
// from the boxes as they are now, so list() need not have run before.
void BUDP::report()
{
    const ui::FieldSet& f = m_f;
    previewPaper(QStringLiteral("D"), kBillFile, kBillTable,
                 report::dateRangeFormula(kBillTable, QStringLiteral("A5"), f.date(QStringLiteral("A2")), f.date(QStringLiteral("A3"))),
                 windowTitle());
}

} // namespace documents
