/*
 * Keeps the composition slots, each a name tied to a product group, and holds the one notifier
 * object that screens share. Names are matched under the FOLD collation throughout, so reading,
 * adding and deleting agree on which slot a name means.
 */
#include "orders/core/kitslots.h"

#include "common/db.h"

namespace orders {

namespace {
KitSlot slotOf(const QVariantMap& r)
{
    return KitSlot{db::text(r, QStringLiteral("A1")), db::text(r, QStringLiteral("A2"))};
}
} // namespace

db::Read<QList<KitSlot>> readKitSlots()
{
    QString error;
    const auto rows = db::selectRows(kKitSlotFile, QStringLiteral("SELECT A1, A2 FROM KITCD ORDER BY A1 COLLATE FOLD"),
                                     {}, &error);
    if (!rows) return db::Read<QList<KitSlot>>::failure(error);
    QList<KitSlot> out;
    for (const QVariantMap& r : *rows) out << slotOf(r);
    return db::Read<QList<KitSlot>>::of(out);
}

// A failed read and an unknown name are different answers: the first carries an error, the second
// is a success holding no slot.
db::Read<std::optional<KitSlot>> readKitSlot(const QString& name)
{
    QString error;
    const auto rows = db::selectRows(kKitSlotFile, QStringLiteral("SELECT A1, A2 FROM KITCD WHERE A1 = ? COLLATE FOLD"),
                                     {name}, &error);
    if (!rows) return db::Read<std::optional<KitSlot>>::failure(error);
    if (rows->isEmpty()) return db::Read<std::optional<KitSlot>>::of(std::nullopt);
    return db::Read<std::optional<KitSlot>>::of(slotOf(rows->first()));
}

KitSlotAdded addKitSlot(const QString& name, const QString& group)
{
    KitSlotAdded out;
    if (name.isEmpty() || group.isEmpty()) {
        out.result = db::Result::failure(QString::fromUtf8(db::kNotDone));
        return out;
    }
    db::Transaction tx(kKitSlotFile);
    // Looked up inside the transaction that inserts, so the check and the write belong together.
    auto found = tx.select(QStringLiteral("SELECT A1 FROM KITCD WHERE A1 = ? COLLATE FOLD"), {name},
                           QStringLiteral("ler composição"));
    if (!found) {
        out.result = tx.status();
        return out;
    }
    const bool exists = found->next();
    // Ends the query before the same transaction inserts and commits.
    found.reset();
    if (!exists)
        db::insertRow(tx, kKitSlotFile, QStringLiteral("KITCD"),
                      {{QStringLiteral("A1"), name}, {QStringLiteral("A2"), group}});
    out.result = tx.commit();
    // An existing name still commits successfully but leaves this false, so callers must look at
    // both fields.
    out.added = out.result.ok && !exists;
    return out;
}

db::Result deleteKitSlot(const QString& name)
{
    db::Transaction tx(kKitSlotFile);
    tx.exec(QStringLiteral("DELETE FROM KITCD WHERE A1 = ? COLLATE FOLD"), {name}, QStringLiteral("apagar composição"));
    return tx.commit();
}

KitSlotNotifier* kitSlotNotifier()
{
    // Created on the first call and kept until the program ends; callers must not delete it.
    static KitSlotNotifier notifier;
    return &notifier;
}

} // namespace orders
