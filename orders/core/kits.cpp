/*
 * Stores kits as table rows sharing a name, and prices a kit's components so that one can be
 * swapped before the kit goes into an order. Reading, saving and deleting share one row query,
 * whose result also forms the snapshot that a save or delete is checked against. The look-up works
 * on a KitLookUp held by the caller: listing fills it, choosing a component takes its value off
 * the total, substituting adds the new product's value, and loading hands the rows to launchItem.
 * Substitution needs a choice made first.
 */
#include "orders/core/kits.h"
#include "common/fold.h"

#include "common/db.h"

#include <cmath>
#include "common/format.h"
#include "frontdesk/core/consignment.h"
#include "products/core/costreads.h"

namespace orders {

namespace {
const QString kKitTable = QStringLiteral("KIT");
const QString kKitLines = QStringLiteral("kit");
const QStringList kKitColumns{QStringLiteral("COD"), QStringLiteral("DESCRICAO"), QStringLiteral("QTDA"),
                              QStringLiteral("K3"), QStringLiteral("K4"), QStringLiteral("COMI")};

// The rows of a kit read inside tx, in table order: nullopt when the read failed.
std::optional<QList<QVariantMap>> kitRowsIn(db::Transaction& tx, const QString& name)
{
    // Sorted by rowid because the first row supplies the kit-level values and the snapshot keeps
    // its lines in this order.
    auto q = tx.select(QStringLiteral("SELECT NOME, COD, DESCRICAO, QTDA, K3, K4, COMI FROM %1 "
                                      "WHERE NOME = ? COLLATE FOLD ORDER BY rowid")
                           .arg(tx.table(frontdesk::kKitFile, kKitTable)),
                       {name}, QStringLiteral("ler kit"));
    if (!q) return std::nullopt;
    QList<QVariantMap> rows;
    while (q->next()) rows << q->row();
    return rows;
}

// No rows give no snapshot, which is how a vanished kit reaches the staleness check. The key is
// the name as stored, so its letter case may differ from the one asked for.
std::optional<db::Snapshot> snapshotOf(const QList<QVariantMap>& rows)
{
    if (rows.isEmpty()) return std::nullopt;
    db::Snapshot s;
    s.key = db::text(rows.first(), QStringLiteral("NOME"));
    s.addLines(kKitLines, rows, kKitColumns);
    return s;
}

} // namespace

QString kitQuantityText(double q)
{
    // The old format leaves a comma after a whole number: a whole quantity shows no decimals.
    return fmt::number(q, q == std::floor(q) ? QStringLiteral("0") : QStringLiteral("0.####"));
}

namespace {
// Rounds each line, not the sum: 1.234 × 2 gives 2.47. Listing, choosing and substituting all use
// this value, so a line taken off the total matches to the cent what it had added.
Money lineValue(const KitComponent& c)
{
    return (c.price * c.quantity).roundedCents();
}

db::Read<QList<KitComponent>> priced(const db::Read<QList<products::CostProduct>>& products, const QString& rate)
{
    if (!products) return db::Read<QList<KitComponent>>::failure(products.error);
    // A rate that doesn't parse counts as zero instead of failing the listing.
    const Money r = Money::parse(rate.trimmed()).value_or(Money());
    QList<KitComponent> out;
    for (const products::CostProduct& p : *products)
        out << KitComponent{p.description, p.code, p.group, products::costInReais(p, r), 1};
    return db::Read<QList<KitComponent>>::of(out);
}
} // namespace

bool sameKitName(const QString& a, const QString& b)
{
    return fold::same(a, b);
}

db::Read<std::optional<StoredKit>> readKit(const QString& name)
{
    using R = db::Read<std::optional<StoredKit>>;
    if (name.trimmed().isEmpty()) return R::of(std::nullopt);
    db::Transaction tx(frontdesk::kKitFile, false);
    const auto rows = kitRowsIn(tx, name);
    if (!rows) return R::failure(tx.error());
    const auto snapshot = snapshotOf(*rows);
    if (!snapshot) return R::of(std::nullopt);
    StoredKit out;
    out.snapshot = *snapshot;
    const QVariantMap& first = rows->first();
    out.kit.name = snapshot->key;
    out.kit.minimum = Money::fromVariant(first.value(QStringLiteral("K3")));
    out.kit.value = Money::fromVariant(first.value(QStringLiteral("K4")));
    out.kit.commission = first.value(QStringLiteral("COMI")).toDouble();
    for (const QVariantMap& r : *rows)
        out.kit.lines << KitLine{kitQuantityText(r.value(QStringLiteral("QTDA")).toDouble()),
                                 db::text(r, QStringLiteral("DESCRICAO")), db::text(r, QStringLiteral("COD"))};
    return R::of(out);
}

db::WriteOutcome saveKit(const KitRecord& kit, const db::Snapshot* loaded, bool overwrite)
{
    if (kit.lines.isEmpty()) return db::WriteOutcome::failed(db::Result::failure(kNoKitItem));
    // A name of spaces alone counts as none; otherwise surrounding spaces are kept.
    const QString name = kit.name.trimmed().isEmpty() ? QString() : kit.name.toUpper();
    if (name.isEmpty()) return db::WriteOutcome::failed(db::Result::failure(kFillKitName));
    db::Transaction tx(frontdesk::kKitFile);
    // Compared before the delete, so a stale answer returns with nothing written.
    if (loaded && sameKitName(loaded->key, name)) {
        const auto rows = kitRowsIn(tx, name);
        if (!rows) return db::WriteOutcome::failed(tx.status());
        const db::Stale s = db::staleness(loaded, snapshotOf(*rows), overwrite);
        if (s != db::Stale::No) return db::WriteOutcome::staleAs(s);
    }
    // Old rows go first, so lines removed from the grid disappear and saving twice doesn't double
    // the kit.
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE NOME = ? COLLATE FOLD").arg(tx.table(frontdesk::kKitFile, kKitTable)),
            {name}, QStringLiteral("gravar kit"));
    for (const KitLine& l : kit.lines) {
        if (!tx.ok()) break;
        db::insertRow(tx, frontdesk::kKitFile, kKitTable,
                      {{QStringLiteral("NOME"), name},
                       {QStringLiteral("COD"), l.code},
                       {QStringLiteral("DESCRICAO"), l.description.toUpper()},
                       {QStringLiteral("QTDA"), l.quantity.trimmed().isEmpty() ? 0.0 : l.quantity.toDouble()},
                       {QStringLiteral("K3"), kit.minimum.toVariant()},
                       {QStringLiteral("K4"), kit.value.toVariant()},
                       {QStringLiteral("COMI"), kit.commission}});
    }
    const db::Result r = tx.commit();
    return r ? db::WriteOutcome::written(name) : db::WriteOutcome::failed(r);
}

db::WriteOutcome deleteKit(const db::Snapshot& loaded)
{
    db::Transaction tx(frontdesk::kKitFile);
    const auto rows = kitRowsIn(tx, loaded.key);
    if (!rows) return db::WriteOutcome::failed(tx.status());
    // Overwrite is passed as false, so a caller can't force the deletion of a kit that has
    // changed.
    const db::Stale s = db::staleness(&loaded, snapshotOf(*rows), false);
    if (s != db::Stale::No) return db::WriteOutcome::staleAs(s);
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE NOME = ? COLLATE FOLD").arg(tx.table(frontdesk::kKitFile, kKitTable)),
            {loaded.key}, QStringLiteral("apagar kit"));
    const db::Result r = tx.commit();
    return r ? db::WriteOutcome::written(loaded.key) : db::WriteOutcome::failed(r);
}

db::Read<QList<KitComponent>> kitComponentsAtCost(const QString& kitName, const QString& rate)
{
    using R = db::Read<QList<KitComponent>>;
    QString error;
    // Rows with the same description and code merge: quantities 1 and 2 give one component of 3.
    // One code under two descriptions stays two components.
    const auto rows = db::selectRows(
        frontdesk::kKitFile,
        QStringLiteral("SELECT DESCRICAO, COD, SUM(QTDA) AS QTDA FROM KIT WHERE NOME = ? COLLATE FOLD "
                       "GROUP BY DESCRICAO, COD ORDER BY DESCRICAO, COD"),
        {kitName}, &error);
    if (!rows) return R::failure(error);
    const Money r = Money::parse(rate.trimmed()).value_or(Money());
    QList<KitComponent> out;
    for (const QVariantMap& row : *rows) {
        KitComponent c;
        c.description = db::text(row, QStringLiteral("DESCRICAO"));
        c.code = db::text(row, QStringLiteral("COD"));
        c.quantity = row.value(QStringLiteral("QTDA")).toDouble();
        // A failed read abandons the whole listing, while a product that isn't found leaves the
        // component with its default price and empty group.
        const auto p = products::costProductByCode(c.code);
        if (!p) return R::failure(p.error);
        if (*p) {
            c.group = (*p)->group;
            c.price = products::costInReais(**p, r);
        }
        out << c;
    }
    return R::of(out);
}

db::Read<QList<KitComponent>> groupAtCost(const QString& group, const QString& rate)
{
    return priced(products::costProductsOfGroup(group), rate);
}

KitLookUp listedKit(const QString& name, const QList<KitComponent>& lines)
{
    KitLookUp k;
    k.kit = name;
    k.lines = lines;
    for (const KitComponent& c : lines) k.base += lineValue(c);
    k.value = k.base;
    return k;
}

bool chooseComponent(KitLookUp& k, int row)
{
    if (row < 0 || row >= k.lines.size()) return false;
    // Gives back what the earlier choice took off. From a total of 100, choosing a line worth 30
    // leaves 70; then choosing one worth 20 gives 70 + 30 - 20 = 80.
    if (k.chosen >= 0) k.value += k.chosenOff;
    k.chosen = row;
    k.chosenOff = lineValue(k.lines.at(row));
    k.group = k.lines.at(row).group;
    k.value -= k.chosenOff;
    return true;
}

// The product takes over the replaced line's quantity: at a total of 80, a product at 25 with
// quantity 2 raises it to 130. The base keeps the sum first listed.
bool substituteComponent(KitLookUp& k, const KitComponent& product)
{
    if (k.chosen < 0 || k.chosen >= k.lines.size()) return false;
    KitComponent c = product;
    c.group = k.group;
    c.quantity = k.lines.at(k.chosen).quantity;
    k.lines.removeAt(k.chosen);
    k.lines << c;
    k.value += lineValue(c);
    // The replacement sits at the end and later rows have moved up, so the old index no longer
    // points at the chosen line.
    k.chosen = -1;
    k.chosenOff = Money();
    return true;
}

Launched loadKitIntoDocument(DocumentBody& body, const KitLookUp& k)
{
    QList<frontdesk::KitRow> rows;
    for (const KitComponent& c : k.lines) {
        frontdesk::KitRow r;
        r.code = c.code;
        r.description = c.description;
        r.quantity = c.quantity;
        rows << r;
    }
    // The size before the launch is the index the kit row gets when rows are appended.
    const qsizetype before = body.lines.size();
    const Launched l = launchItem(body, ItemEntry{QStringLiteral("1"), kKitCode, k.kit, {}, plainAmount(k.value), {}, {}},
                                  rows);
    // The look-up's kit row carries no commission of its own.
    if (l.outcome == Launch::Added && body.lines.size() > before) body.lines[before].commission = QStringLiteral("0");
    return l;
}

} // namespace orders
