#pragma once
// Composition slots of the computer-assembly budget (table KITCD of KITCD.Mdb): a named position
// of the computer being assembled, tied to one product group. KITCOMPO adds and deletes them; the
// budget lists them and offers the products of a slot's group.

#include "common/result.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace orders {

inline const QString kKitSlotFile = QStringLiteral("KITCD.Mdb");

struct KitSlot {
    QString name;   // A1
    QString group;  // A2
};

// Every slot, in name order.
db::Read<QList<KitSlot>> readKitSlots();
// The slot of that name (letter case not counted, accented letters too); empty when none.
db::Read<std::optional<KitSlot>> readKitSlot(const QString& name);

struct KitSlotAdded {
    db::Result result;
    bool added = false;  // false when a slot of that name already existed (nothing written)
};
// Adds the slot unless one of that name exists, in one transaction. Name and group must be given.
KitSlotAdded addKitSlot(const QString& name, const QString& group);
// Deletes the slot of that name (letter case not counted).
db::Result deleteKitSlot(const QString& name);

// Tells an open budget screen about each slot KITCOMPO lists, added or already there.
class KitSlotNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void slotListed(const QString& name, const QString& group);
};
KitSlotNotifier* kitSlotNotifier();

} // namespace orders
