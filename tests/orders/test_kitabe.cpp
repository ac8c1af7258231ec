// KITABE: a double-clicked item gets a new value and print flag; the print lists the flagged items.
#include "common/db.h"
#include "common/report/report.h"
#include "common/testing/reports.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "orders/core/pricebase.h"
#include "orders/ui/kitabe.h"

#include <QTableView>

using namespace orders;
using namespace testing;

namespace {
// The flag starts at NÃO and NV at zero, so the SIM and 499,90 read back later can only have come
// from the screen. The parsed value is dereferenced unchecked, so callers must pass text that
// Money can read. A failed QVERIFY leaves just this helper; the test itself runs on.
void addItem(const QString& code, const QString& description, const QString& value)
{
    db::Transaction tx(kPriceBaseFile);
    QVERIFY(db::insertRow(tx, kPriceBaseFile, "bs",
                          {{"CODIGO", code}, {"DESCRICAO", description}, {"VALOR", Money::parse(value)->toVariant()},
                           {"ps", "NÃO"}, {"NV", Money().toVariant()}, {"VV", Money().toVariant()}}));
    QVERIFY(tx.commit().ok);
}

// Emits the grid's signal directly instead of sending mouse events. The current index is set
// first, so the screen finds the same row whether it reads the index passed or the grid's current
// one.
void doubleClick(QWidget* s, int row)
{
    auto* g = child<QTableView>(s, "Grid1");
    const QModelIndex i = g->model()->index(row, 1);
    g->setCurrentIndex(i);
    emit g->doubleClicked(i);
    settle();
}
} // namespace

class TestKitabe : public QObject {
    Q_OBJECT
private slots:
    void newValueFlagAndPrint()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        addItem("10", "PROCESSADOR", "550,00");
        addItem("20", "MEMÓRIA", "120,00");
        auto s = open<KITABE>();
        auto* g = child<QTableView>(s.get(), "Grid1");
        // MEMÓRIA, stored second, is listed first. The double clicks below rely on this: row 0 is
        // item 20 and row 1 is item 10.
        QCOMPARE(g->model()->index(0, 1).data().toString(), QString("MEMÓRIA"));
        QCOMPARE(g->model()->index(1, 2).data().toString(), QString("550,00"));
        // No flag: the focus goes to it. Nothing chosen: nothing stored, and it is said.
        click(s.get(), "Command2");
        QCOMPARE(QApplication::focusWidget(), child(s.get(), "n4"));
        child<QComboBox>(s.get(), "n4")->setCurrentText("SIM");
        click(s.get(), "Command2");
        QCOMPARE(prompts->last(), QString("Para alterar a tabela de um duplo clique sobre o item."));
        doubleClick(s.get(), 1);
        QCOMPARE(textOf(s.get(), "n1"), QString("10"));
        QCOMPARE(textOf(s.get(), "n3"), QString("550,00"));
        fill(s.get(), "n3", "499,90");
        // SIM was chosen before the double click, so this shows that loading an item leaves the
        // chosen flag alone.
        QCOMPARE(textOf(s.get(), "n4"), QString("SIM"));
        click(s.get(), "Command2");
        QCOMPARE(prompts->last(), QString("Operação realizada."));
        // Read back from the store, not the screen, to prove that the save reached the file.
        const auto rows = db::selectRows(kPriceBaseFile, "SELECT ps, NV FROM bs WHERE CODIGO = '10'");
        QVERIFY(rows && rows->size() == 1);
        QCOMPARE(rows->first()["ps"].toString(), QString("SIM"));
        QCOMPARE(Money::fromVariant(rows->first()["NV"]).toString(), QString("499,90"));
        // A value that does not read is refused.
        doubleClick(s.get(), 0);
        // Row 0 is item 20. The print below must lack MEMÓRIA, so a flag stored in spite of the
        // refusal would show up there.
        child<QLineEdit>(s.get(), "n3")->setText("12,3,4");
        click(s.get(), "Command2");
        QCOMPARE(prompts->last(), QString("Valor inválido: Valor."));
        // The print takes the flagged items only.
        ReportRuns runs;
        click(s.get(), "Command3");
        QCOMPARE(runs.list.size(), 1);
        const QString text = reportText(runs.list.last());
        QVERIFY2(text.contains("PROCESSADOR"), qPrintable(text));
        QVERIFY(!text.contains("MEMÓRIA"));
        QVERIFY(text.contains("499,90"));
    }
};

QTEST_MAIN(TestKitabe)
#include "test_kitabe.moc"
