// The amount in words as each paper wraps it, and the amounts that give no words.
#include "common/money.h"
#include "documents/core/paperwords.h"

#include <QtTest>

using namespace documents;

// Runs wrappedAmountWords over a table of amounts and wraps and compares the whole string, so the
// odd spacing, the .' ending and the trailing blank of the Note wrap all count. The wrap travels
// through the table as an int and is cast back to WordsWrap before the call.
class TestPaperWords : public QObject {
    Q_OBJECT
private slots:
    void wraps_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("wrap");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bill") << "150,00" << int(WordsWrap::Bill) << "(Cento e cinquenta reais.')";
        QTest::newRow("bill thousands") << "1.500,00" << int(WordsWrap::Bill) << "(Hum mil,quinhentos reais.')";
        QTest::newRow("receipt") << "150,00" << int(WordsWrap::Receipt) << "( Cento e cinquenta reais.' ).";
        QTest::newRow("note") << "150,00" << int(WordsWrap::Note) << "( Cento e cinquenta reais.' ) ";
        QTest::newRow("note thousands") << "1500" << int(WordsWrap::Note) << "( Hum mil,quinhentos reais.' ) ";
        QTest::newRow("centavos") << "0,50" << int(WordsWrap::Receipt) << "( Cinquenta centavos.' ).";
        // A minus sign, text that is no number and an empty field give an empty string, not an
        // empty pair of brackets.
        QTest::newRow("negative") << "-150,00" << int(WordsWrap::Bill) << "";
        QTest::newRow("not an amount") << "12a" << int(WordsWrap::Bill) << "";
        QTest::newRow("empty") << "" << int(WordsWrap::Receipt) << "";
    }
    void wraps()
    {
        QFETCH(QString, amount);
        QFETCH(int, wrap);
        QFETCH(QString, expected);
        QCOMPARE(wrappedAmountWords(amount, WordsWrap(wrap)), expected);
    }
    void outOfRangeGivesNoWords()
    {
        // QString() equals any empty string here, null or not.
        QCOMPARE(wrappedAmountWords(Money::outOfRangeValue(), WordsWrap::Bill), QString());
    }
};

QTEST_GUILESS_MAIN(TestPaperWords)
#include "test_paperwords.moc"
