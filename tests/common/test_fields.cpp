/*
 * Puts the field helpers, the prompter and the screen registry through user-like steps and checks
 * the text, focus and colour that result. The field tests build a fresh Screen, show it and wait
 * until it is exposed, then focus a field and let events settle before typing. Pressing Enter is
 * what triggers the tidying of a field and the move to the next one, so results are read after it.
 * The last test needs no form: it scripts an answer and opens a screen by name.
 */
#include "common/testing/testing.h"
#include "common/ui/fields.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {
// The line edits and combo start without a parent; adding them to the layout makes the Screen
// their owner, so they go when it does. The tests count on their order: Enter in name lands in
// price, and Enter in date lands in from.
struct Screen : QWidget {
    QLineEdit* name = new QLineEdit;
    QLineEdit* price = new QLineEdit;
    QLineEdit* date = new QLineEdit;
    QLineEdit* from = new QLineEdit;
    QComboBox* uf = new QComboBox;
    Screen()
    {
        auto* l = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(price), static_cast<QWidget*>(date),
                           static_cast<QWidget*>(from), static_cast<QWidget*>(uf)})
            l->addWidget(w);
        uf->addItems({"ACRE", "PARAIBA", "PARANA"});
        ui::moneyBox(price);
        ui::dateBox(date);
        ui::periodBox(from, "01/01/1900");
        ui::comboTypeAhead(uf);
        ui::installFieldBehaviour(this);
    }
};
} // namespace

class TestFields : public QObject {
    Q_OBJECT
private slots:
    void enterMovesOnAndColours()
    {
        Screen s;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.name->setFocus();
        testing::settle();
        QCOMPARE(s.name->palette().color(QPalette::Base), ui::kFocusColour);
        testing::typeText(s.name, QString::fromUtf8("Conceição"));
        testing::pressEnter(s.name);
        QCOMPARE(s.name->text(), QString::fromUtf8("Conceição"));
        QVERIFY(s.price->hasFocus());
        QCOMPARE(s.name->palette().color(QPalette::Base), QColor(Qt::white));

        // Enter on a command button clicks it, and only once.
        int clicks = 0;
        auto* grava = new QPushButton("Grava", &s);
        QObject::connect(grava, &QPushButton::clicked, [&clicks] { ++clicks; });
        // Called again because the button did not exist when the constructor called it. The count
        // of 1 also shows that a second installation does not double the click.
        ui::installFieldBehaviour(&s);
        grava->show();
        grava->setFocus();
        testing::pressEnter(grava);
        QCOMPARE(clicks, 1);
    }

    void moneyBox()
    {
        Screen s;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.price->setFocus();
        testing::settle();
        // Key by key: "12" stays, "a" is dropped, the point turns into a comma, "5" stays, the
        // second comma is dropped, "3" stays and the minus is dropped, leaving "12,53".
        testing::typeText(s.price, "12a.5,3-");
        QCOMPARE(s.price->text(), QString("12,53"));
        s.price->selectAll();
        testing::typeText(s.price, ",");  // refused even when the comma is selected
        QCOMPARE(s.price->text(), QString("12,53"));
        s.price->clear();
        testing::pressEnter(s.price);
        QCOMPARE(s.price->text(), QString("0,00"));
        s.price->setFocus();
        testing::settle();
        // setText sends no keys, so this checks the formatting done on Enter by itself: the
        // thousands are grouped and the single decimal is padded.
        s.price->setText("1234,5");
        testing::pressEnter(s.price);
        QCOMPARE(s.price->text(), QString("1.234,50"));
    }

    void dateBoxes()
    {
        Screen s;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.date->setFocus();
        testing::settle();
        // 31 February has the right number of digits but is no date, so the box must read as empty
        // after Enter.
        testing::typeText(s.date, "31022021");
        testing::pressEnter(s.date);
        QCOMPARE(ui::dateText(s.date), QString());
        s.date->setFocus();
        testing::settle();
        // Typed digits go in at the caret, so it is put at the front for the eight digits to fill
        // the box from its start.
        s.date->setCursorPosition(0);
        testing::typeText(s.date, "15052020");
        testing::pressEnter(s.date);
        QCOMPARE(ui::dateText(s.date), QString("15/05/2020"));
        QVERIFY(s.from->hasFocus());
        // "99" makes no date, so the period box falls back to the default given to periodBox in
        // the Screen constructor.
        testing::typeText(s.from, "99");
        testing::pressEnter(s.from);
        QCOMPARE(s.from->text(), QString("01/01/1900"));
    }

    void comboCompletes()
    {
        Screen s;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.uf->setFocus();
        testing::settle();
        // The combo starts on its first item, ACRE; without clearing it the typed letters would
        // join that text.
        s.uf->lineEdit()->clear();
        // The first item in list order wins. The completed tail is left selected, so the next key
        // replaces it: "r", "a" and "n" extend the prefix to PARAN, which only PARANA matches.
        testing::typeText(s.uf, "pa");
        QCOMPARE(s.uf->currentText(), QString("PARAIBA"));
        QCOMPARE(s.uf->lineEdit()->selectedText(), QString("RAIBA"));
        testing::typeText(s.uf, "ran");
        QCOMPARE(s.uf->currentText(), QString("PARANA"));
        QCOMPARE(s.uf->lineEdit()->selectedText(), QString("A"));
        testing::typeText(s.uf, "x");  // no item begins with PARANx: typed as it is
        QCOMPARE(s.uf->currentText(), QString("PARANx"));
        // Free text stays in the edit line and is not added to the list.
        QCOMPARE(s.uf->count(), 3);
    }

    void prompterAndRegistry()
    {
        testing::PrompterScope p;
        p->answer(ui::Answer::Yes);
        QVERIFY(ui::confirm("Confirma exclusão?"));
        QVERIFY(!ui::confirm("De novo?"));  // unscripted question answers No
        ui::notDone();
        // Questions and notices share one log, in the order shown, including the question that had
        // no scripted answer.
        QCOMPARE(p->messages(), (QStringList{QString::fromUtf8("Confirma exclusão?"), "De novo?",
                                             QString::fromUtf8("Operação não realizada.")}));
        QCOMPARE(p->shown.last().title, QString::fromUtf8("Ótica"));

        int made = 0;
        // The factory runs when the screen is opened, not when it is registered. An unknown name
        // gives null and leaves the counter alone, so made is 1 after both calls.
        ui::registerScreen("TESTE", [&made](QWidget* parent) { ++made; return new QWidget(parent); });
        QVERIFY(ui::openScreen("NAOEXISTE") == nullptr);
        QWidget* w = ui::openScreen("TESTE");
        QVERIFY(w && w->isVisible());
        QCOMPARE(made, 1);
        w->close();
    }
};

QTEST_MAIN(TestFields)
#include "test_fields.moc"
