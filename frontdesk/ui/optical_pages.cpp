/*
 * Builds the three pages of the optical order screen. Each constructor asks the screen's field set
 * for its boxes under column names such as K1 or k38, then places them in layouts that make the
 * page their parent. The pages hold no data and connect no signals: the buttons and some of the
 * boxes are offered as members, and the other boxes are known just by their names in the field
 * set. The order of the calls on the field set matters, since Enter walks it, while the place in
 * the grid decides where a box is seen.
 */
#include "frontdesk/ui/optical_pages.h"

#include "common/ui/fields.h"
#include "common/ui/fieldset.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace frontdesk {

namespace {

// A button of a page: a command wired by the screen, never a stop of Enter.
QPushButton* pageButton(QWidget* owner, const QString& name, const QString& caption)
{
    // The button takes no focus, so a click on it leaves the cursor in the box being filled and
    // that box gets no focus-out. Auto-default is off because in a dialog Qt would otherwise let
    // Enter press the button.
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

QLabel* head(QWidget* owner, const QString& text)
{
    auto* l = new QLabel(text, owner);
    // font() hands back a read-only reference, so the font is copied, made bold and set again;
    // family and size stay as they were.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QComboBox* nameCombo(ui::FieldSet& f, const QString& name, const QString& caption)
{
    // The width is taken from 24 characters plus room for an icon, not from the longest entry, so
    // a long list of names neither widens the page nor has to be measured.
    QComboBox* c = f.combo(name, caption);
    c->setMinimumContentsLength(24);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui::comboTypeAhead(c);
    return c;
}

// Caps the width and hands the same box back, so that a field can be declared, narrowed and placed
// in one expression. It is a maximum: the layout may still make the box smaller.
QLineEdit* narrow(QLineEdit* e, int width)
{
    e->setMaximumWidth(width);
    return e;
}

} // namespace

// The boxes without a member are declared right where they are placed, so the lines below also fix
// the order of declaration: K1, K2, K3, then K4, K5, K6, K11, and the tables after them. Moving a
// line to tidy the layout would move its field in that order too.
OpticalFirstPage::OpticalFirstPage(ui::FieldSet& f, QWidget* parent) : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);

    auto* top = new QGridLayout;
    customer = nameCombo(f, QStringLiteral("K1"), QStringLiteral("NOME"));
    history = pageButton(this, QStringLiteral("Command13"), QStringLiteral("Histórico"));
    entered = narrow(f.date(QStringLiteral("K2"), QStringLiteral("DATA ENTRADA")), 110);
    number = narrow(f.line(QStringLiteral("K3"), QStringLiteral("Nº ATENDIMENTO")), 110);
    // Digits or nothing: the pattern has to match the whole text, and an empty number passes. The
    // box owns its validator. It checks typing and not setText(), so code that fills K3 must bring
    // digits itself.
    number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), number));
    load = pageButton(this, QStringLiteral("Command9"), QStringLiteral("..."));
    load->setToolTip(QStringLiteral("Carrega o atendimento deste número"));
    top->addWidget(new QLabel(QStringLiteral("NOME:"), this), 0, 0);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(customer, 1);
    nameRow->addWidget(history);
    top->addLayout(nameRow, 0, 1, 1, 5);
    top->addWidget(new QLabel(QStringLiteral("DATA ENTRADA:"), this), 1, 0);
    top->addWidget(entered, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Nº ATENDIMENTO:"), this), 1, 2);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(number);
    numberRow->addWidget(load);
    numberRow->addStretch(1);
    top->addLayout(numberRow, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("TELEFONE(S):"), this), 1, 4);
    top->addWidget(f.line(QStringLiteral("K4"), QStringLiteral("TELEFONE(S)")), 1, 5);
    top->addWidget(new QLabel(QStringLiteral("PROMETIDO PARA O DIA:"), this), 2, 0);
    top->addWidget(narrow(f.line(QStringLiteral("K5"), QStringLiteral("PROMETIDO PARA O DIA")), 110), 2, 1);
    top->addWidget(new QLabel(QStringLiteral("HORÁRIO:"), this), 2, 2);
    top->addWidget(narrow(f.line(QStringLiteral("K6"), QStringLiteral("HORÁRIO")), 110), 2, 3);
    top->addWidget(new QLabel(QStringLiteral("VALIDADE:"), this), 2, 4);
    top->addWidget(f.line(QStringLiteral("K11"), QStringLiteral("VALIDADE")), 2, 5);
    top->setColumnStretch(5, 1);
    v->addLayout(top);

    auto* work = new QGroupBox(this);
    auto* w = new QGridLayout(work);
    // c counts the heading columns, 0 to 4. Column 0 holds the row captions, which is why the
    // fields below start at column 1.
    int c = 0;
    for (const QString& h : {QStringLiteral("SERVIÇO"), QStringLiteral("NOME"), QStringLiteral("NR.PEDIDO"),
                             QStringLiteral("DATA PEDIDO"), QStringLiteral("DATA RECEBIMENTO")})
        w->addWidget(head(work, h), 0, c++);
    const QList<std::pair<QString, QStringList>> workRows{
        {QStringLiteral("LABORATÓRIO"), {"K12", "K13", "K14", "K15"}},
        {QStringLiteral("MONTAGEM"), {"K16", "k17", "k18", "k19"}}};
    // Row 0 has the headings. Field i goes to column i + 1: in the first row K12 falls under NOME,
    // K13 under NR.PEDIDO and K15 under DATA RECEBIMENTO. Each row needs exactly four names to
    // match the headings.
    int r = 1;
    for (const auto& [caption, names] : workRows) {
        w->addWidget(new QLabel(caption, work), r, 0);
        for (int i = 0; i < names.size(); ++i) w->addWidget(f.line(names[i]), r, i + 1);
        ++r;
    }
    w->setColumnStretch(1, 2);
    v->addWidget(work);

    auto* rx = new QHBoxLayout;
    const QList<std::pair<QString, QList<QStringList>>> blocks{
        {QStringLiteral("LONGE"), {{"k20", "k21", "k22"}, {"k23", "k24", "k25"}}},
        {QStringLiteral("PERTO"), {{"k26", "k27", "k28"}, {"k29", "k30", "k31"}}}};
    // One group per block, with two rows of three names, read as names[0] to names[2]; a shorter
    // list would be indexed out of range. In the first block k20 to k22 are the D row and k23 to
    // k25 the E row.
    for (const auto& [title, rows] : blocks) {
        auto* g = new QGroupBox(title, this);
        auto* gl = new QGridLayout(g);
        int row = 0;
        for (const QStringList& names : rows) {
            gl->addWidget(new QLabel(row == 0 ? QStringLiteral("D-ESF.") : QStringLiteral("E-ESF."), g), row, 0);
            gl->addWidget(narrow(f.line(names[0]), 80), row, 1);
            gl->addWidget(new QLabel(QStringLiteral("CIL"), g), row, 2);
            gl->addWidget(narrow(f.line(names[1]), 80), row, 3);
            gl->addWidget(new QLabel(QStringLiteral("EIXO"), g), row, 4);
            gl->addWidget(narrow(f.line(names[2]), 80), row, 5);
            ++row;
        }
        rx->addWidget(g);
    }
    v->addLayout(rx);

    auto* pd = new QGroupBox(this);
    auto* pl = new QGridLayout(pd);
    const QList<std::tuple<QString, QString, QStringList>> pupils{
        {QStringLiteral("LONGE: DNP.D"), QStringLiteral("AP.D"), {"k32", "k33", "k34"}},
        {QStringLiteral("PERTO: DNP.D"), QStringLiteral("AP.E"), {"k35", "k36", "k37"}}};
    // r is 3 after the two work rows, so it goes back to 0 for this new grid. The third caption
    // comes from the table because it differs by row: AP.D for k34, AP.E for k37.
    r = 0;
    for (const auto& [first, third, names] : pupils) {
        pl->addWidget(new QLabel(first, pd), r, 0);
        pl->addWidget(narrow(f.line(names[0]), 80), r, 1);
        pl->addWidget(new QLabel(QStringLiteral("DNP.E"), pd), r, 2);
        pl->addWidget(narrow(f.line(names[1]), 80), r, 3);
        pl->addWidget(new QLabel(third, pd), r, 4);
        pl->addWidget(narrow(f.line(names[2]), 80), r, 5);
        ++r;
    }
    // Nothing is placed in column 6. It takes the spare width, so the narrow boxes stay together
    // at the left.
    pl->setColumnStretch(6, 1);
    v->addWidget(pd);
    v->addStretch(1);
}

// Declares the fields first and places them afterwards, so the two orders can differ: K51 is
// declared between k43 and k45, and Enter goes from document to telephone to street, although the
// street stands left of the telephone. A new field needs a line in both halves.
OpticalSecondPage::OpticalSecondPage(ui::FieldSet& f, QWidget* parent) : QWidget(parent)
{
    auto* g = new QGridLayout(this);
    g->setContentsMargins(6, 6, 6, 6);
    // Declared in the order a person fills the page, which is the order Enter walks.
    doctor = nameCombo(f, QStringLiteral("k38"), QStringLiteral("DR(A)"));
    QLineEdit* prescribed = narrow(f.line(QStringLiteral("k39"), QStringLiteral("DATA")), 110);
    seller = nameCombo(f, QStringLiteral("k40"), QStringLiteral("VENDEDOR/ATENDENTE"));
    QPlainTextEdit* remarks = f.memo(QStringLiteral("k41"), QStringLiteral("OBSERVAÇÕES"));
    payer = nameCombo(f, QStringLiteral("k42"), QStringLiteral("SACADO"));
    QLineEdit* document = f.line(QStringLiteral("k43"), QStringLiteral("DOCUMENTO"));
    QLineEdit* phone = f.line(QStringLiteral("K51"), QStringLiteral("TELEFONE"));
    QLineEdit* street = f.line(QStringLiteral("k45"), QStringLiteral("ENDEREÇO"));
    QLineEdit* district = f.line(QStringLiteral("k46"), QStringLiteral("BAIRRO"));
    QLineEdit* city = f.line(QStringLiteral("k47"), QStringLiteral("CIDADE"));
    QLineEdit* state = narrow(f.line(QStringLiteral("k48"), QStringLiteral("UF")), 50);
    position = nameCombo(f, QStringLiteral("k49"), QStringLiteral("POSIÇÃO"));
    QLineEdit* frame = f.line(QStringLiteral("k44"), QStringLiteral("ARO"));
    total = narrow(f.decimal(QStringLiteral("K7"), QStringLiteral("TOTAL R$")), 130);
    deposit = narrow(f.decimal(QStringLiteral("K8"), QStringLiteral("SINAL R$")), 130);
    balance = narrow(f.decimal(QStringLiteral("K9"), QStringLiteral("SALDO R$")), 130);
    QLineEdit* term = f.line(QStringLiteral("K10"), QStringLiteral("PRAZO PGTO."));
    QPlainTextEdit* internal = f.memo(QStringLiteral("k50"), QStringLiteral("OBSERVAÇÕES INTERNAS"));
    positions = pageButton(this, QStringLiteral("Command3"), QStringLiteral("..."));
    positions->setToolTip(QStringLiteral("Cadastro de Tipo de Atendimento"));
    for (QPlainTextEdit* p : {remarks, internal}) p->setMaximumHeight(70);

    auto caption = [this](const QString& text) { return new QLabel(text, this); };
    int r = 0;
    g->addWidget(caption(QStringLiteral("DR(A):")), r, 0);
    g->addWidget(doctor, r, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("DATA:")), r, 4);
    g->addWidget(prescribed, r, 5);
    ++r;
    g->addWidget(caption(QStringLiteral("VENDEDOR/ATENDENTE:")), r, 0);
    g->addWidget(seller, r, 1, 1, 3);
    ++r;
    g->addWidget(caption(QStringLiteral("OBSERVAÇÕES:")), r, 0, Qt::AlignTop);
    g->addWidget(remarks, r, 1, 1, 5);
    ++r;
    g->addWidget(caption(QStringLiteral("SACADO:")), r, 0);
    g->addWidget(payer, r, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("DOCUMENTO:")), r, 4);
    g->addWidget(document, r, 5);
    ++r;
    g->addWidget(caption(QStringLiteral("ENDEREÇO:")), r, 0);
    g->addWidget(street, r, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("TELEFONE:")), r, 4);
    g->addWidget(phone, r, 5);
    ++r;
    g->addWidget(caption(QStringLiteral("BAIRRO:")), r, 0);
    g->addWidget(district, r, 1);
    g->addWidget(caption(QStringLiteral("CIDADE:")), r, 2);
    g->addWidget(city, r, 3);
    g->addWidget(caption(QStringLiteral("UF:")), r, 4);
    g->addWidget(state, r, 5);
    ++r;
    g->addWidget(caption(QStringLiteral("POSIÇÃO:")), r, 0);
    auto* posRow = new QHBoxLayout;
    posRow->addWidget(position, 1);
    posRow->addWidget(positions);
    g->addLayout(posRow, r, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("ARO:")), r, 4);
    g->addWidget(frame, r, 5);
    ++r;
    auto* money = new QHBoxLayout;
    money->addWidget(caption(QStringLiteral("TOTAL R$:")));
    money->addWidget(total);
    money->addSpacing(12);
    money->addWidget(caption(QStringLiteral("SINAL R$:")));
    money->addWidget(deposit);
    money->addSpacing(12);
    money->addWidget(caption(QStringLiteral("SALDO R$:")));
    money->addWidget(balance);
    money->addSpacing(12);
    money->addWidget(caption(QStringLiteral("PRAZO PGTO.:")));
    money->addWidget(term, 1);
    g->addLayout(money, r, 0, 1, 6);
    ++r;
    g->addWidget(caption(QStringLiteral("OBSERVAÇÕES INTERNAS:")), r, 0, Qt::AlignTop);
    g->addWidget(internal, r, 1, 1, 5);
    ++r;
    // These three lines are in no layout, so the page is made their parent by hand; a widget
    // without a parent is a window of its own. The explicit hide() keeps them out of sight when
    // the page is shown, while the field set still knows them by name.
    for (const char* n : {"N1", "N2", "N3"}) {
        QLineEdit* hidden = f.line(QString::fromLatin1(n));
        hidden->setParent(this);
        hidden->hide();
    }
    // r is 9 here, one past the last row used. That empty row takes the spare height and pushes
    // the others to the top.
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);
}

OpticalSearchPage::OpticalSearchPage(ui::FieldSet& f, QWidget* parent) : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    auto* g = new QGridLayout;
    from = narrow(f.period(QStringLiteral("D1"), QStringLiteral("DATA INICIAL")), 110);
    to = narrow(f.period(QStringLiteral("D2"), QStringLiteral("DATA FINAL")), 110);
    fromCalendar = pageButton(this, QStringLiteral("CaleD1"), QStringLiteral("..."));
    toCalendar = pageButton(this, QStringLiteral("CaleD2"), QStringLiteral("..."));
    for (QPushButton* b : {fromCalendar, toCalendar}) b->setToolTip(QStringLiteral("Calendário"));
    position = nameCombo(f, QStringLiteral("pp"), QStringLiteral("POSIÇÃO"));
    customer = nameCombo(f, QStringLiteral("nt"), QStringLiteral("NOME"));
    seller = nameCombo(f, QStringLiteral("vv"), QStringLiteral("VENDEDOR"));
    byPeriod = pageButton(this, QStringLiteral("VerPeriodo"), QStringLiteral("< Ver"));
    byPosition = pageButton(this, QStringLiteral("VerPosicao"), QStringLiteral("< Ver"));
    byCustomer = pageButton(this, QStringLiteral("VerNome"), QStringLiteral("< Ver"));
    bySeller = pageButton(this, QStringLiteral("VerVendedor"), QStringLiteral("< Ver"));
    // The labels of this grid have no parent when created. They get the page as parent at
    // v->addLayout(g), together with everything else placed in g.
    g->addWidget(new QLabel(QStringLiteral("DATA INICIAL:")), 0, 0);
    g->addWidget(from, 0, 1);
    g->addWidget(fromCalendar, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("DATA FINAL:")), 0, 3);
    g->addWidget(to, 0, 4);
    g->addWidget(toCalendar, 0, 5);
    g->addWidget(byPeriod, 0, 6);
    g->addWidget(new QLabel(QStringLiteral("POSIÇÃO:")), 1, 0);
    // Spans columns 1 to 5, the room of the two dates and their calendar buttons above, so the
    // four "< Ver" buttons line up in column 6.
    g->addWidget(position, 1, 1, 1, 5);
    g->addWidget(byPosition, 1, 6);
    g->addWidget(new QLabel(QStringLiteral("NOME:")), 2, 0);
    g->addWidget(customer, 2, 1, 1, 5);
    g->addWidget(byCustomer, 2, 6);
    g->addWidget(new QLabel(QStringLiteral("VENDEDOR:")), 3, 0);
    g->addWidget(seller, 3, 1, 1, 5);
    g->addWidget(bySeller, 3, 6);
    g->setColumnStretch(7, 1);
    v->addLayout(g);
    grid = ui::listGrid(this, QStringLiteral("Grid1"),
                        {QStringLiteral("Data"), QStringLiteral("Atendimento"), QStringLiteral("Nome"),
                         QStringLiteral("Posição"), QStringLiteral("Valor")});
    grid->setColumnWidth(0, 100);
    grid->setColumnWidth(1, 110);
    grid->setColumnWidth(2, 420);
    grid->setColumnWidth(3, 220);
    grid->setColumnWidth(4, 120);
    v->addWidget(grid, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("PARA CONSULTAR DE UM DUPLO CLIQUE."), this));
    foot->addStretch(1);
    print = pageButton(this, QStringLiteral("Command12"), QStringLiteral("Imprimir relatório"));
    foot->addWidget(print);
    v->addLayout(foot);
}

} // namespace frontdesk
