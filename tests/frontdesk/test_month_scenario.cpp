// A month at the shop through its screens, each step on its own day (the program's today set by
// the test): the cash opened, a budget turned into a sales order with a receipts plan and its
// follow-up, a kit budget saved, a purchase order handed to the supplier payment and its goods
// invoice moving the stock in, the order's papers, a service order opened and closed with its
// postings and receipt, a maintenance contract billed and a support call logged, cartridges
// bought back, a fleet trip with its summary, the order's second instalment settled, the order
// reversed and saved again, the kit budget written off from stock with its postings, old
// documents deleted and the cash closed. At the end every book is checked against the figures
// worked out by hand in checkTheBooks().
//
// Set up through the cores, as the shop had them before the month: the products, the customer,
// the van and the kit budget's slot.
#include "fixtures.h"
#include "scenario.h"

#include "accounts/core/accounts.h"
#include "accounts/core/postings.h"
#include "accounts/screens.h"
#include "accounts/ui/buscon.h"
#include "cash/core/entries.h"
#include "cash/ui/caixa.h"
#include "common/dates.h"
#include "common/testing/screens.h"
#include "documents/core/receipt.h"
#include "documents/core/tradebill.h"
#include "documents/ui/dupli.h"
#include "documents/ui/np.h"
#include "documents/ui/nf.h"
#include <QRadioButton>
#include "documents/ui/recibo.h"
#include "fleet/core/trips.h"
#include "fleet/ui/frota.h"
#include "fleet/core/vehicles.h"
#include "orders/core/agenda.h"
#include "orders/core/documents.h"
#include "orders/core/kitbudget.h"
#include "orders/core/kitslots.h"
#include "orders/core/purge.h"
#include "orders/core/reversal.h"
#include "orders/core/save.h"
#include "orders/screens.h"
#include "orders/ui/documentscreen.h"
#include "orders/ui/kitdialogs.h"
#include "orders/ui/kitorca.h"
#include "service/ui/tela.h"
#include "products/core/movement.h"
#include "products/screens.h"
#include "service/core/closing.h"
#include "service/core/contracts.h"
#include "service/core/serviceorder.h"
#include "service/core/supportcalls.h"
#include "service/ui/abreos.h"
#include "service/ui/agenda.h"
#include "service/ui/fechaos.h"
#include "service/ui/cartridges.h"
#include "service/ui/orderprints.h"
#include "common/testing/reports.h"
#include "service/ui/contr.h"
#include "shell/core/session.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <functional>

using namespace testing;
using scenario::accountCode;
using scenario::onModal;
using scenario::settleFromSearch;

namespace {

const QString kCustomer = QString::fromUtf8("JOÃO BATISTA ARAÚJO");
const QString kSupplier = QString::fromUtf8("DISTRIBUIDORA ÓPTICA BRASIL");
const QString kDone = QStringLiteral("Operação realizada com sucesso.");

QDate day(int d) { return QDate(2027, 3, d); }
QString typed(const QDate& d) { return dates::toDisplay(d).remove('/'); }

QString text(const QString& file, const QString& sql, const QVariantList& params = {})
{
    return db::selectText(file, sql, params);
}

void showTab(QWidget* s, int index)
{
    child<QTabWidget>(s, "SSTab1")->setCurrentIndex(index);
    settle();
}

void activate(QWidget* s)
{
    s->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s));
}

void line(QWidget* s, const QString& qty, const QString& code)
{
    showTab(s, 1);
    fill(s, "P1", qty);
    fill(s, "P2", code);
    click(s, "Command12");
}

void receipt(QWidget* s, const QDate& due, const QString& destination, const QString& amount)
{
    activate(s);
    showTab(s, 3);
    fill(s, "x1", typed(due));
    fill(s, "X3", "NF");
    child<QComboBox>(s, "X4")->setCurrentText(destination);
    fill(s, "X5", amount);  // Enter in the amount adds the receipt
}

} // namespace

class TestMonthScenario : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        accounts::registerScreens();
        products::registerScreens();
        orders::registerScreens();
    }

    void aMonthAtTheShop()
    {
        ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        shell::setSession("ANA PAULA", {QString::fromUtf8("Venda balcão")});
        TodayIs today(day(1));

        // ------------------------------------------------ the shop before the month: 10 of each
        fixtures::product("000001", QString::fromUtf8("ARMAÇÃO ACETATO"), {{"E8", "40,00"}, {"E22", "150,00"}});
        fixtures::product("000002", "LENTE ANTIRREFLEXO", {{"E8", "15,00"}, {"E22", "80,00"}});
        fixtures::product("000003", QString::fromUtf8("ESTOJO RÍGIDO"), {{"E8", "5,00"}, {"E22", "25,00"}});
        fixtures::customer(kCustomer, {{"A4", "(11) 5555-1234"}});
        {
            fleet::Vehicle v;
            v.plate = "ABC1D23";
            v.description = "FIORINO";
            QVERIFY(fleet::saveVehicle(v).ok);
        }
        QVERIFY(orders::addKitSlot(QString::fromUtf8("ÓCULOS"), QString::fromUtf8("ÓTICA")).result.ok);

        PrompterScope prompts;

        // ------------------------------------------------ day 1: CAIXA opens with 500,00
        QCOMPARE(scenario::openCash("500"), QString("500,00"));

        // ------------------------------------------------ day 1: ORCA, a budget of 3 lines
        {
            auto s = open<orders::ORCA>();
            activate(s.get());
            showTab(s.get(), 0);
            child<QComboBox>(s.get(), "A1")->setEditText(kCustomer);
            line(s.get(), "1", "000001");
            line(s.get(), "2", "000002");
            line(s.get(), "1", "000003");
            prompts->clear();
            click(s.get(), "Command1");
            QCOMPARE(prompts->messages(), QStringList{orders::kSaved});
            QCOMPARE(textOf(s.get(), "NP"), QString("00001"));
        }

        // ------------------------------------------------ day 1: Pedido, the budget as a sales order
        // 150,00 + 2 x 80,00 + 25,00 = 335,00: 135,00 to the cash now, 100,00 + 100,00 to the
        // receivables; the stock taken; a follow-up on day 22.
        {
            auto s = open<orders::Pedido>();
            activate(s.get());
            fill(s.get(), "nro", "1");
            click(s.get(), "Command11");
            QCOMPARE(textOf(s.get(), "nro"), QString("00001"));
            QCOMPARE(child<QComboBox>(s.get(), "A1")->currentText(), kCustomer);
            QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 3);
            child<QComboBox>(s.get(), "A22")->setEditText("ABERTO");
            fill(s.get(), "A4", "(11) 5555-1234");
            fill(s.get(), "VD", typed(day(22)));
            receipt(s.get(), day(1), orders::kToCash, "135,00");
            receipt(s.get(), day(31), orders::kToAccounts, "100,00");
            receipt(s.get(), day(1).addMonths(1).addDays(29), orders::kToAccounts, "100,00");
            prompts->clear();
            prompts->answer(ui::Answer::Yes);   // the stock taken
            click(s.get(), "Command1");
            QCOMPARE(prompts->last(), orders::kSaved);
            QCOMPARE(textOf(s.get(), "NP"), QString("00001"));
        }

        // ------------------------------------------------ day 1: KITORCA, a kit budget of 2 lines
        // From the slot's picker at sale prices: the case 25,00 and a lens 80,00 = 105,00.
        {
            auto s = open<orders::KITORCA>();
            activate(s.get());
            fill(s.get(), "A1", kCustomer);
            fill(s.get(), "A12", QString::fromUtf8("ÓCULOS DE LEITURA"));
            for (const char* code : {"000003", "000002"}) {
                bool done = false;
                onModal(&done, [code](QWidget* d) {
                    QVERIFY(dynamic_cast<orders::KITITEM*>(d));
                    click(d, "Command2");   // the whole list at sale prices
                    const int row = gridColumn(d, "Grid2", 0).indexOf(code);
                    QVERIFY(row >= 0);
                    emit child<QTableWidget>(d, "Grid2")->cellDoubleClicked(row, 0);
                });
                emit child<QTableWidget>(s.get(), "Grid2")->cellDoubleClicked(0, 0);
                QTRY_VERIFY(done);
            }
            QCOMPARE(gridColumn(s.get(), "Grid1", 1), (QStringList{"000003", "000002"}));
            QCOMPARE(gridColumn(s.get(), "Grid1", 2), (QStringList{"25,00", "80,00"}));
            QCOMPARE(textOf(s.get(), "A39"), QString("105,00"));
            prompts->clear();
            click(s.get(), "Command1");
            QCOMPARE(prompts->messages(), QStringList{QString::fromUtf8("Orçamento gravado.")});
            QCOMPARE(textOf(s.get(), "NP"), QString("00001"));
        }

        // ------------------------------------------------ day 2: a purchase order, paid through CDFOR
        // 5 frames at 150,00 = 750,00, in two payables of 375,00 at 30 and 60 days.
        today.set(day(2));
        {
            auto s = open<orders::Pedido>();
            activate(s.get());
            showTab(s.get(), 0);
            child<QComboBox>(s.get(), "A1")->setEditText(kSupplier);
            child<QComboBox>(s.get(), "A22")->setEditText("ABERTO");
            line(s.get(), "5", "000001");
            receipt(s.get(), day(2), orders::kToAccounts, "750,00");
            activate(s.get());
            showTab(s.get(), 3);
            child<QComboBox>(s.get(), "Combo1")->setCurrentText(orders::kPurchaseOrder);
            bool done = false;
            onModal(&done, [](QWidget* d) {
                QCOMPARE(d->objectName(), QString("CDFOR"));
                QCOMPARE(textOf(d, "C2"), kSupplier);
                QCOMPARE(textOf(d, "C3"), QString("750,00"));
                fill(d, "C4", "2");
                QCOMPARE(textOf(d, "C5"), QString("375,00"));
                for (const char* days : {"30", "60"}) {
                    auto* c6 = child<QComboBox>(d, "C6");
                    c6->setFocus(Qt::TabFocusReason);
                    settle();
                    c6->setEditText(QStringLiteral("CONTAS"));
                    pressEnter(c6);
                    fill(d, "C8", days);
                    click(d, "Command1");
                }
                QCOMPARE(gridColumn(d, "Grid1", 1), (QStringList{"375,00", "375,00"}));
                QTest::keyClick(d, Qt::Key_F1);
                settle();
            });
            prompts->clear();
            click(s.get(), "Command1");
            QTRY_VERIFY(done);
            QVERIFY2(prompts->messages().contains(orders::kSaved), qPrintable(prompts->messages().join('|')));
        }

        // ------------------------------------------------ day 2: the delivery's goods invoice
        // The 5 frames at 150,00 = 750,00 come in on NF: ICMS 18% = 135,00, IPI 10% = 75,00,
        // the note 750,00 + 75,00 = 825,00; the stock asked and raised by 5.
        {
            auto nf = open<documents::NF>();
            showTab(nf.get(), 0);
            fill(nf.get(), "A2", "COMPRA");
            fill(nf.get(), "A5", kSupplier);
            child<QRadioButton>(nf.get(), "B")->setChecked(true);
            showTab(nf.get(), 1);
            fill(nf.get(), "a27", "000001");
            fill(nf.get(), "A31", "5");
            fill(nf.get(), "A34", "18");
            fill(nf.get(), "A36", "10");
            click(nf.get(), "Command10");
            QCOMPARE(textOf(nf.get(), "A132"), QString("135,00"));
            QCOMPARE(textOf(nf.get(), "A139"), QString("75,00"));
            QCOMPARE(textOf(nf.get(), "A140"), QString("825,00"));
            prompts->clear();
            prompts->answer(ui::Answer::Yes);   // move the stock
            QVERIFY(triggerMenu(nf.get(), "Inclui"));
            QCOMPARE(prompts->messages(), (QStringList{"Deseja movimentar o estoque?", QString::fromUtf8("Operação realizada."),
                                                       "Entrada no estoque realizada com sucesso."}));
        }

        // ------------------------------------------------ day 3: the papers of the order's instalments
        // The trade bill and the promissory note of the second (100,00 due 31/03), the receipt of
        // the first (135,00 paid at the counter), each amount in words.
        today.set(day(3));
        {
            auto s = open<documents::DUPLI>();
            fill(s.get(), "A1", "00001/2");
            fill(s.get(), "A2", "335");
            fill(s.get(), "A4", "100");
            QCOMPARE(textOf(s.get(), "A16"), QString("(Cem reais.')"));
            fill(s.get(), "A5", typed(day(31)));
            fill(s.get(), "A9", kCustomer);
            prompts->clear();
            QVERIFY(triggerMenu(s.get(), "Grava"));
            QCOMPARE(prompts->messages(), QStringList{kDone});
        }
        {
            auto s = open<documents::NP>();
            QCOMPARE(textOf(s.get(), "A3"), QString("2027"));
            for (const auto& [combo, value] : {std::pair{"A1", "31"}, {"A2", "MARÇO"}, {"A3", "2027"}}) {
                child<QComboBox>(s.get(), combo)->setEditText(QString::fromUtf8(value));
                settle();
            }
            QCOMPARE(textOf(s.get(), "A5"), QString::fromUtf8("TRINTA E UM DE MARÇO DE DOIS MIL E VINTE E SETE"));
            fill(s.get(), "A4", "100");
            QCOMPARE(textOf(s.get(), "A9"), QString("( Cem reais.' ) "));
        }
        {
            auto s = open<documents::RECIBO>();
            child<QPlainTextEdit>(s.get(), "R11")->setPlainText(QString::fromUtf8("1ª parcela do pedido 00001"));
            fill(s.get(), "R13", "ANA PAULA");
            fill(s.get(), "R2", kCustomer);
            fill(s.get(), "R9", "135");
            QCOMPARE(textOf(s.get(), "R10"), QString("( Cento e trinta e cinco reais.' )."));
            prompts->clear();
            QVERIFY(triggerMenu(s.get(), "Grava"));
            QCOMPARE(textOf(s.get(), "R1"), QString("00001"));
        }

        // ------------------------------------------------ days 5 and 8: a service order
        // Opened on ABREOS on day 5 for the customer's printer; closed on Fechaos on day 8 with a
        // case from stock (25,00) and an hour of cleaning (50,00), and posted on FINA half to the
        // cash, half to the receivables.
        today.set(day(5));
        QString serviceOrder;
        service::OrderTexts openedAs;
        {
            auto s = open<service::Abreos>();
            activate(s.get());
            QCOMPARE(textOf(s.get(), "O2"), dates::toDisplay(day(5)));
            QCOMPARE(textOf(s.get(), "O21"), service::kOpenPosition);
            fill(s.get(), "O1", kCustomer);
            fill(s.get(), "O11", QString::fromUtf8("BALCÃO"));
            fill(s.get(), "O13", "IMPRESSORA");
            fill(s.get(), "O14", "EPSON");
            prompts->clear();
            prompts->answer(ui::Answer::No);   // no history of the machine
            fill(s.get(), "O15", "SN-77");
            click(s.get(), "Command16");
            QCOMPARE(prompts->messages(), (QStringList{service::kHistoryQuestion, service::kSaved}));
            serviceOrder = textOf(s.get(), "CODIGO");
            QCOMPARE(serviceOrder, QString("00001"));
            for (const char* f : {"CODIGO", "O1", "O2", "O11", "O13", "O14", "O15", "O21"})
                openedAs[f] = textOf(s.get(), f);
        }
        today.set(day(8));
        {
            auto s = open<service::Fechaos>();
            const auto put = [&s](const char* name, const QString& value) {
                auto* tabs = child<QTabWidget>(s.get(), "SSTab1");
                QWidget* w = child(s.get(), name);
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->widget(i)->isAncestorOf(w)) tabs->setCurrentIndex(i);
                settle();
                fill(s.get(), name, value);
            };
            put("CODIGO", serviceOrder);
            click(s.get(), "Command4");
            put("T4", service::kClosedPosition);
            put("T6", "1");
            put("T7", "000003");
            click(s.get(), "Command7");
            put("SS1", "LIMPEZA");
            put("SS2", "50,00");
            put("SS3", "1");
            click(s.get(), "Command5");
            QCOMPARE(textOf(s.get(), "T12"), QString("25,00"));
            bool done = false;
            onModal(&done, [](QWidget* d) {
                QCOMPARE(d->objectName(), QString("FINA"));
                QCOMPARE(textOf(d, "D5"), QString("75,00"));
                child<QComboBox>(d, "D1")->setCurrentText(accounts::kToCash);
                fill(d, "D5", "37,50");
                fill(d, "D6", QString::fromUtf8("SERVIÇO"));
                click(d, "Command1");
                child<QComboBox>(d, "D1")->setCurrentText(accounts::kToAccounts);
                fill(d, "D3", typed(day(23)));
                click(d, "Command1");
                click(d, "Command2");
            });
            prompts->clear();
            prompts->answer(ui::Answer::Yes);   // to the finance
            QVERIFY(triggerMenu(s.get(), "Grava"));
            QTRY_VERIFY(done);
            QCOMPARE(prompts->messages(),
                     (QStringList{service::kStockMoved, service::kClosingSaved, service::kPostQuestion,
                                  QString("Conta incluida no caixa com sucesso."),
                                  QString("Conta incluida em contas com sucesso.")}));
        }

        // ------------------------------------------------ day 8: the order's receipt, to PDF
        // The graphic receipt of the closed order, caught and drawn into a PDF.
        {
            ReportRuns runs;
            auto s = open<service::IMPEOS>();
            s->setOrder(openedAs);
            prompts->clear();
            prompts->answer(ui::Answer::Yes);   // preview
            click(s.get(), "Command1");
            QCOMPARE(runs.list.size(), 1);
            const QString pdf = reportText(runs.list[0]);
            QVERIFY2(pdf.contains(serviceOrder) && pdf.contains(kCustomer), qPrintable(pdf));
        }

        // ------------------------------------------------ day 10: a contract billed, a call logged
        today.set(day(10));
        {
            service::Contract c;
            c.customer = kCustomer;
            c.number = "100";
            c.start = QDate(2027, 1, 1);
            c.end = QDate(2027, 12, 31);
            c.dueDay = "15";
            c.monthly = Money::fromReais(180);
            c.machines << service::ContractMachine{"IMPRESSORA", "SN-77"};
            {
                auto s = open<service::contr>();
                fill(s.get(), "C1", c.customer);
                fill(s.get(), "C2", c.number);
                fill(s.get(), "C3", "01012027");
                fill(s.get(), "C4", "31122027");
                fill(s.get(), "C5", c.dueDay);
                fill(s.get(), "C6", "180,00");
                fill(s.get(), "C8", c.machines[0].identification);
                fill(s.get(), "C9", c.machines[0].serial);
                prompts->clear();
                click(s.get(), "Grava");
                QCOMPARE(prompts->last(), service::kContractSaved);
            }
            {
                auto b = open<service::busc>();
                child<QComboBox>(b.get(), "MES")->setCurrentIndex(2);   // MARÇO
                prompts->clear();
                prompts->answer(ui::Answer::Yes);
                click(b.get(), "Gera");
                QCOMPARE(prompts->last(), service::kBilled);
            }
            {
                auto s = open<service::cadaten>();
                fill(s.get(), "A1", kCustomer);
                fill(s.get(), "A2", "");
                fill(s.get(), "A3", "10:00");
                fill(s.get(), "A4", "IMPRESSORA SN-77");
                prompts->clear();
                prompts->answer(ui::Answer::Yes);
                fill(s.get(), "A5", QString::fromUtf8("TROCA DO CILINDRO"));
                QCOMPARE(gridColumn(s.get(), "Grid1", 0), QStringList{dates::toDisplay(day(10))});
            }
        }

        // ------------------------------------------------ day 10: two empty cartridges bought back
        // 2 x 7,50 = 15,00 debited from the cash; the voucher, meant for the station's page printer,
        // is caught as it would print: its number, the customer and the total of 2 for 15,00.
        {
            {
                db::Transaction tx(QStringLiteral("SALA.Mdb"));
                db::insertRow(tx, "SALA.Mdb", "SALA", {{"X1", "0001"}, {"X2", "ANA PAULA"}});
                QVERIFY(tx.commit());
            }
            auto s = open<service::CARTUEN>();
            fill(s.get(), "C1", kCustomer);
            fill(s.get(), "T8", "ANA PAULA");
            fill(s.get(), "C3", "HP 21");
            fill(s.get(), "C4", "2");
            fill(s.get(), "C5", "7,50");
            fill(s.get(), "C6", "");
            click(s.get(), "ADICIONA");
            QCOMPARE(textOf(s.get(), "T"), QString("15,00"));
            prompts->clear();
            prompts->answer(ui::Answer::Yes);   // debit the cash
            prompts->answer(ui::Answer::Yes);   // the voucher
            prompts->answers.push_back(true);   // the printer dialog: the printer offered
            prompts->answer(ui::Answer::No);    // keep the screen
            testing::LinePrints printed;
            pressKey(s.get(), Qt::Key_F1);
            QCOMPARE(prompts->messages(), (QStringList{"Deseja debitar este valor do caixa?",
                                                       "Deseja imprimir o comprovante?", "", "Limpar a tela?"}));
            QCOMPARE(textOf(s.get(), "NR"), QString("000001"));
            QCOMPARE(printed.list.size(), 1);
            const QString voucher = printed.list.first().lines.join('\n');
            QVERIFY2(voucher.contains("Comprovante - Nr.:000001"), qPrintable(voucher));
            QVERIFY2(voucher.contains("Cliente: " + kCustomer), qPrintable(voucher));
            QVERIFY2(voucher.contains("HP 21"), qPrintable(voucher));
            QVERIFY2(voucher.contains("Total a pagar:  2  R$ 15,00"), qPrintable(voucher));
        }

        // ------------------------------------------------ day 12: a fleet trip and the period summary
        // On FROTA: 230 km on 20 litres, fuel 180,00 (due on the 15th) to the payables, a delivery
        // charged 320,00 (due on the 25th) to the fleet's receivables; the month's summary on its
        // search tab: 320,00 - 180,00 = 140,00.
        today.set(day(12));
        {
            auto s = open<fleet::FROTA>();
            activate(s.get());
            QCOMPARE(textOf(s.get(), "CODIGO"), QString("000001"));
            fill(s.get(), "C2", "ABC1D23");
            fill(s.get(), "C3", "1");
            fill(s.get(), "C5", "CAMPINAS");
            fill(s.get(), "C9", "1250");
            fill(s.get(), "C10", "1480");
            fill(s.get(), "C12", "20");
            fill(s.get(), "C15", kCustomer);
            QCOMPARE(textOf(s.get(), "C11"), QString("230,000"));
            QCOMPARE(textOf(s.get(), "C13"), QString("11,500"));
            click(s.get(), "Command7");   // AVANÇA >
            const auto addLine = [&s](const QByteArray& p, const QDate& d, const QString& what, const QString& plan,
                                      const QString& value) {
                fill(s.get(), p + "1", typed(d));
                fill(s.get(), p + "2", what);
                fill(s.get(), p + "3", plan);
                fill(s.get(), p + "4", value);
                click(s.get(), p == "D" ? "Command8" : "Command9");
            };
            addLine("D", day(15), QString::fromUtf8("COMBUSTÍVEL"), "COMBUSTIVEL", "180");
            addLine("R", day(25), "ENTREGA", "FRETE", "320");
            QCOMPARE(textOf(s.get(), "TD"), QString("180,00"));
            QCOMPARE(textOf(s.get(), "TR"), QString("320,00"));
            QCOMPARE(textOf(s.get(), "SD"), QString("140,00"));
            prompts->clear();
            QVERIFY(triggerMenu(s.get(), ">Grava"));
            QCOMPARE(prompts->messages(), QStringList{fleet::kSaved});
            // The period summary on the search tab.
            child<QTabWidget>(s.get(), "SSTab1")->setCurrentIndex(2);
            settle();
            fill(s.get(), "DI", typed(day(1)));
            fill(s.get(), "DF", typed(day(31)));
            click(s.get(), "Command10");
            QStringList summary;
            for (int c = 0; c < 9; ++c) summary << gridColumn(s.get(), "Grid3", c).join('|');
            m_fleetSummary = summary.join(' ');
        }

        // ------------------------------------------------ day 20: the agenda looks ahead
        // Its second list is the day after tomorrow: the order's follow-up.
        today.set(day(20));
        {
            auto s = open<service::AGENDA>();
            QCOMPARE(gridColumn(s.get(), "Grid2", 0), QStringList{});
            QCOMPARE(gridColumn(s.get(), "Grid3", 0),
                     QStringList{"=> COMERCIAL - >00001-" + kCustomer + " - (11) 5555-1234"});
        }

        // ------------------------------------------------ day 20: the second instalment settled
        today.set(day(20));
        const QString second = accountCode("D1 = ? AND D3 = ? AND D9 = ?",
                                           {accounts::kReceivable, dates::toIso(day(31)), kCustomer});
        QVERIFY(!second.isEmpty());
        prompts->clear();
        prompts->answer(ui::Answer::Yes);   // cash movement
        prompts->answer(ui::Answer::Yes);   // credit the cash
        settleFromSearch(second, [](QWidget* w) { click(w, "Command1"); });
        QCOMPARE(prompts->last(), QString("Conta baixada com sucesso."));

        // ------------------------------------------------ day 20: the order reversed, saved again
        // The stock comes back, the plan and its postings stay; the corrected order (the case
        // left out) takes the stock again and posts nothing new.
        {
            auto s = open<orders::Pedido>();
            child<QLineEdit>(s.get(), "NP")->setText("00001");
            click(s.get(), "Command18");
            QCOMPARE(child<QComboBox>(s.get(), "A1")->currentText(), kCustomer);
            prompts->clear();
            prompts->answer(ui::Answer::Yes);   // the stock back
            click(s.get(), "Command27");
            QVERIFY(prompts->messages().contains(orders::kAskStockBack));
            emit child<QTableWidget>(s.get(), "Grid1")->cellDoubleClicked(2, 0);
            settle();
            QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 2);
            prompts->clear();
            prompts->answer(ui::Answer::Yes);   // the stock taken
            click(s.get(), "Command1");
            QCOMPARE(prompts->last(), orders::kSaved);
        }

        // ------------------------------------------------ day 20: the kit budget written off from stock
        // One unit of each line leaves the stock and FINA opens once per line for the customer: the
        // case's 25,00 paid into the cash, the lens's 80,00 to the receivables on 20/04.
        {
            auto s = open<orders::KITORCA>();
            activate(s.get());
            fill(s.get(), "NP", "1");
            click(s.get(), "Command7");
            QCOMPARE(textOf(s.get(), "A1"), kCustomer);
            QCOMPARE(gridColumn(s.get(), "Grid1", 1), (QStringList{"000003", "000002"}));
            const auto post = [](const QString& destination, const QDate& due, const QString& amount) {
                return [=](QWidget* d) {
                    QCOMPARE(d->objectName(), QString("FINA"));
                    QCOMPARE(textOf(d, "D9"), kCustomer);
                    child<QComboBox>(d, "D1")->setCurrentText(destination);
                    fill(d, "D3", typed(due));
                    fill(d, "D5", amount);
                    fill(d, "D6", "VENDA KIT");
                    click(d, "Command1");
                    click(d, "Command2");
                };
            };
            const auto stockOf = [] {
                QStringList out;
                for (const char* code : {"000001", "000002", "000003"})
                    out << text(products::kProductFile, "SELECT E30 FROM ESTO WHERE CODIGO = ?", {code});
                return out.join(' ');
            };
            QCOMPARE(stockOf(), QString("14 8 9"));
            int done = 0;
            scenario::onEachModal(s.get(), &done, {post(accounts::kToCash, day(20), "25,00"),
                                                   post(accounts::kToAccounts, day(20).addMonths(1), "80,00")});
            prompts->clear();
            prompts->answer(ui::Answer::Yes);   // write off and post
            click(s.get(), "Command4");
            QTRY_COMPARE(done, 2);
            QCOMPARE(stockOf(), QString("14 7 8"));   // one case, one lens; the frame untouched
            QCOMPARE(prompts->messages(), (QStringList{"A operação baixa o estoque e lança no financeiro - confirma?",
                                                       "Conta incluida no caixa com sucesso.",
                                                       "Conta incluida em contas com sucesso."}));
        }

        // ------------------------------------------------ day 30: TELA, documents up to 03/02/2027
        // Nothing of this month is that old: every order stays.
        today.set(day(30));
        {
            auto s = open<service::TELA>();
            fill(s.get(), "A2", typed(day(3).addMonths(-1)));
            prompts->clear();
            prompts->answer(ui::Answer::Yes);
            click(s.get(), "Command2");
            QCOMPARE(prompts->last(), orders::kPurgeDone);
        }

        // ------------------------------------------------ day 30: the cash closes
        // The close proposes the day's balance (nothing moved today); the clerk withdraws what the
        // month left in the drawer, the general balance.
        {
            auto s = open<cash::CAIXA>();
            QCOMPARE(textOf(s.get(), "AX"), QString("782,50"));
            bool done = false;
            QString proposed;
            onModal(&done, [&proposed](QWidget* d) {
                QCOMPARE(d->objectName(), QString("FECHACX"));
                proposed = textOf(d, "A1");
                fill(d, "A1", "782,50");
                click(d, "Command1");
            });
            click(s.get(), "Command7");
            QTRY_VERIFY(done);
            QCOMPARE(proposed, QString("0,00"));
            QCOMPARE(textOf(s.get(), "AX"), QString("0,00"));
        }

        checkTheBooks(second);
    }

private:
    QString m_fleetSummary;   // the summary row FROTA showed for the month, cells apart by a blank

    void checkTheBooks(const QString& second)
    {
        const auto allSums = cash::generalSums();
        QVERIFY(allSums);
        const auto receivables = accounts::listTotals(
            accounts::openDue(accounts::kReceivable, QDate(1900, 1, 1), QDate(2999, 12, 30)));
        const auto payables = accounts::listTotals(
            accounts::openDue(accounts::kPayable, QDate(1900, 1, 1), QDate(2999, 12, 30)));
        QVERIFY(receivables && payables);
        const auto stock = [](const QString& code) {
            return text(products::kProductFile, "SELECT E30 FROM ESTO WHERE CODIGO = ?", {code});
        };
        const auto count = [](const QString& file, const QString& table, const QString& where = "1=1") {
            return text(file, QString("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where));
        };

        const QList<scenario::Figure> figures{
            // The cash book.
            {"caixa: créditos", allSums->credits.toString(), "797,50",
             "abertura 500,00 + parcela à vista do pedido 135,00 + metade da O.S. 37,50 + 2ª parcela baixada no dia "
             "20 100,00 + o estojo do kit baixado no dia 20 25,00"},
            {"caixa: débitos", allSums->debits.toString(), "797,50",
             "cartuchos comprados no dia 10 15,00 + fechamento do dia 30 pelo saldo geral 782,50"},
            {"caixa: saldo", allSums->balance().toString(), "0,00", "797,50 - 797,50"},
            {"caixa: lançamentos", count(cash::kCashFile, "Cada"), "7",
             "abertura, à vista, metade da O.S., cartuchos, 2ª parcela, estojo do kit, fechamento"},
            {"caixa: o kit", text(cash::kCashFile, "SELECT A1 || ' ' || A2 || ' ' || A5 FROM Cada WHERE A5 = 250000"),
             QString::fromUtf8("2027-03-20 Crédito 250000"),
             "o estojo do kit, 25,00 no dia 20"},
            {"cartuchos", text(service::kCartridgeFile, "SELECT COUNT(*) || ' ' || MIN(C3) || ' ' || SUM(C5) || ' ' || MIN(DATA) FROM CARTU"),
             "2 HP 21 150000 2027-03-10", "2 x HP 21 a 7,50 = 15,00 (em décimos de milésimo), no dia 10"},
            // The receivables: the order's third instalment, the contract's month and the kit's lens.
            {"a receber em aberto: quantidade", QString::number(receivables->count), "4",
             "3ª parcela do pedido, a outra metade da O.S., a mensalidade do contrato e a lente do kit"},
            {"a receber em aberto: total", receivables->amount.toString(), "397,50", "100,00 + 37,50 + 180,00 + 80,00"},
            {"kit: a receber", text(accounts::kAccountsFile, "SELECT D3 || ' ' || D5 || ' ' || D9 FROM CADA WHERE D5 = 800000"),
             "2027-04-20 800000 " + kCustomer, "a lente do kit, 80,00 para 20/04, do cliente"},
            {"2ª parcela: baixada", text(accounts::kAccountsFile, "SELECT BX FROM CADA WHERE CODIGO = ?", {second}), "F",
             "paga no dia 20 sem juros (vencia no dia 31)"},
            {"contrato: vencimento", text(accounts::kAccountsFile, "SELECT D3 FROM CADA WHERE D4 = '100'"), "2027-03-15",
             "dia 15 do mês de março"},
            // The payables: the purchase order's two.
            {"a pagar em aberto: quantidade", QString::number(payables->count), "3",
             "ordem de compra em 2 x 375,00 e o combustível da viagem"},
            {"a pagar em aberto: total", payables->amount.toString(), "930,00", "5 armações a 150,00 + 180,00"},
            {"frota: combustível a pagar", text(accounts::kAccountsFile, "SELECT D3 || ' ' || D4 || ' ' || D5 FROM CADA WHERE D1 = ? AND D5 = 1800000",
                                                {accounts::kPayable}),
             "2027-03-15 ABC1D23 1800000", "lançado pela tela FROTA com a data da despesa e a placa"},
            {"contas: linhas", count(accounts::kAccountsFile, "CADA"), "8",
             "2 parcelas do pedido + 1 da O.S. + 2 do fornecedor + 1 do contrato + 1 da viagem + 1 do kit; o pedido "
             "gravado de novo não lança"},
            // The fleet: the revenue in its own receivables, not in the shop's.
            {"frota: a receber", text(fleet::kReceivableFile, "SELECT GROUP_CONCAT(D3 || ' ' || D5 || ' ' || BX) FROM Cada"),
             "2027-03-25 3200000 A", "a entrega, 320,00 em aberto"},
            {"frota: viagens", count(fleet::kTripFile, "frota"), "1", "000001"},
            {"frota: resumo de março na tela", m_fleetSummary, "ABC1D23 230,00 1 20 11,5  180,00 320,00 140,00",
             "placa, 1480 - 1250 km, 1 viagem, 20 litros, 230 / 20 km por litro, sem preço por km, despesas 180,00, "
             "receitas 320,00, saldo 320,00 - 180,00"},
            // The stock: a purchase order does not move it; the reversal gave back, the corrected
            // order (without the case) took again.
            {"estoque 000001", stock("000001"), "14",
             "10 - 1 do pedido + 5 da nota de entrada + 1 do estorno - 1 do pedido corrigido"},
            {"notas fiscais", text(documents::kInvoiceFile, "SELECT COUNT(*) FROM NF"), "1", "a nota de entrada do dia 2"},
            {"estoque 000002", stock("000002"), "7", "10 - 2 + 2 - 2 - 1 do kit"},
            {"estoque 000003", stock("000003"), "8",
             "10 - 1 + 1 (o pedido corrigido não leva o estojo) - 1 na O.S. - 1 do kit"},
            {"O.S.: abertura", text(service::kOrderFile, "SELECT CODIGO || ' ' || O2 || ' ' || O1 || ' ' || O4 || ' ' || O15 FROM OS"),
             "00001 2027-03-05 " + kCustomer + " (11) 5555-1234 SN-77",
             "aberta na tela ABREOS no dia 5; o telefone vem do cadastro do cliente"},
            {"O.S.: posição", text(service::kOrderFile, "SELECT GROUP_CONCAT(O21) FROM OS"), service::kClosedPosition,
             "aberta no dia 5, executada no dia 8"},
            {"estoque: registro", count(orders::kStockLogFile, "indi"), "8",
             "3 baixas do pedido, 3 entradas do estorno, 2 baixas do pedido corrigido; a baixa do kit muda só o "
             "estoque, como o seu botão Baixar manda"},
            // The documents per number.
            {"orçamentos", count(orders::kBudgetHeaderFile, "TLPED"), "1", "00001"},
            {"orçamento: linhas", count(orders::kBudgetLinesFile, "PEDIDO"), "3", "armação, lentes, estojo"},
            {"pedidos", text(orders::kOrderHeaderFile, "SELECT GROUP_CONCAT(CODIGO, ' ') FROM (SELECT CODIGO FROM TLPED ORDER BY CODIGO)"),
             "00001 00002", "o pedido corrigido e a ordem de compra; TELA até 03/02 não apaga nada do mês"},
            {"orçamento do kit", text(orders::kKitBudgetFile, "SELECT GROUP_CONCAT(CODIGO || ' ' || D2 || ' ' || v1, ';') FROM KITORCA"),
             "00001 000003 250000;00001 000002 800000",
             "um orçamento, uma linha por produto com o seu valor em décimos de milésimo, gravado no dia 1"},
            {"plano de recebimento", count(orders::kReceiptsFile, "pedirec", "a1 = '00001'"), "3", "1 CAIXA + 2 CONTAS"},
            // The agenda: the budget's follow-up and the order's (saved twice: two days asked).
            {"agenda: pós-venda no dia 22",
             count(orders::kAgendaFile, "AGENDA", QString("A1 = '%1'").arg(dates::toIso(day(22)))), "1",
             "o pós-venda do pedido, gravado no dia 1; o pedido corrigido não repete"},
            {"agenda: entradas", count(orders::kAgendaFile, "AGENDA"), "1", "só o pós-venda: o orçamento não marcou retorno"},
            {"duplicata 00001/2", text(documents::kBillFile, "SELECT A4 || ' ' || A5 || ' ' || A16 FROM DP WHERE CODIGO = ?", {"00001/2"}),
             "1000000 2027-03-31 (Cem reais.')", "a 2ª parcela, 100,00 em décimos de milésimo"},
            {"recibos", text(documents::kReceiptFile, "SELECT GROUP_CONCAT(CODIGO || ' ' || R4 || ' ' || R9, ';') FROM RECI"),
             "00001 2027-03-03 1350000", "a 1ª parcela, no dia 3"},
            // The contract and the call.
            {"contrato: linhas", count(service::kContractFile, "CONTRA"), "1", "uma máquina"},
            {"atendimentos de suporte", count(service::kSupportFile, "CADA"), "1", "troca do cilindro"},
        };
        scenario::checkFigures(figures);

        // No row written twice.
        const QList<std::pair<QString, QString>> twice{
            {cash::kCashFile, "SELECT COUNT(*) FROM (SELECT codigo FROM Cada GROUP BY codigo HAVING COUNT(*) > 1)"},
            {cash::kCashFile, "SELECT COUNT(*) FROM (SELECT A1, A2, A3, A4, A5, A6 FROM Cada GROUP BY A1, A2, A3, A4, A5, A6 "
                              "HAVING COUNT(*) > 1)"},
            {accounts::kAccountsFile, "SELECT COUNT(*) FROM (SELECT CODIGO FROM CADA GROUP BY CODIGO HAVING COUNT(*) > 1)"},
            {accounts::kAccountsFile, "SELECT COUNT(*) FROM (SELECT D1, D3, D4, D5, D6, D9 FROM CADA "
                                      "GROUP BY D1, D3, D4, D5, D6, D9 HAVING COUNT(*) > 1)"},
            {orders::kReceiptsFile, "SELECT COUNT(*) FROM (SELECT lanc FROM pedirec WHERE lanc <> '' GROUP BY lanc "
                                    "HAVING COUNT(*) > 1)"},
            {orders::kKitBudgetFile, "SELECT COUNT(*) FROM (SELECT CODIGO, D2 FROM KITORCA GROUP BY CODIGO, D2 HAVING COUNT(*) > 1)"},
        };
        for (const auto& [file, sql] : twice) QVERIFY2(text(file, sql) == "0", qPrintable(sql));
    }
};

QTEST_MAIN(TestMonthScenario)
#include "test_month_scenario.moc"
