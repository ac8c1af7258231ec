// The bank slip: the bytes for the pre-printed form, written out by hand from the form's table of
// lines (margin lines, first line with the due date at column 98, dates and number line, value at
// column 98, four instructions, payer block, five closing lines), the payer and order fills, the
// refusal without a payer and the settings dialog.
#include "documents/core/bankslip.h"
#include "documents/ui/bloqueto.h"
#include "orders/core/documents.h"
#include "papers_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

using namespace documents;
using namespace paperstest;
using testing::fill;
using testing::textOf;
using testing::triggerMenu;

namespace {

// These two bytes count towards the columns of a line: after E, a field meant for column 98 needs
// 95 more characters before it, since 2 + 95 = 97.
const QByteArray E("\x1b\x0f");      // ESC SI
const QByteArray DC2("\x12");
const QByteArray CRLF("\r\n");
// n may be 0, which gives an empty array. The counts below are gaps worked out by hand from the
// column positions.
QByteArray sp(int n) { return QByteArray(n, ' '); }
// Goes through toLatin1, which agrees with code page 1252 for the accented letters used here: Á is
// one byte, 0xC1. Only the first printed line is expected to keep its accents, so only that line
// uses this.
QByteArray cp1252(const char* utf8) { return QString::fromUtf8(utf8).toLatin1(); }

// Writes the order straight to the header table, with no order screen involved. The number is
// stored as given, so pass it with its five digits ("00012"), the form the slip screen pads to.
// 123450 cents is 1.234,50.
void storeOrder(const QString& number, qint64 cents)
{
    db::Transaction tx(orders::kOrderHeaderFile);
    QVERIFY(db::insertRow(tx, orders::kOrderHeaderFile, orders::kHeaderTable,
                          {{"CODIGO", number}, {"VALOR", Money::fromCents(cents).toVariant()}}));
    QVERIFY(tx.commit().ok);
}

std::unique_ptr<BLOQUETO> openSlip() { return shown<BLOQUETO>(); }

// The dates are typed as eight digits, day first. A7 comes out as 05/03/2026 on the line of dates
// and number; A6 is the due date, 10/04/2026, at the end of the first line.
void setDates(QWidget* s)
{
    fill(s, "A7", QStringLiteral("05032026"));
    fill(s, "A6", QStringLiteral("10042026"));
}

} // namespace

// The slots share no members: those that need a customer or an order store it themselves before
// opening the screen, so they can run alone or in another order.
class TestBloqueto : public QObject {
    Q_OBJECT
private slots:
    // A full slip compared byte for byte. Customer and order go in first, because filling Text3
    // and A1 looks them up: "12" becomes "00012" and brings the value, the name brings the
    // address.
    void marginCnpjPostalCodeAndAccents()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        customer(QStringLiteral("José Conceição"), {{"A9", "Rua São Bento, 5"}, {"A12", "Campinas"}, {"A13", "SP"},
                                                     {"A14", "13010000"}});
        storeOrder("00012", 123450);
        auto s = openSlip();
        setDates(s.get());
        fill(s.get(), "A9", QStringLiteral("123/1"));
        fill(s.get(), "Text1", QStringLiteral("DM"));
        fill(s.get(), "Text2", QStringLiteral("N"));
        fill(s.get(), "Text4", QStringLiteral("PAGÁVEL EM QUALQUER BANCO"));
        fill(s.get(), "Text3", QStringLiteral("12"));
        QCOMPARE(textOf(s.get(), "Text3"), QStringLiteral("00012"));
        QCOMPARE(textOf(s.get(), "A10"), QStringLiteral("1.234,50"));
        fill(s.get(), "A11", QStringLiteral("Não receber após o vencimento"));
        fill(s.get(), "A1", QStringLiteral("José Conceição"));
        QCOMPARE(textOf(s.get(), "A2"), QStringLiteral("Rua São Bento, 5"));
        fill(s.get(), "A16", QStringLiteral("11222333000181"));
        fill(s.get(), "Text5", QStringLiteral("3"));

        QByteArray want;
        // A margin of 3 gives four lines: one more than the number in Text5.
        for (int i = 0; i < 4; ++i) want += E + " " + CRLF;
        want += " " + CRLF;
        // The text has 25 characters, so 2 + 25 + 70 = 97 and the date starts at column 98.
        want += E + cp1252("PAGÁVEL EM QUALQUER BANCO") + sp(70) + "10/04/2026" + DC2 + CRLF;
        want += " " + CRLF + " " + CRLF;
        // Fixed fields: number and gap take 33 characters (5 + 28), the next field 12 (2 + 10). A
        // longer number shortens its gap and leaves the following field in place.
        want += E + "  05/03/2026" + sp(5) + "123/1" + sp(28) + "DM" + sp(10) + "N" + DC2 + CRLF;
        want += " " + CRLF;
        want += E + sp(95) + "1.234,50" + DC2 + CRLF;
        want += " " + CRLF + " " + CRLF;
        // Unlike the first line, instructions and payer lose their accents. The three instructions
        // left empty still print a line each, which keeps the payer block at its height on the
        // form.
        want += E + "  Nao receber apos o vencimento" + DC2 + CRLF;
        for (int i = 0; i < 3; ++i) want += E + "  " + DC2 + CRLF;
        want += E + " " + CRLF + E + " " + CRLF;
        // The typed digits 11222333000181 are printed with slash and dash but no dots. DC2 closes
        // the name line only; the two address lines end without it.
        want += E + "     Jose Conceicao - 11222333/0001-81" + DC2 + CRLF;
        want += E + "     Rua Sao Bento, 5" + CRLF;
        want += E + "     Campinas  13010-000 SP" + CRLF;
        for (int i = 0; i < 5; ++i) want += sp(11) + CRLF;
        QCOMPARE(s->document().bytes(), want);
        QVERIFY(prompts->shown.isEmpty());
    }

    // The same slip with optional parts missing: blanks must hold the columns, while the CNPJ
    // takes its " - " separator away with it.
    void noMarginNoCnpjNoPostalCodeAndALongFirstLine()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        customer(QStringLiteral("Ana Lima"), {{"A9", "Rua A"}, {"A12", "Campinas"}, {"A13", "SP"}});
        storeOrder("00007", 50);
        auto s = openSlip();
        setDates(s.get());
        fill(s.get(), "Text4", QString(96, QLatin1Char('X')));
        fill(s.get(), "Text3", QStringLiteral("7"));
        fill(s.get(), "A1", QStringLiteral("Ana Lima"));
        // The box is emptied by hand and left with Enter, to show that an empty margin turns into
        // "0". That still prints one margin line.
        auto* margin = testing::child<QLineEdit>(s.get(), "Text5");
        margin->setFocus();
        margin->clear();
        testing::pressEnter(margin);
        QCOMPARE(margin->text(), QStringLiteral("0"));

        QByteArray want;
        want += E + " " + CRLF;
        want += " " + CRLF;
        // 2 + 96 characters fill column 98: the due date goes to column 98 of a new line.
        want += E + QByteArray(96, 'X') + CRLF + sp(97) + "10/04/2026" + DC2 + CRLF;
        want += " " + CRLF + " " + CRLF;
        // Number and the field after it are empty, so their full widths of 33 and 12 appear as
        // blanks.
        want += E + "  05/03/2026" + sp(5) + sp(33) + sp(12) + DC2 + CRLF;
        want += " " + CRLF;
        // 50 cents print without a leading zero.
        want += E + sp(95) + ",50" + DC2 + CRLF;
        want += " " + CRLF + " " + CRLF;
        for (int i = 0; i < 4; ++i) want += E + "  " + DC2 + CRLF;
        want += E + " " + CRLF + E + " " + CRLF;
        want += E + "     Ana Lima" + DC2 + CRLF;
        want += E + "     Rua A" + CRLF;
        // Three spaces: the two before the postal code and the one after it, with nothing between.
        want += E + "     Campinas   SP" + CRLF;
        for (int i = 0; i < 5; ++i) want += sp(11) + CRLF;
        QCOMPARE(s->document().bytes(), want);
    }

    // With no order value (at opening, after Limpa) nothing is printed at the value's place; an
    // order of 0,50 still prints ",50".
    void noValuePrintsNothing_data()
    {
        QTest::addColumn<bool>("afterLimpa");
        QTest::newRow("at opening") << false;
        QTest::newRow("after Limpa") << true;
    }
    void noValuePrintsNothing()
    {
        QFETCH(bool, afterLimpa);
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        customer(QStringLiteral("Ana Lima"));
        storeOrder("00007", 50);
        auto s = openSlip();
        // Starts at the end of the preceding line and its blank line, so a match can't begin in
        // the middle of some longer run of spaces. What follows the 95 spaces is then exactly what
        // was printed as the value.
        const QByteArray valueLine = CRLF + " " + CRLF + E + sp(95);
        if (afterLimpa) {
            fill(s.get(), "Text3", QStringLiteral("7"));
            fill(s.get(), "A1", QStringLiteral("Ana Lima"));
            QVERIFY(s->document().bytes().contains(valueLine + ",50" + DC2 + CRLF));
            // The menu text is tried with and without its ampersand; the second call runs only if
            // the first finds nothing.
            QVERIFY(triggerMenu(s.get(), QStringLiteral("&Limpa")) || triggerMenu(s.get(), QStringLiteral("Limpa")));
        }
        // Passed through, the box stays empty.
        testing::child(s.get(), "A10")->setFocus();
        testing::pressEnter(testing::child(s.get(), "A10"));
        QCOMPARE(textOf(s.get(), "A10"), QString());
        fill(s.get(), "A1", QStringLiteral("Ana Lima"));
        const QByteArray bytes = s->document().bytes();
        // DC2 directly after the 95 spaces means no value was printed.
        QVERIFY2(bytes.contains(valueLine + DC2 + CRLF), bytes.constData());
        QVERIFY(!bytes.contains(",00"));
    }

    // Built from a Slip alone, without a screen. 2 + 95 = 97 characters leave column 98 free, so
    // this is the longest first line that shares its line with the date; one character more wraps,
    // as tested above.
    void aFirstLineOf95KeepsTheDateOnItsLine()
    {
        Slip slip;
        slip.firstLine = QString(95, QLatin1Char('Y'));
        slip.due = QDate(2026, 4, 10);
        const QByteArray bytes = slipDocument(slip).bytes();
        QVERIFY(bytes.contains(E + QByteArray(95, 'Y') + "10/04/2026" + DC2 + CRLF));
    }

    // The refusal shows one message and puts the focus on the payer box, ready for typing.
    void noPayerSendsNothing()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        auto s = openSlip();
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Imprime")));
        QCOMPARE(prompts->messages(), QStringList{kSlipNoPayer});
        QCOMPARE(prompts->shown.size(), 1);  // no printer dialog, nothing sent
        QCOMPARE(QApplication::focusWidget(), testing::child(s.get(), "A1"));
    }

    void confirmedSettingsReachTheNextSlip()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        // The installation's row: empty lines and a margin of "0".
        const auto installed = readSlipSettings();
        // Checks the starting values first, so that what is read later can only come from the
        // confirmed dialog.
        QVERIFY(installed.ok() && installed.value);
        QCOMPARE(installed.value->margin, QStringLiteral("0"));
        QCOMPARE(installed.value->lines, QStringList(5, QString()));

        auto s = openSlip();
        // Must be queued before the menu is triggered: the dialog holds up the call below, and
        // this runs from its event loop to fill and confirm it.
        QTimer::singleShot(0, [&] {
            auto* blo = s->findChild<Blo*>();
            QVERIFY(blo);
            fill(blo, "A11", QStringLiteral("Cobrar multa de 2%"));
            fill(blo, "Text4", QStringLiteral("ATÉ O VENCIMENTO"));
            fill(blo, "Text5", QStringLiteral("2"));
            blo->confirm();
        });
        QVERIFY(triggerMenu(s.get(), QStringLiteral("&Configura")) || triggerMenu(s.get(), QStringLiteral("Configura")));
        QCOMPARE(prompts->messages(), QStringList{QStringLiteral("Operação realizada com sucesso.")});
        // The open screen takes the new settings at once, without being reopened.
        QCOMPARE(textOf(s.get(), "A11"), QStringLiteral("Cobrar multa de 2%"));
        QCOMPARE(textOf(s.get(), "Text5"), QStringLiteral("2"));
        const QByteArray bytes = s->document().bytes();
        // A margin of 2 gives three lines, then the plain blank line, then the configured first
        // line with its accent kept.
        QVERIFY(bytes.startsWith(E + " " + CRLF + E + " " + CRLF + E + " " + CRLF + " " + CRLF + E + cp1252("ATÉ O VENCIMENTO")));
        QVERIFY(bytes.contains(E + "  Cobrar multa de 2%" + DC2 + CRLF));
        // Stored: a new screen opens with them.
        auto again = openSlip();
        QCOMPARE(textOf(again.get(), "A11"), QStringLiteral("Cobrar multa de 2%"));
    }
};

QTEST_MAIN(TestBloqueto)
#include "test_bloqueto.moc"
