/*
 * Feeds a grid from a Listing in pages of kPageSize rows. Each model row carries its order key and
 * row id in two cells after the shown ones, and the next page is read from just after them.
 * showListingWithTotals reads the first page together with the totals and hands it to showListing,
 * which serves it before reading further.
 */
#include "accounts/ui/accountlist.h"

#include "common/ui/fields.h"
#include "common/ui/prompter.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>
#include <QTableView>
#include <memory>
#include <utility>

namespace accounts {

bool showListing(ui::PagedModel* model, const Listing& listing, const Cells& cells, const QString& caption,
                 std::optional<QList<ListedRow>> first)
{
    // Shared, because the reader given to the model outlives this call. The text is looked at
    // once, right after reset, so only a first-page failure is announced here.
    auto error = std::make_shared<QString>();
    // The first page comes read already (with the totals, when given); the rest as the grid scrolls.
    auto given = std::make_shared<std::optional<QList<ListedRow>>>(std::move(first));
    model->reset([listing, cells, error, given](const ui::PagedModel::Row* last,
                                                int count) -> std::optional<QList<ui::PagedModel::Row>> {
        std::optional<ListedRow> after;
        // With six shown cells a row has eight: the order key at 6 and the row id at 7.
        if (last && last->size() >= 2) {
            after = ListedRow();
            after->orderKey = last->at(last->size() - 2);
            after->rowId = last->last().toLongLong();
        }
        std::optional<QList<ListedRow>> page;
        // The exchange empties the given page, so a later read from the start goes to the table.
        if (!last && *given) page = std::exchange(*given, std::nullopt);
        else page = listPage(listing, after ? &*after : nullptr, count, error.get());
        if (!page) return std::nullopt;
        QList<ui::PagedModel::Row> rows;
        rows.reserve(page->size());
        // Key first, then id: the order the lines above read them back in.
        for (const ListedRow& r : *page) rows.append(cells(r.account) << r.orderKey << QString::number(r.rowId));
        return rows;
    }, kPageSize);
    if (!error->isEmpty()) {
        ui::prompter().message(*error, ui::Icon::Critical, caption);
        return false;
    }
    return true;
}

bool showListingWithTotals(ui::PagedModel* model, const Listing& listing, const Cells& cells, const QString& caption,
                           ListTotals* totals)
{
    QString error;
    auto first = firstPage(listing, kPageSize, &error);
    if (!first) {
        ui::prompter().message(error, ui::Icon::Critical, caption);
        return false;
    }
    *totals = first->totals;
    return showListing(model, listing, cells, caption, std::move(first->rows));
}

QTableView* accountGrid(QWidget* parent, ui::PagedModel* model, const QList<int>& twips)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QStringLiteral("Grid1"));
    g->setModel(model);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    // The old widths in twips, widened where a date, an amount or the heading would not fit.
    const QFontMetrics fm(g->font());
    const int widest = fm.horizontalAdvance(QStringLiteral("00/00/0000")) + 14;
    for (int c = 0; c < twips.size(); ++c) {
        const int heading = fm.horizontalAdvance(model->headerData(c, Qt::Horizontal).toString()) + 18;
        // Fifteen twips make a pixel, so 1050 gives 70. Only column 0 is also held to a date's
        // width.
        g->setColumnWidth(c, std::max({twips[c] / 15, heading, c == 0 ? widest : 0}));
    }
    g->horizontalHeader()->setStretchLastSection(true);
    ui::stripeGrid(g);
    g->setAlternatingRowColors(false);
    return g;
}

void setStriped(QTableView* grid, bool striped) { grid->setAlternatingRowColors(striped); }

} // namespace accounts
