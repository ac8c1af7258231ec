/*
 * Stores, reads, searches and sums up vehicle trips. A trip is one row plus its expense and
 * revenue lines, kept in three files under the same code. Saving replaces all three and, in the
 * same transaction, posts each line that has no account yet as a payable or a receivable, keeping
 * the new account's code in the line. Load, save and deletion share one reader, whose snapshot
 * shows whether another station changed the trip in between. The period summary joins trips to
 * their postings by plate.
 */
#include "fleet/core/trips.h"
#include "accounts/core/accounts.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/format.h"

#include <QSet>
#include <cmath>

namespace fleet {

namespace {

// The INSERT in saveTrip binds its 21 values by position in this order, so a column added or moved
// here must be added or moved there, with its placeholder.
const QString kTripColumns = QStringLiteral(
    "CODIGO, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, td, tr, sd, X1, X2");
// writeLines binds in this order: code, item, date, description, plan, value, account code.
const QString kLineColumns = QStringLiteral("CODIGO, ITEM, d1, d2, d3, d4, CONTA");
const QString kReceivable = QStringLiteral("Receber");

QString padded(const QString& code)
{
    // Typed codes go through here before a lookup or a save, so they take the fixed-width form.
    // Keys taken from a snapshot are used as they stand.
    return fmt::pad(db::leadingNumber(code), kTripCodeWidth);
}

TripLine lineOf(const QVariantMap& r)
{
    // Filled by position, so it follows the field order of TripLine. CONTA becomes the line's
    // posted code; empty means the line has no account yet.
    return {dates::fromVariant(r.value("d1")), db::text(r, "d2"), db::text(r, "d3"), Money::fromVariant(r.value("d4")),
            db::text(r, "CONTA")};
}

Trip tripOf(const QVariantMap& r)
{
    // The stored totals td, tr and sd are not copied into the trip: saveTrip works them out again
    // from the lines. They are still in the row handed to the snapshot.
    Trip t;
    t.code = db::text(r, "CODIGO");
    t.date = dates::fromVariant(r.value("c1"));
    t.plate = db::text(r, "c2");
    t.trips = r.value("c3").toLongLong();
    t.departure = dates::fromVariant(r.value("c4"));
    t.destination = db::text(r, "c5");
    t.arrival = dates::fromVariant(r.value("c6"));
    t.driver1 = db::text(r, "c7");
    t.driver2 = db::text(r, "c8");
    t.kmOut = db::text(r, "c9");
    t.kmIn = db::text(r, "c10");
    t.km = Money::fromDouble(r.value("c11").toDouble());
    t.litres = r.value("c12").toDouble();
    t.average = r.value("c13").toDouble();
    t.notes = db::text(r, "c14");
    t.customer = db::text(r, "c15");
    t.timeOut = db::text(r, "X1");
    t.timeIn = db::text(r, "X2");
    return t;
}

std::optional<QList<QVariantMap>> rowsOf(db::Transaction& tx, const QString& sql, const QVariantList& params,
                                         const QString& file)
{
    // A failed query gives nullopt, while a query that finds nothing gives an empty list. readTrip
    // depends on the difference to tell an error from a trip that does not exist.
    auto q = tx.select(sql, params, QStringLiteral("leitura da viagem"), file);
    if (!q) return std::nullopt;
    QList<QVariantMap> out;
    while (q->next()) out << q->row();
    return out;
}

// The one reader of a trip, used by the load and inside the save's and the deletion's
// transaction, so both compare the same columns and lines. Outer nullopt: the read failed.
std::optional<std::optional<TripDocument>> readTrip(db::Transaction& tx, const QString& code)
{
    auto trip = rowsOf(tx, QStringLiteral("SELECT %1 FROM %2 WHERE CODIGO = ?").arg(kTripColumns, tx.table(kTripFile, kTripTable)),
                       {code}, kTripFile);
    if (!trip) return std::nullopt;
    // The read worked but no trip has this code: the outer optional is set and the inner one is
    // empty.
    if (trip->isEmpty()) return std::optional<TripDocument>();
    TripDocument d;
    d.trip = tripOf(trip->first());
    d.snapshot = db::Snapshot::fromRow(code, trip->first());
    // The names given here are the keys of the snapshot's lines. saveTrip looks them up by the
    // same text when it decides which lines to keep.
    for (const auto& [file, name, list] : {std::tuple{kExpenseFile, QStringLiteral("despesas"), &d.trip.expenses},
                                           std::tuple{kRevenueFile, QStringLiteral("receitas"), &d.trip.revenues}}) {
        // The ITEM order brings the lines back as they were written and gives the snapshots being
        // compared the same sequence.
        auto lines = rowsOf(
            tx, QStringLiteral("SELECT %1 FROM %2 WHERE CODIGO = ? ORDER BY ITEM").arg(kLineColumns, tx.table(file, kTripTable)),
            {code}, file);
        if (!lines) return std::nullopt;
        for (const QVariantMap& r : *lines) *list << lineOf(r);
        d.snapshot.addLines(name, *lines);
    }
    return d;
}

const QStringList& tripFiles()
{
    static const QStringList files{kTripFile, kExpenseFile, kRevenueFile};
    return files;
}

bool deleteStored(db::Transaction& tx, const QString& code)
{
    // Stops at the first failure, possibly with some rows already deleted, so the caller must not
    // commit after false. Accounts posted by the lines are not touched.
    for (const QString& f : tripFiles())
        if (!db::deleteRows(tx, f, kTripTable, QStringLiteral("CODIGO"), code)) return false;
    return true;
}

// Posts one line: a payable through the accounts, or a receivable of the fleet's own file
// numbered the same way. The code of the new row, empty when a statement failed.
QString post(db::Transaction& tx, const Trip& t, const QString& code, const TripLine& l, bool expense,
             const QDate& today)
{
    accounts::Account a;
    a.operation = expense ? accounts::kPayable : kReceivable;
    a.issued = today;
    // The account falls due on the line's own date, not the trip's. periodSummary picks
    // receivables by this date.
    a.due = l.date;
    // The plate is the account's document, which is how periodSummary finds a vehicle's postings;
    // the trip code goes into the type.
    a.document = t.plate;
    a.amount = l.value;
    a.history = l.description;
    a.type = code;
    a.subAccount = l.plan;
    a.name = t.customer;
    if (expense) return accounts::appendAccount(tx, a);
    // The key is taken inside the caller's transaction, the one that also inserts the row, and an
    // empty key counts as a failure.
    const QString key = db::nextKey(tx, kReceivableFile, kReceivableTable, QStringLiteral("CODIGO"), accounts::kCodeWidth);
    if (key.isEmpty()) return {};
    if (!tx.exec(QStringLiteral("INSERT INTO %1 (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, BX) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                     .arg(tx.table(kReceivableFile, kReceivableTable)),
                 {key, a.operation, dates::bind(a.issued), dates::bind(a.due), a.document, a.amount.toVariant(),
                  a.history, a.type, a.subAccount, a.name, accounts::kOpen},
                 QStringLiteral("inclusão de conta a receber da frota"), kReceivableFile))
        return {};
    return key;
}

bool writeLines(db::Transaction& tx, const Trip& t, const QString& code, const QList<TripLine>& lines, bool expense,
                const QDate& today)
{
    const QString file = expense ? kExpenseFile : kRevenueFile;
    // Lines are renumbered from 1 at each save, in list order; saveTrip has deleted the old ones
    // by then.
    int item = 0;
    for (const TripLine& l : lines) {
        QString posted = l.posted;
        // Posting comes before the insert because the line's row stores the account code. A line
        // that already has a code keeps it and is not posted again. The new code goes only to the
        // stored row, so the caller's trip still lacks it until it is loaded again.
        if (posted.isEmpty()) {
            posted = post(tx, t, code, l, expense, today);
            if (posted.isEmpty()) return false;
        }
        if (!tx.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(tx.table(file, kTripTable), kLineColumns),
                     {code, ++item, dates::bind(l.date), l.description, l.plan, l.value.toVariant(), posted},
                     QStringLiteral("gravação da viagem"), file))
            return false;
    }
    return true;
}

QString currency(const QVariant& v)
{
    return QStringLiteral("R$ ") + fmt::money(Money::fromVariant(v));
}

Money sumOf(const std::optional<QList<QVariantMap>>& rows)
{
    // SUM without GROUP BY returns one row even when nothing matches, so a NULL total reaches
    // Money::fromVariant. A failed read also ends as a default Money here, so callers must check
    // for failure first.
    return rows && !rows->isEmpty() ? Money::fromVariant(rows->first().value("total")) : Money();
}

} // namespace

QString numberTakenNotice(const QString& proposed, const QString& stored)
{
    return QStringLiteral("O número %1 já foi usado; a viagem foi gravada com o número %2.").arg(proposed, stored);
}

QString keptLinesNotice(int lines)
{
    return QStringLiteral("A viagem foi gravada com %1 linha(s) que outra estação lançou depois de aberta: "
                          "já estão no financeiro e continuam na viagem.")
        .arg(lines);
}

Totals totalsOf(const QList<TripLine>& expenses, const QList<TripLine>& revenues)
{
    Totals t;
    for (const TripLine& l : expenses) t.expenses += l.value;
    for (const TripLine& l : revenues) t.revenues += l.value;
    // Revenues of 500 and expenses of 320 give a balance of 180; it is negative when the trip cost
    // more than it earned.
    t.balance = t.revenues - t.expenses;
    return t;
}

std::optional<Money> kmTravelled(const QString& kmOut, const QString& kmIn)
{
    const auto out = Money::parse(kmOut.trimmed());
    const auto in = Money::parse(kmIn.trimmed());
    // An odometer reading that is not a number gives no distance at all, rather than zero. With
    // 1000 out and 1350 in the result is 350.
    if (!out || !in) return std::nullopt;
    return *in - *out;
}

double averageOf(const Money& km, double litres)
{
    // Without litres the average is 0, which avoids the division. Otherwise it is kept to three
    // decimals: 100 km on 3 litres gives 33333.3 after scaling, rounded to 33333, so 33.333.
    if (litres == 0) return 0;
    return std::round(km.toDouble() / litres * 1000) / 1000;
}

QString kmText(const Money& km)
{
    return fmt::number(km, QStringLiteral("###,##0.000"));
}

QString averageText(double average)
{
    return fmt::number(average, QStringLiteral("###,##0.000"));
}

std::optional<Refusal> refusalOf(const Trip& t)
{
    // Only the first missing item is reported, plate before customer, and blanks alone count as
    // missing. saveTrip applies the same check before it opens its transaction.
    if (t.plate.trimmed().isEmpty()) return Refusal{kNoVehicle, QStringLiteral("C2")};
    if (t.customer.trimmed().isEmpty()) return Refusal{kNoCustomer, QStringLiteral("C15")};
    return std::nullopt;
}

QString proposedTripCode()
{
    // Only a suggestion: another station may store the number first, which saveTrip checks for
    // again inside its transaction.
    return db::proposedKey(kTripFile, kTripTable, QStringLiteral("CODIGO"), kTripCodeWidth);
}

db::Read<qint64> tripCount()
{
    QString error;
    const auto rows = db::selectRows(kTripFile, QStringLiteral("SELECT COUNT(*) AS n FROM frota"), {}, &error);
    if (!rows) return db::Read<qint64>::failure(error);
    return db::Read<qint64>::of(rows->isEmpty() ? 0 : rows->first().value("n").toLongLong());
}

db::Read<std::optional<TripDocument>> loadTrip(const QString& code)
{
    // The trip and its lines are read through one transaction, with the reader that save and
    // deletion use. A successful result holding no document means the code does not exist.
    db::Transaction tx(tripFiles(), false);
    auto d = readTrip(tx, padded(code));
    if (!d) return db::Read<std::optional<TripDocument>>::failure(tx.error());
    return db::Read<std::optional<TripDocument>>::of(*d);
}

db::Read<QStringList> tripCustomers()
{
    QString error;
    const auto rows = db::selectRows(kTripFile, QStringLiteral("SELECT DISTINCT c15 FROM frota ORDER BY c15"), {}, &error);
    if (!rows) return db::Read<QStringList>::failure(error);
    QStringList out;
    for (const QVariantMap& r : *rows)
        if (!db::text(r, "c15").isEmpty()) out << db::text(r, "c15");
    return db::Read<QStringList>::of(out);
}

TripSaveOutcome saveTrip(const Trip& t, Numbering numbering, const db::Snapshot* loaded, bool overwrite,
                         const QDate& today)
{
    // Refused before any file is opened. From here on, each early return leaves without a commit.
    if (const auto refusal = refusalOf(t)) return {db::WriteOutcome::failed(db::Result::failure(refusal->message)), {}};
    QString code = padded(t.code);
    // The receivables and accounts files join the three trip files because new lines are posted in
    // this transaction: trip and postings are committed together or not at all.
    db::Transaction tx({kTripFile, kExpenseFile, kRevenueFile, kReceivableFile, accounts::kAccountsFile});
    if (!tx.ok()) return {db::WriteOutcome::failed(tx.status()), {}};
    const auto now = readTrip(tx, loaded ? loaded->key : code);
    if (!now) return {db::WriteOutcome::failed(tx.status()), {}};
    QString notice;
    if (loaded) {
        // A loaded trip is saved under the key it was loaded with, whatever code the screen now
        // holds.
        code = loaded->key;
        // Compares the stored trip with the one loaded; a trip that has vanished is passed as
        // nullopt. Any answer but No ends the save and goes back to the caller, which can call
        // again with overwrite.
        const db::Stale s =
            db::staleness(loaded, *now ? std::optional<db::Snapshot>((*now)->snapshot) : std::nullopt, overwrite);
        if (s != db::Stale::No) return {db::WriteOutcome::staleAs(s), {}};
    } else if (*now && numbering == Numbering::Proposed) {
        // Another station stored the proposal meanwhile: the trip takes the next free number.
        const QString next = db::nextKey(tx, kTripFile, kTripTable, QStringLiteral("CODIGO"), kTripCodeWidth);
        if (next.isEmpty()) return {db::WriteOutcome::failed(tx.status()), {}};
        notice = numberTakenNotice(code, next);
        code = next;
    } else if (*now && !overwrite) {
        // The user typed a number that is already stored and did not load that trip. It is
        // reported as changed, and only a call with overwrite replaces it.
        return {db::WriteOutcome::staleAs(db::Stale::Changed), {}};
    }
    // Written over another station's change, the trip keeps the lines that station posted
    // meanwhile: dropped, their payables and receivables would stay open under no line.
    Trip trip = t;
    int kept = 0;
    // Only a loaded trip that still exists can have gained lines from another station.
    if (loaded && *now) {
        const auto keepPosted = [&](const QList<TripLine>& stored, QList<TripLine>& onScreen, const QString& name) {
            // Holds the codes on screen and those present at loading. The second group keeps a
            // line the user removed from coming back. Loaded with A and B, B removed here, C
            // posted elsewhere: known is A and B, so only C is added.
            QSet<QString> known;
            for (const TripLine& l : onScreen) known << l.posted;
            for (const db::SnapshotRow& r : loaded->lines.value(name)) known << r.value(QStringLiteral("CONTA"));
            for (const TripLine& l : stored)
                if (!l.posted.isEmpty() && !known.contains(l.posted)) {
                    // Kept lines go after those on screen, so they get the last item numbers. They
                    // already carry a code, so writeLines does not post them again.
                    onScreen << l;
                    ++kept;
                }
        };
        keepPosted((*now)->trip.expenses, trip.expenses, QStringLiteral("despesas"));
        keepPosted((*now)->trip.revenues, trip.revenues, QStringLiteral("receitas"));
    }
    // This cannot replace the number-taken notice: lines are kept only for a loaded trip, and that
    // notice arises only without one.
    if (kept > 0) notice = keptLinesNotice(kept);
    // Counted from the copy, so the kept lines are part of the stored totals.
    const Totals totals = totalsOf(trip.expenses, trip.revenues);
    // The old rows must go before the new ones are inserted under the same code. The && chain
    // fixes that order and stops at the first statement that fails.
    const bool written =
        deleteStored(tx, code) &&
        tx.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(tx.table(kTripFile, kTripTable), kTripColumns),
                {code, dates::bind(t.date), t.plate, t.trips, dates::bind(t.departure), t.destination,
                 dates::bind(t.arrival), t.driver1, t.driver2, t.kmOut, t.kmIn, t.km.toDouble(), t.litres, t.average,
                 t.notes, t.customer, totals.expenses.toVariant(), totals.revenues.toVariant(),
                 totals.balance.toVariant(), t.timeOut, t.timeIn},
                QStringLiteral("gravação da viagem"), kTripFile) &&
        writeLines(tx, t, code, trip.expenses, true, today) && writeLines(tx, t, code, trip.revenues, false, today);
    if (!written) return {db::WriteOutcome::failed(tx.status()), {}};
    const db::Result r = tx.commit();
    if (!r) return {db::WriteOutcome::failed(r), {}};
    // The code is returned because it may differ from the one the caller sent, padded or
    // renumbered.
    return {db::WriteOutcome::written(code), notice};
}

db::WriteOutcome deleteTrip(const db::Snapshot& loaded)
{
    // Opens the trip files only: payables and receivables posted from the lines stay as they are.
    db::Transaction tx(tripFiles());
    if (!tx.ok()) return db::WriteOutcome::failed(tx.status());
    const auto now = readTrip(tx, loaded.key);
    if (!now) return db::WriteOutcome::failed(tx.status());
    // Overwrite is false here, so a trip changed since it was loaded is reported as stale instead
    // of deleted.
    const db::Stale s = db::staleness(&loaded, *now ? std::optional<db::Snapshot>((*now)->snapshot) : std::nullopt, false);
    if (s != db::Stale::No) return db::WriteOutcome::staleAs(s);
    if (!deleteStored(tx, loaded.key)) return db::WriteOutcome::failed(tx.status());
    const db::Result r = tx.commit();
    return r ? db::WriteOutcome::written(loaded.key) : db::WriteOutcome::failed(r);
}

std::optional<QList<QStringList>> searchTrips(SearchField field, const QString& prefix, const QStringList* after,
                                              int count, QString* error)
{
    // The column names come from this switch only, never from outside text.
    QString column;
    switch (field) {
    case SearchField::Destination: column = QStringLiteral("c5"); break;
    case SearchField::Plate: column = QStringLiteral("c2"); break;
    case SearchField::Customer: column = QStringLiteral("c15"); break;
    case SearchField::None: column = QStringLiteral("CODIGO"); break;
    }
    QStringList where;
    QVariantList params;
    // Without a search field the prefix is ignored and the list simply runs by code.
    if (field != SearchField::None && !prefix.isEmpty()) {
        where << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(column);
        params << db::startsPattern(prefix);
    }
    // Continues after the last row of the previous page, whose two final cells are the sort value
    // and the code. With no such row, or one too short, the list starts from the beginning.
    if (after && after->size() >= 2) {
        const QString lastValue = after->value(after->size() - 2), lastCode = after->last();
        if (field == SearchField::None) {
            where << QStringLiteral("CODIGO > ?");
            params << lastCode;
        } else {
            where << QStringLiteral("(%1 > ? COLLATE FOLD OR (%1 = ? COLLATE FOLD AND CODIGO > ?))").arg(column);
            // One value for each placeholder of the condition. After a row ending in "Santos" and
            // 12, the next page takes values above "Santos", or "Santos" again with a code above
            // 12, so trips sharing a value are not lost between pages.
            params << lastValue << lastValue << lastCode;
        }
    }
    // The order must use the same collation and the same tie-break by code as the condition above;
    // otherwise pages would skip or repeat rows.
    const QString order =
        field == SearchField::None ? QStringLiteral("CODIGO") : column + QStringLiteral(" COLLATE FOLD, CODIGO");
    // Bound last because LIMIT holds the last placeholder, after those of the prefix and the page
    // position.
    params << count;
    const auto rows = db::selectRows(
        kTripFile,
        QStringLiteral("SELECT CODIGO, c1, c2, c5, c15, td, tr, sd, %1 AS chave FROM frota%2 ORDER BY %3 LIMIT ?")
            .arg(column, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")), order),
        params, error);
    if (!rows) return std::nullopt;
    QList<QStringList> out;
    // The last two cells are what the next call reads back through after, so a new column has to
    // go before them.
    for (const QVariantMap& r : *rows)
        out << QStringList{db::text(r, "CODIGO"), db::text(r, "c2"), dates::toDisplay(dates::fromVariant(r.value("c1"))),
                           db::text(r, "c5"), currency(r.value("td")), currency(r.value("tr")), currency(r.value("sd")),
                           db::text(r, "chave"), db::text(r, "CODIGO")};
    return out;
}

// A sum of litres or averages with the decimals it has, up to three: "40", "21,5".
static QString plainNumber(double v)
{
    // The three fixed decimals guarantee a comma, which stops the loop before it reaches zeros of
    // the whole part: "100,000" becomes "100,", then "100".
    QString s = fmt::number(v, QStringLiteral("###,##0.000"));
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char(','))) s.chop(1);
    return s;
}

QStringList SummaryRow::cells() const
{
    // Kilometres show two decimals here, against three in kmText. The sixth cell is left blank,
    // and the balance is worked out when the cells are built.
    return {plate, fmt::number(km, QStringLiteral("###,##0.00")), QString::number(trips), plainNumber(litres),
            plainNumber(averages), QString(), fmt::money(expenses), fmt::money(revenues), fmt::money(balance())};
}

db::Read<QList<SummaryRow>> periodSummary(const QDate& from, const QDate& to)
{
    QString error;
    // Trips are chosen by their own date, both ends included, but revenues by the due date of each
    // posting. A trip of 30 May with a revenue line of 2 June counts as a trip in May, its revenue
    // in June. A vehicle without a trip in the period gets no row, even if it has postings there.
    const auto trips = db::selectRows(
        kTripFile,
        // One row per vehicle whatever the case its plate was typed in, as its postings are summed.
        QStringLiteral("SELECT MIN(c2) AS c2, SUM(c11) AS km, SUM(c3) AS n, SUM(c12) AS litros, SUM(c13) AS medias "
                       "FROM frota WHERE c1 BETWEEN ? AND ? GROUP BY c2 COLLATE FOLD ORDER BY c2 COLLATE FOLD"),
        {dates::bind(from), dates::bind(to)}, &error);
    if (!trips) return db::Read<QList<SummaryRow>>::failure(error);
    QList<SummaryRow> out;
    for (const QVariantMap& r : *trips) {
        SummaryRow s;
        // One of the spellings found in the group; the receivables query folds case, so it also
        // reaches postings made under the others.
        s.plate = db::text(r, "c2");
        s.km = Money::fromDouble(r.value("km").toDouble());
        s.trips = r.value("n").toLongLong();
        s.litres = r.value("litros").toDouble();
        // The sum of the trips' averages, not their mean: trips of 8.5 and 9 give 17.5.
        s.averages = r.value("medias").toDouble();
        const auto expenses = accounts::documentTotal(accounts::kPayable, s.plate, from, to, &error);
        // One failed total fails the whole summary, so the caller never gets a list with some
        // vehicles missing.
        if (!expenses) return db::Read<QList<SummaryRow>>::failure(error);
        s.expenses = *expenses;
        const auto revenues = db::selectRows(
            kReceivableFile,
            QStringLiteral("SELECT SUM(D5) AS total FROM Cada WHERE D4 = ? COLLATE FOLD AND D3 BETWEEN ? AND ?"),
            {s.plate, dates::bind(from), dates::bind(to)}, &error);
        if (!revenues) return db::Read<QList<SummaryRow>>::failure(error);
        s.revenues = sumOf(revenues);
        out << s;
    }
    return db::Read<QList<SummaryRow>>::of(out);
}

} // namespace fleet
