/*
 * Gathers what an order or budget screen needs when it opens: pick lists, the exchange rate and
 * the document numbering. A failed read doesn't stop the opening; its message joins the errors
 * list and the remaining reads go on. Numbering is a separate call that reports its own error.
 */
#include "orders/core/opening.h"

#include "common/db.h"
#include "common/format.h"
#include "common/money.h"
#include "frontdesk/core/paymentforms.h"
#include "registries/core/customer.h"
#include "registries/core/people.h"
#include "shell/core/company.h"
#include "shell/core/picklists.h"

namespace orders {

QString exchangeRateShown(QString* error)
{
    const QString stored = shell::exchangeRateText(error);
    if (stored.trimmed().isEmpty()) return {};
    bool ok = false;
    const double v = fmt::parseNumber(stored, &ok);
    // Blank or unreadable text gives an empty rate, not zero; a stored rate of 5.4321 is rounded
    // to 5.43 before formatting.
    if (!ok) return {};
    return fmt::money(Money::fromDouble(v).roundedCents());
}

QStringList supplierCustomers(QString* error)
{
    const auto rows = db::selectRows(QString::fromLatin1(registries::kCustomerFile),
                                     QStringLiteral("SELECT A1 FROM CADA WHERE A26 = ? ORDER BY A1"),
                                     {QString::fromLatin1(registries::kClassSupplier)}, error);
    QStringList out;
    if (rows)
        for (const QVariantMap& r : *rows) out << db::text(r, "A1");
    return out;
}

// Three answers: a failure, no value when no employee has the name, and the trimmed text, which
// may be empty when the employee has no commission filled in.
db::Read<std::optional<QString>> sellerCommission(const QString& seller)
{
    using R = db::Read<std::optional<QString>>;
    QString error;
    const auto rows = db::selectRows(registries::kEmployeeFile,
                                     QStringLiteral("SELECT X9 FROM SALA WHERE X2 = ? COLLATE FOLD"), {seller}, &error);
    if (!rows) return R::failure(error);
    if (rows->isEmpty()) return R::of(std::nullopt);
    return R::of(db::text(rows->first(), "X9").trimmed());
}

DocumentOpening openDocumentScreen(Copy copy)
{
    DocumentOpening o;
    QString error;
    const auto said = [&] {
        if (!error.isEmpty()) o.errors << error;
        // Cleared after reporting so that the next call to said doesn't repeat an old message.
        error.clear();
    };
    // Every list that cannot be read is said: an empty list would pass for "none registered".
    const auto list = [&](const db::Read<QStringList>& r) {
        if (!r) o.errors << r.error;
        return r.value;
    };
    o.sellers = list(registries::readSellerNames());
    o.carriers = list(registries::readCarrierNames());
    if (copy == Copy::Orders) o.suppliers = list(registries::readSupplierNames());
    // Appended to the supplier names already read for orders; for the other copy these customers
    // are the whole list.
    o.suppliers << supplierCustomers(&error);
    said();
    o.positions = list(shell::readPickList(kPositionsFile));
    if (copy == Copy::Orders) o.receiptTypes = list(shell::readPickList(kReceiptTypesFile));
    if (copy == Copy::Budgets) o.paymentForms = frontdesk::paymentFormNames(&error);
    said();
    o.rate = exchangeRateShown(&error);
    said();
    return o;
}

Numbering numberingFor(Copy copy)
{
    Numbering n;
    const auto mode = numberingMode();
    if (!mode) {
        n.error = mode.error;
        return n;
    }
    n.mode = mode.value;
    // In other modes the number stays unset and no error is given. When proposing a number fails,
    // the mode is still filled in, so callers must check the error too.
    if (n.mode != kLocalMode) return n;
    const auto next = proposedDocumentNumber(copy);
    if (!next) n.error = next.error;
    else n.number = next.value;
    return n;
}

} // namespace orders
