#pragma once
// The stored values a screen loaded (its document), and the check a save over a stored row makes
// inside its transaction: the row as stored now against the row as loaded, child lines included.
//
// A _core save takes `const db::Snapshot* loaded` (nullptr for a new record) and `bool overwrite`:
//   db::Transaction tx(file);
//   auto now = readSnapshot(tx, key);              // the core's own reader, the one the load used
//   if (!now) return {tx.status()};                // the read failed
//   const db::Stale s = db::staleness(loaded, *now, overwrite);
//   if (s != db::Stale::No) return db::WriteOutcome::staleAs(s);   // nothing written
//   ... write, post ...
// The screen runs it through ui::saveChecked (common/ui/document.h), which asks the standing
// question on Changed (Yes saves again with overwrite) and says kDeletedMeanwhile on Deleted.

#include "common/result.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace db {

class Transaction;

// Said when a save or a command finds its stored row deleted since the screen loaded it.
inline const QString kDeletedMeanwhile = QStringLiteral("Este registro foi excluído em outra tela ou estação.");

// Column -> stored value as text.
using SnapshotRow = QMap<QString, QString>;

struct Snapshot {
    QString key;
    SnapshotRow row;                                // the stored columns the screen writes
    QMap<QString, QList<SnapshotRow>> lines;        // child rows by name ("contatos", "composicao")

    bool operator==(const Snapshot&) const = default;
    // The text of one stored column ("" when absent).
    QString value(const QString& column) const { return row.value(column); }

    // From a stored row: every column, or only the given ones (a missing one counts as "").
    static Snapshot fromRow(const QString& key, const QVariantMap& stored, const QStringList& columns = {});
    // Adds child rows (every column, or the given ones) under a name, in the given order.
    void addLines(const QString& name, const QList<QVariantMap>& rows, const QStringList& columns = {});
};

// The text a snapshot keeps for a stored value (null and empty alike).
QString snapshotText(const QVariant& v);

enum class Stale {
    No,       // as loaded (or a new record): go on
    Changed,  // stored differently now: ask before overwriting
    Deleted   // no longer stored: never store it again, post nothing
};

// loaded: the snapshot the screen holds (nullptr: a new record, nothing to compare).
// now: the row as stored now, read inside the save's transaction (nullopt: no such row).
// overwrite: the user answered Yes to the question, so a change no longer stops the save;
// a deleted row stops it always.
Stale staleness(const Snapshot* loaded, const std::optional<Snapshot>& now, bool overwrite);

// The outcome of a save over a document: the result, why nothing was written when it went stale,
// and the key stored (a new record's number).
struct WriteOutcome {
    Result result;
    Stale stale = Stale::No;
    QString key;
    static WriteOutcome staleAs(Stale s) { WriteOutcome o; o.stale = s; return o; }
    static WriteOutcome failed(const Result& r) { WriteOutcome o; o.result = r; return o; }
    static WriteOutcome written(const QString& key) { WriteOutcome o; o.key = key; return o; }
    bool ok() const { return result.ok && stale == Stale::No; }
};

// Readers for the common shapes, inside the caller's transaction (read or write).
// The row of table whose keyField is key: outer nullopt when the read failed (tx failed), inner
// nullopt when there is no such row. columns empty: every column.
std::optional<std::optional<Snapshot>> rowSnapshot(Transaction& tx, const QString& file, const QString& table,
                                                   const QString& keyField, const QString& key,
                                                   const QStringList& columns = {});
// Child rows of table whose keyField is key, ordered by orderBy (a column list of ours, never
// outside text), added under name. False when the read failed.
bool addLineSnapshot(Transaction& tx, Snapshot& s, const QString& name, const QString& file, const QString& table,
                     const QString& keyField, const QString& key, const QStringList& columns = {},
                     const QString& orderBy = {});

} // namespace db
