// The service-order closing screen as the technician uses it: consulting an order, parts priced
// by code, barcode and description, services and totals, the save with its refusals, stock moved
// once, a locked stock file, the finance question, the deletion, and commands on a number typed
// after the consultation.
#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "common/ui/screens.h"
#include "orderfixtures.h"
#include "orders/core/documents.h"
#include "service/core/closing.h"
#include "service/ui/fechaos.h"
#include "registries/core/services.h"
#include "shell/core/company.h"
#include "shell/core/picklists.h"

#include <QDialog>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>

using namespace service;
using namespace testing;

namespace {

using servicetests::exec;

QString text(const QString& file, const QString& sql, const QVariantList& params = {})
{
    return db::selectText(file, sql, params);
}

QString stockOf(const QString& code) { return text("Esto.Mdb", "SELECT E30 FROM ESTO WHERE CODIGO = ?", {code}); }

// An order opened with that serial; its number.
QString opened(const QString& serial = QStringLiteral("SN-1"), const QString& name = QStringLiteral("MARIA"))
{
    const OrderTexts f = {{"O1", name},      {"O11", "BALCÃO"}, {"O2", "10/12/2026"}, {"O13", "IMPRESSORA"},
                          {"O14", "EPSON"},  {"O15", serial},   {"O21", kOpenPosition}, {"D2", "NF 55"}};
    const OpeningSaved s = saveOpening(f, orders::kNetworkMode, false);
    if (!s.result.ok) qWarning() << s.result.message;
    return s.number;
}

// P1 and P3 at 10,00 in reais, D1 at 2,00 dollars with a barcode; a maintenance part.
void products()
{
    exec("Esto.Mdb", "INSERT INTO ESTO (CODIGO, E3, E5, E6, E22, E23, E26, E30) VALUES "
                     "('P1', NULL, 'CABEÇA', 'UN', 100000, 'REAL', 'manutenção', 10), "
                     "('P3', NULL, 'ROLO', 'UN', 100000, 'REAL', 'PEÇAS', 10), "
                     "('D1', '789123', 'FUSOR', 'PC', 20000, 'DÓLAR', 'PEÇAS', 5)");
}

// Types into a field as fill() does, its tab brought forward first as a user clicks it.
void put(QWidget* s, const char* name, const QString& value)
{
    auto* tabs = child<QTabWidget>(s, "SSTab1");
    QWidget* w = child(s, name);
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(w)) tabs->setCurrentIndex(i);
    settle();
    fill(s, name, value);
}

void consult(QWidget* s, const QString& number)
{
    put(s, "CODIGO", number);
    click(s, "Command4");
}

void addPart(QWidget* s, const QString& quantity, const QString& code)
{
    put(s, "T6", quantity);
    put(s, "T7", code);
    click(s, "Command7");
}

void addService(QWidget* s, const QString& name, const QString& perHour, const QString& hours)
{
    put(s, "SS1", name);
    put(s, "SS2", perHour);
    put(s, "SS3", hours);
    click(s, "Command5");
}

// The closing screen with the order consulted and the new position chosen.
std::unique_ptr<Fechaos> closing(const QString& number, const QString& position = kClosedPosition)
{
    auto s = open<Fechaos>();
    consult(s.get(), number);
    put(s.get(), "T4", position);
    return s;
}

void removeLine(QWidget* s, const char* grid, int row)
{
    emit child<QTableWidget>(s, grid)->cellDoubleClicked(row, 0);
    settle();
}

} // namespace

class TestFechaos : public QObject {
    Q_OBJECT
private slots:
    void init() { RecordingDialog::seen.clear(); }

    // An order only opened: its opening data, "0,00" totals, no lines, no new position; the
    // number padded on leaving.
    void consultsAnOrder()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        const QString n = opened();
        auto s = open<Fechaos>();
        consult(s.get(), "1");
        QCOMPARE(textOf(s.get(), "CODIGO"), n);
        QCOMPARE(textOf(s.get(), "O1"), QString("MARIA"));
        QCOMPARE(textOf(s.get(), "TEXT1"), kOpenPosition);
        QCOMPARE(textOf(s.get(), "D2"), QString("NF 55"));
        QCOMPARE(textOf(s.get(), "Text2"), QString("SN-1"));
        QCOMPARE(textOf(s.get(), "T15"), QString("0,00"));
        QCOMPARE(textOf(s.get(), "T4"), QString());
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 0);
        QVERIFY2(prompts->messages().isEmpty(), qPrintable(prompts->messages().join(" | ")));
    }

    // An empty new position: the message, the second tab, nothing written. A number with no
    // order: consulted in silence, refused at the save.
    void saveRefusals()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        const QString n = opened();
        auto s = open<Fechaos>();
        consult(s.get(), n);
        QVERIFY(triggerMenu(s.get(), "Grava"));
        QCOMPARE(prompts->messages(), QStringList{kPositionRequired});
        QCOMPARE(child<QTabWidget>(s.get(), "SSTab1")->currentIndex(), 1);
        QCOMPARE(text(kClosingFile, "SELECT COUNT(*) FROM OS2"), QString("0"));
        QCOMPARE(text(kOrderFile, "SELECT O21 FROM OS"), kOpenPosition);
        prompts->clear();
        consult(s.get(), "77");
        QVERIFY(prompts->messages().isEmpty());
        put(s.get(), "T4", kClosedPosition);
        QVERIFY(triggerMenu(s.get(), "Grava"));
        QCOMPARE(prompts->messages(), QStringList{kOrderNotFound});
        QCOMPARE(text(kClosingFile, "SELECT COUNT(*) FROM OS2"), QString("0"));
    }

    // The order changed at another station after the consultation: asked; No writes nothing.
    void changedMeanwhileIsAsked()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        const QString n = opened();
        auto s = closing(n);
        exec(kOrderFile, "UPDATE OS SET O21 = 'Aguardando' WHERE CODIGO = ?", {n});
        QVERIFY(triggerMenu(s.get(), "Grava"));
        QCOMPARE(prompts->messages(), QStringList{db::kChangedMeanwhile});
        QCOMPARE(text(kOrderFile, "SELECT O21 FROM OS"), QString("Aguardando"));
        QCOMPARE(text(kClosingFile, "SELECT COUNT(*) FROM OS2"), QString("0"));
        prompts->clear();
        prompts->answer(ui::Answer::Yes);
        QVERIFY(triggerMenu(s.get(), "Grava"));
        QCOMPARE(prompts->messages(), (QStringList{db::kChangedMeanwhile, kClosingSaved, kPostQuestion}));
        QCOMPARE(text(kOrderFile, "SELECT O21 FROM OS"), kClosedPosition);
    }

    // Stock moves once per quantity: a second save moves nothing, a removed line gives its
    // quantity back, 2,5 stays 2,5.
    void stockMovesOnce()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        products();
        const QString n = opened();
        auto s = closing(n);
        addPart(s.get(), "1", "P1");
        addPart(s.get(), "3", "P3");
        QCOMPARE(gridColumn(s.get(), "Grid1", 1), (QStringList{"P1", "P3"}));
        QCOMPARE(gridColumn(s.get(), "Grid1", 5), (QStringList{"10,00", "30,00"}));
        QVERIFY(triggerMenu(s.get(), "Grava"));
        QCOMPARE(prompts->messages(), (QStringList{kStockMoved, kClosingSaved, kPostQuestion}));
        QCOMPARE(stockOf("P1"), QString("9"));
        QCOMPARE(stockOf("P3"), QString("7"));
        QCOMPARE(child<QTabWidget>(s.get(), "SSTab1")->currentIndex(), 0);
        prompts->clear();
        QVERIFY(triggerMenu(s.get(), "Grava"));
        QCOMPARE(prompts->messages(), (QStringList{kClosingSaved, kPostQuestion}));
        QCOMPARE(stockOf("P3"), QString("7"));
        removeLine(s.get(), "Grid1", 1);
        QCOMPARE(textOf(s.get(), "T12"), QString("10,00"));
        QVERIFY(triggerMenu(s.get(), "Grava"));
        QCOMPARE(stockOf("P3"), QString("10"));
        QCOMPARE(stockOf("P1"), QString("9"));
        addPart(s.get(), "2,5", "P3");
        QCOMPARE(gridColumn(s.get(), "Grid1", 5), (QStringList{"10,00", "25,00"}));
        QVERIFY(triggerMenu(s.get(), "Grava"));
        QCOMPARE(stockOf("P3"), QString("7.5"));
        // Consulted again, the lines come back as saved.
        consult(s.get(), n);
        QCOMPARE(gridColumn(s.get(), "Grid1", 0), (QStringList{"1", "2,5"}));
        QCOMPARE(textOf(s.get(), "T12"), QString("35,00"));
    }

    void lockedStockStoresNothing()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        products();
        const QString n = opened();
        auto s = closing(n);
        put(s.get(), "T5", "TROCA");
        addPart(s.get(), "1", "P1");
        addService(s.get(), "LIMPEZA", "50,00", "1");
        {
            FileLock lock("Esto.Mdb");
            QVERIFY(lock.ok());
            QVERIFY(triggerMenu(s.get(), "Grava"));
        }
        QCOMPARE(prompts->messages(), QStringList{QString::fromUtf8("Operação não realizada.")});
        QCOMPARE(text(kOrderFile, "SELECT O21 FROM OS"), kOpenPosition);
        QCOMPARE(text(kClosingFile, "SELECT COUNT(*) FROM OS2"), QString("0"));
        QCOMPARE(text(kServiceLinesFile, "SELECT COUNT(*) FROM OSER"), QString("0"));
        QCOMPARE(text(kHistoryFile, "SELECT COUNT(*) FROM C19"), QString("0"));
        QCOMPARE(stockOf("P1"), QString("10"));
    }

    // A part, 2 hours at 50,00 and 10,00 of others: the part + 110,00; removing the service gives
    // its value and its hours back.
    void totals()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        products();
        QVERIFY(registries::addService("LIMPEZA", "50,00").result.ok);
        const QString n = opened();
        auto s = open<Fechaos>();
        consult(s.get(), n);
        put(s.get(), "T14", "10");
        addPart(s.get(), "1", "P1");
        // The price list's price comes with the description.
        put(s.get(), "SS1", "LIMPEZA");
        QCOMPARE(textOf(s.get(), "SS2"), QString("50,00"));
        addService(s.get(), "LIMPEZA", "50", "2");
        QCOMPARE(gridColumn(s.get(), "Grid2", 1), QStringList{"100,00"});
        QCOMPARE(textOf(s.get(), "T13"), QString("100,00"));
        QCOMPARE(textOf(s.get(), "T15"), QString("120,00"));
        QCOMPARE(textOf(s.get(), "T17"), QString("2"));
        QCOMPARE(textOf(s.get(), "SS3"), QString("01"));
        removeLine(s.get(), "Grid2", 0);
        QCOMPARE(child<QTableWidget>(s.get(), "Grid2")->rowCount(), 0);
        QCOMPARE(textOf(s.get(), "T13"), QString("0,00"));
        QCOMPARE(textOf(s.get(), "T15"), QString("20,00"));
        QCOMPARE(textOf(s.get(), "T17"), QString("0"));
        // Typed totals: labour recomputes the total; a total typed stands until then.
        put(s.get(), "T13", "5");
        QCOMPARE(textOf(s.get(), "T15"), QString("25,00"));
        put(s.get(), "T15", "99");
        QCOMPARE(textOf(s.get(), "T15"), QString("99,00"));
        // No quantity, code or description: nothing added.
        addPart(s.get(), "0", "P1");
        QCOMPARE(child<QTableWidget>(s.get(), "Grid1")->rowCount(), 1);
        QCOMPARE(QApplication::focusWidget(), child(s.get(), "T6"));
    }

    // Found by code, barcode or description, a dollar price is converted at the rate shown.
    void dollarPriceByEveryKey_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("code") << "T7" << "d1";
        QTest::newRow("barcode") << "T7" << "789123";
        QTest::newRow("description") << "T8" << "fusor";
    }
    void dollarPriceByEveryKey()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        ProgramFolder folder;
        PrompterScope prompts;
        products();
        QVERIFY(shell::saveExchangeRate("5,257").ok);
        auto s = open<Fechaos>();
        QCOMPARE(textOf(s.get(), "DR"), QString("5,26"));
        put(s.get(), qPrintable(field), typed);
        QCOMPARE(textOf(s.get(), "T7"), QString("D1"));
        QCOMPARE(textOf(s.get(), "T8"), QString("FUSOR"));
        QCOMPARE(textOf(s.get(), "T9"), QString("PC"));
        QCOMPARE(textOf(s.get(), "T10"), QString("5"));
        QCOMPARE(textOf(s.get(), "T11"), QString("10,52"));
    }

    // "M>" lists the maintenance group whatever its letter case; "<T" every product.
    void productLists()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        products();
        auto s = open<Fechaos>();
        auto* descriptions = child<QComboBox>(s.get(), "T8");
        click(s.get(), "Command2");
        QCOMPARE(descriptions->count(), 1);
        QCOMPARE(descriptions->itemText(0), QString::fromUtf8("CABEÇA"));
        QCOMPARE(child<QComboBox>(s.get(), "T7")->itemText(0), QString("P1"));
        click(s.get(), "Command3");
        QCOMPARE(descriptions->count(), 3);
        QCOMPARE(child<QComboBox>(s.get(), "T7")->itemText(2), QString("P3"));
    }

    // Empty warranty: today; empty closing date keeps O12; the warranty end from RE and DI.
    void detailsAndDates()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        const QString n = opened("");
        exec(kOrderFile, "UPDATE OS SET O12 = '2026-12-01' WHERE CODIGO = ?", {n});
        auto s = open<Fechaos>();
        consult(s.get(), n);
        put(s.get(), "RE", "20/12/2026");
        put(s.get(), "DI", "30");
        QCOMPARE(textOf(s.get(), "T16"), QString("19/01/2027"));
        child<QLineEdit>(s.get(), "T16")->clear();
        put(s.get(), "T4", kClosedPosition);
        QVERIFY(triggerMenu(s.get(), "Grava"));
        QCOMPARE(text(kClosingFile, "SELECT T16 FROM OS2"), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(text(kClosingFile, "SELECT RE FROM OS2"), QString("2026-12-20"));
        QCOMPARE(text(kOrderFile, "SELECT O12 FROM OS"), QString("2026-12-01"));
        QCOMPARE(text(kOrderFile, "SELECT O21 FROM OS"), kClosedPosition);
        QCOMPARE(textOf(s.get(), "TEXT1"), kClosedPosition);
    }

    void financeQuestion()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        ui::registerScreen("FINA", [](QWidget* p) { return new RecordingDialog(p, {"D4", "D5", "D9"}); });
        const QString n = opened();
        auto s = open<Fechaos>();
        consult(s.get(), n);
        put(s.get(), "T4", "Aguardando");
        put(s.get(), "T14", "12,5");
        QVERIFY(triggerMenu(s.get(), "Grava"));
        QVERIFY(RecordingDialog::seen.isEmpty());
        prompts->answer(ui::Answer::Yes);
        QVERIFY(triggerMenu(s.get(), "Grava"));
        QCOMPARE(RecordingDialog::seen.value("D9"), QString("MARIA"));
        QCOMPARE(RecordingDialog::seen.value("D4"), n);
        QCOMPARE(RecordingDialog::seen.value("D5"), QString("12,50"));
    }

    // "Apaga" keeps stock and history and empties the screen; an order without services after
    // one with them shows none.
    void deletion()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        products();
        const QString n = opened();
        const QString other = opened("SN-2");
        auto s = closing(n);
        addPart(s.get(), "1", "P1");
        addService(s.get(), "LIMPEZA", "50", "1");
        QVERIFY(triggerMenu(s.get(), "Grava"));
        consult(s.get(), n);
        QCOMPARE(gridColumn(s.get(), "Grid2", 0), QStringList{"LIMPEZA"});
        consult(s.get(), other);
        QCOMPARE(child<QTableWidget>(s.get(), "Grid2")->rowCount(), 0);
        consult(s.get(), n);
        prompts->clear();
        prompts->answer(ui::Answer::Yes);
        QVERIFY(triggerMenu(s.get(), "Apaga"));
        QCOMPARE(prompts->messages(), (QStringList{kDeleteQuestion, kDeleted}));
        QCOMPARE(text(kOrderFile, "SELECT COUNT(*) FROM OS"), QString("1"));
        QCOMPARE(text(kClosingFile, "SELECT COUNT(*) FROM OS2"), QString("0"));
        QCOMPARE(text(kServiceLinesFile, "SELECT COUNT(*) FROM OSER"), QString("0"));
        QCOMPARE(stockOf("P1"), QString("9"));
        QCOMPARE(text(kHistoryFile, "SELECT COUNT(*) FROM C19"), QString("1"));
        QCOMPARE(textOf(s.get(), "CODIGO"), QString());
        QCOMPARE(textOf(s.get(), "O1"), QString());
    }

    // An amount that does not read is refused naming its whole caption.
    void refusalNamesTheWholeCaption_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("total") << "T15" << "Command18" << QString::fromUtf8("Valor inválido: TOTAL DA O.S.");
        QTest::newRow("others") << "T14" << "Command18" << QString::fromUtf8("Valor inválido: OUTROS.");
        QTest::newRow("quantity") << "T6" << "Command7" << QString::fromUtf8("Valor inválido: QTDA.");
    }
    void refusalNamesTheWholeCaption()
    {
        QFETCH(QString, field);
        QFETCH(QString, command);
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = closing(opened());
        put(s.get(), qPrintable(field), "1");
        paste(s.get(), qPrintable(field), "1,2,3");
        click(s.get(), qPrintable(command));
        QTEST(prompts->last(), "message");
        QCOMPARE(text(kClosingFile, "SELECT COUNT(*) FROM OS2"), QString("0"));
    }

    // An order another station saved after the consultation (closed at "Executado") is not
    // deleted from a stale screen: said, every row kept; consulted again it goes.
    void staleDeletionDeletesNothing()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        const QString n = opened();
        auto s = closing(n);
        {
            auto other = closing(n);
            put(other.get(), "T4", kClosedPosition);
            QVERIFY(triggerMenu(other.get(), "Grava"));
        }
        prompts->clear();
        prompts->answer(ui::Answer::Yes);
        QVERIFY(triggerMenu(s.get(), "Apaga"));
        QCOMPARE(prompts->messages(), (QStringList{kDeleteQuestion, ui::kChangedBeforeCommand}));
        QCOMPARE(text(kOrderFile, "SELECT O21 FROM OS WHERE CODIGO = ?", {n}), kClosedPosition);
        QCOMPARE(text(kClosingFile, "SELECT COUNT(*) FROM OS2"), QString("1"));
        consult(s.get(), n);
        prompts->clear();
        prompts->answer(ui::Answer::Yes);
        QVERIFY(triggerMenu(s.get(), "Apaga"));
        QCOMPARE(prompts->messages(), (QStringList{kDeleteQuestion, kDeleted}));
        QCOMPARE(text(kOrderFile, "SELECT COUNT(*) FROM OS"), QString("0"));
    }

    // Commands act on the order consulted: another number typed after it writes nothing.
    void commandsActOnTheConsultedOrder_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("Grava") << "Grava" << kConsultBeforeSaving;
        QTest::newRow("Apaga") << "Apaga" << kConsultBeforeDeleting;
    }
    void commandsActOnTheConsultedOrder()
    {
        QFETCH(QString, command);
        QFETCH(QString, message);
        ProgramFolder folder;
        PrompterScope prompts;
        const QString first = opened();
        const QString second = opened("SN-2");
        auto s = closing(first);
        put(s.get(), "CODIGO", second);
        QVERIFY(triggerMenu(s.get(), command));
        QCOMPARE(prompts->messages(), QStringList{message});
        QCOMPARE(text(kOrderFile, "SELECT COUNT(*) FROM OS WHERE O21 = ?", {kOpenPosition}), QString("2"));
        QCOMPARE(text(kClosingFile, "SELECT COUNT(*) FROM OS2"), QString("0"));
    }

    // A position added in its editor shows at once in the new position's list.
    void positionAddedElsewhereShows()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<Fechaos>();
        exec("C18.Mdb", "INSERT INTO A1 (A1) VALUES ('Aguardando peça')");
        emit shell::pickListNotifier()->changed("C18.Mdb");
        QVERIFY(child<QComboBox>(s.get(), "T4")->findText(QString::fromUtf8("Aguardando peça")) >= 0);
    }

    // Every tab shows all of its fields at the size the screen opens with (a laptop's 1366x768).
    void everyTabFits()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<Fechaos>();
        auto* tabs = child<QTabWidget>(s.get(), "SSTab1");
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            settle();
            QWidget* page = tabs->widget(i);
            const QSize least = page->minimumSizeHint();
            QVERIFY2(least.width() <= page->width() && least.height() <= page->height(),
                     qPrintable(QString("%1 needs %2x%3").arg(tabs->tabText(i)).arg(least.width()).arg(least.height())));
            if (!qEnvironmentVariableIsEmpty("OTICA_SHOT"))
                s->grab().save(QString("%1/fechaos-tab%2.png").arg(qEnvironmentVariable("OTICA_SHOT")).arg(i + 1));
        }
    }

    // The print menu receives the consulted order as a value, its lines included.
    void printsReceiveTheOrder()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        products();
        static std::optional<ClosingSheet> handed;
        handed.reset();
        ui::registerScreen("IMPEOSF", [](QWidget* p) {
            auto* d = new QDialog(p);
            QTimer::singleShot(0, d, [d] {
                handed = handedClosingSheet(d);
                d->accept();
            });
            return d;
        });
        const QString n = opened();
        auto s = open<Fechaos>();
        consult(s.get(), n);
        addPart(s.get(), "2", "P1");
        QVERIFY(triggerMenu(s.get(), QString::fromUtf8("Relatórios")));
        QVERIFY(handed.has_value());
        QCOMPARE(handed->number, n);
        QCOMPARE(handed->header.value("O1"), QString("MARIA"));
        QCOMPARE(handed->partLines.size(), 1);
        QCOMPARE(handed->parts, Money::fromReais(20));
    }
};

QTEST_MAIN(TestFechaos)
#include "test_fechaos.moc"
