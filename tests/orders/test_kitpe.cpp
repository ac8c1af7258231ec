// kitpe: the base search narrows as the operator types (case folded, wildcards plain), the
// group narrows it, and Enter on an item hands the priced line over and closes the search.
#include "common/db.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "orders/core/pricebase.h"
#include "orders/ui/kitpe.h"

#include <QSignalSpy>
#include <QTableView>

using namespace orders;
using namespace testing;

namespace {
// Stores the item and its group in one transaction over both files. The group is the first four
// characters of the description, so "FONTE ATX 500W" gives FONT, and both boards give PLAC. VALOR
// stays zero, which leaves VV as the price to be handed over.
void addItem(const QString& code, const QString& description, const QString& vv)
{
    db::Transaction tx({kPriceBaseFile, kPriceBaseGroupsFile});
    QVERIFY(db::insertRow(tx, kPriceBaseFile, "bs",
                          {{"CODIGO", code}, {"DESCRICAO", description}, {"VALOR", Money().toVariant()}, {"ps", "NÃO"},
                           {"NV", Money().toVariant()}, {"VV", Money::parse(vv)->toVariant()}}));
    QVERIFY(db::insertRow(tx, kPriceBaseGroupsFile, "a1", {{"a1", description.left(4)}}));
    QVERIFY(tx.commit().ok);
}

// Reads the codes through the grid's model from top to bottom, so both the filter and the order
// are checked.
QStringList shownCodes(QWidget* s)
{
    auto* g = child<QTableView>(s, "DBGrid1");
    QStringList out;
    for (int r = 0; r < g->model()->rowCount(); ++r) out << g->model()->index(r, 0).data().toString();
    return out;
}

// Clears the box and sends the text as keystrokes, because the list is to narrow while typing,
// without Enter.
void typeName(QWidget* s, const QString& text)
{
    auto* name = child<QLineEdit>(s, "NOME");
    name->setFocus();
    name->clear();
    typeText(name, text);
    settle();
}
} // namespace

// Lets a QVariant carry the line. QSignalSpy keeps signal arguments as variants, and the test
// takes the line out of one with value.
Q_DECLARE_METATYPE(orders::PriceBaseLine)

class TestKitpe : public QObject {
    Q_OBJECT
private slots:
    void narrowsAndHandsTheLineOver()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        addItem("10", "PLACA MÃE ASUS", "100,00");
        addItem("20", "FONTE ATX 500W", "30,00");
        addItem("30", "PLACA DE VÍDEO 100% NOVA", "250,00");
        auto s = open<kitpe>();
        QCOMPARE(shownCodes(s.get()), (QStringList{"20", "30", "10"}));  // description order
        QCOMPARE(textOf(s.get(), "E26").isEmpty(), true);
        QCOMPARE(child<QComboBox>(s.get(), "E26")->count(), 3);
        typeName(s.get(), "placa mãe");
        QCOMPARE(shownCodes(s.get()), QStringList{"10"});
        typeName(s.get(), "%");
        // Only item 30 has a percent sign in its description. Taken as a wildcard, it would have
        // listed all three.
        QCOMPARE(shownCodes(s.get()), QStringList{"30"});
        typeName(s.get(), "vídeo");
        QCOMPARE(shownCodes(s.get()), QStringList{"30"});
        // The group narrows to the descriptions holding it; Enter there goes to the grid.
        auto* group = child<QComboBox>(s.get(), "E26");
        group->setFocus();
        group->setCurrentText("FONT");
        pressEnter(group);
        // NOME was last given "vídeo", which item 20 does not contain, so entering a group sets
        // the name filter aside.
        QCOMPARE(shownCodes(s.get()), QStringList{"20"});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QTableView>(s.get(), "DBGrid1")));
        // The margin must be set before Enter, since the line is priced as it is handed over:
        // 30,00 plus 10 percent is 33,00, with 3,00 as the difference.
        s->setMargin(10);
        // Attached before the key is pressed, as a spy records nothing sent earlier.
        QSignalSpy chosen(s.get(), &kitpe::lineChosen);
        pressKey(child(s.get(), "DBGrid1"), Qt::Key_Return);
        QCOMPARE(chosen.size(), 1);
        const auto line = chosen.first().first().value<PriceBaseLine>();
        QCOMPARE(line.code, QString("20"));
        QCOMPARE(line.value, QString("33,00"));
        QCOMPARE(line.cost, QString("30,00"));
        QCOMPARE(line.difference, QString("3,00"));
        QVERIFY(!s->isVisible());
    }
};

QTEST_MAIN(TestKitpe)
#include "test_kitpe.moc"
