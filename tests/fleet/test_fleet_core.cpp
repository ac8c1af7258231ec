// Fleet trips and vehicles without a window: numbering, postings made once, deletion, the
// all-or-nothing save, the computed values, the search and the period summary.
#include "fleet_fixture.h"
#include "common/testing/testing.h"
#include "fleet/core/trips.h"
#include "fleet/core/vehicles.h"

#include <QTest>

using namespace fleet;
using namespace fleettest;

namespace {
// Ordered by CODIGO so that the first row is the payable of the trip's first expense line, which
// the field check in eachLinePostsOnce relies on. The filter on D1 leaves out any receivable kept
// in the same table.
const QString kPayablesSql = QStringLiteral(
    "SELECT CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, BX FROM CADA WHERE D1 = 'Pagar' ORDER BY CODIGO");
}

// Every test that touches files makes its own program folder, so numbers start at 000001 and row
// counts start at zero. Most follow one cycle: saveTrip stores the trip and its postings, loadTrip
// gives back the trip with a snapshot, and that snapshot goes into the next saveTrip or
// deleteTrip, which compares it with what is stored. After each step the rows are counted in the
// separate files, since a trip, its lines and its postings live in different ones.
class TestFleetCore : public QObject {
    Q_OBJECT
private slots:
    // The proposal is the highest stored number plus one, not the number of trips plus one: with
    // only 000041 stored, the next is 000042 while tripCount gives 1.
    void numbersFollowTheHighestStored()
    {
        testing::ProgramFolder folder;
        QCOMPARE(proposedTripCode(), QString("000001"));
        QVERIFY(storeElsewhere("000041"));
        QCOMPARE(proposedTripCode(), QString("000042"));
        QCOMPARE(*tripCount(), qint64(1));
    }

    // Follows one trip through three saves. A line is posted on the first save that carries it;
    // removing it later leaves its posting alone, and saving it again adds none. The payables
    // therefore go 3, 3, 4 while the expense rows go 3, 2, 3.
    void eachLinePostsOnce()
    {
        testing::ProgramFolder folder;
        Trip t = trip();
        t.code = proposedTripCode();
        t.expenses = {line(QDate(2026, 3, 10), "Combustível", "VEÍCULOS", 150),
                      line(QDate(2026, 3, 11), "Pedágio", "VIAGENS", 30),
                      line(QDate(2026, 3, 12), "Almoço", "VIAGENS", 45)};
        t.revenues = {line(QDate(2026, 3, 12), "Frete", "RECEITAS", 400)};
        // A fixed day, so that the D2 expected below does not depend on when the test runs. It
        // differs from the line dates, which shows that D2 takes the day of the save and D3 the
        // day of the line.
        const QDate today(2026, 3, 15);
        auto saved = saveTrip(t, Numbering::Proposed, nullptr, false, today);
        QVERIFY2(saved.outcome.ok(), qPrintable(saved.outcome.result.message));
        QCOMPARE(saved.outcome.key, QString("000001"));
        // The proposed number was still free, so there is no renumbering to tell the user about.
        QVERIFY(saved.notice.isEmpty());

        const auto payables = db::selectRows(accounts::kAccountsFile, kPayablesSql);
        QCOMPARE(payables->size(), 3);
        const QVariantMap& first = payables->first();
        // Values are compared as text because the expected variants and those read from the
        // database may have different types. The first line gives 10 March as D3, its plan as D8,
        // and the trip's plate, number and customer as D4, D7 and D9.
        for (const auto& [field, value] : QList<std::pair<QString, QVariant>>{
                 {"D1", "Pagar"}, {"D2", "2026-03-15"}, {"D3", "2026-03-10"}, {"D4", "ABC1D23"},
                 {"D5", Money::fromReais(150).toVariant()}, {"D6", "Combustível"}, {"D7", "000001"},
                 {"D8", "VEÍCULOS"}, {"D9", "Óptica São João"}, {"BX", "A"}})
            QCOMPARE(first.value(field).toString(), value.toString());
        // Receivables are posted to another file with a numbering of its own: the freight gets
        // 000001 although that code is already taken among the payables.
        const auto receivables = db::selectRows(kReceivableFile, "SELECT CODIGO, D1, D3, D4, D5, D7, BX FROM Cada");
        QCOMPARE(receivables->size(), 1);
        QCOMPARE(receivables->first().value("CODIGO").toString(), QString("000001"));
        QCOMPARE(receivables->first().value("D1").toString(), QString("Receber"));
        QCOMPARE(receivables->first().value("D5").toLongLong(), Money::fromReais(400).raw());
        // The totals are stored with the trip: expenses 150 + 30 + 45 = 225, revenue 400, so sd
        // must hold 175 in raw money units.
        const auto stored = db::selectRows(kTripFile, "SELECT td, tr, sd FROM frota");
        QCOMPARE(stored->first().value("sd").toLongLong(), Money::fromReais(400 - 225).raw());

        // Loaded, one expense removed, saved again: two lines, the three payables as they were.
        auto doc = loadTrip("1");
        // Two separate checks: the read worked, and a trip was found. The short number "1" was
        // enough to find 000001.
        QVERIFY(doc && doc.value);
        Trip again = doc.value->trip;
        QCOMPARE(again.expenses.size(), 3);
        // A loaded line carries the code of its posting. That mark is what tells the next save not
        // to post the line again, so code that copies or edits lines must keep it.
        QVERIFY(!again.expenses[1].posted.isEmpty());
        again.expenses.removeAt(1);
        saved = saveTrip(again, Numbering::Given, &doc.value->snapshot, false, today);
        QVERIFY(saved.outcome.ok());
        QCOMPARE(count(kExpenseFile, "frota"), 2);
        // The removed toll leaves the expense file, but its payable remains: postings belong to
        // the accounts once made.
        QCOMPARE(count(accounts::kAccountsFile, "CADA"), 3);
        QCOMPARE(count(kReceivableFile, "Cada"), 1);

        // A line added and saved: one more payable only.
        doc = loadTrip("000001");
        // Loaded afresh because the save above changed the stored trip; the earlier snapshot would
        // now count as outdated and the save would be refused.
        again = doc.value->trip;
        again.expenses << line(QDate(2026, 3, 13), "Estacionamento", "VIAGENS", 12);
        QVERIFY(saveTrip(again, Numbering::Given, &doc.value->snapshot, false, today).outcome.ok());
        QCOMPARE(count(accounts::kAccountsFile, "CADA"), 4);
        QCOMPARE(count(kExpenseFile, "frota"), 3);
        QCOMPARE(count(kReceivableFile, "Cada"), 1);
        // The new payable is the fourth in the accounts although the trip has only three lines,
        // because the payable of the removed toll still holds its number.
        QCOMPARE(loadTrip("000001").value->trip.expenses.last().posted, QString("000004"));
    }

    // Deleting removes the trip and its expense and revenue rows, while the payable and the
    // receivable stay for the accounts to settle.
    void deletionKeepsThePostings()
    {
        testing::ProgramFolder folder;
        Trip t = trip();
        t.code = "000001";
        t.expenses = {line(QDate(2026, 3, 10), "Combustível", "VEÍCULOS", 150)};
        t.revenues = {line(QDate(2026, 3, 10), "Frete", "RECEITAS", 400)};
        QVERIFY(saveTrip(t, Numbering::Proposed, nullptr, false).outcome.ok());
        // Kept after the deletion on purpose: the same snapshot is used for the second attempt,
        // which must report the trip as deleted.
        const auto doc = loadTrip("000001");
        QVERIFY(deleteTrip(doc.value->snapshot).ok());
        QVERIFY(!loadTrip("000001").value);
        QCOMPARE(count(kTripFile, "frota"), 0);
        QCOMPARE(count(kExpenseFile, "frota"), 0);
        QCOMPARE(count(kRevenueFile, "frota"), 0);
        QCOMPARE(count(accounts::kAccountsFile, "CADA"), 1);
        QCOMPARE(count(kReceivableFile, "Cada"), 1);
        // Deleting it again: it is gone, nothing is done.
        QCOMPARE(deleteTrip(doc.value->snapshot).stale, db::Stale::Deleted);
    }

    // A save writes to five files, and a failure in one must undo them all. Only the accounts file
    // is locked here, so the other four could have been written and would show a partial save.
    void aLockedAccountsFileStoresNothing()
    {
        testing::ProgramFolder folder;
        Trip t = trip();
        t.code = "000001";
        t.expenses = {line(QDate(2026, 3, 10), "Combustível", "VEÍCULOS", 150)};
        t.revenues = {line(QDate(2026, 3, 10), "Frete", "RECEITAS", 400)};
        TripSaveOutcome saved;
        {
            // The inner block ends the lock before the counts below. Lock closes the program's
            // connections and shortens the busy timeout to 100 ms, so the save fails quickly; its
            // destructor restores 5000 ms.
            Lock lock(accounts::kAccountsFile);
            QVERIFY(lock.ok());
            saved = saveTrip(t, Numbering::Proposed, nullptr, false);
        }
        QVERIFY(!saved.outcome.ok());
        QCOMPARE(saved.outcome.result.message, QString(db::kNotDone));
        for (const auto& [file, table] : QList<std::pair<QString, QString>>{{kTripFile, "frota"}, {kExpenseFile, "frota"},
                                                                            {kRevenueFile, "frota"}, {kReceivableFile, "Cada"},
                                                                            {accounts::kAccountsFile, "CADA"}})
            QCOMPARE(count(file, table), 0);
    }

    // The two kinds of numbering treat a collision differently. A proposed number moves on by
    // itself and says so in the notice, while a given one stops with a stale result until the
    // caller asks to overwrite.
    void aProposalTakenMeanwhileGoesToTheNextNumber()
    {
        testing::ProgramFolder folder;
        QVERIFY(storeElsewhere("000011"));
        Trip t = trip();
        t.code = proposedTripCode();
        QCOMPARE(t.code, QString("000012"));
        // Must come after the proposal was read: 000012 is free when proposed and taken when
        // saved, so the save has to look for the next number, 000013.
        QVERIFY(storeElsewhere("000012"));  // another station, before this one saves
        const auto saved = saveTrip(t, Numbering::Proposed, nullptr, false);
        QVERIFY(saved.outcome.ok());
        QCOMPARE(saved.outcome.key, QString("000013"));
        QCOMPARE(saved.notice, QString("O número 000012 já foi usado; a viagem foi gravada com o número 000013."));
        // The other station's trip under 000012 is untouched by the renumbered save.
        QCOMPARE(loadTrip("000012").value->trip.plate, QString("OUT9X99"));
        // A typed number found stored meanwhile is a change: asked before it is replaced.
        Trip typed = trip();
        typed.code = "000014";
        QVERIFY(storeElsewhere("000014"));
        // No snapshot means this caller never saw a stored trip under the number, so finding one
        // counts as a change. The last argument, true in the next call, is the user's consent to
        // replace it.
        QCOMPARE(saveTrip(typed, Numbering::Given, nullptr, false).outcome.stale, db::Stale::Changed);
        QVERIFY(saveTrip(typed, Numbering::Given, nullptr, true).outcome.ok());
        QCOMPARE(loadTrip("000014").value->trip.plate, QString("ABC1D23"));
    }

    // The stale check comes before any posting takes effect: the refused save carries a new
    // expense, yet the accounts stay empty and the other destination stands.
    void aTripChangedElsewherePostsNothing()
    {
        testing::ProgramFolder folder;
        Trip t = trip();
        t.code = "000001";
        QVERIFY(saveTrip(t, Numbering::Proposed, nullptr, false).outcome.ok());
        const auto doc = loadTrip("000001");
        Trip other = doc.value->trip;
        other.destination = "Santos";
        QVERIFY(saveTrip(other, Numbering::Given, &doc.value->snapshot, false).outcome.ok());
        // Starts from the trip as first loaded, so it is paired with a snapshot that the save of
        // "Santos" has already outdated.
        Trip mine = doc.value->trip;
        mine.expenses = {line(QDate(2026, 3, 10), "Combustível", "VEÍCULOS", 150)};
        QCOMPARE(saveTrip(mine, Numbering::Given, &doc.value->snapshot, false).outcome.stale, db::Stale::Changed);
        QCOMPARE(count(accounts::kAccountsFile, "CADA"), 0);
        QCOMPARE(loadTrip("000001").value->trip.destination, QString("Santos"));
    }

    // Written over another station's change (Sim to the question), the trip keeps the expense
    // that station posted meanwhile, so its lines and its payables agree; the notice says so.
    void anOverwriteKeepsTheLinesPostedMeanwhile()
    {
        testing::ProgramFolder folder;
        Trip t = trip();
        t.code = "000001";
        t.expenses = {line(QDate(2026, 3, 10), "Combustível", "VEÍCULOS", 188)};
        QVERIFY(saveTrip(t, Numbering::Given, nullptr, false).outcome.ok());
        // Taken before the other station adds its toll. This snapshot knows one expense, and so
        // the save can tell a line added elsewhere from one removed here.
        const auto mine = loadTrip("000001");
        {
            const auto theirs = loadTrip("000001");
            Trip other = theirs.value->trip;
            other.expenses << TripLine{QDate(2026, 3, 11), "Pedágio", "VEÍCULOS", Money::fromCents(1250), {}};
            QVERIFY(saveTrip(other, Numbering::Given, &theirs.value->snapshot, false).outcome.ok());
        }
        Trip edited = mine.value->trip;
        edited.destination = "Santos";
        // The first attempt is refused and must leave everything as it was; the same trip and
        // snapshot then go in again with the overwrite allowed.
        QCOMPARE(saveTrip(edited, Numbering::Given, &mine.value->snapshot, false).outcome.stale, db::Stale::Changed);
        const TripSaveOutcome o = saveTrip(edited, Numbering::Given, &mine.value->snapshot, true);
        QVERIFY(o.outcome.ok());
        QCOMPARE(o.notice, keptLinesNotice(1));
        const Trip stored = loadTrip("000001").value->trip;
        QCOMPARE(stored.destination, QString("Santos"));
        QCOMPARE(stored.expenses.size(), 2);
        // 188,00 of fuel plus the kept 12,50 toll gives 200,50, or 20050 cents. The trip's total
        // and the sum of the payables must both show it; dropping the toll would leave the
        // accounts 12,50 above the trip.
        QCOMPARE(db::selectText(kTripFile, "SELECT td FROM frota").toLongLong(), qlonglong(Money::fromCents(20050).raw()));
        QCOMPARE(db::selectText(accounts::kAccountsFile, "SELECT SUM(D5) FROM CADA").toLongLong(), qlonglong(Money::fromCents(20050).raw()));
        // A line this screen removed itself is gone from the trip as in a plain save.
        const auto again = loadTrip("000001");
        // This snapshot already contains both lines, so the missing one is a removal made here: it
        // is not brought back and no notice is given.
        Trip fewer = again.value->trip;
        fewer.expenses.removeLast();
        const TripSaveOutcome plain = saveTrip(fewer, Numbering::Given, &again.value->snapshot, false);
        QVERIFY(plain.outcome.ok() && plain.notice.isEmpty());
        QCOMPARE(loadTrip("000001").value->trip.expenses.size(), 1);
    }

    // Worked rows: 1480 - 1250 = 230 km, and 230 / 20 l = 11,500. Zero litres gives an average of
    // 0,000 instead of a division by zero. "1.250,5" reads as 1250.5, so 229,500 km over 3 l is
    // 76,500. An empty starting reading counts as 0, giving 80 km.
    void computedValues_data()
    {
        QTest::addColumn<QString>("kmOut");
        QTest::addColumn<QString>("kmIn");
        QTest::addColumn<double>("litres");
        QTest::addColumn<QString>("km");
        QTest::addColumn<QString>("average");
        QTest::newRow("20 l") << "1250" << "1480" << 20.0 << "230,000" << "11,500";
        QTest::newRow("no litres") << "1250" << "1480" << 0.0 << "230,000" << "0,000";
        QTest::newRow("decimals") << "1.250,5" << "1480" << 3.0 << "229,500" << "76,500";
        QTest::newRow("empty out") << "" << "80" << 8.0 << "80,000" << "10,000";
    }
    void computedValues()
    {
        QFETCH(QString, kmOut);
        QFETCH(QString, kmIn);
        QFETCH(double, litres);
        const auto km = kmTravelled(kmOut, kmIn);
        // Checked before the dereference below, since kmTravelled can return no value.
        QVERIFY(km);
        QTEST(kmText(*km), "km");
        QTEST(averageText(averageOf(*km, litres)), "average");
    }

    // The balance is revenues less expenses, 400 - 150 = 250. An empty list adds up to zero, so
    // without expenses the balance is the full 400. The lines carry no date because the totals do
    // not depend on it.
    void totals()
    {
        QList<TripLine> expenses{line({}, "a", "p", 150)};
        const QList<TripLine> revenues{line({}, "b", "p", 400)};
        Totals t = totalsOf(expenses, revenues);
        QCOMPARE(QStringList({fmt(t.expenses), fmt(t.revenues), fmt(t.balance)}), QStringList({"150,00", "400,00", "250,00"}));
        expenses.clear();
        t = totalsOf(expenses, revenues);
        QCOMPARE(QStringList({fmt(t.expenses), fmt(t.balance)}), QStringList({"0,00", "400,00"}));
    }

    // Trips count by their record date, but postings by their due date and plate, so the two sides
    // of a row can come from different trips. The data puts items on both sides of the period to
    // keep the rules apart.
    void summaryPerPlate()
    {
        testing::ProgramFolder folder;
        const QDate from(2026, 3, 1), to(2026, 3, 31);
        Trip a = trip("ABC1D23", QDate(2026, 3, 10));
        a.code = "000001";
        a.expenses = {line(QDate(2026, 3, 20), "Combustível", "VEÍCULOS", 150),
                      line(QDate(2026, 4, 2), "Pneus", "VEÍCULOS", 900)};  // due after the period
        a.revenues = {line(QDate(2026, 3, 21), "Frete", "RECEITAS", 400)};
        QVERIFY(saveTrip(a, Numbering::Given, nullptr, false).outcome.ok());
        Trip b = trip("ABC1D23", QDate(2026, 3, 30));
        b.code = "000002";
        b.average = 10;
        QVERIFY(saveTrip(b, Numbering::Given, nullptr, false).outcome.ok());
        Trip late = trip("ABC1D23", QDate(2026, 4, 1));  // counted by its record date: out
        late.code = "000003";
        late.expenses = {line(QDate(2026, 3, 5), "Óleo", "VEÍCULOS", 60)};  // but its posting is due inside
        QVERIFY(saveTrip(late, Numbering::Given, nullptr, false).outcome.ok());
        Trip quiet = trip("XYZ9Z99", QDate(2026, 3, 15));
        quiet.code = "000004";
        QVERIFY(saveTrip(quiet, Numbering::Given, nullptr, false).outcome.ok());
        {
            // A receivable of the accounts under the plate, and a payable typed in small letters.
            db::Transaction tx(accounts::kAccountsFile);
            // The 1000 receivable sits in the accounts file, not among the fleet receivables, and
            // must not reach the revenues. The payable of 5 copied from it must count, whatever
            // the case of its plate.
            accounts::Account r;
            r.operation = accounts::kReceivable;
            r.due = QDate(2026, 3, 15);
            r.document = "ABC1D23";
            r.amount = Money::fromReais(1000);
            QVERIFY(!accounts::appendAccount(tx, r).isEmpty());
            accounts::Account p = r;
            p.operation = accounts::kPayable;
            p.document = "abc1d23";
            p.amount = Money::fromReais(5);
            QVERIFY(!accounts::appendAccount(tx, p).isEmpty());
            QVERIFY(tx.commit());
        }
        const auto s = periodSummary(from, to);
        QVERIFY(s);
        QCOMPARE(s->size(), 2);
        // Two trips give 230 + 230 = 460 km, 40 litres and averages added up, 11,5 + 10 = 21,5,
        // not their mean. Expenses are 150 + 60 + 5 = 215, without the 900 due in April; the
        // balance is 400 - 215 = 185.
        QCOMPARE(s->at(0).cells(), QStringList({"ABC1D23", "460,00", "2", "40", "21,5", "", "215,00", "400,00", "185,00"}));
        QCOMPARE(s->at(1).cells(), QStringList({"XYZ9Z99", "230,00", "1", "20", "11,5", "", "0,00", "0,00", "0,00"}));

        // A trip typed with the plate in small letters is the same vehicle: one row, each
        // posting counted once.
        Trip small = trip("abc1d23", QDate(2026, 3, 12));
        small.code = "000005";
        QVERIFY(saveTrip(small, Numbering::Given, nullptr, false).outcome.ok());
        const auto folded = periodSummary(from, to);
        QCOMPARE(folded->size(), 2);
        // The third trip adds 230 km, 20 litres and 11,5 to the same row. The money is unchanged:
        // treating the two spellings as two vehicles would split the row or count the postings
        // twice.
        QCOMPARE(folded->at(0).cells(), QStringList({"ABC1D23", "690,00", "3", "60", "33", "", "215,00", "400,00", "185,00"}));
    }

    void searchMatchesTypedTextLiterally()
    {
        testing::ProgramFolder folder;
        const QList<std::pair<QString, QString>> trips{
            {"000001", "São Paulo"}, {"000002", "sa_nto"}, {"000003", "Santos"}, {"000004", "50% Centro"}, {"000005", "500 km"}};
        for (const auto& [code, destination] : trips) {
            Trip t = trip();
            t.code = code;
            t.destination = destination;
            QVERIFY(saveTrip(t, Numbering::Given, nullptr, false).outcome.ok());
        }
        // Gives the trip numbers only, from the first cell of each row. The limit of 50 exceeds
        // the five trips, so each call returns the full result.
        const auto codes = [](SearchField f, const QString& typed) {
            QStringList out;
            const auto found = searchTrips(f, typed, nullptr, 50);
            for (const QStringList& r : *found) out << r[0];
            return out;
        };
        QStringList sa = codes(SearchField::Destination, "sa");
        // Sorted because this check is about which trips match, not the order the search gives
        // them.
        sa.sort();
        QCOMPARE(sa, QStringList({"000001", "000002", "000003"}));  // accents aside, as case
        QCOMPARE(codes(SearchField::Destination, "SÃO"), QStringList({"000001"}));
        QCOMPARE(codes(SearchField::Destination, "sao"), QStringList({"000001"}));
        // The underscore and the percent sign are LIKE wildcards in SQL. Taken as such, "sa_"
        // would also find Santos, and "50%" would also find "500 km".
        QCOMPARE(codes(SearchField::Destination, "sa_"), QStringList({"000002"}));
        QCOMPARE(codes(SearchField::Destination, "50%"), QStringList({"000004"}));
        QCOMPARE(codes(SearchField::Plate, "abc"), QStringList({"000001", "000002", "000003", "000004", "000005"}));
        QCOMPARE(codes(SearchField::Customer, "xyz"), QStringList());
        // Paged two by two, the pages make the whole list in its order.
        QList<QStringList> paged;
        for (;;) {
            // The last row already read marks where the next page begins, and null asks for the
            // first. Five trips come as 2, 2 and 1 rows, and the empty page after them ends the
            // loop.
            const auto page = searchTrips(SearchField::Destination, "", paged.isEmpty() ? nullptr : &paged.last(), 2);
            QVERIFY(page);
            if (page->isEmpty()) break;
            paged << *page;
        }
        QCOMPARE(paged, *searchTrips(SearchField::Destination, "", nullptr, 50));
        QCOMPARE(paged.size(), 5);
        const auto first = *searchTrips(SearchField::None, "", nullptr, 2);
        QCOMPARE(first.first()[4], QString("R$ 0,00"));
    }

    // The plate identifies a vehicle regardless of case, so saving "abc1d23" replaces the stored
    // row. A plate of spaces counts as missing, and deleting an unknown plate succeeds without
    // doing anything.
    void vehicles()
    {
        testing::ProgramFolder folder;
        Vehicle v{"ABC1D23", "Fiorino", "2020", "Branco", "123", "9BD", ""};
        QVERIFY(saveVehicle(v));
        v.colour = "Prata";
        v.plate = "abc1d23";
        QVERIFY(saveVehicle(v));
        const auto all = readVehicles();
        QCOMPARE(all->size(), 1);
        QCOMPARE(all->first().colour, QString("Prata"));
        QCOMPARE(saveVehicle(Vehicle{"  ", "Fiorino", "", "", "", "", ""}).message, kNoPlate);
        QCOMPARE(readVehicles()->size(), 1);
        QVERIFY(deleteVehicle("ZZZ0000"));
        QVERIFY(deleteVehicle("ABC1D23"));
        QVERIFY(readVehicles()->isEmpty());
    }

private:
    // In the pattern the comma groups and the point marks decimals; the text comes out in
    // Brazilian form, such as 150,00.
    static QString fmt(const Money& m) { return m.format("###,##0.00"); }
};

// Runs without a GUI application, so nothing tested in this class may create a widget.
QTEST_GUILESS_MAIN(TestFleetCore)
#include "test_fleet_core.moc"
