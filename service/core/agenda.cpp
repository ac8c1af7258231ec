/*
 * Reads and writes agenda entries and holidays, and fills the work table for the agenda printout.
 * Plain reads go through read(), and errors come back as values, so a failed read stays distinct
 * from an empty result. Writes run inside a db::Transaction and report success only after the
 * commit. Changing or deleting an entry first reads the row again in the same transaction and
 * compares it with the snapshot the caller loaded, so another user's change is noticed before
 * anything is written.
 */
#include "service/core/agenda.h"

#include "common/core/instance.h"
#include "common/dates.h"
#include "common/db.h"

#include <QSqlError>

namespace service {

namespace {

// entryOf reads these columns by position, so their order is fixed: CODIGO is 0, A1 is 1 and OB is
// 6. A column inserted in the middle would shift the fields after it.
const QString kColumns = QStringLiteral("CODIGO, A1, A2, A3, A4, A5, OB");
const QStringList kSnapshotColumns{"A1", "A2", "A3", "A4", "A5", "OB"};

// On failure this returns nullopt and writes the reason to error, which must not be null. On
// success error is left untouched and the query is ready for its first next().
std::optional<db::Query> read(const QString& file, const QString& sql, const QVariantList& params, QString* error)
{
    QString err;
    QSqlDatabase c = db::connection(file, &err);
    if (!c.isOpen()) {
        *error = err.isEmpty() ? QString::fromUtf8(db::kNotDone) : err;
        return std::nullopt;
    }
    db::Query q(c, sql, params);
    if (!q.exec()) {
        *error = db::describeError(q.raw().lastError(), file, QStringLiteral("leitura"));
        return std::nullopt;
    }
    return q;
}

AgendaEntry entryOf(const db::Query& q)
{
    AgendaEntry e;
    e.codigo = q.str(0);
    e.date = dates::fromVariant(q.value(1));
    e.hour = q.str(2);
    e.group = q.str(3);
    e.position = q.str(4);
    e.event = q.str(5);
    e.comments = q.str(6);
    return e;
}

// where is the whole tail of the statement, including any ORDER BY and LIMIT, and is pasted in as
// SQL text. Values belong in params, in the order of their question marks.
db::Read<QList<AgendaEntry>> entries(const QString& where, const QVariantList& params)
{
    QString error;
    auto q = read(kAgendaFile, QStringLiteral("SELECT %1 FROM AGENDA %2").arg(kColumns, where), params, &error);
    if (!q) return db::Read<QList<AgendaEntry>>::failure(error);
    QList<AgendaEntry> out;
    while (q->next()) out << entryOf(*q);
    return db::Read<QList<AgendaEntry>>::of(out);
}

// Adds its own LIMIT, so callers pass none. A failed read gives a failure, while no matching row
// gives a successful read holding nullopt.
db::Read<std::optional<AgendaEntry>> oneEntry(const QString& where, const QVariantList& params)
{
    auto r = entries(where + QStringLiteral(" LIMIT 1"), params);
    if (!r) return db::Read<std::optional<AgendaEntry>>::failure(r.error);
    if (r->isEmpty()) return db::Read<std::optional<AgendaEntry>>::of(std::nullopt);
    return db::Read<std::optional<AgendaEntry>>::of(r->first());
}

// The entry stored now under a code, read inside a transaction: outer nullopt when the read failed.
std::optional<std::optional<db::Snapshot>> storedNow(db::Transaction& tx, const QString& codigo)
{
    auto q = tx.select(QStringLiteral("SELECT %1 FROM %2 WHERE CODIGO = ?").arg(kColumns, tx.table(kAgendaTable)),
                       {codigo}, QStringLiteral("leitura da agenda"), kAgendaFile);
    if (!q) return std::nullopt;
    // An empty inner value means the row is gone, which is not a failed read. A row that exists is
    // turned into a snapshot by entrySnapshot, so its dates and texts take the same form as in
    // other snapshots made there.
    if (!q->next()) return std::optional<db::Snapshot>();
    return std::optional<db::Snapshot>(entrySnapshot(entryOf(*q)));
}

} // namespace

QString weekdayName(const QDate& d)
{
    // Qt numbers the days from 1 for Monday to 7 for Sunday, so Wednesday, 3, takes index 2,
    // "Quarta". An invalid date has day 0, which would give index -1.
    return d.isValid() ? weekdayNames().at(d.dayOfWeek() - 1) : QString();
}

QStringList weekdayNames()
{
    static const QStringList names{QStringLiteral("Segunda"), QStringLiteral("Terça"), QStringLiteral("Quarta"),
                                   QStringLiteral("Quinta"),  QStringLiteral("Sexta"), QStringLiteral("Sábado"),
                                   QStringLiteral("Domingo")};
    return names;
}

// Gives 96 quarter-hour texts, from 01:00 to 24:45. The leading zero matters because hours are
// sorted as text: "9:00" would come after "10:00", while "09:00" comes before it.
QStringList hourList()
{
    QStringList out;
    for (int h = 1; h <= 24; ++h)
        for (int m = 0; m < 60; m += 15)
            out << QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
    return out;
}

db::Read<QList<AgendaEntry>> dayEntries(const QDate& day)
{
    return entries(QStringLiteral("WHERE A1 = ? ORDER BY A2, CODIGO"), {dates::bind(day)});
}

// Both end dates are included. The code comes last in the ordering so that entries with the same
// date and hour keep a fixed order.
db::Read<QList<AgendaEntry>> periodEntries(const QDate& from, const QDate& to, Order order)
{
    return entries(order == Order::ByDate ? QStringLiteral("WHERE A1 BETWEEN ? AND ? ORDER BY A1, A2, CODIGO")
                                          : QStringLiteral("WHERE A1 BETWEEN ? AND ? ORDER BY A2, A1, CODIGO"),
                   {dates::bind(from), dates::bind(to)});
}

db::Read<int> entryCount()
{
    QString error;
    auto q = read(kAgendaFile, QStringLiteral("SELECT COUNT(*) FROM AGENDA"), {}, &error);
    if (!q) return db::Read<int>::failure(error);
    return db::Read<int>::of(q->next() ? q->value(0).toInt() : 0);
}

db::Read<std::optional<AgendaEntry>> entryByCode(const QString& codigo)
{
    return oneEntry(QStringLiteral("WHERE CODIGO = ?"), {codigo});
}

// Previous needs the descending order to get the nearest lower code: from 5 among 1, 2 and 5 it
// gives 2, where ascending order would give 1. The comparisons are strict, so stepping also works
// from a code that has since been deleted. Past either end the result is a successful read with no
// entry.
db::Read<std::optional<AgendaEntry>> entryAt(Step step, const QString& codigo)
{
    switch (step) {
    case Step::First: return oneEntry(QStringLiteral("ORDER BY CODIGO"), {});
    case Step::Last: return oneEntry(QStringLiteral("ORDER BY CODIGO DESC"), {});
    case Step::Previous: return oneEntry(QStringLiteral("WHERE CODIGO < ? ORDER BY CODIGO DESC"), {codigo});
    case Step::Next: return oneEntry(QStringLiteral("WHERE CODIGO > ? ORDER BY CODIGO"), {codigo});
    }
    return db::Read<std::optional<AgendaEntry>>::of(std::nullopt);
}

// A null last asks for the first page. Both branches need the same ordering: after a row at 09:00
// with code 12, the next page starts with later codes at 09:00 and then goes on to later hours.
db::Read<QList<AgendaEntry>> allEntriesPage(const PageKey* last, int count)
{
    if (!last) return entries(QStringLiteral("ORDER BY A2, CODIGO LIMIT ?"), {count});
    // Hours are stored as text, never null (the writers store an empty field as ""), so the keyset
    // of hour and code goes on from the last row shown through the hour index.
    const db::KeysetAfter next = db::keysetAfter(QStringLiteral("A2"), QStringLiteral("CODIGO"), last->hour, last->codigo);
    // The LIMIT mark is the last one in the statement, so count has to follow the keyset values.
    return entries(QStringLiteral("WHERE %1 ORDER BY A2, CODIGO LIMIT ?").arg(next.sql), next.params + QVariantList{count});
}

db::Snapshot entrySnapshot(const AgendaEntry& e)
{
    db::Snapshot s;
    s.key = e.codigo;
    s.row = {{"A1", dates::toIso(e.date)}, {"A2", e.hour}, {"A3", e.group}, {"A4", e.position},
             {"A5", e.event}, {"OB", e.comments}};
    return s;
}

// A null loaded means a new entry, whose code comes from appendAgendaEntry; an empty code there
// signals failure. Otherwise the stored row is compared with loaded before the update, and
// overwrite is handed to that comparison. The code itself is not updated.
db::WriteOutcome saveEntry(const AgendaEntry& e, const db::Snapshot* loaded, bool overwrite)
{
    db::Transaction tx(kAgendaFile);
    if (!tx.ok()) return db::WriteOutcome::failed(tx.status());
    QString codigo;
    if (!loaded) {
        codigo = orders::appendAgendaEntry(tx, e);
        if (codigo.isEmpty()) return db::WriteOutcome::failed(tx.status());
    } else {
        auto now = storedNow(tx, loaded->key);
        if (!now) return db::WriteOutcome::failed(tx.status());
        const db::Stale s = db::staleness(loaded, *now, overwrite);
        if (s != db::Stale::No) return db::WriteOutcome::staleAs(s);
        codigo = loaded->key;
        if (!tx.exec(QStringLiteral("UPDATE %1 SET A1 = ?, A2 = ?, A3 = ?, A4 = ?, A5 = ?, OB = ? WHERE CODIGO = ?")
                         .arg(tx.table(kAgendaTable)),
                     {dates::bind(e.date), orders::storedText(e.hour), orders::storedText(e.group),
                      orders::storedText(e.position), orders::storedText(e.event), orders::storedText(e.comments), codigo},
                     QStringLiteral("alteração na agenda"), kAgendaFile))
            return db::WriteOutcome::failed(tx.status());
    }
    // The commit can fail too, so the code is reported as written only after it succeeds.
    const db::Result r = tx.commit();
    return r ? db::WriteOutcome::written(codigo) : db::WriteOutcome::failed(r);
}

db::WriteOutcome deleteEntry(const db::Snapshot& loaded)
{
    db::Transaction tx(kAgendaFile);
    if (!tx.ok()) return db::WriteOutcome::failed(tx.status());
    auto now = storedNow(tx, loaded.key);
    if (!now) return db::WriteOutcome::failed(tx.status());
    // Overwrite is fixed at false here, so the caller has no way to force the deletion of a stale
    // entry.
    const db::Stale s = db::staleness(&loaded, *now, false);
    if (s != db::Stale::No) return db::WriteOutcome::staleAs(s);
    if (!tx.exec(QStringLiteral("DELETE FROM %1 WHERE CODIGO = ?").arg(tx.table(kAgendaTable)), {loaded.key},
                 QStringLiteral("exclusão na agenda"), kAgendaFile))
        return db::WriteOutcome::failed(tx.status());
    const db::Result r = tx.commit();
    return r ? db::WriteOutcome::written(loaded.key) : db::WriteOutcome::failed(r);
}

db::Read<QList<Holiday>> holidays()
{
    QString error;
    // A1 holds day and month as ddMM text, so the list runs by day and then by month: 0105 comes
    // before 2501.
    auto q = read(kHolidaysFile, QStringLiteral("SELECT A1, A2 FROM AGE ORDER BY A1, A2"), {}, &error);
    if (!q) return db::Read<QList<Holiday>>::failure(error);
    QList<Holiday> out;
    while (q->next()) out << Holiday{q->str(0), q->str(1)};
    return db::Read<QList<Holiday>>::of(out);
}

db::Read<std::optional<QString>> holidayOn(const QDate& day)
{
    QString error;
    // The year is dropped before the search, so a holiday stored as 2512 matches 25 December of
    // any year.
    auto q = read(kHolidaysFile, QStringLiteral("SELECT A2 FROM AGE WHERE A1 = ? LIMIT 1"),
                  {day.toString(QStringLiteral("ddMM"))}, &error);
    if (!q) return db::Read<std::optional<QString>>::failure(error);
    if (!q->next()) return db::Read<std::optional<QString>>::of(std::nullopt);
    return db::Read<std::optional<QString>>::of(q->str(0));
}

// One holiday is accepted per date. The check and the insertion share a transaction, and a taken
// date returns DateTaken with nothing written. A nullopt means failure, with the reason in error.
std::optional<HolidayAdd> addHoliday(const Holiday& h, QString* error)
{
    db::Transaction tx(kHolidaysFile);
    auto fail = [&]() -> std::optional<HolidayAdd> {
        *error = tx.error().isEmpty() ? QString::fromUtf8(db::kNotDone) : tx.error();
        return std::nullopt;
    };
    if (!tx.ok()) return fail();
    auto q = tx.select(QStringLiteral("SELECT 1 FROM %1 WHERE A1 = ? LIMIT 1").arg(tx.table(kListTable)), {h.ddmm},
                       QStringLiteral("leitura dos feriados"), kHolidaysFile);
    if (!q) return fail();
    if (q->next()) return HolidayAdd::DateTaken;
    if (!tx.exec(QStringLiteral("INSERT INTO %1 (A1, A2) VALUES (?, ?)").arg(tx.table(kListTable)), {h.ddmm, h.name},
                 QStringLiteral("inclusão de feriado"), kHolidaysFile))
        return fail();
    if (!tx.commit()) return fail();
    return HolidayAdd::Added;
}

db::Result deleteHoliday(const Holiday& h, bool* found)
{
    if (found) *found = false;
    db::Transaction tx(kHolidaysFile);
    if (!tx.ok()) return tx.status();
    if (!tx.exec(QStringLiteral("DELETE FROM %1 WHERE A1 = ? AND A2 = ?").arg(tx.table(kListTable)), {h.ddmm, h.name},
                 QStringLiteral("exclusão de feriado"), kHolidaysFile))
        return tx.status();
    // In SQLite, changes() counts the rows touched by the latest insert, update or delete on the
    // connection, so it has to run right after the deletion, before another write.
    auto q = tx.select(QStringLiteral("SELECT changes()"));
    const bool deleted = q && q->next() && q->value(0).toInt() > 0;
    const db::Result r = tx.commit();
    // Set only after the commit, so found is not true for a deletion that was not kept.
    if (r && found) *found = deleted;
    return r;
}

QString searchRow(const AgendaEntry& e)
{
    return QStringLiteral("=> ") + dates::toDisplay(e.date) + QStringLiteral(" - ") + e.hour + QStringLiteral(" - ") +
           e.event;
}

// Empties the work table and fills it again in one transaction, with lines numbered from 1. The
// period, and the group if there is one, are repeated on each line. With no rows the table is
// simply left empty.
db::Result fillAgendaPrint(const QDate& from, const QDate& to, const QString& group, const QStringList& rows)
{
    db::Transaction tx(kAgendaPrintFile);
    if (!tx.ok()) return tx.status();
    if (!workrows::empty(tx, kAgendaPrintFile, kListTable)) return tx.status();
    int line = 0;
    for (const QString& text : rows) {
        QVariantMap r{{"linha", ++line}, {"Codigo", 1}, {"DI", dates::toDisplay(from)}, {"DF", dates::toDisplay(to)},
                      {"A1", text}};
        if (!group.isEmpty()) r.insert("GRUPO", QStringLiteral("GRUPO:  ") + group);
        if (!workrows::add(tx, kAgendaPrintFile, kListTable, r)) return tx.status();
    }
    return tx.commit();
}

ScheduleOutcome schedule(const Schedule& s, const std::function<void(int)>& progress)
{
    ScheduleOutcome out;
    // Stays at the base date unless the whole run is committed, so a failed run can be repeated
    // from the same day.
    out.next = s.base;
    // Only a listed weekday or day of the month can match: anything else would walk for ever.
    if (!s.base.isValid() || (s.weekday < 1 || s.weekday > 7) == (s.monthDay < 1 || s.monthDay > 31)) {
        out.result = db::Result::failure(QString::fromUtf8(db::kNotDone));
        return out;
    }
    if (s.count <= 0) return out;
    // One transaction covers the whole run: a failure at a later entry returns before the commit,
    // so the earlier ones are not kept either.
    db::Transaction tx(kAgendaFile);
    if (!tx.ok()) {
        out.result = tx.status();
        return out;
    }
    QDate day = s.base;
    int added = 0;
    int walked = 0;
    QString last;
    // Walks one day at a time, starting with the base date itself, until count entries are added.
    // From a Monday with weekday 3 and count 2, entries fall on the 3rd and 10th days walked. With
    // monthDay 31, shorter months pass without an entry.
    while (added < s.count) {
        ++walked;
        // Reported for each day walked, matching or not, starting at 1, so the number is not the
        // count of entries.
        if (progress) progress(walked);
        const bool matches = s.weekday ? day.dayOfWeek() == s.weekday : day.day() == s.monthDay;
        if (matches) {
            AgendaEntry e;
            e.date = day;
            e.hour = s.hour;
            e.group = s.group;
            e.position = kNewPosition;
            e.event = s.event;
            last = orders::appendAgendaEntry(tx, e);
            if (last.isEmpty()) {
                out.result = tx.status();
                return out;
            }
            ++added;
        }
        // Moves on after a match as well, so next ends up as the day after the last entry and a
        // following run does not repeat that day.
        day = day.addDays(1);
    }
    out.result = tx.commit();
    if (out.result) {
        out.daysWalked = walked;
        out.next = day;
        out.lastCode = last;
    }
    return out;
}

} // namespace service
