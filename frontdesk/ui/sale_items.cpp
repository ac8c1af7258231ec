/*
 * Shows the lines of a sale in a table, with their count and total below. m_lines is the only
 * source: addLine, removeLine and clear change that list and then call refresh, which rewrites the
 * cells, total and count from it. Table row r is therefore m_lines[r], and a row number taken from
 * the grid can be passed straight to removeLine.
 */
#include "frontdesk/ui/sale_items.h"

#include "common/format.h"
#include "common/ui/fields.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace frontdesk {

ItemGrid::ItemGrid(QWidget* parent) : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    grid = ui::listGrid(this, QStringLiteral("Grid1"),
                        {QStringLiteral("Quant."), QStringLiteral("Código"), QStringLiteral("Descrição do produto"),
                         QStringLiteral("Vlr.Unitário"), QStringLiteral("Sub.Total"), QStringLiteral("Icms"),
                         QStringLiteral("ST")});
    grid->setFocusPolicy(Qt::ClickFocus);
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // The 0 marks the description column, which stretches and so gets no width of its own.
    const int widths[] = {70, 130, 0, 110, 110, 70, 60};
    for (int c = 0; c < 7; ++c)
        if (widths[c]) grid->setColumnWidth(c, widths[c]);
    v->addWidget(grid, 1);
    auto* foot = new QHBoxLayout;
    count = new QLabel(QStringLiteral("0"), this);
    count->setObjectName(QStringLiteral("itt"));
    total = new QLabel(QStringLiteral("0"), this);
    total->setObjectName(QStringLiteral("t1"));
    QFont big = total->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    total->setFont(big);
    total->setMinimumWidth(160);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    foot->addWidget(new QLabel(QStringLiteral("Itens:"), this));
    foot->addWidget(count);
    foot->addStretch(1);
    foot->addWidget(new QLabel(QStringLiteral("Total"), this));
    foot->addWidget(total);
    v->addLayout(foot);
}

void ItemGrid::addLine(const SaleLine& line)
{
    // Putting the line first moves the existing ones down by one, so a row number held from before
    // no longer names the same line.
    m_lines.prepend(line);
    refresh();
}

void ItemGrid::removeLine(int row)
{
    // Qt gives row -1 when no cell is current, and such a row is ignored.
    if (row < 0 || row >= m_lines.size()) return;
    m_lines.removeAt(row);
    refresh();
}

void ItemGrid::clear()
{
    m_lines.clear();
    refresh();
    // refresh has just written the empty total in money format; this puts back the plain 0 the
    // constructor starts with.
    total->setText(QStringLiteral("0"));
}

void ItemGrid::refresh()
{
    grid->setRowCount(int(m_lines.size()));
    for (int r = 0; r < m_lines.size(); ++r) {
        const SaleLine& l = m_lines[r];
        const QString cells[] = {l.quantity, l.code, l.description, l.unitPriceText(), l.subtotalText(), l.icms,
                                 l.taxSituation};
        for (int c = 0; c < 7; ++c) {
            auto* it = new QTableWidgetItem(cells[c]);
            if (c == 0 || c == 3 || c == 4) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table owns the new item and deletes the one it replaces.
            grid->setItem(r, c, it);
        }
    }
    ui::stripeGrid(grid);
    total->setText(fmt::money(totalValue()));
    count->setText(QString::number(m_lines.size()));
}

} // namespace frontdesk
