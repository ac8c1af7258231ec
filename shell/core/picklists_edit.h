#pragma once
// Adding and deleting pick-list entries (the editors' writes), beside the read in picklists.h.

#include "common/result.h"
#include <QString>

namespace shell {

enum class ListChange { Done, Unchanged, Failed };
struct ListOutcome {
    ListChange change = ListChange::Unchanged;
    QString message;  // the failure to show when change is Failed
};

// Adds text unless an entry equal to it without regard to letter case exists.
ListOutcome addPickEntry(const QString& file, const QString& text);
// Deletes the first entry equal to text without regard to letter case; Unchanged when none.
ListOutcome removePickEntry(const QString& file, const QString& text);

// The payment-form list keeps entries of exactly this many characters.
constexpr int kPaymentFormWidth = 16;
bool isPaymentFormList(const QString& file);
QString padPaymentForm(const QString& text);

} // namespace shell
