/*
 * Lists the products and service orders meant for the shop's site in two tabs and starts their
 * exports. The constructor builds four command buttons from one table: two go through
 * exportAndOpen with the address in m_site, two read a list and pass it to fill. The constructor
 * reads neither list, only the company's site address.
 */
#include "service/ui/sites.h"

#include "products/core/webshop.h"
#include "service/core/ordersearch.h"
#include "service/core/serviceorder.h"

#include "common/ui/commands.h"
#include "common/ui/fields.h"
#include "common/ui/helpers.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace service {

namespace {

// The site's product page, after the given export.
void exportAndOpen(const QString& address, const std::function<db::Result()>& exportRows)
{
    // The export is handed on as a callable and is not run at this point.
    ui::exportThenOpen(address, products::sitePage(address, products::kSiteProductPage), exportRows);
}

// No value in rows means the read failed: the error is shown and the grid keeps its earlier rows.
// An empty list is a valid result and clears the grid.
void fill(QTableWidget* grid, const std::optional<QList<QStringList>>& rows, const QString& error)
{
    if (!rows) {
        ui::prompter().message(error, ui::Icon::Warning);
        return;
    }
    // Going through zero drops the old items; otherwise a new row shorter than the grid would
    // leave old text in its last cells.
    grid->setRowCount(0);
    grid->setRowCount(int(rows->size()));
    // The shorter of row and grid sets the limit: with 7 columns, a row of 8 values loses its last
    // one, and a row of 5 leaves two cells without an item. The grid owns the items it is given.
    for (int r = 0; r < rows->size(); ++r)
        for (int c = 0; c < rows->at(r).size() && c < grid->columnCount(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows->at(r).at(c)));
}

} // namespace

// Qt::Window keeps this a window of its own even when it has a parent, which would otherwise embed
// it.
sites::sites(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Buttons, menu words and keys run as commands: the focused field is left first.
    auto* cmd = new ui::Commands(this);
    setObjectName(QStringLiteral("sites"));
    setWindowTitle(QStringLiteral("Gerenciamento do Site"));
    auto* root = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    root->setMenuBar(menu);
    cmd->wire(menu->addAction(QStringLiteral(">Volta")), [this] { close(); });

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Site:"), this), 0, 0);
    m_site = new QLineEdit(this);
    m_site->setObjectName(QStringLiteral("site"));
    top->addWidget(m_site, 0, 1, 1, 3);
    // Object name, caption and action of each button, in display order. The export actions read
    // m_site when they run, so an address edited after opening is the one used.
    const QList<std::tuple<const char*, QString, std::function<void()>>> commands{
        {"Command1", QStringLiteral("> Envia produtos para o site"),
         [this] { exportAndOpen(m_site->text(), [] { return db::Result(products::exportToSite()); }); }},
        {"Command2", QStringLiteral("> Envia O.S. para o site"),
         [this] { exportAndOpen(m_site->text(), [] { return db::Result(exportOrdersToSite()); }); }},
        {"Command36", QStringLiteral("> Visualizar produtos"), [this] { showProducts(); }},
        {"Command3", QStringLiteral("> Visualizar Ord. Serviços"), [this] { showServiceOrders(); }}};
    int col = 0;
    for (const auto& [name, caption, run] : commands) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        cmd->wire(b, run);
        // The four buttons take columns 0 to 3 of row 1, below the label in column 0 and the site
        // field that spans columns 1 to 3.
        top->addWidget(b, 1, col++);
    }
    root->addLayout(top);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_products = ui::listGrid(m_tabs, QStringLiteral("Grid1"),
                              {QStringLiteral("Estoque"), QStringLiteral("Código"), QStringLiteral("Descrição"),
                               QStringLiteral("Custo"), QStringLiteral("Venda"), QStringLiteral("Grupo"),
                               QStringLiteral("Foto")});
    m_products->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_orders = ui::listGrid(m_tabs, QStringLiteral("Grid2"),
                            {QStringLiteral("O.S."), QStringLiteral("Cliente"), QStringLiteral("Posição")});
    m_orders->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_tabs->addTab(m_products, QStringLiteral("Produtos"));
    m_tabs->addTab(m_orders, QStringLiteral("Ordens de serviço"));
    root->addWidget(m_tabs, 1);

    auto* back = new QPushButton(QStringLiteral("Volta"), this);
    back->setObjectName(QStringLiteral("Command7"));
    cmd->wire(back, [this] { close(); });
    root->addWidget(back, 0, Qt::AlignRight);

    ui::installFieldBehaviour(this);
    resize(900, 520);
    // Only a starting value: the user may type another address, and nothing in this class saves
    // it.
    m_site->setText(products::companySite());
}

void sites::showProducts()
{
    QString error;
    std::optional<QList<QStringList>> rows;
    {
        // The block ends the busy cursor before fill, which may open a message.
        ui::BusyCursor busy;
        rows = products::siteProducts(&error);
    }
    fill(m_products, rows, error);
    // The tab comes to the front even after a failed read, then with its earlier rows.
    m_tabs->setCurrentWidget(m_products);
}

void sites::showServiceOrders()
{
    const auto r = siteOrders();
    // Turned into the optional that fill expects, so both lists share one way of handling failure.
    fill(m_orders, r ? std::optional<QList<QStringList>>(*r) : std::nullopt, r.error);
    m_tabs->setCurrentWidget(m_orders);
}

} // namespace service
