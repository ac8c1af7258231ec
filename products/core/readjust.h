#pragma once
// Bulk readjustment of the products of one brand or one group, and the deletion of every product.

#include "common/result.h"
#include "common/money.h"

#include <QString>
#include <functional>

namespace products {

enum class ReadjustBy { Brand, Group };     // E7 or E26, equal to the chosen text exactly
enum class ReadjustWhat { SalePrice, Cost };

struct ReadjustResult {
    db::Result result;
    int passes = 0;     // "Operação realizada." is shown once per pass
    int changed = 0;    // products edited
};
// Products done so far and the products of the brand or group, after each step.
using ReadjustProgress = std::function<void(int done, int total)>;

// R readjusts, D discounts (percentages). Sale price: when D is zero E22 rises by R; then, when R
// is zero, E22 falls by D. Cost: E8 rises by R (when not zero) and then falls by D (when not
// zero), the chain recomputed after each step.
// A group can hold hundreds of thousands of products: the work goes in steps of a few thousand,
// each its own transaction that reads the rows it changes, with a pause between steps so that
// other stations' sales and saves get the file. Each product is changed once, wholly or not at
// all; a step that fails stops the work and the message says how many were readjusted.
ReadjustResult readjust(ReadjustBy by, const QString& chosen, ReadjustWhat what, const Money& r, const Money& d,
                        const ReadjustProgress& progress = {});

// "DELETE FROM esto": every product.
db::Result deleteAllProducts();

} // namespace products
