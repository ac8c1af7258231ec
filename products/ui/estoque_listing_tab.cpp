/*
 * Lists products by a chosen filter and shows the stock quantity, cost and sale totals beside the
 * grid. The filter buttons and the group search lead to run, which zeroes the totals, empties the
 * grid, asks for the totals and then hands the paged model a function that reads the rows in
 * pieces. The totals come first: when they fail, no rows are asked for. The group list is filled
 * from outside through setGroups, and the chosen group is read when a listing starts.
 */
#include "products/ui/estoque_fields.h"
#include "products/ui/estoque_tabs.h"
#include "common/ui/commands.h"

#include "products/core/listing.h"

#include "common/ui/fields.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace products {

ListingTab::ListingTab(QWidget* parent) : QWidget(parent)
{
    // Its buttons run as commands: the focused field is left first.
    auto* cmd = new ui::Commands(this);
    auto* h = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    const QList<std::tuple<QString, QString, ListFilter>> buttons{
        {"Command36", ">Todos                  ", ListFilter::All},
        {"Command34", "> Com estoque       ", ListFilter::WithStock},
        {"Command35", "> Estoque = 0        ", ListFilter::NoStock},
        {"Command33", "> Abaixo do mínimo", ListFilter::BelowMinimum}};
    for (const auto& [name, caption, filter] : buttons) {
        auto* b = commandButton(this, name, caption);
        // A structured binding cannot be captured by a lambda before C++20, and the loop's names
        // end with the loop, so each button keeps its own copy of the filter.
        const ListFilter f = filter;
        cmd->wire(b, [this, f] { run(f); });
        left->addWidget(b);
    }
    left->addWidget(new QLabel(QStringLiteral("BUSCA POR CATEGORIA/GRUPO:"), this));
    m_group = new QComboBox(this);
    m_group->setObjectName(QStringLiteral("Combo2"));
    ui::comboTypeAhead(m_group);
    auto* groupSearch = commandButton(this, QStringLiteral("Command32"), QStringLiteral("?"),
                                      QStringLiteral("Busca pelo campo ao lado."));
    cmd->wire(groupSearch, [this] {
        // With no group typed the click does nothing, and the listing on screen stays.
        if (!m_group->currentText().isEmpty()) run(ListFilter::Group);
    });
    auto* gh = new QHBoxLayout;
    gh->addWidget(m_group, 1);
    gh->addWidget(groupSearch);
    left->addLayout(gh);
    left->addWidget(new QLabel(QStringLiteral("TOTAIS:"), this));
    const QList<std::tuple<QLabel**, QString, QString>> totals{
        {&m_quantity, "tn1", "Estoque"}, {&m_cost, "tn2", "Valor de custo"}, {&m_sale, "tn3", "Valor de venda"}};
    // The table holds the addresses of the members, so this loop is what sets m_quantity, m_cost
    // and m_sale; run writes to them without a null check.
    for (const auto& [target, name, caption] : totals) {
        left->addWidget(new QLabel(caption, this));
        *target = new QLabel(QStringLiteral("0"), this);
        (*target)->setObjectName(name);
        left->addWidget(*target);
    }
    left->addStretch();
    h->addLayout(left);
    m_listing = new QTableView(this);
    m_listing->setObjectName(QStringLiteral("Grid13"));
    // Read as the grid scrolls: a listing of every product never sits in memory whole.
    m_model = new ui::PagedModel({"Estoque", "Código", "Descrição", "Custo final", "Venda", "Grupo", "Status"}, m_listing);
    m_listing->setModel(m_model);
    m_listing->verticalHeader()->hide();
    m_listing->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listing->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listing->setColumnWidth(2, 260);
    ui::stripeGrid(m_listing);
    h->addWidget(m_listing, 1);
}

void ListingTab::setGroups(const QStringList& groups) { refillCombo(m_group, groups); }

void ListingTab::run(ListFilter filter)
{
    for (QLabel* l : {m_quantity, m_cost, m_sale}) l->setText(QStringLiteral("0"));
    ui::BusyCursor busy;
    // A failed listing leaves the grid empty (header only) and the totals at "0".
    m_model->clear();
    // Read once, so the totals and the pages read later use the same group even if the combo is
    // edited while the grid scrolls.
    const QString group = m_group->currentText();
    const ListingTotals t = listingTotals(filter, group);
    if (!t.ok) {
        // The busy cursor object lives until run returns, so the cursor is put back by hand before
        // the message waits for the user.
        ui::defaultCursor();
        ui::prompter().message(t.message, ui::Icon::Warning);
        return;
    }
    // Filter and group are captured by value because the model still calls this function after run
    // has returned.
    m_model->reset(ui::showingFailure([filter, group](const QStringList* after, int count, QString* error) {
        return listingPage(filter, group, after, count, error);
    }), 100);
    m_quantity->setText(quantityText(t.quantity));
    m_cost->setText(t.costValue.toString());
    m_sale->setText(t.saleValue.toString());
}

} // namespace products
