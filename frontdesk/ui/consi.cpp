/*
 * Builds the consignment screen with its search and print dialogs. Header values live in the named
 * boxes of m_fields and product lines in m_lines; the grid only pictures m_lines and is redrawn by
 * showLines(). A line passes from the entry boxes through a look-up by code or description to
 * addLine(), and sheet() joins boxes and lines for saving and printing. m_loaded holds the number
 * of the stored consignment on the screen and is empty for a new one; saving, deleting, changing
 * the position and removing lines depend on it. The search dialog hands a number back to box NP,
 * and the print dialog fetches its data through two callbacks.
 */
#include "frontdesk/ui/consi.h"
#include "common/ui/unsaved.h"
#include "frontdesk/screens.h"

#include "common/dates.h"
#include "common/report/report.h"
#include "common/format.h"
#include "common/ui/commands.h"
#include "common/ui/fields.h"
#include "common/ui/fieldset.h"
#include "common/ui/widgethelpers.h"
#include "common/ui/leaving.h"
#include "common/ui/listentry.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"
#include "frontdesk/core/sale.h"
#include "products/core/documentitem.h"
#include "products/core/product.h"
#include "shell/core/manual.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace frontdesk {

namespace {

// The order of the headings has to match the cells of a line as showLines() places them, and the
// widths below.
const QStringList kGridHeads{QStringLiteral("Qtda."), QStringLiteral("Código"), QStringLiteral("Descrição do Produto"),
                             QStringLiteral("Unid."), QStringLiteral("Vlr.Unit."), QStringLiteral("Sub.Total"),
                             QStringLiteral("Comissão"), QStringLiteral("IPI")};
// Widths in twips, shown at 15 twips a pixel.
const QList<int> kGridTwips{700, 1000, 3900, 500, 1200, 1200, 1000, 800};

// Pairs a box's object name with the text for the bar at the foot of the window. The constructor
// skips a name that has no box, and reads the texts as UTF-8 because of their accents.
const QList<std::pair<const char*, const char*>> kHints{
    {"A1", " INICIE DIGITANDO O NOME OU RAZÃO SOCIAL DO CLIENTE E TECLE [ENTER],OU CLIQUE NO BOTÃO BUSCA ."},
    {"A4", " DIGITE O TELEFONE DO CLIENTE E TECLE [ENTER]."},
    {"A6", " DIGITE O FAX DO CLIENTE E TECLE [ENTER]."},
    {"A9", " DIGITE O ENDEREÇO DO CLIENTE E TECLE [ENTER]."},
    {"A11", " DIGITE O BAIRRO DO CLIENTE E TECLE [ENTER]."},
    {"A12", " DIGITE A CIDADE DO CLIENTE E TECLE [ENTER]."},
    {"A13", " DIGITE O ESTADO DO CLIENTE E TECLE [ENTER]."},
    {"A24", " DIGITE O CPF DO CLIENTE E TECLE [ENTER]."},
    {"A25", " DIGITE A INSCRIÇÃO ESTADUAL DO CLIENTE E TECLE [ENTER]."},
    {"A22", " SELECIONE A POSIÇÃO DO PEDIDO E TECLE [ENTER]."},
    {"NP", " TECLE [ENTER]."},
    {"A19", " DIGITE O PRAZO DE ENTREGA DO PEDIDO E TECLE [ENTER]."},
    {"A36", " DIGITE AS OBSERVAÇÕES DO PEDIDO E TECLE [TAB]."},
    {"P1", " DIGITE A QUANTIDADE DO PRODUTO E TECLE [ENTER]."},
    {"P2", " DIGITE O CÓDIGO DO PRODUTO E TECLE [ENTER]."},
    {"P3", " SELECIONE O PRODUTO E TECLE [ENTER]."},
    {"P4", " DIGITE A UNIDADE DO PRODUTO E TECLE [ENTER]."},
    {"P6", " DIGITE O VALOR DE VENDA UNITÁRIO DO PRODUTO E TECLE [ENTER]."},
    {"A41", " DIGITE A PORCENTAGEM DO DESCONTO DO PEDIDO E TECLE [ENTER]."},
    {"A43", " DIGITE A PORCENTAGEM DE ACRÉSCIMO DO PEDIDO E TECLE [ENTER]."},
    {"A45", " VALOR TOTAL DO PEDIDO, CLIQUE NO BOTÃO INCLUI."}};

QComboBox* combo(ui::FieldSet& f, const char* name, bool editable = true)
{
    return f.combo(QLatin1String(name), {}, editable);
}

// A width of 0 sets no limit, so the box takes the room its layout gives it.
QLineEdit* line(ui::FieldSet& f, const char* name, int width = 0)
{
    QLineEdit* e = f.line(QLatin1String(name));
    if (width > 0) e->setMaximumWidth(width);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // In a dialog a push button is otherwise an automatic default that Enter can press, and on
    // these screens Enter walks from box to box.
    b->setAutoDefault(false);
    return b;
}

QLabel* caption(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

} // namespace

// Builds the three tabs, then the Enter order and the leave handlers, then reads the opening data.
// The handlers and the Enter order look boxes up by name, so a box has to exist before the part
// that uses it.
CONSI::CONSI(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("CONSI"));
    setWindowTitle(QStringLiteral("Consignação"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 4, 8, 6);
    auto* menu = new QMenuBar(this);
    root->setMenuBar(menu);

    // Command bar, the same six things as the menu, then the price table and the rate.
    auto* bar = new QHBoxLayout;
    // The menu and the bar are made from this one list, so a command added here appears in both
    // with the same action.
    const QList<std::tuple<QString, QString, QString, std::function<void()>>> commands{
        {QStringLiteral("Command16"), QStringLiteral("Grava"), QStringLiteral(">Grava"), [this] { grava(); }},
        {QStringLiteral("Command8"), QStringLiteral("Limpa"), QStringLiteral(">Limpa"), [this] { limpa(); }},
        {QStringLiteral("Command11"), QStringLiteral("Apaga"), QStringLiteral(">Apaga"), [this] { apaga(); }},
        {QStringLiteral("Command23"), QStringLiteral("Pesquisa"), QStringLiteral(">Pesquisa"), [this] { pesquisa(); }},
        {QStringLiteral("Command1"), QStringLiteral("Impressão"), QStringLiteral(">Impressão"), [this] { impressao(); }},
        {QStringLiteral("Command7"), QStringLiteral("Volta"), QStringLiteral(">Volta"), [this] { close(); }}};
    auto* cmd = new ui::Commands(this);
    cmd->setBar(bar);
    for (const auto& [name, cap, menuCaption, run] : commands) {
        cmd->button(name, cap, run)->setFocusPolicy(Qt::NoFocus);
        cmd->wire(menu->addAction(menuCaption), run);
    }
    auto* help = button(this, "Image1", QStringLiteral("Ajuda"));
    help->setFocusPolicy(Qt::NoFocus);
    cmd->wire(help, [this] { ajuda(); });
    bar->addWidget(help);
    bar->addStretch(1);
    bar->addWidget(caption(this, QStringLiteral("USAR TABELA:")));
    // Not editable, so the table name handed to the product look-ups is one of the three listed
    // below.
    m_table = combo(m_fields, "Combo3", false);
    m_table->addItems({kTable1, kTable2, kTable3});
    bar->addWidget(m_table);
    bar->addSpacing(12);
    bar->addWidget(caption(this, QStringLiteral("DÓLAR")));
    m_rate = new QLabel(this);
    m_rate->setObjectName(QStringLiteral("DR"));
    m_rate->setMinimumWidth(60);
    m_rate->setFrameShape(QFrame::Panel);
    m_rate->setFrameShadow(QFrame::Sunken);
    m_rate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addWidget(m_rate);
    root->addLayout(bar);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->setFocusPolicy(Qt::NoFocus);
    root->addWidget(m_tabs, 1);

    // ---- "&Dados do Vendedor"
    auto* seller = new QWidget(m_tabs);
    auto* sg = new QGridLayout(seller);
    m_seller = combo(m_fields, "A1");
    ui::comboTypeAhead(m_seller);
    m_state = combo(m_fields, "A13");
    m_state->setMaximumWidth(80);
    m_position = combo(m_fields, "A22");
    auto* date = line(m_fields, "A3", 110);
    ui::periodBox(date);
    auto* number = line(m_fields, "NP", 90);
    // Lets digits or nothing be typed; the number gets its normal form on leaving the box and
    // again in busca().
    number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), number));
    number->setToolTip(QStringLiteral("Digite aqui o número do pedido que deseja consultar e tecle ENTER."));
    int r = 0;
    sg->addWidget(caption(seller, QStringLiteral("NOME VENDEDOR:")), r, 0);
    sg->addWidget(m_seller, r, 1, 1, 3);
    sg->addWidget(caption(seller, QStringLiteral("DATA:")), r, 4);
    sg->addWidget(date, r, 5);
    ++r;
    sg->addWidget(caption(seller, QStringLiteral("TELEFONE:")), r, 0);
    sg->addWidget(line(m_fields, "A4"), r, 1);
    sg->addWidget(caption(seller, QStringLiteral("FAX:")), r, 2);
    sg->addWidget(line(m_fields, "A6"), r, 3);
    ++r;
    sg->addWidget(caption(seller, QStringLiteral("ENDEREÇO:")), r, 0);
    sg->addWidget(line(m_fields, "A9"), r, 1, 1, 3);
    sg->addWidget(caption(seller, QStringLiteral("BAIRRO:")), r, 4);
    sg->addWidget(line(m_fields, "A11"), r, 5);
    ++r;
    sg->addWidget(caption(seller, QStringLiteral("CIDADE:")), r, 0);
    sg->addWidget(line(m_fields, "A12"), r, 1);
    sg->addWidget(caption(seller, QStringLiteral("UF:")), r, 2);
    sg->addWidget(m_state, r, 3);
    ++r;
    sg->addWidget(caption(seller, QStringLiteral("CPF:")), r, 0);
    sg->addWidget(line(m_fields, "A24"), r, 1);
    sg->addWidget(caption(seller, QStringLiteral("INSC. ESTADUAL / RG:")), r, 2);
    sg->addWidget(line(m_fields, "A25"), r, 3);
    ++r;
    auto* positions = button(seller, "Command2", QStringLiteral("..."));
    positions->setToolTip(QStringLiteral("Posições"));
    positions->setMaximumWidth(32);
    auto* change = button(seller, "SSCommand9", QStringLiteral("< Altera"));
    auto* posRow = new QHBoxLayout;
    posRow->addWidget(m_position, 1);
    posRow->addWidget(positions);
    posRow->addWidget(change);
    sg->addWidget(caption(seller, QStringLiteral("POSIÇÃO:")), r, 0);
    sg->addLayout(posRow, r, 1, 1, 3);
    auto* load = button(seller, "Command5", QStringLiteral("< Busca"));
    auto* numRow = new QHBoxLayout;
    numRow->addWidget(number);
    numRow->addWidget(load);
    numRow->addStretch(1);
    sg->addWidget(caption(seller, QStringLiteral("Nº DOC.:")), r, 4);
    sg->addLayout(numRow, r, 5);
    ++r;
    auto* clauses = new QGroupBox(QStringLiteral("CONDIÇÃO DA CONSIGNAÇÃO:"), seller);
    auto* cl = new QVBoxLayout(clauses);
    cl->setSpacing(2);
    // Makes CC1 to CC8, the names clauses() reads back. The temporary Latin-1 text lives until the
    // end of the statement, long enough for line() to use the pointer.
    for (int i = 1; i <= 8; ++i) cl->addWidget(line(m_fields, QStringLiteral("CC%1").arg(i).toLatin1().constData()));
    auto* clauseRow = new QHBoxLayout;
    auto* saveClauses = button(clauses, "Command3", QStringLiteral("< Grava >"));
    clauseRow->addWidget(saveClauses);
    clauseRow->addStretch(1);
    auto* next = button(seller, "Command4", QStringLiteral("Tela 2 >"));
    clauseRow->addWidget(next);
    cl->addLayout(clauseRow);
    sg->addWidget(clauses, r, 0, 1, 6);
    sg->setColumnStretch(1, 2);
    sg->setColumnStretch(3, 1);
    sg->setColumnStretch(5, 1);
    m_tabs->addTab(seller, QStringLiteral("&Dados do Vendedor"));

    // ---- "&Produtos"
    auto* items = new QWidget(m_tabs);
    auto* iv = new QVBoxLayout(items);
    auto* entry = new QGridLayout;
    auto* quantity = line(m_fields, "P1", 80);
    ui::decimalBox(quantity, ui::Decimal::Quantity);
    ui::setEmptyText(quantity, QString());
    m_code = combo(m_fields, "P2");
    m_code->setMinimumWidth(130);
    m_description = combo(m_fields, "P3");
    m_description->setMinimumWidth(360);
    auto* unit = line(m_fields, "P4", 60);
    auto* stock = line(m_fields, "P5", 80);
    // Filled by the product look-ups and never typed; without focus it is also no stop for Tab.
    stock->setReadOnly(true);
    stock->setFocusPolicy(Qt::NoFocus);
    auto* price = line(m_fields, "P6", 110);
    ui::decimalBox(price, ui::Decimal::Quantity);
    ui::setEmptyText(price, QString());
    const QList<std::pair<QString, QWidget*>> entryFields{{QStringLiteral("QTDA.:"), quantity},
                                                          {QStringLiteral("CÓDIGO:"), m_code},
                                                          {QStringLiteral("DESCRIÇÃO DO PRODUTO:"), m_description},
                                                          {QStringLiteral("UNID.:"), unit},
                                                          {QStringLiteral("ESTOQUE:"), stock},
                                                          {QStringLiteral("VLR. VENDA:"), price}};
    for (int c = 0; c < entryFields.size(); ++c) {
        entry->addWidget(caption(items, entryFields[c].first), 0, c);
        entry->addWidget(entryFields[c].second, 1, c);
    }
    entry->setColumnStretch(2, 1);
    iv->addLayout(entry);
    // Hidden boxes that carry values not shown for typing: a look-up puts the tax into IPI and the
    // commission into C1, addLine() takes both into the line and leaves the line's commission in
    // C2.
    for (const char* hidden : {"IPI", "C1", "C2"}) line(m_fields, hidden)->hide();
    // Eight columns, one for each heading and width listed at the top.
    m_grid = new QTableWidget(0, 8, items);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setHorizontalHeaderLabels(kGridHeads);
    for (int c = 0; c < kGridTwips.size(); ++c) m_grid->setColumnWidth(c, kGridTwips[c] / 15);
    // A line is not edited in place: a double click takes it back to the entry boxes, and leaving
    // the price adds it again.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    m_grid->setFocusPolicy(Qt::ClickFocus);
    iv->addWidget(m_grid, 1);
    auto* sums = new QHBoxLayout;
    auto* pieces = line(m_fields, "PC", 90);
    pieces->setReadOnly(true);
    pieces->setFocusPolicy(Qt::NoFocus);
    pieces->setAlignment(Qt::AlignRight);
    auto* productsTotal = line(m_fields, "TL", 130);
    productsTotal->setReadOnly(true);
    productsTotal->setFocusPolicy(Qt::NoFocus);
    productsTotal->setAlignment(Qt::AlignRight);
    sums->addWidget(caption(items, QStringLiteral("TOTAL:")));
    sums->addWidget(pieces);
    sums->addStretch(1);
    sums->addWidget(caption(items, QStringLiteral("TOTAL:")));
    sums->addWidget(productsTotal);
    iv->addLayout(sums);
    m_tabs->addTab(items, QStringLiteral("&Produtos"));

    // ---- "Dados A&dicionais"
    auto* more = new QWidget(m_tabs);
    auto* mg = new QGridLayout(more);
    mg->addWidget(caption(more, QStringLiteral("DATA PARA ACERTO:")), 0, 0);
    mg->addWidget(line(m_fields, "A19", 200), 0, 1);
    mg->addWidget(caption(more, QStringLiteral("OBSERVAÇÕES:")), 1, 0, Qt::AlignTop);
    m_remarks = m_fields.add(new QPlainTextEdit(more), QStringLiteral("A36"));
    // Tab leaves the remarks instead of writing a tab character, while Enter still starts a new
    // line.
    m_remarks->setTabChangesFocus(true);
    mg->addWidget(m_remarks, 1, 1);
    auto* totals = new QGroupBox(QStringLiteral("TOTAIS"), more);
    auto* tg = new QGridLayout(totals);
    // Shared by the boxes of the totals group, so they take numbers in the same way.
    auto amountBox = [this](const char* name) {
        QLineEdit* e = line(m_fields, name, 130);
        ui::decimalBox(e, ui::Decimal::Quantity);
        ui::setEmptyText(e, QString());
        return e;
    };
    tg->addWidget(caption(totals, QStringLiteral("TOTAL PRODUTOS...................")), 0, 0);
    tg->addWidget(amountBox("A39"), 0, 1);
    tg->addWidget(caption(totals, QStringLiteral("TOTAL IPI...............................")), 1, 0);
    tg->addWidget(amountBox("IP"), 1, 1);
    tg->addWidget(caption(totals, QStringLiteral("DESCONTO.........")), 2, 0);
    tg->addWidget(amountBox("A41"), 2, 1);
    tg->addWidget(caption(totals, QStringLiteral("%")), 2, 2);
    tg->addWidget(amountBox("A42"), 2, 3);
    tg->addWidget(caption(totals, QStringLiteral("ACRÉSCIMO........")), 3, 0);
    tg->addWidget(amountBox("A43"), 3, 1);
    tg->addWidget(caption(totals, QStringLiteral("%")), 3, 2);
    tg->addWidget(amountBox("A44"), 3, 3);
    tg->addWidget(caption(totals, QStringLiteral("TOTAL ...................................")), 4, 0);
    tg->addWidget(amountBox("A45"), 4, 1);
    tg->addWidget(caption(totals, QStringLiteral("(Use Tab)")), 5, 0);
    mg->addWidget(totals, 2, 0, 1, 2, Qt::AlignLeft);
    mg->setRowStretch(1, 1);
    m_tabs->addTab(more, QStringLiteral("Dados A&dicionais"));

    m_bar = line(m_fields, "BARRA");
    m_bar->setReadOnly(true);
    m_bar->setFocusPolicy(Qt::NoFocus);
    m_bar->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
    root->addWidget(m_bar);

    // The seller's page in the order a person fills it (the boxes were built row by row), then
    // the price table above the tabs, chosen before the products are entered.
    QList<QWidget*> sellerOrder;
    // The names must be object names of boxes built above; one that is not found would put a null
    // pointer into the order.
    for (const char* n : {"A1", "A4", "A6", "A3", "A9", "A11", "A12", "A13", "A24", "A25", "A22", "NP", "CC1", "CC2",
                          "CC3", "CC4", "CC5", "CC6", "CC7", "CC8", "Combo3"})
        sellerOrder << findChild<QWidget*>(QLatin1String(n));
    ui::setEnterOrder(this, sellerOrder);
    // Enter goes P1, P2, P3, P4, P6; leaving P6 adds the line and comes back to P1.
    setTabOrder(quantity, m_code);
    setTabOrder(m_code, m_description);
    setTabOrder(m_description, unit);
    setTabOrder(unit, price);

    // ---- behaviour
    for (const auto& [name, text] : kHints)
        if (QWidget* w = findChild<QWidget*>(QLatin1String(name))) hint(w, QString::fromUtf8(text));
    // The result maps box names to values, and only the boxes it names are written; a seller not
    // found leaves the typed contact data alone.
    ui::onLeave(m_seller, [this] {
        const QMap<QString, QString> found = sellerContact(m_seller->currentText());
        for (auto it = found.begin(); it != found.end(); ++it) m_fields.setText(it.key().toLatin1().constData(), it.value());
    });
    // Finds a customer by the box just left, A24 or A4, and fills the boxes that the result names.
    // An empty box, a failure or no match changes nothing.
    auto customerLookUp = [this](const char* field) {
        const QString typed = m_fields.text(field);
        if (typed.trimmed().isEmpty()) return;
        QString error;
        const QMap<QString, QString> found = customerContact(QLatin1String(field), typed, &error);
        if (!error.isEmpty()) {
            ui::prompter().message(error, ui::Icon::Critical);
            return;
        }
        if (found.isEmpty()) return;
        for (auto it = found.begin(); it != found.end(); ++it) m_fields.setText(it.key().toLatin1().constData(), it.value());
        // After a match by telephone the focus goes on to the position, past the contact boxes
        // that were just filled.
        if (QLatin1String(field) == QLatin1String("A4")) ui::focusLater(m_position);
    };
    // The look-up is captured by copy, because the local variable is gone once the constructor
    // ends while the handler lives on.
    ui::onLeave(m_fields.box("A24"), [customerLookUp] { customerLookUp("A24"); });
    ui::onLeave(m_fields.box("A4"), [customerLookUp] { customerLookUp("A4"); });
    // Entering the quantity starts a new line, so the commission kept from the line before is
    // dropped; otherwise a product typed by hand would inherit it.
    ui::onEnter(quantity, [this] {
        m_fields.box("C1")->clear();
        m_fields.box("C2")->clear();
    });
    ui::onLeave(m_code, [this] { lookUpCode(); });
    ui::onLeave(m_description, [this] { lookUpDescription(); });
    // Leaving the price is what adds the line; there is no button for it. It also fires when the
    // focus goes elsewhere with the entry half filled, so addLine() has to cope with incomplete
    // input.
    ui::onLeave(price, [this] { addLine(); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { removeLine(row); });
    // Proposes the tax summed from the lines each time the box is entered, replacing what it held,
    // and selects it so that typing overwrites it.
    ui::onEnter(m_fields.box("IP"), [this] {
        m_fields.setText("IP", ipiTotal(m_lines));
        m_fields.box("IP")->selectAll();
    });
    ui::onLeave(m_fields.box("IP"), [this] {
        // Works from the products and the tax alone; the discount and surcharge boxes put their
        // own share into the total when they are left.
        m_fields.setText("A45", totalWithIpi(m_fields.text("A39"), m_fields.text("IP")));
        ui::focusLater(m_fields.box("A41"));
    });
    ui::onLeave(m_fields.box("A41"), [this] {
        // A blank percentage becomes 0,00 before the calculation, so the step below gets a number.
        if (m_fields.text("A41").trimmed().isEmpty()) m_fields.setText("A41", QStringLiteral("0,00"));
        // A41 is the percentage and A42 the amount it yields. The surcharge already in A44 is
        // passed along, so the new total takes account of both.
        const DiscountStep d = leaveDiscount(m_fields.text("A39"), m_fields.text("A41"), m_fields.text("IP"), m_fields.text("A44"));
        m_fields.setText("A42", d.discount);
        m_fields.setText("A45", d.total);
    });
    ui::onLeave(m_fields.box("A43"), [this] {
        if (m_fields.text("A43").trimmed().isEmpty()) m_fields.setText("A43", QStringLiteral("0,00"));
        // The same step for the surcharge, with the discount already in A42 passed along. When it
        // gives no result, the amount and the total stay as they were.
        if (const auto s = leaveSurcharge(m_fields.text("A39"), m_fields.text("A43"), m_fields.text("A42"), m_fields.text("IP"))) {
            m_fields.setText("A44", s->surcharge);
            m_fields.setText("A45", s->total);
        }
    });
    for (const char* name : {"A39", "A42", "A44", "IP"})
        ui::onLeave(m_fields.box(name), [this, name] {
            if (m_fields.text(name).trimmed().isEmpty()) m_fields.setText(name, QStringLiteral("0,00"));
        });
    // Writes the total in the usual money format; text that does not read as an amount becomes
    // 0,00.
    ui::onLeave(m_fields.box("A45"), [this] {
        const std::optional<Money> m = Money::parse(m_fields.text("A45"));
        m_fields.setText("A45", m ? fmt::money(*m) : QStringLiteral("0,00"));
    });
    // Gives a typed number the form used for stored ones; an empty box stays empty.
    ui::onLeave(number, [this] {
        if (!m_fields.text("NP").trimmed().isEmpty()) m_fields.setText("NP", consignmentNumberText(m_fields.text("NP")));
    });
    cmd->wire(load, [this] { busca(); });
    ui::declareDocument(this, m_fields.widget("NP"), [this] { return m_loaded; }, [this] { busca(); });
    cmd->wire(change, [this] { altera(); });
    cmd->wire(saveClauses, [this] { gravaClausulas(); });
    cmd->wire(positions, [this] { editaPosicoes(); });
    cmd->wire(next, [this] { tela2(); });

    // Esc closes this screen only: the other open screens keep their work.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut works wherever the focus is inside this window, and not in the other windows.
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, &QWidget::close);

    ui::installFieldBehaviour(this);
    ui::holdDocument(this);

    // Opening.
    const ConsignmentOpening o = openConsignment();
    m_position->addItems(o.positions);
    // Adding entries to an empty combo box selects the first one. Clearing the text lets the
    // screen open with no position chosen, and the seller box below is treated alike.
    m_position->setEditText(QString());
    // When fewer than eight clauses were read, value(i) gives empty text for the rest instead of
    // failing.
    for (int i = 0; i < 8; ++i) m_fields.setText(QStringLiteral("CC%1").arg(i + 1).toLatin1().constData(), o.clauses.value(i));
    m_seller->addItems(o.sellers);
    m_seller->setEditText(QString());
    m_rate->setText(o.rate);
    ui::pagedCombo(m_description, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return descriptionsAndKitsPage(after, n, e);
                   }),
                   [](const QString& prefix) { return descriptionOrKitStartingWith(prefix); });
    ui::pagedCombo(m_code, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return products::codesPage(after, n, e);
                   }),
                   [](const QString& prefix) { return products::codeStartingWith(prefix); });
    // Only the first of the opening errors is shown; the screen opens all the same with what could
    // be read.
    if (!o.errors.isEmpty()) ui::prompter().message(o.errors.first(), ui::Icon::Critical);
    // Remembers whether the clauses were read, so that after a failed reading gravaClausulas()
    // does not store the empty boxes over them.
    m_clauses.wasRead(o.clausesError.isEmpty());
    limpa();
    // Has to follow limpa(), which writes a proposed number of its own into NP.
    m_fields.setText("NP", o.number);
    resize(1000, 640);
}

// Shows the text while the field has the focus; the lambda keeps its own copy of it.
void CONSI::hint(QWidget* field, const QString& hintText)
{
    ui::onEnter(field, [this, hintText] { m_bar->setText(hintText); });
}

// Gathers what is saved and printed: the number, the header boxes and the lines. The lines come
// from m_lines and not from the grid, which holds display text only.
ConsignmentSheet CONSI::sheet() const
{
    ConsignmentSheet s;
    s.number = m_fields.text("NP");
    for (const QString& f : consignmentHeaderFields()) s.fields[f] = m_fields.text(f);
    // Replaces the plain text taken in the loop with the one dateText() gives for a date box.
    s.fields["A3"] = ui::dateText(m_fields.box("A3"));
    s.lines = m_lines;
    return s;
}

// Gives eight entries in box order, blank ones included, so the place in the list tells the
// clause: entry 0 is CC1 and entry 7 is CC8.
QStringList CONSI::clauses() const
{
    QStringList out;
    for (int i = 1; i <= 8; ++i) out << m_fields.text(QStringLiteral("CC%1").arg(i));
    return out;
}

// Redraws the grid from scratch, with row r standing for m_lines[r]. removeLine() uses the clicked
// row as an index into the list, so the grid must not be sorted or filtered on its own.
void CONSI::showLines()
{
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(m_lines.size()));
    for (int r = 0; r < m_lines.size(); ++r) {
        const QStringList cells = m_lines[r].cells();
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The quantity and the columns from the unit price on are figures and go to the right;
            // code, description and unit stay at the left.
            if (c == 0 || c >= 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Marks the lines that are components of a kit, to set them apart from the products
            // entered singly.
            if (m_lines[r].component) item->setBackground(ui::kFocusColour);
            m_grid->setItem(r, c, item);
        }
    }
}

// Recomputes the sums from the lines, with the percentages in A41 and A43 and the tax in IP as
// they stand. IP itself is read but not renewed here; entering its box does that.
void CONSI::showTotals()
{
    const ConsignmentTotals t = consignmentTotals(m_lines, m_fields.text("A41"), m_fields.text("A43"), m_fields.text("IP"));
    m_fields.setText("PC", t.pieces);
    // The products total is shown twice, under the grid and among the totals on the last tab.
    m_fields.setText("TL", t.products);
    m_fields.setText("A39", t.products);
    m_fields.setText("A42", t.discount);
    m_fields.setText("A44", t.surcharge);
    m_fields.setText("A45", t.total);
}

// Readies the entry row for the next product. The hidden boxes are not touched: IPI is emptied by
// the next look-up and C1 on entering the quantity.
void CONSI::clearEntry()
{
    for (const char* n : {"P1", "P4", "P6"}) m_fields.box(n)->clear();
    m_code->setEditText(QString());
    m_description->setEditText(QString());
    m_fields.setText("P5", QStringLiteral("0"));
}

// Runs on leaving the code box and fills description, unit, stock, tax, commission and price for
// the chosen price table and rate.
void CONSI::lookUpCode()
{
    // Emptied before any return, so a code that is not found does not carry the tax of the product
    // before it.
    m_fields.box("IPI")->clear();
    const QString typed = m_code->currentText().trimmed();
    // The kit code stands for no single product; a kit is looked up by its description instead.
    if (typed.isEmpty() || typed == kKitCode) return;
    ui::BusyCursor busy;
    const ConsignmentProduct p = consignmentProduct(typed, m_table->currentText(), m_rate->text());
    if (!p.error.isEmpty()) {
        ui::prompter().message(p.error, ui::Icon::Critical);
        return;
    }
    // An unknown code is no error: what was typed stays, the rest can be filled in by hand, and
    // addLine() offers to register the product.
    if (!p.found) return;
    m_code->setEditText(p.code);
    m_description->setEditText(p.description);
    m_fields.setText("P4", p.unit);
    m_fields.setText("P5", p.stock);
    m_fields.setText("IPI", p.ipi);
    m_fields.setText("C1", p.commission);
    // The price is optional; without one the box keeps what it held.
    if (p.price) m_fields.setText("P6", *p.price);
    // With description and unit filled in, the focus goes straight to the price.
    ui::focusLater(m_fields.box("P6"));
}

// The second way to a product, by description, which may also name a kit. It runs on leaving the
// description box.
void CONSI::lookUpDescription()
{
    const QString typed = m_description->currentText().trimmed();
    // A code already in its box wins, so a description corrected after a look-up by code does not
    // fetch another product.
    if (typed.isEmpty() || !m_code->currentText().trimmed().isEmpty()) return;
    ui::BusyCursor busy;
    m_fields.box("IPI")->clear();
    const ConsignmentProduct p = consignmentProductByDescription(typed, m_table->currentText(), m_rate->text());
    if (!p.error.isEmpty()) {
        ui::prompter().message(p.error, ui::Icon::Critical);
        return;
    }
    if (p.found) {
        m_code->setEditText(p.code);
        m_description->setEditText(p.description);
        m_fields.setText("P4", p.unit);
        m_fields.setText("P5", p.stock);
        m_fields.setText("IPI", p.ipi);
        m_fields.setText("C1", p.commission);
        if (p.price) m_fields.setText("P6", *p.price);
    }
    QString error;
    // Asked even when a product was found. No value means the reading failed, while an empty list
    // means that no kit has this name.
    const std::optional<QList<KitRow>> kit = kitRows(typed, &error);
    if (!kit) {
        ui::prompter().message(error, ui::Icon::Critical);
        return;
    }
    // When the description names a kit, its code, unit and price replace those of a product found
    // above.
    if (!kit->isEmpty()) {
        m_code->setEditText(kKitCode);
        m_fields.setText("P4", QStringLiteral("CONJ"));
        m_fields.setText("P6", kitPrice(*kit, m_rate->text()));
    }
}

// Turns the entry boxes into one or more lines, adds them, redraws grid and totals, and returns to
// the quantity. On a failure or a refusal it ends early and the typed entry stays in its boxes.
void CONSI::addLine()
{
    if (m_fields.text("P6").trimmed().isEmpty()) m_fields.setText("P6", QStringLiteral("0,00"));
    // The values follow the order of the struct's members, so a member added in the middle would
    // shift them.
    ConsignmentEntry e{m_fields.text("P1"), m_code->currentText().trimmed(), m_description->currentText().trimmed(), m_fields.text("P4"),
                m_fields.text("P6"), m_fields.text("IPI"), m_fields.text("C1")};
    QList<KitRow> kit;
    // The components are read here again from the description as it stands now. Without a quantity
    // the reading is skipped.
    if (e.code == kKitCode && !e.quantity.trimmed().isEmpty()) {
        QString error;
        const auto rows = kitRows(e.description, &error);
        if (!rows) {
            ui::prompter().message(error, ui::Icon::Critical);
            return;
        }
        kit = *rows;
    }
    const EntryResult r = makeEntryLines(e, kit);
    // The focus goes to the quantity and the entry is kept, so leaving the price again tries once
    // more.
    if (r.outcome == EntryOutcome::NeedQuantity) {
        ui::focusLater(m_fields.box("P1"));
        return;
    }
    // The remaining outcomes add nothing and show no message.
    if (r.outcome != EntryOutcome::Added) return;
    // Takes the commission of the first line, so an outcome of Added must come with at least one
    // line.
    if (e.code != kKitCode) m_fields.setText("C2", r.lines.first().commission);
    m_lines << r.lines;
    showLines();
    showTotals();
    m_grid->scrollToBottom();
    // The line is already in the list at this point, so neither a no nor a failed registration
    // takes it out. Kits are left out because their code is no product.
    if (e.code != kKitCode) {
        QString error;
        const QString known = products::findCode(e.code, &error);
        // Asks only when the search worked and found nothing; a failed search must not pass for an
        // unknown product.
        if (error.isEmpty() && known.isEmpty() &&
            ui::prompter().yesNo(kAskRegisterProduct) == ui::Answer::Yes) {
            const db::Result done = registerLineProduct(r.lines.first());
            if (!done) ui::prompter().message(done.message, ui::Icon::Critical);
        }
    }
    clearEntry();
    ui::focusLater(m_fields.box("P1"));
}

// Takes a line back to the entry boxes for correction and drops it from the list. Lines of a
// consignment that is still stored are refused.
void CONSI::removeLine(int row)
{
    if (row < 0 || row >= m_lines.size()) return;
    // A new consignment has no key and needs no look into storage.
    if (!m_loaded.isEmpty()) {
        QString error;
        // Three answers: no value is a failed reading, true refuses the removal, and false, when
        // the stored one is gone, lets it go on.
        const std::optional<bool> stored = consignmentStored(m_loaded, &error);
        if (!stored) {
            ui::prompter().message(error, ui::Icon::Critical);
            return;
        }
        if (*stored) {
            ui::prompter().message(kConsignmentStoredNoRemoval);
            return;
        }
    }
    // One click can remove several rows, and an empty answer means that this row is not to be
    // removed.
    const QList<int> rows = rowsToRemove(m_lines, row);
    if (rows.isEmpty()) return;
    // A reference into the list, so its values have to be copied to the boxes before the removal
    // below makes it invalid.
    const ConsignmentLine& l = m_lines[row];
    m_fields.setText("P1", l.quantity);
    m_code->setEditText(l.code);
    m_description->setEditText(l.description);
    m_fields.setText("P4", l.unit);
    m_fields.setText("P6", l.price);
    // Goes from the last index to the first, which needs the rows in ascending order: for 2, 3 and
    // 4, removing 4 first leaves 2 and 3 where they were, while starting at 2 would shift the
    // others.
    for (int i = int(rows.size()) - 1; i >= 0; --i) m_lines.removeAt(rows[i]);
    showLines();
    showTotals();
    ui::focusLater(m_fields.box("P1"));
}

// Starts a new consignment: empties boxes and lines, sets the amounts to 0,00 and proposes a
// number. The position, the clauses and the price table are kept for the next one.
void CONSI::limpa()
{
    for (const char* n : {"A19", "A4", "A6", "A9", "A11", "A12", "A24", "A25", "P1", "P4", "P5"}) m_fields.box(n)->clear();
    m_remarks->clear();
    m_state->setEditText(QString());
    m_seller->setEditText(QString());
    m_code->setEditText(QString());
    m_description->setEditText(QString());
    m_fields.setText("A3", dates::today());
    for (const char* n : {"IP", "A39", "A41", "A42", "A43", "A44", "A45", "P6", "TL"}) m_fields.setText(n, QStringLiteral("0,00"));
    m_fields.setText("PC", QStringLiteral("0"));
    m_lines.clear();
    showLines();
    // From here on a save counts as a new consignment, and apaga() and altera() find nothing to
    // work on.
    m_loaded.clear();
    m_fields.setText("NP", proposedConsignmentNumber());
    m_tabs->setCurrentIndex(0);
    ui::focusLater(m_seller);
    // Comes last, when the boxes hold their new values, as it also does in busca() and grava().
    ui::settle(this);
}

// The clearing that busca() does before it shows another consignment. It leaves NP alone, where
// the number wanted has just been written, and blanks the amounts, which the loaded ones replace.
void CONSI::limpa1()
{
    for (const char* n : {"A19", "A4", "A6", "A9", "A11", "A12", "A24", "A25", "P1", "P4", "P5", "P6", "A39", "A41",
                          "A42", "A43", "A44", "A45"})
        m_fields.box(n)->clear();
    m_remarks->clear();
    m_state->setEditText(QString());
    m_seller->setEditText(QString());
    m_code->setEditText(QString());
    m_description->setEditText(QString());
    m_fields.setText("A3", dates::today());
    m_fields.setText("TL", QStringLiteral("0,00"));
    m_fields.setText("PC", QStringLiteral("0"));
    m_tabs->setCurrentIndex(0);
    m_lines.clear();
    showLines();
}

// Loads the consignment whose number stands in NP. An empty number does nothing; otherwise the
// screen is cleared first, so that nothing of the one before mixes with the loaded data.
void CONSI::busca()
{
    const QString number = consignmentNumberText(m_fields.text("NP"));
    if (number.trimmed().isEmpty()) return;
    m_fields.setText("NP", number);
    limpa1();
    ui::BusyCursor busy;
    const LoadedConsignment l = loadConsignment(number);
    if (!l.error.isEmpty()) {
        ui::prompter().message(l.error, ui::Icon::Critical);
        return;
    }
    // Stays empty when no consignment is stored under the number, so that a save then counts as
    // new.
    m_loaded = l.stored ? number : QString();
    if (l.sheet.lines.isEmpty()) return;
    // A header field missing from the loaded sheet is written as empty text.
    for (const QString& f : consignmentHeaderFields()) m_fields.setText(f.toLatin1().constData(), l.sheet.fields.value(f));
    m_lines = l.sheet.lines;
    showLines();
    // Only the pieces and the products total are taken from this result, so the percentages and
    // the tax can be left blank. The other amounts are not recalculated on loading, as
    // showTotals() would do.
    const ConsignmentTotals t = consignmentTotals(m_lines, {}, {}, {});
    m_fields.setText("PC", t.pieces);
    m_fields.setText("TL", t.products);
    ui::settle(this);
}

void CONSI::grava()
{
    // The second argument is true for a new consignment and false for one loaded or saved here
    // before.
    const ConsignmentSaved s = saveConsignment(sheet(), m_loaded.isEmpty());
    if (!s.result) {
        ui::prompter().message(s.result.message,
                               s.refusal == ConsignmentRefusal::Failed ? ui::Icon::Critical : ui::Icon::Information);
        // Without a consignee the first tab is brought forward before its name box gets the focus.
        // The key and the typed data stay as they were.
        if (s.refusal == ConsignmentRefusal::NoConsignee) {
            m_tabs->setCurrentIndex(0);
            ui::focusLater(m_seller);
        }
        return;
    }
    // The number comes from the save and may not be the one typed. Keeping it in m_loaded makes
    // the next save a change to this consignment instead of another new one.
    m_fields.setText("NP", s.number);
    m_loaded = s.number;
    ui::settle(this);
    if (!s.notice.isEmpty()) ui::prompter().message(s.notice, ui::Icon::Information);
    ui::prompter().message(kConsignmentSaved, ui::Icon::Information);
}

// The question comes before the test for a key, so a new consignment gets a yes or no first and
// then the notice that there is nothing to delete.
void CONSI::apaga()
{
    // A proposed or typed number may be another station's consignment: only what this screen
    // loaded or saved is deleted, and the question names it.
    const QString question = m_loaded.isEmpty()
                                 ? kAskDeleteDocument
                                 : QStringLiteral("%1\nConsignação %2 - %3").arg(kAskDeleteDocument, m_loaded, m_seller->currentText());
    if (ui::prompter().yesNo(question) != ui::Answer::Yes) return;
    if (m_loaded.isEmpty()) {
        ui::prompter().message(kOrderNotFound);
        return;
    }
    const ConsignmentSaved s = deleteConsignment(m_loaded);
    if (!s.result) {
        ui::prompter().message(s.result.message,
                               s.refusal == ConsignmentRefusal::Failed ? ui::Icon::Critical : ui::Icon::None);
        // The stored one is gone already, so its key is dropped and the data on the screen count
        // as a new consignment.
        if (s.refusal == ConsignmentRefusal::NotFound) m_loaded.clear();
        return;
    }
    m_fields.setText("NP", m_loaded);
    // The data stay on the screen after the deletion, and without the key a later save would store
    // them as new.
    m_loaded.clear();
    ui::prompter().message(kConsignmentDeleted, ui::Icon::Information);
}

// Stores the position alone, for the consignment loaded; changes in the other boxes still wait for
// grava().
void CONSI::altera()
{
    if (m_loaded.isEmpty()) {
        ui::prompter().message(kOrderNotFound);
        return;
    }
    const ConsignmentSaved s = changeConsignmentPosition(m_loaded, m_position->currentText());
    if (!s.result) {
        ui::prompter().message(s.result.message,
                               s.refusal == ConsignmentRefusal::Failed ? ui::Icon::Critical : ui::Icon::None);
        return;
    }
    ui::prompter().message(kPositionChanged, ui::Icon::Information);
}

void CONSI::gravaClausulas()
{
    // Does nothing when the clauses could not be read at the opening, as empty boxes would
    // otherwise be stored over them.
    if (!m_clauses.mayStore()) return;
    const db::Result r = saveConsignmentClauses(clauses());
    ui::prompter().message(r ? kClausesSaved : r.message, r ? ui::Icon::Information : ui::Icon::Critical);
}

// Reads the list anew. The text shown is saved first and put back, because clearing the combo box
// would lose the position chosen.
void CONSI::fillPositions()
{
    const QString shown = m_position->currentText();
    QString error;
    const QStringList entries = consignmentPositions(&error);
    m_position->clear();
    m_position->addItems(entries);
    m_position->setEditText(shown);
    if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Critical);
}

void CONSI::editaPosicoes()
{
    const ui::ListEdit r = ui::editListEntry(kConsignmentPositions, m_position->currentText());
    // The list is read again only when the dialog changed something.
    if (r != ui::ListEdit::Nothing) fillPositions();
}

void CONSI::tela2()
{
    m_tabs->setCurrentIndex(1);
    ui::focusLater(m_fields.box("P1"));
}

void CONSI::ajuda()
{
    // The manual, as the operational menu opens it.
    const QString f = shell::manualFile();
    // An empty path, with no manual to show, does nothing.
    if (!f.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(f));
}

void CONSI::pesquisa()
{
    ui::leaveFocusedField(this);
    // This screen has to be the parent, since pesconsi::choose() looks for box NP among its
    // parent's children.
    if (QWidget* s = ui::createScreen(kConsignmentSearchScreen, this)) ui::showScreen(s, true);
}

void CONSI::impressao()
{
    auto* d = new IMPEPEDc(this);
    // Each call makes a new dialog, and this frees it on closing instead of keeping it until the
    // screen goes.
    d->setAttribute(Qt::WA_DeleteOnClose);
    for (const char* n : {"A3", "A45", "A42", "A39", "A44"})
        if (auto* e = d->findChild<QLineEdit*>(QLatin1String(n))) e->setText(m_fields.text(n));
    // Written again after the loop, because the date has to be the text dateText() gives and not
    // the plain content of the box.
    if (auto* e = d->findChild<QLineEdit*>(QStringLiteral("A3"))) e->setText(ui::dateText(m_fields.box("A3")));
    // Callbacks and not copies: the data are read when printing starts. They use this screen,
    // which outlives the dialog as its parent.
    d->setSource([this] { return sheet(); }, [this] { return clauses(); });
    ui::showScreen(d, true);
}

// ---------------------------------------------------------------- pesconsi

pesconsi::pesconsi(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("pesconsi"));
    setWindowTitle(QStringLiteral("Pesquisa -> Consignações"));
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    m_from = line(m_fields, "D1", 110);
    m_to = line(m_fields, "D2", 110);
    ui::periodBox(m_from);
    ui::periodBox(m_to);
    m_seller = combo(m_fields, "A1");
    m_position = combo(m_fields, "A22");
    auto* byPeriod = button(this, "Command1", QStringLiteral("<Busca"));
    auto* bySeller = button(this, "Command2", QStringLiteral("<Busca"));
    auto* byPosition = button(this, "Command3", QStringLiteral("<Busca"));
    g->addWidget(caption(this, QStringLiteral("DATA INICIAL:")), 0, 0);
    g->addWidget(m_from, 0, 1);
    g->addWidget(caption(this, QStringLiteral("DATA FINAL:")), 0, 2);
    g->addWidget(m_to, 0, 3);
    g->addWidget(byPeriod, 0, 4);
    g->addWidget(caption(this, QStringLiteral("NOME VENDEDOR:")), 1, 0);
    g->addWidget(m_seller, 1, 1, 1, 3);
    g->addWidget(bySeller, 1, 4);
    g->addWidget(caption(this, QStringLiteral("POSIÇÃO:")), 2, 0);
    g->addWidget(m_position, 2, 1, 1, 3);
    g->addWidget(byPosition, 2, 4);
    g->setColumnStretch(3, 1);
    root->addLayout(g);
    // The number has to stay in column 1, where choose() reads it.
    m_grid = ui::listGrid(this, QStringLiteral("Grid1"),
                          {QStringLiteral("Data"), QStringLiteral("Número"), QStringLiteral("Vendedor"),
                           QStringLiteral("Posição"), QStringLiteral("Peças"), QStringLiteral("Valor"),
                           QStringLiteral("Acerto")});
    m_grid->setColumnWidth(2, 220);
    root->addWidget(m_grid, 1);
    m_total = new QLabel(QStringLiteral("0"), this);
    m_total->setObjectName(QStringLiteral("TL"));
    m_total->setMinimumWidth(120);
    m_total->setFrameShape(QFrame::Panel);
    m_total->setFrameShadow(QFrame::Sunken);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* sum = new QHBoxLayout;
    sum->addStretch(1);
    sum->addWidget(m_total);
    root->addLayout(sum);
    ui::Commands& cmd = ui::commandsOf(this);
    cmd.wire(byPeriod, [this] { search(ConsignmentSearch::Period); });
    cmd.wire(bySeller, [this] { search(ConsignmentSearch::Seller); });
    cmd.wire(byPosition, [this] { search(ConsignmentSearch::Position); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { choose(r); });
    ui::installFieldBehaviour(this);
    // Both ends start at today, so a period search with nothing changed covers just this day.
    const QString today = dates::today();
    ui::setDateText(m_from, today);
    ui::setDateText(m_to, today);
    resize(900, 500);
}

void pesconsi::search(ConsignmentSearch kind)
{
    ui::BusyCursor busy;
    // Rows and total are emptied before the search, so a failure leaves no earlier result beside
    // its message.
    m_grid->setRowCount(0);
    m_total->setText(QStringLiteral("0"));
    // The period search carries no text. The dates are passed for all three kinds.
    const QString text = kind == ConsignmentSearch::Seller     ? m_seller->currentText()
                         : kind == ConsignmentSearch::Position ? m_position->currentText()
                                                               : QString();
    const ConsignmentFound f = searchConsignments(kind, dates::fromDisplay(ui::dateText(m_from)),
                                                  dates::fromDisplay(ui::dateText(m_to)), text);
    if (!f.error.isEmpty()) {
        ui::prompter().message(f.error, ui::Icon::Critical);
        return;
    }
    m_grid->setRowCount(int(f.rows.size()));
    for (int r = 0; r < f.rows.size(); ++r)
        for (int c = 0; c < f.rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(f.rows[r][c]);
            // Pieces and value are figures and go to the right.
            if (c == 4 || c == 5) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
    ui::stripeGrid(m_grid);
    m_total->setText(f.total);
}

// Hands the number of the row to the screen that opened the dialog. It fills box NP and puts the
// focus there; the loading is left to that screen.
void pesconsi::choose(int row)
{
    if (row < 0 || row >= m_grid->rowCount() || !m_grid->item(row, 1)) return;
    // Copied before the dialog closes, so nothing of the grid is needed afterwards.
    const QString number = m_grid->item(row, 1)->text();
    // The search also goes through this dialog, as it is a child of the same parent, but there is
    // no NP box in it. Without a parent the choice just closes the dialog.
    QLineEdit* np = parentWidget() ? parentWidget()->findChild<QLineEdit*>(QStringLiteral("NP")) : nullptr;
    close();
    if (np) {
        np->setText(number);
        ui::focusLater(np);
    }
}

// ---------------------------------------------------------------- IMPEPEDc

IMPEPEDc::IMPEPEDc(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IMPEPEDc"));
    setWindowTitle(QStringLiteral("Impressão"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(caption(this, QStringLiteral("TÍTULO DO DOCUMENTO:")));
    auto* title = line(m_fields, "TT");
    // A proposed title that can be typed over; imprime() takes what stands in the box.
    title->setText(QStringLiteral("CONSIGNAÇÃO"));
    root->addWidget(title);
    // The company's lines and the consignment's copies are held, not typed.
    for (const char* n : {"TEXT1", "A4", "A6", "A9", "A10", "A11", "A12", "A13", "A14", "A23", "IE", "A15", "A3",
                          "A39", "A42", "A44", "A45"})
        line(m_fields, n)->hide();
    auto* bar = new QHBoxLayout;
    auto* print = button(this, "SSCommand2", QStringLiteral("&Imprime"));
    auto* choose = button(this, "SSCommand1", QStringLiteral("&Seleciona"));
    auto* back = button(this, "SSCommand3", QStringLiteral("&Volta"));
    bar->addWidget(print);
    bar->addWidget(choose);
    bar->addWidget(back);
    root->addLayout(bar);
    ui::Commands& cmd = ui::commandsOf(this);
    cmd.wire(print, [this] { imprime(); });
    cmd.wire(choose, [] { report::choosePagePrinter(); });
    cmd.wire(back, [this] { close(); });
    ui::installFieldBehaviour(this);

    QString error;
    m_company = shell::company(&error);
    // Pairs each hidden box with a company value. imprime() reads the boxes back by the same
    // names, so a change to a pair has to be made in both places.
    const QList<std::pair<const char*, QString>> company{
        {"TEXT1", m_company.nome},  {"A4", m_company.fone},   {"A6", m_company.fax},    {"A9", m_company.endereco},
        {"A10", m_company.site},    {"A11", m_company.bairro}, {"A12", m_company.cidade}, {"A13", m_company.uf},
        {"A14", m_company.cep},     {"A23", m_company.cnpj},  {"A15", m_company.email}, {"IE", m_company.ie}};
    // The box is used without a test, so each name listed has to be among the hidden boxes made
    // above.
    for (const auto& [n, v] : company) findChild<QLineEdit*>(QLatin1String(n))->setText(v);
    resize(420, 120);
}

// Keeps the two functions for imprime(), which calls them at each print, so an edit made in
// between is printed as well.
void IMPEPEDc::setSource(std::function<ConsignmentSheet()> sheet, std::function<QStringList()> clauses)
{
    m_sheet = std::move(sheet);
    m_clauses = std::move(clauses);
}

// Collects sheet, clauses, title and heading, writes them to the print table and shows the report
// from there. The title and the date come from this dialog's boxes, not from the sheet.
void IMPEPEDc::imprime()
{
    ConsignmentPrint p;
    // Without a source set, the sheet or the clauses stay empty instead of an empty function being
    // called.
    if (m_sheet) p.sheet = m_sheet();
    if (m_clauses) p.clauses = m_clauses();
    p.title = findChild<QLineEdit*>(QStringLiteral("TT"))->text();
    p.date = findChild<QLineEdit*>(QStringLiteral("A3"))->text();
    // The heading as this dialog holds it.
    auto field = [this](const char* n) { return findChild<QLineEdit*>(QLatin1String(n))->text(); };
    p.company.nome = field("TEXT1");
    p.company.fone = field("A4");
    p.company.fax = field("A6");
    p.company.endereco = field("A9");
    p.company.site = field("A10");
    p.company.bairro = field("A11");
    p.company.cidade = field("A12");
    p.company.uf = field("A13");
    p.company.cep = field("A14");
    p.company.cnpj = field("A23");
    p.company.email = field("A15");
    p.company.ie = field("IE");
    ui::BusyCursor busy;
    // The report reads what this writes, so a failure has to end the printing here; otherwise it
    // would show whatever the table held.
    const db::Result filled = fillConsignmentPrint(p);
    if (!filled) {
        // A document that is not found is told apart by its message text and shown as a plain
        // notice; other failures get the critical icon.
        ui::prompter().message(filled.message,
                               filled.message == kDocumentNotFound ? ui::Icon::None : ui::Icon::Critical);
        return;
    }
    report::Request r;
    r.layout = QStringLiteral("CONSI");
    r.file = kDocumentPrintFile;
    r.table = kDocumentLinesTable;
    r.title = p.title;
    // Opens the report as a preview instead of sending it straight to the printer.
    r.output = report::Output::Preview;
    const db::Result shown = report::run(r);
    if (!shown) ui::prompter().message(shown.message, ui::Icon::Critical);
}

} // namespace frontdesk
