/*
 * Takes in empty cartridges from customers, prints the voucher and edits the texts that head it.
 * Lines build up in m_lines, the grid, m_n and m_t, which must change together; save() stores them
 * and puts the entry code in m_number, then voucher() reads the entry back and prints it, and
 * limpa() starts a new one. view() loads a stored entry into the same state. A filled m_number
 * marks the screen as stored: lines can then no longer be added, removed or saved again. The
 * ticket dialog writes the settings from which voucher() takes its header.
 */
#include "service/ui/cartridges.h"
#include "common/ui/unsaved.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/report/report.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/screens.h"
#include "common/ui/widgethelpers.h"
#include "registries/core/customer.h"
#include "registries/core/customer_search.h"
#include "shell/core/users.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace service {

namespace {

const QString kEntryCaption = QStringLiteral("Cartuchos -> Entrada de cartucho vazio");
const QString kEntryStored =
    QStringLiteral("Esta entrada já foi gravada e não muda mais: para lançar outros cartuchos, limpe a tela antes (F2).");

QString unitText(Money m) { return m.format(QStringLiteral("##0.00")); }

// Accepts an empty box or up to max digits: with max 4 the pattern becomes \d{0,4}. The default of
// 9 keeps an accepted number within an int, whose limit has ten digits. The validator checks
// typing only; text set by code is not held to it.
void digitsOnly(QLineEdit* box, int max = 9)
{
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(max)), box));
}

void setRow(QTableWidget* grid, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c) grid->setItem(row, c, new QTableWidgetItem(cells.at(c)));
}

void appendRow(QTableWidget* grid, const QStringList& cells)
{
    // The row count before inserting is the index of the new row: with 3 rows present, the new one
    // is row 3.
    const int row = grid->rowCount();
    grid->insertRow(row);
    setRow(grid, row, cells);
}

// Feeds the customer box page by page instead of loading all names at once: the first function
// fetches a page that continues after a given key, the second finds a name for a typed prefix.
void customersInto(QComboBox* c)
{
    ui::pagedCombo(c, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return registries::customerNamesPage(QStringLiteral("A1"), after, n, e);
                   }),
                   [](const QString& prefix) { return registries::customerNameStartingWith(QStringLiteral("A1"), prefix); });
}

// Without focus of its own the button can be clicked while the cursor stays in the field being
// filled in.
QPushButton* button(QWidget* owner, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CARTUEN

CARTUEN::CARTUEN(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(kCartridgeEntryScreen);
    setWindowTitle(kEntryCaption);
    auto* outer = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    outer->setMenuBar(menu);
    auto* cmd = new ui::Commands(this);
    QMenu* back = menu->addMenu(QStringLiteral("Retaguarda"));
    cmd->menuWord(back, QStringLiteral("Cartuchos"), [this] { ui::openScreen(kCartridgeControlScreen, false, this); });
    cmd->menuWord(back, QStringLiteral("Configuração do Ticket"), [this] { ui::openScreen(kTicketScreen, true, this); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("DATA"), this));
    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("DATA"));
    top->addWidget(m_date);
    top->addStretch(1);
    m_number = new QLabel(this);
    m_number->setObjectName(QStringLiteral("NR"));
    m_number->setMinimumWidth(80);
    top->addWidget(new QLabel(QStringLiteral("ENTRADA:"), this));
    top->addWidget(m_number);
    outer->addLayout(top);

    auto* form = new QGridLayout;
    outer->addLayout(form);
    int row = 0;
    QComboBox* customer = m_f.combo(QStringLiteral("C1"), QStringLiteral("NOME DO CLIENTE (VENDEDOR)"));
    customer->setMinimumWidth(380);
    ui::addFormRow(form, row, this, QStringLiteral("NOME DO CLIENTE (VENDEDOR)"), customer);
    QLineEdit* phone = m_f.line(QStringLiteral("C2"), QStringLiteral("TELEFONE"), 30);
    ui::addFormRow(form, row, this, QStringLiteral("TELEFONE:"), phone);
    QComboBox* seller = m_f.combo(QStringLiteral("T8"), QStringLiteral("ATENDIDO POR"));
    ui::addFormRow(form, row, this, QStringLiteral("ATENDIDO POR:"), seller);
    QComboBox* cartridge = m_f.combo(QStringLiteral("C3"), QStringLiteral("CARTUCHOS"));
    cartridge->setMinimumWidth(380);
    ui::addFormRow(form, row, this, QStringLiteral("CARTUCHOS ( GRUPO: REMANUFATURADOS)"), cartridge);
    QLineEdit* quantity = m_f.line(QStringLiteral("C4"), QStringLiteral("QUANT."));
    digitsOnly(quantity, 4);
    quantity->setFixedWidth(60);
    ui::addFormRow(form, row, this, QStringLiteral("QUANT."), quantity);
    QLineEdit* value = m_f.decimal(QStringLiteral("C5"), QStringLiteral("VLR.COMPRA"));
    value->setFixedWidth(120);
    ui::setEmptyText(value, QStringLiteral("0,00"));
    ui::addFormRow(form, row, this, QStringLiteral("VLR.COMPRA"), value);
    QLineEdit* ident = m_f.line(QStringLiteral("C6"), QStringLiteral("NR.IDENTIFICAÇÃO"), 40);
    QPushButton* adds = button(this, QStringLiteral("ADICIONA"), QStringLiteral("< ADICIONA"));
    ui::addFormRow(form, row, this, QStringLiteral("NR.IDENTIFICAÇÃO:"), ident, adds);

    outer->addWidget(new QLabel(QStringLiteral("PARA EXCLUIR DE UM DUPLO CLIQUE SOBRE O ITEM"), this));
    // addRow() and view() fill these columns by position, so a change of order here must be made
    // in both.
    m_grid = ui::listGrid(this, QStringLiteral("Grid1"),
                          {QStringLiteral("CARTUCHO"), QStringLiteral("QUANT."), QStringLiteral("VL.UNIT."),
                           QStringLiteral("SUB.TOTAL"), QStringLiteral("IDENTIFICAÇÃO")});
    m_grid->setColumnWidth(0, 340);
    m_grid->setMinimumHeight(220);
    outer->addWidget(m_grid, 1);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int) { ui::runCommand(this, [this, r] { removeRow(r); }); });

    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("TOTAIS"), this));
    m_count = ui::totalLabel(this, QStringLiteral("N"), 60, QStringLiteral("0"));
    m_total = ui::totalLabel(this, QStringLiteral("T"), 120);
    totals->addWidget(m_count);
    totals->addWidget(m_total);
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("BUSCA ENTRADA"), this));
    QLineEdit* search = m_f.line(QStringLiteral("Text1"), QStringLiteral("BUSCA ENTRADA"));
    digitsOnly(search, 6);
    search->setFixedWidth(90);
    totals->addWidget(search);
    QPushButton* see = button(this, QStringLiteral("Ver"), QStringLiteral("< Ver"));
    totals->addWidget(see);
    outer->addLayout(totals);

    auto* bar = new QHBoxLayout;
    cmd->setBar(bar);
    cmd->button(QStringLiteral("Grava"), QStringLiteral("F1 Grava"), [this] { save(); }, Qt::Key_F1)
        ->setToolTip(QStringLiteral("Grava entrada"));
    cmd->button(QStringLiteral("Imprime"), QStringLiteral("F2 Imprime"), [this] { voucher(); }, Qt::Key_F2)
        ->setToolTip(QStringLiteral("Imprime entrada"));
    cmd->button(QStringLiteral("Volta"), QStringLiteral("F3 Volta"), [this] {
           // Its own question stands for the one over typed input.
           if (ui::prompter().yesNoDefaultNo(ui::kConfirmLeaving, kEntryCaption) != ui::Answer::Yes) return;
           ui::settle(this);
           close();
       }, Qt::Key_F3)->setToolTip(QStringLiteral("Volta"));
    bar->addStretch(1);
    outer->addLayout(bar);
    cmd->wire(adds, [this] { add(); });
    cmd->wire(see, [this] { view(); });

    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    ui::setEnterOrder(this, {customer, phone, seller, cartridge, quantity, value, ident, search});
    // Enter in the identification adds the cartridges, as "< ADICIONA" does.
    ui::lineEntry({cartridge, quantity, value, ident}, adds);
    ui::onLeave(customer, [this] { leaveCustomer(); });
    ui::onLeave(phone, [this] { leavePhone(); });
    ui::onLeave(cartridge, [this] { leaveCartridge(); });
    // Entering the box puts 1 in it and selects it, so that a typed digit replaces it. A quantity
    // typed before is lost on coming back. When add() sends the focus here because the box is
    // empty, this fills in the 1.
    ui::onEnter(quantity, [quantity] {
        quantity->setText(QStringLiteral("1"));
        quantity->selectAll();
    });

    fillLists();
    m_date->setText(dates::toDisplay(dates::currentDate()));
    m_f.setText(QStringLiteral("C4"), QStringLiteral("1"));
    m_f.setText(QStringLiteral("C5"), QStringLiteral("0,00"));
    showTotals();
    resize(820, 640);
}

// Each list is read and reported on its own, so that one failed read does not keep the others from
// being filled.
void CARTUEN::fillLists()
{
    customersInto(m_f.comboBox(QStringLiteral("C1")));
    QString error;
    const QStringList sellers = shell::employeeNames(&error);
    if (!error.isEmpty()) ui::readFailed(error, kEntryCaption);
    ui::refill(m_f.comboBox(QStringLiteral("T8")), sellers);
    auto products = cartridgeProducts();
    if (ui::said(products, kEntryCaption)) ui::refill(m_f.comboBox(QStringLiteral("C3")), *products);
    // Blanked last, because filling a combo box can leave its first entry selected, and an entry
    // would then start with a customer, seller or cartridge nobody picked.
    m_f.setText(QStringLiteral("C1"), QString());
    m_f.setText(QStringLiteral("T8"), QString());
    m_f.setText(QStringLiteral("C3"), QString());
}

// Fills in the phone for a known name, as leavePhone() fills in the name for a known phone. An
// unknown name leaves the phone as typed, so a new customer can be entered by hand.
void CARTUEN::leaveCustomer()
{
    const QString name = m_f.text(QStringLiteral("C1"));
    if (name.isEmpty()) return;
    if (auto row = registries::customerByField(QStringLiteral("A1"), name))
        m_f.setText(QStringLiteral("C2"), db::text(*row, QStringLiteral("A4")));
}

void CARTUEN::leavePhone()
{
    const QString phone = m_f.text(QStringLiteral("C2"));
    if (phone.isEmpty()) return;
    if (auto row = registries::customerByField(QStringLiteral("A4"), phone))
        m_f.setText(QStringLiteral("C1"), db::text(*row, QStringLiteral("A1")));
}

void CARTUEN::leaveCartridge()
{
    auto cost = productCost(m_f.text(QStringLiteral("C3")));
    // The first test is for a read that worked, the second for a product that has a cost. If
    // either fails, the price stays as it is, without a message.
    if (cost && *cost) m_f.setText(QStringLiteral("C5"), (*cost)->toString());
}

// Each line stands for one cartridge, which is why the quantity is fixed at 01 and the sub-total
// repeats the unit value. m_lines and the grid grow together, so the same index finds a line in
// both; the caller updates m_n and m_t.
void CARTUEN::addRow(const EntryLine& l)
{
    m_lines << l;
    appendRow(m_grid, {l.description, QStringLiteral("01"), unitText(l.value), unitText(l.value), l.ident});
}

void CARTUEN::showTotals()
{
    m_count->setText(QString::number(m_n));
    m_total->setText(m_t.toString());
}

// The entry number on screen doubles as the flag for a stored entry: save() and view() fill it,
// view() and limpa() empty it. Returns true, after a warning, when the lines must not change.
bool CARTUEN::refusedAsStored()
{
    if (m_number->text().isEmpty()) return false;
    ui::prompter().message(kEntryStored, ui::Icon::Warning, kEntryCaption);
    return true;
}

void CARTUEN::add()
{
    // The voucher states what was stored: a stored entry on the screen takes no more lines.
    if (refusedAsStored()) return;
    // Where the focus goes at the end: to the cartridge box, unless a value was given but the
    // quantity or, after it, the customer name is missing. In those two cases, and for a zero
    // value, no line is added and the fields keep their text.
    QWidget* next = m_f.widget(QStringLiteral("C3"));
    const QString ident = m_f.text(QStringLiteral("C6"));
    // A number seen before is only reported, with its earlier customer, and does not stop the
    // line; a failed lookup does.
    if (!ident.isEmpty()) {
        auto earlier = cartridgeByIdent(ident);
        if (!ui::said(earlier, kEntryCaption)) return;
        if (*earlier) ui::info(QStringLiteral("Este número já teve uma entrada registrada de: ") + (*earlier)->customer);
    }
    ui::Reading r;
    const Money value = m_f.money(r, QStringLiteral("C5"));
    if (!r) return;
    if (!value.isZero()) {
        const QString quantity = m_f.text(QStringLiteral("C4"));
        if (quantity.isEmpty()) next = m_f.widget(QStringLiteral("C4"));
        else if (m_f.text(QStringLiteral("C1")).isEmpty()) next = m_f.widget(QStringLiteral("C1"));
        else {
            // A quantity of 3 at 10,00 makes three lines with the same identification and raises
            // m_n by 3 and m_t by 30,00. removeRow() can then take them off singly.
            for (int i = 0; i < quantity.toInt(); ++i) {
                addRow({m_f.text(QStringLiteral("C3")), value, ident});
                ++m_n;
                m_t += value;
            }
            showTotals();
            m_f.setText(QStringLiteral("C5"), QStringLiteral("0,00"));
            m_f.setText(QStringLiteral("C3"), QString());
            m_f.setText(QStringLiteral("C4"), QStringLiteral("1"));
            m_f.setText(QStringLiteral("C6"), QString());
        }
    }
    ui::focusLater(next);
}

void CARTUEN::removeRow(int row)
{
    if (row < 0 || row >= m_lines.size()) return;
    if (refusedAsStored()) return;
    // One less is right because lines entered here hold one cartridge each; stored entries, whose
    // rows may hold more, were refused above. The value has to be subtracted before removeAt(),
    // after which the index no longer points to this line.
    m_n -= 1;
    m_t -= m_lines.at(row).value;
    m_lines.removeAt(row);
    m_grid->removeRow(row);
    showTotals();
}

void CARTUEN::view()
{
    QString code = m_f.text(QStringLiteral("Text1"));
    // Entry codes are looked up with leading zeros: 42 becomes 000042. An empty box converts to 0
    // and so searches for 000000.
    code = QStringLiteral("%1").arg(code.toLongLong(), 6, 10, QLatin1Char('0'));
    m_f.setText(QStringLiteral("Text1"), code);
    // Read before anything is cleared, so that a failed read leaves the lines and totals on screen
    // as they were.
    auto rows = entryCartridges(code);
    if (!ui::said(rows, kEntryCaption)) return;
    m_grid->setRowCount(0);
    m_lines.clear();
    m_n = 0;
    m_t = Money();
    // Cleared along with the lines, so that a code without an entry leaves a screen that takes new
    // lines. The customer and phone already typed stay.
    m_number->clear();
    if (rows->isEmpty()) {
        showTotals();
        return;
    }
    const Cartridge& first = rows->first();
    m_f.setText(QStringLiteral("C1"), first.customer);
    m_f.setText(QStringLiteral("C2"), first.phone);
    m_date->setText(dates::toDisplay(first.date));
    // Does not go through addRow(), because a stored row carries its own quantity: a row of 3 adds
    // 3 to m_n, and its whole sub-total to m_t.
    for (const Cartridge& c : *rows) {
        m_lines << EntryLine{c.description, c.value, c.ident};
        appendRow(m_grid, {c.description, quantityText(c.quantity), unitText(c.value), unitText(c.value), c.ident});
        m_n += int(c.quantity);
        m_t += c.subTotal();
    }
    // The stored entry is shown as saved: F1 leaves it alone and F2 prints its voucher again.
    m_number->setText(code);
    showTotals();
}

// Asks for the seller first, then leaves quietly if the entry is stored already, or sends the
// focus to the cartridge box if there are no lines. Without the middle test a second F1 would
// store the same lines twice.
void CARTUEN::save()
{
    if (m_f.text(QStringLiteral("T8")).isEmpty()) {
        ui::info(QStringLiteral("Preencha o campo atendido por."));
        ui::focusLater(m_f.widget(QStringLiteral("T8")));
        return;
    }
    // Stored already: nothing new to store (its lines no longer change).
    if (!m_number->text().isEmpty()) return;
    if (m_lines.isEmpty()) {
        ui::focusLater(m_f.widget(QStringLiteral("C3")));
        return;
    }
    Entry e;
    e.customer = m_f.text(QStringLiteral("C1"));
    e.phone = m_f.text(QStringLiteral("C2"));
    e.lines = m_lines;
    e.today = dates::currentDate();
    // The answer only decides about the cash debit; a No still stores the entry.
    e.debit = ui::confirm(QStringLiteral("Deseja debitar este valor do caixa?"));
    const EntryOutcome out = saveEntry(e);
    // On failure m_number stays empty and the lines remain, so the same entry can be saved again
    // after the message.
    if (!out.result) {
        ui::prompter().message(out.result.message.isEmpty() ? QString::fromUtf8(db::kNotDone) : out.result.message,
                               ui::Icon::Critical, kEntryCaption);
        return;
    }
    // Must come before voucher(), which refuses to print without a number and reads the entry back
    // by it.
    m_number->setText(out.codigo);
    ui::settle(this);
    voucher();
}

// Declining the print, or a print that fails, still ends in limpa(), which asks before clearing. A
// missing number or a failed read returns earlier and leaves the entry on screen, so F2 can be
// pressed again.
void CARTUEN::voucher()
{
    if (m_number->text().isEmpty()) {
        ui::info(QStringLiteral("Primeiro grave a entrada."));
        return;
    }
    if (ui::confirm(QStringLiteral("Deseja imprimir o comprovante?"))) {
        // What was stored, and the ticket lines as they are now (edited meanwhile on TICKE).
        const auto stored = entryCartridges(m_number->text());
        const auto ticket = ticketSettings();
        if (!ui::said(stored, kEntryCaption) || !ui::said(ticket, kEntryCaption)) return;
        Voucher v;
        // Four blank lines stand in when there are no settings, so the header has four entries
        // either way. Otherwise the order is company name, address, phone and city, which is not
        // the numeric order of the fields.
        v.header = QStringList{QString(), QString(), QString(), QString()};
        if (*ticket) v.header = {(*ticket)->a1, (*ticket)->a9, (*ticket)->a4, (*ticket)->a6};
        v.codigo = m_number->text();
        v.seller = m_f.text(QStringLiteral("T8"));
        // first() needs a non-empty list; with no rows the customer and phone stay blank.
        if (!stored->isEmpty()) {
            v.customer = stored->first().customer;
            v.phone = stored->first().phone;
        }
        // Count and total are worked out anew from the rows just read, not taken from m_n and m_t.
        for (const Cartridge& c : *stored) {
            v.lines << EntryLine{c.description, c.value, c.ident};
            v.count += int(c.quantity);
            v.total += c.subTotal();
        }
        const db::Result r = report::printLinesChoosing(voucherLines(v, dates::currentDateTime()),
                                                        QStringLiteral("Comprovante de entrada de cartuchos"));
        if (!r) ui::prompter().message(r.message, ui::Icon::Critical, kEntryCaption);
    }
    limpa();
}

// A No leaves everything, including the stored number, so the entry stays locked. The seller is
// not cleared and carries over to the next entry. The quantity is left blank here; entering its
// box puts the 1 back.
void CARTUEN::limpa()
{
    if (!ui::confirm(QStringLiteral("Limpar a tela?"))) return;
    m_f.setText(QStringLiteral("C1"), QString());
    m_f.setText(QStringLiteral("C2"), QString());
    m_f.setText(QStringLiteral("C3"), QString());
    m_f.setText(QStringLiteral("C4"), QString());
    m_date->setText(dates::toDisplay(dates::currentDate()));
    m_grid->setRowCount(0);
    m_lines.clear();
    m_n = 0;
    m_t = Money();
    showTotals();
    m_f.setText(QStringLiteral("C5"), QStringLiteral("0,00"));
    // Lifts the stored state: add(), removeRow() and save() work again from here.
    m_number->clear();
    ui::focusLater(m_f.widget(QStringLiteral("C1")));
    ui::settle(this);
}

// ---------------------------------------------------------------------------------------------
// TICKE

TICKE::TICKE(QWidget* parent) : QDialog(parent)
{
    setObjectName(kTicketScreen);
    setWindowTitle(QStringLiteral("Configuração do Ticket"));
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Ticket"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    title->setFont(f);
    outer->addWidget(title);
    auto* form = new QGridLayout;
    outer->addLayout(form);
    int row = 0;
    // Field names and captions in screen order. The loop collects the boxes in the same order, so
    // this table also decides how Enter moves, with the line count and the message following.
    const std::pair<const char*, const char*> lines[] = {{"A1", "NOME DA EMPRESA:"}, {"A9", "ENDEREÇO:"},
                                                         {"A4", "TELEFONE/FAX:"},    {"A6", "CIDADE / UF.:"},
                                                         {"A11", "TÍTULO:"}};
    QList<QWidget*> order;
    for (const auto& [name, caption] : lines) {
        // chopped(1) drops the closing colon, so the caption TÍTULO: becomes the field label
        // TÍTULO. Captions hold accented letters and are decoded as UTF-8, while the field names
        // are plain ASCII.
        QLineEdit* box = m_f.line(QString::fromLatin1(name), QString::fromUtf8(caption).chopped(1), 60);
        box->setMinimumWidth(360);
        ui::addFormRow(form, row, this, QString::fromUtf8(caption), box);
        order << box;
    }
    QLineEdit* feed = m_f.line(QStringLiteral("NR"), QStringLiteral("PULAR LINHAS"), 2);
    digitsOnly(feed, 2);
    ui::keepEnter(feed);  // as the message below it: Enter does not leave the line count
    feed->setFixedWidth(40);
    auto* feedRow = new QWidget(this);
    auto* feedLayout = new QHBoxLayout(feedRow);
    feedLayout->setContentsMargins(0, 0, 0, 0);
    feedLayout->addWidget(feed);
    feedLayout->addWidget(new QLabel(QStringLiteral("LINHAS."), this));
    feedLayout->addStretch(1);
    ui::addFormRow(form, row, this, QStringLiteral("PULAR LINHAS NO FINAL DA IMPRESSÃO:"), feedRow);
    QPlainTextEdit* message = m_f.memo(QStringLiteral("P6"), QStringLiteral("MENSAGEM NO FINAL DO TICKET"));
    message->setFixedHeight(70);
    ui::addFormRow(form, row, this, QStringLiteral("MENSAGEM NO FINAL DO TICKET:"), message);
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    ui::setEnterOrder(this, order << feed << message);

    auto* bar = new QHBoxLayout;
    auto* cmd = new ui::Commands(this);
    cmd->setBar(bar);
    bar->addStretch(1);
    cmd->button(QStringLiteral("Confirma"), QStringLiteral("&Confirma"), [this] { confirm(); });
    cmd->button(QStringLiteral("Volta"), QStringLiteral("&Volta"), [this] { close(); });
    outer->addLayout(bar);

    // No settings row leaves the fields empty, as the screen opens anyway; a failed read is said.
    if (const auto t = ticketSettings(); m_settings.read(t, windowTitle()) && *t)
        m_f.setTexts({{"NR", (*t)->nr}, {"A1", (*t)->a1}, {"A4", (*t)->a4}, {"A6", (*t)->a6}, {"A9", (*t)->a9},
                      {"A11", (*t)->a11}, {"P6", (*t)->p6}});
}

void TICKE::confirm()
{
    // Comes before the fields are gathered: after a failed read at opening the boxes are empty,
    // and storing them would overwrite existing settings with blanks.
    if (!m_settings.mayStore(windowTitle())) return;
    // Filled by position, so the order must match the members of TicketSettings: A1, A4, A6, A9,
    // A11, P6, NR. All are texts, so two swapped values would still compile.
    const TicketSettings t{m_f.text("A1"), m_f.text("A4"), m_f.text("A6"), m_f.text("A9"),
                           m_f.text("A11"), m_f.text("P6"), m_f.text("NR")};
    const db::Result r = saveTicketSettings(t);
    if (!r) {
        ui::prompter().message(r.message.isEmpty() ? QString::fromUtf8(db::kNotDone) : r.message, ui::Icon::Critical,
                               windowTitle());
        return;
    }
    // Reached only after a successful store; a failed one returns above with the typed texts still
    // in the boxes. The dialog stays open in both cases.
    ui::settle(this);
    ui::info(QStringLiteral("Operação confirmada com sucesso."));
}

} // namespace service
