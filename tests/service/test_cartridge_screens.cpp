// The cartridge screens as a user works them: the entry with its grid, save, look-up and voucher,
// and the ticket settings.
#include "service/ui/cartridges.h"

#include "cash/core/entries.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/report/report.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include "common/ui/fields.h"
#include <QtTest>

using namespace service;

namespace {

const QString kDebit = "Deseja debitar este valor do caixa?";
const QString kPrint = "Deseja imprimir o comprovante?";
const QString kClear = "Limpar a tela?";

void employee(const QString& name)
{
    db::Transaction tx(QStringLiteral("SALA.Mdb"));
    db::insertRow(tx, "SALA.Mdb", "SALA", {{"X1", "0001"}, {"X2", name}});
    QVERIFY(tx.commit());
}

int cartridgeRows() { return db::selectText(kCartridgeFile, "SELECT COUNT(*) FROM CARTU").toInt(); }
int cashRows() { return db::selectText(cash::kCashFile, "SELECT COUNT(*) FROM Cada").toInt(); }

// Customer, seller and one cartridge line typed as a user does.
void typeLine(QWidget* s, const QString& description, const QString& quantity, const QString& value, const QString& ident)
{
    testing::fill(s, "C3", description);
    testing::fill(s, "C4", quantity);
    testing::fill(s, "C5", value);
    testing::fill(s, "C6", ident);  // Enter in the identification adds the line
}

std::unique_ptr<CARTUEN> entryScreen()
{
    employee("PEDRO");
    auto s = testing::open<CARTUEN>();
    testing::fill(s.get(), "C1", "Ana Souza");
    testing::fill(s.get(), "T8", "PEDRO");
    return s;
}

// Three cartridges of one entry: 1 open, 2 failed, 3 to pay.
void threeCartridges(const QDate& day = QDate::currentDate())
{
    Entry e;
    e.customer = "Ana";
    e.lines = {{"HP 21", Money::fromCents(500), ""}, {"HP 22", Money::fromCents(700), ""}, {"HP 23", Money::fromCents(900), ""}};
    e.today = day;
    QVERIFY(saveEntry(e).result);
    QVERIFY(saveCartridgeStatus({"00000002", "TESTADO - REPROVADO", {}, {}}));
    QVERIFY(saveCartridgeStatus({"00000003", "TESTADO - OK - A PAGAR", {}, {}}));
}

QStringList items(QWidget* s, const char* combo)
{
    auto* c = testing::child<QComboBox>(s, combo);
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

} // namespace

class TestCartridgeScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> m_folder;
private slots:
    void init()
    {
        m_folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    void cleanup()
    {
        db::closeAll();
        m_folder.reset();
    }

    // Quantity 3 gives three rows of "01" with one identification; 0,00 adds nothing; an
    // identification seen before warns with the earlier customer and is added all the same.
    void addingLines()
    {
        testing::PrompterScope p;
        auto s = entryScreen();
        typeLine(s.get(), "HP 21", "3", "5,00", "ID-9");
        QCOMPARE(testing::gridColumn(s.get(), "Grid1", 1), QStringList({"01", "01", "01"}));
        QCOMPARE(testing::gridColumn(s.get(), "Grid1", 4), QStringList({"ID-9", "ID-9", "ID-9"}));
        QCOMPARE(testing::gridColumn(s.get(), "Grid1", 3), QStringList({"5,00", "5,00", "5,00"}));
        QCOMPARE(testing::textOf(s.get(), "N"), QString("3"));
        QCOMPARE(testing::textOf(s.get(), "T"), QString("15,00"));
        QCOMPARE(testing::textOf(s.get(), "C4"), QString("1"));
        QCOMPARE(QApplication::focusWidget(), testing::child(s.get(), "C3"));
        typeLine(s.get(), "HP 22", "1", "0,00", "");
        QCOMPARE(testing::gridColumn(s.get(), "Grid1", 0).size(), 3);
        QVERIFY(p->shown.isEmpty());

        // Saved, the identification is known: the next entry warns and adds.
        p->answer(ui::Answer::No);  // no debit
        p->answer(ui::Answer::No);  // no voucher
        p->answer(ui::Answer::Yes); // clear
        testing::pressKey(s.get(), Qt::Key_F1);
        QCOMPARE(cartridgeRows(), 3);
        testing::fill(s.get(), "C1", "Bia");
        typeLine(s.get(), "HP 21", "1", "2,00", "ID-9");
        QCOMPARE(p->last(), QString("Este número já teve uma entrada registrada de: ANA SOUZA"));
        QCOMPARE(testing::gridColumn(s.get(), "Grid1", 4), QStringList{"ID-9"});

        // A row double-clicked leaves the grid and the totals.
        auto* grid = testing::child<QTableWidget>(s.get(), "Grid1");
        emit grid->cellDoubleClicked(0, 0);
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(testing::textOf(s.get(), "T"), QString("0,00"));
    }

    // Enter in the identification, the last box of a cartridge line, adds the line.
    void enterInTheIdentificationAddsTheLine()
    {
        testing::PrompterScope p;
        auto s = entryScreen();
        testing::fill(s.get(), "C3", "HP 21");
        testing::fill(s.get(), "C4", "2");
        testing::fill(s.get(), "C5", "5,00");
        testing::fill(s.get(), "C6", "ID-1");
        QCOMPARE(testing::gridColumn(s.get(), "Grid1", 4), QStringList({"ID-1", "ID-1"}));
        QCOMPARE(QApplication::focusWidget(), testing::child(s.get(), "C3"));
    }

    // The control's lists show a cartridge's description and a customer's name whole.
    void controlListsShowNamesWhole()
    {
        testing::PrompterScope p;
        auto s = testing::open<cartu>();
        testing::click(s.get(), "Avanca1");
        for (const char* name : {"Grid2", "Grid3"}) {
            auto* grid = testing::child<QTableView>(s.get(), name);
            const int need = grid->fontMetrics().horizontalAdvance(ui::kNameSample);
            for (int column : {1, 7})
                QVERIFY2(grid->columnWidth(column) >= need,
                         qPrintable(QString("%1 column %2: %3 px for %4").arg(name).arg(column).arg(grid->columnWidth(column)).arg(need)));
        }
        QVERIFY(s->frameGeometry().height() <= 768);
    }

    // An empty entry takes no number; F1 twice stores once, with the debit.
    void savingOnce()
    {
        testing::PrompterScope p;
        auto s = entryScreen();
        testing::pressKey(s.get(), Qt::Key_F1);
        QVERIFY(p->shown.isEmpty());
        QCOMPARE(QApplication::focusWidget(), testing::child(s.get(), "C3"));
        typeLine(s.get(), "HP 21", "2", "5,00", "");
        p->answer(ui::Answer::Yes);  // debit
        p->answer(ui::Answer::No);   // no voucher
        p->answer(ui::Answer::No);   // keep the screen
        testing::pressKey(s.get(), Qt::Key_F1);
        QCOMPARE(p->messages(), QStringList({kDebit, kPrint, kClear}));
        QCOMPARE(testing::textOf(s.get(), "NR"), QString("000001"));
        testing::pressKey(s.get(), Qt::Key_F1);
        QCOMPARE(cartridgeRows(), 2);
        QCOMPARE(cashRows(), 1);
        QCOMPARE(p->shown.size(), 3);
    }

    // A seller is required; F2 before a save says so.
    void requiredSteps()
    {
        testing::PrompterScope p;
        auto s = testing::open<CARTUEN>();
        testing::pressKey(s.get(), Qt::Key_F1);
        QCOMPARE(p->last(), QString("Preencha o campo atendido por."));
        testing::pressKey(s.get(), Qt::Key_F2);
        QCOMPARE(p->last(), QString("Primeiro grave a entrada."));
    }

    // "< Ver" shows a stored entry as saved: F1 stores nothing new, F2 offers its voucher.
    void viewingAnEntry()
    {
        {
            Entry e;
            e.customer = "Ana";
            e.phone = "9999";
            e.lines = {{"HP 21", Money::fromCents(500), "A"}, {"HP 22", Money::fromCents(250), ""}};
            e.today = QDate(2024, 2, 3);
            QVERIFY(saveEntry(e).result);
        }
        testing::PrompterScope p;
        auto s = entryScreen();
        testing::fill(s.get(), "Text1", "1");
        testing::click(s.get(), "Ver");
        QCOMPARE(testing::textOf(s.get(), "Text1"), QString("000001"));
        QCOMPARE(testing::textOf(s.get(), "NR"), QString("000001"));
        QCOMPARE(testing::textOf(s.get(), "C1"), QString("ANA"));
        QCOMPARE(testing::textOf(s.get(), "DATA"), QString("03/02/2024"));
        QCOMPARE(testing::textOf(s.get(), "N"), QString("2"));
        QCOMPARE(testing::textOf(s.get(), "T"), QString("7,50"));
        testing::pressKey(s.get(), Qt::Key_F1);
        QVERIFY(p->shown.isEmpty());
        QCOMPARE(cartridgeRows(), 2);
        p->answer(ui::Answer::No);
        p->answer(ui::Answer::No);
        testing::pressKey(s.get(), Qt::Key_F2);
        QCOMPARE(p->messages(), QStringList({kPrint, kClear}));
    }

    // A stored entry on the screen takes no lines and gives none back; its voucher states what
    // was stored, under the ticket lines as they are when it prints, into the PDF file chosen in
    // the printer dialog of a machine without a printer.
    void storedEntryAndItsVoucher()
    {
        testing::PrompterScope p;
        auto s = entryScreen();
        typeLine(s.get(), "HP 21", "2", "5,00", "");
        p->answer(ui::Answer::No);  // no debit
        p->answer(ui::Answer::No);  // no voucher
        p->answer(ui::Answer::No);  // keep the screen
        testing::pressKey(s.get(), Qt::Key_F1);
        QCOMPARE(testing::textOf(s.get(), "NR"), QString("000001"));
        p->clear();
        typeLine(s.get(), "HP 22", "3", "7,00", "");
        emit testing::child<QTableWidget>(s.get(), "Grid1")->cellDoubleClicked(0, 0);
        QCOMPARE(p->shown.size(), 2);
        QVERIFY(p->last().startsWith("Esta entrada já foi gravada"));
        QCOMPARE(testing::gridColumn(s.get(), "Grid1", 0), QStringList({"HP 21", "HP 21"}));
        QCOMPARE(testing::textOf(s.get(), "T"), QString("10,00"));

        TicketSettings t;
        t.a1 = "ÓTICA NOVA";
        QVERIFY(saveTicketSettings(t));
        testing::fill(s.get(), "C1", "Outro Nome");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("comprovante.pdf");
        p->clear();
        p->answer(ui::Answer::Yes);  // print
        p->answerText(pdf);          // the dialog's "print to file"
        p->answer(ui::Answer::Yes);  // clear
        testing::pressKey(s.get(), Qt::Key_F2);
        QCOMPARE(p->messages(), QStringList({kPrint, "", kClear}));
        const QString text = testing::textOfPdf(pdf).simplified();
        QVERIFY2(text.contains("ÓTICA NOVA") && text.contains("Comprovante - Nr.:000001") && text.contains("ANA SOUZA")
                     && !text.contains("HP 22") && text.contains("Total a pagar: 2 R$ 10,00"),
                 qPrintable(text));
        QCOMPARE(cartridgeRows(), 2);
    }

    // The voucher drawn on a page carries the ticket's four lines and the entry.
    void voucherToPdf()
    {
        Voucher v;
        v.header = {"ÓTICA SOL", "RUA DAS FLORES, 10", "(19) 3333-4444", "CAMPINAS / SP"};
        v.codigo = "000007";
        v.customer = "Ana";
        v.phone = "9999";
        v.seller = "PEDRO";
        v.lines = {{"CARTUCHO HP 21 PRETO REMANUFATURADO GRANDE", Money::fromCents(1250), ""}};
        v.count = 1;
        v.total = Money::fromCents(1250);
        const QStringList lines = voucherLines(v, QDateTime(QDate(2024, 5, 7), QTime(9, 30)));
        QCOMPARE(lines.at(1), lines.at(6));
        QCOMPARE(lines.at(1).size(), 73);
        QCOMPARE(lines.at(2), QString("  ÓTICA SOL"));
        QCOMPARE(lines.at(13), QString("  CARTUCHO HP 21 PRETO REMANUFATU"));
        QCOMPARE(lines.at(14), QString("  01     x    12,50  =  12,50"));
        QCOMPARE(lines.at(16), QString("    Total a pagar:  1  R$ 12,50"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("v.pdf");
        QVERIFY(report::printLines(lines, "Comprovante", pdf).ok);
        const QString text = testing::textOfPdf(pdf);
        for (const QString& h : v.header) QVERIFY2(text.contains(h), qPrintable(text));
        QVERIFY(text.contains("Comprovante - Nr.:000007"));
        QVERIFY(text.contains("Vendedor: PEDRO"));
    }

    // The ticket screen on an empty table stores the row and says so.
    void ticketOnEmptyTable()
    {
        {
            db::Transaction tx(kTicketFile);
            QVERIFY(tx.exec("DELETE FROM C30"));
            QVERIFY(tx.commit());
        }
        testing::PrompterScope p;
        auto s = testing::open<TICKE>();
        QCOMPARE(testing::textOf(s.get(), "A1"), QString());
        testing::fill(s.get(), "A1", "ÓTICA SOL");
        testing::fill(s.get(), "NR", "123");
        QCOMPARE(testing::textOf(s.get(), "NR"), QString("12"));
        testing::click(s.get(), "Confirma");
        QCOMPARE(p->last(), QString("Operação confirmada com sucesso."));
        const TicketSettings t = *ticketSettings().value;
        QCOMPARE(t.a1, QString("ÓTICA SOL"));
        QCOMPARE(t.nr, QString("12"));
    }
    // The lists of every year are read as they are shown: "VER TODOS" counts them all and
    // shows a first page; the identifications grow as they scroll and keep a name added by
    // hand below them.
    void longListsReadAsShown()
    {
        {
            Entry e;
            e.customer = "ANA";
            e.today = QDate(2026, 1, 5);
            for (int i = 0; i < 450; ++i) e.lines << EntryLine{"HP 21", Money::fromCents(500), QString("ID%1").arg(i)};
            QVERIFY(saveEntry(e).result);
        }
        testing::PrompterScope p;
        auto s = testing::open<cartu>();
        QCOMPARE(testing::textOf(s.get(), "NNR"), QString("450"));
        QAbstractItemModel* open = testing::child<QTableView>(s.get(), "Grid2")->model();
        QVERIFY(open->rowCount() < 450);
        while (open->canFetchMore({})) open->fetchMore({});
        QCOMPARE(open->rowCount(), 450);
        QCOMPARE(open->index(449, 0).data().toString(), QString("00000450"));

        testing::click(s.get(), "AtualizaIdentificacao");
        QAbstractItemModel* grid = testing::child<QTableView>(s.get(), "Grid1")->model();
        QVERIFY(grid->rowCount() < 450);
        QCOMPARE(grid->index(0, 4).data().toString(), QString("ID0"));
        testing::fill(s.get(), "A3", "Tinta");
        testing::fill(s.get(), "A4", "3");
        testing::click(s.get(), "AdicionaNome");
        while (grid->canFetchMore({})) grid->fetchMore({});
        QCOMPARE(grid->rowCount(), 451);
        QCOMPARE(grid->index(450, 0).data().toString(), QString("Tinta"));
        QVERIFY(p->shown.isEmpty());
    }

    // The status control saves and refills its lists; the status list keeps the fixed statuses
    // in front after a change; the second "> AVANÇA" goes back to the first tab.
    void statusControl()
    {
        threeCartridges();
        testing::PrompterScope p;
        auto s = testing::open<cartu>();
        if (!qEnvironmentVariableIsEmpty("OTICA_SHOT"))
            s->grab().save(qEnvironmentVariable("OTICA_SHOT") + "/screen-cartu.png");
        QVERIFY2(s->width() <= 1366 && s->height() <= 768, qPrintable(QString("%1 x %2").arg(s->width()).arg(s->height())));
        QCOMPARE(items(s.get(), "nr"), QStringList{"00000001"});
        QCOMPARE(items(s.get(), "B1"), QStringList({"00000002", "00000003"}));
        QCOMPARE(testing::textOf(s.get(), "NNR"), QString("1"));
        testing::click(s.get(), "Avanca1");
        if (!qEnvironmentVariableIsEmpty("OTICA_SHOT"))
            s->grab().save(qEnvironmentVariable("OTICA_SHOT") + "/screen-cartu-2.png");
        testing::fill(s.get(), "nr", "00000001");
        testing::fill(s.get(), "T1", "TESTADO - OK - A PAGAR");
        testing::fill(s.get(), "T2", "10052024");
        testing::click(s.get(), "Grava");
        const Cartridge c = *cartridgeByNr("00000001").value;
        QCOMPARE(c.status, QString("TESTADO - OK - A PAGAR"));
        QCOMPARE(c.testDate, QString("10/05/2024"));
        QVERIFY(items(s.get(), "nr").isEmpty());
        QCOMPARE(testing::textOf(s.get(), "NNR"), QString());
        QCOMPARE(items(s.get(), "B1").size(), 3);

        p->answerText("EM TESTE");
        testing::click(s.get(), "ListaStatus");
        QCOMPARE(items(s.get(), "T1"), QStringList({"APROVADO", "EM TESTE"}));
        QCOMPARE(items(s.get(), "T4"), fixedCartridgeStatuses() + QStringList({"APROVADO", "EM TESTE"}));
        testing::click(s.get(), "Avanca2");
        QCOMPARE(testing::child<QTabWidget>(s.get(), "SSTab1")->currentIndex(), 0);
    }

    // A period whose start is after its end lists nothing, with 0 and 0,00; the report runs for
    // a status with a quote in it.
    void periodListAndReport()
    {
        threeCartridges(QDate(2024, 3, 10));
        QVERIFY(saveCartridgeStatus({"00000003", "D'ÁVILA", {}, {}}));
        testing::PrompterScope p;
        auto s = testing::open<cartu>();
        testing::fill(s.get(), "D1", "01032024");
        testing::fill(s.get(), "D2", "31032024");
        testing::click(s.get(), "Carrega");
        QCOMPARE(testing::textOf(s.get(), "N"), QString("3"));
        QCOMPARE(testing::textOf(s.get(), "T"), QString("21,00"));
        testing::fill(s.get(), "D1", "01042024");
        testing::click(s.get(), "Carrega");
        QCOMPARE(testing::textOf(s.get(), "N"), QString("0"));
        QCOMPARE(testing::textOf(s.get(), "T"), QString("0,00"));
        QCOMPARE(testing::child<QTableWidget>(s.get(), "Grid3")->rowCount(), 0);

        testing::fill(s.get(), "D1", "01032024");
        testing::child<QComboBox>(s.get(), "T4")->setEditText("D'ÁVILA");
        testing::click(s.get(), "CarregaStatus");
        QCOMPARE(testing::gridColumn(s.get(), "Grid3", 9), QStringList{"00000003"});
        QTemporaryDir dir;
        const QString pdf = dir.filePath("cartu.pdf");
        auto previous = report::setDeviceHook([&](const report::Request& r) {
            report::Request q = r;
            q.output = report::Output::Pdf;
            q.pdfPath = pdf;
            return report::run(q);
        });
        p->answers.push_back(true);  // the printer dialog
        testing::click(s.get(), "Imprime");
        report::setDeviceHook(previous);
        const QString text = testing::textOfPdf(pdf);
        QVERIFY2(text.contains("D'ÁVILA") && text.contains("HP 23") && !text.contains("HP 22"), qPrintable(text));
    }

    // The payment takes only payable cartridges, once each; a second confirm posts nothing.
    void payment()
    {
        threeCartridges();
        testing::PrompterScope p;
        auto s = testing::open<cartu>();
        const auto add = [&](const QString& nr) {
            testing::fill(s.get(), "B1", nr);
            testing::click(s.get(), "AdicionaPagamento");
        };
        add("00000003");
        QCOMPARE(testing::textOf(s.get(), "TTL"), QString("9,00"));
        add("00000003");
        QCOMPARE(p->last(), kCartridgeUnavailable);
        add("00000001");
        QCOMPARE(p->last(), kCartridgeUnavailable);
        add("00000002");
        QCOMPARE(testing::gridColumn(s.get(), "Grid5", 0), QStringList({"00000003", "00000002"}));
        QCOMPARE(testing::gridColumn(s.get(), "Grid5", 2), QStringList({"9,00", "7,00"}));
        QCOMPARE(testing::textOf(s.get(), "TTL"), QString("16,00"));
        p->clear();
        p->answer(ui::Answer::No);
        testing::click(s.get(), "Confirma");
        QCOMPARE(p->messages(), QStringList{"Baixa realizada - Deseja imprimir o comprovante de pagamento agora?"});
        QCOMPARE(cashRows(), 1);
        testing::click(s.get(), "Confirma");
        QCOMPARE(p->last(), kCartridgeUnavailable);
        QCOMPARE(cashRows(), 1);
        testing::click(s.get(), "NovoPagamento");
        add("00000002");
        QCOMPARE(p->last(), kCartridgeUnavailable);
        QCOMPARE(testing::textOf(s.get(), "TTL"), QString("0"));
        // An empty grid confirms nothing.
        p->clear();
        testing::click(s.get(), "Confirma");
        QVERIFY(p->shown.isEmpty());
        QCOMPARE(cashRows(), 1);
    }
};

QTEST_MAIN(TestCartridgeScreens)
#include "test_cartridge_screens.moc"
