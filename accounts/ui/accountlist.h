#pragma once
// The grids of the account searches: a listing read a page at a time as the grid scrolls, its
// rows made of the columns each search shows, with the next page's starting place kept in hidden
// cells after them.

#include "accounts/core/settlement.h"
#include "common/ui/pagedmodel.h"

#include <functional>

class QTableView;
class QWidget;

namespace accounts {

using Cells = std::function<QStringList(const StoredAccount&)>;

// Starts the model over on the listing; false (and the message shown) when the first page
// cannot be read.
bool showListing(ui::PagedModel* model, const Listing& listing, const Cells& cells, const QString& caption);

// A read-only list grid over the model, whole-row selection, with column widths in twips.
QTableView* accountGrid(QWidget* parent, ui::PagedModel* model, const QList<int>& twips);

// Turns the stripes on or off (some searches stripe their grid, others do not).
void setStriped(QTableView* grid, bool striped);

} // namespace accounts
