// The screen toolkit on a small fixture screen: commands leave the field first whichever way they
// come, the pop-up guard, the decimal box's refusals, Enter at once, the loaded document and the
// stale-write protocol.

#include "common/db.h"
#include "common/snapshot.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/toolkit.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QString kFile = QStringLiteral("TRAN.mdb");

// A record screen: code A1 (loads on leaving), name a2 (a combo), amount D5, phones A5/A7 on a
// second tab page, Grava and Apaga as commands.
struct Fixture : QWidget {
    ui::FieldSet f{this};
    ui::Commands cmd{this};
    ui::LoadedDocument doc;
    QStringList log;        // what ran, in order
    QStringList stored{QStringLiteral("000001"), QStringLiteral("000002")};
    bool readFails = false;
    QTabWidget* tabs = new QTabWidget(this);

    Fixture()
    {
        auto* outer = new QVBoxLayout(this);
        auto* bar = new QHBoxLayout;
        cmd.addMenuBar(outer, bar);
        cmd.add(QStringLiteral("Command1"), QStringLiteral("Grava"), [this] { log << QStringLiteral("grava ") + doc.key(); },
                Qt::Key_F1);
        cmd.add(QStringLiteral("Command2"), QStringLiteral("Apaga"), [this] { apaga(); }, Qt::Key_F3);
        outer->addLayout(bar);
        outer->addWidget(tabs);
        auto* page1 = new QWidget;
        auto* form = new QGridLayout(page1);
        int row = 0;
        ui::addFormRow(form, row, this, QStringLiteral("CÓDIGO"), f.line(QStringLiteral("A1"), QStringLiteral("CÓDIGO"), 6));
        auto* name = f.combo(QStringLiteral("a2"), QStringLiteral("NOME"), true,
                             {QStringLiteral("ANA"), QStringLiteral("BRUNO")});
        ui::addFormRow(form, row, this, QStringLiteral("NOME"), name);
        ui::addFormRow(form, row, this, QStringLiteral("VALOR"), f.decimal(QStringLiteral("D5"), QStringLiteral("VALOR")));
        ui::addFormRow(form, row, this, QStringLiteral("QUANT."),
                       f.decimal(QStringLiteral("Q"), QStringLiteral("QUANT."), ui::Decimal::Quantity));
        tabs->addTab(page1, QStringLiteral("Cadastro"));
        auto* page2 = new QWidget;
        auto* form2 = new QGridLayout(page2);
        row = 0;
        ui::addFormRow(form2, row, this, QStringLiteral("TELEFONE"), f.line(QStringLiteral("A5")));
        ui::addFormRow(form2, row, this, QStringLiteral("FAX"), f.line(QStringLiteral("A7")));
        tabs->addTab(page2, QStringLiteral("Telefones"));
        ui::onLeave(f.widget(QStringLiteral("A1")), [this] { codeLeft(); });
        ui::onLeave(name, [this] { log << QStringLiteral("a2 left"); });
        ui::installFieldBehaviour(this);
    }

    void codeLeft()
    {
        const QString typed = f.text(QStringLiteral("A1"));
        log << QStringLiteral("A1 left ") + typed;
        if (typed.isEmpty() || typed == doc.key()) return;
        if (readFails || !stored.contains(typed)) {
            // Nothing is left on the screen under a code that could not be read.
            doc.clear();
            f.clear({QStringLiteral("a2")});
            if (readFails) ui::readFailed(QStringLiteral("Falha ao ler o registro."));
            return;
        }
        doc.loaded(db::Snapshot{typed, {}, {}}, typed + QStringLiteral(" - NOME ") + typed);
    }

    void apaga()
    {
        const QString typed = f.text(QStringLiteral("A1"));
        if (!doc.ready(typed, [this] { codeLeft(); })) return;
        if (!ui::confirmDeletion(doc.caption())) return;
        log << QStringLiteral("apaga ") + doc.key();
    }
};

void keyboard(const QString& text)
{
    // Keys sent where the keyboard would send them: to the widget that has the focus now.
    for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

} // namespace

class TestToolkit : public QObject {
    Q_OBJECT
private slots:
    void commandLeavesTheFieldFirst_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("button") << "button";
        QTest::newRow("menu") << "menu";
        QTest::newRow("key") << "key";
    }
    void commandLeavesTheFieldFirst()
    {
        QFETCH(QString, way);
        testing::PrompterScope p;
        auto s = testing::open<Fixture>();
        testing::fill(s.get(), "A1", "000001");
        QCOMPARE(s->doc.key(), QStringLiteral("000001"));
        // 000002 typed, the field not left: the command loads it first, then saves it.
        auto* code = testing::child<QLineEdit>(s.get(), "A1");
        code->setFocus();
        testing::settle();
        code->selectAll();
        testing::typeText(code, "000002");
        s->log.clear();
        if (way == "button") testing::click(s.get(), "Command1");
        else if (way == "menu") QVERIFY(testing::triggerMenu(s.get(), "Grava"));
        else testing::pressKey(code, Qt::Key_F1);
        QCOMPARE(s->log, QStringList({"A1 left 000002", "grava 000002"}));
        QVERIFY(code->hasFocus());  // the command gave the focus back to the field it left
    }

    // addMenuBar: the screen's menu bar holds one "&Opções" menu with the bar's words, in order.
    void menuBarHoldsTheBarsWords()
    {
        testing::PrompterScope p;
        auto s = testing::open<Fixture>();
        const QList<QMenuBar*> bars = s->findChildren<QMenuBar*>();
        QCOMPARE(bars.size(), 1);
        QCOMPARE(bars.first()->actions().size(), 1);
        QMenu* options = bars.first()->actions().first()->menu();
        QVERIFY(options);
        QCOMPARE(options->title(), QStringLiteral("&Opções"));
        QCOMPARE(options, s->cmd.menu());
        QStringList words;
        for (QAction* a : options->actions()) words << a->text();
        QCOMPARE(words.mid(0, 2), QStringList({"Grava", "Apaga"}));
        QVERIFY(testing::child<QPushButton>(s.get(), "Command2")->isVisible());
    }

    void deleteActsOnTheLoadedDocument_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("readFails");
        QTest::newRow("menu, B loads") << "menu" << false;
        QTest::newRow("key, B loads") << "key" << false;
        QTest::newRow("menu, B unread") << "menu" << true;
        QTest::newRow("button, B unread") << "button" << true;
    }
    void deleteActsOnTheLoadedDocument()
    {
        QFETCH(QString, way);
        QFETCH(bool, readFails);
        testing::PrompterScope p;
        auto s = testing::open<Fixture>();
        testing::fill(s.get(), "A1", "000001");
        auto* code = testing::child<QLineEdit>(s.get(), "A1");
        code->setFocus();
        testing::settle();
        code->selectAll();
        testing::typeText(code, "000002");
        s->readFails = readFails;
        if (!readFails) p->answer(ui::Answer::Yes);
        s->log.clear();
        if (way == "button") testing::click(s.get(), "Command2");
        else if (way == "menu") s->findChild<QAction*>("Command2Menu")->trigger();
        else testing::pressKey(code, Qt::Key_F3);
        if (readFails) {
            // The read failure is said, nothing else is loaded, and nothing is deleted.
            QVERIFY(!s->log.join(' ').contains("apaga"));
            QVERIFY(!s->doc.has());
            QCOMPARE(p->messages().first(), QStringLiteral("Falha ao ler o registro."));
            QVERIFY(p->messages().contains(ui::kNotLoaded));
        } else {
            QCOMPARE(s->log.last(), QStringLiteral("apaga 000002"));
            QCOMPARE(p->shown.first().kind, QStringLiteral("yesNoDefaultNo"));
            QCOMPARE(p->shown.first().text, QStringLiteral("Confirma exclusão de 000002 - NOME 000002?"));
        }
    }

    void readyRefusesAnUnloadedKey()
    {
        testing::PrompterScope p;
        ui::LoadedDocument d;
        QVERIFY(!d.ready(QString()));
        QCOMPARE(p->last(), ui::kNothingLoaded);
        d.loaded(db::Snapshot{"000001", {}, {}});
        QVERIFY(d.ready("000001"));
        QVERIFY(d.ready(QString()));
        QVERIFY(!d.ready("000009"));  // no loader: said, nothing done
        QCOMPARE(p->last(), ui::kNotLoaded);
        QVERIFY(d.readyForSave(QString()));  // a new record
        QVERIFY(!d.readyForSave("000009", [&d] { d.clear(); }));  // could not be read: no save
        QVERIFY(!d.has());
        // Read and not stored: a new record may be saved under it, but nothing acts on it.
        QVERIFY(d.readyForSave("000009", [&d] { d.absent("000009"); }));
        QVERIFY(!d.ready("000009"));
        QVERIFY(!d.snapshot());
    }

    void leavingRefusalStopsTheCommand()
    {
        testing::PrompterScope p;
        auto s = testing::open<Fixture>();
        auto* q = testing::child<QLineEdit>(s.get(), "Q");
        ui::onLeave(q, [] { ui::refuseLeaving(); });
        q->setFocus();
        testing::settle();
        s->log.clear();
        testing::pressKey(q, Qt::Key_F1);
        QVERIFY(!s->log.join(' ').contains("grava"));
    }

    void popUpGuard()
    {
        auto s = testing::open<Fixture>();
        auto* name = testing::child<QComboBox>(s.get(), "a2");
        name->setFocus();
        testing::settle();
        s->log.clear();
        // The combo's own list opening is no leaving of the field.
        name->showPopup();
        testing::settle();
        QVERIFY(QApplication::activePopupWidget());
        name->hidePopup();
        testing::settle();
        QVERIFY(!s->log.contains("a2 left"));
        testing::child(s.get(), "D5")->setFocus();
        testing::settle();
        QCOMPARE(s->log.count("a2 left"), 1);
    }

    void decimalBoxReads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("thousands") << "1.250,00" << true << qint64(125000);
        QTest::newRow("plain") << "12,5" << true << qint64(1250);
        QTest::newRow("empty keeps the screen's meaning") << "" << true << qint64(-100);
        QTest::newRow("space pasted") << "1 250,00" << false << qint64(0);
        QTest::newRow("letters") << "abc" << false << qint64(0);
        QTest::newRow("two commas") << "1,2,3" << false << qint64(0);
    }
    void decimalBoxReads()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QFETCH(qint64, cents);
        testing::PrompterScope p;
        auto s = testing::open<Fixture>();
        auto* d5 = testing::child<QLineEdit>(s.get(), "D5");
        d5->setText(text);  // as pasted: the key filter never saw it
        testing::child(s.get(), "A1")->setFocus();
        testing::settle();
        ui::Reading r;
        const Money m = s->f.money(r, "D5", Money::fromCents(-100));
        QCOMPARE(bool(r), reads);
        if (reads) {
            QCOMPARE(m, Money::fromCents(cents));
            QVERIFY(p->shown.isEmpty());
        } else {
            QCOMPARE(p->messages(), QStringList{"Valor inválido: VALOR."});
            QVERIFY(d5->hasFocus());
            QCOMPARE(d5->text(), text);  // leaving did not turn it into 0,00
            QVERIFY(!s->f.money("D5").has_value());
        }
    }

    // "#,##0.00;(#,##0.00)": a negative amount shows in parentheses and reads back negative;
    // a box without that format refuses parentheses.
    void negativeInParentheses_data()
    {
        QTest::addColumn<bool>("parentheses");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("cents");  // -1: does not read
        QTest::newRow("negative") << true << "-1500" << "(1.500,00)" << qint64(-150000);
        QTest::newRow("shown form reads") << true << "(2,5)" << "(2,50)" << qint64(-250);
        QTest::newRow("positive") << true << "7,1" << "7,10" << qint64(710);
        QTest::newRow("negative inside") << true << "(-3)" << "(-3)" << qint64(-1);
        QTest::newRow("empty parentheses") << true << "()" << "()" << qint64(-1);
        QTest::newRow("plain box") << false << "(2,5)" << "(2,5)" << qint64(-1);
        QTest::newRow("plain box negative") << false << "-2,5" << "-2,50" << qint64(-250);
    }
    void negativeInParentheses()
    {
        QFETCH(bool, parentheses);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(qint64, cents);
        testing::PrompterScope p;
        auto s = testing::open<Fixture>();
        auto* d5 = testing::child<QLineEdit>(s.get(), "D5");
        if (parentheses) ui::setNegativeInParentheses(d5);
        d5->setFocus();
        testing::settle();
        d5->setText(text);
        testing::pressEnter(d5);
        QCOMPARE(d5->text(), shown);
        const auto m = s->f.money("D5");
        QCOMPARE(m.has_value(), cents != -1);
        if (!m) return;
        QCOMPARE(*m, Money::fromCents(cents));
        s->f.setMoney("D5", *m);
        QCOMPARE(d5->text(), shown);
    }

    void decimalBoxKeysAndLeaving()
    {
        testing::PrompterScope p;
        auto s = testing::open<Fixture>();
        auto* d5 = testing::child<QLineEdit>(s.get(), "D5");
        d5->setFocus();
        testing::settle();
        testing::typeText(d5, "1a2.5,7");  // a letter refused, "." becomes ",", a second comma refused
        QCOMPARE(d5->text(), QStringLiteral("12,57"));
        // One way for a selection: a comma is refused while the box holds one, even selected.
        d5->selectAll();
        testing::typeText(d5, ",");
        QCOMPARE(d5->text(), QStringLiteral("12,57"));
        testing::typeText(d5, "5");
        QCOMPARE(d5->text(), QStringLiteral("5"));
        testing::pressEnter(d5);
        QCOMPARE(d5->text(), QStringLiteral("5,00"));
        d5->setFocus();
        testing::settle();
        d5->clear();
        testing::pressEnter(d5);
        QCOMPARE(d5->text(), QStringLiteral("0,00"));
        auto* q = testing::child<QLineEdit>(s.get(), "Q");
        ui::setEmptyText(q, QString());
        q->setFocus();
        testing::settle();
        q->clear();
        testing::pressEnter(q);
        QCOMPARE(q->text(), QString());  // this screen keeps an empty quantity empty
        ui::Reading r;
        QCOMPARE(s->f.number(r, "Q", 1.0), 1.0);
        QVERIFY(r.ok());
    }

    void enterMovesAtOnce()
    {
        auto s = testing::open<Fixture>();
        s->tabs->setCurrentIndex(1);
        auto* tel = testing::child<QLineEdit>(s.get(), "A5");
        tel->setFocus();
        testing::settle();
        // Typed ahead with no pause for the screen: the second number lands in FAX.
        keyboard("11");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        keyboard("22");
        QCOMPARE(tel->text(), QStringLiteral("11"));
        QCOMPARE(testing::textOf(s.get(), "A7"), QStringLiteral("22"));
    }

    // A plain list whose drop-down was never made opens on focus; Enter takes the item and moves on.
    void dropDownOnFocusOnAFreshList()
    {
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        auto* box = new QComboBox(&w);
        box->addItems({"GERAL", "PRODUTOS", "POR VENDEDOR"});
        auto* next = new QLineEdit(&w);
        layout->addWidget(box);
        layout->addWidget(next);
        ui::dropDownOnFocus(box);
        ui::installFieldBehaviour(&w);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        next->setFocus();
        box->setFocus(Qt::BacktabFocusReason);
        QTRY_VERIFY(box->view()->isVisible());
        QTest::keyClick(box->view(), Qt::Key_Down);
        QTest::keyClick(box->view(), Qt::Key_Return);
        QCOMPARE(box->currentText(), QStringLiteral("PRODUTOS"));
        QTRY_COMPARE(QApplication::focusWidget(), next);
    }

    void enterSkipsTabBarAndButtons()
    {
        auto s = testing::open<Fixture>();
        auto* code = testing::child<QLineEdit>(s.get(), "A1");
        code->setFocus();
        testing::settle();
        QStringList walked;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            walked << QApplication::focusWidget()->objectName();
        }
        // From the last field of the page Enter wraps to the first: never the tab bar or a button.
        QCOMPARE(walked, QStringList({"a2", "D5", "Q", "A1", "a2"}));

        // A declared order wins over the focus chain; a named button is a stop.
        auto* grava = testing::child<QPushButton>(s.get(), "Command1");
        ui::setEnterOrder(s.get(), {code, testing::child(s.get(), "Q"), grava});
        int clicks = 0;
        s->log.clear();
        code->setFocus();
        testing::settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Q"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), grava);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // Enter on a button clicks it
        clicks = int(s->log.count(QStringLiteral("grava ")));
        QCOMPARE(clicks, 1);
    }

    // A list combo made fresh (its drop-down view not built yet) opens on focus, and one Enter in
    // the open list takes the item and moves on.
    void dropDownOnFocusOnAFreshCombo()
    {
        QWidget w;
        ui::FieldSet f(&w);
        auto* layout = new QVBoxLayout(&w);
        layout->addWidget(f.line(QStringLiteral("N")));
        QComboBox* kind = f.combo(QStringLiteral("K"), QStringLiteral("TIPO"), false, {QStringLiteral("UM"), QStringLiteral("DOIS")});
        ui::dropDownOnFocus(kind);
        layout->addWidget(kind);
        layout->addWidget(f.line(QStringLiteral("M")));
        ui::installFieldBehaviour(&w);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        f.widget(QStringLiteral("N"))->setFocus(Qt::TabFocusReason);
        testing::settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(kind->view()->isVisible());
        kind->view()->setCurrentIndex(kind->model()->index(1, 0));
        QTest::keyClick(kind->view(), Qt::Key_Return);
        testing::settle();
        QCOMPARE(f.text(QStringLiteral("K")), QStringLiteral("DOIS"));
        QCOMPARE(QApplication::focusWidget(), f.widget(QStringLiteral("M")));
    }

    void staleProtocol()
    {
        testing::ProgramFolder folder;
        QVERIFY(folder.ok());
        testing::PrompterScope p;
        const QStringList cols{"A1", "A2", "A5"};
        {
            db::Transaction tx(kFile);
            QVERIFY(db::insertRow(tx, kFile, "CLI", {{"A1", "000001"}, {"A2", "ANA"}, {"A5", "1111"}}));
            QVERIFY(tx.commit());
        }
        // What a core's reader gives the screen on load.
        const auto read = [&]() -> std::optional<db::Snapshot> {
            db::Transaction tx(kFile, false);
            auto s = db::rowSnapshot(tx, kFile, "CLI", "A1", "000001", cols);
            return s ? *s : std::nullopt;
        };
        int writes = 0;
        // A core save over the row: compares inside its transaction, writes only when as loaded.
        const auto save = [&](const db::Snapshot* loaded, const QString& name, bool overwrite) {
            db::Transaction tx(kFile);
            auto now = db::rowSnapshot(tx, kFile, "CLI", "A1", "000001", cols);
            if (!now) return db::WriteOutcome::failed(tx.status());
            const db::Stale st = db::staleness(loaded, *now, overwrite);
            if (st != db::Stale::No) return db::WriteOutcome::staleAs(st);
            db::saveByKey(tx, kFile, "CLI", "A1", "000001", {{"A2", name}});
            ++writes;
            const db::Result r = tx.commit();
            return r ? db::WriteOutcome::written("000001") : db::WriteOutcome::failed(r);
        };
        const auto other = [&](const QString& sql) {
            db::Transaction tx(kFile);
            QVERIFY(tx.exec(sql));
            QVERIFY(tx.commit());
        };

        ui::LoadedDocument doc;
        doc.loaded(*read(), "000001 - ANA");
        // As loaded: written without a question.
        QVERIFY(ui::saveChecked([&](bool o) { return save(doc.snapshot(), "ANA B", o); }));
        QVERIFY(p->shown.isEmpty());
        doc.saved(*read());

        // Another station changed a column the screen holds: the question; No writes nothing.
        other("UPDATE CLI SET A5 = '2222' WHERE A1 = '000001'");
        p->answer(ui::Answer::No);
        writes = 0;
        QVERIFY(!ui::saveChecked([&](bool o) { return save(doc.snapshot(), "ANA C", o); }));
        QCOMPARE(writes, 0);
        QCOMPARE(p->shown.last().kind, QStringLiteral("yesNoDefaultNo"));
        QCOMPARE(p->last(), db::kChangedMeanwhile);
        // Yes writes over it.
        p->answer(ui::Answer::Yes);
        QVERIFY(ui::saveChecked([&](bool o) { return save(doc.snapshot(), "ANA C", o); }));
        QCOMPARE(writes, 1);

        // Deleted elsewhere: said, never stored again, even with overwrite.
        other("DELETE FROM CLI WHERE A1 = '000001'");
        writes = 0;
        p->clear();
        QVERIFY(!ui::saveChecked([&](bool o) { return save(doc.snapshot(), "ANA D", o); }));
        QCOMPARE(writes, 0);
        QCOMPARE(p->messages(), QStringList{db::kDeletedMeanwhile});
        QVERIFY(!read());
        // A new record (nothing loaded) compares nothing.
        QCOMPARE(db::staleness(nullptr, std::nullopt, false), db::Stale::No);
        // A command without a question of its own: a change is said, nothing done.
        p->clear();
        QVERIFY(!ui::actChecked([] { return db::WriteOutcome::staleAs(db::Stale::Changed); }));
        QCOMPARE(p->messages(), QStringList{ui::kChangedBeforeCommand});
    }

    void childLinesAreCompared()
    {
        db::Snapshot loaded{"000001", {{"A2", "ANA"}}, {}};
        loaded.addLines("contatos", {{{"A1", "JOSÉ"}}});
        db::Snapshot now = loaded;
        QCOMPARE(db::staleness(&loaded, now, false), db::Stale::No);
        now.addLines("contatos", {{{"A1", "JOSÉ"}}, {{"A1", "MARIA"}}});  // added at another station
        QCOMPARE(db::staleness(&loaded, now, false), db::Stale::Changed);
        QCOMPARE(db::staleness(&loaded, now, true), db::Stale::No);
        // A column the screen does not hold is not compared.
        now = loaded;
        now.row.insert("A40", "x");
        QCOMPARE(db::staleness(&loaded, now, false), db::Stale::No);
    }

    // Rows added by the screen stay below the list's own, however many pages come later; a
    // removal takes the row shown, fetched or added.
    void pagedListKeepsAddedRowsBelow()
    {
        ui::PagedModel m({"N"});
        int fetches = 0;
        m.reset([&fetches](const ui::PagedModel::Row* last, int count) -> std::optional<QList<ui::PagedModel::Row>> {
            ++fetches;
            const int from = last ? last->first().toInt() + 1 : 1;
            QList<ui::PagedModel::Row> page;
            for (int i = from; i < from + count && i <= 5; ++i) page << ui::PagedModel::Row{QString::number(i)};
            return page;
        }, 2);
        m.appendRow({"novo"});
        QCOMPARE(m.rowCount(), 3);
        while (m.canFetchMore({})) m.fetchMore({});
        QStringList shown;
        for (int r = 0; r < m.rowCount(); ++r) shown << m.cell(r, 0);
        QCOMPARE(shown, (QStringList{"1", "2", "3", "4", "5", "novo"}));
        QVERIFY(m.removeRows(5, 1));
        QVERIFY(m.removeRows(0, 1));
        QCOMPARE(m.rowCount(), 4);
        QCOMPARE(m.cell(0, 0), QString("2"));
        QCOMPARE(m.cell(9, 0), QString());
        m.setRows({});
        QCOMPARE(m.rowCount(), 0);
    }

    void readFailureIsSaid()
    {
        testing::PrompterScope p;
        const auto failed = db::Read<QStringList>::failure("database is locked");
        QVERIFY(!ui::said(failed));
        QCOMPARE(p->shown.last().icon, ui::Icon::Critical);
        QCOMPARE(p->last(), QStringLiteral("database is locked"));
        QVERIFY(ui::said(db::Read<QStringList>::of({"A"})));
        QCOMPARE(p->shown.size(), 1);
    }

    // A list made fresh (its view not built yet) opens when Tab brings the focus, and one Enter
    // in the open list takes the item and moves on.
    void dropDownOnFocusOpensAndMovesOn()
    {
        QWidget w;
        ui::FieldSet f{&w};
        auto* layout = new QVBoxLayout(&w);
        layout->addWidget(f.line("A2"));
        QComboBox* list = f.combo("Combo1", "OPÇÃO", false, {"COMPLETO", "SOMENTE DÉBITOS"});
        ui::dropDownOnFocus(list);
        layout->addWidget(list);
        layout->addWidget(f.line("A3"));
        ui::installFieldBehaviour(&w);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        f.widget("A2")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.widget("A2"), Qt::Key_Return);
        QTRY_VERIFY(list->view()->isVisible());
        QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), f.widget("A3"));
        QCOMPARE(f.text("Combo1"), QString("SOMENTE DÉBITOS"));
    }

    // The command bar is built before the fields, so Qt would give it the focus: the screen
    // opens on its first field instead, and on the first of a declared order.
    void opensOnTheFirstField()
    {
        auto s = testing::open<Fixture>();
        QCOMPARE(QApplication::focusWidget(), testing::child(s.get(), "A1"));
        auto t = std::make_unique<Fixture>();
        ui::setEnterOrder(t.get(), {testing::child(t.get(), "D5"), testing::child(t.get(), "A1")});
        t->show();
        t->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(t.get()));
        QCOMPARE(QApplication::focusWidget(), testing::child(t.get(), "D5"));
    }

    // Enter in the last box of a line entry runs its launch once; in the others it moves on. The
    // only box of a screen goes on to the command after it.
    void lineEntryAndOnlyBox()
    {
        auto s = testing::open<Fixture>();
        auto* grava = testing::child<QPushButton>(s.get(), "Command1");
        ui::lineEntry({testing::child(s.get(), "D5"), testing::child(s.get(), "Q")}, grava);
        s->log.clear();
        testing::fill(s.get(), "D5", "10");
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Q"));
        testing::fill(s.get(), "Q", "2");
        QCOMPARE(s->log.count(QStringLiteral("grava ")), 1);

        QWidget w;
        auto* lay = new QVBoxLayout(&w);
        auto* amount = new QLineEdit(&w);
        auto* confirm = new QPushButton(QStringLiteral("01- CONFIRMA"), &w);
        lay->addWidget(amount);
        lay->addWidget(confirm);
        int confirmed = 0;
        QObject::connect(confirm, &QPushButton::clicked, [&] { ++confirmed; });
        ui::installFieldBehaviour(&w);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), amount);
        QTest::keyClick(amount, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), confirm);
        QTest::keyClick(confirm, Qt::Key_Return);
        QCOMPARE(confirmed, 1);
    }

    // A field that refuses what it holds stops the commands that act on the screen, but not the
    // one that leaves it: Volta (button, menu word) and Esc still close.
    void refusalStillLetsTheScreenClose_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("button") << "button";
        QTest::newRow("menu") << "menu";
        QTest::newRow("Esc") << "Esc";
    }
    void refusalStillLetsTheScreenClose()
    {
        QFETCH(QString, way);
        testing::PrompterScope p;
        auto s = testing::open<Fixture>();
        s->cmd.add(QStringLiteral("Command7"), QStringLiteral("&Volta"), [&] { s->close(); });
        s->cmd.key(Qt::Key_Escape, [&] { s->close(); });
        auto* q = testing::child<QLineEdit>(s.get(), "Q");
        ui::onLeave(q, [q] {
            q->clear();
            ui::refuseLeaving();
        });
        q->setFocus();
        testing::settle();
        s->log.clear();
        testing::click(s.get(), "Command1");
        QVERIFY(s->log.filter(QStringLiteral("grava")).isEmpty());
        q->setFocus();
        testing::settle();
        if (way == "button") testing::click(s.get(), "Command7");
        else if (way == "menu") QVERIFY(testing::triggerMenu(s.get(), "Volta"));
        else testing::pressKey(q, Qt::Key_Escape);
        QVERIFY(!s->isVisible());
    }

    // A screen that stores what is typed asks before closing over it, No the default: typed, the
    // close waits for Yes; loaded, saved or cleared, it closes without a word. A dialog's Esc asks
    // too; a screen that stores nothing never asks.
    void closingOverTypedInputAsks()
    {
        testing::PrompterScope p;
        auto s = testing::open<Fixture>();
        ui::LoadedDocument bound(s.get());
        QVERIFY(ui::holdsDocument(s.get()));
        s->close();
        QVERIFY(p->shown.isEmpty());  // nothing typed
        s->show();
        testing::fill(s.get(), "a2", "ANA");
        QVERIFY(ui::hasUnsavedInput(s.get()));
        s->close();
        QVERIFY(s->isVisible());
        QCOMPARE(p->shown.size(), 1);
        QCOMPARE(p->shown.first().kind, QStringLiteral("yesNoDefaultNo"));
        QCOMPARE(p->shown.first().text, ui::kConfirmLeaving);
        bound.loaded(db::Snapshot{"000001", {}, {}});
        s->close();
        QVERIFY(!s->isVisible());
        QCOMPARE(p->shown.size(), 1);
        // What is typed in a field outside the document (a search) is no unsaved input.
        s->show();
        ui::outsideDocument(testing::child(s.get(), "Q"));
        testing::fill(s.get(), "Q", "5");
        QVERIFY(!ui::hasUnsavedInput(s.get()));

        QDialog d;
        auto* lay = new QVBoxLayout(&d);
        auto* box = new QLineEdit(&d);
        lay->addWidget(box);
        ui::installFieldBehaviour(&d);
        d.show();
        testing::typeText(box, "X");
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!d.isVisible());  // it stores nothing
        d.show();
        ui::holdDocument(&d);
        testing::typeText(box, "Y");
        p->clear();
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(d.isVisible());
        QCOMPARE(p->last(), ui::kConfirmLeaving);
        p->answer(ui::Answer::Yes);
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    }

    // The search screens' header: each caption stands over its own field, left-aligned with it.
    void captionStandsAboveItsField()
    {
        QWidget w;
        ui::FieldSet f{&w};
        auto* row = new QHBoxLayout(&w);
        row->addLayout(ui::captionAbove(&w, QStringLiteral("DATA INICIAL:"), f.period("a2", "DATA INICIAL")));
        row->addLayout(ui::captionAbove(&w, QStringLiteral("BUSCA POR CONTROLE:"), f.line("Text1")));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (const char* name : {"a2", "Text1"}) {
            QWidget* field = f.widget(name);
            QLabel* over = nullptr;
            for (QLabel* l : w.findChildren<QLabel*>())
                if (l->geometry().bottom() < field->geometry().top() && l->x() == field->x()) over = l;
            QVERIFY2(over, name);
        }
    }
};

QTEST_MAIN(TestToolkit)
#include "test_toolkit.moc"
