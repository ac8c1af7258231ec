#pragma once
// Kits: the registry KITS that writes the kit table (KIT.Mdb, rows sharing NOME), and the kit
// look-up KITBUS of the order screen, which prices a kit's components at current cost, lets a
// component be swapped for another product of its group and loads the kit into the order.

#include "common/money.h"
#include "common/result.h"
#include "common/snapshot.h"
#include "orders/core/items.h"

#include <QList>
#include <QString>
#include <optional>

namespace orders {

inline const QString kNoKitItem = QStringLiteral("Não há item no kit.");
inline const QString kFillKitName = QStringLiteral("Preencha o campo nome.");
inline const QString kKitConfirmed = QStringLiteral("Kit confirmado com sucesso.");
inline const QString kAskDeleteKit = QStringLiteral("Deseja realmente apagar este Kit?");

// ---- the registry
// One line of the registry's grid: quantity, description, product code.
struct KitLine {
    QString quantity, description, code;
};
struct KitRecord {
    QString name;                 // K1
    Money minimum, value;         // K3, K4 (dollars)
    double commission = 0;        // COMI
    QList<KitLine> lines;
};
struct StoredKit {
    KitRecord kit;
    db::Snapshot snapshot;        // the rows as read, for the check of a save over them
};
// The kit of that name (letter case not counted, accented letters too): its rows in table order,
// the kit-level values from the first. Empty when no row has the name.
db::Read<std::optional<StoredKit>> readKit(const QString& name);
// "Grava": refused with kNoKitItem (no line) or kFillKitName (no name); otherwise, in one
// transaction, every row of the name (any case) deleted and one row per line added, NOME and
// DESCRICAO upper-cased, K3, K4 and COMI on each. `loaded` is what the screen read; it is compared
// only when the name is the loaded kit's (a save under another name is a copy).
db::WriteOutcome saveKit(const KitRecord& kit, const db::Snapshot* loaded, bool overwrite);
// "Apaga": every row of the loaded kit's name, in one transaction, unless changed meanwhile.
db::WriteOutcome deleteKit(const db::Snapshot& loaded);
// A quantity as the grids show it ("2", "1,5").
QString kitQuantityText(double q);
// Whether two kit names are one (letter case not counted).
bool sameKitName(const QString& a, const QString& b);

// ---- the look-up
struct KitComponent {
    QString description, code, group;
    Money price;              // cost in reais, as the price cell shows it
    double quantity = 1;      // the kit's QTDA of it
};
// The kit's components: one per description and code (QTDA summed), by description then code,
// each priced by products::costInReais at the rate as shown; a missing product costs 0, no group.
db::Read<QList<KitComponent>> kitComponentsAtCost(const QString& kitName, const QString& rate);
// The products of a group at cost, by description.
db::Read<QList<KitComponent>> groupAtCost(const QString& group, const QString& rate);

// What the look-up holds between a listing and the load.
struct KitLookUp {
    QString kit;                      // the name listed (what F2 loads, whatever A1 shows later)
    QList<KitComponent> lines;        // Grid1
    Money base, value;                // VB, NV
    int chosen = -1;                  // the component being replaced
    Money chosenOff;                  // what choosing it took off NV
    QString group;                    // GR
};
// Enter in A1: the listing, VB and NV both the sum of price × quantity.
KitLookUp listedKit(const QString& name, const QList<KitComponent>& lines);
// Double click on a component: remembered, NV lowered by its price × quantity (a choice made
// before it is undone first, so NV never loses a line twice). False for no such line.
bool chooseComponent(KitLookUp& k, int row);
// Double click on a product of the group: with a component chosen, it is removed and the product
// appended with that group and quantity, NV raised; the choice then ends. False when none chosen.
bool substituteComponent(KitLookUp& k, const KitComponent& product);
// F2: the kit row ("KIT", the listed name, NV as price; commission "0") and one component row per
// line through the order's line routine, which recomputes PC, TL, A39 and A45 (A47 unchanged).
Launched loadKitIntoDocument(DocumentBody& body, const KitLookUp& k);

} // namespace orders
