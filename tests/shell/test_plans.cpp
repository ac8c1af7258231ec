// Every keyed statement of the shell's library reaches its rows through an index, on filled files;
// the steps that read a whole table on purpose are listed as such, by name.
#include "shell/core/backup.h"
#include "shell/core/company.h"
#include "shell/core/picklists.h"
#include "shell/core/picklists_edit.h"
#include "shell/core/users.h"

#include "common/db.h"
#include "common/testing/plans.h"
#include "common/testing/testing.h"

#include <QtTest>

using namespace shell;
using testing::PlanStep;

class TestPlans : public QObject {
    Q_OBJECT
private slots:
    void keyedStatementsUseTheirIndexes()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        useMinimalHashCost();
        const QString hash = hashPassword("segredo");
        // A shop's users: a few dozen, each with its permission lines.
        QVERIFY(testing::fillTable("a5us.Mdb", "a1", 3000, [&](int i) {
            return QVariantMap{{"a1", QString::fromUtf8("USUÁRIO %1").arg(i / 60)}, {"a2", i / 60 == 7 ? hash : QString("h%1").arg(i / 60)},
                               {"a4", QString("PERMISSÃO %1").arg(i % 60)}, {"a5", kGranted}};
        }));
        QVERIFY(testing::fillTable("C2.Mdb", "A1", 2000, [](int i) {
            return QVariantMap{{"A1", QString::fromUtf8("REGIÃO %1").arg(i)}};
        }));
        const QList<PlanStep> steps{
            {"usuário por nome", PlanStep::Keyed, [] { QVERIFY(!loadUser(QString::fromUtf8("usuário 3")).hash.isEmpty()); }},
            {"senha guardada de outro usuário", PlanStep::Keyed, [&] { QCOMPARE(hashInUse(hash, "USUÁRIO 3"), std::optional<bool>(true)); }},
            {"gravação e exclusão de usuário", PlanStep::Keyed, [] {
                 QVERIFY(saveUser(QString::fromUtf8("usuário 4"), {}, "h4", {{"VENDAS", kGranted}}).ok);
                 QVERIFY(deleteUser(QString::fromUtf8("usuário 5")).ok);
             }},
            {"inclusão e exclusão em lista de escolha", PlanStep::Keyed, [] {
                 QVERIFY(addPickEntry("C2.Mdb", "NORTE").change == ListChange::Done);
                 QVERIFY(removePickEntry("C2.Mdb", QString::fromUtf8("região 12")).change == ListChange::Done);
             }},
            // Whole tables on purpose: hashes are salted, so a password is tried against each one;
            // the lists show every entry; the company, rate and backup files hold one row.
            {"entrada por senha", PlanStep::WholeTable, [] { QVERIFY(attemptLogin("segredo").found); }},
            {"senha em uso", PlanStep::WholeTable, [] { passwordInUse("outra", "USUÁRIO 1"); }},
            {"nomes de usuários e existência de usuário", PlanStep::WholeTable, [] {
                 storedUserNames();
                 employeeNames();
                 hasAnyUser();
             }},
            {"lista de escolha", PlanStep::WholeTable, [] { QVERIFY(!pickList("C2.Mdb").isEmpty()); }},
            {"empresa e cotação", PlanStep::WholeTable, [] {
                 company();
                 exchangeRateText();
             }},
            {"contador de saídas e lembrete de cópia", PlanStep::WholeTable, [] {
                 countExit(QDate(2026, 3, 1));
                 QVERIFY(saveReminder(QDate(2026, 3, 1), 7).ok);
             }},
        };
        const QString failures = testing::checkPlans(steps);
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }
};

QTEST_GUILESS_MAIN(TestPlans)
#include "test_plans.moc"
