/*
 * Turns a note's dates into words and keeps one work row per station for printing. The day, month
 * and year lists are both what can be chosen and what dueDateWords accepts, so a text must match a
 * list entry exactly. Storing a note replaces the station's row in one transaction, and
 * hasNoteFront later looks for that row under the same station name.
 */
#include "documents/core/promissory.h"

#include "common/db.h"
#include "common/format.h"
#include "common/words.h"
#include "documents/core/papers.h"

#include <QSysInfo>

namespace documents {

QStringList noteDays()
{
    QStringList d;
    for (int i = 1; i <= 31; ++i) d << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return d;
}

QStringList noteMonths()
{
    QStringList m;
    for (int i = 1; i <= 12; ++i) m << fmt::monthName(i).toUpper();
    return m;
}

QStringList noteYears()
{
    QStringList y;
    for (int i = kFirstNoteYear; i <= kLastNoteYear; ++i) y << QString::number(i);
    return y;
}

QString dayWords(int day)
{
    if (day < 1 || day > 31) return {};
    // The number is padded to a group of three digits before it is put in words: 21 goes in as
    // "021" and comes back as "VINTE E UM".
    return words::groupInWords(QStringLiteral("%1").arg(day, 3, 10, QLatin1Char('0'))).trimmed().toUpper();
}

namespace {
// The words of 1..99 in capitals ("VINTE E UM").
QString dayWordsOrMore(int n)
{
    return words::groupInWords(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'))).trimmed().toUpper();
}
} // namespace

QString yearWords(int year)
{
    if (year < kFirstNoteYear || year > kLastNoteYear) return {};
    // Handled apart because the rest would be 0, and the branch below would add " E " with a
    // number after it.
    if (year == 2000) return QStringLiteral("DOIS MIL");
    if (year > 2000) return QStringLiteral("DOIS MIL E ") + dayWordsOrMore(year - 2000);
    // The rest is always three digits here, 900 to 999. 1900 leaves 900, a whole hundred, so "MIL
    // E NOVECENTOS"; 1999 leaves 999, so "MIL " is followed directly by its words.
    const int rest = year - 1000;
    const QString w = words::groupInWords(QString::number(rest)).trimmed().toUpper();
    return rest % 100 == 0 ? QStringLiteral("MIL E ") + w : QStringLiteral("MIL ") + w;
}

QString dueDateWords(const QString& day, const QString& month, const QString& year)
{
    // The texts are compared as listed: "05" passes but "5" does not, and the month must be in
    // capitals. This also ensures that toInt below gets digits.
    if (!noteDays().contains(day) || !noteMonths().contains(month) || !noteYears().contains(year)) return {};
    return dayWords(day.toInt()) + QStringLiteral(" DE ") + month + QStringLiteral(" DE ") + yearWords(year.toInt());
}

QString issueDateText(const QDate& date)
{
    return QStringLiteral(", %1 DE %2 DE %3.").arg(date.day()).arg(fmt::monthName(date.month()).toUpper()).arg(date.year());
}

const QStringList& noteColumns()
{
    static const QStringList c{"CODi", "A1", "A2", "A3", "A5", "A6", "A7", "A8", "A9", "A10",
                               "A11", "A12", "A14", "A15", "A16", "A17", "A18", "A19"};
    return c;
}

// A machine without a host name uses the fixed "ESTACAO", so stations without one would share a
// row.
QString noteStation()
{
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? QStringLiteral("ESTACAO") : host;
}

db::Result storeNoteFront(const QMap<QString, QString>& fields, const Money& value)
{
    db::Transaction tx(kNoteFile);
    // Deleting before inserting, in the same transaction, leaves the station with just the new
    // row.
    db::deleteRows(tx, kNoteFile, kNoteTable, kNoteStationColumn, noteStation());
    QVariantMap row;
    // Each listed column is put in the row even when fields lacks it; A4 and the station are not
    // listed and are set separately.
    for (const QString& c : noteColumns()) row[c] = fields.value(c);
    row["A4"] = QStringLiteral(" ( ") + fmt::money(value) + QStringLiteral(" ) ");
    row[kNoteStationColumn] = noteStation();
    db::insertRow(tx, kNoteFile, kNoteTable, row);
    return tx.commit();
}

std::optional<bool> hasNoteFront(QString* error)
{
    const auto rows = db::selectRows(kNoteFile, QStringLiteral("SELECT COUNT(*) AS N FROM P1IMP WHERE ESTACAO = ?"),
                                     {noteStation()}, error);
    if (!rows) return std::nullopt;
    return !rows->isEmpty() && rows->first().value("N").toInt() > 0;
}

std::optional<QString> noteTaxNumber(const QString& name, QString* error)
{
    const auto row = customerNamed(name, error);
    if (!row) return std::nullopt;
    QString t = db::text(*row, "A23");
    // A23 comes first and A24 only fills in when it is empty. A text of 11 characters is shown as
    // a CPF; any other length stays as stored.
    if (t.isEmpty()) t = db::text(*row, "A24");
    if (t.size() == 11) t = fmt::formatCpf(t);
    return t;
}

} // namespace documents
