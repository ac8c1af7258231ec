/*
 * Runs the receipt form and the search dialog that picks a receipt for it. Leaving a box drives
 * most of the form: the number loads a stored receipt, the payer fills in the registry data and
 * the amount produces its words. m_doc holds the snapshot and number of the receipt loaded or
 * stored here, while m_proposal holds a number that is only suggested; saving, deleting and
 * loading all depend on telling the two apart. The dialog lists receipts by period and customer,
 * and a double click hands the number back through a callback, which puts it in the number box.
 */
#include "documents/ui/recibo.h"
#include "common/dates.h"

#include "common/format.h"
#include "common/report/report.h"
#include "common/ui/screens.h"
#include "documents/core/paperwords.h"
#include "documents/core/papers.h"
#include "documents/core/receipt.h"
#include "documents/ui/paperwidgets.h"
#include "registries/core/employees.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace documents {

namespace {

const QString kDeleteFirst = QStringLiteral("Realize a consulta, para depois apagar.");
const QStringList kStates{"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "EX", "GO", "MA", "MG", "MS", "MT",
                          "PA", "PB", "PE", "PI", "PR", "RJ", "RN", "RR", "RS", "SC", "SE", "SP", "TO"};

void say(const QString& text, const QString& title, ui::Icon icon = ui::Icon::Information)
{
    ui::prompter().message(text, icon, title);
}

} // namespace

RECIBO::RECIBO(QWidget* parent) : QWidget(parent, Qt::Window)
{
    QVBoxLayout* outer = paperFrame(this, m_cmd, QStringLiteral("Recibo"),
                                    {{QStringLiteral("Grava"), [this] { save(); }},
                                     {QStringLiteral("Novo"), [this] { novo(); }},
                                     {QStringLiteral("Apaga"), [this] { remove(); }},
                                     {QStringLiteral("Pesquisa"), [this] { search(); }},
                                     {QStringLiteral("Imprime"), [this] { print(); }},
                                     {QStringLiteral("Volta"), [this] { close(); }}});

    auto* g = new QGridLayout;
    outer->addLayout(g);
    QLineEdit* r1 = m_f.line(QStringLiteral("R1"), QStringLiteral("NÚMERO"));
    QLineEdit* r4 = m_f.date(QStringLiteral("R4"), QStringLiteral("DATA"));
    QComboBox* r2 = m_f.combo(QStringLiteral("R2"), QStringLiteral("RECEBEMOS DE"));
    customerNameBox(r2);
    QLineEdit* r3 = m_f.line(QStringLiteral("R3"), QStringLiteral("CNPJ/CPF"));
    QLineEdit* r5 = m_f.line(QStringLiteral("R5"), QStringLiteral("ENDEREÇO"));
    QLineEdit* r6 = m_f.line(QStringLiteral("R6"), QStringLiteral("BAIRRO"));
    QLineEdit* r7 = m_f.line(QStringLiteral("R7"), QStringLiteral("CIDADE"));
    QComboBox* r8 = m_f.combo(QStringLiteral("R8"), QStringLiteral("UF"), true, kStates);
    // A combo box with entries shows its first one, here AC, so the text is emptied to leave no
    // state chosen.
    r8->setEditText(QString());
    ui::comboTypeAhead(r8);
    QLineEdit* r9 = m_f.decimal(QStringLiteral("R9"), QStringLiteral("A IMPORTÂNCIA DE"));
    ui::setEmptyText(r9, QString());
    QLineEdit* r10 = m_f.line(QStringLiteral("R10"), QStringLiteral("VALOR POR EXTENSO"));
    r10->setReadOnly(true);
    // The words of the largest amount the amount box shows are read whole.
    ui::fitWidthTo(r10, wrappedAmountWords(ui::fullText(r9), WordsWrap::Receipt));
    QLineEdit* r12 = m_f.line(QStringLiteral("R12"), QStringLiteral("BANCO / Nº CHEQUE"));
    QComboBox* r13 = m_f.combo(QStringLiteral("R13"), QStringLiteral("RECEBIDO POR"));
    r13->setMinimumContentsLength(30);
    ui::comboTypeAhead(r13);
    // Last on the form: Enter there starts a new line, so it is the last stop of the walk.
    QPlainTextEdit* r11 = m_f.memo(QStringLiteral("R11"), QStringLiteral("REFERENTE"));
    r11->setMaximumHeight(90);

    int row = 0;
    g->addWidget(new QLabel(QStringLiteral("NÚMERO:"), this), row, 0);
    g->addWidget(r1, row, 1);
    g->addWidget(new QLabel(QStringLiteral("DATA:"), this), row, 2);
    g->addWidget(r4, row++, 3);
    g->addWidget(new QLabel(QStringLiteral("RECEBEMOS DE:"), this), row, 0);
    g->addWidget(r2, row++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("CNPJ/CPF:"), this), row, 0);
    g->addWidget(r3, row++, 1);
    g->addWidget(new QLabel(QStringLiteral("ENDEREÇO:"), this), row, 0);
    g->addWidget(r5, row, 1);
    g->addWidget(new QLabel(QStringLiteral("BAIRRO:"), this), row, 2);
    g->addWidget(r6, row++, 3);
    g->addWidget(new QLabel(QStringLiteral("CIDADE:"), this), row, 0);
    g->addWidget(r7, row, 1);
    g->addWidget(new QLabel(QStringLiteral("UF:"), this), row, 2);
    g->addWidget(r8, row++, 3);
    g->addWidget(new QLabel(QStringLiteral("A IMPORTÂNCIA DE:"), this), row, 0);
    g->addWidget(r9, row++, 1);
    g->addWidget(r10, row++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("BANCO / Nº CHEQUE"), this), row, 0);
    g->addWidget(r12, row++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("RECEBIDO POR:"), this), row, 0);
    g->addWidget(r13, row++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("REFERENTE:"), this), row, 0, Qt::AlignTop);
    g->addWidget(r11, row++, 1, 1, 3);
    g->setColumnMinimumWidth(1, 240);
    g->setColumnMinimumWidth(3, 240);

    ui::onLeave(r1, [this] { numberLeft(); });
    m_doc.showOn(this, r1);
    // A number the user types is no longer the screen's proposal.
    connect(r1, &QLineEdit::textEdited, this, [this] { m_proposal.clear(); });
    ui::onLeave(r2, [this] { payerLeft(); });
    ui::onLeave(r9, [this] { amountLeft(); });
    ui::installFieldBehaviour(this);
    // The words are derived from R9 and read-only, so Enter passes over them.
    ui::setEnterStop(r10, false);

    // Opening, in the order of the old screen.
    m_f.setDate(QStringLiteral("R4"), dates::currentDate());
    // Needs R1 to exist, and fills both the box and m_proposal.
    propose();
    const auto employees = registries::readEmployeeList(registries::EmployeeOrder::ByName);
    if (ui::said(employees, windowTitle()))
        for (const registries::EmployeeRow& e : *employees) r13->addItem(e.name);
    // Adding the first name to the empty box selects it; without this the first employee would
    // stand as the receiver.
    r13->setEditText(QString());
    QString error;
    // Read once and copied into each receipt that save stores, so a change in the issuer's data
    // shows only after the screen is opened again.
    m_issuer = receiptIssuer(&error);
    if (!error.isEmpty()) ui::readFailed(error, windowTitle());
    ui::centreOnShow(this);
}

// Sets m_proposal and R1 to the same text, which is what numberLeft and save compare later. When
// no number can be had both become empty, and save then does not treat the number as a proposal.
void RECIBO::propose()
{
    QString error;
    m_proposal = proposedReceiptNumber(&error);
    if (m_proposal.isEmpty()) ui::readFailed(error, windowTitle());
    m_f.setText(QStringLiteral("R1"), m_proposal);
}

// Brings the typed number into its stored form and loads that receipt. When none is stored under
// it the other boxes stay as they are, so a new receipt can be written under a number of the
// user's choice.
void RECIBO::numberLeft()
{
    // The normal form is written back first, because the comparisons with m_proposal and
    // m_doc.key() below are plain text comparisons.
    const QString number = receiptNumberText(m_f.text(QStringLiteral("R1")));
    m_f.setText(QStringLiteral("R1"), number);
    // The screen's own proposal is no stored receipt to load, even when another station has
    // stored that number meanwhile: Grava moves it on.
    if (number.isEmpty() || number == m_proposal || (m_doc.has() && m_doc.key() == number)) return;
    // Reached only for a number that differs from the loaded one, so passing through R1 again does
    // not overwrite edits with the stored texts.
    const auto r = readReceipt(number);
    if (!ui::said(r, windowTitle())) return;
    if (!r.value) return;
    m_f.setTexts(r.value->fields);
    // The key must be the text now in R1: remove compares the two before it deletes.
    m_doc.loaded(r.value->snapshot, number);
}

// Fills the boxes from what is known of the payer. An unknown name without an error is accepted
// silently, so a payer outside the registry can be typed by hand.
void RECIBO::payerLeft()
{
    const QString name = m_f.text(QStringLiteral("R2"));
    if (name.isEmpty()) return;
    QString error;
    const auto fill = receiptPayerFill(name, &error);
    if (!fill) {
        if (!error.isEmpty()) ui::readFailed(error, windowTitle());
        return;
    }
    m_f.setTexts(*fill);
}

// Keeps R10 in step with R9. An empty or unreadable amount empties the words, so they never
// describe an earlier value.
void RECIBO::amountLeft()
{
    const QString text = m_f.text(QStringLiteral("R9"));
    const auto amount = m_f.money(QStringLiteral("R9"));
    m_f.setText(QStringLiteral("R10"),
                text.isEmpty() || !amount ? QString() : wrappedAmountWords(*amount, WordsWrap::Receipt));
}

// Checks the required boxes, gathers the receipt and stores it, then takes over what was really
// stored: number, words and snapshot. Every early return leaves the form as typed, so the user can
// correct it and save again.
void RECIBO::save()
{
    const struct {
        const char* field;
        const char* message;
    } required[] = {{"R11", "O campo [Referente], não pode ficar em branco."},
                    {"R2", "O campo [Recebemos de], não pode ficar em branco."},
                    {"R13", "O campo [Recebido por], não pode ficar em branco."}};
    // Stops at the first gap in the order of the table, so one message is shown and the cursor
    // goes to that box. Text made of spaces counts as blank.
    for (const auto& q : required)
        if (m_f.text(QString::fromLatin1(q.field)).trimmed().isEmpty()) {
            say(QString::fromUtf8(q.message), windowTitle());
            m_f.widget(QString::fromLatin1(q.field))->setFocus();
            return;
        }
    ui::Reading r;
    Receipt receipt;
    // An empty amount is allowed and leaves receipt.amount at its default; only a filled box is
    // read, and an unreadable one ends the save at the check below.
    if (!m_f.text(QStringLiteral("R9")).isEmpty()) receipt.amount = m_f.money(r, QStringLiteral("R9"));
    if (!r) return;
    receipt.number = m_f.text(QStringLiteral("R1"));
    // The const view selects the date call that reads the value; the one used in the constructor
    // makes the box.
    receipt.date = std::as_const(m_f).date(QStringLiteral("R4"));
    for (const QString& c : receiptTextColumns()) receipt.texts[c] = m_f.text(c);
    receipt.issuer = m_issuer;
    // Only the number this screen proposed, untouched, moves on when another station took it.
    const bool proposal = !m_doc.has() && !m_proposal.isEmpty() && receipt.number == m_proposal;
    // For example, with 120 proposed and still in R1 the flag is true. If the user typed 125, or
    // the receipt was loaded, it is false and the number is not to be moved on.
    const ReceiptSave out = saveReceipt(receipt, proposal);
    // Tested before the general result, because this case has its own message.
    if (out.alreadyStored) {
        say(kReceiptStored, windowTitle(), ui::Icon::Warning);
        return;
    }
    if (!out.result) {
        ui::readFailed(out.result.message, windowTitle());
        return;
    }
    // The number may differ from the one sent, so the box is set before m_doc is given the same
    // number as its key.
    m_f.setText(QStringLiteral("R1"), out.number);
    m_f.setText(QStringLiteral("R10"), out.words);
    // From here the number belongs to a stored receipt. If it stayed a proposal, numberLeft would
    // refuse to load it later.
    m_proposal.clear();
    m_doc.loaded(out.snapshot, out.number);
    // With 120 taken and 121 stored, the message names both, so the user notices that R1 has
    // changed.
    if (!out.takenNumber.isEmpty())
        say(QStringLiteral("O número %1 já foi usado; o recibo foi gravado com o número %2.").arg(out.takenNumber, out.number),
            windowTitle(), ui::Icon::Warning);
    say(QStringLiteral("Inclusão realizada com sucesso."), windowTitle());
}

// Empties the form for the next receipt. R1 and R4 are missing from the list because they get a
// fresh proposal and today's date; the issuer data stays as read at opening.
void RECIBO::novo()
{
    m_f.clear({"R2", "R3", "R5", "R6", "R7", "R8", "R9", "R10", "R11", "R12", "R13"});
    m_f.setDate(QStringLiteral("R4"), dates::currentDate());
    // Without this the next save would still count as one of the old document, and its number
    // would not be treated as a proposal.
    m_doc.clear();
    propose();
    m_f.widget(QStringLiteral("R1"))->setFocus();
}

// Deletes by the snapshot taken at load or save, not by the text in the boxes. After a deletion
// the form starts over through novo, which also drops the snapshot of the deleted receipt; a
// refusal or failure changes nothing on the form.
void RECIBO::remove()
{
    // Only a receipt loaded or stored here, still under its number: never the bare proposal.
    if (m_f.text(QStringLiteral("R2")).isEmpty() || !m_doc.has() || m_doc.key() != m_f.text(QStringLiteral("R1"))) {
        say(kDeleteFirst, windowTitle());
        return;
    }
    if (ui::prompter().yesNo(QStringLiteral("Deseja realmente apagar este recibo?"), windowTitle()) != ui::Answer::Yes)
        return;
    ui::BusyCursor busy;
    // The snapshot may be dereferenced because m_doc.has() was checked above.
    if (!ui::actChecked([&] { return deleteReceipt(*m_doc.snapshot()); }, windowTitle())) return;
    say(QStringLiteral("Exclusão realizada com sucesso."), windowTitle());
    novo();
}

// Prints the stored receipt, not the boxes: the report reads the receipt table, narrowed to one
// number.
void RECIBO::print()
{
    if (m_f.text(QStringLiteral("R2")).isEmpty()) {
        say(QStringLiteral("Recibo não localizado."), windowTitle());
        return;
    }
    // ready gets the number on the screen and numberLeft as the way to load it; when it declines,
    // nothing is printed.
    if (!m_doc.ready(m_f.text(QStringLiteral("R1")), [this] { numberLeft(); }, {}, windowTitle())) return;
    report::choosePagePrinter();
    // The formula uses the document's key and not R1, so it names the receipt that ready accepted.
    previewPaper(QStringLiteral("RECI"), kReceiptFile, kReceiptTable,
                 report::equalityFormula(kReceiptTable, QStringLiteral("CODIGO"), m_doc.key()), windowTitle());
}

void RECIBO::search()
{
    // The dialog is a child of this screen and cannot outlive it, which keeps the captured this
    // valid.
    ui::showScreen(new BUSRECI([this](const QString& n) { takeNumber(n); }, this), true);
}

// Only places the number and the focus. The receipt is loaded when R1 is left, through numberLeft.
void RECIBO::takeNumber(const QString& number)
{
    // The number chosen may equal the proposal when another station has stored it meanwhile; with
    // the proposal still set, numberLeft would refuse to load it.
    m_proposal.clear();
    m_f.setText(QStringLiteral("R1"), number);
    activateWindow();
    m_f.widget(QStringLiteral("R1"))->setFocus();
}

// ---------------------------------------------------------------- BUSRECI

BUSRECI::BUSRECI(std::function<void(const QString&)> pick, QWidget* parent)
    : QDialog(parent), m_pick(std::move(pick))
{
    setWindowTitle(QStringLiteral("Busca Recibo"));
    auto* outer = new QVBoxLayout(this);
    searchHead(this, m_f, outer, QStringLiteral("DATA INICIAL"), QStringLiteral("R2"), [this] { list(); });
    m_grid = ui::listGrid(this, QStringLiteral("Grid1"),
                          {QStringLiteral("Data"), QStringLiteral("Cliente"), QStringLiteral("Nr.Rec."),
                           QStringLiteral("Valor"), QStringLiteral("Recebido por")});
    // The old widths in twips, at 15 twips a pixel.
    const int widths[] = {1100, 4500, 800, 1200, 2800};
    // Integer division: 4500 gives 300 pixels for the customer, 1100 gives 73 for the date, which
    // the next step may widen.
    for (int c = 0; c < 5; ++c) m_grid->setColumnWidth(c, widths[c] / 15);
    // A whole date in this font, whatever the old width gave.
    m_grid->setColumnWidth(0, std::max(m_grid->columnWidth(0), m_grid->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 16));
    m_grid->setMinimumSize(760, 320);
    outer->addWidget(m_grid, 1);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(hintLabel(this, "PARA CONSULTAR UM PEDIDO, DE UM DUPLO CLIQUE SOBRE O MESMO."), 1);
    totalRow->addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
    m_total = ui::totalLabel(this, QStringLiteral("TL"), 120, QStringLiteral("0"));
    totalRow->addWidget(m_total);
    outer->addLayout(totalRow);
    searchButtons(this, m_cmd, outer, [this] { report(); });
    // Column 2 holds the receipt number. An empty cell or a missing callback does nothing.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        QTableWidgetItem* it = m_grid->item(row, 2);
        if (!it || !m_pick) return;
        // Copied before closing, so the number does not depend on the grid or its item afterwards.
        const QString number = it->text();
        close();
        m_pick(number);
    });
    ui::installFieldBehaviour(this);
    // The bounds start empty; leaving one without a date gives today.
    m_f.setText(QStringLiteral("A2"), QString());
    m_f.setText(QStringLiteral("A3"), QString());
    ui::centreOnShow(this);
}

// Fills the grid and the total from the period and customer in the head. It runs on leaving the
// final date or a filled customer, so it may run several times in one search.
void BUSRECI::list()
{
    // Cleared before the read, so after a failed one no rows or total of an earlier search remain
    // beside the new bounds.
    m_grid->setRowCount(0);
    m_total->setText(QStringLiteral("0"));
    // The const reference selects the date call that reads, as in RECIBO::save.
    const ui::FieldSet& f = m_f;
    const auto rows = listReceipts(f.date(QStringLiteral("A2")), f.date(QStringLiteral("A3")), f.text(QStringLiteral("R2")));
    if (!ui::said(rows, windowTitle())) return;
    QList<QStringList> cells;
    // The order must match the grid's headings: the double click takes the number from column 2
    // and the amounts are aligned in column 3. A receipt without an amount gets an empty cell, not
    // a zero.
    for (const ReceiptRow& r : rows->rows)
        cells << QStringList{r.date.toString(QStringLiteral("dd/MM/yyyy")), r.payer, r.number,
                             r.amount ? fmt::number(*r.amount, QStringLiteral("###,###.00")) : QString(), r.receivedBy};
    fillGrid(m_grid, cells, 3);
    // With no rows the total keeps the plain 0 set above.
    if (!rows->rows.isEmpty()) m_total->setText(fmt::number(rows->total, QStringLiteral("###,###.00")));
}

// Reads the bounds again from the boxes, so the report does not depend on the grid having been
// filled.
void BUSRECI::report()
{
    const ui::FieldSet& f = m_f;
    previewPaper(QStringLiteral("Rreci"), kReceiptFile, kReceiptTable,
                 report::dateRangeFormula(QStringLiteral("reci"), QStringLiteral("r4"), f.date(QStringLiteral("A2")),
                                          f.date(QStringLiteral("A3"))),
                 windowTitle());
}

} // namespace documents
