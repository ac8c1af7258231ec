/*
 * Runs the goods invoice window: three tabs of named fields, a grid of lines and the commands that
 * search, store, delete, import and print. The lines live in m_lines and the grid is only a
 * picture of them, redrawn by showLines() after a change. Totals are kept by adding or subtracting
 * each line's share, so a line must be taken out with the values it went in with. m_loaded holds
 * the snapshot of the stored note, m_proposal says that the number came from the program, and
 * m_natureRate holds the rate of the chosen nature. Storing uses all three to decide what is
 * written.
 */
#include "documents/ui/nf.h"
#include "common/ui/unsaved.h"
#include "documents/core/invoiceimport.h"
#include "documents/core/invoiceprint.h"
#include "common/report/report.h"
#include "products/core/movement.h"
#include "common/dates.h"
#include "common/db.h"

#include "common/format.h"
#include "common/ui/document.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/screens.h"
#include "documents/ui/natu.h"
#include "products/core/documentitem.h"
#include "registries/core/customer.h"
#include "registries/core/customer_search.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

namespace documents {

namespace {
const QString kZero = QStringLiteral("0,00");
const QStringList kStates = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "EX", "GO", "MA", "MG", "MS", "MT",
                             "PA", "PB", "PE", "PI", "PR", "RJ", "RN", "RR", "RS", "SC", "SE", "SP", "TO"};
// In a Qt input mask a 0 is an optional digit. This mask has room for the longer of the two
// documents; the two below add the separators, which text() returns as well, even from an empty
// box. That is why the code counts digits and not characters.
const QString kAnyDocumentMask = QStringLiteral("00000000000000");
const QString kCnpjMask = QStringLiteral("00000000/0000-00");
const QString kCpfMask = QStringLiteral("000000000-00");
const QString kMaxLinesText = QStringLiteral("Limite de itens atingido.");
// lanca() refuses the line that would be the eighteenth.
constexpr int kMaxLines = 17;

// What a line adds to the ICMS base and value: nothing without a numeric rate other than 0.
bool hasRate(const QString& text)
{
    const auto r = invoiceRate(text);
    return r && *r != 0;
}


// Sorting key of a grid cell: numbers compared as numbers, other text as text.
bool cellLess(const QString& a, const QString& b)
{
    // Dots are dropped as thousands separators before the text is read, so 1.250,00 is read from
    // 1250,00 and sorts after 900,00, where a comparison of texts would put it first.
    const auto number = [](const QString& t) {
        QString u = t.trimmed();
        u.remove(QLatin1Char('.'));
        return invoiceRate(u);
    };
    const auto x = number(a), y = number(b);
    if (x && y) return *x < *y;
    return QString::localeAwareCompare(a, b) < 0;
}

const QString kFreightPayer = QStringLiteral("Este campo só aceita 1 p/emitente ou 2 p/destinatário.");
const QStringList kLineHeaders = {"Código.", "Descrição do Produto", "CL", "Sit", "Unid.", "Quant.", "Vlr.Unit",
                                  "Vlr.Total.", "ICMS", "IPI", "Vlr.IPI"};

// Used on masked boxes, where the separators would otherwise be taken for content.
QString digitsOf(const QString& text)
{
    QString d;
    for (QChar c : text)
        if (fmt::isAsciiDigit(c)) d += c;
    return d;
}

void digitsOnly(QLineEdit* box)
{
    // The pattern also matches an empty text, so the box can be cleared. The box is the
    // validator's parent and deletes it.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), box));
}


// Both ends are included: the prefix A from 12 to 15 gives A12, A13, A14 and A15.
QStringList columns(const QString& prefix, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i) out << prefix + QString::number(i);
    return out;
}

// The boxes of the Z lines are the columns A55 .. A58; the entry's code and description a27, a28.
QString fieldOfColumn(const QString& column)
{
    // A column missing from this map has a field of its own name. So A55 leads to Z1, while A8
    // leads to A8. showNote() and noteOnScreen() both go through here, which keeps reading and
    // writing on the same boxes.
    static const QMap<QString, QString> z{{"A55", "Z1"}, {"A56", "Z2"}, {"A57", "Z3"}, {"A58", "Z4"},
                                          {"A27", "a27"}, {"A28", "a28"}};
    return z.value(column, column);
}
} // namespace

NF::NF(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NF"));
    setWindowTitle(QStringLiteral("Nota (Espelho)"));
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_cmd.addMenuBar(outer, bar);
    m_cmd.add(QStringLiteral("Inclui"), QStringLiteral("&Inclui"), [this] { inclui(); });
    m_cmd.add(QStringLiteral("Altera"), QStringLiteral("&Altera"), [this] { altera(); });
    m_cmd.add(QStringLiteral("Apaga"), QStringLiteral("A&paga"), [this] { apaga(); });
    m_cmd.add(QStringLiteral("Novo"), QStringLiteral("&Novo"), [this] { novo(); });
    m_cmd.add(QStringLiteral("Imprime"), QStringLiteral("I&mprime"), [this] { imprime(); });
    m_cmd.add(QStringLiteral("Volta"), QStringLiteral("&Volta"), [this] { close(); });
    m_cmd.key(Qt::Key_Escape, [this] { close(); });
    bar->addStretch();
    outer->addLayout(bar);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    // The pages create the fields and the grid, so they must be built before the opening values
    // further down are set. The order of the tabs matters too: other code selects them by index 0,
    // 1 and 2.
    m_tabs->addTab(recipientPage(), QStringLiteral("&Destinatário"));
    m_tabs->addTab(productsPage(), QStringLiteral("Dados do &Produto"));
    m_tabs->addTab(othersPage(), QStringLiteral("&Outros"));
    outer->addWidget(m_tabs);
    auto* note = new QLabel(QStringLiteral("* A CONFIGURAÇÃO DA IMPRESSÃO DA NOTA, CONFORME MODELO DA EMPRESA É COBRADO À PARTE - "
                                           "CONSULTE-NOS."),
                            this);
    outer->addWidget(note);

    // With this window as the context object, Qt drops the connection when the window is
    // destroyed, although the notifier lives on.
    connect(natureNotifier(), &NatureNotifier::changed, this, [this] { refillNatures(); });
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    ui::centreOnShow(this);

    // Opening, in the order of the old screen.
    const auto lines = standardLines();
    // storeStandardLines() later asks this same m_standardLines whether it may write, so the lines
    // have to be read through it and not directly.
    if (m_standardLines.read(lines, windowTitle()))
        for (int i = 0; i < 4; ++i) m_f.setText(QStringLiteral("Z%1").arg(i + 1), lines->value(i));
    // Products are fetched by page and by typed prefix, so opening the window does not load the
    // whole list of codes or descriptions.
    ui::pagedCombo(m_f.comboBox(QStringLiteral("a27")), ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return products::codesPage(after, n, e);
                   }),
                   [](const QString& prefix) { return products::codeStartingWith(prefix); });
    ui::pagedCombo(m_f.comboBox(QStringLiteral("a28")), ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return products::descriptionsPage(after, n, e);
                   }),
                   [](const QString& prefix) { return products::descriptionStartingWith(prefix); });
    m_f.setText(QStringLiteral("I"), QStringLiteral("0"));
    m_out->setChecked(true);
    m_f.setText(QStringLiteral("A16"), QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    // Zeroes the line counters, the unit price, the line total and the boxes A131 to A140, so that
    // the first line added finds amounts it can read and add to.
    resetTotals();
    m_f.setText(QStringLiteral("A7"), dates::today());
    m_f.setText(QStringLiteral("A11"), dates::today());
    refillNatures();
    // Despite its name this holds the class that is left out: the list in A5 offers the names
    // outside the carrier class.
    const QString recipients = QString::fromLatin1(registries::kClassCarrier);
    ui::pagedCombo(m_f.comboBox(QStringLiteral("A5")), ui::showingFailure([recipients](const QStringList* after, int n, QString* e) {
                       return registries::customerNamesPageBut(recipients, after, n, e);
                   }),
                   [recipients](const QString& prefix) { return registries::customerNameStartingWithBut(recipients, prefix); });
    // Sets m_proposal along with the number.
    takeNextNumber();
    resize(1100, 640);
}

QWidget* NF::recipientPage()
{
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    // Each field under its caption; `span` columns wide.
    const auto put = [&](int row, int col, const QString& caption, QWidget* w, int span = 1) {
        // Each logical row takes two grid rows, the caption above and the field below: row 0 uses
        // grid rows 0 and 1.
        g->addWidget(new QLabel(caption, page), row * 2, col, 1, span);
        g->addWidget(w, row * 2 + 1, col, 1, span);
        return w;
    };
    auto* number = m_f.line(QStringLiteral("A1"), QStringLiteral("NF. Nº"), 10);
    digitsOnly(number);
    // textEdited comes from typing only, not from setText(). A number typed by the user therefore
    // ends the proposal, while one written by the program leaves m_proposal to the code that wrote
    // it.
    connect(number, &QLineEdit::textEdited, this, [this] { m_proposal = false; });
    // Focus on the number shows the first tab (it is on it already when reached by Enter).
    ui::onEnter(number, [this] { m_tabs->setCurrentIndex(0); });
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(number);
    auto* find = new QPushButton(QStringLiteral("< BUSCA"), page);
    find->setObjectName(QStringLiteral("Command3"));
    m_cmd.wire(find, [this] { busca(); });
    // Names the number box, the key of the note now held (empty when there is none) and the search
    // that brings a note up.
    ui::declareDocument(this, number, [this] { return m_loaded ? m_loaded->key : QString(); }, [this] { busca(); });
    numberRow->addWidget(find);
    g->addWidget(new QLabel(QStringLiteral("NF. Nº"), page), 0, 0);
    g->addLayout(numberRow, 1, 0);
    auto* kinds = new QVBoxLayout;
    // The two buttons share a parent, so Qt makes them exclusive. Checking one clears the other,
    // and noteOnScreen() needs to look at m_out alone.
    m_out = m_f.add(new QRadioButton(QStringLiteral("Saída"), page), QStringLiteral("A"), QStringLiteral("Saída"));
    m_in = m_f.add(new QRadioButton(QStringLiteral("Entrada"), page), QStringLiteral("B"), QStringLiteral("Entrada"));
    kinds->addWidget(m_out);
    kinds->addWidget(m_in);
    g->addLayout(kinds, 0, 1, 2, 1);
    auto* cfop = m_f.combo(QStringLiteral("A3"), QStringLiteral("CFOP"));
    ui::comboTypeAhead(cfop);
    put(0, 2, QStringLiteral("CFOP"), cfop);
    // The code and the name each have a leave handler; the flag tells natureLeft() which of the
    // two to search by.
    ui::onLeave(cfop, [this] { natureLeft(true); });
    auto* nature = m_f.combo(QStringLiteral("A2"), QStringLiteral("NATUREZA DA OPERAÇÃO"));
    ui::comboTypeAhead(nature);
    nature->setMinimumWidth(260);
    ui::onLeave(nature, [this] { natureLeft(false); });
    auto* natureRow = new QHBoxLayout;
    natureRow->addWidget(nature, 1);
    auto* registry = new QToolButton(page);
    registry->setObjectName(QStringLiteral("Command11"));
    registry->setText(QStringLiteral("..."));
    registry->setToolTip(QStringLiteral("Cadastro de Natureza da Operação"));
    m_cmd.wire(registry, [this] { ui::openScreen(QStringLiteral("natu"), true, this); });
    natureRow->addWidget(registry);
    g->addWidget(new QLabel(QStringLiteral("NATUREZA DA OPERAÇÃO"), page), 0, 3, 1, 2);
    g->addLayout(natureRow, 1, 3, 1, 2);
    put(0, 5, QStringLiteral("INSC. EST. DO SUBS.TRIBUT."), m_f.line(QStringLiteral("A4"), QStringLiteral("INSC. EST. DO SUBS.TRIBUT.")));

    auto* section = new QLabel(QStringLiteral("DESTINATÁRIO/REMETENTE"), page);
    section->setStyleSheet(QStringLiteral("font-weight: bold"));
    g->addWidget(section, 2, 0, 1, 6);
    // Rows below the section title start at grid row 3.
    const auto putBelow = [&](int row, int col, const QString& caption, QWidget* w, int span = 1) {
        // The offset of 3 skips the first field row and the section title. Row 0 lands on grid
        // rows 3 and 4, and row 2 on 7 and 8, which leaves row 9 free for the instalments.
        g->addWidget(new QLabel(caption, page), 3 + row * 2, col, 1, span);
        g->addWidget(w, 4 + row * 2, col, 1, span);
        return w;
    };
    auto* name = m_f.combo(QStringLiteral("A5"), QStringLiteral("NOME/RAZÃO SOCIAL"));
    putBelow(0, 0, QStringLiteral("NOME/RAZÃO SOCIAL"), name, 3);
    ui::onLeave(name, [this] { recipientByName(); });
    auto* doc = m_f.line(QStringLiteral("A6"), QStringLiteral("CPF / CNPJ"));
    doc->setInputMask(kAnyDocumentMask);
    ui::fitWidthTo(doc, QStringLiteral("00000000/0000-000"));
    putBelow(0, 3, QStringLiteral("CPF / CNPJ"), doc);
    // Entering the box widens its mask and leaving it sets the mask that fits the digits, so the
    // separators show only while the box is not being edited.
    ui::onEnter(doc, [this] { documentEntered(); });
    ui::onLeave(doc, [this] { documentLeft(); });
    putBelow(0, 4, QStringLiteral("DT. EMISSÃO"), m_f.period(QStringLiteral("A7"), QStringLiteral("DT. EMISSÃO")));
    putBelow(1, 0, QStringLiteral("ENDEREÇO"), m_f.line(QStringLiteral("A8"), QStringLiteral("ENDEREÇO")), 2);
    putBelow(1, 2, QStringLiteral("BAIRRO/DISTRITO"), m_f.line(QStringLiteral("A9"), QStringLiteral("BAIRRO/DISTRITO")));
    auto* cep = m_f.line(QStringLiteral("A10"), QStringLiteral("CEP"));
    ui::cepBox(cep);
    putBelow(1, 3, QStringLiteral("CEP"), cep);
    putBelow(1, 4, QStringLiteral("DT. SAÍDA/ENT."), m_f.period(QStringLiteral("A11"), QStringLiteral("DT. SAÍDA/ENT.")));
    putBelow(2, 0, QStringLiteral("MUNICÍPIO"), m_f.line(QStringLiteral("A12"), QStringLiteral("MUNICÍPIO")), 2);
    putBelow(2, 2, QStringLiteral("FONE/FAX"), m_f.line(QStringLiteral("A13"), QStringLiteral("FONE/FAX")));
    auto* uf = m_f.combo(QStringLiteral("A14"), QStringLiteral("UF"), true, kStates);
    ui::comboTypeAhead(uf);
    uf->setCurrentIndex(-1);
    putBelow(2, 3, QStringLiteral("UF"), uf);
    putBelow(2, 4, QStringLiteral("INSC.ESTADUAL"), m_f.line(QStringLiteral("A15"), QStringLiteral("INSC.ESTADUAL")));
    putBelow(2, 5, QStringLiteral("HORA DA SAÍDA"), m_f.line(QStringLiteral("A16"), QStringLiteral("HORA DA SAÍDA")));

    auto* inst = new QGridLayout;
    const QStringList heads = {"PRESTAÇÕES", "VENCIMENTO", "DOCUMENTO", "VALOR DA PRESTAÇÃO"};
    for (int c = 0; c < 4; ++c) inst->addWidget(new QLabel(heads[c], page), 0, c);
    // Twelve boxes in three rows of four, below the headings in row 0. F5 gives row 1 + 4 / 4 = 2
    // and column 0, the first box of the second row. F1 to F8 carry the heading of their column as
    // caption, F9 to F12 their own name.
    for (int i = 1; i <= 12; ++i) {
        const QString f = QStringLiteral("F%1").arg(i);
        inst->addWidget(m_f.line(f, i <= 8 ? heads[(i - 1) % 4] : f), 1 + (i - 1) / 4, (i - 1) % 4);
    }
    // F12 is the last instalment box, so leaving it opens the products tab. The tab is changed
    // before the focus, because a field on a hidden page cannot show it.
    ui::onLeave(m_f.widget(QStringLiteral("F12")), [this] {
        m_tabs->setCurrentIndex(1);
        m_f.widget(QStringLiteral("a27"))->setFocus();
    });
    g->addLayout(inst, 9, 0, 1, 6);
    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(new QLabel(QStringLiteral("NR.PED.:"), page));
    auto* order = m_f.line(QStringLiteral("Text1"), QStringLiteral("NR.PED.:"));
    digitsOnly(order);
    ui::fitWidthTo(order, QStringLiteral("0000000"));
    orderRow->addWidget(order);
    auto* import = new QPushButton(QStringLiteral("< BUSCA"), page);
    import->setObjectName(QStringLiteral("Command4"));
    m_cmd.wire(import, [this] { importOrder(); });
    orderRow->addWidget(import);
    orderRow->addStretch();
    g->addLayout(orderRow, 10, 0, 1, 3);
    auto* advance = new QPushButton(QStringLiteral("AVANÇA >"), page);
    advance->setObjectName(QStringLiteral("Command1"));
    m_cmd.wire(advance, [this] {
        m_tabs->setCurrentIndex(1);
        m_f.widget(QStringLiteral("a27"))->setFocus();
    });
    g->addWidget(advance, 10, 5);
    g->setRowStretch(11, 1);
    return page;
}

QWidget* NF::productsPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* entry = new QGridLayout;
    const auto put = [&](int col, const QString& caption, QWidget* w) {
        entry->addWidget(new QLabel(caption, page), 0, col);
        entry->addWidget(w, 1, col);
    };
    auto* code = m_f.combo(QStringLiteral("a27"), QStringLiteral("CÓDIGO"));
    code->setMinimumWidth(110);
    put(0, QStringLiteral("CÓDIGO"), code);
    auto* desc = m_f.combo(QStringLiteral("a28"), QStringLiteral("DESCRIÇÃO DO PRODUTO"));
    desc->setMinimumWidth(280);
    put(1, QStringLiteral("DESCRIÇÃO DO PRODUTO"), desc);
    put(2, QStringLiteral("CL"), m_f.line(QStringLiteral("A29"), QStringLiteral("CL")));
    put(3, QStringLiteral("SIT"), m_f.line(QStringLiteral("A35"), QStringLiteral("SIT")));
    put(4, QStringLiteral("UNID."), m_f.line(QStringLiteral("A30"), QStringLiteral("UNID.")));
    put(5, QStringLiteral("QUANT."), m_f.decimal(QStringLiteral("A31"), QStringLiteral("QUANT."), ui::Decimal::Quantity));
    put(6, QStringLiteral("VLR. UNIT."), m_f.decimal(QStringLiteral("A32"), QStringLiteral("VLR. UNIT.")));
    put(7, QStringLiteral("VLR. TOTAL"), m_f.decimal(QStringLiteral("A33"), QStringLiteral("VLR. TOTAL")));
    auto* icms = m_f.line(QStringLiteral("A34"), QStringLiteral("ICMS"));
    put(8, QStringLiteral("ICMS"), icms);
    put(9, QStringLiteral("IPI %"), m_f.line(QStringLiteral("A36"), QStringLiteral("IPI %")));
    auto* add = new QPushButton(QStringLiteral("< Lança"), page);
    add->setObjectName(QStringLiteral("Command10"));
    m_cmd.wire(add, [this] { lanca(); });
    entry->addWidget(add, 1, 10);
    for (int c : {2, 3, 4, 5, 6, 7, 8, 9}) entry->setColumnStretch(c, 1);
    ui::onEnter(code, [this] { m_tabs->setCurrentIndex(1); });
    // Both product boxes end in productLeft(); the flag says which of them was left.
    ui::onLeave(code, [this] { productLeft(true); });
    ui::onLeave(desc, [this] { productLeft(false); });
    ui::onLeave(m_f.widget(QStringLiteral("A31")), [this] { lineAmount(true); });
    ui::onLeave(m_f.widget(QStringLiteral("A32")), [this] { lineAmount(false); });
    // Enter from the unit price goes on to the ICMS rate: the line total is computed, and typed
    // over only after a Tab or a click.
    ui::setEnterStop(m_f.widget(QStringLiteral("A33")), false);
    // A blank total would not read as an amount when the line is added, so it becomes zero here.
    ui::onLeave(m_f.widget(QStringLiteral("A33")), [this] {
        if (m_f.text(QStringLiteral("A33")).trimmed().isEmpty()) m_f.setText(QStringLiteral("A33"), kZero);
    });
    // The nature's own rate, when it has one, is the line's ICMS.
    ui::onEnter(icms, [this] {
        // A nature with no rate, or with 0, leaves the box as it is. Otherwise its rate is written
        // each time the box is entered, over whatever stood there.
        if (m_natureRate.trimmed().isEmpty() || m_natureRate.trimmed() == QLatin1String("0")) return;
        m_f.setText(QStringLiteral("A34"), m_natureRate);
    });
    v->addLayout(entry);
    m_grid = ui::listGrid(page, QStringLiteral("Grid1"), kLineHeaders);
    // At most 17 lines: every column fits its text and the description takes the rest.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    // The lines are read and removed with the mouse; Enter goes on past them.
    ui::setEnterStop(m_grid, false);
    // The grid row can serve as the index into m_lines because showLines() draws the lines in that
    // order, and sorting reorders m_lines itself and not the grid.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { removeLine(row); });
    v->addWidget(m_grid, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("TOTAL:"), page));
    // PC shows the sum of the quantities and TL the sum of the line totals. Both are written from
    // the running totals in addLineRow().
    foot->addWidget(m_f.add(ui::totalBox(page, QStringLiteral("PC"), 90, QStringLiteral("0")), QStringLiteral("PC"), QStringLiteral("TOTAL")));
    foot->addWidget(new QLabel(QStringLiteral("TOTAL:"), page));
    foot->addWidget(m_f.add(ui::totalBox(page, QStringLiteral("TL"), 120), QStringLiteral("TL"), QStringLiteral("TOTAL")));
    foot->addStretch();
    const auto command = [&](const char* name, const QString& caption, std::function<void()> f) {
        auto* b = new QPushButton(caption, page);
        b->setObjectName(QLatin1String(name));
        m_cmd.wire(b, std::move(f));
        foot->addWidget(b);
    };
    command("Command6", QStringLiteral("Aplicar IPI para todos"), [this] { applyRate(false); });
    command("Command7", QStringLiteral("Aplicar ICMS para todos"), [this] { applyRate(true); });
    command("Command8", QStringLiteral("Ordenar por código"), [this] { sortLines(true); });
    command("Command9", QStringLiteral("Ordenar por descrição"), [this] { sortLines(false); });
    v->addLayout(foot);
    auto* obs = new QHBoxLayout;
    obs->addWidget(new QLabel(QStringLiteral("LINHA OBSERVAÇÃO "), page));
    obs->addWidget(m_f.line(QStringLiteral("tT2"), QStringLiteral("LINHA OBSERVAÇÃO")), 1);
    auto* advance = new QPushButton(QStringLiteral("AVANÇA >"), page);
    advance->setObjectName(QStringLiteral("Command2"));
    m_cmd.wire(advance, [this] {
        m_tabs->setCurrentIndex(2);
        m_f.widget(QStringLiteral("A131"))->setFocus();
    });
    obs->addWidget(advance);
    v->addLayout(obs);
    return page;
}

QWidget* NF::othersPage()
{
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    const auto put = [&](int row, int col, const QString& caption, QWidget* w, int span = 1) {
        g->addWidget(new QLabel(caption, page), row * 2, col, 1, span);
        g->addWidget(w, row * 2 + 1, col, 1, span);
        return w;
    };
    const auto money = [&](int row, int col, const QString& name, const QString& caption) {
        // Every amount box here is a decimal field, so the totals can be read back through
        // m_f.money() and written through setMoney().
        put(row, col, caption, m_f.decimal(name, caption));
    };
    money(0, 0, QStringLiteral("A131"), QStringLiteral("BASE DE CÁLC. ICMS"));
    auto* rateRow = new QHBoxLayout;
    auto* rate = m_f.decimal(QStringLiteral("I"), QStringLiteral("ICMS %"), ui::Decimal::Percent);
    rate->setMaximumWidth(70);
    rateRow->addWidget(rate);
    rateRow->addWidget(new QLabel(QStringLiteral("%"), page));
    g->addWidget(new QLabel(QStringLiteral("ICMS"), page), 0, 1);
    g->addLayout(rateRow, 1, 1);
    money(0, 2, QStringLiteral("A132"), QStringLiteral("VALOR ICMS"));
    money(0, 3, QStringLiteral("A133"), QStringLiteral("BASE DE CÁLC. SUBS."));
    money(0, 4, QStringLiteral("A134"), QStringLiteral("VALOR ICMS SUBS."));
    money(0, 5, QStringLiteral("A135"), QStringLiteral("VLR. TOTAL DOS PROD."));
    money(1, 0, QStringLiteral("A136"), QStringLiteral("VALOR DO FRETE"));
    money(1, 1, QStringLiteral("A137"), QStringLiteral("VALOR DO SEGURO"));
    money(1, 2, QStringLiteral("A138"), QStringLiteral("OUTRAS DESP. ACES."));
    money(1, 3, QStringLiteral("A139"), QStringLiteral("VALOR TOTAL DO IPI"));
    money(1, 4, QStringLiteral("A140"), QStringLiteral("VALOR TOTAL DA NOTA"));
    // Lines add and take their exact shares: a total rounded to cents at every line would drift.
    for (int i = 131; i <= 140; ++i) ui::keepExactAmount(m_f.box(QStringLiteral("A%1").arg(i)));
    // The loop stops at A139 because A140 is the result: leaving any of these boxes recomputes it.
    // The name is captured by value, as the loop variable is gone by the time the handler runs.
    for (int i = 131; i <= 139; ++i) {
        const QString name = QStringLiteral("A%1").arg(i);
        ui::onLeave(m_f.widget(name), [this, name] {
            if (m_f.text(name).trimmed().isEmpty()) m_f.setText(name, kZero);
            recomputeTotal();
        });
    }
    ui::onLeave(rate, [this] { rateLeft(); });
    // Entering the grand total recomputes it, so an amount typed there lasts only until the box is
    // entered again or another amount box is left.
    ui::onEnter(m_f.widget(QStringLiteral("A140")), [this] { recomputeTotal(); });
    ui::onLeave(m_f.widget(QStringLiteral("A140")), [this] {
        if (m_f.text(QStringLiteral("A140")).trimmed().isEmpty()) m_f.setText(QStringLiteral("A140"), kZero);
    });

    auto* carrier = m_f.combo(QStringLiteral("A141"), QStringLiteral("NOME/RAZÃO SOCIAL"));
    put(2, 0, QStringLiteral("NOME/RAZÃO SOCIAL "), carrier, 2);
    ui::onLeave(carrier, [this] { carrierByName(); });
    auto* freight = new QHBoxLayout;
    auto* payer = m_f.line(QStringLiteral("A142"), QStringLiteral("FRETE"), 1);
    payer->setMaximumWidth(40);
    ui::onLeave(payer, [this] { freightPayerLeft(); });
    freight->addWidget(payer);
    freight->addWidget(new QLabel(QStringLiteral("1 EMITENTE\n2 DESTINATÁRIO"), page));
    g->addWidget(new QLabel(QStringLiteral("FRETE"), page), 4, 2);
    g->addLayout(freight, 5, 2);
    put(2, 3, QStringLiteral("PLACA VEIC."), m_f.line(QStringLiteral("A143"), QStringLiteral("PLACA VEIC.")));
    auto* plateUf = m_f.combo(QStringLiteral("A144"), QStringLiteral("UF"), true, kStates);
    ui::comboTypeAhead(plateUf);
    plateUf->setCurrentIndex(-1);
    put(2, 4, QStringLiteral("UF"), plateUf);
    // A carrier address already filled means the carrier is known, so the focus skips its CNPJ,
    // address and registration and goes to the first volume field.
    ui::onLeave(plateUf, [this] {
        if (!m_f.text(QStringLiteral("A146")).isEmpty()) m_f.widget(QStringLiteral("A150"))->setFocus();
    });
    auto* cnpj = m_f.line(QStringLiteral("A145"), QStringLiteral("CNPJ"));
    cnpj->setInputMask(kCnpjMask);
    put(2, 5, QStringLiteral("CNPJ"), cnpj);
    ui::onLeave(cnpj, [this] { carrierByCnpj(); });
    put(3, 0, QStringLiteral("ENDEREÇO"), m_f.line(QStringLiteral("A146"), QStringLiteral("ENDEREÇO")), 2);
    put(3, 2, QStringLiteral("MUNICÍPIO"), m_f.line(QStringLiteral("A147"), QStringLiteral("MUNICÍPIO")), 2);
    auto* carrierUf = m_f.combo(QStringLiteral("A148"), QStringLiteral("UF"), true, kStates);
    ui::comboTypeAhead(carrierUf);
    carrierUf->setCurrentIndex(-1);
    put(3, 4, QStringLiteral("UF"), carrierUf);
    put(3, 5, QStringLiteral("INSC. ESTADUAL"), m_f.line(QStringLiteral("A149"), QStringLiteral("INSC. ESTADUAL")));
    const QStringList volumes = {"QUANT.", "ESPÉCIE", "MARCA", "NÚMERO", "PESO BRUTO", "PESO LIQUIDO"};
    for (int i = 0; i < 6; ++i)
        put(4, i, volumes[i], m_f.line(QStringLiteral("A%1").arg(150 + i), volumes[i]));
    g->addWidget(new QLabel(QStringLiteral("DADOS ADICIONAIS"), page), 10, 0, 1, 6);
    for (int i = 1; i <= 4; ++i) g->addWidget(m_f.line(QStringLiteral("Z%1").arg(i), QStringLiteral("DADOS ADICIONAIS")), 10 + i, 0, 1, 5);
    auto* keep = new QPushButton(QStringLiteral("Grava"), page);
    keep->setObjectName(QStringLiteral("Command5"));
    m_cmd.wire(keep, [this] { storeStandardLines(); });
    g->addWidget(keep, 14, 5);
    g->setRowStretch(15, 1);
    return page;
}

// ---------------------------------------------------------------- natures

void NF::refillNatures()
{
    // Called at opening and again each time the notifier reports a change, so natures edited in
    // the registry appear here without reopening the note.
    fillNatureLists(m_f.comboBox(QStringLiteral("A3")), m_f.comboBox(QStringLiteral("A2")), windowTitle());
}

// Code, name and rate are set together, so that the rate offered for new lines is that of the
// nature shown.
void NF::chooseNature(const Nature& n)
{
    m_f.setText(QStringLiteral("A3"), n.code);
    m_f.setText(QStringLiteral("A2"), n.name);
    m_natureRate = documents::natureRate(n);
}

// Completes the nature from the code or from the name, whichever was left. An unknown one leaves
// the texts as typed.
void NF::natureLeft(bool byCode)
{
    const QString typed = m_f.text(byCode ? QStringLiteral("A3") : QStringLiteral("A2"));
    if (typed.trimmed().isEmpty()) {
        // No nature left on the note: no rate of one either.
        if (m_f.text(QStringLiteral("A2")).trimmed().isEmpty() && m_f.text(QStringLiteral("A3")).trimmed().isEmpty())
            m_natureRate = QStringLiteral("0");
        return;
    }
    ui::BusyCursor busy;
    const auto n = byCode ? natureByCode(typed) : natureByName(typed);
    if (!ui::said(n, windowTitle()) || !n.value) return;
    chooseNature(*n.value);
}

// ---------------------------------------------------------------- recipient and carrier

void NF::setDocumentMask(const QString& digits)
{
    auto* box = m_f.box(QStringLiteral("A6"));
    // The mask is set before the text, so that the digits are laid out under the new mask. Eleven
    // digits such as 11122233344 show as 111222333-44, fourteen take the CNPJ form, and any other
    // count, none included, gets the wide mask without separators.
    box->setInputMask(digits.size() == 14 ? kCnpjMask : digits.size() == 11 ? kCpfMask : kAnyDocumentMask);
    box->setText(digits);
}

// The document without its separators; this is also the form in which noteOnScreen() stores it.
QString NF::documentDigits() const { return digitsOf(m_f.text(QStringLiteral("A6"))); }

// Puts the wide mask back for editing. Under the CPF mask there is room for eleven digits only, so
// a CNPJ could not be typed over a CPF. The digits are read before the mask changes and written
// back afterwards.
void NF::documentEntered()
{
    auto* box = m_f.box(QStringLiteral("A6"));
    // The CNPJ mask has a slash after eight zeros, so it does not pass this test for the wide
    // mask.
    if (box->inputMask().startsWith(kAnyDocumentMask)) return;
    const QString digits = documentDigits();
    box->setInputMask(kAnyDocumentMask);
    box->setText(digits);
}

// Copies a customer record into the recipient fields. The column names of the record are not the
// field names here: the record's A9 goes to A8 and its A11 to A9, so equal names must not be
// assumed to match. The document is passed in by the caller and goes through setDocumentMask(),
// because the box needs a mask that fits it. The focus ends on A16, past the fields just filled.
void NF::fillRecipient(const QVariantMap& c, const QString& document)
{
    m_f.setText(QStringLiteral("A5"), db::text(c, QStringLiteral("A1")));
    m_f.setText(QStringLiteral("A8"), db::text(c, QStringLiteral("A9")));
    setDocumentMask(digitsOf(document));
    m_f.setText(QStringLiteral("A9"), db::text(c, QStringLiteral("A11")));
    m_f.setText(QStringLiteral("A12"), db::text(c, QStringLiteral("A12")));
    m_f.setText(QStringLiteral("A10"), db::text(c, QStringLiteral("A14")));
    m_f.setText(QStringLiteral("A14"), db::text(c, QStringLiteral("A13")));
    m_f.setText(QStringLiteral("A15"), db::text(c, QStringLiteral("A25")));
    m_f.setText(QStringLiteral("A13"), db::text(c, QStringLiteral("A4")));
    m_f.widget(QStringLiteral("A16"))->setFocus();
}

// Looks the recipient up by the exact contents of A5. An unknown name is no error: the fields stay
// as typed, and the user hears only of a failed read.
void NF::recipientByName()
{
    m_tabs->setCurrentIndex(0);
    const QString name = m_f.text(QStringLiteral("A5"));
    if (name.trimmed().isEmpty()) return;
    QString error;
    const auto c = registries::customerByField(QStringLiteral("A1"), name, &error);
    if (!c) {
        if (!error.isEmpty()) ui::readFailed(error, windowTitle());
        return;
    }
    fillRecipient(*c, db::text(*c, QStringLiteral("A23")));
}

// A blank document is accepted. Otherwise it must have 11 or 14 digits and pass the check of its
// kind; if not, it is emptied and the focus returns. A valid document that belongs to no customer
// stays as typed, so a note can be made out to someone not registered.
void NF::documentLeft()
{
    auto* box = m_f.box(QStringLiteral("A6"));
    const QString digits = documentDigits();
    if (digits.isEmpty()) return;
    // Emptying the box comes first, so the user can leave on the next try: a blank document is
    // accepted.
    const auto refuse = [&] {
        setDocumentMask({});
        ui::refuseLeaving();
        box->setFocus();
    };
    if (digits.size() != 11 && digits.size() != 14) return refuse();
    setDocumentMask(digits);
    const bool cnpj = digits.size() == 14;
    // Read after the mask was set, so it now holds the separators. The check and the search by
    // CNPJ use this masked form.
    const QString masked = box->text();
    // The check is compared with True rather than used as a yes or no, so any other outcome is
    // refused.
    if ((cnpj ? fmt::isValidCnpj(masked) : fmt::isValidCpf(masked)) != fmt::Check::True) return refuse();
    QString error;
    // The two searches use different columns and forms: a CNPJ is looked up in A23 with its
    // separators, a CPF in A24 as bare digits.
    const auto c = cnpj ? registries::customerByField(QStringLiteral("A23"), masked, &error)
                        : registries::customerByField(QStringLiteral("A24"), digits, &error);
    if (!c) {
        if (!error.isEmpty()) ui::readFailed(error, windowTitle());
        return;
    }
    fillRecipient(*c, cnpj ? db::text(*c, QStringLiteral("A23")) : db::text(*c, QStringLiteral("A24")));
}

// Accepts blank, 1 or 2. Anything else is reported, emptied and sent back to the box; emptying it
// means the next attempt to leave succeeds.
void NF::freightPayerLeft()
{
    const QString t = m_f.text(QStringLiteral("A142"));
    if (t.isEmpty() || t == QLatin1String("1") || t == QLatin1String("2")) return;
    ui::prompter().message(kFreightPayer, ui::Icon::Critical, windowTitle());
    m_f.setText(QStringLiteral("A142"), {});
    ui::refuseLeaving();
    m_f.widget(QStringLiteral("A142"))->setFocus();
}

// Fills the carrier's fields from a customer record. The CNPJ box is written only when the search
// went by CNPJ; after a search by name it keeps what it had.
void NF::fillCarrier(const QVariantMap& c, bool withCnpj)
{
    m_f.setText(QStringLiteral("A141"), db::text(c, QStringLiteral("A1")));
    m_f.setText(QStringLiteral("A146"), db::text(c, QStringLiteral("A9")));
    if (withCnpj) m_f.setText(QStringLiteral("A145"), db::text(c, QStringLiteral("A23")));
    m_f.setText(QStringLiteral("A147"), db::text(c, QStringLiteral("A12")));
    m_f.setText(QStringLiteral("A148"), db::text(c, QStringLiteral("A13")));
    m_f.setText(QStringLiteral("A149"), db::text(c, QStringLiteral("A25")));
}

void NF::carrierByName()
{
    const QString name = m_f.text(QStringLiteral("A141"));
    if (name.trimmed().isEmpty()) return;
    QString error;
    const auto c = registries::customerByField(QStringLiteral("A1"), name, &error);
    if (c) fillCarrier(*c, false);
    else if (!error.isEmpty()) ui::readFailed(error, windowTitle());
}

// An incomplete CNPJ is discarded and the user may go on, while a complete one that fails the
// check is discarded and holds the focus. The digits are counted because the mask's own separators
// are part of the text.
void NF::carrierByCnpj()
{
    auto* box = m_f.box(QStringLiteral("A145"));
    if (digitsOf(box->text()).size() < 14) {
        box->clear();
        return;
    }
    if (fmt::isValidCnpj(box->text()) != fmt::Check::True) {
        box->clear();
        ui::refuseLeaving();
        box->setFocus();
        return;
    }
    QString error;
    const auto c = registries::customerByField(QStringLiteral("A23"), box->text(), &error);
    if (c) fillCarrier(*c, true);
    else if (!error.isEmpty()) ui::readFailed(error, windowTitle());
}

// ---------------------------------------------------------------- the note

void NF::resetTotals()
{
    // The members and the boxes PC and TL must go to zero together, as addLineRow() adds to the
    // members and then writes the boxes from them.
    m_quantityTotal = 0;
    m_valueTotal = Money();
    m_f.box(QStringLiteral("PC"))->setText(QStringLiteral("0"));
    m_f.box(QStringLiteral("TL"))->setText(kZero);
    m_f.setText(QStringLiteral("A32"), kZero);
    m_f.setText(QStringLiteral("A33"), kZero);
    for (int i = 131; i <= 140; ++i) m_f.setMoney(QStringLiteral("A%1").arg(i), Money());
}

// Drops the lines and their two running totals but leaves the boxes A131 to A140 alone, unlike
// resetTotals(). In busca() those are written from the stored note when one is found.
void NF::clearLines()
{
    m_lines.clear();
    m_grid->setRowCount(0);
    m_quantityTotal = 0;
    m_valueTotal = Money();
    m_f.box(QStringLiteral("PC"))->setText(QStringLiteral("0"));
    m_f.box(QStringLiteral("TL"))->setText(kZero);
}

namespace {
// Gives the eleven texts of a line in the order of kLineHeaders. The grid, the sorting and the
// printing all use it, so a change of order here reaches all three. Imported lines show price and
// total in a number format of their own. The IPI value is blank when the line has neither a rate
// nor a value; with a rate of 0 it shows a zero amount.
QStringList cellsOf(const InvoiceLine& l)
{
    const auto amount = [&l](const Money& m) { return l.imported ? fmt::number(m, QStringLiteral("###,###.00")) : fmt::money(m); };
    return {l.code, l.description, l.cl, l.sit, l.unit, products::quantityText(l.quantity),
            amount(l.price), amount(l.total), l.icms, l.ipiRate,
            l.ipiRate.isEmpty() && l.ipiValue == Money() ? QString() : fmt::money(l.ipiValue)};
}
} // namespace

// Redraws the grid from m_lines. The running totals go back to zero first because addLineRow()
// adds each line to them again; without that they would grow with every redraw.
void NF::showLines()
{
    m_grid->setRowCount(0);
    m_quantityTotal = 0;
    m_valueTotal = Money();
    m_f.box(QStringLiteral("PC"))->setText(QStringLiteral("0"));
    m_f.box(QStringLiteral("TL"))->setText(kZero);
    for (const InvoiceLine& l : m_lines) addLineRow(l);
}

// Draws one line and adds it to the running totals. It does not touch m_lines or the boxes A131 to
// A140; those belong to the caller.
void NF::addLineRow(const InvoiceLine& l)
{
    const int r = m_grid->rowCount();
    m_grid->insertRow(r);
    const QStringList cells = cellsOf(l);
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        // Columns 5 to 10, from the quantity to the IPI value, hold figures and are aligned to the
        // right.
        if (c >= 5) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(r, c, item);
    }
    m_quantityTotal += l.quantity;
    m_valueTotal += l.total;
    m_f.box(QStringLiteral("PC"))->setText(products::quantityText(m_quantityTotal));
    m_f.box(QStringLiteral("TL"))->setText(fmt::money(m_valueTotal));
}

// Proposes a number for a new note. m_proposal is set only if a number was obtained, and store()
// uses it to tell a proposed number from a typed one. A failed read leaves the box blank.
void NF::takeNextNumber()
{
    const auto n = proposedInvoiceNumber();
    if (!ui::said(n, windowTitle())) {
        m_f.setText(QStringLiteral("A1"), {});
        m_proposal = false;
        return;
    }
    m_f.setText(QStringLiteral("A1"), *n);
    m_proposal = true;
}

void NF::showNote(const InvoiceHeader& h)
{
    for (const QString& column : invoiceTextColumns()) {
        // The document is left for the end, where its length decides the mask.
        if (column == QLatin1String("A6")) continue;
        m_f.setText(fieldOfColumn(column), h.text.value(column));
    }
    // These are written as money rather than text, so the exact amounts are there when a later
    // line is added or taken out.
    for (const QString& column : invoiceMoneyColumns()) m_f.setMoney(column, h.money.value(column));
    m_f.setDate(QStringLiteral("A7"), h.issued);
    m_f.setDate(QStringLiteral("A11"), h.moved);
    (h.outgoing ? m_out : m_in)->setChecked(true);
    // A stored document of another length leaves the box as it was.
    const QString doc = h.text.value(QStringLiteral("A6"));
    if (doc.size() == 14 || doc.size() == 11) setDocumentMask(doc);
}

// Brings up the note numbered in A1. The number is first put into its stored form and the lines on
// the screen are dropped, so an unknown number shows no lines of the previous note. After a
// successful read the old snapshot is forgotten whether or not a header was found; only a note
// with a header counts as loaded.
void NF::busca()
{
    const QString number = invoiceNumberPicture(m_f.text(QStringLiteral("A1")));
    m_f.setText(QStringLiteral("A1"), number);
    clearLines();
    if (number.isEmpty()) return;
    const auto stored = findInvoice(number);
    if (!ui::said(stored, windowTitle())) return;
    m_proposal = false;
    m_loaded.reset();
    if (stored->header) {
        showNote(*stored->header);
        // The rate of the note's own nature, none when it names none (or one no longer stored).
        m_natureRate = QStringLiteral("0");
        const QString code = stored->header->text.value(QStringLiteral("A3"));
        if (!code.trimmed().isEmpty()) {
            const auto n = natureByCode(code);
            if (ui::said(n, windowTitle()) && n.value) m_natureRate = documents::natureRate(*n.value);
        }
    }
    if (stored->header) m_loaded = stored->snapshot;
    ui::settle(this);
    m_lines = stored->lines;
    showLines();
}

// Prepares a new note. The listed fields are blanked; A6, the dates, the line price and total and
// the boxes A131 to A140 are not in the list because they need a mask, a date or a zero instead,
// which the calls below supply. Forgetting m_loaded keeps altera() and apaga() from acting on the
// note that was there before. The next number is taken after the blanking, which would otherwise
// wipe it.
void NF::novo()
{
    QStringList names;
    names << QStringLiteral("Text1") << columns(QStringLiteral("F"), 1, 12) << columns(QStringLiteral("Z"), 1, 4) << columns(QStringLiteral("A"), 1, 5)
          << QStringLiteral("A8") << QStringLiteral("A9") << QStringLiteral("A10") << columns(QStringLiteral("A"), 12, 15)
          << QStringLiteral("a27") << QStringLiteral("a28") << columns(QStringLiteral("A"), 29, 31) << QStringLiteral("A34")
          << QStringLiteral("A35") << QStringLiteral("A36") << columns(QStringLiteral("A"), 141, 155);
    m_f.clear(names);
    // The nature is emptied, and its rate with it.
    m_natureRate = QStringLiteral("0");
    setDocumentMask({});
    m_f.setText(QStringLiteral("A7"), dates::today());
    m_f.setText(QStringLiteral("A11"), dates::today());
    m_grid->setRowCount(0);
    m_lines.clear();
    m_loaded.reset();
    resetTotals();
    // The standard lines come back for the new note.
    const auto lines = standardLines();
    if (m_standardLines.read(lines, windowTitle()))
        for (int i = 0; i < 4; ++i) m_f.setText(QStringLiteral("Z%1").arg(i + 1), lines->value(i));
    takeNextNumber();
    m_out->setChecked(true);
    m_f.widget(QStringLiteral("A1"))->setFocus();
    ui::settle(this);
}

// Keeps the four Z texts as the standard lines that open on a new note, provided m_standardLines
// allows it.
void NF::storeStandardLines()
{
    if (!m_standardLines.mayStore(windowTitle())) return;
    // The namespace is spelled out because the plain name would find this member function and not
    // the one that stores.
    const db::Result r = documents::storeStandardLines(
        {m_f.text(QStringLiteral("Z1")), m_f.text(QStringLiteral("Z2")), m_f.text(QStringLiteral("Z3")), m_f.text(QStringLiteral("Z4"))});
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical, windowTitle());
        return;
    }
    ui::info(QStringLiteral("Operação realizada."));
}

// ---------------------------------------------------------------- lines and totals

void NF::productLeft(bool byCode)
{
    const QString code = m_f.text(QStringLiteral("a27")).trimmed();
    // With a code present the description is free text: leaving it looks nothing up, so a
    // description changed by hand is kept. Without a code the product is searched by description.
    if (!byCode && !code.isEmpty()) return;
    const QString typed = byCode ? code : m_f.text(QStringLiteral("a28")).trimmed();
    if (typed.isEmpty()) return;
    QString error;
    const auto p = byCode ? products::documentProductByCode(typed, &error) : products::documentProductByDescription(typed, &error);
    if (!error.isEmpty()) ui::readFailed(error, windowTitle());
    if (p) {
        // Only the other half of the pair is filled in; the text the user searched by stays as
        // typed.
        if (byCode) m_f.setText(QStringLiteral("a28"), p->description);
        else m_f.setText(QStringLiteral("a27"), p->code);
        m_f.setText(QStringLiteral("A30"), p->unit);
        // A product without a price gives a zero amount, which still reads when the line is added.
        m_f.setMoney(QStringLiteral("A32"), p->price1.value_or(Money()));
        m_f.setText(QStringLiteral("A34"), hasRate(m_natureRate) ? m_natureRate : p->ipi);
    }
    // Reached whether or not the product was found, so a product outside the registry can be
    // entered by hand.
    m_f.widget(QStringLiteral("A29"))->setFocus();
}

// Computes the line total as price times quantity: 3 units at 2,50 give 7,50. Whatever was typed
// in the total is replaced, so a total set by hand has to be typed after the quantity and the
// price.
void NF::lineAmount(bool fromQuantity)
{
    if (fromQuantity && m_f.text(QStringLiteral("A31")).trimmed().isEmpty()) m_f.setText(QStringLiteral("A31"), QStringLiteral("0"));
    if (m_f.text(QStringLiteral("A32")).trimmed().isEmpty()) m_f.setText(QStringLiteral("A32"), kZero);
    const auto q = m_f.number(QStringLiteral("A31"));
    const auto price = m_f.money(QStringLiteral("A32"));
    // A box that does not read is refused when the line is added.
    if (!q || !price) return;
    m_f.setMoney(QStringLiteral("A33"), *price * *q);
}

// Adds a line to the note's totals, or takes it out when the sign is negative. A line of 100,00
// with an IPI value of 5,00 moves the goods in A135 by 100,00 and the IPI in A139 by 5,00. The
// ICMS base in A131 and its value in A132 move only if the line has a rate other than 0. To cancel
// an earlier addition the line must still hold the same values.
bool NF::shiftTotals(const InvoiceLine& l, int sign)
{
    ui::Reading r;
    const auto read = [&](const char* name) { return r.money(m_f.box(QLatin1String(name))); };
    Money base = read("A131"), icms = read("A132"), goods = read("A135"), ipi = read("A139");
    // All four totals are read before any is written, so one that does not read leaves the others
    // untouched and the caller can stop without undoing anything.
    if (!r) return false;
    const auto shift = [sign](Money& total, const Money& by) { total = sign > 0 ? total + by : total - by; };
    if (hasRate(l.icms)) {
        shift(base, l.total);
        shift(icms, invoiceShare(l.total, l.icms));
    }
    shift(goods, l.total);
    shift(ipi, l.ipiValue);
    m_f.setMoney(QStringLiteral("A131"), base);
    m_f.setMoney(QStringLiteral("A132"), icms);
    m_f.setMoney(QStringLiteral("A135"), goods);
    m_f.setMoney(QStringLiteral("A139"), ipi);
    return true;
}

// The note's total is the goods, the ICMS by substitution, freight, insurance, other expenses and
// IPI. The two bases and the plain ICMS value are not added. Goods of 100,00 with freight of 10,00
// and IPI of 5,00 give 115,00.
void NF::recomputeTotal()
{
    Money total;
    for (const char* name : {"A135", "A134", "A136", "A137", "A138", "A139"}) {
        const auto m = m_f.money(QLatin1String(name));
        // A term that does not read leaves the total as it stands rather than a wrong sum.
        if (!m) return;
        total = total + *m;
    }
    m_f.setMoney(QStringLiteral("A140"), total);
}

// Replaces the ICMS value by the base times a single rate: 200,00 at 18 gives 36,00. A rate of
// zero changes nothing, so the value summed line by line stays.
void NF::rateLeft()
{
    if (m_f.text(QStringLiteral("I")).trimmed().isEmpty()) m_f.setText(QStringLiteral("I"), QStringLiteral("0"));
    const auto rate = m_f.number(QStringLiteral("I"));
    const auto base = m_f.money(QStringLiteral("A131"));
    if (!rate || !base || *rate == 0) return;
    m_f.setMoney(QStringLiteral("A132"), *base * (*rate / 100.0));
}

// Adds the line being typed to the note. The checks and readings come first and the totals are
// shifted before the line is appended, so a refusal at any point leaves both lines and totals as
// they were, and the entry fields keep what was typed.
void NF::lanca()
{
    if (m_f.text(QStringLiteral("A31")).trimmed().isEmpty()) m_f.setText(QStringLiteral("A31"), QStringLiteral("0"));
    InvoiceLine l;
    l.code = m_f.text(QStringLiteral("a27")).trimmed();
    l.description = m_f.text(QStringLiteral("a28")).trimmed();
    if (l.code.isEmpty() || l.description.isEmpty()) return;
    if (m_lines.size() >= kMaxLines) {
        ui::prompter().message(kMaxLinesText, ui::Icon::Warning, QStringLiteral("Verifique"));
        return;
    }
    ui::Reading r;
    // r collects the three readings, so one test after them covers the quantity, the price and the
    // total.
    l.quantity = r.number(m_f.box(QStringLiteral("A31")));
    l.price = r.money(m_f.box(QStringLiteral("A32")));
    l.total = r.money(m_f.box(QStringLiteral("A33")));
    if (!r) return;
    l.cl = m_f.text(QStringLiteral("A29"));
    l.sit = m_f.text(QStringLiteral("A35"));
    l.unit = m_f.text(QStringLiteral("A30"));
    l.icms = m_f.text(QStringLiteral("A34")).trimmed();
    l.ipiRate = m_f.text(QStringLiteral("A36")).trimmed();
    // Worked out once from the total as entered and kept in the line, so that the same amount is
    // taken out again if the line is removed.
    l.ipiValue = invoiceShare(l.total, l.ipiRate);
    if (!shiftTotals(l, 1)) return;
    m_lines << l;
    showLines();
    recomputeTotal();
    m_f.clear({QStringLiteral("a27"), QStringLiteral("a28"), QStringLiteral("A29"), QStringLiteral("A35"), QStringLiteral("A30"),
               QStringLiteral("A31"), QStringLiteral("A34"), QStringLiteral("A36")});
    // The price and the total return to 0,00 and not to blank, as resetTotals() leaves them.
    m_f.setText(QStringLiteral("A32"), kZero);
    m_f.setText(QStringLiteral("A33"), kZero);
    m_f.widget(QStringLiteral("a27"))->setFocus();
}

// Takes a line off the note. The totals are shifted while the line still exists, since
// shiftTotals() works on a reference into m_lines; if they do not read, the line stays.
void NF::removeLine(int row)
{
    if (row < 0 || row >= m_lines.size()) return;
    if (!shiftTotals(m_lines[row], -1)) return;
    m_lines.removeAt(row);
    showLines();
    recomputeTotal();
}

// Gives all the lines the rate typed in the entry field. Each line is taken out with its old rate,
// changed and put back with the new one. For a line of 100,00 the base goes down and up by the
// same 100,00, and only the tax differs.
void NF::applyRate(bool icms)
{
    const QString field = icms ? QStringLiteral("A34") : QStringLiteral("A36");
    const QString rate = m_f.text(field).trimmed();
    if (rate.isEmpty()) {
        ui::info(icms ? QStringLiteral("Primeiro digite o valor do ICMS.") : QStringLiteral("Primeiro digite o valor do IPI."));
        m_f.widget(field)->setFocus();
        return;
    }
    for (InvoiceLine& l : m_lines) {
        // If the totals do not read, this fails at the first line, before any rate has been
        // changed.
        if (!shiftTotals(l, -1)) return;
        if (icms) {
            l.icms = rate;
        } else {
            l.ipiRate = rate;
            // The IPI value depends on the rate and is stored in the line, so it must be worked
            // out again before the line goes back into the totals.
            l.ipiValue = invoiceShare(l.total, rate);
        }
        shiftTotals(l, 1);
    }
    showLines();
    recomputeTotal();
}

// Sorts by the grid's current column. m_lines is sorted and the grid redrawn from it, so rows and
// lines keep matching for removeLine(). The sort is stable, and the descending order swaps the
// arguments instead of reversing the result, so equal lines keep their order either way.
void NF::sortLines(bool ascending)
{
    // Qt gives -1 when no cell is current; the first column is used then.
    const int column = std::max(0, m_grid->currentColumn());
    std::stable_sort(m_lines.begin(), m_lines.end(), [column, ascending](const InvoiceLine& a, const InvoiceLine& b) {
        const QString x = cellsOf(a).value(column), y = cellsOf(b).value(column);
        return ascending ? cellLess(x, y) : cellLess(y, x);
    });
    showLines();
    // The redraw empties the grid and loses the current cell. Setting the column again lets the
    // next sort use the same one.
    m_grid->setCurrentCell(m_grid->rowCount() ? 0 : -1, column);
}

// ---------------------------------------------------------------- saving

bool NF::isLoaded() const
{
    // Holding a snapshot is not enough: if another number was typed after the note was brought up,
    // the keys differ and the note no longer counts as loaded. Both sides are compared in the
    // stored form of the number.
    return m_loaded && invoiceNumberPicture(m_f.text(QStringLiteral("A1"))) == m_loaded->key;
}

// The nature and the recipient's name are required. The first blank one is reported and shown,
// with its tab selected before it gets the focus.
bool NF::headerChecks()
{
    for (const auto& [field, message] : {std::pair{"A2", "A Natureza da operação não pode ficar em branco"},
                                         std::pair{"A5", "O Nome/Razão Social não pode ficar em branco"}}) {
        if (!m_f.text(QLatin1String(field)).trimmed().isEmpty()) continue;
        ui::info(QString::fromUtf8(message));
        m_tabs->setCurrentIndex(0);
        m_f.widget(QLatin1String(field))->setFocus();
        return false;
    }
    return true;
}

// Gathers the note from the fields, with the lines taken from m_lines and not from the grid. It
// gives nothing when one of the amounts does not read.
std::optional<Invoice> NF::noteOnScreen()
{
    Invoice n;
    for (const QString& column : invoiceTextColumns()) n.header.text.insert(column, m_f.text(fieldOfColumn(column)));
    // These two replace what the loop stored: the document goes in as bare digits, the form
    // showNote() expects back, and the number in its stored form.
    n.header.text.insert(QStringLiteral("A6"), documentDigits());
    n.header.text.insert(QStringLiteral("A1"), invoiceNumberPicture(m_f.text(QStringLiteral("A1"))));
    ui::Reading r;
    for (const QString& column : invoiceMoneyColumns()) n.header.money.insert(column, r.money(m_f.box(column)));
    if (!r) return std::nullopt;
    // A text that is not a date in this pattern gives an invalid QDate.
    n.header.issued = QDate::fromString(m_f.dateText(QStringLiteral("A7")), QStringLiteral("dd/MM/yyyy"));
    n.header.moved = QDate::fromString(m_f.dateText(QStringLiteral("A11")), QStringLiteral("dd/MM/yyyy"));
    n.header.outgoing = m_out->isChecked();
    n.lines = m_lines;
    return n;
}

// Common path for including and altering. It checks the header, gathers the note, looks at the
// stock mark under its number, settles whether the stock is to move, and writes. A typed number
// that already exists is refused on inclusion, while a proposed one goes through. After the write
// the window holds the new snapshot, so the note can be altered or deleted without searching
// again.
void NF::store(bool alter)
{
    if (!headerChecks()) return;
    const auto note = noteOnScreen();
    if (!note) return;
    const QString number = note->header.number();
    bool ask = true;
    if (!number.isEmpty()) {
        const auto mark = invoiceStockMark(number);
        if (!ui::said(mark, windowTitle())) return;
        // There are two levels here: an absent mark means that no note has this number, and an
        // empty one that the note exists but has not moved the stock.
        if (mark->has_value()) {
            if (!alter && !m_proposal) {
                ui::info(kCannotDo);
                return;
            }
            // A note that moved the stock moves it again by the difference, unasked.
            if (alter && !(*mark)->isEmpty()) ask = false;
        }
    }
    // The question is skipped when ask is false, because && does not go on to its right side.
    const bool move = ask && ui::confirm(QStringLiteral("Deseja movimentar o estoque?"));
    InvoiceSaved saved;
    const bool written = ui::saveChecked(
        [&](bool overwrite) {
            ui::BusyCursor busy;
            // The result is kept outside the lambda because saveChecked() gets only the outcome,
            // while the number, snapshot and notice are needed below. The snapshot of the loaded
            // note goes along only when altering; an inclusion has nothing to compare with.
            saved = saveInvoiceWithStock(*note, alter, m_proposal && !alter, move, alter && m_loaded ? &*m_loaded : nullptr,
                                         overwrite);
            return saved.outcome();
        },
        windowTitle());
    if (!written) return;
    // The number is taken from the result, since the one stored may not be the one that was shown.
    // It is no longer a proposal from here on.
    m_f.setText(QStringLiteral("A1"), saved.number);
    m_proposal = false;
    m_loaded = saved.snapshot;
    ui::settle(this);
    if (!saved.notice.isEmpty()) ui::info(saved.notice);
    ui::info(QStringLiteral("Operação realizada."));
    // Covers both ways in which the stock is moved: agreed to just now, or moved again by the
    // difference for a note that had moved it before.
    if (move || !ask)
        ui::info(note->header.outgoing ? QStringLiteral("Saída no estoque realizada com sucesso.")
                                       : QStringLiteral("Entrada no estoque realizada com sucesso."));
}

// Replaces the note's lines by those of an order. A blank number, a failed read or an order
// without lines returns before anything but the order number has changed.
void NF::importOrder()
{
    const QString number = orderNumberForInvoice(m_f.text(QStringLiteral("Text1")));
    m_f.setText(QStringLiteral("Text1"), number);
    if (number.isEmpty()) return;
    ui::BusyCursor busy;
    const auto order = orderForInvoice(number, m_natureRate);
    if (!ui::said(order, windowTitle())) return;
    // An order not found leaves the note as it is.
    if (order->lines.isEmpty()) return;
    // The order's lines take the place of the note's, with the totals they feed.
    m_lines.clear();
    // These are the four totals that shiftTotals() feeds. They start from zero so the old lines
    // leave no trace, while freight, insurance and other expenses stay as typed and enter the new
    // grand total.
    for (const char* name : {"A131", "A132", "A135", "A139"}) m_f.setMoney(QLatin1String(name), Money());
    for (const InvoiceLine& l : order->lines) {
        shiftTotals(l, 1);
        m_lines << l;
    }
    showLines();
    recomputeTotal();
    // Only the name is set here; recipientByName() brings the rest when the field is left.
    m_f.setText(QStringLiteral("A5"), order->customer);
}

// Prints the note as the screen shows it, stored or not. The fields and lines go to the print
// tables first and the report reads them from there, so the preview runs only if they were filled.
void NF::imprime()
{
    if (!report::choosePagePrinter()) return;
    QMap<QString, QString> h;
    h.insert(QStringLiteral("X"), m_out->isChecked() ? QStringLiteral("X") : QString());
    h.insert(QStringLiteral("X1"), m_in->isChecked() ? QStringLiteral("X") : QString());
    for (const QString& f : {"A1", "A2", "A3", "A5", "A6", "A8", "A9", "A10", "A12", "A13", "A14", "A15", "A140", "A141", "A142"})
        h.insert(f, m_f.text(f));
    h.insert(QStringLiteral("A7"), m_f.dateText(QStringLiteral("A7")));
    h.insert(QStringLiteral("A11"), m_f.dateText(QStringLiteral("A11")));
    // The first eight instalment boxes go in under lower-case names.
    for (int i = 1; i <= 8; ++i) h.insert(QStringLiteral("f%1").arg(i), m_f.text(QStringLiteral("F%1").arg(i)));
    // Pairs of print column and screen field for the names that differ. Each field name must exist
    // on the screen, as its text is read by that name.
    const QList<std::pair<const char*, const char*>> renamed = {
        {"XX1", "A131"}, {"dd28", "A132"}, {"DD30", "A135"}, {"XX2", "A136"}, {"vvipi", "A139"}, {"DD1", "A143"},
        {"DD2", "A144"}, {"DD3", "A145"}, {"XX3", "A146"}, {"DD4", "A147"}, {"DD5", "A148"}, {"DD6", "A149"},
        {"XX4", "A150"}, {"XX5", "A151"}, {"XX6", "A152"}, {"XX7", "A153"}, {"XX8", "A154"}, {"XX9", "A155"}, {"DD29", "tT2"}};
    for (const auto& [column, field] : renamed) h.insert(QLatin1String(column), m_f.text(QLatin1String(field)));
    // The CNPJ box's mask alone is no CNPJ.
    if (digitsOf(h.value(QStringLiteral("DD3"))).isEmpty()) h.insert(QStringLiteral("DD3"), QString());
    // Each additional line goes in twice, under a Z name and a ZZ name, with the same text.
    for (int i = 1; i <= 4; ++i) {
        const QString z = m_f.text(QStringLiteral("Z%1").arg(i));
        h.insert(QStringLiteral("Z%1").arg(i), z);
        h.insert(QStringLiteral("ZZ%1").arg(i), z);
    }
    QList<QStringList> lines;
    // The first nine cells run from the code to the ICMS rate; the IPI rate and value are left out
    // of the printed lines.
    for (const InvoiceLine& l : m_lines) lines << cellsOf(l).mid(0, 9);
    db::Result r = fillInvoicePrint(h, lines);
    if (r) {
        report::Request request;
        request.layout = kInvoiceLayout;
        request.output = report::Output::Preview;
        request.title = windowTitle();
        r = report::run(request);
    }
    // One message serves both steps, because r holds the failure of whichever stopped the
    // printing.
    if (!r) ui::prompter().message(r.message, ui::Icon::Critical, windowTitle());
}

void NF::inclui() { store(false); }

// Stores the note on the screen again. A blank number is refused with a hint to search first, and
// the focus goes to the number box.
void NF::altera()
{
    if (m_f.text(QStringLiteral("A1")).trimmed().isEmpty()) {
        ui::info(QStringLiteral("Realize a consulta antes de alterar"));
        m_tabs->setCurrentIndex(0);
        m_f.widget(QStringLiteral("A1"))->setFocus();
        return;
    }
    // A note neither brought up nor stored here is stored as a new one.
    store(isLoaded());
}

// Deletes only the note that was brought up or stored here and whose number is still in A1. That
// test also guarantees that m_loaded holds a snapshot to pass on. The form is emptied after the
// deletion succeeds, not before.
void NF::apaga()
{
    if (!isLoaded()) {
        ui::info(kCannotDo);
        return;
    }
    if (!ui::confirm(QStringLiteral("Deseja apagar esta nota?"))) return;
    if (!ui::actChecked([this] { return deleteLoadedInvoice(*m_loaded); }, windowTitle())) return;
    ui::info(QStringLiteral("Nota Fiscal Excluida com sucesso"));
    novo();
}

} // namespace documents
