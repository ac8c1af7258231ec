// Maintenance contracts, their monthly billing and the support call log without a window.
#include "service/core/contracts.h"
#include "service/core/serviceorder.h"
#include "service/core/supportcalls.h"

#include "accounts/core/accounts.h"
#include "common/db.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"

#include <QtTest>

using namespace service;
using testing::PlanStep;

namespace {

// Builds a contract in memory without storing it. The dates are fixed, 05/01/2026 to 04/01/2027,
// so tests that depend on the order by end date set their own. Machines are numbered from 1,
// giving serials such as SN-100-2.
Contract contract(const QString& number, const QString& customer, const QString& dueDay, Money monthly, int machines)
{
    Contract c;
    c.customer = customer;
    c.number = number;
    c.start = QDate(2026, 1, 5);
    c.end = QDate(2027, 1, 4);
    c.dueDay = dueDay;
    c.monthly = monthly;
    c.adjustment = "IGPM anual";
    for (int i = 1; i <= machines; ++i) c.machines << ContractMachine{QString("Impressora %1").arg(i), QString("SN-%1-%2").arg(number).arg(i)};
    return c;
}

// Saves as a new contract: with a null snapshot, a number that is already stored is refused. The
// result is returned so that the calling test can stop itself with QVERIFY.
bool store(const Contract& c)
{
    return saveContract(c, nullptr, false).ok();
}

// Code order is the order of creation here, so rows[0] is the first account billed and last() the
// newest.
QList<QVariantMap> accountsStored()
{
    return *db::selectRows(accounts::kAccountsFile, "SELECT * FROM CADA ORDER BY CODIGO");
}

// Reduces a listing to its contract numbers and keeps their order, so one comparison checks both
// which contracts were found and how they were sorted.
QStringList numbers(const db::Read<QList<ContractListRow>>& r)
{
    QStringList out;
    for (const ContractListRow& row : *r) out << row.number;
    return out;
}

} // namespace

// Checks the contract, billing and support call rules by calling the core and then reading the
// stored rows. A contract has one row per machine, with the contract's fields repeated in each.
// Loading gives the contract together with a snapshot, and saving or deleting compares that
// snapshot with the file to notice changes made meanwhile. Billing starts from a listing but reads
// each contract again. Apart from dueDates, each test works in a program folder of its own.
class TestContractsCore : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> m_folder;
private slots:
    void init()
    {
        // The due-date rule needs no program folder; laying one out per row costs seconds.
        if (QTest::currentTestFunction() == QLatin1String("dueDates")) return;
        m_folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    // Also runs after each dueDates row, when m_folder was never set; reset() on an empty pointer
    // does nothing. The connections close before the folder goes, so no database file is still
    // open by then.
    void cleanup()
    {
        db::closeAll();
        m_folder.reset();
    }

    // Three machines are three rows repeating the contract fields; loading gives them back in
    // order; saving under a new number copies the contract and keeps the first.
    void saveLoadAndCopy()
    {
        QVERIFY(store(contract("100", "Gráfica São João", "10", Money::fromCents(35050), 3)));
        const auto rows = *db::selectRows(kContractFile, "SELECT * FROM CONTRA ORDER BY rowid");
        QCOMPARE(rows.size(), 3);
        for (const QVariantMap& r : rows) {
            QCOMPARE(r["C1"].toString(), QString("Gráfica São João"));
            QCOMPARE(r["C3"].toString(), QString("2026-01-05"));
            QCOMPARE(r["C4"].toString(), QString("2027-01-04"));
            QCOMPARE(r["C5"].toString(), QString("10"));
            // 350,50 in ten-thousandths is 3505000, and each of the three rows carries the full
            // monthly value, not a third of it.
            QCOMPARE(r["C6"].toLongLong(), 3505000LL);
            QCOMPARE(r["C7"].toString(), QString("IGPM anual"));
        }
        // Row order is the order of the machines in the list, which loading relies on to give them
        // back as they were typed.
        QCOMPARE(rows[2]["C9"].toString(), QString("SN-100-3"));

        auto loaded = loadContract("100");
        // Two separate questions: whether the file could be read, and whether the number was found
        // in it. The missing contract 300 below is a successful read with no value.
        QVERIFY(loaded && loaded->has_value());
        Contract copy = (*loaded)->contract;
        QCOMPARE(copy.machines.size(), 3);
        QCOMPARE(copy.machines[1], (ContractMachine{"Impressora 2", "SN-100-2"}));
        QCOMPARE(copy.monthly, Money::fromCents(35050));
        copy.number = "200";
        // The snapshot is that of contract 100 while the number is now 200, so the save adds a
        // second contract and does not replace the loaded one.
        QVERIFY(saveContract(copy, &(*loaded)->snapshot, false).ok());
        QCOMPARE(*contractNumbers(), QStringList({"100", "200"}));
        QVERIFY(!loadContract("300")->has_value());
    }

    // A contract without machines, without a customer, a number or a due day is refused: the
    // stored machines stay.
    void refusals()
    {
        QVERIFY(store(contract("100", "Ana", "10", Money::fromReais(100), 2)));
        auto loaded = loadContract("100");
        Contract c = (*loaded)->contract;
        c.machines.clear();
        QCOMPARE(checkContract(c).focus, QString("C8"));
        // The save makes the check itself, so a caller that skips checkContract is refused too.
        // Since the rows are the machines, a contract with none would have no row left to hold it.
        QVERIFY(!saveContract(c, &(*loaded)->snapshot, false).ok());
        QCOMPARE(loadContract("100")->value().contract.machines.size(), 2);
        // Starts again from the loaded contract, so that its machines are back and the due day is
        // the only thing wrong.
        c = (*loaded)->contract;
        c.dueDay = " ";
        QCOMPARE(checkContract(c).focus, QString("C5"));
        QCOMPARE(checkContract(c).message, kDueDayRequired);
        c.customer.clear();
        // The due day is still blank here; the focus goes to C1 because the customer is checked
        // first.
        QCOMPARE(checkContract(c).focus, QString("C1"));
    }

    // A save over a contract changed since loading asks first; a number stored meanwhile is not
    // overwritten by a new contract; a deletion of a changed contract does nothing.
    void staleSavesAndDeletion()
    {
        QVERIFY(store(contract("100", "Ana", "10", Money::fromReais(100), 2)));
        const auto loaded = loadContract("100")->value();
        // Plays the part of another station: it starts from the same loaded contract, adds a third
        // machine and saves while the snapshot still matches. From then on loaded.snapshot is out
        // of date.
        Contract other = loaded.contract;
        other.machines << ContractMachine{"Scanner", "SC-1"};
        QVERIFY(saveContract(other, &loaded.snapshot, false).ok());
        QCOMPARE(saveContract(loaded.contract, &loaded.snapshot, false).stale, db::Stale::Changed);
        QCOMPARE(deleteContract(loaded.snapshot).stale, db::Stale::Changed);
        // A null snapshot claims that the number is free. Finding 100 stored is reported as
        // Changed, so Bruno's contract does not replace Ana's.
        QCOMPARE(saveContract(contract("100", "Bruno", "5", Money(), 1), nullptr, false).stale, db::Stale::Changed);
        // Three machines mean the other station's save is intact after two refused saves and one
        // refused deletion.
        QCOMPARE(loadContract("100")->value().contract.machines.size(), 3);

        const auto now = loadContract("100")->value();
        QVERIFY(deleteContract(now.snapshot).ok());
        QVERIFY(contractNumbers()->isEmpty());
        // Saving a contract that was deleted meanwhile is reported as Deleted, apart from Changed,
        // and does not quietly create it again.
        QCOMPARE(saveContract(now.contract, &now.snapshot, false).stale, db::Stale::Deleted);
    }

    // The three listings, one row per contract, by end date.
    void listings()
    {
        Contract late = contract("300", "Ótica Central", "15", Money::fromReais(200), 2);
        // The end dates are 2025 for 200, 2027 for 100 and 2028 for 300, while they are stored as
        // 300, 100, 200. The expected order therefore matches neither the numbers nor the order of
        // saving.
        late.end = QDate(2028, 5, 1);
        QVERIFY(store(late));
        QVERIFY(store(contract("100", "ótica central", "10", Money::fromReais(100), 3)));
        Contract other = contract("200", "Bruno", "5", Money::fromReais(50), 1);
        other.end = QDate(2025, 1, 1);
        // The same serial as the second machine of contract 100, so one serial search has to
        // return two contracts.
        other.machines[0].serial = "SN-100-2";
        QVERIFY(store(other));
        QCOMPARE(numbers(listContracts(ContractSearch::All)), QStringList({"200", "100", "300"}));
        // The stored names differ from each other and from the search text in case, the accented
        // first letter included.
        QCOMPARE(numbers(listContracts(ContractSearch::Customer, "ÓTICA CENTRAL")), QStringList({"100", "300"}));
        QCOMPARE(numbers(listContracts(ContractSearch::Serial, "sn-100-2")), QStringList({"200", "100"}));
        const auto all = listContracts(ContractSearch::All);
        // Contract 100 has three machine rows but appears once, with its monthly value as stored
        // and not multiplied by three.
        QCOMPARE(all->at(1).monthly, Money::fromReais(100));
        QCOMPARE(all->at(1).dueDay, QString("10"));
        QCOMPARE(all->at(1).customer, QString("ótica central"));
        QCOMPARE(all->at(0).end, QDate(2025, 1, 1));
    }

    void dueDates_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<QDate>("due");
        QTest::newRow("10 de março") << "10" << 3 << QDate(2026, 3, 10);
        QTest::newRow("um dígito") << "5" << 3 << QDate(2026, 3, 5);
        QTest::newRow("zero à esquerda") << "07" << 12 << QDate(2026, 12, 7);
        // A day the month lacks becomes its last day: 31 in April gives the 30th, and 30 in
        // February 2026, not a leap year, gives the 28th.
        QTest::newRow("31 em abril") << "31" << 4 << QDate(2026, 4, 30);
        QTest::newRow("30 em fevereiro") << "30" << 2 << QDate(2026, 2, 28);
        QTest::newRow("espaços") << " 8 " << 1 << QDate(2026, 1, 8);
        QTest::newRow("letra") << "x" << 3 << QDate();
        QTest::newRow("zero") << "0" << 3 << QDate();
        // 32 is refused, not brought down to the 31st. Only days from 1 to 31 are accepted, and
        // the month's length is applied after that.
        QTest::newRow("32") << "32" << 3 << QDate();
        QTest::newRow("negativo") << "-5" << 3 << QDate();
        QTest::newRow("decimal") << "5,5" << 3 << QDate();
    }
    void dueDates()
    {
        QFETCH(QString, day);
        QFETCH(int, month);
        QFETCH(QDate, due);
        const auto d = billingDueDate(day, month, 2026);
        // A refused day comes back without a value; it is turned into an invalid QDate so that it
        // can be compared with the QDate() of the refusal rows.
        QCOMPARE(d.value_or(QDate()), due);
    }

    // Every listed contract becomes an open receivable of the month; twice adds nothing.
    void billing()
    {
        QVERIFY(store(contract("100", "Ana", "10", Money::fromCents(35050), 3)));
        QVERIFY(store(contract("200", "Bruno", "31", Money::fromReais(80), 1)));
        const auto listed = *listContracts(ContractSearch::All);
        // A date in June with March as the billed month keeps the two dates apart: D2 takes the
        // day of billing, while D3 takes the due day in the chosen month of the same year.
        const QDate today(2026, 6, 20);
        BillingOutcome o = billContracts(listed, 3, today);
        QVERIFY2(o.result.ok, qPrintable(o.result.message));
        QCOMPARE(o.message, kBilled);
        auto rows = accountsStored();
        // Contract 100 has three machines and contract 200 has one, yet there are two accounts:
        // billing goes by contract, not by stored row.
        QCOMPARE(rows.size(), 2);
        const QVariantMap& a = rows[0];
        QCOMPARE(a["CODIGO"].toString(), QString("000001"));
        QCOMPARE(a["D1"].toString(), QString("Receber"));
        QCOMPARE(a["D2"].toString(), QString("2026-06-20"));
        QCOMPARE(a["D3"].toString(), QString("2026-03-10"));
        QCOMPARE(a["D4"].toString(), QString("100"));
        QCOMPARE(a["D5"].toLongLong(), 3505000LL);
        QCOMPARE(a["D6"].toString(), QString("Manutenção mensal: MARÇO / 2026"));
        QCOMPARE(a["D8"].toString(), QString("Receita Contrato"));
        QCOMPARE(a["D9"].toString(), QString("Ana"));
        QCOMPARE(a["GRUPO"].toString(), QString("ADM"));
        QCOMPARE(a["BX"].toString(), QString("A"));
        // March has 31 days, so Bruno's due day stays as typed; April below shows it shortened.
        QCOMPARE(rows[1]["D3"].toString(), QString("2026-03-31"));

        o = billContracts(listed, 3, today);
        QVERIFY(o.result.ok);
        // Skipping contracts already billed is a success, not an error: the result is ok, and the
        // count and the message tell what was left out.
        QCOMPARE(o.skipped, 2);
        QCOMPARE(o.message, kBilled + "\n2 contrato(s) já gerado(s) neste mês não foram lançados novamente.");
        QCOMPARE(accountsStored().size(), 2);
        // Another month is billed again; April lacks the 31st.
        QCOMPARE(billContracts(listed, 4, today).billed, 2);
        QCOMPARE(accountsStored().last()["D3"].toString(), QString("2026-04-30"));
        // An empty list bills nothing and says it went well.
        QCOMPARE(billContracts({}, 5, today).message, kBilled);
    }

    // A due day that does not read, or a lock on the accounts, stores nothing at all.
    void billingStoresAllOrNothing()
    {
        QVERIFY(store(contract("100", "Ana", "10", Money::fromReais(10), 1)));
        QVERIFY(store(contract("200", "Bruno", "x", Money::fromReais(20), 1)));
        const auto listed = *listContracts(ContractSearch::All);
        BillingOutcome o = billContracts(listed, 3);
        QCOMPARE(o.result.message, QString("Contrato 200: dia de vencimento inválido."));
        // Contract 100 has a readable due day and could have been billed, but the bad day of
        // contract 200 stops the whole list, so Ana has no account either.
        QVERIFY(accountsStored().isEmpty());

        // Lists only the contract that can be billed, so under the lock below the lock is the only
        // reason left to fail.
        const auto good = *listContracts(ContractSearch::Customer, "Ana");
        QCOMPARE(good.size(), 1);
        {
            testing::FileLock lock(accounts::kAccountsFile);
            QVERIFY(lock.ok());
            o = billContracts(good, 3);
            QVERIFY(!o.result.ok);
            QCOMPARE(o.result.message, QString("Operação não realizada."));
        }
        QVERIFY(accountsStored().isEmpty());
        // The same list goes through once the lock is gone. The failed attempt left no trace that
        // would make the contract count as already billed.
        QCOMPARE(billContracts(good, 3).billed, 1);
        QCOMPARE(accountsStored().size(), 1);
    }

    // The list only names the contracts: each is billed as stored when "&Gera" runs. One deleted
    // since the search is not billed and is named; one re-priced or passed to another customer is
    // billed at its stored value and name.
    void billingReadsTheContractsAsStored()
    {
        QVERIFY(store(contract("100", "Ana", "10", Money::fromCents(35050), 2)));
        QVERIFY(store(contract("200", "Bruno", "15", Money::fromReais(80), 1)));
        QVERIFY(store(contract("300", "Carla", "20", Money::fromReais(90), 1)));
        // Taken before the changes below, so the list still holds the old value and customer of
        // contract 100 and still names contract 200.
        const auto listed = *listContracts(ContractSearch::All);
        QCOMPARE(listed.size(), 3);

        const auto loaded = loadContract("100")->value();
        Contract changed = loaded.contract;
        // Value, customer and due day all differ from the list, so each account field checked
        // below shows whether it came from the file or from the list.
        changed.monthly = Money::fromReais(999);
        changed.customer = "Ana Maria";
        changed.dueDay = "5";
        QVERIFY(saveContract(changed, &loaded.snapshot, false).ok());
        QVERIFY(deleteContract(loadContract("200")->value().snapshot).ok());

        const BillingOutcome o = billContracts(listed, 3, QDate(2026, 6, 20));
        QVERIFY2(o.result.ok, qPrintable(o.result.message));
        QCOMPARE(o.billed, 2);
        // A deleted contract does not stop the others, unlike an unreadable due day: three were
        // listed, two are billed, and 200 is returned by number for the message.
        QCOMPARE(o.gone, QStringList{"200"});
        QCOMPARE(o.message, kBilled + "\nContrato(s) excluído(s) depois da busca, não lançado(s): 200.");
        const auto rows = accountsStored();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]["D4"].toString(), QString("100"));
        // The stored 999,00 in ten-thousandths, not the 350,50 that was listed.
        QCOMPARE(rows[0]["D5"].toLongLong(), 9990000LL);
        QCOMPARE(rows[0]["D9"].toString(), QString("Ana Maria"));
        // Stored due day 5 in March; the listed day 10 would have given 2026-03-10.
        QCOMPARE(rows[0]["D3"].toString(), QString("2026-03-05"));
        QCOMPARE(rows[1]["D4"].toString(), QString("300"));
    }

    // Calls: today for an empty date, an empty name refused, a customer's calls in order, a
    // deletion in the middle keeping the others.
    void supportCalls()
    {
        const QDate today(2026, 7, 1);
        // A name made only of spaces is refused like an empty one. The refusal uses up no number,
        // since the first call recorded below still gets 0000001.
        QCOMPARE(recordCall(SupportCall{{}, " ", {}, "10:00", "Impressora", "Troca"}, today).result.message, kCallNameRequired);
        QStringList codes;
        for (const QString& s : {"Primeira", "Segunda", "Terceira"}) {
            // The first field, the code, is left empty because recordCall assigns it and returns
            // it in the call; the empty date is replaced by the given today.
            const CallRecorded r = recordCall(SupportCall{{}, "João Ninguém", {}, "09:30", "Impressora", s}, today);
            QVERIFY2(r.result.ok, qPrintable(r.result.message));
            codes << r.call.code;
        }
        QCOMPARE(codes, QStringList({"0000001", "0000002", "0000003"}));
        // Takes code 0000004. Its date is filled in, so it is kept instead of being replaced by
        // today, as checked further down.
        QVERIFY(recordCall(SupportCall{{}, "Outra Pessoa", QDate(2026, 2, 3), "", "", "Outra"}, today).result.ok);
        auto calls = callsOf("JOÃO NINGUÉM");
        QCOMPARE(calls->size(), 3);
        QCOMPARE(calls->at(0).date, today);
        QCOMPARE(calls->at(0).hour, QString("09:30"));
        // Leaves 0000001, 0000003 and 0000004: three calls with 4 as the greatest code, so the
        // next number, 0000005, cannot come from counting rows.
        QVERIFY(deleteCall("0000002").ok);
        calls = callsOf("João Ninguém");
        QCOMPARE(calls->size(), 2);
        QCOMPARE(calls->at(0).solution, QString("Primeira"));
        QCOMPARE(calls->at(1).solution, QString("Terceira"));
        QCOMPARE(callsOf("Outra Pessoa")->at(0).date, QDate(2026, 2, 3));
        // The next number follows the greatest, not the count.
        QCOMPARE(recordCall(SupportCall{{}, "Outra Pessoa", {}, "", "", "x"}, today).call.code, QString("0000005"));
        {
            testing::FileLock lock(kSupportFile);
            QVERIFY(!recordCall(SupportCall{{}, "Outra Pessoa", {}, "", "", "y"}, today).result.ok);
            QVERIFY(!deleteCall("0000001").ok);
            // Under the lock the reading fails as well, and says so, instead of passing for a
            // customer without calls.
            QVERIFY(!callsOf("Outra Pessoa").ok());
        }
        // The February call and 0000005; the refused call "y" left nothing behind.
        QCOMPARE(callsOf("Outra Pessoa")->size(), 2);
        QCOMPARE(callsOf("João Ninguém")->size(), 2);
    }

    // Every keyed statement reaches its rows through an index.
    void plans()
    {
        // 3000 rows make 1000 contracts, since i / 3 gives three machines to each number. 00010 is
        // held by rows 30 to 32, with serials SN30 to SN32.
        QVERIFY(testing::fillTable(kContractFile, kContractTable, 3000, [](int i) {
            return QVariantMap{{"C1", QString("Cliente %1").arg(i / 3)}, {"C2", QString::number(i / 3).rightJustified(5, '0')},
                               {"C3", "2026-01-01"}, {"C4", "2027-01-01"}, {"C5", "10"}, {"C6", 1000000},
                               {"C7", ""}, {"C8", "Impressora"}, {"C9", QString("SN%1").arg(i)}};
        }));
        // i / 10 gives ten calls to each customer, so Cliente 3 has rows 30 to 39.
        QVERIFY(testing::fillTable(kSupportFile, kSupportTable, 3000, [](int i) {
            return QVariantMap{{"codigo", QString::number(i + 1).rightJustified(7, '0')},
                               {"A1", QString("Cliente %1").arg(i / 10)}, {"A2", "2026-01-01"}};
        }));
        // These accounts are sales with D6 "Venda", not monthly maintenance, so the billing step
        // below finds nothing already billed and stores its one account.
        QVERIFY(testing::fillTable(accounts::kAccountsFile, accounts::kAccountsTable, 3000, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(i + 1).rightJustified(6, '0')}, {"D1", "Receber"},
                               {"D4", QString::number(i)}, {"D6", "Venda"}, {"BX", "A"}};
        }));
        // Each step has a name for the failure text, the kind of access allowed and the work to
        // run. Keyed steps must reach their rows through an index; the last step has no key to
        // search by, so reading the whole table is accepted there. A new keyed query belongs in a
        // Keyed step.
        const QList<PlanStep> steps{
            {"contrato", PlanStep::Keyed, [] {
                 const auto c = loadContract("00010")->value();
                 QVERIFY(saveContract(c.contract, &c.snapshot, false).ok());
                 // Loads the contract again because the save has just rewritten it; the deletion
                 // needs a snapshot that matches the file as it is now.
                 QVERIFY(deleteContract(loadContract("00010")->value().snapshot).ok());
             }},
            {"busca por cliente", PlanStep::Keyed, [] { QCOMPARE(listContracts(ContractSearch::Customer, "Cliente 7")->size(), 1); }},
            {"busca por série", PlanStep::Keyed, [] { QCOMPARE(listContracts(ContractSearch::Serial, "SN40")->size(), 1); }},
            {"geração", PlanStep::Keyed, [] {
                 QCOMPARE(billContracts(*listContracts(ContractSearch::Customer, "Cliente 8"), 3).billed, 1);
             }},
            {"atendimentos", PlanStep::Keyed, [] {
                 // Counted before the next line adds an eleventh call for the same customer.
                 QCOMPARE(callsOf("Cliente 3")->size(), 10);
                 QVERIFY(recordCall(SupportCall{{}, "Cliente 3", {}, "", "", ""}).result.ok);
                 QVERIFY(deleteCall("0000001").ok);
             }},
            {"contratos e números", PlanStep::WholeTable, [] { QVERIFY(listContracts(ContractSearch::All)); QVERIFY(contractNumbers()); }},
        };
        const QString failures = testing::checkPlans(steps);
        // checkPlans returns its findings as text, shown here as the failure message; empty means
        // that each step kept to its kind of access.
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }
};

QTEST_GUILESS_MAIN(TestContractsCore)
#include "test_contracts_core.moc"
