#pragma once
// The grids of the account searches: a listing read a page at a time as the grid scrolls, its
// rows made of the columns each search shows, with the next page's starting place kept in hidden
// cells after them.

#include "accounts/core/settlement.h"
#include "common/ui/pagedmodel.h"

#include <functional>
#include <optional>

class QTableView;
class QWidget;

namespace accounts {

using Cells = std::function<QStringList(const StoredAccount&)>;

// Rows the grids read at a time.
constexpr int kPageSize = 200;

// Starts the model over on the listing (its first page given when read already); false (and the
// message shown) when the first page cannot be read.
bool showListing(ui::PagedModel* model, const Listing& listing, const Cells& cells, const QString& caption,
                 std::optional<QList<ListedRow>> first = std::nullopt);
// The same with the listing's totals read together with the first page (*totals), so the totals
// shown agree with the rows.
bool showListingWithTotals(ui::PagedModel* model, const Listing& listing, const Cells& cells, const QString& caption,
                           ListTotals* totals);

// A read-only list grid over the model, whole-row selection, with column widths in twips.
QTableView* accountGrid(QWidget* parent, ui::PagedModel* model, const QList<int>& twips);

// Turns the stripes on or off (some searches stripe their grid, others do not).
void setStriped(QTableView* grid, bool striped);

} // namespace accounts
