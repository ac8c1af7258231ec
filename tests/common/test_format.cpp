/*
 * Checks the routines that turn typed text into dates, document numbers, money and words, and back
 * again, without any window. Most tests are table driven: Qt Test calls the function ending in
 * _data first, then runs its partner once for each row. The tables set apart input that is
 * refused, input that gives no verdict and input that is valid. Money is checked as whole raw
 * units of a ten-thousandth of a real, so rounding and the limits of the range can be compared
 * exactly.
 */
#include "common/dates.h"
#include "common/format.h"
#include "common/money.h"
#include "common/words.h"
#include "common/core/keyfilters.h"

#include <QTest>
#include <cmath>

class TestFormat : public QObject {
    Q_OBJECT
private slots:
    void toSqlDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("empty is today") << "" << QDate::currentDate();
        QTest::newRow("eight digits") << "15052020" << QDate(2020, 5, 15);
        QTest::newRow("ten characters") << "15/05/2020" << QDate(2020, 5, 15);
        // Only the eight-digit and ten-character forms are accepted here; four digits are not
        // completed with the current year. The next row has the right shape but names a day that
        // does not exist.
        QTest::newRow("short") << "1505" << QDate();
        QTest::newRow("31 Feb") << "31/02/2021" << QDate();
        QTest::newRow("letters") << "15ab2020" << QDate();
    }
    void toSqlDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        QCOMPARE(dates::toSqlDate(text), expected);
    }

    void typedDatesAndDocuments()
    {
        QCOMPARE(dates::formatTypedDate("01022021"), QString("01/02/2021"));
        QCOMPARE(dates::formatTypedDate("01/02/2021"), QString("01/02/2021"));
        QCOMPARE(dates::formatTypedDate("0102"), QString());
        QCOMPARE(fmt::formatCpf("123.456.789-09"), QString("123.456.789-09"));
        QCOMPARE(fmt::formatCpf("12345678909"), QString("123.456.789-09"));
        // The formatter places its separators whatever the length: nine digits leave nothing after
        // the dash, and empty text leaves only the separators. A formatted result is therefore no
        // proof of a valid number.
        QCOMPARE(fmt::formatCpf("123456789"), QString("123.456.789-"));
        QCOMPARE(fmt::formatCpf(""), QString("..-"));
        QCOMPARE(fmt::formatCnpj("11222333000181"), QString("11.222.333/0001-81"));
        QCOMPARE(dates::isoToDisplay("2020-05-15"), QString("15/05/2020"));
        QCOMPARE(dates::displayToIso("15/05/2020"), QString("2020-05-15"));
        // This is what an untouched date mask holds; it must become empty text, not a date made of
        // blanks.
        QCOMPARE(dates::displayToIso("  /  /    "), QString());
    }

    void cpf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // There are three outcomes: "True", "False" and empty text for no verdict. Here the first
        // nine digits weighted 10 down to 2 add up to 210, which leaves 1 over 11, so the first
        // check digit is 0. With weights 11 down to 2 the sum is 255, which leaves 2, so the
        // second is 9.
        QTest::newRow("digits") << "12345678909" << "True";
        QTest::newRow("masked") << "123456789-09" << "True";
        QTest::newRow("wrong digit") << "12345678900" << "False";
        // This is the very form formatCpf produces, so its output cannot be passed on to
        // isValidCpf as it is. The CNPJ check below does accept its display form.
        QTest::newRow("points stop the check") << "123.456.789-09" << "";
        QTest::newRow("empty") << "" << "";
        // Repeated digits satisfy the arithmetic: zeros add up to 0, and ones give sums of 54 and
        // 65, both leaving 10 and so a check digit of 1. They have to be refused by a separate
        // rule.
        QTest::newRow("all zeros") << "00000000000" << "False";
        QTest::newRow("all ones") << "11111111111" << "False";
        QTest::newRow("all ones masked") << "111111111-11" << "False";
    }
    void cpf()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(fmt::checkText(fmt::isValidCpf(text)), expected);
    }

    void cnpj_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("masked") << "11222333/0001-81" << "True";
        QTest::newRow("masked wrong") << "11222333/0001-82" << "False";
        QTest::newRow("plain digits") << "11222333000181" << "True";
        QTest::newRow("display form") << "11.222.333/0001-81" << "True";
        // A letter counts as its character code less 48, so A is 17 and E is 21. The first
        // weighted sum is 459, which leaves 8 over 11 and gives 3; the second is 424, which leaves
        // 6 and gives 5.
        QTest::newRow("alphanumeric") << "12ABC34501DE35" << "True";
        QTest::newRow("alphanumeric masked") << "12.ABC.345/01DE-35" << "True";
        QTest::newRow("alphanumeric wrong") << "12ABC34501DE36" << "False";
        // Lower case gets no verdict rather than "False", so a caller must raise the case first if
        // it wants such a number checked. Twelve plain characters, by contrast, are judged and
        // found wrong.
        QTest::newRow("lower case letters") << "12abc34501de35" << "";
        QTest::newRow("twelve characters") << "112223330001" << "False";
        QTest::newRow("blank") << "        /    -  " << "";
        QTest::newRow("all zeros") << "00.000.000/0000-00" << "False";
        QTest::newRow("all zeros masked") << "00000000/0000-00" << "False";
        // Unicode counts these characters as digits, so a test with QChar::isDigit would let them
        // through. Only 0 to 9 may count.
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("١١٢٢٢٣٣٣/٠٠٠١-٨١") << "";
    }
    void cnpj()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(fmt::checkText(fmt::isValidCnpj(text)), expected);
    }

    void textRoutines()
    {
        QCOMPARE(fmt::removeAccents(QString::fromUtf8("AÇÃO")), QString("ACAO"));
        // The last letters must stay as they are. Ý can be decomposed into Y and an accent, so
        // stripping marks after Unicode normalisation would change it and break this row.
        QCOMPARE(fmt::removeAccents(QString::fromUtf8("Órgão nº ØÝ")), QString::fromUtf8("Orgao nº ØÝ"));
        QCOMPARE(fmt::replaceText("1.234,50", ",", "."), QString("1.234.50"));
        // Replacement text is not searched again; otherwise replacing "a" with "aa" would never
        // end.
        QCOMPARE(fmt::replaceText("banana", "a", "aa"), QString("baanaanaa"));
        // The last three arguments are a start position counted from 1, a limit where -1 means no
        // limit, and a flag where 1 ignores case. The next row starts at 2 and stops after two
        // replacements, keeping the first "a" in the result.
        QCOMPARE(fmt::replaceText("Banana", "b", "c", 1, -1, 1), QString("canana"));
        QCOMPARE(fmt::replaceText("aaaa", "a", "b", 2, 2), QString("abba"));
        // An empty search text matches nothing and the input comes back unchanged.
        QCOMPARE(fmt::replaceText("abc", "", "x"), QString("abc"));
        QCOMPARE(fmt::stripChars(".-", "1.2-3.4"), QString("1234"));
        QCOMPARE(fmt::monthName(3), QString::fromUtf8("Março"));
        QCOMPARE(fmt::monthName(13), QString());
    }

    void numberPatterns_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("money") << 1234.56 << "###,##0.00" << "1.234,56";
        QTest::newRow("money zero") << 0.0 << "###,##0.00" << "0,00";
        QTest::newRow("money million") << 1234567.5 << "#,##0.00" << "1.234.567,50";
        // The double nearest to 2.675 lies slightly below it, so rounding its exact binary value
        // would give 2,67. The expected result follows the decimal digits as a person would write
        // them.
        QTest::newRow("half away from zero") << 2.675 << "###,##0.00" << "2,68";
        QTest::newRow("negative half") << -2.675 << "###,##0.00" << "-2,68";
        // A "#" before the decimal point prints nothing for a zero, while a "0" in that place
        // prints it, as in the "money zero" row.
        QTest::newRow("hash decimals zero") << 0.0 << "###,###.00" << ",00";
        QTest::newRow("hash decimals half") << 0.5 << "###,###.00" << ",50";
        QTest::newRow("hash decimals big") << 1234.5 << "###,###.00" << "1.234,50";
        QTest::newRow("padding") << 12.0 << "0000" << "0012";
        // The zeros set a least width; a longer number is not cut.
        QTest::newRow("padding wide") << 12345.0 << "0000" << "12345";
        QTest::newRow("picture") << 15052020.0 << "00/00/0000" << "15/05/2020";
        // Digits fill the picture from the right, so the missing leading digit becomes a zero in
        // the day and the year stays in place.
        QTest::newRow("picture short") << 1052020.0 << "00/00/0000" << "01/05/2020";
        QTest::newRow("plain") << 3.14159 << "0.00" << "3,14";
        // With no comma in the pattern there is no grouping. This text and the ",50" below are
        // both forms that amountInWords accepts in its own table.
        QTest::newRow("amount for words") << 1234.56 << "#########.00" << "1234,56";
        QTest::newRow("under one for words") << 0.5 << "#########.00" << ",50";
    }
    void numberPatterns()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(fmt::number(value, pattern), expected);
    }

    void moneyParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("raw");
        // One real is 10000 raw units, so 1.234,56 is 12345600.
        QTest::newRow("grouped") << "1.234,56" << true << qint64(12345600);
        QTest::newRow("one decimal") << "12,5" << true << qint64(125000);
        QTest::newRow("leading comma") << ",50" << true << qint64(5000);
        QTest::newRow("empty is zero") << "" << true << qint64(0);
        QTest::newRow("negative") << "-3,2" << true << qint64(-32000);
        QTest::newRow("currency sign") << "R$ 10,00" << true << qint64(100000);
        QTest::newRow("garbage") << "abc" << false << qint64(0);
        QTest::newRow("two commas") << "1,2,3" << false << qint64(0);
        // Points are accepted only between proper groups of three digits, so "1.23,00" is refused
        // rather than read as 123.
        QTest::newRow("bad grouping") << "1.23,00" << false << qint64(0);
        QTest::newRow("lone comma") << "," << false << qint64(0);
        // The fifth decimal is half a raw unit, and halves go to the even neighbour: 0.5 becomes 0
        // and 1.5 becomes 2.
        QTest::newRow("five places half even") << "0,00005" << true << qint64(0);
        QTest::newRow("five places up") << "0,00015" << true << qint64(2);
        // The edge of the type: the greatest amount shown reads back; one centavo more is refused.
        QTest::newRow("greatest shown") << "922.337.203.685.477,58" << true << qint64(9223372036854775800LL);
        QTest::newRow("past the range") << "922.337.203.685.477,59" << false << qint64(0);
        QTest::newRow("twenty digits") << "12345678901234567890" << false << qint64(0);
        QTest::newRow("other scripts' digits") << QString::fromUtf8("١٢,٥٠") << false << qint64(0);
    }
    void moneyParse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, raw);
        auto m = Money::parse(text);
        QCOMPARE(m.has_value(), ok);
        // A refused text holds no Money to read, so the raw column of those rows is never
        // compared.
        if (ok) QCOMPARE(m->raw(), raw);
    }

    // Arithmetic past the range of money gives no amount (never a wrapped, negative total) and the
    // smallest value formats without overflowing.
    void moneyRange_data()
    {
        QTest::addColumn<Money>("result");
        QTest::addColumn<QString>("shown");
        // The bottom is the negative of INT64_MAX, not INT64_MIN, because INT64_MIN is the stored
        // mark for an amount out of range, as the last row shows. This also lets the smallest
        // amount be negated without overflow.
        const Money top = Money::fromRaw(INT64_MAX), bottom = Money::fromRaw(-INT64_MAX);
        // This is 9 x 10^18 raw units. It fits once, below about 9.22 x 10^18, but twice it does
        // not.
        const Money big = *Money::parse("900.000.000.000.000,00");
        QTest::newRow("sum past the top") << big + big << "fora do limite";
        QTest::newRow("sum of the top and a centavo") << top + Money::fromCents(1) << "fora do limite";
        Money total = big;
        total += big;
        // The true result would fit again, but once a total has left the range it stays out.
        // Otherwise a later subtraction could hide the overflow and show a believable figure.
        total -= big;
        QTest::newRow("running total stays out") << total << "fora do limite";
        QTest::newRow("difference past the bottom") << bottom - big << "fora do limite";
        QTest::newRow("negated stays out") << -(big + big) << "fora do limite";
        QTest::newRow("negated smallest") << -bottom << "922.337.203.685.477,58";
        QTest::newRow("product past the top") << big * 100.0 << "fora do limite";
        QTest::newRow("quotient past the top") << big / 0.001 << "fora do limite";
        QTest::newRow("within the range") << big + Money::fromReais(1) << "900.000.000.000.001,00";
        QTest::newRow("greatest") << top << "922.337.203.685.477,58";
        QTest::newRow("smallest stored") << bottom << "-922.337.203.685.477,58";
        QTest::newRow("out of range as stored") << Money::fromVariant(QVariant(qlonglong(INT64_MIN))) << "fora do limite";
    }
    void moneyRange()
    {
        QFETCH(Money, result);
        QFETCH(QString, shown);
        QCOMPARE(result.toString(), shown);
        // The out-of-range state must survive the trip into a QVariant, and the shown text and the
        // stored value must agree about it.
        QCOMPARE(Money::isOutOfRange(result.toVariant()), shown == "fora do limite");
    }

    void moneyRounding()
    {
        // Currency conversion rounds halves to even, formatting rounds them away from zero.
        QCOMPARE(Money::fromDouble(0.00005).raw(), qint64(0));
        QCOMPARE(Money::fromDouble(0.00015).raw(), qint64(2));
        QCOMPARE(Money::fromDouble(1.005).raw(), qint64(10050));
        // 12250 units are 1,225. The even rule gives 1,22, and 1,235 gives 1,24, while
        // roundedCents gives 1,23 for the first. For negatives, away from zero means further down:
        // -1,225 becomes -1,23.
        QCOMPARE(Money::fromRaw(12250).roundedCentsEven().raw(), qint64(12200));
        QCOMPARE(Money::fromRaw(12350).roundedCentsEven().raw(), qint64(12400));
        QCOMPARE(Money::fromRaw(12250).roundedCents().raw(), qint64(12300));
        QCOMPARE(Money::fromRaw(-12250).roundedCents().raw(), qint64(-12300));
        QCOMPARE(Money::fromRaw(12250).toString(), QString("1,23"));
        // In doubles, 100 times 1.1 comes out slightly above 110; the result must still land on
        // the exact amount.
        QCOMPARE((Money::fromReais(100) * 1.1).toString(), QString("110,00"));
        // A null variant counts as zero, and an integer variant is taken as raw units, so 5000
        // below is fifty centavos and not 5000 reais.
        QCOMPARE(Money::fromVariant(QVariant()).raw(), qint64(0));
        QCOMPARE(Money::fromVariant(QVariant(qlonglong(5000))).toString(), QString("0,50"));
        QCOMPARE(Money::fromCents(-500000).toString(), QString("-5.000,00"));
        // A product past the range is no amount, never a wrapped one.
        QVERIFY(!Money::fromReais(100000000000LL).times(1e9));
        // times reports failure with an empty optional, for a factor that is not a number as well
        // as for overflow. The * operator has no such way out and gives an out-of-range Money
        // instead.
        QVERIFY(!Money::fromReais(1).times(std::nan("")));
        QCOMPARE(Money::fromReais(2).times(1.5)->toString(), QString("3,00"));
        const Money top = Money::fromRaw(INT64_MAX);
        // The text is compared, not the raw value: showing the amount drops the last 7 units, so
        // it reads back as 5800 at the end instead of 5807.
        QCOMPARE(Money::parse(top.toString())->toString(), top.toString());
        // Dates with a sign in the year are no dates.
        QVERIFY(!dates::fromDisplay("01/01/-001").isValid());
        QVERIFY(!dates::fromIso("-001-01-01").isValid());
        QVERIFY(dates::fromDisplay("29/02/2024").isValid());
        // Stored dates, as read back by the reports.
        QCOMPARE(dates::fromIso("2024-02-29"), QDate(2024, 2, 29));
        // A time after the date is ignored, but the date itself must have its fixed width, as the
        // one-digit month and day in the next list show.
        QCOMPARE(dates::fromIso("2024-01-05T10:30:00"), QDate(2024, 1, 5));
        for (const char* bad : {"2023-02-29", "2024-13-01", "2024-00-10", "2024-1-05", "2024-01-5", "20a4-01-05", ""})
            QVERIFY2(!dates::fromIso(QString::fromLatin1(bad)).isValid(), bad);
        // Dates written as Qt writes them, whatever the year.
        for (const QDate d : {QDate(2024, 2, 29), QDate(1999, 12, 31), QDate(2000, 1, 1), QDate(1, 1, 1), QDate(999, 7, 4),
                              QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-5, 3, 2)}) {
            QCOMPARE(dates::toIso(d), d.toString(Qt::ISODate));
            QCOMPARE(dates::toDisplay(d), d.toString(QString::fromLatin1(dates::kDisplay)));
        }
        // isNull is asked for on purpose: comparing with QString() would also accept text that is
        // empty but not null.
        QVERIFY(dates::toIso(QDate()).isNull());
        QVERIFY(dates::toDisplay(QDate()).isNull());
    }

    void decimalKeyFilter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        // The filter returns the key to put in, or 0 to refuse it.
        QTest::newRow("digit") << "12" << int('5') << int('5');
        QTest::newRow("comma") << "12" << 44 << 44;
        // 46 is the point and 44 the comma. The point counts as a comma before the check for a
        // second one, which is why it is refused in "12,5" two rows further down.
        QTest::newRow("point becomes comma") << "12" << 46 << 44;
        QTest::newRow("letter") << "12" << int('a') << 0;
        QTest::newRow("second comma") << "12,5" << 44 << 0;
        QTest::newRow("point after comma") << "12,5" << 46 << 0;
        QTest::newRow("backspace") << "12,5" << 8 << 8;
        QTest::newRow("minus") << "" << int('-') << 0;
        // Enter gives 0 while backspace passes through, so a caller that needs Enter has to handle
        // it before asking the filter.
        QTest::newRow("enter") << "1" << 13 << 0;
    }
    void decimalKeyFilter()
    {
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(int, expected);
        QCOMPARE(keys::decimalKeyFilter(text, key), expected);
    }

    void typeAhead()
    {
        const QStringList items{"ACRE", "PARAIBA", "PARANA", "PERNAMBUCO"};
        // The key joins the text before the caret: "PA" and "r" make "PAR". The completion starts
        // after those 3 characters, and PARAIBA has 7, so 4 are selected.
        keys::TypeAhead r = keys::comboTypeAhead(items, "PA", 2, 'r');
        QCOMPARE(r.index, 1);  // PARAIBA is the first item beginning with PAR
        QCOMPARE(r.text, QString("PARAIBA"));
        QCOMPARE(r.selStart, 3);
        QCOMPARE(r.selLength, 4);
        r = keys::comboTypeAhead({"ACRE", "PARANA"}, "PA", 2, 'r');
        QCOMPARE(r.text, QString("PARANA"));
        QCOMPARE(r.selLength, 3);
        QCOMPARE(keys::comboTypeAhead(items, "PA", 2, 'x').index, -1);
        QCOMPARE(keys::comboTypeAhead(items, "PAx", 2, 'R').text, QString("PARAIBA"));  // only up to the caret counts
        // A control character such as Enter finds nothing; with empty text before the caret it
        // must not pick the first item.
        QCOMPARE(keys::comboTypeAhead(items, "", 0, QChar(13)).index, -1);
        // Accents aside, as the name look-ups: "clin" completes "CLÍNICA".
        r = keys::comboTypeAhead({"CASA", QString::fromUtf8("CLÍNICA SÃO JOSÉ")}, "cli", 3, 'n');
        QCOMPARE(r.index, 1);
        // The selection starts after the four letters typed, although the item has an accented one
        // in their place. The result keeps the item's own spelling.
        QCOMPARE(r.selStart, 4);
    }

    void amountInWords_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");
        // A leading one is written "Hum", but a one in a later group is "um", as in "Hum milhão,um
        // mil reais." below.
        QTest::newRow("1") << "1,00" << "Hum real.";
        QTest::newRow("2") << "2,00" << "Dois reais.";
        QTest::newRow("1,50") << "1,50" << "Hum real e cinquenta centavos.";
        // The singular or plural is chosen separately for each side: 21 takes "reais" and 1 takes
        // "centavo".
        QTest::newRow("21,01") << "21,01" << "Vinte e um reais e um centavo.";
        QTest::newRow("101") << "101,00" << "Cento e um reais.";
        QTest::newRow("115,10") << "115,10" << "Cento e quinze reais e dez centavos.";
        QTest::newRow("1000") << "1000,00" << "Hum mil reais.";
        // Groups of thousands are joined by a comma with no space, and "e" links the words inside
        // a group.
        QTest::newRow("1234,56") << "1234,56" << "Hum mil,duzentos e trinta e quatro reais e cinquenta e seis centavos.";
        // The thousands group is 000 and is left out whole, so the millions are followed directly
        // by 234.
        QTest::newRow("1000234") << "1000234,00" << QString::fromUtf8("Hum milhão,duzentos e trinta e quatro reais.");
        QTest::newRow("1001000") << "1001000,00" << QString::fromUtf8("Hum milhão,um mil reais.");
        QTest::newRow("21000000") << "21000000,00" << QString::fromUtf8("Vinte e um milhões reais.");
        QTest::newRow("999999999,99") << "999999999,99"
                                      << QString::fromUtf8("Novecentos e noventa e nove milhões,novecentos e noventa e nove mil,"
                                                           "novecentos e noventa e nove reais e noventa e nove centavos.");
        // With no comma present, a point before two final digits is the decimal sign. In the
        // grouped rows below, points only part the thousands.
        QTest::newRow("point separator") << "2.00" << "Dois reais.";
        QTest::newRow("cents alone") << ",50" << "Cinquenta centavos.";
        QTest::newRow("one centavo alone") << ",01" << "Um centavo.";
        QTest::newRow("zero integer") << "0,50" << "Cinquenta centavos.";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("grouped") << "1.234,56" << "Hum mil,duzentos e trinta e quatro reais e cinquenta e seis centavos.";
        QTest::newRow("grouped millions") << "1.001.000,00" << QString::fromUtf8("Hum milhão,um mil reais.");
        // No amount, no words: the caller says so.
        QTest::newRow("negative") << "-50,00" << "";
        QTest::newRow("letters") << "abc" << "";
        // Money::parse takes this same text as 12,50, but the wording wants two decimals, so an
        // amount should be formatted before it is passed here as text.
        QTest::newRow("one decimal") << "12,5" << "";
        QTest::newRow("bad grouping") << "1.23,00" << "";
    }
    void amountInWords()
    {
        QFETCH(QString, amount);
        QFETCH(QString, expected);
        QCOMPARE(words::amountInWords(amount), expected);
    }

    void groupsAndMoneyWords()
    {
        QCOMPARE(words::groupInWords("123"), QString::fromUtf8("cento e vinte e três"));
        // Exactly one hundred is "cem"; with anything after it the word becomes "cento".
        QCOMPARE(words::groupInWords("100"), QString("cem"));
        QCOMPARE(words::groupInWords("110"), QString("cento e dez"));
        QCOMPARE(words::groupInWords("000"), QString());
        // With no hundreds the group keeps a leading space, and its first letter is not raised;
        // amountInWords returns its text without that space and with a capital. Callers of
        // groupInWords must expect both.
        QCOMPARE(words::groupInWords("023"), QString::fromUtf8(" vinte e três"));
        // The Money overload must give the same words as the text form, including no words at all
        // for a negative amount.
        QCOMPARE(words::amountInWords(Money::fromCents(150)), QString("Hum real e cinquenta centavos."));
        QCOMPARE(words::amountInWords(Money::fromCents(50)), QString("Cinquenta centavos."));
        QCOMPARE(words::amountInWords(Money::fromCents(-5000)), QString());
    }
};

// No widgets are used here, so the guiless main is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestFormat)
#include "test_format.moc"
