#pragma once
#include "common/result.h"
// Pick lists: one-column lists in files of their own (table A1, field A1 in C1.Mdb ... C24.Mdb,
// GG.Mdb; table PG, field PG in PG.mdb), shown in combo boxes. Screens refill their combos when
// the notifier says a list changed.

#include <QObject>
#include <QString>
#include <QStringList>

namespace shell {

// Every entry of the list file in order of the entry.
QStringList pickList(const QString& file);
// The same for a screen that must say a failed read (never an empty list).
db::Read<QStringList> readPickList(const QString& file);

class PickListNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void changed(const QString& file);
};
// The one notifier: editors emit changed(file) after an add or delete.
PickListNotifier* pickListNotifier();

} // namespace shell
