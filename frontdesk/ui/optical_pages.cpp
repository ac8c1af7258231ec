#include "frontdesk/ui/optical_pages.h"

#include "common/ui/fields.h"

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

QLineEdit* box(QWidget* owner, const QString& name, int width = 0)
{
    auto* e = new QLineEdit(owner);
    e->setObjectName(name);
    if (width > 0) e->setMaximumWidth(width);
    return e;
}

QComboBox* combo(QWidget* owner, const QString& name)
{
    auto* c = new QComboBox(owner);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(24);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui::comboTypeAhead(c);
    return c;
}

QPushButton* button(QWidget* owner, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

QLabel* label(QWidget* owner, const QString& text)
{
    return new QLabel(text, owner);
}

QLabel* head(QWidget* owner, const QString& text)
{
    auto* l = new QLabel(text, owner);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

OpticalFirstPage::OpticalFirstPage(QWidget* parent) : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);

    auto* top = new QGridLayout;
    customer = combo(this, QStringLiteral("K1"));
    history = button(this, QStringLiteral("Command13"), QStringLiteral("Histórico"));
    entered = box(this, QStringLiteral("K2"), 110);
    ui::dateBox(entered);
    number = box(this, QStringLiteral("K3"), 110);
    number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), number));
    load = button(this, QStringLiteral("Command9"), QStringLiteral("..."));
    load->setToolTip(QStringLiteral("Carrega o atendimento deste número"));
    top->addWidget(label(this, QStringLiteral("NOME:")), 0, 0);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(customer, 1);
    nameRow->addWidget(history);
    top->addLayout(nameRow, 0, 1, 1, 5);
    top->addWidget(label(this, QStringLiteral("DATA ENTRADA:")), 1, 0);
    top->addWidget(entered, 1, 1);
    top->addWidget(label(this, QStringLiteral("Nº ATENDIMENTO:")), 1, 2);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(number);
    numberRow->addWidget(load);
    numberRow->addStretch(1);
    top->addLayout(numberRow, 1, 3);
    top->addWidget(label(this, QStringLiteral("TELEFONE(S):")), 1, 4);
    top->addWidget(box(this, QStringLiteral("K4")), 1, 5);
    top->addWidget(label(this, QStringLiteral("PROMETIDO PARA O DIA:")), 2, 0);
    top->addWidget(box(this, QStringLiteral("K5"), 110), 2, 1);
    top->addWidget(label(this, QStringLiteral("HORÁRIO:")), 2, 2);
    top->addWidget(box(this, QStringLiteral("K6"), 110), 2, 3);
    top->addWidget(label(this, QStringLiteral("VALIDADE:")), 2, 4);
    top->addWidget(box(this, QStringLiteral("K11")), 2, 5);
    top->setColumnStretch(5, 1);
    v->addLayout(top);

    auto* work = new QGroupBox(this);
    auto* w = new QGridLayout(work);
    int c = 0;
    for (const QString& h : {QStringLiteral("SERVIÇO"), QStringLiteral("NOME"), QStringLiteral("NR.PEDIDO"),
                             QStringLiteral("DATA PEDIDO"), QStringLiteral("DATA RECEBIMENTO")})
        w->addWidget(head(work, h), 0, c++);
    const QList<std::pair<QString, QStringList>> workRows{
        {QStringLiteral("LABORATÓRIO"), {"K12", "K13", "K14", "K15"}},
        {QStringLiteral("MONTAGEM"), {"K16", "k17", "k18", "k19"}}};
    int r = 1;
    for (const auto& [caption, names] : workRows) {
        w->addWidget(label(work, caption), r, 0);
        for (int i = 0; i < names.size(); ++i) w->addWidget(box(work, names[i]), r, i + 1);
        ++r;
    }
    w->setColumnStretch(1, 2);
    v->addWidget(work);

    auto* rx = new QHBoxLayout;
    const QList<std::pair<QString, QList<QStringList>>> blocks{
        {QStringLiteral("LONGE"), {{"k20", "k21", "k22"}, {"k23", "k24", "k25"}}},
        {QStringLiteral("PERTO"), {{"k26", "k27", "k28"}, {"k29", "k30", "k31"}}}};
    for (const auto& [title, rows] : blocks) {
        auto* g = new QGroupBox(title, this);
        auto* gl = new QGridLayout(g);
        int row = 0;
        for (const QStringList& names : rows) {
            gl->addWidget(label(g, row == 0 ? QStringLiteral("D-ESF.") : QStringLiteral("E-ESF.")), row, 0);
            gl->addWidget(box(g, names[0], 80), row, 1);
            gl->addWidget(label(g, QStringLiteral("CIL")), row, 2);
            gl->addWidget(box(g, names[1], 80), row, 3);
            gl->addWidget(label(g, QStringLiteral("EIXO")), row, 4);
            gl->addWidget(box(g, names[2], 80), row, 5);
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
    r = 0;
    for (const auto& [first, third, names] : pupils) {
        pl->addWidget(label(pd, first), r, 0);
        pl->addWidget(box(pd, names[0], 80), r, 1);
        pl->addWidget(label(pd, QStringLiteral("DNP.E")), r, 2);
        pl->addWidget(box(pd, names[1], 80), r, 3);
        pl->addWidget(label(pd, third), r, 4);
        pl->addWidget(box(pd, names[2], 80), r, 5);
        ++r;
    }
    pl->setColumnStretch(6, 1);
    v->addWidget(pd);
    v->addStretch(1);
}

OpticalSecondPage::OpticalSecondPage(QWidget* parent) : QWidget(parent)
{
    auto* g = new QGridLayout(this);
    g->setContentsMargins(6, 6, 6, 6);
    doctor = combo(this, QStringLiteral("k38"));
    seller = combo(this, QStringLiteral("k40"));
    payer = combo(this, QStringLiteral("k42"));
    position = combo(this, QStringLiteral("k49"));
    positions = button(this, QStringLiteral("Command3"), QStringLiteral("..."));
    positions->setToolTip(QStringLiteral("Cadastro de Tipo de Atendimento"));
    total = box(this, QStringLiteral("K7"), 130);
    deposit = box(this, QStringLiteral("K8"), 130);
    balance = box(this, QStringLiteral("K9"), 130);
    for (QLineEdit* e : {total, deposit, balance}) ui::moneyBox(e);
    auto* remarks = new QPlainTextEdit(this);
    remarks->setObjectName(QStringLiteral("k41"));
    auto* internal = new QPlainTextEdit(this);
    internal->setObjectName(QStringLiteral("k50"));
    for (QPlainTextEdit* p : {remarks, internal}) {
        p->setTabChangesFocus(true);
        p->setMaximumHeight(70);
    }

    int r = 0;
    g->addWidget(label(this, QStringLiteral("DR(A):")), r, 0);
    g->addWidget(doctor, r, 1, 1, 3);
    g->addWidget(label(this, QStringLiteral("DATA:")), r, 4);
    g->addWidget(box(this, QStringLiteral("k39"), 110), r, 5);
    ++r;
    g->addWidget(label(this, QStringLiteral("VENDEDOR/ATENDENTE:")), r, 0);
    g->addWidget(seller, r, 1, 1, 3);
    ++r;
    g->addWidget(label(this, QStringLiteral("OBSERVAÇÕES:")), r, 0, Qt::AlignTop);
    g->addWidget(remarks, r, 1, 1, 5);
    ++r;
    g->addWidget(label(this, QStringLiteral("SACADO:")), r, 0);
    g->addWidget(payer, r, 1, 1, 3);
    g->addWidget(label(this, QStringLiteral("DOCUMENTO:")), r, 4);
    g->addWidget(box(this, QStringLiteral("k43")), r, 5);
    ++r;
    g->addWidget(label(this, QStringLiteral("ENDEREÇO:")), r, 0);
    g->addWidget(box(this, QStringLiteral("k45")), r, 1, 1, 3);
    g->addWidget(label(this, QStringLiteral("TELEFONE:")), r, 4);
    g->addWidget(box(this, QStringLiteral("K51")), r, 5);
    ++r;
    g->addWidget(label(this, QStringLiteral("BAIRRO:")), r, 0);
    g->addWidget(box(this, QStringLiteral("k46")), r, 1);
    g->addWidget(label(this, QStringLiteral("CIDADE:")), r, 2);
    g->addWidget(box(this, QStringLiteral("k47")), r, 3);
    g->addWidget(label(this, QStringLiteral("UF:")), r, 4);
    g->addWidget(box(this, QStringLiteral("k48"), 50), r, 5);
    ++r;
    g->addWidget(label(this, QStringLiteral("POSIÇÃO:")), r, 0);
    auto* posRow = new QHBoxLayout;
    posRow->addWidget(position, 1);
    posRow->addWidget(positions);
    g->addLayout(posRow, r, 1, 1, 3);
    g->addWidget(label(this, QStringLiteral("ARO:")), r, 4);
    g->addWidget(box(this, QStringLiteral("k44")), r, 5);
    ++r;
    auto* money = new QHBoxLayout;
    money->addWidget(label(this, QStringLiteral("TOTAL R$:")));
    money->addWidget(total);
    money->addSpacing(12);
    money->addWidget(label(this, QStringLiteral("SINAL R$:")));
    money->addWidget(deposit);
    money->addSpacing(12);
    money->addWidget(label(this, QStringLiteral("SALDO R$:")));
    money->addWidget(balance);
    money->addSpacing(12);
    money->addWidget(label(this, QStringLiteral("PRAZO PGTO.:")));
    money->addWidget(box(this, QStringLiteral("K10")), 1);
    g->addLayout(money, r, 0, 1, 6);
    ++r;
    g->addWidget(label(this, QStringLiteral("OBSERVAÇÕES INTERNAS:")), r, 0, Qt::AlignTop);
    g->addWidget(internal, r, 1, 1, 5);
    ++r;
    for (const char* n : {"N1", "N2", "N3"}) {
        QLineEdit* hidden = box(this, QString::fromLatin1(n));
        hidden->hide();
    }
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);

    // Enter walks the page as the form is filled, not in the order the boxes were built: the
    // prescription date follows the doctor, the payer's phone follows the document.
    QWidget* previous = nullptr;
    for (const char* n : {"k38", "k39", "k40", "k41", "k42", "k43", "K51", "k45", "k46", "k47", "k48", "k49", "k44",
                          "K7", "K8", "K9", "K10", "k50"}) {
        QWidget* w = findChild<QWidget*>(QLatin1String(n));
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
}

OpticalSearchPage::OpticalSearchPage(QWidget* parent) : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    auto* g = new QGridLayout;
    from = box(this, QStringLiteral("D1"), 110);
    to = box(this, QStringLiteral("D2"), 110);
    ui::periodBox(from);
    ui::periodBox(to);
    fromCalendar = button(this, QStringLiteral("CaleD1"), QStringLiteral("..."));
    toCalendar = button(this, QStringLiteral("CaleD2"), QStringLiteral("..."));
    for (QPushButton* b : {fromCalendar, toCalendar}) b->setToolTip(QStringLiteral("Calendário"));
    position = combo(this, QStringLiteral("pp"));
    customer = combo(this, QStringLiteral("nt"));
    seller = combo(this, QStringLiteral("vv"));
    byPeriod = button(this, QStringLiteral("VerPeriodo"), QStringLiteral("< Ver"));
    byPosition = button(this, QStringLiteral("VerPosicao"), QStringLiteral("< Ver"));
    byCustomer = button(this, QStringLiteral("VerNome"), QStringLiteral("< Ver"));
    bySeller = button(this, QStringLiteral("VerVendedor"), QStringLiteral("< Ver"));
    g->addWidget(label(this, QStringLiteral("DATA INICIAL:")), 0, 0);
    g->addWidget(from, 0, 1);
    g->addWidget(fromCalendar, 0, 2);
    g->addWidget(label(this, QStringLiteral("DATA FINAL:")), 0, 3);
    g->addWidget(to, 0, 4);
    g->addWidget(toCalendar, 0, 5);
    g->addWidget(byPeriod, 0, 6);
    g->addWidget(label(this, QStringLiteral("POSIÇÃO:")), 1, 0);
    g->addWidget(position, 1, 1, 1, 5);
    g->addWidget(byPosition, 1, 6);
    g->addWidget(label(this, QStringLiteral("NOME:")), 2, 0);
    g->addWidget(customer, 2, 1, 1, 5);
    g->addWidget(byCustomer, 2, 6);
    g->addWidget(label(this, QStringLiteral("VENDEDOR:")), 3, 0);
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
    foot->addWidget(label(this, QStringLiteral("PARA CONSULTAR DE UM DUPLO CLIQUE.")));
    foot->addStretch(1);
    print = button(this, QStringLiteral("Command12"), QStringLiteral("Imprimir relatório"));
    foot->addWidget(print);
    v->addLayout(foot);
}

} // namespace frontdesk
