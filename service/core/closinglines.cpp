/*
 * Prepares what the closing screen offers and calculates: opening lists, product and service
 * prices, part and service lines, and their totals. The look-ups convert prices with the rate
 * their caller passes in; the line builders fix each amount to the cent, and the totals add or
 * subtract that stored amount without working it out again. A line must therefore be removed with
 * the same values it was added with. The order travels to another screen as a value kept in a Qt
 * property.
 */
#include "service/core/closinglines.h"

#include "common/dates.h"
#include "orders/core/opening.h"
#include "products/core/documentitem.h"
#include "registries/core/employees.h"
#include "registries/core/services.h"
#include "shell/core/company.h"
#include "shell/core/picklists.h"

#include <QObject>
#include <QVariant>

namespace service {

namespace {

const char* const kHandedProperty = "closingSheet";

// Shared ending of both product look-ups. The error is tested before the missing product, so a
// read that failed is not reported as a code or description that does not exist.
db::Read<std::optional<PartProduct>> partOf(const std::optional<products::DocumentProduct>& p, const QString& error,
                                            Money rate)
{
    using R = db::Read<std::optional<PartProduct>>;
    if (!error.isEmpty()) return R::failure(error);
    if (!p) return R::of(std::nullopt);
    PartProduct out;
    out.code = p->code;
    out.description = p->description;
    out.unit = p->unit;
    out.stock = p->stock.isEmpty() ? QStringLiteral("0") : p->stock;
    out.price = partPrice(p->currency, p->price1, rate);
    return R::of(out);
}

} // namespace

// Each source is read on its own and a failure only adds to errors, so the screen can open with
// the lists that did load.
ClosingLists closingLists()
{
    ClosingLists l;
    const auto services = registries::readServices();
    if (services) {
        for (const registries::Service& s : *services) l.services << s.description;
    } else {
        l.errors << services.error;
    }
    const auto payments = shell::readPickList(kPaymentConditionsFile);
    if (payments) l.payments = *payments;
    else l.errors << payments.error;
    const auto positions = shell::readPickList(orders::kPositionsFile);
    if (positions) l.positions = *positions;
    else l.errors << positions.error;
    const auto staff = registries::readEmployeeList(registries::EmployeeOrder::ByName);
    if (staff) {
        for (const registries::EmployeeRow& e : *staff) l.technicians << e.name;
    } else {
        l.errors << staff.error;
    }
    QString error;
    l.rate = orders::exchangeRateShown(&error);
    if (!error.isEmpty()) l.errors << error;
    // The same string serves both reads; without clearing it, a rate error would be listed a
    // second time as a company error.
    error.clear();
    const shell::Company c = shell::company(&error);
    if (!error.isEmpty()) l.errors << error;
    l.company = c.nome;
    l.site = c.site;
    return l;
}

// A price never filled counts as zero. For a dollar product priced 12.35 at a rate of 5.43, the
// product 67.0605 becomes 67.06.
Money partPrice(const QString& currency, std::optional<Money> price, Money rate)
{
    const Money p = price.value_or(Money());
    if (currency == QStringLiteral("REAL")) return p;
    if (currency == QStringLiteral("DÓLAR")) return (p * rate.toDouble()).roundedCents();
    return Money();
}

db::Read<std::optional<PartProduct>> partByCode(const QString& typed, Money rate)
{
    QString error;
    const auto p = products::documentProductByCode(typed.trimmed(), &error);
    return partOf(p, error, rate);
}

db::Read<std::optional<PartProduct>> partByDescription(const QString& description, Money rate)
{
    QString error;
    const auto p = products::documentProductByDescription(description, &error);
    return partOf(p, error, rate);
}

// Reads the whole price list and takes the first description that matches regardless of case. An
// empty description returns before the read, so it cannot fail.
db::Read<std::optional<Money>> servicePrice(const QString& description)
{
    using R = db::Read<std::optional<Money>>;
    if (description.isEmpty()) return R::of(std::nullopt);
    const auto services = registries::readServices();
    if (!services) return R::failure(services.error);
    for (const registries::Service& s : *services)
        if (s.description.compare(description, Qt::CaseInsensitive) == 0) return R::of(s.price);
    return R::of(std::nullopt);
}

// Rounded per line, so the parts total is a sum of rounded lines: 0.3 x 9.99 = 2.997 is stored as
// 3.00.
Money partLineTotal(double quantity, Money price) { return (price * quantity).roundedCents(); }

std::optional<PartLine> partLine(double quantity, const QString& code, const QString& description,
                                 const QString& unit, Money price)
{
    if (quantity == 0 || code.trimmed().isEmpty() || description.trimmed().isEmpty()) return std::nullopt;
    return PartLine{quantity, code, description, unit, price, partLineTotal(quantity, price)};
}

std::optional<ServiceLine> serviceLine(const QString& description, Money perHour, double hours)
{
    if (description.isEmpty()) return std::nullopt;
    return ServiceLine{description, (perHour * hours).roundedCents(), hours};
}

void ClosingTotals::addPart(const PartLine& l)
{
    // Uses the stored line total, so a later change of price or rate does not alter what this line
    // contributes.
    parts += l.total;
    recompute();
}

void ClosingTotals::removePart(const PartLine& l)
{
    parts -= l.total;
    recompute();
}

void ClosingTotals::addService(const ServiceLine& l)
{
    labour += l.value;
    hours += l.hours;
    recompute();
}

void ClosingTotals::removeService(const ServiceLine& l)
{
    labour -= l.value;
    // Never below zero: hours typed down by hand before the removal.
    hours = std::max(0.0, hours - l.hours);
    recompute();
}

// Days are calendar days: 31/01/2023 plus 30 gives 02/03/2023. Empty days do not convert to a
// number and give a null date, while "0" gives the starting date itself.
QDate warrantyEndDate(const QString& takenBack, const QString& days)
{
    const QDate from = QDate::fromString(takenBack.trimmed(), QStringLiteral("dd/MM/yyyy"));
    bool ok = false;
    const int n = days.trimmed().toInt(&ok);
    if (!from.isValid() || !ok) return {};
    return from.addDays(n);
}

// The variant holds its own copy, so later changes to the sheet do not reach the receiving screen;
// hand it over again to refresh it.
void handClosingSheet(QObject* screen, const ClosingSheet& sheet)
{
    if (screen) screen->setProperty(kHandedProperty, QVariant::fromValue(sheet));
}

std::optional<ClosingSheet> handedClosingSheet(const QObject* screen)
{
    if (!screen) return std::nullopt;
    const QVariant v = screen->property(kHandedProperty);
    // A property that was never set comes back as an invalid variant, which is how a screen opened
    // without an order is told apart.
    if (!v.canConvert<ClosingSheet>() || !v.isValid()) return std::nullopt;
    return v.value<ClosingSheet>();
}

} // namespace service
