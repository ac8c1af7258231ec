// Customer record rules: numbering, what a save stores, save by replace, look-ups, document
// checks, history from other subsystems' files, searches.
#include "common/datafolder.h"
#include "common/db.h"
#include "common/money.h"
#include "common/testing/testing.h"
#include "registries/core/customer.h"
#include "registries/core/customer_search.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QFile>
#include <QTest>

using namespace registries;

namespace {

// An empty code asks the save to assign the next number, while a given one fixes the row to be
// written.
CustomerForm customer(const QString& name, const QString& code = {})
{
    CustomerForm f;
    f["CODIGO"] = code;
    f["A1"] = name;
    return f;
}

// Logs the message of a refused save, which the returned code alone would not explain. The second
// argument of saveCustomer is the name that later shows up in the row's NOME.
QString saved(const CustomerForm& f)
{
    const CustomerSaveOutcome o = saveCustomer(f, QStringLiteral("ÓTICA TESTE"));
    if (!o.result.ok) qWarning() << o.result.message;
    return o.code;
}

// An unknown code gives an empty map, in which each value reads as null.
QVariantMap rowOf(const QString& code)
{
    return customerByCode(code).value_or(QVariantMap{});
}

// A database file of another subsystem, made here when the installation does not bring it.
void makeTable(const QString& file, const QString& create, const QList<QVariantList>& rows, const QString& insert)
{
    {
        // The inner block makes the query and the connection object go away before removeDatabase,
        // which Qt requires of a connection about to be removed.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        d.setDatabaseName(datafolder::dbPath(file));
        QVERIFY(d.open());
        QSqlQuery q(d);
        q.exec(create);
        for (const QVariantList& r : rows) {
            QVERIFY(q.prepare(insert));
            // Values are bound by position, so each row must list them in the column order of its
            // CREATE TABLE.
            for (int i = 0; i < r.size(); ++i) q.bindValue(i, r[i]);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        d.close();
    }
    // The name "fixture" is used again for the next file, so the connection must be removed each
    // time.
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

} // namespace

// Each test starts from a fresh program folder and goes through the core functions without a
// screen. Customers are stored by the small helpers above and read back as rows, so both the rule
// and what reached the file are checked.
class TestCustomerCore : public QObject {
    Q_OBJECT
private slots:
    void numberingTakesTheNextCode()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        QCOMPARE(saved(customer("Ana")), QString("0001"));
        // A typed code is padded to four digits, so "7" becomes 0007, and the next free number
        // follows the highest one: 0008.
        QCOMPARE(saved(customer("Bia", "7")), QString("0007"));
        QCOMPARE(saved(customer("Caio")), QString("0008"));
        // Success of the call and removal of a row are reported apart, so both are checked.
        bool deleted = false;
        QVERIFY(deleteCustomer("0008", &deleted).ok);
        QVERIFY(deleted);
        // With 0008 gone the highest code is 0007 again, so the number of a deleted last customer
        // is given out anew.
        QCOMPARE(saved(customer("Davi")), QString("0008"));
        // Past 9999 the numbering goes on instead of repeating "10000".
        QCOMPARE(saved(customer("Eva", "9999")), QString("9999"));
        // As text "9999" sorts after "10000", so the highest code has to be found by its numeric
        // value. Otherwise Gil would not get 10001.
        QCOMPARE(saved(customer("Fábio")), QString("10000"));
        QCOMPARE(saved(customer("Gil")), QString("10001"));
    }

    void saveStoresTheRecordForms()
    {
        testing::ProgramFolder folder;
        CustomerForm f = customer("Maria d'Ávila");
        // An empty A3 is stored as today's date, in ISO form.
        f["A3"] = "";
        f["A34"] = "31/02/2000";  // no such day: not stored
        f["DR"] = "15/03/2026";
        // A23 and A24 are both left empty but stored differently: A23 as null and A24 as an empty
        // text. The checks below tell the two apart by isNull().
        f["A23"] = "";
        f["A24"] = "";
        f["A31"] = "1.500,50";
        f["A32"] = "";
        // A39 and A42 are set while A40 and A41 are not. The latter must be stored as null and
        // come back to the form as empty texts.
        f["A39"] = "S";
        f["A42"] = "S";
        // The punctuation is removed on saving, so D10 holds the eleven digits.
        f["D10"] = "123.456.789-09";
        const QString code = saved(f);
        QCOMPARE(code, QString("0001"));
        const QVariantMap r = rowOf(code);
        QVERIFY(r.value("A23").isNull());
        QCOMPARE(r.value("A24").toString(), QString(""));
        QVERIFY(!r.value("A24").isNull());
        // A26 is not in the form: the save fills in CLIENTE.
        QCOMPARE(r.value("A26").toString(), QString("CLIENTE"));
        QCOMPARE(r.value("A3").toString(), QDate::currentDate().toString(Qt::ISODate));
        QVERIFY(r.value("A34").isNull());
        QCOMPARE(r.value("DR").toString(), QString("2026-03-15"));
        // The typed "1.500,50" is 150050 cents. Comparing as Money keeps the storage scale out of
        // this check.
        QCOMPARE(Money::fromVariant(r.value("A31")), Money::fromCents(150050));
        QCOMPARE(r.value("A39").toString(), QString("S"));
        QCOMPARE(r.value("A42").toString(), QString("S"));
        QVERIFY(r.value("A40").isNull());
        QVERIFY(r.value("A41").isNull());
        QCOMPARE(r.value("D10").toString(), QString("12345678909"));
        QCOMPARE(r.value("NOME").toString(), QString("ÓTICA TESTE"));

        // The screen shows back what was stored.
        const CustomerForm back = customerFormFromRow(r);
        QCOMPARE(back.value("A31"), QString("1.500,50"));
        QCOMPARE(back.value("DR"), QString("15/03/2026"));
        QCOMPARE(back.value("A42"), QString("S"));
        QCOMPARE(back.value("A40"), QString());
        QCOMPARE(back.value("A1"), QString("Maria d'Ávila"));
    }

    void saveRefusesAnEmptyName()
    {
        testing::ProgramFolder folder;
        const CustomerSaveOutcome o = saveCustomer(customer(""), {});
        QVERIFY(!o.result.ok);
        // The message is compared in full because it is what the user reads. The count after it
        // shows that no row was written.
        QCOMPARE(o.result.message, QString("O campo [Nome/Razão Social], não pode ficar em branco."));
        QCOMPARE(customerCount(), 0);
    }

    void saveReplacesTheRowAndKeepsItWholeOnFailure()
    {
        testing::ProgramFolder folder;
        CustomerForm f = customer("Ana");
        f["A4"] = "1111";
        QCOMPARE(saved(f), QString("0001"));
        // With the code now in the form, the second save must replace row 0001. Without it a new
        // customer 0002 would be added.
        f["CODIGO"] = "0001";
        f["A4"] = "2222";
        QCOMPARE(saved(f), QString("0001"));
        QCOMPARE(customerCount(), 1);
        QCOMPARE(rowOf("0001").value("A4").toString(), QString("2222"));

        // A row the storage refuses: the old row must survive.
        QVERIFY(db::selectRows(kCustomerFile, QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON CADA WHEN NEW.A1 = 'RECUSADO' "
            "BEGIN SELECT RAISE(ABORT, 'recusado'); END")).has_value());
        // The trigger aborts the insert of the replacement row. Ana with 2222 must still be there
        // afterwards, so the removal of the old row may not outlast the failed insert.
        f["A1"] = "RECUSADO";
        const CustomerSaveOutcome o = saveCustomer(f, {});
        QVERIFY(!o.result.ok);
        QCOMPARE(rowOf("0001").value("A1").toString(), QString("Ana"));
        QCOMPARE(rowOf("0001").value("A4").toString(), QString("2222"));
    }

    void lookUpsFoldCaseAndAccentsAndTakeTypedTextLiterally()
    {
        testing::ProgramFolder folder;
        saved(customer("JOÃO DA CONCEIÇÃO"));
        CustomerForm o = customer("O'Brien 50%");
        o["A24"] = "12345678909";
        saved(o);
        // value_or turns a customer not found into an empty code, so a miss fails the comparison
        // instead of reading an empty optional.
        QCOMPARE(customerByField("A1", "joão da conceição").value_or(QVariantMap{}).value("CODIGO").toString(),
                 QString("0001"));
        // Typed without accents, as the staff type.
        QCOMPARE(customerByField("A1", "JOAO DA CONCEICAO").value_or(QVariantMap{}).value("CODIGO").toString(),
                 QString("0001"));
        QCOMPARE(customerByField("A1", "o'brien 50%").value_or(QVariantMap{}).value("CODIGO").toString(),
                 QString("0002"));
        // In a LIKE pattern the underscore would stand for the 0 and "5_%" would match "50%".
        // Finding nobody shows that the typed text is compared as plain characters.
        QVERIFY(!customerByField("A1", "O'Brien 5_%"));
        QVERIFY(customerByField("A24", "12345678909"));
        QVERIFY(!customerByField("A1; DROP TABLE CADA", "x"));  // only the record's look-up fields
        QCOMPARE(customerCount(), 2);
    }

    // Three outcomes are told apart: Valid, Invalid for a complete number with wrong check digits,
    // and Clear for one that is empty or incomplete.
    void documentChecks_data()
    {
        QTest::addColumn<bool>("cnpj");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("cpf valid") << false << "12345678909" << int(DocCheck::Valid);
        QTest::newRow("cpf wrong digit") << false << "12345678900" << int(DocCheck::Invalid);
        QTest::newRow("cpf ten digits") << false << "1234567890" << int(DocCheck::Clear);
        QTest::newRow("cpf empty") << false << "" << int(DocCheck::Clear);
        QTest::newRow("cnpj valid") << true << "11222333/0001-81" << int(DocCheck::Valid);
        QTest::newRow("cnpj wrong digit") << true << "11222333/0001-80" << int(DocCheck::Invalid);
        // The blank at the end stands where the last digit should be. Only 13 digits remain, so
        // the number counts as incomplete and not as wrong.
        QTest::newRow("cnpj thirteen digits") << true << "11222333/0001-8 " << int(DocCheck::Clear);
    }
    void documentChecks()
    {
        QFETCH(bool, cnpj);
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(int(cnpj ? checkCnpj(text) : checkCpf(text)), expected);
    }

    void historyIsEmptyWithoutTheOtherFiles()
    {
        testing::ProgramFolder folder;
        // The program folder may bring these files along, so they are removed to get the case of
        // an installation without them.
        for (const char* f : {"c50.db", "osfe.db", "contas.db"}) QFile::remove(folder.path() + "/" + f);
        const History h = customerHistory("Ana");
        QVERIFY(h.sales.isEmpty());
        QVERIFY(h.finance.isEmpty());
    }

    void historyListsSalesThenOrdersThenPostings()
    {
        testing::ProgramFolder folder;
        // Connections are closed before the files are removed and made again. One left open could
        // go on working with the removed file.
        db::closeAll();
        for (const char* f : {"c50.db", "osfe.db", "contas.db"}) QFile::remove(folder.path() + "/" + f);
        const QVariant price = Money::fromCents(123450).toVariant();
        // The sales are given out of date order and with one row for another customer. The history
        // must leave that one out and put January first, giving four sales.
        makeTable("C50.MDB", "CREATE TABLE C50 (nominal TEXT, data TEXT, numero TEXT, descricao TEXT, unitario INTEGER, vendedor TEXT)",
                  {{"Ana", "2026-02-01", "000002", "Lente", price, "Bia"},
                   {"Ana", "2026-01-01", "000001", "Armação", price, "Bia"},
                   {"Ana", "2026-01-01", "000001", "Estojo", price, "Bia"},
                   {"Ana", "2026-02-01", "000002", "Cordão", price, "Bia"},
                   {"Outra", "2026-02-01", "000003", "Lente", price, "Bia"}},
                  "INSERT INTO C50 VALUES (?,?,?,?,?,?)");
        makeTable("osfe.MDB", "CREATE TABLE osfe (k1 TEXT, k2 TEXT, k3 TEXT, k7 INTEGER, k49 TEXT)",
                  {{"Ana", "2026-03-05", "0009", price, "LONGE"}}, "INSERT INTO osfe VALUES (?,?,?,?,?)");
        // The posting dated later is inserted first, so the expected order below cannot come from
        // the order of insertion.
        makeTable("Contas.Mdb", "CREATE TABLE cada (CODIGO TEXT, D1 TEXT, D3 TEXT, D5 INTEGER, D6 TEXT, D9 TEXT, BX TEXT)",
                  {{"000002", "Receber", "2026-04-01", price, "Parcela 2", "Ana", "A"},
                   {"000001", "Pagar", "2026-03-01", QVariant(), "Fornecedor homônimo", "Ana", "F"}},
                  "INSERT INTO cada VALUES (?,?,?,?,?,?,?)");
        const History h = customerHistory("Ana");
        // Four rows from C50 and one from osfe share the sales list. The osfe row comes last and
        // is told apart by its type, Atendimento.
        QCOMPARE(h.sales.size(), 5);
        for (int i = 0; i < 4; ++i) QCOMPARE(h.sales[i].tipo, QString("Venda"));
        QCOMPARE(h.sales[0].data, QString("01/01/2026"));
        QCOMPARE(h.sales[0].valor, QString("1.234,50"));
        QCOMPARE(h.sales[4].tipo, QString("Atendimento"));
        QCOMPARE(h.sales[4].descritivo, QString("Ana"));
        QCOMPARE(h.sales[4].posicao, QString("LONGE"));
        QCOMPARE(h.finance.size(), 2);
        QCOMPARE(h.finance[0].tipo, QString("Pagar"));
        // The amount of this posting is null and is shown as an empty text, not as 0,00.
        QCOMPARE(h.finance[0].valor, QString());
        QCOMPARE(h.finance[1].numero, QString("000002"));
        QCOMPARE(h.finance[1].posicao, QString("A"));
        // Names are looked up without regard to case or accents.
        QCOMPARE(customerHistory("ANA").sales.size(), 5);
        QCOMPARE(customerHistory("ana").finance.size(), 2);
        QCOMPARE(customerHistory("Anã").sales.size(), 5);
    }

    void queryIsExactWhileNameSearchFoldsCase()
    {
        testing::ProgramFolder folder;
        CustomerForm a = customer("MARIA SILVA");
        a["A2"] = "Mari";
        a["A22"] = "NORTE";
        saved(a);
        CustomerForm b = customer("Joana Marinho");
        // Differs from the first customer's region in capitals alone. The query for NORTE must
        // therefore find one customer, not two.
        b["A22"] = "norte";
        b["DR"] = "10/05/2026";
        saved(b);
        saved(customer("Pedro 100%"));

        auto exact = customerQuery("POR TIPO/REGIÃO", "NORTE");
        QVERIFY(exact);
        QCOMPARE(exact->size(), 1);
        QCOMPARE(exact->first().name, QString("MARIA SILVA"));
        QCOMPARE(customerQuery("POR TIPO/REGIÃO", "")->size(), 3);
        QCOMPARE(customerQuery("TODOS", "")->size(), 3);
        // The date typed as 10/05/2026 is day first, so it is found as 10 May.
        auto byDate = customerQueryByReturnDate(QDate(2026, 5, 10));
        QCOMPARE(byDate->size(), 1);
        QCOMPARE(byDate->first().code, QString("0002"));

        // The blanks around the text are dropped and it may stand anywhere in the name, so "mari"
        // finds both Marinho and MARIA. Nicknames are matched on their own and returned in a
        // separate list.
        auto found = customerNameSearch("  mari ");
        QVERIFY(found);
        QCOMPARE(found->names, (QStringList{"Joana Marinho", "MARIA SILVA"}));
        QCOMPARE(found->nicknames, (QStringList{"Mari"}));
        // The percent sign and the underscore are ordinary characters here. As wildcards, "_"
        // would match each of the names instead of none.
        QCOMPARE(customerNameSearch("0%")->names, (QStringList{"Pedro 100%"}));
        QCOMPARE(customerNameSearch("_")->names, QStringList{});
        QCOMPARE(customerNameSearch("")->names.size(), 3);

        // The search index follows saves by replace, deletions and accented capitals.
        CustomerForm renamed = customer(QStringLiteral("JOANA DA CONCEIÇÃO"), "0002");
        saved(renamed);
        QCOMPARE(customerNameSearch("marinho")->names, QStringList{});
        QCOMPARE(customerNameSearch(QStringLiteral("conceição"))->names, (QStringList{QStringLiteral("JOANA DA CONCEIÇÃO")}));
        // Typed without accents, as the staff type.
        QCOMPARE(customerNameSearch(QStringLiteral("CONCEICAO"))->names, (QStringList{QStringLiteral("JOANA DA CONCEIÇÃO")}));
        bool deleted = false;
        QVERIFY(deleteCustomer("0002", &deleted).ok && deleted);
        QCOMPARE(customerNameSearch(QStringLiteral("conceição"))->names, QStringList{});
        // The quotes are searched for as typed, and no name contains them. Taken as quoting, they
        // would have found MARIA SILVA.
        QCOMPARE(customerNameSearch(QStringLiteral("\"silva\""))->names, QStringList{});

        // Both lists in the folded order of the name, whatever the capitals and accents; nicknames
        // by their name.
        CustomerForm beto = customer("Beto D'Silva");
        beto["A2"] = "SILVINHA";
        saved(beto);
        // Folded, this name sorts as "angela", between "ana silva" and "Beto D'Silva". By raw
        // character codes the Â would come after the plain letters and put it last.
        saved(customer(QStringLiteral("ÂNGELA SILVA")));
        CustomerForm ana = customer("ana silva");
        ana["A2"] = "Silvana";
        saved(ana);
        auto ordered = customerNameSearch(QStringLiteral("SILV"));
        QCOMPARE(ordered->names, (QStringList{"ana silva", QStringLiteral("ÂNGELA SILVA"), "Beto D'Silva", "MARIA SILVA"}));
        // MARIA SILVA matches by name, but her nickname "Mari" does not contain the searched text,
        // so it is missing from this list.
        QCOMPARE(ordered->nicknames, (QStringList{"Silvana", "SILVINHA"}));
        QCOMPARE(customerNameSearch("d'silva")->names, (QStringList{"Beto D'Silva"}));

        // A data folder laid out before the narrow name index finds the same.
        {
            // The index is dropped in a committed transaction of its own, so the next search
            // really meets a file without it. The names and their order must then equal those
            // found before, which means the index may affect speed but not the result.
            db::Transaction tx(kCustomerFile);
            tx.exec(QStringLiteral("DROP INDEX CADA_NOMES_ID"));
            QVERIFY(tx.commit().ok);
        }
        QCOMPARE(customerNameSearch(QStringLiteral("SILV"))->names, ordered->names);
    }
};

QTEST_GUILESS_MAIN(TestCustomerCore)
#include "test_customer_core.moc"
