// The deletion of old documents: orders and purchase orders (headers and lines each by its own
// date) or service orders up to a date; budgets stay.
#include "common/dates.h"
#include "common/db.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "orders/core/documents.h"
#include "orders/core/purge.h"
#include "service/ui/tela.h"

#include <QLineEdit>
#include <QTest>

using namespace orders;
using namespace testing;

namespace {
// Drives the deletion screen by its buttons over seeded files and counts the rows left. Command2
// purges orders and purchase orders, Command1 service orders, both up to the date in A2, and each
// button must leave the other's documents alone. Answers are queued before the click that asks for
// them.
int count(const QString& file, const QString& table, const QString& where = "1=1")
{
    return db::selectText(file, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
}
} // namespace

class TestTela : public QObject {
    Q_OBJECT
private slots:
    void purge()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        const QDate today = QDate::currentDate();
        const auto put = [](const QString& file, const QString& sql, const QVariantList& p) {
            db::Transaction tx(file);
            QVERIFY(tx.exec(sql, p));
            QVERIFY(tx.commit().ok);
        };
        // Today, three years ago, tomorrow, empty and NULL become documents 00001 to 00005. Only
        // the first two fall on or before the end date, so three must remain; a missing date does
        // not count as old.
        const QList<QVariant> dated{dates::bind(today), dates::bind(today.addYears(-3)), dates::bind(today.addDays(1)), "",
                                    QVariant()};
        for (int i = 0; i < dated.size(); ++i) {
            // The single digit added to four zeros gives a five-digit number for up to nine
            // entries.
            const QString n = QString("0000%1").arg(i + 1);
            put(kOrderHeaderFile, "INSERT INTO TLPED (CODIGO, DATA) VALUES (?, ?)", {n, dated.at(i)});
            put(kOrderLinesFile, "INSERT INTO PEDIDO (Codigo, LINHA, A3) VALUES (?, 1, ?)", {n, dated.at(i)});
            // Budgets use a table of the same name in another file, with the same dates, so a
            // purge of the wrong file would show in their count.
            put(kBudgetHeaderFile, "INSERT INTO TLPED (CODIGO, DATA) VALUES (?, ?)", {n, dated.at(i)});
        }
        // One service order lies on each side of today, so the later purge must remove exactly
        // one.
        put("OS.Mdb", "INSERT INTO OS (CODIGO, O2) VALUES ('00001', ?), ('00002', ?)",
            {dates::bind(today.addDays(-1)), dates::bind(today.addDays(1))});

        auto s = open<service::TELA>();
        QCOMPARE(textOf(s.get(), "A2"), dates::today());
        // No deletes nothing and keeps the screen.
        prompts->answer(ui::Answer::No);
        click(s.get(), "Command2");
        QCOMPARE(prompts->last(), kAskPurgeOrders);
        QCOMPARE(count(kOrderHeaderFile, "TLPED"), 5);
        QVERIFY(s->isVisible());
        // An empty end date becomes today's.
        child<QLineEdit>(s.get(), "A2")->clear();
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command2");
        QCOMPARE(textOf(s.get(), "A2"), dates::today());
        QCOMPARE(prompts->last(), kPurgeDone);
        QCOMPARE(count(kOrderHeaderFile, "TLPED"), 3);
        QCOMPARE(count(kOrderLinesFile, "PEDIDO"), 3);
        QCOMPARE(count(kOrderHeaderFile, "TLPED", "CODIGO IN ('00001', '00002')"), 0);
        QCOMPARE(count(kOrderLinesFile, "PEDIDO", "Codigo IN ('00001', '00002')"), 0);
        QCOMPARE(count(kBudgetHeaderFile, "TLPED"), 5);
        // Still both: yesterday's service order was old enough, but it belongs to the other
        // button.
        QCOMPARE(count("OS.Mdb", "OS"), 2);

        auto t = open<service::TELA>();
        prompts->answer(ui::Answer::Yes);
        click(t.get(), "Command1");
        QCOMPARE(prompts->last(), kPurgeDone);
        // Yesterday's 00001 is gone and tomorrow's 00002 stays, while the three order headers left
        // earlier are unchanged.
        QCOMPARE(count("OS.Mdb", "OS"), 1);
        QCOMPARE(count(kOrderHeaderFile, "TLPED"), 3);
    }
};

QTEST_MAIN(TestTela)
#include "test_tela.moc"
