// The goods invoice screen as the shop uses it: the CPF/CNPJ box and its look-ups, loading notes
// one after another, the standard lines, the carrier, the freight payer and the natures registry
// keeping the invoice's lists in step.
#include "common/db.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "documents/core/invoice.h"
#include "documents/ui/natu.h"
#include "documents/ui/nf.h"
#include "registries/core/customer.h"

#include <QComboBox>
#include <QTabWidget>

using namespace documents;
using namespace testing;

namespace {

// Stores one customer through the registry's own save. The entries of `more` go in after the name,
// so an "A1" among them would replace it. A failed QVERIFY leaves this helper and not the slot
// that called it, so the first failure in the log is the one to read.
void customer(const QString& name, const QMap<QString, QString>& more = {})
{
    registries::CustomerForm f;
    f["A1"] = name;
    for (auto it = more.begin(); it != more.end(); ++it) f[it.key()] = it.value();
    QVERIFY(registries::saveCustomer(f, QStringLiteral("Ótica")).result.ok);
}

// Reads a list from the combo's model and not from what the box displays, in model order, so a
// caller can check contents and order in one comparison.
QStringList items(QWidget* screen, const char* name)
{
    auto* cb = child<QComboBox>(screen, name);
    // The model may hand out its rows in batches, and rowCount() counts just the rows already
    // fetched. Without the loop below, a long list would look cut short.
    QAbstractItemModel* m = cb->model();
    while (m->canFetchMore({})) m->fetchMore({});
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, cb->modelColumn()).data().toString();
    return out;
}

// Builds a line whose total is already worked out: line("A", 2, 1000) is two at 10,00 with a total
// of 20,00. The screen's sums are checked against these figures.
InvoiceLine line(const QString& code, double qty, qint64 cents)
{
    InvoiceLine l;
    l.code = code;
    l.description = QStringLiteral("LENTE ") + code;
    l.quantity = qty;
    l.price = Money::fromCents(cents);
    l.total = l.price * qty;
    return l;
}

// Stores a note through the core, without a screen. Nature code 5.102, the 99,00 in A140 and the
// date are the same for every note, and later checks rely on them. The date 01/12 would read
// differently if day and month were swapped.
void storeNote(const QString& number, const QString& name, const QString& doc, const QList<InvoiceLine>& lines)
{
    Invoice n;
    n.header.text["A1"] = number;
    n.header.text["A2"] = QStringLiteral("VENDA");
    n.header.text["A3"] = QStringLiteral("5.102");
    n.header.text["A5"] = name;
    n.header.text["A6"] = doc;
    n.header.money["A140"] = Money::fromCents(9900);
    n.header.issued = QDate(2026, 12, 1);
    n.lines = lines;
    QVERIFY(insertInvoice(n, false).result.ok);
}

QString today() { return QDate::currentDate().toString("dd/MM/yyyy"); }

} // namespace

// The tests set up a ProgramFolder and a PrompterScope before any screen opens. Checks such as the
// proposal of 0001 count on finding no note from an earlier test.
class TestNfScreen : public QObject {
    Q_OBJECT
private slots:
    // The first two rows are refused: 12 digits fit neither a CPF (11) nor a CNPJ (14), and
    // 11222333000180 has the right length but ends in 0 where the valid number ends in 1. The last
    // two are accepted and must bring up the customer.
    void documentBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("name");
        QTest::newRow("12 digits") << "123456789012" << "" << "A6" << "";
        QTest::newRow("CNPJ wrong check digit") << "11222333000180" << "/-" << "A6" << "";
        QTest::newRow("valid CPF") << "52998224725" << "529982247-25" << "A16" << "ANA PESSOA FÍSICA";
        QTest::newRow("valid CNPJ") << "11222333000181" << "11222333/0001-81" << "A16" << "ÓTICA JURÍDICA LTDA";
    }
    void documentBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, focus);
        QFETCH(QString, name);
        ProgramFolder folder;
        PrompterScope prompts;
        // One document is stored as bare digits and the other with its mask, while both are typed
        // as bare digits. The look-up has to find the customer either way.
        customer("ANA PESSOA FÍSICA", {{"A24", "52998224725"}, {"A9", "RUA DAS FLORES, 10"}});
        customer("ÓTICA JURÍDICA LTDA", {{"A23", "11222333/0001-81"}, {"A12", "CAMPINAS"}});
        auto nf = open<NF>();
        fill(nf.get(), "A6", typed);
        // Blanks are dropped because an input mask may pad with them. The "/-" of the wrong CNPJ
        // is turned into an empty string here, so both refused rows expect an empty box.
        QCOMPARE(textOf(nf.get(), "A6").remove(' '), shown == "/-" ? QString() : shown);
        // A refused number leaves the focus in A6 to be typed again; a found customer moves it on
        // to A16.
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(textOf(nf.get(), "A5"), name);
        if (name.startsWith("ANA")) QCOMPARE(textOf(nf.get(), "A8"), QString("RUA DAS FLORES, 10"));
        if (name.startsWith("ÓTICA")) QCOMPARE(textOf(nf.get(), "A12"), QString("CAMPINAS"));
        // A refusal shows in the emptied box and the focus alone, without a message.
        QVERIFY(prompts->shown.isEmpty());
    }

    void loadingNotes()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // The two notes differ in lines, totals and kind of document, so anything left over from
        // the first shows up when the second is loaded.
        storeNote("0001", "PRIMEIRO", "11222333000181", {line("A", 2, 1000), line("B", 1, 500)});
        storeNote("0002", "SEGUNDO", "52998224725", {line("C", 3, 1000)});
        {
            Invoice orphan;   // lines left without a header
            orphan.lines = {line("D", 1, 100)};
            orphan.header.text["A1"] = "0003";
            QVERIFY(insertInvoice(orphan, false).result.ok);
            // The note goes in whole and then loses just its row in NF, which leaves line D stored
            // under 0003 with no header.
            db::Transaction tx(kInvoiceFile);
            tx.exec("DELETE FROM NF WHERE A1 = '0003'");
            QVERIFY(tx.commit().ok);
        }
        auto nf = open<NF>();
        QCOMPARE(textOf(nf.get(), "A1"), QString("0003"));   // numbered after the headers
        // A bare "1" has to find the note stored as 0001, and the box then shows the padded
        // number.
        fill(nf.get(), "A1", "1");
        click(nf.get(), "Command3");
        QCOMPARE(textOf(nf.get(), "A1"), QString("0001"));
        QCOMPARE(textOf(nf.get(), "A5"), QString("PRIMEIRO"));
        QCOMPARE(textOf(nf.get(), "A6"), QString("11222333/0001-81"));
        // PC adds the quantities, 2 + 1 = 3, and TL the line totals, 20,00 + 5,00 = 25,00.
        QCOMPARE(textOf(nf.get(), "PC"), QString("3"));
        QCOMPARE(textOf(nf.get(), "TL"), QString("25,00"));
        fill(nf.get(), "A1", "2");
        click(nf.get(), "Command3");
        // Loading replaces the lines. Were they added to the first note's, the grid would hold A,
        // B and C, PC would be 6 and TL 55,00.
        QCOMPARE(gridColumn(nf.get(), "Grid1", 0), QStringList{"C"});
        QCOMPARE(textOf(nf.get(), "PC"), QString("3"));
        QCOMPARE(textOf(nf.get(), "TL"), QString("30,00"));
        QCOMPARE(textOf(nf.get(), "A6"), QString("529982247-25"));   // under the CPF mask
        QCOMPARE(textOf(nf.get(), "A7"), QString("01/12/2026"));
        QCOMPARE(textOf(nf.get(), "A140"), QString("99,00"));
        fill(nf.get(), "A1", "3");
        click(nf.get(), "Command3");
        QCOMPARE(gridColumn(nf.get(), "Grid1", 0), QStringList{"D"});
        QCOMPARE(textOf(nf.get(), "A5"), QString("SEGUNDO"));   // the rest of the screen as it was
        QCOMPARE(textOf(nf.get(), "TL"), QString("1,00"));
        QVERIFY(prompts->shown.isEmpty());
    }

    void standardLinesAndNovo()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        // Two of the four standard lines are left empty; the screen must open with the stored ones
        // already in their boxes.
        QVERIFY(storeStandardLines({"PRIMEIRA", "SEGUNDA", "", ""}).ok);
        auto nf = open<NF>();
        QCOMPARE(textOf(nf.get(), "Z1"), QString("PRIMEIRA"));
        // The Z boxes are on this page, and a box on a hidden page cannot take the focus.
        child<QTabWidget>(nf.get(), "SSTab1")->setCurrentIndex(2);
        fill(nf.get(), "Z1", "NOVA LINHA");
        click(nf.get(), "Command5");
        QCOMPARE(prompts->last(), QString("Operação realizada."));
        // Z1 was stored with Command5 but this text was not, so Novo has to bring back SEGUNDA in
        // Z2 while keeping NOVA LINHA in Z1.
        fill(nf.get(), "Z2", "RASCUNHO");
        fill(nf.get(), "A142", "1");
        QVERIFY(triggerMenu(nf.get(), "Novo"));
        QCOMPARE(textOf(nf.get(), "Z1"), QString("NOVA LINHA"));
        QCOMPARE(textOf(nf.get(), "Z2"), QString("SEGUNDA"));
        QCOMPARE(textOf(nf.get(), "A142"), QString());
        // No invoice was stored, so the proposal is still the first number.
        QCOMPARE(textOf(nf.get(), "A1"), QString("0001"));
        QCOMPARE(textOf(nf.get(), "A7"), today());
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("A1"));
        // A second screen opened beside the first shows that the line came from the store and not
        // from the first screen's boxes.
        auto next = open<NF>();
        QCOMPARE(textOf(next.get(), "Z1"), QString("NOVA LINHA"));
    }

    void fieldRules()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        customer("CLIENTE COMUM");
        // A26 is what sets this customer apart as a carrier: it must be missing from the
        // recipients in A5 and yet be found when typed in A141.
        customer("TRANSPORTES RÁPIDO", {{"A26", "TRANSPORTADORA"}, {"A9", "AV. BRASIL, 500"}, {"A12", "SANTOS"},
                                        {"A13", "SP"}, {"A25", "123456"}});
        auto nf = open<NF>();
        const QStringList recipients = items(nf.get(), "A5");
        QVERIFY(recipients.contains("CLIENTE COMUM"));
        QVERIFY(!recipients.contains("TRANSPORTES RÁPIDO"));
        // A date that is no date becomes today.
        fill(nf.get(), "A7", "31022026");
        // The digits read as 31/02/2026, a day February does not have.
        QCOMPARE(textOf(nf.get(), "A7"), today());
        child<QTabWidget>(nf.get(), "SSTab1")->setCurrentIndex(2);
        fill(nf.get(), "A141", "TRANSPORTES RÁPIDO");
        // The carrier's A9, A12, A13 and A25 in the registry arrive here as A146 to A149.
        QCOMPARE(textOf(nf.get(), "A146"), QString("AV. BRASIL, 500"));
        QCOMPARE(textOf(nf.get(), "A147"), QString("SANTOS"));
        QCOMPARE(textOf(nf.get(), "A148"), QString("SP"));
        QCOMPARE(textOf(nf.get(), "A149"), QString("123456"));
        // Just 1 and 2 are accepted. Another digit is answered with the message, the box is
        // emptied and the focus comes back to it.
        fill(nf.get(), "A142", "3");
        QCOMPARE(prompts->last(), QString("Este campo só aceita 1 p/emitente ou 2 p/destinatário."));
        QCOMPARE(textOf(nf.get(), "A142"), QString());
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("A142"));
    }

    void naturesRegistryKeepsTheListsInStep()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        bool added = false;
        // Stored with an empty rate, which the invoice later reports as "0".
        QVERIFY(includeNature({"6.102", "VENDA FORA DO ESTADO", ""}, &added).ok);
        auto nf = open<NF>();
        // The invoice is already open when the registry adds a nature, so its lists must change
        // without reopening it.
        auto reg = open<natu>();
        fill(reg.get(), "A1", "5.102");
        fill(reg.get(), "NOME", "VENDA NO ESTADO");
        fill(reg.get(), "IC", "18");
        QVERIFY(triggerMenu(reg.get(), "Inclui"));
        QCOMPARE(prompts->last(), QString("Inclusão realizada com sucesso."));
        // The lists keep the order of storing, 6.102 first, and are not sorted by code. Code and
        // name stand at the same position in both.
        QCOMPARE(items(nf.get(), "A3"), QStringList({"6.102", "5.102"}));
        QCOMPARE(items(nf.get(), "A2"), QStringList({"VENDA FORA DO ESTADO", "VENDA NO ESTADO"}));
        QCOMPARE(textOf(reg.get(), "A1"), QString());
        // The same code again is stored once, silently.
        prompts->clear();
        fill(reg.get(), "A1", "5.102");
        fill(reg.get(), "NOME", "OUTRA");
        QVERIFY(triggerMenu(reg.get(), "Inclui"));
        QVERIFY(prompts->shown.isEmpty());
        QCOMPARE(natures().value.size(), 2);
        // Deleting a code that is not stored says nothing.
        fill(reg.get(), "A1", "9.999");
        QVERIFY(triggerMenu(reg.get(), "Exclui"));
        QVERIFY(prompts->shown.isEmpty());
        // The invoice keeps the rate of the nature chosen by code, by name or by a loaded CFOP.
        nf->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(nf.get()));
        // Choosing by code fills the name and choosing by name fills the code; the rate follows in
        // both cases.
        fill(nf.get(), "A3", "5.102");
        QCOMPARE(textOf(nf.get(), "A2"), QString("VENDA NO ESTADO"));
        QCOMPARE(nf->natureRate(), QString("18"));
        fill(nf.get(), "A2", "VENDA FORA DO ESTADO");
        QCOMPARE(textOf(nf.get(), "A3"), QString("6.102"));
        QCOMPARE(nf->natureRate(), QString("0"));
        // The rate is "0" at this point, from 6.102. The note carries 5.102 and the name VENDA,
        // which is no registered nature, so the 18 after loading can come from the code alone.
        storeNote("0009", "X", "", {});
        fill(nf.get(), "A1", "9");
        click(nf.get(), "Command3");
        QCOMPARE(nf->natureRate(), QString("18"));
    }
};

QTEST_MAIN(TestNfScreen)
#include "test_nf_screen.moc"
