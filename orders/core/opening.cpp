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

QString sellerCommission(const QString& seller)
{
    const QString x9 = db::selectText(registries::kEmployeeFile,
                                      QStringLiteral("SELECT X9 FROM SALA WHERE X2 = ? COLLATE FOLD"), {seller});
    return x9.trimmed().isEmpty() ? QStringLiteral("0") : x9;
}

DocumentOpening openDocumentScreen(Copy copy)
{
    DocumentOpening o;
    QString error;
    const auto said = [&] {
        if (!error.isEmpty()) o.errors << error;
        error.clear();
    };
    o.sellers = registries::sellerNames();
    o.carriers = registries::carrierNames();
    if (copy == Copy::Orders) o.suppliers = registries::supplierNames();
    o.suppliers << supplierCustomers(&error);
    said();
    o.positions = shell::pickList(kPositionsFile);
    if (copy == Copy::Orders) o.receiptTypes = shell::pickList(kReceiptTypesFile);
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
    if (n.mode != kLocalMode) return n;
    const auto next = proposedDocumentNumber(copy);
    if (!next) n.error = next.error;
    else n.number = next.value;
    return n;
}

} // namespace orders
