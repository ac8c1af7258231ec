// The counter sale's rules without a window: prices, stock, lines, closing values, instalments,
// customers and payment forms.
#include "fixtures.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/testing/testing.h"
#include "frontdesk/core/paymentforms.h"
#include "frontdesk/core/sale.h"
#include "products/core/counter.h"

#include <QtTest>

using namespace frontdesk;

// Calls the sale core directly and compares results mostly as the text the counter shows, with a
// comma for decimals. Prices, lines, closing values and instalments are worked out from arguments
// alone; the tests of look-ups, stock, customers and payment forms each open their own program
// folder and fill it through fixtures. Where a slot has a twin ending in _data, QtTest runs the
// twin first and then the slot once for each row. No state passes from one slot to another.
class TestSaleCore : public QObject {
    Q_OBJECT
private slots:
    // The price is the text put in the price box, and lineUnit the unit price of the line made
    // from it. They differ where the box holds fewer or more decimals than two.
    void priceMatrix_data()
    {
        // Values in each row follow the order and types of these columns, and QFETCH finds them by
        // name; a column moved or renamed must be changed in all three places.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<bool>("byBarcode");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("lineUnit");
        // E22 10,00, E18 12,50, E10 15,00; rate 5,25.
        QTest::newRow("1 real") << "TABELA 1" << "REAL" << false << "10,00" << "10,00";
        // By barcode the price comes as 10 instead of 10,00; the line made from it is the same.
        QTest::newRow("1 real by barcode") << "TABELA 1" << "REAL" << true << "10" << "10,00";
        QTest::newRow("2 real") << "TABELA 2" << "REAL" << false << "12,5" << "12,50";
        QTest::newRow("3 real") << "TABELA 3" << "REAL" << false << "15" << "15,00";
        QTest::newRow("1 dollar") << "TABELA 1" << "DÓLAR" << false << "52,5" << "52,50";
        // 12,50 x 5,25 = 65,625. The price keeps the third decimal, and rounding to 65,63 happens
        // when the line is made.
        QTest::newRow("2 dollar") << "TABELA 2" << "DÓLAR" << false << "65,625" << "65,63";
        QTest::newRow("3 dollar") << "TABELA 3" << "DÓLAR" << false << "78,75" << "78,75";
        // A currency that is not known gives no price; it is not taken as reais.
        QTest::newRow("unknown currency") << "TABELA 1" << "EURO" << false << "" << "";
        QTest::newRow("unknown table") << "TABELA 9" << "REAL" << false << "" << "";
    }
    void priceMatrix()
    {
        QFETCH(QString, table);
        QFETCH(QString, currency);
        QFETCH(bool, byBarcode);
        QFETCH(QString, price);
        QFETCH(QString, lineUnit);
        // The three amounts are the prices of tables 1, 2 and 3, in that order. The result goes on
        // into makeLine as it is, so price and line are tested as one chain.
        const QString got = priceFor(table, currency, Money::fromReais(10), Money::fromCents(1250),
                                     Money::fromReais(15), "5,25", byBarcode);
        QCOMPARE(got, price);
        // A line needs a price: none, no line.
        const LineResult r = makeLine({"000001", "ARMAÇÃO", got, "1", "18,00", "060", "5"}, false);
        // An empty lineUnit marks the rows where no line may come out.
        if (lineUnit.isEmpty()) {
            QCOMPARE(r.outcome, LineOutcome::NoPrice);
        } else {
            QCOMPARE(r.outcome, LineOutcome::Added);
            QCOMPARE(r.line.unitPriceText(), lineUnit);
        }
    }

    // 10,00 x 5,26 = 52,60, given as 52,6. With the rate left at 5,257 it would be 52,57, which
    // does not match what the user sees.
    void rateIsTakenAsShown()
    {
        // A stored rate of 5,257 is shown 5,26 and prices in dollars are converted with that.
        QCOMPARE(priceFor("TABELA 1", "DÓLAR", Money::fromReais(10), {}, {}, "5,257", false), QString("52,6"));
        // A product without a price in the chosen table gives an empty text and not 0,00, so the
        // line is refused for lack of a price.
        QCOMPARE(priceFor("TABELA 2", "REAL", Money::fromReais(10), std::nullopt, {}, "5,25", false), QString());
    }

    // Whichever of the three keys is typed, the same product must come back; what may differ is
    // the barcode flag and the way the price is written.
    void lookUpByCodeBarcodeAndSupplierCode()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        fixtures::product("000123", "LENTE ANTIRREFLEXO",
                          {{"E3", "7891234567895"}, {"E2", "FORN-77"}, {"E22", "150,00"}, {"E15", "18"},
                           {"CST", "060"}, {"E24", "GAVETA 3"}, {"E29", "lente.jpg"}, {"E30", "4"}});
        struct Case { QString typed; bool byBarcode; };
        // The supplier code is stored in capitals and typed in small letters, so this case also
        // shows that letter case does not count there.
        for (const Case& c : {Case{"000123", false}, Case{"7891234567895", true}, Case{"forn-77", false}}) {
            const ProductHit h = lookUpProduct(c.typed, kTable1, "5,25", true);
            QVERIFY2(h.found, qPrintable(c.typed));
            QCOMPARE(h.code, QString("000123"));  // a barcode is replaced by the code
            QCOMPARE(h.byBarcode, c.byBarcode);
            QCOMPARE(h.description, QString("LENTE ANTIRREFLEXO"));
            // The same difference as in the price matrix: 150 by barcode, the stored 150,00
            // otherwise.
            QCOMPARE(h.price, c.byBarcode ? QString("150") : QString("150,00"));
            QCOMPARE(h.icms, QString("18,00"));
            QCOMPARE(h.taxSituation, QString("060"));
            QCOMPARE(h.location, QString("GAVETA 3"));
            QCOMPARE(h.photo, QString("lente.jpg"));
            // With refusal asked for, a stock of 4 is enough to sell.
            QCOMPARE(h.stock, QString("4"));
            QVERIFY(!h.outOfStock);
        }
        // A miss is told by found being false.
        QVERIFY(!lookUpProduct("999", kTable1, "5,25", true).found);
    }

    // Under the rule NÃO less than one whole unit is refused, so 0,5 is refused and 1 is sold; an
    // empty stock counts as none. Under SIM even 0 is sold.
    void stockRefusal_data()
    {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("x3");
        QTest::addColumn<bool>("refused");
        QTest::newRow("0 refused") << "0" << "NÃO" << true;
        QTest::newRow("0,5 refused") << "0,5" << "NÃO" << true;
        QTest::newRow("empty refused") << "" << "NÃO" << true;
        QTest::newRow("negative refused") << "-2" << "NÃO" << true;
        QTest::newRow("1 sold") << "1" << "NÃO" << false;
        QTest::newRow("0 with SIM sold") << "0" << "SIM" << false;
    }
    void stockRefusal()
    {
        QFETCH(QString, stock);
        QFETCH(QString, x3);
        QFETCH(bool, refused);
        // The slot runs once per row, so each row gets a new folder and its rule and product do
        // not meet those of the row before.
        testing::ProgramFolder folder;
        fixtures::stockRule(x3);
        fixtures::product("000001", "ARMAÇÃO", {{"E22", "100,00"}, {"E30", stock}});
        // The rule is read back through openSale, so the test covers its way from the stored
        // setting to the refusal.
        const SaleOpening o = openSale();
        QCOMPARE(o.stockRule, x3);
        const bool refuse = o.stockRule == QStringLiteral("NÃO");
        const ProductHit h = lookUpProduct("000001", kTable1, o.rate, refuse);
        // Out of stock is not the same as not found: the product still comes back, with the stock
        // that is passed to makeLine below.
        QVERIFY(h.found);
        QCOMPARE(h.outOfStock, refused);
        // The line routine refuses it too, whatever the look-up let through.
        const LineResult r = makeLine({"000001", "ARMAÇÃO", "100,00", "1", "0", "", h.stock}, refuse);
        QCOMPARE(r.outcome, refused ? LineOutcome::OutOfStock : LineOutcome::Added);
    }

    // The outcome column is an int, so the enum need not be known to Qt's type system. Most rows
    // spoil one box and leave the others good, which ties each outcome to its cause.
    void lineOutcomes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("subtotal");
        QTest::newRow("zero") << "1" << "A" << "1,00" << "0" << int(LineOutcome::ZeroQuantity) << "";
        QTest::newRow("no code") << "" << "A" << "1,00" << "2" << int(LineOutcome::NoCode) << "";
        // An empty quantity is Incomplete, whereas a typed 0 is ZeroQuantity.
        QTest::newRow("no quantity") << "1" << "A" << "1,00" << "" << int(LineOutcome::Incomplete) << "";
        QTest::newRow("no description") << "1" << "" << "1,00" << "2" << int(LineOutcome::Incomplete) << "";
        QTest::newRow("no price") << "1" << "A" << "" << "2" << int(LineOutcome::NoPrice) << "";
        // A price that cannot be read is treated like a missing one; it does not become 0,00.
        QTest::newRow("price no number") << "1" << "A" << "abc" << "2" << int(LineOutcome::NoPrice) << "";
        // Below 1,00 the line's subtotal is written without the leading zero.
        QTest::newRow("half") << "1" << "A" << "0,50" << "1" << int(LineOutcome::Added) << ",50";
        // The dot groups thousands: 1.234,56 x 2,5 = 3.086,40.
        QTest::newRow("fraction") << "1" << "A" << "1.234,56" << "2,5" << int(LineOutcome::Added) << "3.086,40";
    }
    void lineOutcomes()
    {
        QFETCH(QString, code);
        QFETCH(QString, description);
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(int, outcome);
        QFETCH(QString, subtotal);
        const LineResult r = makeLine({code, description, price, quantity, "0", "", "5"}, false);
        QCOMPARE(int(r.outcome), outcome);
        if (r.outcome == LineOutcome::Added) {
            QCOMPARE(r.line.subtotalText(), subtotal);
            // fmt::money writes 0,50 where the line writes ,50, so the zero is added to the
            // expected text before comparing.
            QCOMPARE(fmt::money(linesTotal({r.line})), subtotal.startsWith(',') ? "0" + subtotal : subtotal);
        }
    }

    // Both percentages are taken on the subtotal: 100,00 - 10,00 + 5,00 = 95,00. A surcharge on
    // the discounted 90,00 would give 94,50.
    void closing_data()
    {
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("surcharge");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("change");
        // Subtotal 100,00.
        QTest::newRow("10% then 5%") << "10" << "5" << true << "0" << "95,00" << "95,00" << "0,00";
        QTest::newRow("discount only") << "10" << "0" << true << "0" << "90,00" << "90,00" << "0,00";
        QTest::newRow("reais") << "10,00" << "2,50" << false << "0" << "92,50" << "92,50" << "0,00";
        // Empty boxes count as zero, the paid amount included.
        QTest::newRow("empty boxes") << "" << "" << true << "" << "100,00" << "100,00" << "0,00";
        // What is paid above the total becomes change and the balance stops at 0,00. In no row are
        // both above zero.
        QTest::newRow("paid above") << "0" << "0" << true << "120,00" << "100,00" << "0,00" << "20,00";
        QTest::newRow("paid below") << "0" << "0" << true << "40,00" << "100,00" << "60,00" << "0,00";
        QTest::newRow("paid exactly") << "5" << "0" << true << "95,00" << "95,00" << "0,00" << "0,00";
        QTest::newRow("percent rounding") << "3,33" << "0" << true << "0" << "96,67" << "96,67" << "0,00";
    }
    void closing()
    {
        QFETCH(QString, discount);
        QFETCH(QString, surcharge);
        QFETCH(bool, percent);
        QFETCH(QString, paid);
        QFETCH(QString, total);
        QFETCH(QString, balance);
        QFETCH(QString, change);
        const auto k5 = saleTotal(Money::fromReais(100), discount, surcharge, percent);
        // saleTotal gives no value when a box cannot be read, so it must be checked before use.
        QVERIFY(k5);
        const QString t = fmt::money(*k5);
        QCOMPARE(t, total);
        // The total is read back from its text, so the split works on the two decimals shown. Both
        // parses are used unchecked, so a new row needs a readable paid amount.
        const PaidSplit s = splitPaid(*Money::parse(t), *Money::parse(paid));
        QCOMPARE(fmt::money(s.balance), balance);
        QCOMPARE(fmt::money(s.change), change);
    }

    // One unreadable box is enough to give no total, be it a word or a number with two commas, in
    // percent or in reais.
    void unreadableDiscountLeavesTotal()
    {
        QVERIFY(!saleTotal(Money::fromReais(100), "abc", "0", true));
        QVERIFY(!saleTotal(Money::fromReais(100), "0", "1,2,3", false));
    }

    // Due dates advance by 30 days and not by calendar month: 31/01/2021 + 30 is 02/03/2021, then
    // 01/04 and 01/05. In 2024 the extra day of February brings the first to 01/03.
    void instalmentsFromPaymentForm_data()
    {
        QTest::addColumn<QDate>("sale");
        QTest::addColumn<QStringList>("dues");
        QTest::newRow("2021") << QDate(2021, 1, 31) << QStringList{"02/03/2021", "01/04/2021", "01/05/2021"};
        QTest::newRow("leap 2024") << QDate(2024, 1, 31) << QStringList{"01/03/2024", "31/03/2024", "30/04/2024"};
    }
    void instalmentsFromPaymentForm()
    {
        QFETCH(QDate, sale);
        QFETCH(QStringList, dues);
        // The days come as the form's three-digit text; the result is optional because a form may
        // have none.
        const auto first = firstDueDate("030", sale);
        QVERIFY(first);
        for (int build = 0; build < 2; ++build) {  // built again: the same schedule
            const QList<Instalment> rows = buildInstalments(Money::fromReais(100), 3, *first, "CARNÊ");
            QCOMPARE(rows.size(), 3);
            QStringList values, dates_;
            Money sum;
            for (const Instalment& i : rows) {
                values << fmt::money(i.value);
                dates_ << dates::toDisplay(i.due);
                sum += i.value;
                QCOMPARE(i.form, QString("CARNÊ"));
            }
            // 100,00 / 3 is 33,33 with one centavo over, which goes to the last instalment so that
            // the three add up to the whole.
            QCOMPARE(values, (QStringList{"33,33", "33,33", "33,34"}));
            QCOMPARE(dates_, dues);
            QCOMPARE(sum, Money::fromReais(100));
        }
        // A count of zero gives an empty schedule, so the value is not divided by it.
        QVERIFY(buildInstalments(Money::fromReais(100), 0, *first, "X").isEmpty());
        QVERIFY(!firstDueDate("", sale));
    }

    void customers()
    {
        testing::ProgramFolder folder;
        // With A23 empty the document comes from A24; the next customer has both, and A23 wins.
        fixtures::customer("JOSÉ DA SILVA", {{"A23", ""}, {"A24", "123.456.789-09"}, {"A4", "(11) 5555-1234"}});
        fixtures::customer("ÓTICA CENTRAL LTDA", {{"A23", "12.345.678/0001-95"}, {"A24", "123.456.789-09"}});
        fixtures::customer("MARIA BLOQUEADA", {{"A42", "S"}});
        // Typed in small letters, accents included, and still found.
        CustomerHit h = customerByName("josé da silva");
        QVERIFY(h.found);
        QCOMPARE(h.document, QString("12345678909"));  // as the registry stores it
        QCOMPARE(h.phone, QString("(11) 5555-1234"));
        QVERIFY(!h.code.isEmpty());
        QVERIFY(!h.blocked);
        // This number keeps its punctuation, unlike the one above, which comes back as digits
        // alone.
        QCOMPARE(customerByName("ÓTICA CENTRAL LTDA").document, QString("12.345.678/0001-95"));
        QVERIFY(customerByName("MARIA BLOQUEADA").blocked);
        QVERIFY(!customerByName("NINGUÉM").found);
        // A null start means the first page; the page of 10 holds just the three customers there
        // are.
        QCOMPARE(customerNamesPage(nullptr, 10)->size(), 3);
        QCOMPARE(customerNameStartingWith(QStringLiteral("ótica c")), QStringLiteral("ÓTICA CENTRAL LTDA"));
    }

    // The checks run in sequence on one folder, and later ones count on the forms saved, replaced
    // or deleted before them.
    void paymentFormSaves()
    {
        testing::ProgramFolder folder;
        // Both required boxes empty: the instalments are named first.
        PaymentFormSave s = savePaymentForm({});
        QVERIFY(!s.result);
        QCOMPARE(s.result.message, QString("O campo [Número de parcelas], não pode ficar em branco."));
        // The save also names the box to go back to.
        QCOMPARE(s.focus, QString("K4"));
        // With the instalments given, the name is the next thing missed.
        s = savePaymentForm(PaymentForm{"", "", "", "003"});
        QCOMPARE(s.result.message, QString("O campo [Nome], não pode ficar em branco."));

        fixtures::form("CARTÃO 3X", "5", "003", "030");
        {  // the installed fiscal code
            db::Transaction tx(kPaymentFormFile);
            tx.exec("UPDATE venpg SET Cd = '07'");
            QVERIFY(tx.commit().ok);
        }
        // Saved again under the same name: the terms change, Cd stays.
        QVERIFY(savePaymentForm({"CARTÃO 3X", "", "2", "004", "", "", "NÃO", "SIM"}).result.ok);
        // Read back from the table, so the checks below see what was stored and not what was
        // passed in.
        auto f = paymentForm("CARTÃO 3X");
        QVERIFY(f);
        QCOMPARE(f->instalments, QString("004"));
        // An empty surcharge is stored as 0, whereas empty first-due days stay empty, which means
        // no due date can be worked out.
        QCOMPARE(f->surcharge, QString("0"));
        QCOMPARE(f->firstDueDays, QString());
        QCOMPARE(f->toReceivables, QString("NÃO"));
        QCOMPARE(f->fiscalCode, QString("07"));
        // The second save replaced the row; it did not add one.
        QCOMPARE(paymentForms().size(), 1);
        // A name is matched as typed: in other letters it names no form, and saved so it is
        // another form.
        QVERIFY(!paymentForm("cartão 3x"));
        QVERIFY(!paymentForm("CARTAO 3X"));
        QVERIFY(savePaymentForm({"cartão 3x", "", "0", "002", "", "", "SIM", "SIM"}).result.ok);
        // Both forms keep their own terms, so saving one did not overwrite the other.
        QCOMPARE(paymentForm("CARTÃO 3X")->instalments, QString("004"));
        QCOMPARE(paymentForm("cartão 3x")->instalments, QString("002"));
        QVERIFY(deletePaymentForm("CARTÃO 3X").ok);

        fixtures::form("A VISTA", "0", "001", "");
        // A VISTA was added last but is listed first: the names come sorted, not in order of
        // entry.
        QCOMPARE(paymentFormNames(), (QStringList{"A VISTA", "cartão 3x"}));
        const SaleOpening o = openSale();
        QCOMPARE(o.forms, paymentFormNames());
        QCOMPARE(o.firstForm, QString("A VISTA"));
        QCOMPARE(o.firstFormToCash, QString("NÃO"));  // it posts its instalments

        QVERIFY(deletePaymentForm("A VISTA").ok);
        // Deleting a form that does not exist succeeds and changes nothing, as the list below
        // confirms.
        QVERIFY(deletePaymentForm("NENHUMA").ok);
        QCOMPARE(paymentFormNames(), QStringList{"cartão 3x"});

        QCOMPARE(threeDigits("3"), QString("003"));
        QCOMPARE(threeDigits("30"), QString("030"));
        // Empty stays empty; padded to 000 it would read as a term of zero.
        QCOMPARE(threeDigits(""), QString());
    }

    // Product 2 is in small letters on purpose: it must match and sort as if in capitals, before
    // ARMAÇÃO METAL. Product 3 has the word in the middle, so a prefix search must leave it out.
    void productSearchFilters()
    {
        testing::ProgramFolder folder;
        fixtures::product("1", "ARMAÇÃO METAL", {{"E7", "RAY-BAN"}, {"E26", "ARMAÇÕES"}});
        fixtures::product("2", "armação acetato", {{"E7", "OAKLEY"}, {"E26", "ARMAÇÕES"}});
        fixtures::product("3", "ESTOJO PARA ARMAÇÃO", {{"E7", "RAY-BAN"}});
        fixtures::product("4", "LENTE", {{"E26", "LENTES"}});
        using products::BrowseFilter;
        // Gathers the codes in the order returned, so each comparison checks the sorting along
        // with the filter. The limit of 100 is far above the four products.
        auto codes = [](BrowseFilter f, const QString& t) {
            QStringList out;
            for (const auto& r : products::browseProducts(f, t, 0, 100)) out << r.code;
            return out;
        };
        // A prefix, not a contains-search; letter case not counted; by description.
        QCOMPARE(codes(BrowseFilter::NamePrefix, "armação"), (QStringList{"2", "1"}));
        QCOMPARE(codes(BrowseFilter::NamePrefix, "ARMAÇÃO M"), QStringList{"1"});
        QCOMPARE(codes(BrowseFilter::Brand, "RAY-BAN"), (QStringList{"1", "3"}));
        QCOMPARE(codes(BrowseFilter::Brand, "PRADA"), QStringList());
        QCOMPARE(codes(BrowseFilter::Group, "ARMAÇÕES"), (QStringList{"2", "1"}));
        // Table order follows the codes; the All filter below sorts by description, which puts 2
        // ahead of 1.
        QCOMPARE(codes(BrowseFilter::TableOrder, ""), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(codes(BrowseFilter::All, ""), (QStringList{"2", "1", "3", "4"}));
        // Skipping two of the four leaves two, though ten were asked for.
        QCOMPARE(products::browseProducts(BrowseFilter::All, "", 2, 10).size(), 2);
    }
};

// Runs without a window system, since nothing here draws on the screen.
QTEST_GUILESS_MAIN(TestSaleCore)
#include "test_sale_core.moc"
