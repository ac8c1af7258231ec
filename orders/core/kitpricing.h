#pragma once
// The computer-assembly budget's arithmetic and its dialogs' stores: the lines the pickers
// build, the total with its margins, the instalment simulation, the plans and the standard
// observations, and the budget's save, deletion and stock write-off.

#include "common/money.h"
#include "common/result.h"
#include "common/snapshot.h"
#include "orders/core/kitbudget.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orders {

// A product as the pickers list it: code, description and the listed price.
struct KitPick {
    QString code;
    QString description;
    Money price;
};

// A product's cost (E19) in reais: as stored for "REAL", times the rate shown for "DÓLAR", 0
// for any other currency.
Money kitCostInReais(Money e19, const QString& currency, double rateShown);

// The line a picker adds for a listed product priced at cost: the margin percentage, when
// there is one, replaces the amount margin.
KitBudgetLine kitLineAtCost(const KitPick& pick, Money marginAmount, double marginPercent);
// The line for a product picked from the sale-price list: its sale price, its stored cost.
KitBudgetLine kitLineAtSale(const KitPick& pick, Money storedCost);

// The slot group's products with a cost (E11 filled), by description, at cost in reais.
db::Read<QList<KitPick>> kitSlotProducts(const QString& group, double rateShown);
// "Carrega tudo c/ valor de venda": every product (or the group's) at its sale price E22.
db::Read<QList<KitPick>> kitSaleProducts(const QString& group);
// The stored cost E19 of a product (0 when there is none).
db::Read<Money> kitStoredCost(const QString& code);

// Soma: the line prices from the current records (a product at cost or sale price by the mode, else
// a price-base item at VV times the rate), rounded to cents, plus the amount margin, plus the
// percentage over both.
db::Read<Money> kitBudgetTotal(const QStringList& codes, const QString& pricingMode, double rateShown,
                               Money marginAmount, double marginPercent);
// The total shown "###,###.00", "0,00" for zero.
QString kitTotalText(Money total);

// An instalment plan of CDPAR.
struct InstalmentPlan {
    QString name;
    double coefficient = 0;
    int count = 1;
};
db::Read<QList<InstalmentPlan>> instalmentPlans();
db::Read<std::optional<InstalmentPlan>> instalmentPlan(const QString& name);
// Saves the plan under its name (changing a known one); a count under one is stored as one.
db::Result saveInstalmentPlan(const InstalmentPlan& plan);
db::Result deleteInstalmentPlan(const QString& name);

struct PlanSimulation {
    Money instalment;  // P5
    Money total;       // P1
};
PlanSimulation simulateInstalments(Money cashTotal, Money downPayment, const InstalmentPlan& plan);

// The customer's phone (A4), fax (A6) and e-mail (A15) by name (case folded); empty when none.
struct KitCustomerContacts {
    QString phone, fax, email;
};
db::Read<std::optional<KitCustomerContacts>> kitCustomerContacts(const QString& name);

// The six standard observation lines (empty when the table holds no row).
db::Read<QStringList> kitObservations();
// Edits the single row; with no row nothing is stored (and that is no failure).
db::Result saveKitObservations(const QStringList& lines);

// The stored rows of a budget as a screen loads them, for the check of a later save.
db::Read<std::optional<db::Snapshot>> kitBudgetSnapshot(const QString& number);

// Saves the budget. A new one (loaded == nullptr) keeps its shown number when it is still free,
// else takes the next one (notice says so); a loaded one is replaced, delete then add, after the
// check that it was not changed meanwhile. The outcome's key is the number stored.
struct KitBudgetSave {
    db::WriteOutcome outcome;
    QString notice;  // "O número ... já foi usado; ..." when the number changed
};
KitBudgetSave saveKitBudget(const KitBudget& budget, const db::Snapshot* loaded, bool overwrite);
db::WriteOutcome deleteKitBudget(const db::Snapshot& loaded);

// Lowers by one the stock of each stored line's product, all in one transaction, unless the
// budget changed since it was loaded; a line whose product is missing changes nothing. *lines
// receives the number of lines written off (one posting each).
db::WriteOutcome writeOffKitBudget(const db::Snapshot& loaded, int* lines);

} // namespace orders
