/*
 * Lists a kit, lets its components be swapped for products of a group and hands the result to the
 * caller. m_k holds the kit as it now stands and m_group the products on offer; the tables merely
 * show them, and a double-clicked row number is used as an index into them, so a table must be
 * refilled whenever its list changes. The path is listKit, chooseComponent, substitute, and then
 * carrega, which passes m_k to m_load.
 */
#include "orders/ui/kitbus.h"

#include "common/format.h"
#include "common/ui/screens.h"
#include "frontdesk/core/consignment.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orders {

namespace {
// Appends one row and right-aligns the cells from index rightFrom on. The component rows pass 3,
// which aligns quantity and price (columns 3 and 4); the one-cell kit names pass 1, which aligns
// none.
void addRow(QTableWidget* grid, const QStringList& cells, int rightFrom)
{
    const int row = grid->rowCount();
    // The row must exist before setItem, which does not place items outside the table's range. The
    // table then owns the items.
    grid->insertRow(row);
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells.at(c));
        if (c >= rightFrom) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, c, item);
    }
}
} // namespace

// The rate is kept as text and used for both the kit's components and the group's products, so the
// prices compared on screen rest on the same rate.
KITBUS::KITBUS(QWidget* parent, const QString& rate, Load load)
    : QDialog(parent), m_rate(rate), m_load(std::move(load))
{
    setObjectName(QStringLiteral("KITBUS"));
    setWindowTitle(QStringLiteral("Kit"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_cmd.setBar(bar);
    auto* carregaButton = m_cmd.button(QStringLiteral("Command1"), QStringLiteral("F2>   &CARREGA"), [this] { carrega(); });
    m_cmd.key(Qt::Key_F2, [this] { carrega(); });
    m_cmd.key(Qt::Key_F1, [this] { m_f.widget(QStringLiteral("A1"))->setFocus(); });
    bar->addStretch();
    auto* closeButton = m_cmd.button(QStringLiteral("Command2"), QStringLiteral("&Fecha"), [this] { reject(); });
    // Enter belongs to the fields, never to a default button of the dialog.
    carregaButton->setAutoDefault(false);
    closeButton->setAutoDefault(false);
    outer->addLayout(bar);

    auto* top = new QHBoxLayout;
    auto* name = m_f.combo(QStringLiteral("A1"), QStringLiteral("KIT"));
    name->setMinimumWidth(320);
    ui::comboTypeAhead(name);
    top->addWidget(new QLabel(QStringLiteral("KIT (F1):"), this));
    top->addWidget(name, 1);
    top->addWidget(new QLabel(QStringLiteral("VALOR BASE:"), this));
    m_base = ui::totalLabel(this, QStringLiteral("VB"), 110);
    top->addWidget(m_base);
    top->addWidget(new QLabel(QStringLiteral("NOVO VALOR:"), this));
    m_value = ui::totalLabel(this, QStringLiteral("NV"), 110);
    top->addWidget(m_value);
    outer->addLayout(top);

    auto* grids = new QGridLayout;
    m_components = ui::listGrid(this, QStringLiteral("Grid1"),
                                {QStringLiteral("Descrição"), QStringLiteral("Código"), QStringLiteral("Grupo"),
                                 QStringLiteral("Qtda."), QStringLiteral("Preço")});
    m_components->setColumnWidth(0, 300);
    m_components->setColumnWidth(1, 100);
    m_components->setColumnWidth(2, 130);
    m_components->setColumnWidth(3, 60);
    m_components->horizontalHeader()->setStretchLastSection(true);
    connect(m_components, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { chooseComponent(r); });
    m_names = ui::listGrid(this, QStringLiteral("Grid3"), {QStringLiteral("Kits")});
    m_names->horizontalHeader()->setStretchLastSection(true);
    m_names->setFocusPolicy(Qt::NoFocus);
    m_groupLabel = new QLabel(this);
    m_groupLabel->setObjectName(QStringLiteral("GR"));
    m_products = ui::listGrid(this, QStringLiteral("Grid2"),
                              {QStringLiteral("Descrição"), QStringLiteral("Código"), QStringLiteral("Preço")});
    m_products->setColumnWidth(0, 380);
    m_products->setColumnWidth(1, 110);
    m_products->horizontalHeader()->setStretchLastSection(true);
    connect(m_products, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { substitute(r); });
    grids->addWidget(new QLabel(QStringLiteral("Componentes (duplo clique para trocar):"), this), 0, 0);
    grids->addWidget(m_components, 1, 0);
    grids->addWidget(new QLabel(QStringLiteral("Kits:"), this), 0, 1);
    grids->addWidget(m_names, 1, 1, 3, 1);
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(new QLabel(QStringLiteral("GRUPO:"), this));
    groupRow->addWidget(m_groupLabel, 1);
    grids->addLayout(groupRow, 2, 0);
    grids->addWidget(m_products, 3, 0);
    grids->setColumnStretch(0, 3);
    grids->setColumnStretch(1, 1);
    outer->addLayout(grids, 1);

    // Leaving the field empty keeps the kit listed before.
    ui::onLeave(name, [this] {
        if (!m_f.text(QStringLiteral("A1")).isEmpty()) listKit();
    });
    // Enter leaves the name for the components, which lists the kit.
    ui::setEnterStop(m_components);
    ui::setEnterOrder(this, {name, m_components});
    ui::installFieldBehaviour(this);

    QString error;
    const auto names = frontdesk::kitNames(&error);
    if (ui::said(names, error, windowTitle())) {
        name->addItems(*names);
        for (const QString& n : *names) addRow(m_names, {n}, 1);
    }
    // Filling an empty combo selects its first item; clearing the text makes the window open with
    // no kit named, so leaving A1 untouched lists nothing.
    name->setEditText(QString());
    resize(980, 600);
    ui::centreOnShow(this);
}

// Rebuilds the table from m_k.lines in order, so that row r shows line r, as chooseComponent
// expects.
void KITBUS::showComponents()
{
    m_components->setRowCount(0);
    for (const KitComponent& c : m_k.lines)
        addRow(m_components, {c.description, c.code, c.group, kitQuantityText(c.quantity),
                              fmt::money(c.price)},
               3);
    m_base->setText(fmt::money(m_k.base));
    m_value->setText(fmt::money(m_k.value));
}

// Starts again from the stored components, so substitutions made before are dropped, even for the
// same name. A failed read leaves m_k and the tables as they were.
void KITBUS::listKit()
{
    const QString name = m_f.text(QStringLiteral("A1"));
    const auto r = kitComponentsAtCost(name, m_rate);
    if (!ui::said(r, windowTitle())) return;
    m_k = listedKit(name, *r);
    // The products on offer belonged to a component of the previous listing; left in place, a
    // double click could put one of them into the new kit.
    m_products->setRowCount(0);
    m_group.clear();
    m_groupLabel->clear();
    showComponents();
}

void KITBUS::chooseComponent(int row)
{
    // Works on a copy, so a refused row or a failed read of the group leaves m_k, m_group and the
    // screen in step with each other.
    KitLookUp k = m_k;
    // The qualifier is needed: inside the class the plain name finds the member taking one
    // argument, and the call would not compile.
    if (!orders::chooseComponent(k, row)) return;
    const auto products = groupAtCost(k.group, m_rate);
    if (!ui::said(products, windowTitle())) return;
    m_k = k;
    m_group = *products;
    m_groupLabel->setText(m_k.group);
    m_products->setRowCount(0);
    for (const KitComponent& p : m_group) addRow(m_products, {p.description, p.code, fmt::money(p.price)}, 2);
    m_value->setText(fmt::money(m_k.value));
}

// The component to replace is not passed here; it is the one chooseComponent recorded in m_k. With
// four products in m_group, rows 0 to 3 pass the range check.
void KITBUS::substitute(int row)
{
    if (row < 0 || row >= m_group.size()) return;
    if (!substituteComponent(m_k, m_group.at(row))) return;
    showComponents();
}

void KITBUS::carrega()
{
    // Only a listed kit loads: the name A1 shows now may have been typed after the listing.
    if (m_k.kit.isEmpty()) return;
    // The caller receives the kit while the dialog is still open; with no callback set, the dialog
    // just closes as accepted.
    if (m_load) m_load(m_k);
    accept();
}

} // namespace orders
