/*
 * Runs the screen on which an order or a budget is typed, saved, loaded and printed; the
 * DocumentKind says which, and most methods branch on its copy. The constructor builds the tab
 * pages, which register their fields by name in m_f, and then fills lists and defaults. Item lines
 * and the receipts plan live in m_body and the grids are redrawn from it, while the totals live as
 * text in their boxes and are read back before lines change. m_fresh, m_storedNumber and m_doc
 * tell a new document from one loaded or saved here, and save() and takeBack() depend on them.
 */
#include "orders/ui/documentscreen.h"
#include "common/fold.h"
#include "orders/ui/impeped.h"

#include "orders/ui/kitbus.h"
#include "orders/ui/conversions.h"
#include "common/dates.h"

#include "common/format.h"
#include "common/money.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/screens.h"
#include "common/ui/widgethelpers.h"
#include "frontdesk/core/consignment.h"
#include "orders/core/opening.h"
#include "orders/ui/buspedi.h"
#include "products/core/documentitem.h"
#include "registries/core/customer.h"
#include "registries/core/customer_search.h"
#include "registries/core/people.h"
#include "shell/core/picklists.h"
#include "shell/core/session.h"

#include <QComboBox>
#include <QPointer>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QTimer>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStringListModel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orders {

// Built on the first call and kept until the program ends, so the returned reference does not
// dangle while screens are open. The copy value is what the rest of the code tests to tell an
// order from a budget.
const DocumentKind& orderKind()
{
    static const DocumentKind k{Copy::Orders, BlockScreen::Order, QStringLiteral("Pedido / Ordem de Compra"),
                                QStringLiteral("Limpa"), QStringLiteral("BusPedi"), QStringLiteral("IMPEPED"),
                                true, true};
    return k;
}

// Same layout as orderKind(), but both closing flags are false, so the steps that hang on
// sellerIsUser and searchNeedsPermission are skipped for budgets.
const DocumentKind& budgetKind()
{
    static const DocumentKind k{Copy::Budgets, BlockScreen::Budget, QStringLiteral("Orçamentos"),
                                QStringLiteral("Novo"), QStringLiteral("busorca"), QStringLiteral("IMPEOR"),
                                false, false};
    return k;
}

namespace {
const QString kSearchAll = QStringLiteral("Pedido de venda - pesquisa todos");
const QString kZero = QStringLiteral("0,00");
// These are the names under which customerPage() registers the widgets, "a2" in lower case
// included. clearDocument() empties them and addCustomer() sends them as one block, so a field
// added to the block on the page has to be added here too.
const QStringList kBlockFields = {"A7", "A1", "a2", "A4", "A6", "A8", "A9", "A10", "A11", "A12", "A13",
                                  "A14", "A23", "A24", "A25"};
// The customer block as a screen holds it: a budget's has no customer code.
QStringList blockFields(Copy copy)
{
    QStringList fields = kBlockFields;
    // A7 is created only on the order's customer page, so a budget must not ask for it by name.
    if (copy != Copy::Orders) fields.removeAll(QStringLiteral("A7"));
    return fields;
}


void digitsOnly(QLineEdit* box)
{
    // The pattern also matches an empty text, so the box can be cleared. A validator holds back
    // typing only: numbers put in with setText() pass unchecked. The box owns the validator.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), box));
}

// A key rule of one widget: true eats the key.
class KeyFilter : public QObject {
public:
    // The parent owns the filter, so it goes away together with the widget it watches.
    KeyFilter(QObject* parent, std::function<bool(QKeyEvent*)> f) : QObject(parent), m_f(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Only key presses are tested; other events reach the widget untouched. A true result from
        // the rule stops the press before the widget sees it, and false lets the widget handle it
        // as usual.
        return e->type() == QEvent::KeyPress && m_f(static_cast<QKeyEvent*>(e));
    }

private:
    std::function<bool(QKeyEvent*)> m_f;
};

// An entry row: each caption above its field.
void captionAbove(QGridLayout* row, int& col, const QString& caption, QWidget* field, int stretch = 0)
{
    // The caption takes row 0 and the field row 1 of the same column, then col moves on. Callers
    // rely on this to slot in buttons without a caption at (1, col++), and to find the last
    // caption again at (0, col - 1).
    row->addWidget(new QLabel(caption, field->parentWidget()), 0, col);
    row->addWidget(field, 1, col);
    row->setColumnStretch(col, stretch);
    ++col;
}

// The &H value in the note holds its bytes as blue, green, red: C0, FF, FF. QColor takes red
// first, hence FF, FF, C0, a pale yellow.
const QColor kComponentColour{0xFF, 0xFF, 0xC0};   // &HC0FFFF
} // namespace

// The order of the steps matters. The pages come first, because they create the fields that
// everything later finds by name; then the lists are filled; then the document is cleared, which
// would wipe a number or seller set any earlier; and the number, positions and seller go in last.
DocumentScreen::DocumentScreen(const DocumentKind& kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    const bool order = kind.copy == Copy::Orders;
    setObjectName(order ? QStringLiteral("Pedido") : QStringLiteral("ORCA"));
    setWindowTitle(kind.caption);
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_cmd.addMenuBar(outer, bar);
    m_cmd.add(QStringLiteral("Command1"), QStringLiteral("Grava"), [this] { save(); });
    m_cmd.add(QStringLiteral("Command4"), kind.clearWord, [this] { limpa(); });
    addAfterSaveCommands();
    m_cmd.add(QStringLiteral("Command5"), QStringLiteral("Pesquisa"), [this] { search(); });
    m_cmd.add(QStringLiteral("Command6"), QStringLiteral("Impressão"), [this] { print(); });
    m_cmd.add(QStringLiteral("Command7"), QStringLiteral("Volta"), [this] { close(); });
    // Esc closes this screen only: the other open screens keep their work.
    m_cmd.key(Qt::Key_Escape, [this] { close(); });
    bar->addStretch();
    outer->addLayout(bar);

    auto* vd = m_f.date(QStringLiteral("VD"), order ? QStringLiteral("PÓS VENDA PARA:") : QStringLiteral("AGENDAR RETORNO:"));
    if (order) {
        auto* top = new QGridLayout;
        int row = 0;
        ui::addFormRow(top, row, this, QStringLiteral("PÓS VENDA PARA:"), vd);
        outer->addLayout(top);
    } else {
        // The budget's top strip: return date, price table and the number with its "< Busca".
        auto* top = new QGridLayout;
        int col = 0;
        captionAbove(top, col, QStringLiteral("AGENDAR RETORNO:"), vd);
        // A budget has no receipts page, which is where the order gets its Combo3, so the price
        // table is chosen up here. The product look-ups read the field by the same name for both
        // kinds.
        captionAbove(top, col, QStringLiteral("USAR TABELA:"),
                     m_f.combo(QStringLiteral("Combo3"), QStringLiteral("TABELA"), false,
                               {QStringLiteral("TABELA 1"), QStringLiteral("TABELA 2"), QStringLiteral("TABELA 3")}));
        const auto [number, find] = numberField(this);
        captionAbove(top, col, QStringLiteral("Nº ORÇAMENTO:"), number);
        top->addWidget(find, 1, col++);
        top->setColumnStretch(col, 1);
        outer->addLayout(top);
    }

    if (order) outer->addLayout(conversionRow(this));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    // Other code goes by tab index, so the order of these calls matters: 0 is the customer, 1 the
    // items, 2 the additional data and 3 the receipts, which only an order has. The focus handler
    // below and the "Tela 2 >" and "Tela 3 >" buttons use these numbers.
    m_tabs->addTab(customerPage(), order ? QStringLiteral("&Dados do Cliente") : QStringLiteral("01- Dados do Cliente"));
    m_tabs->addTab(itemsPage(), order ? QStringLiteral("&Produtos") : QStringLiteral("02- Produtos"));
    m_tabs->addTab(extraPage(), order ? QStringLiteral("Dados A&dicionais") : QStringLiteral("03- Dados Adicionais"));
    if (order) m_tabs->addTab(receiptsPage(), QStringLiteral("&Recebimento"));
    outer->addWidget(m_tabs);
    if (!order) {
        // A budget keeps the type it was opened or loaded with; the box is not shown.
        auto* type = m_f.combo(QStringLiteral("Combo1"), QStringLiteral("TIPO"), false,
                               {QStringLiteral("ORD.COMPRA"), QStringLiteral("PEDIDO"), QStringLiteral("PROPOSTA")});
        // Hidden but still in use: codeLeft() and descriptionLeft() pass its text to the product
        // look-ups, and the constructor sets it to "PEDIDO" further down.
        type->setVisible(false);
    }
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("DÓLAR"), this));
    m_rate = new QLabel(this);
    m_rate->setObjectName(QStringLiteral("DR"));
    foot->addWidget(m_rate);
    foot->addStretch();
    outer->addLayout(foot);

    // This also runs when code changes the tab. Going to tab 0, as limpa() and load() do, is
    // deliberately not handled here, so limpa() can choose the focus itself right after.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) m_f.widget(QStringLiteral("P1"))->setFocus();
        else if (index == 2) m_f.widget(QStringLiteral("A19"))->setFocus();
        else if (index == 3) receiptsShown();
    });
    m_cmd.key(Qt::Key_F5, [this] { entr(); });
    // A position added in the position editor shows at once.
    connect(shell::pickListNotifier(), &shell::PickListNotifier::changed, this, [this](const QString& file) {
        // The notifier reports changes of any pick list by file name, so the others are passed
        // over. When the list cannot be read, the box keeps the entries it has.
        if (file.compare(kPositionsFile, Qt::CaseInsensitive) != 0) return;
        const auto positions = shell::readPickList(kPositionsFile);
        if (ui::said(positions, windowTitle())) refillPositions(*positions);
    });
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);

    // Opening, in the order of the old screen.
    m_f.comboBox(QStringLiteral("Combo3"))->setCurrentIndex(0);
    m_f.setText(QStringLiteral("P1"), order ? QStringLiteral("1") : QString());
    // One call brings the lists, the rate and any errors. The errors wait until the boxes have
    // been filled with what did arrive, and then only the first is shown.
    const DocumentOpening o = openDocumentScreen(kind.copy);
    m_f.comboBox(QStringLiteral("A18"))->addItems(o.sellers);
    m_rate->setText(o.rate);
    m_f.comboBox(QStringLiteral("A37"))->addItems(o.carriers);
    m_f.comboBox(QStringLiteral("Combo2"))->addItems(o.suppliers);
    if (!order) m_f.comboBox(QStringLiteral("A15"))->addItems(o.paymentForms);
    // X2 sits on the receipts page, which a budget does not build, so the field must not be asked
    // for there.
    if (order) m_f.comboBox(QStringLiteral("X2"))->addItems(o.receiptTypes);
    // The registry calls take the field as "A2", while the widget was registered as "a2"; the
    // conditional below maps one to the other. The lambdas copy the field name because they are
    // called long after this loop has ended.
    for (const QString& field : {QStringLiteral("A1"), QStringLiteral("A2")}) {
        auto* box = m_f.comboBox(field == QLatin1String("A1") ? field : QStringLiteral("a2"));
        ui::pagedCombo(box, ui::showingFailure([field](const QStringList* after, int n, QString* e) {
                           return registries::customerNamesPage(field, after, n, e);
                       }),
                       [field](const QString& prefix) { return registries::customerNameStartingWith(field, prefix); });
    }
    // Products and kits share this list, so a description picked here may turn out to be a kit.
    // The look-up result says which it was, and showLookUp() treats the two differently.
    ui::pagedCombo(m_f.comboBox(QStringLiteral("P3")), ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return frontdesk::descriptionsAndKitsPage(after, n, e);
                   }),
                   [](const QString& prefix) { return frontdesk::descriptionOrKitStartingWith(prefix); });
    ui::pagedCombo(m_f.comboBox(QStringLiteral("P2")), ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return products::codesPage(after, n, e);
                   }),
                   [](const QString& prefix) { return products::codeStartingWith(prefix); });
    auto* type = m_f.comboBox(QStringLiteral("Combo1"));
    // Set once, at opening: clearDocument() does not touch Combo1, so a type chosen later is still
    // there after the clear command.
    type->setCurrentText(QStringLiteral("PEDIDO"));
    // Must come before the numbering and the seller: clearing empties NP and A18, which
    // readNumbering() and the lines below then fill.
    clearDocument();
    readNumbering();
    refillPositions(o.positions);
    if (!o.errors.isEmpty()) ui::readFailed(o.errors.first(), windowTitle());
    // Both screens open with the logged user as seller; only the order looks the seller up.
    m_f.setText(QStringLiteral("A18"), shell::loggedUser());
    // Setting the text from code does not count as leaving the field, so the commission look-up is
    // called by hand to bring the user's percentage into A46.
    if (kind.sellerIsUser && !m_f.text(QStringLiteral("A18")).isEmpty()) sellerLeft();
    resize(980, 660);
}

// Builds two columns in one grid, each with its own row counter: row for the customer block on the
// left, r2 for credit, date, position and commands on the right. Leaving a field marked "(+)"
// looks the customer up by it and fills the rest of the block.
QWidget* DocumentScreen::customerPage()
{
    const bool order = m_kind.copy == Copy::Orders;
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    int row = 0;
    const auto lineRow = [&](const QString& name, const QString& caption) {
        auto* box = m_f.line(name, caption);
        ui::addFormRow(form, row, this, caption, box);
        return box;
    };
    if (order) {
        auto* code = lineRow(QStringLiteral("A7"), QStringLiteral("CÓD: (+)"));
        digitsOnly(code);
        ui::onLeave(code, [this] {
            // The code shows "0000" whether a customer holds it or not (12 becomes 0012).
            const QString shown = registries::customerCodePicture(m_f.text(QStringLiteral("A7")));
            if (!shown.isEmpty()) m_f.setText(QStringLiteral("A7"), shown);
            // lookUp() reads A7 again, so the search uses the padded code written just above and
            // not what was typed.
            lookUp(BlockKey::Code, QStringLiteral("A7"));
        });
    }
    auto* name = m_f.combo(QStringLiteral("A1"), QStringLiteral("NOME / RAZÃO SOCIAL: (+)"));
    // A customer's whole name is read, whatever the right column beside it takes.
    ui::fitWidthTo(name, ui::kNameSample);
    QWidget* again = nullptr;
    if (!order) {
        auto* b = new QPushButton(QStringLiteral("..."), page);
        b->setObjectName(QStringLiteral("Command11"));
        b->setToolTip(QStringLiteral("Busca registro pelo campo ao lado."));
        // The button repeats what leaving the name box does, so a budget can look the same name up
        // again without retyping it.
        m_cmd.wire(b, [this] { nameLeft(); });
        again = b;
    }
    ui::addFormRow(form, row, this, QStringLiteral("NOME / RAZÃO SOCIAL: (+)"), name, again);
    ui::onLeave(name, [this] { nameLeft(); });
    auto* nick = m_f.combo(QStringLiteral("a2"), QStringLiteral("APELIDO / NOME FANTASIA: (+)"));
    ui::addFormRow(form, row, this, QStringLiteral("APELIDO / NOME FANTASIA: (+)"), nick);
    ui::onLeave(nick, [this] {
        // A nickname counts only while the name is empty. Otherwise passing through this box would
        // refill the block over a customer already chosen by name.
        if (m_f.text(QStringLiteral("A1")).trimmed().isEmpty()) lookUp(BlockKey::Nickname, QStringLiteral("a2"));
    });
    ui::onLeave(lineRow(QStringLiteral("A4"), QStringLiteral("TELEFONE: (+)")), [this] { lookUp(BlockKey::Phone, QStringLiteral("A4")); });
    lineRow(QStringLiteral("A6"), QStringLiteral("FAX:"));
    lineRow(QStringLiteral("A8"), QStringLiteral("CONTATO:"));
    lineRow(QStringLiteral("A9"), QStringLiteral("ENDEREÇO:"));
    lineRow(QStringLiteral("A10"), QStringLiteral("COMPLEMENTO:"));
    lineRow(QStringLiteral("A11"), QStringLiteral("BAIRRO:"));
    lineRow(QStringLiteral("A12"), QStringLiteral("CIDADE:"));
    ui::addFormRow(form, row, this, QStringLiteral("UF:"), m_f.combo(QStringLiteral("A13"), QStringLiteral("UF")));
    lineRow(QStringLiteral("A14"), QStringLiteral("CEP:"));
    ui::onLeave(lineRow(QStringLiteral("A23"), QStringLiteral("CNPJ: (+)")), [this] { lookUp(BlockKey::Cnpj, QStringLiteral("A23")); });
    ui::onLeave(lineRow(QStringLiteral("A24"), QStringLiteral("CPF: (+)")), [this] { lookUp(BlockKey::Cpf, QStringLiteral("A24")); });
    auto* rg = lineRow(QStringLiteral("A25"), QStringLiteral("INSC. ESTADUAL / RG:"));
    if (!order) {
        // The field is hidden, not left out, because blockFields() still lists A25 for budgets: it
        // is cleared, and sent on by addCustomer(), like the others.
        rg->setVisible(false);
        // The caption is reached as the row just added, so this must stay directly after the A25
        // row; a row put in between would be hidden in its place.
        form->itemAtPosition(row - 1, 0)->widget()->setVisible(false);
    }

    // Right column: credit, supplier, date, position, number, commands.
    int r2 = 0;
    // Caption in column 2, field in column 3, optional button in column 4. It advances r2 only, so
    // the right column can be shorter than the left.
    const auto right = [&](const QString& caption, QWidget* field, QWidget* extra = nullptr) {
        form->addWidget(new QLabel(caption, page), r2, 2);
        form->addWidget(field, r2, 3);
        if (extra) form->addWidget(extra, r2, 4);
        ++r2;
    };
    right(QStringLiteral("CRÉDITO:"), m_f.add(ui::totalBox(page, QStringLiteral("A32")), QStringLiteral("A32"), QStringLiteral("CRÉDITO")));
    right(QStringLiteral("SL.DEVEDOR:"), m_f.add(ui::totalBox(page, QStringLiteral("SL")), QStringLiteral("SL"), QStringLiteral("SL.DEVEDOR")));
    right(order ? QStringLiteral("REPRESENTADA/FORNECEDOR:") : QStringLiteral("FORNECEDOR / REPRESENTADA:"),
          m_f.combo(QStringLiteral("Combo2"), QStringLiteral("REPRESENTADA/FORNECEDOR")));
    auto* date = m_f.line(QStringLiteral("A3"), QStringLiteral("DATA"), 10);
    ui::onLeave(date, [this] {
        // Text that is not a real day in this form becomes today: an empty box and 31 February are
        // both replaced. The document therefore leaves this box with a usable date.
        if (!QDate::fromString(m_f.text(QStringLiteral("A3")), QStringLiteral("dd/MM/yyyy")).isValid())
            m_f.setText(QStringLiteral("A3"), dates::today());
    });
    right(QStringLiteral("DATA:"), date);
    auto* editor = new QPushButton(QStringLiteral("..."), page);
    editor->setObjectName(QStringLiteral("Command9"));
    m_cmd.wire(editor, [] { ui::openScreen(QStringLiteral("C6"), true); });
    right(order ? QStringLiteral("POSIÇÃO:") : QStringLiteral("POSIÇÃO DO ORÇAMENTO:"),
          m_f.combo(QStringLiteral("A22"), QStringLiteral("POSIÇÃO")), positionButtons(page, editor));
    if (order) {
        // The budget already made this field in its top strip. It is created in one place per kind
        // because the rest of the code finds the number by the single name NP.
        const auto [number, find] = numberField(page);
        right(QStringLiteral("Nº DOC.:"), number, find);
    }
    auto* add = new QPushButton(QStringLiteral("Inclui no Cadastro"), page);
    add->setObjectName(QStringLiteral("Command2"));
    m_cmd.wire(add, [this] { addCustomer(); });
    form->addWidget(add, r2++, 3);
    auto* next = new QPushButton(QStringLiteral("Tela 2 >"), page);
    next->setObjectName(QStringLiteral("Command10"));
    m_cmd.wire(next, [this] { m_tabs->setCurrentIndex(1); });
    form->addWidget(next, r2++, 3);
    // The last argument counts from r2 to one row past the longer column and is at least 4. On an
    // order the left side has 15 rows and r2 is 8 by now, so it is max(15, 11) - 8 + 1 = 8; on a
    // budget it is max(14, 10) - 7 + 1 = 8 as well.
    addHistory(page, form, r2, std::max(row, r2 + 3) - r2 + 1);
    // Spare height goes to the row below both columns, which keeps the form rows together at the
    // top.
    form->setRowStretch(std::max(row, r2), 1);
    return page;
}

// Creates the number field and its "< Busca" button but places neither: the budget puts them in
// its top strip, the order in the right column of the customer page. The button and the action
// handed to m_doc both run load() on whatever NP holds at that moment.
std::pair<QWidget*, QWidget*> DocumentScreen::numberField(QWidget* parent)
{
    auto* number = m_f.line(QStringLiteral("NP"),
                            m_kind.copy == Copy::Orders ? QStringLiteral("Nº DOC.") : QStringLiteral("Nº ORÇAMENTO"), 8);
    digitsOnly(number);
    number->setToolTip(QStringLiteral("Digite aqui o número do pedido que deseja consultar e tecle ENTER."));
    auto* find = new QPushButton(QStringLiteral("< Busca"), parent);
    find->setObjectName(QStringLiteral("Command18"));
    m_cmd.wire(find, [this] { load(); });
    m_doc.showOn(this, number, [this] { load(); });
    return {number, find};
}

// Builds the entry row, the grid of lines and the totals under it. An entry moves from left to
// right: the code or description look-up fills the other boxes, launch() turns them into a line of
// m_body, and a double click in the grid brings a line back into the boxes through takeBack().
QWidget* DocumentScreen::itemsPage()
{
    const bool order = m_kind.copy == Copy::Orders;
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* entry = new QGridLayout;
    int col = 0;
    const auto entryField = [&](const QString& caption, QWidget* field, int stretch = 0) {
        captionAbove(entry, col, caption, field, stretch);
    };
    auto* qty = m_f.decimal(QStringLiteral("P1"), QStringLiteral("QTDA."), ui::Decimal::Quantity);
    ui::setEmptyText(qty, QString());
    qty->setMaximumWidth(70);
    entryField(QStringLiteral("QTDA.:"), qty);
    auto* code = m_f.combo(QStringLiteral("P2"), QStringLiteral("CÓDIGO"));
    code->setMinimumWidth(120);
    entryField(QStringLiteral("CÓDIGO:"), code);
    auto* description = m_f.combo(QStringLiteral("P3"), QStringLiteral("DESCRIÇÃO DO PRODUTO"));
    entryField(QStringLiteral("DESCRIÇÃO DO PRODUTO:"), description, 1);
    // The order's kit look-up, beside the description: it adds the kit through the line routine.
    if (order) {
        auto* kitButton = new QPushButton(QStringLiteral("Kit"), page);
        kitButton->setObjectName(QStringLiteral("KitBus"));
        // Without a focus policy the button takes no focus when clicked and Tab passes it by, so
        // the entry order stays quantity, code, description.
        kitButton->setFocusPolicy(Qt::NoFocus);
        kitButton->setMaximumWidth(40);
        m_cmd.wire(kitButton, [this] {
            KITBUS look(this, m_rate->text(), [this](const KitLookUp& k) {
                // The boxes may hold totals typed by hand, so they are read into m_body before the
                // kit changes it. launch() and takeBack() do the same for the same reason;
                // skipping it would put older figures back on the screen.
                m_body.totals = totalsOnScreen();
                // Nothing is redrawn unless the kit really went in, since with any other outcome
                // the grid and the totals are left as they stand.
                if (loadKitIntoDocument(m_body, k).outcome != Launch::Added) return;
                showLines();
                showTotals(m_body.totals);
            });
            look.exec();
            ui::focusLater(m_f.widget(QStringLiteral("P1")));
        });
        entry->addWidget(kitButton, 1, col++);
    }
    auto* unit = m_f.line(QStringLiteral("P4"), QStringLiteral("UNID."));
    unit->setMaximumWidth(50);
    entryField(QStringLiteral("UNID.:"), unit);
    auto* stock = m_f.line(QStringLiteral("P5"), QStringLiteral("ESTOQUE"));
    stock->setReadOnly(true);
    stock->setMaximumWidth(70);
    entryField(QStringLiteral("ESTOQUE:"), stock);
    auto* price = m_f.decimal(QStringLiteral("P6"), QStringLiteral("VLR. VENDA"));
    price->setMaximumWidth(100);
    // The budget screen leaves an empty price as it is until the launch.
    if (!order) ui::setEmptyText(price, QString());
    entryField(QStringLiteral("VLR. VENDA:"), price);
    auto* launchButton = new QPushButton(QStringLiteral(" Lança"), page);
    launchButton->setObjectName(QStringLiteral("Command12"));
    m_cmd.wire(launchButton, [this] { launch(); });
    entry->addWidget(launchButton, 1, col++);
    // The stock box is left out of this list because it is read-only and filled by the look-up.
    ui::lineEntry({qty, code, description, unit, price}, launchButton);
    // The product's IPI and commission percentages, and the line's commission.
    auto* ipi = m_f.decimal(QStringLiteral("IPI"), QStringLiteral("IPI"), ui::Decimal::Percent);
    ui::setEmptyText(ipi, QString());
    // Out of sight but part of the entry: the look-up fills it and launch() sends it with the
    // line. codeLeft() empties it first, so a code that is not found does not carry the previous
    // product's value.
    ipi->setVisible(false);
    auto* pct = m_f.decimal(QStringLiteral("C1"), QStringLiteral("COMISSÃO"), ui::Decimal::Percent);
    pct->setMaximumWidth(60);
    pct->setToolTip(QStringLiteral("% comissão do produto"));
    entryField(QStringLiteral("% COM.:"), pct);
    auto* lineCommission = m_f.line(QStringLiteral("C2"), QStringLiteral("COMISSÃO"));
    lineCommission->setVisible(false);
    if (order) {
        // Enter in the commission percentage stays there; the launch button is the way on.
        pct->installEventFilter(new KeyFilter(pct, [](QKeyEvent* e) {
            return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        }));
        ui::setEnterStop(pct, false);
    } else {
        ui::setEmptyText(pct, QString());
        pct->setVisible(false);
        // The caption was placed by the entryField() call for this field and col has moved on by
        // one since, hence col - 1. Another column added between the two would make this hide the
        // wrong label.
        entry->itemAtPosition(0, col - 1)->widget()->setVisible(false);
    }
    v->addLayout(entry);

    m_items = ui::listGrid(page, QStringLiteral("Grid1"),
                           {QStringLiteral("Qtda."), QStringLiteral("Código"), QStringLiteral("Descrição do Produto"),
                            QStringLiteral("Unid."), QStringLiteral("Vlr.Unit."), QStringLiteral("Sub.Total"),
                            QStringLiteral("Comissão"), QStringLiteral("IPI")});
    const int widths[] = {700, 1000, 3900, 500, 1200, 1200, 1000, 800};
    // Integer division turns the table into pixels: 3900 becomes 260, and 700 becomes 46 with the
    // rest dropped. The loop's 8, the widths and the column titles above have to agree.
    for (int i = 0; i < 8; ++i) m_items->setColumnWidth(i, widths[i] / 15);
    // Only the budget grid is striped; the order grid shows kit components in their own colour.
    m_items->setAlternatingRowColors(!order);
    connect(m_items, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { takeBack(r); });
    v->addWidget(m_items, 1);

    auto* foot = new QHBoxLayout;
    auto* notes = new QPushButton(QStringLiteral("Ver obs. produto"), page);
    notes->setObjectName(QStringLiteral("Command15"));
    m_cmd.wire(notes, [this] { productNotes(); });
    foot->addWidget(notes);
    if (!order) {
        auto* zero = new QPushButton(QStringLiteral("Zera vlr. itens"), page);
        zero->setObjectName(QStringLiteral("Command3"));
        m_cmd.wire(zero, [this] { zeroItems(); });
        foot->addWidget(zero);
        auto* next = new QPushButton(QStringLiteral("Tela 3 >"), page);
        next->setObjectName(QStringLiteral("Command13"));
        m_cmd.wire(next, [this] { m_tabs->setCurrentIndex(2); });
        foot->addWidget(next);
    }
    foot->addStretch();
    foot->addWidget(new QLabel(QStringLiteral("TOTAL:"), page));
    auto* pieces = m_f.add(ui::totalBox(page, QStringLiteral("PC"), 60, QStringLiteral("0")), QStringLiteral("PC"), QStringLiteral("PEÇAS"));
    foot->addWidget(pieces);
    foot->addWidget(new QLabel(QStringLiteral("TOTAL:"), page));
    auto* total = m_f.add(ui::totalBox(page, QStringLiteral("TL")), QStringLiteral("TL"), QStringLiteral("TOTAL"));
    // The products total never shows empty.
    connect(total, &QLineEdit::textChanged, total, [total](const QString& t) {
        // Setting the text fires this signal again, but the second time the text is "0,00", so it
        // stops there. Using the box as context ends the connection together with it.
        if (t.isEmpty()) total->setText(kZero);
    });
    foot->addWidget(total);
    v->addLayout(foot);

    // Entering the quantity starts a new line, so the commission of the product before it is
    // dropped. On an order the box also goes back to 1, which is why takeBack() writes a line's
    // quantity once more after moving the focus here.
    ui::onEnter(qty, [this, order] {
        m_f.setText(QStringLiteral("C1"), QString());
        m_f.setText(QStringLiteral("C2"), QString());
        if (order) m_f.setText(QStringLiteral("P1"), QStringLiteral("1"));
        m_f.box(QStringLiteral("P1"))->selectAll();
    });
    ui::onLeave(code, [this] { codeLeft(); });
    ui::onLeave(description, [this] { descriptionLeft(); });
    if (order) {
        // The automatic launch: a code looked up with quantity 1 goes into the grid at once.
        ui::onEnter(description, [this] {
            // The test compares text, so a quantity such as "2" or "1,5" waits for the launch
            // button. The zero timer lets the focus change finish before launch() reads and clears
            // the boxes and moves the focus itself.
            if (!m_f.text(QStringLiteral("P2")).isEmpty() && m_f.text(QStringLiteral("P1")) == QLatin1String("1"))
                QTimer::singleShot(0, this, [this] { ui::runCommand(this, [this] { launch(); }); });
        });
    }
    return page;
}

// Holds delivery and payment data, the totals and the seller's commission. The percentages and
// amounts depend on each other, so leaving one of those boxes runs a rule over the whole set of
// totals and writes the set back.
QWidget* DocumentScreen::extraPage()
{
    const bool order = m_kind.copy == Copy::Orders;
    auto* page = new QWidget;
    auto* outer = new QHBoxLayout(page);
    auto* form = new QGridLayout;
    int row = 0;
    ui::addFormRow(form, row, this, QStringLiteral("PRAZO DE ENTREGA:"), m_f.line(QStringLiteral("A19"), QStringLiteral("PRAZO DE ENTREGA")));
    ui::addFormRow(form, row, this, QStringLiteral("CONDIÇÕES DE PAGAMENTO:"),
                   m_f.combo(QStringLiteral("A15"), QStringLiteral("CONDIÇÕES DE PAGAMENTO")));
    auto* carrier = m_f.combo(QStringLiteral("A37"), QStringLiteral("TRANSPORTE"));
    ui::addFormRow(form, row, this, QStringLiteral("TRANSPORTE:"), carrier);
    ui::addFormRow(form, row, this, QStringLiteral("GARANTIA:"), m_f.line(QStringLiteral("A38"), QStringLiteral("GARANTIA")));
    auto* obs = m_f.memo(QStringLiteral("A36"), QStringLiteral("OBSERVAÇÕES"));
    obs->setMaximumHeight(90);
    ui::addFormRow(form, row, this, QStringLiteral("OBSERVAÇÕES: (Use Tab)"), obs);
    auto* mode = m_f.combo(QStringLiteral("RD"), QStringLiteral("OPERAÇÃO"), true, {kLocalMode, kNetworkMode});
    // The mode is stored as soon as the box is left, apart from the document: it is kept even if
    // the document is never saved.
    ui::onLeave(mode, [this] { modeLeft(); });
    ui::addFormRow(form, row, this, QStringLiteral("OPERAÇÃO:"), mode);
    form->setRowStretch(row, 1);
    outer->addLayout(form, 3);

    auto* right = new QVBoxLayout;
    auto* totals = new QGroupBox(QStringLiteral("TOTAIS  (Use Tab)"), page);
    auto* t = new QGridLayout(totals);
    int r = 0;
    const auto totalRow = [&](const QString& caption, QWidget* a, QWidget* b = nullptr) {
        t->addWidget(new QLabel(caption, totals), r, 0);
        t->addWidget(a, r, 1);
        if (b) {
            t->addWidget(new QLabel(QStringLiteral("%"), totals), r, 2);
            t->addWidget(b, r, 3);
        }
        ++r;
    };
    totalRow(QStringLiteral("TOTAL PRODUTOS:"), m_f.add(ui::totalBox(totals, QStringLiteral("A39")), QStringLiteral("A39"), QStringLiteral("TOTAL PRODUTOS")));
    auto* ip = m_f.decimal(QStringLiteral("IP"), QStringLiteral("TOTAL IPI"));
    totalRow(QStringLiteral("TOTAL IPI:"), ip);
    auto* discountPct = m_f.decimal(QStringLiteral("A41"), QStringLiteral("DESCONTO %"), ui::Decimal::Percent);
    totalRow(QStringLiteral("DESCONTO:"), discountPct, m_f.decimal(QStringLiteral("A42"), QStringLiteral("DESCONTO")));
    auto* surchargePct = m_f.decimal(QStringLiteral("A43"), QStringLiteral("ACRÉSCIMO %"), ui::Decimal::Percent);
    totalRow(QStringLiteral("ACRÉSCIMO:"), surchargePct, m_f.decimal(QStringLiteral("A44"), QStringLiteral("ACRÉSCIMO")));
    auto* total = m_f.decimal(QStringLiteral("A45"), QStringLiteral("TOTAL"));
    totalRow(QStringLiteral("TOTAL:"), total);
    right->addWidget(totals);

    auto* commission = new QGroupBox(QStringLiteral("PAGAMENTO DE COMISSÃO:"), page);
    auto* c = new QGridLayout(commission);
    int cr = 0;
    auto* seller = m_f.combo(QStringLiteral("A18"), QStringLiteral("VENDEDOR / ATENDENTE"));
    ui::addFormRow(c, cr, this, QStringLiteral("VENDEDOR / ATENDENTE:"), seller);
    // Only the order takes the commission percentage from the seller's record; on a budget A46
    // changes when typed or loaded.
    if (order) ui::onLeave(seller, [this] { sellerLeft(); });
    // The budget screen completes the carrier and the seller from their lists as they are typed;
    // the order screen takes them as typed.
    for (QComboBox* box : {carrier, seller}) {
        // An editable QComboBox completes text on its own. Taking its completer away is what
        // leaves the order's carrier and seller exactly as typed.
        if (order) box->setCompleter(nullptr);
        else ui::comboTypeAhead(box);
    }
    auto* pct = m_f.decimal(QStringLiteral("A46"), QStringLiteral("COMISSÃO"), ui::Decimal::Percent);
    ui::addFormRow(c, cr, this, QStringLiteral("%:"), pct);
    ui::addFormRow(c, cr, this, QStringLiteral("VLR.COMISSÃO:"), m_f.decimal(QStringLiteral("A47"), QStringLiteral("VLR.COMISSÃO")));
    right->addWidget(commission);
    right->addStretch();
    outer->addLayout(right, 2);

    // Reads the boxes, applies one rule and writes the result back. m_body.totals is not changed
    // here; it is read from the boxes again when a line is added or taken back, so the boxes
    // remain the current state in between.
    const auto step = [this](void (*rule)(Totals&)) {
        Totals now = totalsOnScreen();
        rule(now);
        showTotals(now);
    };
    ui::onEnter(ip, [this] {
        // Entering the IPI total recomputes it from the lines; what is typed then counts.
        m_f.setText(QStringLiteral("IP"), ipiTotal(m_body.lines));
        m_f.box(QStringLiteral("IP"))->selectAll();
    });
    ui::onLeave(ip, [step] { step(leaveIpi); });
    ui::onLeave(discountPct, [step] { step(leaveDiscount); });
    ui::onLeave(surchargePct, [step] { step(leaveSurcharge); });
    ui::onLeave(pct, [step] { step(leaveCommissionPct); });
    // On an order, entering the total first runs the commission rule, so the figure shown is up to
    // date. Selecting it all then lets a typed total replace it in one go.
    if (order) ui::onEnter(total, [this, step] {
        step(leaveCommissionPct);
        m_f.box(QStringLiteral("A45"))->selectAll();
    });
    return page;
}

// Built for orders only; methods that use its fields, its grid or the TLX labels must check the
// kind first, as clearDocument() and load() do. Single receipts come from the entry row, a whole
// plan from the automatic row below the grid, and both end up in m_body.receipts.
QWidget* DocumentScreen::receiptsPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* entry = new QGridLayout;
    int col = 0;
    const auto entryField = [&](const QString& caption, QWidget* field, int stretch = 0) {
        captionAbove(entry, col, caption, field, stretch);
    };
    auto* due = m_f.period(QStringLiteral("x1"), QStringLiteral("VENCIMENTO"));
    entryField(QStringLiteral("VENCIMENTO:"), due);
    auto* receiptType = m_f.combo(QStringLiteral("X2"), QStringLiteral("TIPO"));
    entryField(QStringLiteral("TIPO:"), receiptType, 1);
    auto* receiptDocument = m_f.line(QStringLiteral("X3"), QStringLiteral("NR.DOC."));
    entryField(QStringLiteral("NR.DOC.:"), receiptDocument, 1);
    auto* postTo = m_f.combo(QStringLiteral("X4"), QStringLiteral("LANÇAR EM"), false, {kToCash, kToAccounts});
    entryField(QStringLiteral("LANÇAR EM:"), postTo);
    auto* receiptValue = m_f.decimal(QStringLiteral("X5"), QStringLiteral("VALOR"));
    entryField(QStringLiteral("VALOR:"), receiptValue);
    auto* add = new QPushButton(QStringLiteral("< Lança"), page);
    add->setObjectName(QStringLiteral("Command14"));
    m_cmd.wire(add, [this] { addReceipt(); });
    entry->addWidget(add, 1, col++);
    ui::lineEntry({due, receiptType, receiptDocument, postTo, receiptValue}, add);
    v->addLayout(entry);

    m_receiptsGrid = ui::listGrid(page, QStringLiteral("Grid10"),
                                  {QStringLiteral("Vencimento"), QStringLiteral("Tipo"), QStringLiteral("Nr.Doc."),
                                   QStringLiteral("Lançar em"), QStringLiteral("Valor")});
    connect(m_receiptsGrid, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { takeBackReceipt(r); });
    // The grid's keys go to editReceiptCell() first. What it accepts never reaches the table, so
    // typing changes the plan itself and not just the cell's text.
    m_receiptsGrid->installEventFilter(new KeyFilter(m_receiptsGrid, [this](QKeyEvent* e) {
        return editReceiptCell(e->key(), e->text());
    }));
    v->addWidget(m_receiptsGrid, 1);

    auto* foot = new QGridLayout;
    int fc = 0;
    const auto footField = [&](const QString& caption, QWidget* field) { captionAbove(foot, fc, caption, field); };
    foot->addWidget(new QLabel(QStringLiteral("LANÇAMENTO AUTOMÁTICO:"), page), 1, fc++);
    auto* count = m_f.line(QStringLiteral("DD1"), QStringLiteral("NR.PARCELAS"), 3);
    digitsOnly(count);
    count->setMaximumWidth(50);
    footField(QStringLiteral("NR.PARCELAS:"), count);
    auto* value = m_f.decimal(QStringLiteral("DD2"), QStringLiteral("VALOR PARC."));
    ui::setEmptyText(value, QString());
    value->setMaximumWidth(100);
    footField(QStringLiteral("VALOR PARC.:"), value);
    auto* auto_ = new QPushButton(QStringLiteral("< Lança"), page);
    auto_->setObjectName(QStringLiteral("Command16"));
    m_cmd.wire(auto_, [this] { addInstalments(); });
    foot->addWidget(auto_, 1, fc++);
    foot->setColumnStretch(fc++, 1);
    // The two totals are plain labels outside m_f, so the code reaches them with findChild() and
    // these object names; renaming one breaks those lookups.
    footField(QStringLiteral("TOTAL PEDIDO:"), ui::totalLabel(page, QStringLiteral("TLX"), 100, QStringLiteral("0")));
    footField(QStringLiteral("TOTAL RECEBER:"), ui::totalLabel(page, QStringLiteral("TLX2"), 100, QStringLiteral("0")));
    v->addLayout(foot);
    ui::onLeave(count, [this] {
        const QString n = m_f.text(QStringLiteral("DD1"));
        // The value is worked out from the order total shown in TLX and the count typed. A blank
        // count leaves a value typed by hand alone.
        if (!n.trimmed().isEmpty()) m_f.setText(QStringLiteral("DD2"), instalmentValue(findChild<QLabel*>(QStringLiteral("TLX"))->text(), n));
    });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("TABELA:"), page));
    // The order's price table box, the counterpart of the one in the budget's top strip; a screen
    // creates one or the other, never both.
    bottom->addWidget(m_f.combo(QStringLiteral("Combo3"), QStringLiteral("TABELA"), false,
                                {QStringLiteral("TABELA 1"), QStringLiteral("TABELA 2"), QStringLiteral("TABELA 3")}));
    bottom->addWidget(new QLabel(QStringLiteral("TIPO:"), page));
    auto* type = m_f.combo(QStringLiteral("Combo1"), QStringLiteral("TIPO"), false, {kPurchaseOrder, kSalesOrder, kProposal});
    ui::onLeave(type, [this] { typeLeft(); });
    bottom->addWidget(type);
    auto* bill = new QPushButton(QStringLiteral("> Duplicata"), page);
    bill->setObjectName(QStringLiteral("Command8"));
    m_cmd.wire(bill, [this] { tradeBill(); });
    bottom->addWidget(bill);
    bottom->addStretch();
    v->addLayout(bottom);
    return page;
}

// Puts the numbering mode in RD and the number in NP. Both are written even after an error, with
// whatever the result holds. The number here is just a proposal: m_storedNumber and m_doc are not
// touched, so the screen still counts as holding no stored document.
void DocumentScreen::readNumbering()
{
    const Numbering n = numberingFor(m_kind.copy);
    if (!n.error.isEmpty()) ui::readFailed(n.error, windowTitle());
    m_f.setText(QStringLiteral("RD"), n.mode);
    m_f.setText(QStringLiteral("NP"), n.number);
}

void DocumentScreen::refillPositions(const QStringList& positions)
{
    auto* box = m_f.comboBox(QStringLiteral("A22"));
    // Has to be taken before clear(), which would lose it along with the entries.
    const QString shown = box->currentText();
    box->clear();
    box->addItems(positions);
    // Opening shows the last entry of the list; a refill keeps what was shown.
    box->setCurrentText(shown.isEmpty() && box->count() ? box->itemText(box->count() - 1) : shown);
}

// Empties the document in two strengths. The plain form also forgets which document the screen
// held and starts a new one. With forLoad set, m_fresh, the stored number, m_doc, m_reversed, the
// history and the receipt's due date, type and document number stay, because load() decides on the
// first ones itself after reading.
void DocumentScreen::clearDocument(bool forLoad)
{
    const bool order = m_kind.copy == Copy::Orders;
    QStringList fields = blockFields(m_kind.copy);
    fields << QStringList{"A19", "A36", "A37", "A38", "A15", "P2", "P3", "P4", "P5", "IPI", "C1", "C2", "A18", "NP"};
    m_f.clear(fields);
    m_f.setText(QStringLiteral("P1"), order ? QStringLiteral("1") : QString());
    // Amount boxes go to "0,00" and not to empty, as totalsOnScreen() passes their text straight
    // on to the totals rules.
    for (const char* z : {"A32", "SL", "A46", "A47", "IP", "A39", "A41", "A42", "A43", "A44", "A45", "P6", "TL"})
        m_f.setText(QString::fromLatin1(z), kZero);
    m_f.setText(QStringLiteral("PC"), QStringLiteral("0"));
    m_f.setText(QStringLiteral("A3"), dates::today());
    m_f.comboBox(QStringLiteral("Combo2"))->setEditText(QString());
    // The body is replaced before the grid is redrawn, since showLines() and showReceipts() draw
    // what m_body holds.
    m_body = DocumentBody();
    showLines();
    if (!forLoad) {
        // From here the screen holds a document that was never stored. save() passes this flag on,
        // and it also switches off the check against a number typed since.
        m_fresh = true;
        m_storedNumber.clear();
        m_doc.clear();
        m_reversed.reset();
        if (m_history) m_history->setRowCount(0);
    }
    if (order) {
        if (!forLoad) {
            m_f.setText(QStringLiteral("x1"), dates::today());
            m_f.clear({QStringLiteral("X2"), QStringLiteral("X3")});
        }
        m_f.comboBox(QStringLiteral("X4"))->setCurrentText(kToAccounts);
        m_f.setText(QStringLiteral("X5"), kZero);
        m_f.clear({QStringLiteral("DD1"), QStringLiteral("DD2")});
        findChild<QLabel*>(QStringLiteral("TLX"))->setText(QStringLiteral("0"));
        showReceipts();
        // showReceipts() has just written the total of an empty plan into this label; it is put
        // back to the plain "0" the page opens with.
        findChild<QLabel*>(QStringLiteral("TLX2"))->setText(QStringLiteral("0"));
    }
}

// Starts a new document. The numbering comes after the clearing, which empties NP, and the focus
// is set after the tab change so that it lands on a visible box.
void DocumentScreen::limpa()
{
    clearDocument();
    m_tabs->setCurrentIndex(0);
    m_f.widget(QStringLiteral("A1"))->setFocus();
    // The mode is read again, so a mode stored on another screen or station takes effect here.
    readNumbering();
    if (m_kind.sellerIsUser) m_f.setText(QStringLiteral("A18"), shell::loggedUser());
    // The box is looked for by name, and a screen without it simply skips this step.
    if (auto* budget = findChild<QLineEdit*>(QStringLiteral("nro"))) budget->clear();
}

// Clears for a load but carries NP across, since clearDocument() empties that too and load() has
// just put the number there.
void DocumentScreen::limpa1()
{
    const QString number = m_f.text(QStringLiteral("NP"));
    clearDocument(true);
    m_f.setText(QStringLiteral("NP"), number);
}

// Writes only the keys the block brings, so other fields keep their text. Keys without a field on
// this screen are passed over, such as the customer code A7 on a budget.
void DocumentScreen::fill(const CustomerBlock& b)
{
    for (auto it = b.begin(); it != b.end(); ++it)
        if (m_f.has(it.key())) m_f.setText(it.key(), it.value());
}

// Looks a customer up by one field and fills the block from the result. An error or a blocked
// customer is reported and nothing is filled in; a customer not found leaves what was typed, so a
// new one can be entered and added with addCustomer().
void DocumentScreen::lookUp(BlockKey key, const QString& field)
{
    const BlockLookUp r = lookUpCustomer(key, m_f.text(field), m_kind.block);
    if (!r.error.isEmpty()) {
        ui::readFailed(r.error, windowTitle());
        return;
    }
    if (r.blocked) {
        ui::prompter().message(kBlockedCustomer, ui::Icon::Warning, windowTitle());
        m_f.setText(QStringLiteral("A1"), QString());
        // Coming from the name box itself, leaving it is refused so the focus stays. From another
        // field the leaving goes on, and the next line brings the focus to the emptied name.
        if (field == QLatin1String("A1")) ui::refuseLeaving();
        m_f.widget(QStringLiteral("A1"))->setFocus();
        return;
    }
    if (!r.found) return;
    fill(r.fill);
    // After a code, name, nickname or phone the customer is settled and the focus jumps to the
    // position box. A CNPJ or CPF look-up lets it move on in the normal order.
    if (key != BlockKey::Cnpj && key != BlockKey::Cpf) ui::focusLater(m_f.widget(QStringLiteral("A22")));
}

// Does more than lookUp(): besides filling the block it checks the credit, and on a purchase order
// it reads the supplier. It therefore runs the look-up itself and needs the found flag for names
// the registry does not hold.
void DocumentScreen::nameLeft()
{
    const QString name = m_f.text(QStringLiteral("A1"));
    if (!name.trimmed().isEmpty()) {
        const BlockLookUp r = lookUpCustomer(BlockKey::Name, name, m_kind.block);
        if (!r.error.isEmpty()) {
            ui::readFailed(r.error, windowTitle());
            return;
        }
        if (r.blocked) {
            // The blocked case is handed to lookUp(), which asks again and then shows the warning,
            // empties the name and keeps the focus in one place.
            lookUp(BlockKey::Name, QStringLiteral("A1"));
            return;
        }
        // A name the registry does not hold is checked against no limit, not the previous one's.
        if (r.found) fill(r.fill);
        else m_f.setText(QStringLiteral("A32"), kZero);
        // Must follow the fill, because the check takes the limit from A32 on the screen, which
        // the fill or the zero above has just set.
        creditCheckOf(name);
        if (r.found) ui::focusLater(m_f.widget(QStringLiteral("A22")));
    }
    // On a purchase order the name is a supplier's. This runs after the customer fill, so where
    // both bring a field the supplier's value stays, and it is also reached with an empty name.
    if (m_kind.copy == Copy::Orders && m_f.text(QStringLiteral("Combo1")) == QLatin1String("ORD.COMPRA"))
        fill(supplierFill(name));
}

// Shows the balance in SL and warns when the customer is over the limit. The balance is written
// before the error is looked at, so a failed check does not leave the previous customer's figure
// there. The warning does not stop the document.
void DocumentScreen::creditCheckOf(const QString& name)
{
    const CreditCheck c = orders::creditCheck(name, m_f.text(QStringLiteral("A32")));
    m_f.setText(QStringLiteral("SL"), c.balance);
    if (!c.error.isEmpty()) {
        ui::readFailed(c.error, windowTitle());
        return;
    }
    if (c.over) ui::prompter().message(kOverCredit, ui::Icon::Warning, windowTitle());
}

void DocumentScreen::sellerLeft()
{
    const QString seller = m_f.text(QStringLiteral("A18"));
    if (seller.trimmed().isEmpty()) return;
    const auto pct = sellerCommission(seller);
    if (!ui::said(pct, windowTitle())) return;
    // A seller without a percentage, or with an empty one, counts as "0". The value is only
    // dereferenced when it is not empty, which also means it is present.
    m_f.setText(QStringLiteral("A46"), pct.value.value_or(QString()).isEmpty() ? QStringLiteral("0") : *pct.value);
    // As when A46 is left: "0" keeps the sum of the lines' commissions.
    Totals t = totalsOnScreen();
    leaveCommissionPct(t);
    showTotals(t);
}

void DocumentScreen::typeLeft()
{
    if (m_f.text(QStringLiteral("Combo1")) != QLatin1String("ORD.COMPRA")) return;
    // A purchase order names a supplier: the name box lists the supplier registry until the screen
    // opens again.
    auto* name = m_f.comboBox(QStringLiteral("A1"));
    // Kept aside because changing the model resets the box's text; the last line puts it back.
    const QString shown = name->currentText();
    const auto read = registries::readSupplierNames();
    // Leaves before the model is changed, so after a failed read the box still lists and completes
    // customers.
    if (!ui::said(read, windowTitle())) return;
    const QStringList suppliers = *read;
    name->setModel(new QStringListModel(suppliers, name));
    // Typing completes from the suppliers shown, no longer from the customer registry.
    ui::comboTypeAhead(name, [suppliers](const QString& prefix) {
        // Takes the first match in list order, comparing through fold::startsWith. An empty result
        // means no supplier starts that way.
        for (const QString& s : suppliers)
            if (fold::startsWith(s, prefix)) return s;
        return QString();
    });
    name->setEditText(shown);
}

// Stores the mode the moment the box is left. An unknown option is the user's slip and gets a
// warning icon; other failures are shown as critical.
void DocumentScreen::modeLeft()
{
    const db::Result r = storeNumberingMode(m_f.text(QStringLiteral("RD")));
    if (!r) ui::prompter().message(r.message, r.message == kUnknownOption ? ui::Icon::Warning : ui::Icon::Critical,
                                   windowTitle());
}

void DocumentScreen::addCustomer()
{
    const CustomerAdded r = addTypedCustomer(m_f.texts(blockFields(m_kind.copy)), m_kind.block);
    if (r.result) {
        ui::prompter().message(kCustomerAdded, ui::Icon::Information, windowTitle());
        return;
    }
    // A refusal over what was typed gets a warning, a failure to store a critical icon. The focus
    // moves to the name only for the message that the customer was not found.
    ui::prompter().message(r.result.message, r.refused ? ui::Icon::Warning : ui::Icon::Critical, windowTitle());
    if (r.result.message == kCustomerNotFound) m_f.widget(QStringLiteral("A1"))->setFocus();
}

void DocumentScreen::search()
{
    // The permission is asked for only where the kind demands it, which the order does and the
    // budget does not.
    if (m_kind.searchNeedsPermission && !shell::hasPermission(kSearchAll)) return;
    if (!ui::hasScreen(m_kind.searchScreen)) return;
    // The number comes back only from a screen that implements NumberSearch; any other screen
    // opens without a link to this one.
    if (auto* s = dynamic_cast<NumberSearch*>(ui::openScreen(m_kind.searchScreen)))
        s->setHandBack([self = QPointer<DocumentScreen>(this)](const QString& n) {
            // The search window may outlive this screen. The QPointer turns null when the screen
            // is deleted, and the chosen number is then dropped.
            if (self) self->takeNumber(n);
        });
}

// Puts the chosen number in NP and brings this window forward; the method itself does not load the
// document. On a budget the focus then moves on from NP to the next field, on an order it stays
// there.
void DocumentScreen::takeNumber(const QString& number)
{
    m_f.setText(QStringLiteral("NP"), number);
    activateWindow();
    m_f.widget(QStringLiteral("NP"))->setFocus();
    if (m_kind.copy == Copy::Budgets) ui::focusNextField(m_f.widget(QStringLiteral("NP")));
}

void DocumentScreen::print()
{
    if (!ui::hasScreen(m_kind.printScreen)) return;
    QWidget* w = ui::createScreen(m_kind.printScreen, this);
    // The print window prints the document as it stands here.
    if (auto* p = qobject_cast<DocumentPrintWindow*>(w)) p->setDocument(sheet());
    ui::showScreen(w, true);
}

// ---- items and totals

void DocumentScreen::showLines()
{
    const bool order = m_kind.copy == Copy::Orders;
    // Going down to zero rows first deletes the old cells, so no colour or alignment of an earlier
    // line is left on a new one.
    m_items->setRowCount(0);
    m_items->setRowCount(int(m_body.lines.size()));
    for (int r = 0; r < m_body.lines.size(); ++r) {
        const ItemLine& l = m_body.lines.at(r);
        const QStringList cells = l.cells();
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            // Column 0 is the quantity and columns 4 to 7 are price, subtotal, commission and IPI;
            // these line up on the right. Code, description and unit keep the default on the left.
            if (c == 0 || c >= 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // On the budget grid the stripes colour every row, components included.
            if (l.component && order) item->setBackground(kComponentColour);
            m_items->setItem(r, c, item);
        }
    }
    // Keeps the line just added in view when the list is longer than the grid.
    if (!m_body.lines.isEmpty()) m_items->scrollToBottom();
}

// Returns the totals as the texts in the boxes, without parsing them. showTotals() is its mirror:
// a total added to one must be added to the other, or passing the set through a rule would blank
// or lose it.
Totals DocumentScreen::totalsOnScreen() const
{
    Totals t;
    t.pieces = m_f.text(QStringLiteral("PC"));
    t.items = m_f.text(QStringLiteral("TL"));
    t.products = m_f.text(QStringLiteral("A39"));
    t.ipi = m_f.text(QStringLiteral("IP"));
    t.discountPct = m_f.text(QStringLiteral("A41"));
    t.discount = m_f.text(QStringLiteral("A42"));
    t.surchargePct = m_f.text(QStringLiteral("A43"));
    t.surcharge = m_f.text(QStringLiteral("A44"));
    t.total = m_f.text(QStringLiteral("A45"));
    t.commissionPct = m_f.text(QStringLiteral("A46"));
    t.commission = m_f.text(QStringLiteral("A47"));
    return t;
}

void DocumentScreen::showTotals(const Totals& t)
{
    m_f.setText(QStringLiteral("PC"), t.pieces);
    m_f.setText(QStringLiteral("TL"), t.items);
    m_f.setText(QStringLiteral("A39"), t.products);
    m_f.setText(QStringLiteral("IP"), t.ipi);
    m_f.setText(QStringLiteral("A41"), t.discountPct);
    m_f.setText(QStringLiteral("A42"), t.discount);
    m_f.setText(QStringLiteral("A43"), t.surchargePct);
    m_f.setText(QStringLiteral("A44"), t.surcharge);
    m_f.setText(QStringLiteral("A45"), t.total);
    m_f.setText(QStringLiteral("A46"), t.commissionPct);
    m_f.setText(QStringLiteral("A47"), t.commission);
}

// For a kit the description, stock and commission boxes keep what they show; code, unit and IPI
// are written either way. The price is optional, and without one the box is not touched.
void DocumentScreen::showLookUp(const ItemLookUp& r)
{
    m_f.setText(QStringLiteral("IPI"), r.ipi);
    m_f.setText(QStringLiteral("P2"), r.code);
    if (!r.kit) {
        m_f.setText(QStringLiteral("P3"), r.description);
        m_f.setText(QStringLiteral("P5"), r.stock);
        m_f.setText(QStringLiteral("C1"), r.commissionPct);
    }
    m_f.setText(QStringLiteral("P4"), r.unit);
    if (r.price) m_f.setText(QStringLiteral("P6"), *r.price);
}

// Looks the product up under the chosen price table, document type and dollar rate, and moves on
// to the price. An unknown code stays as typed, so an item the registry does not hold can still be
// launched.
void DocumentScreen::codeLeft()
{
    // Done before the test for an empty code, so removing the code also removes the IPI of the
    // product it stood for.
    m_f.setText(QStringLiteral("IPI"), QString());
    const QString code = m_f.text(QStringLiteral("P2"));
    if (code.trimmed().isEmpty()) return;
    const ItemLookUp r = lookUpItemByCode(code, m_f.text(QStringLiteral("Combo3")), m_f.text(QStringLiteral("Combo1")),
                                          m_rate->text());
    if (!r.error.isEmpty()) {
        ui::readFailed(r.error, windowTitle());
        return;
    }
    if (!r.found) return;
    showLookUp(r);
    // The description the code brought is not looked up again.
    m_lookedUpDescription = r.description;
    ui::focusLater(m_f.widget(QStringLiteral("P6")));
}

void DocumentScreen::descriptionLeft()
{
    const bool order = m_kind.copy == Copy::Orders;
    const QString description = m_f.text(QStringLiteral("P3"));
    // The two kinds differ. An order looks the description up only while the code is empty, so a
    // code already found wins. A budget goes by the description being filled in, whether there is
    // a code or not.
    if (order ? !m_f.text(QStringLiteral("P2")).isEmpty() : description.trimmed().isEmpty()) return;
    // On a budget the focus passes through the description after a code was found. Unless the text
    // was changed, a second look-up would only overwrite what the code brought, perhaps a price
    // typed meanwhile.
    if (!order && !m_lookedUpDescription.isEmpty() && description == m_lookedUpDescription) return;
    m_f.setText(QStringLiteral("IPI"), QString());
    const ItemLookUp r = lookUpItemByDescription(description, m_f.text(QStringLiteral("Combo3")),
                                                 m_f.text(QStringLiteral("Combo1")), m_rate->text());
    if (!r.error.isEmpty()) ui::readFailed(r.error, windowTitle());
    if (r.found) showLookUp(r);
}

// Turns the entry boxes into a line or a kit. launchItem() works on m_body, and the screen follows
// only when something was added. With any other outcome the boxes keep their text, so the user can
// correct it and launch again.
void DocumentScreen::launch()
{
    const bool order = m_kind.copy == Copy::Orders;
    // A budget lets the price stay empty until now; from here on it counts as "0,00".
    if (m_f.text(QStringLiteral("P6")).trimmed().isEmpty()) m_f.setText(QStringLiteral("P6"), kZero);
    ItemEntry e{m_f.text(QStringLiteral("P1")), m_f.text(QStringLiteral("P2")), m_f.text(QStringLiteral("P3")),
                m_f.text(QStringLiteral("P4")), m_f.text(QStringLiteral("P6")), m_f.text(QStringLiteral("IPI")),
                m_f.text(QStringLiteral("C1"))};
    m_body.totals = totalsOnScreen();
    const Launched l = launchItem(m_body, e, m_rate->text());
    if (!l.error.isEmpty()) {
        ui::readFailed(l.error, windowTitle());
        return;
    }
    // A missing quantity just gets the focus, while a value that cannot be used is refused in its
    // own box. Nothing below the switch runs unless the outcome is Added.
    switch (l.outcome) {
    case Launch::NeedQuantity: m_f.widget(QStringLiteral("P1"))->setFocus(); return;
    case Launch::BadQuantity: ui::refuseValue(m_f.widget(QStringLiteral("P1"))); return;
    case Launch::BadPrice: ui::refuseValue(m_f.widget(QStringLiteral("P6"))); return;
    case Launch::Nothing: return;
    case Launch::Added: break;
    }
    showLines();
    showTotals(m_body.totals);
    // For a single item the new line is the last one in m_body. A kit is never offered for
    // registration.
    if (!l.kit) {
        const ItemLine& line = m_body.lines.last();
        QString error;
        // Three answers are possible: no value means the check failed, false means the product is
        // not registered, true means it is. Only false leads to the question. The line is already
        // in the document, so a no or a failed registration does not take it out.
        const auto known = productRegistered(line.code, &error);
        if (!known) ui::readFailed(error, windowTitle());
        else if (!*known && ui::prompter().yesNo(kAskRegister, windowTitle()) == ui::Answer::Yes) {
            const db::Result r = registerItemProduct(line, m_f.text(QStringLiteral("Combo2")));
            if (!r) ui::prompter().message(r.message, ui::Icon::Critical, windowTitle());
        }
    }
    m_f.clear({QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P4"), QStringLiteral("P6")});
    m_f.setText(QStringLiteral("P5"), QStringLiteral("0"));
    // Forgotten with the entry, so that the same description typed for the next line is looked up
    // again.
    m_lookedUpDescription.clear();
    // An order is ready for the next code with quantity 1, which is also what the automatic launch
    // looks for. A budget starts over at an empty quantity.
    if (order) {
        m_f.setText(QStringLiteral("P1"), QStringLiteral("1"));
        m_f.widget(QStringLiteral("P2"))->setFocus();
    } else {
        m_f.setText(QStringLiteral("P1"), QString());
        m_f.widget(QStringLiteral("P1"))->setFocus();
    }
}

// The reverse of launch(): the line leaves m_body and its values return to the entry boxes to be
// changed and launched again. On an order still in storage this is refused.
void DocumentScreen::takeBack(int row)
{
    if (row < 0 || row >= m_body.lines.size()) return;
    // A stored order's lines change only through Estorno: asked of the order the screen holds,
    // whatever number is typed in NP.
    if (m_kind.copy == Copy::Orders && m_doc.has()) {
        const auto stored = storedDocument(Copy::Orders, m_storedNumber);
        if (!ui::said(stored, windowTitle())) return;
        // If the order is no longer in storage, the lines may be changed and the method goes on.
        if (stored.value) {
            ui::prompter().message(kOrderStoredNoTakeBack, ui::Icon::Warning, windowTitle());
            return;
        }
    }
    m_body.totals = totalsOnScreen();
    // Asked before the removal, when 1 still means this is the only line. In that case the focus
    // is left where it is.
    const bool only = m_body.lines.size() == 1;
    const auto e = takeBackItem(m_body, row);
    if (!e) return;
    showLines();
    showTotals(m_body.totals);
    m_f.setText(QStringLiteral("P1"), e->quantity);
    m_f.setText(QStringLiteral("P2"), e->code);
    m_f.setText(QStringLiteral("P3"), e->description);
    m_f.setText(QStringLiteral("P4"), e->unit);
    m_f.setText(QStringLiteral("P6"), e->price);
    m_lookedUpDescription = e->description;
    if (!only) {
        // The order screen sets the quantity to 1 on entering it: the line's quantity stays.
        QSignalBlocker keep(m_f.widget(QStringLiteral("P1")));
        m_f.widget(QStringLiteral("P1"))->setFocus();
        m_f.setText(QStringLiteral("P1"), e->quantity);
    }
}

void DocumentScreen::productNotes()
{
    QString error;
    // The orders:: prefix is needed because this method has the same name and would hide the free
    // function. Product notes are optional: without them, and without an error, no message
    // appears.
    const auto notes = orders::productNotes(m_f.text(QStringLiteral("P2")), &error);
    if (!error.isEmpty()) ui::readFailed(error, windowTitle());
    if (notes) ui::prompter().message(*notes, ui::Icon::None, windowTitle());
}

void DocumentScreen::zeroItems()
{
    zeroItemValues(m_body);
    showLines();
    ui::prompter().message(kItemsZeroed, ui::Icon::None, windowTitle());
}

// ---- receipts plan

void DocumentScreen::receiptsShown()
{
    // Runs whenever the tab is shown, so the value offered for the next receipt goes back to the
    // full order total, including after some receipts were added.
    m_f.setText(QStringLiteral("X5"), m_f.text(QStringLiteral("A45")));
    // Going through cellAmount() and money() gives the label one format however A45 was typed. The
    // instalment calculation reads its total from this label and not from A45.
    findChild<QLabel*>(QStringLiteral("TLX"))->setText(fmt::money(cellAmount(m_f.text(QStringLiteral("A45")))));
    m_f.widget(QStringLiteral("x1"))->setFocus();
}

void DocumentScreen::showReceipts()
{
    // Redraws the plan from m_body and then its total, so callers change m_body.receipts and call
    // this once afterwards.
    m_receiptsGrid->setRowCount(0);
    m_receiptsGrid->setRowCount(int(m_body.receipts.size()));
    for (int r = 0; r < m_body.receipts.size(); ++r) {
        const QStringList cells = m_body.receipts.at(r).cells();
        for (int c = 0; c < cells.size(); ++c) m_receiptsGrid->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    findChild<QLabel*>(QStringLiteral("TLX2"))->setText(receiptsTotal(m_body.receipts));
}

void DocumentScreen::addReceipt()
{
    ui::Reading reading;
    const Money amount = m_f.money(reading, QStringLiteral("X5"));
    // An amount that cannot be read ends the method before anything is added to the plan.
    if (!reading) return;
    // as_const picks the const date(), which reads a field's value; the other date(), used in the
    // constructor, creates a field. The receipt also takes the document number shown in NP at this
    // moment.
    m_body.receipts << receiptRow(std::as_const(m_f).date(QStringLiteral("x1")), m_f.text(QStringLiteral("X2")),
                                  m_f.text(QStringLiteral("X3")), m_f.text(QStringLiteral("X4")), amount,
                                  m_f.text(QStringLiteral("NP")));
    showReceipts();
    m_f.widget(QStringLiteral("x1"))->setFocus();
}

void DocumentScreen::addInstalments()
{
    // The automatic plan replaces the existing one and is not added to it. The old rows go first,
    // so they are gone even when the count or value below stops the method.
    m_body.receipts.clear();
    showReceipts();
    // An empty box converts to 0 and is caught by the check below. The field takes three
    // characters at most, so the count cannot pass 999.
    const int count = m_f.text(QStringLiteral("DD1")).toInt();
    if (count <= 0) {
        ui::prompter().message(kNeedInstalments, ui::Icon::None, windowTitle());
        m_f.widget(QStringLiteral("DD1"))->setFocus();
        return;
    }
    ui::Reading reading;
    const Money value = m_f.money(reading, QStringLiteral("DD2"));
    if (!reading) return;
    const QDate first = std::as_const(m_f).date(QStringLiteral("x1"));
    m_body.receipts = instalments(first, count, m_f.text(QStringLiteral("X2")), m_f.text(QStringLiteral("X3")),
                                  m_f.text(QStringLiteral("X4")), value,
                                  cellAmount(findChild<QLabel*>(QStringLiteral("TLX"))->text()),
                                  m_f.text(QStringLiteral("NP")));
    // Moves the due date past the plan, ready for a further receipt: with 3 instalments it lands
    // 90 days after the first date.
    m_f.setDate(QStringLiteral("x1"), first.addDays(30 * count));
    showReceipts();
}

void DocumentScreen::takeBackReceipt(int row)
{
    if (row < 0 || row >= m_body.receipts.size()) return;
    if (ui::prompter().yesNo(kAskDeleteReceipt, QString()) != ui::Answer::Yes) return;
    // A copy is taken out of the plan, so the values stay valid while the boxes are filled. The
    // receipt can then be corrected and added again with addReceipt().
    const Receipt r = m_body.receipts.takeAt(row);
    m_f.setText(QStringLiteral("x1"), r.due);
    m_f.setText(QStringLiteral("X2"), r.type);
    m_f.setText(QStringLiteral("X3"), r.document);
    m_f.comboBox(QStringLiteral("X4"))->setCurrentText(r.destination);
    m_f.setText(QStringLiteral("X5"), r.amount);
    showReceipts();
    m_f.widget(QStringLiteral("x1"))->setFocus();
}

// Edits the current cell of the plan by key. The result tells the key filter what to do: true
// keeps the key from the grid, false lets the grid handle it.
bool DocumentScreen::editReceiptCell(int key, const QString& text)
{
    const int rows = int(m_body.receipts.size());
    // An empty plan lets Enter go on to the next field.
    if (rows == 0) return false;
    // With no current cell the grid reports -1, which becomes row 0 or column 0.
    int r = std::max(0, m_receiptsGrid->currentRow());
    int c = std::max(0, m_receiptsGrid->currentColumn());
    QStringList cells = m_body.receipts.at(r).cells();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
        // Columns run from 0 to 4. Past the last one it goes to the start of the next row, and
        // after the last row back to the first: with 2 rows, (1, 4) leads to (0, 0).
        if (++c > 4) {
            c = 0;
            r = (r + 1) % rows;
        }
        m_receiptsGrid->setCurrentCell(r, c);
        return true;
    }
    if (key == Qt::Key_Backspace) {
        // An empty cell stays empty, since chopping an empty string does nothing.
        cells[c].chop(1);
    } else if (!text.isEmpty() && text.at(0).unicode() >= 32) {
        // Typed text is added at the end of the cell; there is no cursor inside it. Codes under 32
        // are control characters and do not get this far.
        cells[c] += text;
    } else {
        // Back-tab, the arrows, Escape and the function keys are left to the grid and the screen.
        // Other keys without printable text are swallowed, so they do not start an action of the
        // table.
        return key != Qt::Key_Backtab && key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left &&
               key != Qt::Key_Right && key != Qt::Key_Escape && !(key >= Qt::Key_F1 && key <= Qt::Key_F35);
    }
    // The receipt is rebuilt from the edited cells, so what is saved matches what is shown. Just
    // this one cell is rewritten, because a full redraw would replace the cells while the user is
    // typing.
    m_body.receipts[r] = Receipt::fromCells(cells);
    m_receiptsGrid->item(r, c)->setText(cells.at(c));
    // What is typed in the grid counts in the amount to receive.
    findChild<QLabel*>(QStringLiteral("TLX2"))->setText(receiptsTotal(m_body.receipts));
    return true;
}

void DocumentScreen::tradeBill()
{
    if (!ui::hasScreen(QStringLiteral("DUPLI"))) return;
    QWidget* bill = ui::createScreen(QStringLiteral("DUPLI"));
    if (!bill) return;
    // The bill's widgets are found by object name, and one that is not there is passed over. Its
    // A4 and A9 are that screen's own names: they take this document's total and customer name.
    if (auto* amount = bill->findChild<QLineEdit*>(QStringLiteral("A4"))) amount->setText(m_f.text(QStringLiteral("A45")));
    if (auto* name = bill->findChild<QComboBox*>(QStringLiteral("A9"))) name->setEditText(m_f.text(QStringLiteral("A1")));
    ui::showScreen(bill, false);
}

// Tells entr() whether this screen may be closed without losing work.
bool DocumentScreen::documentSaved() const
{
    // Only the document saved or loaded here, still stored as the screen holds it: a number merely
    // proposed or typed may hold another station's document.
    if (!m_doc.has()) return false;
    const auto stored = storedDocument(m_kind.copy, m_storedNumber);
    // A failed read counts as not saved, as does a document deleted meanwhile, so in doubt the
    // screen stays open.
    if (!stored.ok() || !stored.value) return false;
    return db::staleness(m_doc.snapshot(), documentSnapshot(*stored.value), false) == db::Stale::No;
}

// Hands the document over to the stock entry screen: customer name, total and one row per entry
// made from the lines. The total is written to both the label and the box, whichever that screen
// has.
void DocumentScreen::entr()
{
    QWidget* entry = ui::createScreen(QStringLiteral("ENTRADA"));
    if (!entry) return;
    if (auto* name = entry->findChild<QComboBox*>(QStringLiteral("a2"))) name->setEditText(m_f.text(QStringLiteral("A1")));
    const QString total = fmt::money(cellAmount(m_f.text(QStringLiteral("A45"))));
    if (auto* label = entry->findChild<QLabel*>(QStringLiteral("A9"))) label->setText(total);
    if (auto* box = entry->findChild<QLineEdit*>(QStringLiteral("TTLL"))) box->setText(total);
    if (auto* grid = entry->findChild<QTableWidget*>(QStringLiteral("Grid1"))) {
        for (const QStringList& cells : stockEntryRows(m_body.lines)) {
            const int r = grid->rowCount();
            grid->insertRow(r);
            // Stops at the shorter of the two, so a grid with fewer columns than the row has cells
            // takes what fits.
            for (int c = 0; c < cells.size() && c < grid->columnCount(); ++c)
                grid->setItem(r, c, new QTableWidgetItem(cells.at(c)));
        }
    }
    ui::showScreen(entry, true);
    // A document not saved yet stays on the screen.
    if (documentSaved()) close();
}

// ---- saving and loading

namespace {
// A null widget fails all three casts and nothing happens, so callers can pass a findChild()
// result straight in. For a combo box it sets the edit text, not the selected entry.
void setWidgetText(QWidget* w, const QString& text)
{
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(text);
}
} // namespace

// Takes a copy of the document as it stands on the screen, for saving and printing alike. VD and
// RD are added by hand, VD through dateText(), and the lines and receipts come from m_body.
DocumentSheet DocumentScreen::sheet() const
{
    DocumentSheet s;
    s.number = m_f.text(QStringLiteral("NP"));
    s.fields = m_f.texts(sheetFields(m_kind.copy));
    s.fields["VD"] = m_f.dateText(QStringLiteral("VD"));
    s.fields["RD"] = m_f.text(QStringLiteral("RD"));
    s.body = m_body;
    return s;
}

// Checks first, then asks, then stores, and updates the screen's state only after the store has
// succeeded. A refusal, a failure or a stale document leaves m_fresh, the stored number and the
// snapshot as they were, so the user can try again.
void DocumentScreen::save()
{
    const bool order = m_kind.copy == Copy::Orders;
    const QString title = windowTitle();
    // After a load or a save, Grava stores the document shown, never under a number typed since.
    const QString typed = documentNumberText(m_f.text(QStringLiteral("NP")));
    // With document 120 loaded, NP holding 120 or nothing goes on, while 125 is refused until it
    // is loaded. A number for which load() found no document is let through as well, through
    // absentKey().
    if (!m_fresh && !typed.isEmpty() && typed != m_storedNumber && typed != m_doc.absentKey()) {
        ui::prompter().message(ui::kNotLoaded, ui::Icon::Warning, title);
        return;
    }
    // A warning only: an order without receipts goes on to the checks below.
    if (order && m_body.receipts.isEmpty()) ui::prompter().message(kNoReceipts, ui::Icon::Warning, title);
    // The same copy is checked and stored, so what passed checkSave() is what gets written.
    const DocumentSheet s = sheet();
    const DocumentSaved check = checkSave(m_kind.copy, s, m_fresh);
    if (!check.result) {
        if (check.refusal == SaveRefusal::BadAmount) {
            ui::refuseValue(m_f.widget(check.focus));
            return;
        }
        ui::prompter().message(check.result.message,
                               check.refusal == SaveRefusal::Failed ? ui::Icon::Critical : ui::Icon::Warning, title);
        if (!check.focus.isEmpty()) {
            // The receipts grid is not a field of m_f, so its name is handled apart from the
            // others.
            if (check.focus == QLatin1String("Grid10")) m_receiptsGrid->setFocus();
            else if (m_f.has(check.focus)) m_f.widget(check.focus)->setFocus();
        }
        return;
    }
    const QString type = m_f.text(QStringLiteral("Combo1"));
    // The question comes up only for an order of the sales type; otherwise the && stops early and
    // nothing is written off.
    const bool writeOff = order && type == kSalesOrder && ui::prompter().yesNo(kAskWriteOff, title) == ui::Answer::Yes;
    DocumentSaved r;
    ui::hourglassCursor();
    // The standing question when a budget changed meanwhile; a document deleted meanwhile is said
    // and nothing is stored or posted again.
    ui::saveChecked(
        [&](bool overwrite) {
            // The overwrite answer reaches saveBudget() only; saveOrder() has no such parameter.
            // m_reversed is passed as a pointer and is null when there is no reversal to take into
            // account.
            r = order ? saveOrder(s, m_fresh, writeOff, m_doc.snapshot(), m_reversed ? &*m_reversed : nullptr)
                      : saveBudget(s, m_fresh, m_doc.snapshot(), overwrite);
            if (r.stale != db::Stale::No) return db::WriteOutcome::staleAs(r.stale);
            return db::WriteOutcome::written(r.number);   // a refusal is said below, with its own icon
        },
        title);
    ui::defaultCursor();
    if (r.stale != db::Stale::No) return;
    if (!r.result) {
        ui::prompter().message(r.result.message, r.refusal == SaveRefusal::Failed ? ui::Icon::Critical : ui::Icon::Warning,
                               title);
        return;
    }
    // The screen now holds this stored document. The new snapshot is what the next save and
    // documentSaved() compare against, and the stored number is what takeBack() asks about.
    m_fresh = false;
    m_storedNumber = r.number;
    m_doc.loaded(r.snapshot, QStringLiteral("nº ") + r.number);
    // Used up by this save; kept any longer, it would be handed to the next one too.
    m_reversed.reset();
    m_f.setText(QStringLiteral("NP"), r.number);
    if (order) {
        // The plan as stored: its documents carry the number the save took.
        const auto stored = loadDocument(Copy::Orders, r.number);
        // When the order cannot be read back, the plan stays as it was typed; the save itself
        // stands.
        if (stored.ok()) {
            m_body.receipts = stored.value.sheet.body.receipts;
            showReceipts();
        }
    }
    if (!r.notice.isEmpty()) ui::prompter().message(r.notice, ui::Icon::Information, title);
    if (!r.received.isEmpty()) ui::prompter().message(r.received, ui::Icon::Information, title);
    // A purchase order leads on to the supplier payment screen, filled in with this document's
    // name, total and date, if that screen is available.
    if (order && type == kPurchaseOrder && ui::hasScreen(QStringLiteral("CDFOR"))) {
        if (QWidget* pay = ui::createScreen(QStringLiteral("CDFOR"), this)) {
            setWidgetText(pay->findChild<QWidget*>(QStringLiteral("C2")), m_f.text(QStringLiteral("A1")));
            setWidgetText(pay->findChild<QWidget*>(QStringLiteral("C3")),
                          fmt::money(cellAmount(m_f.text(QStringLiteral("A45")))));
            setWidgetText(pay->findChild<QWidget*>(QStringLiteral("C1")), m_f.text(QStringLiteral("A3")));
            ui::showScreen(pay, true);
        }
    }
    ui::prompter().message(kSaved, ui::Icon::Information, title);
}

// Replaces the screen with the stored document of the number in NP. Nothing changes until the read
// has succeeded, so after an error the previous document is still there.
void DocumentScreen::load()
{
    const auto r = loadDocument(m_kind.copy, m_f.text(QStringLiteral("NP")));
    if (!ui::said(r, windowTitle())) return;
    const LoadedSheet& loaded = r.value;
    // The number as the loader returns it goes in first, because limpa1() keeps whatever NP holds
    // while it clears the rest.
    m_f.setText(QStringLiteral("NP"), loaded.sheet.number);
    limpa1();
    // limpa1() clears in the form meant for loading, which keeps this value, so it has to be
    // dropped here; it belonged to the document that was on the screen before.
    m_reversed.reset();
    m_tabs->setCurrentIndex(0);
    m_body.receipts = loaded.sheet.body.receipts;
    if (m_kind.copy == Copy::Orders) showReceipts();
    m_storedNumber = loaded.found ? loaded.sheet.number : QString();
    if (!loaded.found) {
        // Remembers that this number was looked for and not found, which lets save() accept it in
        // NP. The screen stays cleared.
        m_doc.absent(loaded.sheet.number);
        return;
    }
    m_doc.loaded(loaded.snapshot, QStringLiteral("nº ") + loaded.sheet.number);
    for (auto it = loaded.sheet.fields.begin(); it != loaded.sheet.fields.end(); ++it) {
        if (!m_f.has(it.key())) continue;
        // A box that is not editable can only show one of its own entries: setCurrentText()
        // selects the matching one and leaves the box as it is when there is none.
        if (auto* c = qobject_cast<QComboBox*>(m_f.widget(it.key())); c && !c->isEditable()) c->setCurrentText(it.value());
        else m_f.setText(it.key(), it.value());
    }
    m_body.lines = loaded.sheet.body.lines;
    Totals t = totalsOnScreen();
    m_body.totals = t;
    // Pieces and item total are counted again from the loaded lines, and just those two are
    // written back. Discount, surcharge, IPI, commission and final total stay as they were stored,
    // including amounts typed by hand.
    recountItems(m_body);
    m_f.setText(QStringLiteral("PC"), m_body.totals.pieces);
    m_f.setText(QStringLiteral("TL"), m_body.totals.items);
    showLines();
    // The next save goes to the document just loaded and does not create a new one.
    m_fresh = false;
}

} // namespace orders
