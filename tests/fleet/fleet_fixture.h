#pragma once
// Shared by the fleet tests: a trip as a user fills it, the rows its postings left, and a lock
// another station holds on a file.

#include "accounts/core/accounts.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "fleet/core/trips.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace fleettest {

inline fleet::TripLine line(const QDate& d, const QString& what, const QString& plan, qint64 reais)
{
    return {d, what, plan, Money::fromReais(reais), {}};
}

inline fleet::Trip trip(const QString& plate = QStringLiteral("ABC1D23"), const QDate& d = QDate(2026, 3, 10))
{
    fleet::Trip t;
    t.date = t.departure = t.arrival = d;
    t.plate = plate;
    t.destination = QStringLiteral("Campinas");
    t.customer = QStringLiteral("Óptica São João");
    t.trips = 1;
    t.kmOut = QStringLiteral("1250");
    t.kmIn = QStringLiteral("1480");
    t.km = Money::fromReais(230);
    t.litres = 20;
    t.average = 11.5;
    return t;
}

// Rows of a file as "field=value" texts of the named fields, in the given order.
inline QList<QStringList> rows(const QString& file, const QString& sql, const QVariantList& params = {})
{
    QList<QStringList> out;
    const auto r = db::selectRows(file, sql, params);
    if (!r) return {{QStringLiteral("leitura falhou")}};
    for (const QVariantMap& m : *r) {
        QStringList cells;
        for (auto it = m.cbegin(); it != m.cend(); ++it) cells << it.key() + "=" + it.value().toString();
        out << cells;
    }
    return out;
}

inline int count(const QString& file, const QString& table)
{
    return db::selectText(file, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// Another station's exclusive lock on one file for the scope (busy timeout shortened first).
class Lock {
public:
    explicit Lock(const QString& file)
    {
        db::closeAll();
        db::setBusyTimeout(100);
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lock"));
        m_db.setDatabaseName(datafolder::dbPath(file));
        m_ok = m_db.open() && QSqlQuery(m_db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~Lock()
    {
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("lock"));
        db::closeAll();
        db::setBusyTimeout(5000);
    }
    bool ok() const { return m_ok; }

private:
    QSqlDatabase m_db;
    bool m_ok = false;
};

// Stores a trip as another station would, under a given number.
inline bool storeElsewhere(const QString& code)
{
    fleet::Trip t = trip(QStringLiteral("OUT9X99"));
    t.code = code;
    return fleet::saveTrip(t, fleet::Numbering::Given, nullptr, true).outcome.ok();
}

} // namespace fleettest
