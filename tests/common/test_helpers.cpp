// The shared helper routines: text and value checks, the CPF/CNPJ field check, the statement
// builder with bound values, the mail link.
#include "common/core/helpers.h"

#include <QTest>

using namespace helpers;

// Qt Test runs a slot once for each row that the slot of the same name plus _data adds, and once
// when there is no such slot.
class TestHelpers : public QObject {
    Q_OBJECT
private slots:
    // The helpers run here, while the table is being filled, and texts() compares finished
    // strings. A breakpoint for a failing row therefore belongs in this slot, not in texts().
    void texts_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("want");
        QTest::newRow("money") << formatMoney("1234,5") << "1.234,50";
        QTest::newRow("money zero") << formatMoney("0") << "0,00";
        QTest::newRow("money not a number") << formatMoney("abc") << "abc";
        QTest::newRow("sunday") << weekdayName(QDate(2024, 6, 2)) << "DOMINGO";
        QTest::newRow("tuesday") << weekdayName(QDate(2024, 6, 4)) << "TERÇA";
        QTest::newRow("saturday") << weekdayName(QDate(2024, 6, 8)) << "SÁBADO";
        QTest::newRow("acute any case") << replaceWithAcute("Caixa d'Agua 'X'", "'") << "Caixa d´Agua ´X´";
        // The match ignores case: both "a" and "A" become the accent, while the two letters b stay
        // as they are.
        QTest::newRow("acute letter") << replaceWithAcute("aAbB", "a") << "´´bB";
        // Two-digit years split between 50 and 51: 50 is read as 2050 and 51 as 1951.
        QTest::newRow("short year 50") << expandShortYear("010150") << "01/01/2050";
        QTest::newRow("short year 51") << expandShortYear("010151") << "01/01/1951";
        // 99 gives 1999, but 31 February does not exist, so the result is empty instead of a date
        // rolled into March.
        QTest::newRow("short year invalid") << expandShortYear("310299") << "";
        QTest::newRow("eight digits") << normalizeDate("15052020") << "15/05/2020";
        QTest::newRow("masked") << normalizeDate("15/05/2020") << "15/05/2020";
        QTest::newRow("31 feb") << normalizeDate("31/02/2020") << "";
        QTest::newRow("signed year") << normalizeDate("11/01/-2021") << "";
        // This text has ten characters like a good date, and a plain number conversion would read
        // "+202" as 202, so the digits themselves have to be checked.
        QTest::newRow("plus sign") << normalizeDate("11/01/+202") << "";
        QTest::newRow("other digits") << normalizeDate(QString::fromUtf8("١١/٠١/٢٠٢١")) << "";
        QTest::newRow("mailto plain") << mailToLink("a@b.com", {}, {}) << "mailto:a@b.com";
        QTest::newRow("mailto kept") << mailToLink("MAILTO:a@b.com", "Olá", {}) << "MAILTO:a@b.com?subject=Ol%C3%A1";
        // An unescaped & would end the body and begin another mail field, so it has to be sent as
        // %26.
        QTest::newRow("mailto body") << mailToLink("a@b.com", {}, "x&y") << "mailto:a@b.com?body=x%26y";
        QTest::newRow("mailto both") << mailToLink("a@b.com", "S", "B") << "mailto:a@b.com?subject=S&body=B";
    }
    void texts()
    {
        QFETCH(QString, got);
        QFETCH(QString, want);
        QCOMPARE(got, want);
    }

    void dateOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("ascending");
        QTest::addColumn<int>("descending");
        QTest::newRow("earlier first") << "01/01/2020" << "02/01/2020" << -1 << 1;
        QTest::newRow("same") << "01/01/2020" << "01/01/2020" << 0 << 0;
        QTest::newRow("empty first") << "" << "01/01/2020" << -1 << 1;
        QTest::newRow("empty second") << "01/01/2020" << "" << 1 << -1;
        QTest::newRow("both empty") << "" << "" << 0 << 0;
    }
    void dateOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, ascending);
        QFETCH(int, descending);
        // The third argument picks the order: 5 ascending, 6 descending. Another number, such as
        // 7, makes all pairs equal, even those whose dates differ.
        QCOMPARE(compareDates(a, b, 5), ascending);
        QCOMPARE(compareDates(a, b, 6), descending);
        QCOMPARE(compareDates(a, b, 7), 0);
    }

    void cpfCnpj_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("warning");
        QTest::newRow("blank") << "" << "C" << "" << false;
        QTest::newRow("good cpf") << "529.982.247-25" << "C" << "" << false;
        QTest::newRow("good cpf digits") << "52998224725" << "C" << "" << false;
        // The weighted sums for 529.982.247 give the check digits 2 and 5, so changing the last
        // digit to 6 is enough to fail.
        QTest::newRow("bad cpf") << "529.982.247-26" << "C" << "O CPF digitado não está correto." << true;
        QTest::newRow("good cnpj") << "11.222.333/0001-81" << "J" << "" << false;
        QTest::newRow("bad cnpj") << "11.222.333/0001-82" << "J" << "O CNPJ digitado não está correto. Digite novamente" << true;
        QTest::newRow("cpf in cnpj field") << "529.982.247-25" << "J" << "Neste campo é permitido somente número do CNPJ" << false;
        QTest::newRow("cnpj in cpf field") << "11.222.333/0001-81" << "C" << "Neste campo é permitido somente o número do CPF" << false;
        QTest::newRow("too short") << "12345" << "C" << "O CNPJ não foi digitado corretamente." << false;
        // Equal digits satisfy the check-digit sums: 111.111.111 does give 1 and 1. Such numbers
        // have to be refused by a rule of their own.
        QTest::newRow("zeros") << "000.000.000-00" << "C" << "O CPF digitado não está correto." << true;
        QTest::newRow("repeated cpf") << "111.111.111-11" << "C" << "O CPF digitado não está correto." << true;
        QTest::newRow("zero cnpj") << "00.000.000/0000-00" << "J" << "O CNPJ digitado não está correto. Digite novamente" << true;
        // A letter counts as its ASCII code minus 48, so A is 17. The first weighted sum is 459,
        // which leaves 8 modulo 11 and gives the check digit 3.
        QTest::newRow("alphanumeric cnpj") << "12.ABC.345/01DE-35" << "J" << "" << false;
        QTest::newRow("letters in a cpf") << "529.98A.247-25" << "C" << "O CNPJ não foi digitado corretamente." << false;
    }
    void cpfCnpj()
    {
        QFETCH(QString, text);
        QFETCH(QString, kind);
        QFETCH(QString, notice);
        QFETCH(bool, warning);
        const DocNotice n = checkCpfCnpj(text, kind.at(0));
        QCOMPARE(n.text, notice);
        // Rows without a notice do not compare the warning flag or the title, so their last column
        // has no effect.
        if (!notice.isEmpty()) {
            QCOMPARE(n.warning, warning);
            QCOMPARE(n.title, QStringLiteral("Atenção"));
        }
    }

    void sqlBuilder()
    {
        SqlBuilder b;
        // The first condition goes to builtSql and the last to builtSql2, each with its own value
        // list. Values stay out of the text, so the quote in D'Ávila needs no escaping.
        QVERIFY(b.addSqlCondition({"A1", "=", "D'Ávila"}, "CADA", true, {"A2", ">=", "2021-01-01"}));
        // The select has been started by now, so the table name given here is not used and the
        // condition is joined with "and".
        QVERIFY(b.addSqlCondition({"A5", "like", "%x%"}, "ignored", true, {"A3", "<", 10}));
        QCOMPARE(b.builtSql, QStringLiteral("select * from \"CADA\" where \"A1\" = ? and \"A5\" LIKE ?"));
        QCOMPARE(b.params, (QVariantList {"D'Ávila", "%x%"}));
        QCOMPARE(b.builtSql2, QStringLiteral("\"A2\" >= ? and \"A3\" < ?"));
        QCOMPARE(b.params2, (QVariantList {"2021-01-01", 10}));

        // Names and operators that are not plain are refused and change nothing.
        const QString before = b.builtSql;
        QVERIFY(!b.addSqlCondition({"A1 = 1 or 1", "=", 1}, "CADA"));
        QVERIFY(!b.addSqlCondition({"A1", "; drop", 1}, "CADA"));
        // The first condition is good and the second is not. The comparison below shows that the
        // good half was not added on its own.
        QVERIFY(!b.addSqlCondition({"A1", "=", 1}, "CADA", true, {"x\"y", "=", 1}));
        QCOMPARE(b.builtSql, before);
        // A new builder is needed because the table name matters on the first call alone.
        SqlBuilder fresh;
        QVERIFY(!fresh.addSqlCondition({"A1", "=", 1}, "CADA; DELETE FROM CADA"));
        QVERIFY(fresh.builtSql.isEmpty());
        QCOMPARE(emptyStub(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHelpers)
#include "test_helpers.moc"
