#pragma once
// The stock listing of the product screen with its three totals.

#include "common/money.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace products {

enum class ListFilter { All, WithStock, NoStock, BelowMinimum, Group };

// The products listed, in their order, with the totals. A listing over the whole registry holds
// tens of thousands of lines, so a line keeps its numbers and the places of its texts in one
// buffer shared by the listing (a handful of allocations, not four strings per product); the
// grid formats a cell only when it shows it.
class Listing {
public:
    int size() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // The seven cells: quantity, code, description, final cost and price ("###,###.00"), group,
    // status. An empty stored value gives an empty cell.
    QString cell(int row, int column) const;
    QString code(int row) const;

    Money quantity;     // tn1, the quantities in fixed point
    Money costValue;    // tn2, final cost x quantity
    Money saleValue;    // tn3, sale price 1 x quantity
    bool ok = true;
    QString message;

private:
    friend void listProducts(ListFilter filter, const QString& group, Listing& into);
    enum : quint8 { HasQuantity = 1, HasFinalCost = 2, HasPrice = 4 };
    struct Line {
        Money quantity, finalCost, price;
        quint32 codeStart = 0, codeLength = 0, descriptionLength = 0;   // the description follows the code
        quint32 group = 0, status = 0;                                  // places in m_words
        quint8 flags = 0;
    };
    QVector<Line> m_lines;
    QString m_text;
    QStringList m_words;   // groups and statuses, each once
};

// The group filter takes the group text; the others ignore it. Empty quantities, costs and
// prices count as zero.
Listing listProducts(ListFilter filter, const QString& group = {});
// The same into a listing shown before, whose buffers are kept: a screen listing again and
// again takes no fresh memory for it.
void listProducts(ListFilter filter, const QString& group, Listing& into);
// The listing as the grid reads it, a page at a time, and its totals apart, so that a listing
// of the whole registry never sits in memory. Each page holds the rows after `after` (nullptr: from the
// start), at most `count`: the seven cells, then hidden cells that say where the next page starts
// (pass a page's last row back as `after`). nullopt (with *error) when the read failed.
std::optional<QList<QStringList>> listingPage(ListFilter filter, const QString& group, const QStringList* after, int count,
                                              QString* error = nullptr);
struct ListingTotals {
    Money quantity, costValue, saleValue;  // tn1, tn2, tn3 as in Listing
    bool ok = true;
    QString message;
};
ListingTotals listingTotals(ListFilter filter, const QString& group = {});

// tn1 as shown: the plain text of the sum.
QString quantityText(const Money& quantity);

} // namespace products
