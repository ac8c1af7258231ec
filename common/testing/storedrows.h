#pragma once
// Tests that run commands over every screen: a data folder seeded with rows in every table, and
// every stored row read before and after a command, so a wipe or an overwrite shows.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace testing {

// Rows in every table of every database file of the folder, so that a screen's lists and
// documents have something to show and a command that wipes or overwrites rows is seen.
// Row n (1..documents) is stored under its number written at every width from 1 to 8 digits
// ("2", "02" ... "00000002"), so that a document key typed as "2" is found whatever the width
// the screen pads it to: every text column of that row holds the key text, every integer
// column n * 10000 (n reais), every real column n. One more row holds today's ISO date in every
// text column, for the lists of a period. The rows the installation brings get "TEXTO GUARDADO"
// in every empty text column. Work rows go in under other stations' marks. Tables a
// trigger keeps (day totals, name indexes) are left to their triggers.
bool seedEveryTable(int documents = 2, QString* error = nullptr);

// The key text of seeded document n at a width ("2", 5 -> "00002").
inline QString seededKey(int n, int width) { return QString::number(n).rightJustified(width, QLatin1Char('0')); }

// Every stored row of the folder's database files, by "file.table" and row id, each row its
// columns' texts. Left out: tables a trigger keeps, full-text index tables, the engine's own
// tables, and the work rows of this station (a print empties and refills them: they are its own).
class StoredRows {
public:
    static StoredRows read(QString* error = nullptr);
    // What happened to rows stored in `before` ("file.table #rowid apagada: ..."/"alterada:
    // COL a -> b"). New rows are not counted; raising a numbering mark is not counted either (a
    // new document raises it).
    static QStringList changes(const StoredRows& before, const StoredRows& after);
    // The rows holding `value` in any column, as "file.table #rowid" -> the row.
    QMap<QString, QVariantMap> rowsHolding(const QString& value) const;
    int size() const;

private:
    QMap<QString, QMap<qint64, QVariantMap>> m_tables;
};

} // namespace testing
