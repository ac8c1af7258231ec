// Kits as the shop keeps them: the registry KITS writing every row of a name, the look-up KITBUS
// pricing a kit's components at cost and loading it into an order, and the composition slots.
#include "tests/frontdesk/fixtures.h"

#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "orders/core/kits.h"
#include "orders/core/kitslots.h"
#include "orders/ui/documentscreen.h"
#include "orders/ui/kitbus.h"
#include "orders/ui/kitcompo.h"
#include "orders/ui/kits.h"
#include "shell/core/picklists_edit.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

using namespace orders;
using namespace testing;

namespace {

// Appends one row per part, in the order given, without clearing earlier rows of the name, so a
// second call adds to the kit. Each row repeats the kit-wide values: K3 1,00, K4 9,00 and COMI 3.
void kitRows(const QString& name, const QList<std::tuple<QString, QString, double>>& parts)
{
    db::Transaction tx(frontdesk::kKitFile);
    for (const auto& [code, description, qty] : parts)
        tx.exec("INSERT INTO KIT (NOME, COD, DESCRICAO, QTDA, K3, K4, COMI) VALUES (?,?,?,?,?,?,?)",
                {name, code, description, qty, Money::fromReais(1).toVariant(), Money::fromReais(9).toVariant(), 3.0});
    QVERIFY(tx.commit().ok);
}

// The name matches in either letter case and rowid keeps the order of insertion, which the checks
// by index rely on. A failed read looks the same as a kit with no rows.
QList<QVariantMap> stored(const QString& name)
{
    const auto rows = db::selectRows(frontdesk::kKitFile,
                                     "SELECT * FROM KIT WHERE NOME = ? COLLATE FOLD ORDER BY rowid", {name});
    return rows ? *rows : QList<QVariantMap>{};
}

// Counts the rows of all kits together, so a save or deletion that touched another kit would show.
int allRows()
{
    return db::selectText(frontdesk::kKitFile, "SELECT COUNT(*) FROM KIT").toInt();
}

// Emits the grid's signal directly instead of moving a mouse, then lets pending events run so that
// the next check sees their effect.
void doubleClick(QWidget* s, const char* grid, int row)
{
    emit child<QTableWidget>(s, grid)->cellDoubleClicked(row, 0);
    settle();
}

// A: real cost 10,00; B: 3,00 dollars (15,00 at 5,00); C: real 20,00, B's group.
void shop()
{
    fixtures::rate("5,00");
    fixtures::product("A", "ALFA", {{"E19", "10,00"}, {"E26", "PLACAS"}});
    // B is the one product priced in dollars, so its 15,00 depends on the rate set above.
    fixtures::product("B", "BETA", {{"E19", "3,00"}, {"E23", QString::fromUtf8("DÓLAR")}, {"E26", "FONTES"}});
    fixtures::product("C", "GAMA", {{"E19", "20,00"}, {"E26", "FONTES"}});
    // A on two rows: the look-up counts it twice.
    kitRows("MICRO", {{"A", "ALFA", 1}, {"B", "BETA", 1}, {"A", "ALFA", 1}});
}

// The screen finds the product by its description, not by its code, so the text must name a
// registered product for a line to appear.
void addLine(QWidget* s, const QString& qty, const QString& description)
{
    fill(s, "K5", qty);
    fill(s, "K2", description);
    click(s, "Command5");
}

} // namespace

// Drives the real screens over a fresh ProgramFolder per test and then reads the stored rows back,
// so what the user sees and what is saved are checked separately. PrompterScope stands in for the
// message boxes: an answer has to be set before the click that asks, and the messages shown can be
// read afterwards.
class TestKits : public QObject {
    Q_OBJECT
private slots:
    void savingReplacesEveryRowOfTheName()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        fixtures::product("L1", "LENTE");
        fixtures::product("F1", "FLANELA");
        fixtures::product("E1", QString::fromUtf8("estojo ação"));
        kitRows("KIT LIMPEZA", {{"L1", "LENTE", 2}, {"F1", "FLANELA", 1}});
        kitRows("OUTRO", {{"L1", "LENTE", 1}});
        auto s = open<KITS>();
        // Typing the name in lower case still loads the kit, with its lines, K4 and COMI.
        fill(s.get(), "K1", "kit limpeza");
        QCOMPARE(gridColumn(s.get(), "Grid1", 2), (QStringList{"L1", "F1"}));
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), (QStringList{"2", "1"}));
        QCOMPARE(textOf(s.get(), "K4"), QString("9,00"));
        QCOMPARE(textOf(s.get(), "COMI"), QString("3,00"));
        // A double click on a line takes it off the grid, here L1; nothing is stored until
        // Command1.
        doubleClick(s.get(), "Grid1", 0);
        addLine(s.get(), "4", QString::fromUtf8("estojo ação"));
        // A description that names no product adds nothing and says nothing.
        addLine(s.get(), "1", "NADA DISSO");
        QCOMPARE(gridColumn(s.get(), "Grid1", 2), (QStringList{"F1", "E1"}));
        paste(s.get(), "K3", "1,50");
        paste(s.get(), "K4", "20");
        paste(s.get(), "COMI", "7");
        click(s.get(), "Command1");
        // Comparing the whole list also proves that the unknown description raised no message.
        QCOMPARE(prompts->messages(), QStringList{kKitConfirmed});
        const QList<QVariantMap> rows = stored("KIT LIMPEZA");
        QCOMPARE(rows.size(), 2);
        for (const QVariantMap& r : rows) {
            // The name was typed in lower case and is stored in capitals.
            QCOMPARE(r["NOME"].toString(), QString("KIT LIMPEZA"));
            // Compares the raw integers, so the stored amount must be exact and not merely look
            // the same as text.
            QCOMPARE(r["K3"].toLongLong(), Money::parse("1,50")->raw());
            QCOMPARE(r["K4"].toLongLong(), Money::fromReais(20).raw());
            QCOMPARE(r["COMI"].toDouble(), 7.0);
        }
        // Capitals must cover accented letters as well: "estojo ação" becomes "ESTOJO AÇÃO".
        QCOMPARE(rows[1]["DESCRICAO"].toString(), QString::fromUtf8("ESTOJO AÇÃO"));
        QCOMPARE(rows[1]["QTDA"].toDouble(), 4.0);
        QCOMPARE(stored("OUTRO").size(), 1);

        // A new name typed in lower case keeps the lines on screen and stores a copy in capitals.
        fill(s.get(), "K1", QString::fromUtf8("cópia ção"));
        click(s.get(), "Command1");
        QCOMPARE(stored(QString::fromUtf8("CÓPIA ÇÃO")).size(), 2);
        QCOMPARE(stored(QString::fromUtf8("CÓPIA ÇÃO")).first()["NOME"].toString(), QString::fromUtf8("CÓPIA ÇÃO"));
        // Two rows of KIT LIMPEZA, one of OUTRO and two of the copy make 5: saving under a new
        // name leaves the first kit in place.
        QCOMPARE(allRows(), 5);
    }

    void nothingStoredWithoutLinesOrName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("line");
        QTest::addColumn<QString>("k4");
        QTest::addColumn<QString>("said");
        QTest::newRow("no line") << "KIT X" << false << "" << kNoKitItem;
        QTest::newRow("no name") << "" << true << "" << kFillKitName;
        // "1,2,3" cannot be read as an amount, so the save stops with the field's caption in the
        // message instead of storing a zero.
        QTest::newRow("value unread") << "KIT X" << true << "1,2,3" << QString::fromUtf8("Valor inválido: VALOR TOTAL.");
    }
    void nothingStoredWithoutLinesOrName()
    {
        QFETCH(QString, name);
        QFETCH(bool, line);
        QFETCH(QString, k4);
        QFETCH(QString, said);
        ProgramFolder folder;
        PrompterScope prompts;
        fixtures::product("L1", "LENTE");
        auto s = open<KITS>();
        fill(s.get(), "K1", "TEMP");
        if (line) addLine(s.get(), "1", "LENTE");
        // The line was added under the name TEMP. The text is swapped directly just before saving,
        // so the nameless case still has a line and can fail for its name alone.
        child<QComboBox>(s.get(), "K1")->setEditText(name);
        if (!k4.isEmpty()) paste(s.get(), "K4", k4);
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), said);
        QCOMPARE(allRows(), 0);
        // A missing name also puts the focus on the field to be filled.
        if (name.isEmpty()) QCOMPARE(QApplication::focusWidget(), child<QWidget>(s.get(), "K1"));
    }

    void deletingInAnotherCase()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        kitRows(QString::fromUtf8("KIT ÓCULOS"), {{"L1", "LENTE", 2}, {"F1", "FLANELA", 1}});
        kitRows("OUTRO", {{"L1", "LENTE", 1}});
        auto s = open<KITS>();
        fill(s.get(), "K1", QString::fromUtf8("kit óculos"));
        // Answering No must leave both rows in the store.
        prompts->answer(ui::Answer::No);
        click(s.get(), "Command3");
        QCOMPARE(stored(QString::fromUtf8("KIT ÓCULOS")).size(), 2);
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command3");
        QCOMPARE(prompts->last(), kAskDeleteKit);
        QVERIFY(stored(QString::fromUtf8("KIT ÓCULOS")).isEmpty());
        QCOMPARE(allRows(), 1);
        // After a deletion the name and the lines are cleared and the list of names is read again,
        // so the deleted kit cannot be picked.
        QCOMPARE(textOf(s.get(), "K1"), QString());
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), QStringList{});
        auto* names = child<QComboBox>(s.get(), "K1");
        QCOMPARE(names->count(), 1);
        QCOMPARE(names->itemText(0), QString("OUTRO"));
    }

    // A kit that cannot be read is said, and the lines on screen stay as they were.
    void failedReadIsSaid()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        fixtures::product("L1", "LENTE");
        kitRows("KIT", {{"F1", "FLANELA", 2}});
        auto s = open<KITS>();
        fill(s.get(), "K1", "NOVO");
        addLine(s.get(), "1", "LENTE");
        // Shortens the wait from the 5000 restored at the end, so that the read of the locked file
        // gives up soon.
        db::setBusyTimeout(100);
        db::closeAll();
        {
            FileLock lock(frontdesk::kKitFile);
            QVERIFY(lock.ok());
            fill(s.get(), "K1", "KIT");
            // One message in all, so the failed read is reported once and adding the line before
            // it raised none.
            QCOMPARE(prompts->shown.size(), 1);
            // L1 belongs to the unsaved NOVO. Showing an empty grid or F1 here would mean that the
            // failed read had replaced the user's work.
            QCOMPARE(gridColumn(s.get(), "Grid1", 2), QStringList{"L1"});
            // The core read fails as well, rather than returning an empty kit.
            QVERIFY(!kitComponentsAtCost("KIT", "1,00").ok());
        }
        db::setBusyTimeout(5000);
        db::closeAll();
    }

    // A kit changed by another station after the screen loaded it is not overwritten unasked.
    void changedMeanwhileAsks()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        fixtures::product("L1", "LENTE");
        kitRows("KIT", {{"L1", "LENTE", 2}});
        auto s = open<KITS>();
        fill(s.get(), "K1", "KIT");
        // The grid now holds two LENTE lines, 2 and 1, while the store still has one row.
        addLine(s.get(), "1", "LENTE");
        // Adds a row behind the screen's back, so the stored kit no longer matches what the screen
        // loaded.
        kitRows("KIT", {{"F1", "FLANELA", 1}});
        prompts->answer(ui::Answer::No);
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), db::kChangedMeanwhile);
        // The refused save leaves L1 and the other station's F1 as they were.
        QCOMPARE(stored("KIT").size(), 2);
        QCOMPARE(stored("KIT").last()["COD"].toString(), QString("F1"));
        prompts->answer(ui::Answer::Yes);
        click(s.get(), "Command1");
        QCOMPARE(prompts->last(), kKitConfirmed);
        // After Yes the two stored rows are replaced by the two on screen; the count stays at 2
        // because F1 goes and the second LENTE comes in.
        QCOMPARE(stored("KIT").size(), 2);
        QCOMPARE(stored("KIT").last()["QTDA"].toDouble(), 1.0);
    }

    void lookUpCountsQuantitiesAndSubstitutes()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        KITBUS look(nullptr, "5,00", {});
        look.show();
        settle();
        // Nothing chosen: a product of the group does nothing.
        look.substitute(0);
        {
            const auto direct = kitComponentsAtCost("micro", "5,00");
            QVERIFY2(direct.ok(), qPrintable(direct.error));
            // MICRO has three rows but two components: the repeated A is merged into one line of
            // quantity 2, and the name is matched whatever its case.
            QCOMPARE(direct->size(), 2);
        }
        fill(&look, "A1", "micro");
        QCOMPARE(gridColumn(&look, "Grid1", 1), (QStringList{"A", "B"}));
        QCOMPARE(gridColumn(&look, "Grid1", 3), (QStringList{"2", "1"}));
        QCOMPARE(gridColumn(&look, "Grid1", 4), (QStringList{"10,00", "15,00"}));
        // 2 × 10,00 + 1 × 15,00 = 35,00. VB holds the kit as listed and stays there, while NV
        // follows the substitutions.
        QCOMPARE(textOf(&look, "VB"), QString("35,00"));
        QCOMPARE(textOf(&look, "NV"), QString("35,00"));
        doubleClick(&look, "Grid1", 1);
        // Choosing B lists the products of its group and takes its 15,00 off NV at once: 35,00 -
        // 15,00 = 20,00.
        QCOMPARE(textOf(&look, "GR"), QString("FONTES"));
        QCOMPARE(gridColumn(&look, "Grid2", 1), (QStringList{"B", "C"}));
        QCOMPARE(textOf(&look, "NV"), QString("20,00"));
        // Choosing again does not take the line off twice.
        doubleClick(&look, "Grid1", 1);
        QCOMPARE(textOf(&look, "NV"), QString("20,00"));
        doubleClick(&look, "Grid2", 1);
        QCOMPARE(gridColumn(&look, "Grid1", 1), (QStringList{"A", "C"}));
        // C takes B's place at its own cost: 20,00 + 20,00 = 40,00.
        QCOMPARE(textOf(&look, "NV"), QString("40,00"));
        QCOMPARE(textOf(&look, "VB"), QString("35,00"));
        // The choice ended with the substitution: another click changes nothing.
        doubleClick(&look, "Grid2", 0);
        QCOMPARE(gridColumn(&look, "Grid1", 1), (QStringList{"A", "C"}));
        QVERIFY(prompts->shown.isEmpty());
    }

    // A component whose product is gone costs nothing and still goes into the order.
    void missingProductListedAtZero()
    {
        ProgramFolder folder;
        shop();
        kitRows("SOLTO", {{"Z", "ZETA", 3}, {"A", "ALFA", 1}});
        const auto lines = kitComponentsAtCost("SOLTO", "5,00");
        QVERIFY(lines.ok());
        QCOMPARE(lines->size(), 2);
        // Z was inserted first and is listed second, so the listing does not follow the stored row
        // order.
        QCOMPARE(lines->at(1).code, QString("Z"));
        QCOMPARE(lines->at(1).price, Money());
        QCOMPARE(lines->at(1).group, QString());
        DocumentBody body;
        QVERIFY(loadKitIntoDocument(body, listedKit("SOLTO", *lines)).outcome == Launch::Added);
        // The kit adds a heading line of its own before its two components.
        QCOMPARE(body.lines.size(), 3);
        QCOMPARE(body.lines.at(2).quantity, QString("3"));
        // 1 × 10,00 for A and 3 × 0 for Z: the missing product keeps its quantity without changing
        // the total.
        QCOMPARE(body.totals.products, QString("10,00"));
    }

    void lookUpLoadsIntoTheOrder()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        shop();
        fixtures::product("X", "AVULSO", {{"E22", "100,00"}});
        auto s = open<Pedido>();
        child<QTabWidget>(s.get(), "SSTab1")->setCurrentIndex(1);
        settle();
        fill(s.get(), "P1", "1");
        fill(s.get(), "P2", "X");
        click(s.get(), "Command12");
        // Read before the kit goes in, because the last checks require the kit to leave this field
        // as it was.
        const QString commission = textOf(s.get(), "A47");
        // Queued before the click because the look-up is modal: the click does not return until it
        // closes, so this code runs inside the dialog's own event loop.
        QTimer::singleShot(0, [] {
            QWidget* w = QApplication::activeModalWidget();
            // Aborts at once with a reason, since the steps below need the dialog.
            if (!w) qFatal("no kit look-up");
            fill(w, "A1", "MICRO");
            doubleClick(w, "Grid1", 1);
            doubleClick(w, "Grid2", 1);
            // Typed after the listing: F2 still loads the kit listed.
            child<QComboBox>(w, "A1")->setEditText("OUTRO");
            QTest::keyClick(w, Qt::Key_F2);
        });
        click(s.get(), "KitBus");
        settle();
        // The kit arrives as a KIT line carrying its name, followed by its components with ">"
        // before their descriptions. C is there instead of B because the substitution is loaded
        // too.
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), (QStringList{"X", "KIT", "A", "C"}));
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), (QStringList{"1", "1", "2", "1"}));
        QCOMPARE(gridColumn(s.get(), "Grid1", 2), (QStringList{"AVULSO", "MICRO", ">ALFA", ">GAMA"}));
        // 2 × 10,00 + 20,00 = 40,00, the value after the substitution and not the 35,00 first
        // listed.
        QCOMPARE(gridColumn(s.get(), "Grid1", 4).at(1), QString("40,00"));
        QCOMPARE(gridColumn(s.get(), "Grid1", 6).at(1), QString("0"));
        // 100,00 for X plus 40,00 for the kit. The component lines must not add their cost a
        // second time.
        QCOMPARE(textOf(s.get(), "A39"), QString("140,00"));
        QCOMPARE(textOf(s.get(), "TL"), QString("140,00"));
        QCOMPARE(textOf(s.get(), "A45"), QString("140,00"));
        // Four lines but two pieces: the kit counts as one and its components are left out.
        QCOMPARE(textOf(s.get(), "PC"), QString("2"));
        QCOMPARE(textOf(s.get(), "A47"), commission);
        // The focus may return after the events settled above, so the check is retried for a
        // while.
        QTRY_COMPARE(s->focusWidget(), child<QWidget>(s.get(), "P1"));
    }

    void slotsAreUniqueButListed()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        QVERIFY(shell::addPickEntry("C14.Mdb", "CPU").change == shell::ListChange::Done);
        QVERIFY(addKitSlot("GABINETE", "CPU").added);
        auto s = open<KITCOMPO>();
        // The group field offers the one entry put in the pick list.
        QCOMPARE(child<QComboBox>(s.get(), "A2")->count(), 1);
        QCOMPARE(gridColumn(s.get(), "Grid2", 0), QStringList{"GABINETE"});
        // Connected after GABINETE was added, so the count covers just the slots added through the
        // screen.
        QSignalSpy announced(kitSlotNotifier(), &KitSlotNotifier::slotListed);
        // No name: the focus goes back to it and nothing is added.
        fill(s.get(), "A2", "CPU");
        click(s.get(), "Command1");
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(s.get(), "A1"));
        fill(s.get(), "A1", "PROCESSADOR");
        fill(s.get(), "A2", "CPU");
        click(s.get(), "Command1");
        // The same name in another letter case, to show that what is stored and what is listed can
        // differ.
        fill(s.get(), "A1", "processador");
        fill(s.get(), "A2", "CPU");
        click(s.get(), "Command1");
        // GABINETE and PROCESSADOR: the second spelling makes no row of its own.
        QCOMPARE(readKitSlots()->size(), 2);
        QCOMPARE(gridColumn(s.get(), "Grid2", 0), (QStringList{"GABINETE", "PROCESSADOR", "processador"}));
        // Both additions are announced, the one that stored nothing included, so a listener cannot
        // take the signal as proof of a new row.
        QCOMPARE(announced.size(), 2);
        QCOMPARE(textOf(s.get(), "A1"), QString());
        prompts->answer(ui::Answer::Yes);
        // A double click asks first and, on Yes, deletes the slot from both the store and the
        // grid.
        doubleClick(s.get(), "Grid2", 0);
        QCOMPARE(prompts->shown.last().title, QString::fromUtf8("Composição"));
        QCOMPARE(readKitSlots()->size(), 1);
        // One stored slot is still shown on two lines, since the grid keeps what was typed in this
        // session.
        QCOMPARE(gridColumn(s.get(), "Grid2", 0), (QStringList{"PROCESSADOR", "processador"}));
    }
};

// These tests build widgets and check the focus, so they need a full QApplication.
QTEST_MAIN(TestKits)
#include "test_kits.moc"
