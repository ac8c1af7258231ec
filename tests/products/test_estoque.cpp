// The product screen and the readjustment screen, worked from the keyboard and the buttons.
#include "products/core/listing.h"
#include "products/core/product.h"
#include "products/core/quotations.h"
#include "products/core/readjust.h"
#include "products/ui/estoque.h"
#include "products/ui/reajuste.h"
#include "registries/core/people.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/ui/document.h"
#include "common/ui/screens.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using namespace products;

namespace {
// Wraps one real, shown ESTOQUE window and reaches its widgets by object name, the way a user
// reaches them by eye. The tests check what the widgets display and then what the store holds, so
// both ends of each operation are covered.
struct Screen {
    ESTOQUE w;
    Screen()
    {
        w.show();
        w.activateWindow();
        // Focus events only reach a window that is active, and nearly every check here hangs on a
        // focus change. QVERIFY returns from this constructor alone: a failure is recorded, but
        // the calling test still runs its next line.
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    // The lookup is by exact object name and case counts: the margin boxes are "e20" and "e21",
    // while the other boxes use a capital E.
    QWidget* field(const QString& name) { return w.findChild<QWidget*>(name); }
    // Reads whichever of the three widget kinds the name belongs to. A name that matches nothing,
    // or another kind of widget, gives an empty string, so a check against empty text proves
    // something only when the name is spelled right.
    QString text(const QString& name)
    {
        QWidget* f = field(name);
        if (auto* le = qobject_cast<QLineEdit*>(f)) return le->text();
        if (auto* cb = qobject_cast<QComboBox*>(f)) return cb->currentText();
        if (auto* l = qobject_cast<QLabel*>(f)) return l->text();
        return {};
    }
    // Moves the focus into a field, as a click or Tab would.
    void focus(const QString& name)
    {
        QWidget* f = field(name);
        QVERIFY2(f, qPrintable(name));
        // Moving the focus is what fires the leave handler of the previous field and the enter
        // handler of this one. Many tests call this only to make the field they have just typed in
        // finish its work.
        f->setFocus(Qt::TabFocusReason);
        testing::settle();
    }
    // The focus goes in first, so typing into a field also completes the field left behind. The
    // new field's own leave handling has not run yet when this returns; a later focus() or type()
    // elsewhere sets it off.
    void type(const QString& name, const QString& value)
    {
        focus(name);
        testing::typeText(field(name), value);
        testing::settle();
    }
    void click(const QString& name)
    {
        auto* b = w.findChild<QPushButton*>(name);
        QVERIFY2(b, qPrintable(name));
        // QAbstractButton::click() fires the button without mouse events, so it does not move the
        // focus out of the current field by itself. Tests that depend on the focus moving with the
        // press use runCommand() instead.
        b->click();
        testing::settle();
    }
};

// Builds a product in memory only; nothing is stored until saveProduct() gets it. Entries in more
// are applied last, so a CODIGO or E5 given there replaces the argument.
Product product(const QString& code, const QString& description, const QMap<QString, QString>& more = {})
{
    Product p;
    p.fields["CODIGO"] = code;
    p.fields["E5"] = description;
    for (auto it = more.begin(); it != more.end(); ++it) p.fields[it.key()] = it.value();
    return p;
}

// Runs a command of the screen the way a user would: a mouse click on its button, or its word in
// the menu bar (which leaves the focus where it was).
void runCommand(QWidget* screen, const QString& button, const QString& menuWord, bool fromMenu)
{
    if (fromMenu) {
        QVERIFY2(testing::triggerMenu(screen, menuWord), qPrintable(menuWord));
        return;
    }
    auto* b = screen->findChild<QAbstractButton*>(button);
    QVERIFY2(b, qPrintable(button));
    // A real mouse click is sent here, not click(), because the focus change that comes with the
    // press is part of what is tested.
    QTest::mouseClick(b, Qt::LeftButton);
    testing::settle();
}
} // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which supply the rows
// for the slot of the same name. Every test makes its own program folder and stores its own
// products, so none relies on what another left behind.
class TestEstoque : public QObject {
    Q_OBJECT
private slots:
    void priceChainOnFieldEvents()
    {
        // The order of these locals matters: C++ destroys them in reverse, so the screen goes
        // before the prompter that answers it and the folder that holds its files.
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        Screen s;
        s.type("E8", "10,00");
        s.type("E11", "10");
        s.type("E13", "5");
        // Typing in E13 made the focus leave E11, so the first charge is already worked out: 10%
        // of 10,00 is 1. E14 has to wait until E13 is left in turn.
        QCOMPARE(s.text("E12"), QString("1"));
        s.focus("E19");
        QCOMPARE(s.text("E14"), QString("0,5"));
        // The cost adds both charges to the starting value: 10 + 1 + 0,5 = 11,5.
        QCOMPARE(s.text("E19"), QString("11,5"));
        s.type("e20", "30");
        s.focus("E22");
        // The margin is taken on the cost, not on the starting value: 30% of 11,5 is 3,45, and
        // 11,5 + 3,45 gives the sale price 14,95.
        QCOMPARE(s.text("e21"), QString("3,45"));
        QCOMPARE(s.text("E22"), QString("14,95"));
        s.type("G1", "10");
        s.type("G2", "20");
        // G1 was left when G2 was typed in, so its price is ready: 11,5 plus 10% is 12,65. G2
        // gives its own only when left, 11,5 plus 20% being 13,8; both start from the cost.
        QCOMPARE(s.text("E18"), QString("12,65"));
        s.focus("E10");
        QCOMPARE(s.text("E10"), QString("13,8"));
        // A typed point becomes the decimal comma.
        s.type("E17", "2.5");
        QCOMPARE(s.text("E17"), QString("2,5"));
        QCOMPARE(s.text("BARRA"), QString(" DIGITE A PORCENTAGEM DA COMISSÃO E TECLE [ENTER]."));
    }

    // Amount boxes show two decimals on leaving and keep the four the price chain computes;
    // percentages stay as typed.
    void amountBoxesShowTwoDecimalsAndKeepFour()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        Screen s;
        s.type("E8", "172,5");
        s.focus("E11");
        QCOMPARE(s.text("E8"), QString("172,50"));
        s.type("P8", "172,5");
        s.focus("P9");
        QCOMPARE(s.text("P8"), QString("172,50"));
        s.type("E8", "18,74");
        s.type("E11", "8");
        s.focus("E12");
        QCOMPARE(s.text("E11"), QString("8"));
        // 8% of 18,74 is exactly 1,4992. Entering and leaving this computed box must not cut it to
        // 1,50, or the lost fraction would carry on into the cost and the prices after it.
        QCOMPARE(s.text("E12"), QString("1,4992"));
        s.focus("E13");
        QCOMPARE(s.text("E12"), QString("1,4992"));
    }

    // The viewer scales a large photo down to the room it has; it never grows to the photo.
    void photoViewerScalesToItsRoom()
    {
        testing::ProgramFolder folder;
        // The picture is larger than the viewer's limits in both directions and has a 3:2 shape,
        // so both the scaling and the kept proportions can be measured.
        QImage img(3000, 2000, QImage::Format_RGB32);
        img.fill(Qt::blue);
        // The photo directory has to exist first, since QImage::save() does not create missing
        // directories and returns false.
        QVERIFY(QDir().mkpath(QFileInfo(photoPath("grande.png")).path()));
        QVERIFY(img.save(photoPath("grande.png")));
        FrmImg viewer(photoPath("grande.png"));
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY2(viewer.width() <= 1360 && viewer.height() <= 690,
                 qPrintable(QString("%1 x %2").arg(viewer.width()).arg(viewer.height())));
        auto* picture = viewer.findChild<QLabel*>("Image1");
        QVERIFY(!picture->pixmap().isNull());
        QVERIFY(picture->pixmap().width() <= picture->width() && picture->pixmap().height() <= picture->height());
        // For a 3:2 picture twice the width equals three times the height. Scaled sizes are whole
        // pixels, and a height off by one shifts the difference by 3, hence the tolerance.
        QVERIFY(qAbs(picture->pixmap().width() * 2 - picture->pixmap().height() * 3) <= 3);  // whole, not stretched
        viewer.resize(400, 300);
        testing::settle();
        QVERIFY(picture->pixmap().width() <= picture->width());
        // A label holding a pixmap normally asks for the pixmap's size as its minimum, which would
        // stop the window from shrinking. The hint has to stay under the 400 just used.
        QVERIFY(viewer.minimumSizeHint().width() < 400);
    }

    void saveReloadDeleteWithComposition()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        // The part must be stored before the screen looks it up: its description, unit and price
        // fill C4, C2 and VC once C3 is left.
        QVERIFY(saveProduct(product("000002", "PARAFUSO", {{"E6", "UN"}, {"E8", "1,50"}})).ok);
        {
            // The first screen lives only in this block, so the checks after it see what reached
            // the store, and the second screen starts with nothing loaded.
            Screen s;
            s.type("E1", "000777");
            s.type("E5", "ÓCULOS DE SOL");
            s.type("CST", "060");   // the tax situation, on the first tab
            s.type("C3", "000002");
            s.focus("C1");
            QCOMPARE(s.text("C4"), QString("PARAFUSO"));
            QCOMPARE(s.text("C2"), QString("UN"));
            QCOMPARE(s.text("VC"), QString("1,50"));
            testing::typeText(s.field("C1"), "2");
            // Adds the part line to the grid with quantity 2 and resets the quantity box to "0".
            // Nothing is stored before Command27.
            s.click("Command29");
            QCOMPARE(s.text("C1"), QString("0"));
            s.focus("C1");
            QTest::keyClick(s.field("C1"), Qt::Key_Backspace);
            s.type("C2", "");
            s.type("C1", "x.");      // only digits and a comma pass
            // The letter is dropped and the point turns into a comma, so two keystrokes leave one
            // character.
            QCOMPARE(s.text("C1"), QString(","));
            QTest::keyClick(s.field("C1"), Qt::Key_Backspace);
            s.focus("VC");
            QCOMPARE(s.text("C1"), QString());
            s.click("Command29");    // empty quantity and unit: 1 "PÇ"
            auto* parts = s.w.findChild<QTableWidget*>("Grid3");
            QCOMPARE(parts->rowCount(), 2);
            // Column 6 is quantity times price: 2 x 1,50 = 3,00. The second row falls back to a
            // quantity of 1 and the unit PÇ.
            QCOMPARE(parts->item(0, 6)->text(), QString("3,00"));
            QCOMPARE(parts->item(1, 3)->text(), QString("1,000"));
            QCOMPARE(parts->item(1, 4)->text(), QString("PÇ"));
            // The total stays at 3,00 with two rows in the grid, so the row added from the emptied
            // boxes contributes nothing to it.
            QCOMPARE(s.text("TG"), QString("3,00"));
            s.type("Combo1", "HASTE FLEXÍVEL");
            s.click("Command28");
            s.click("Command27");
            QCOMPARE(prompter->last(), QString("Operação realizada com sucesso."));
        }
        const auto saved = loadProduct("000777");
        QVERIFY(saved);
        QCOMPARE(saved->composition.size(), 2);
        QCOMPARE(saved->details, QStringList{"HASTE FLEXÍVEL"});
        // The test never typed E23, E28 or E4; these values are the defaults a new product is
        // stored with, the last being the current date.
        QCOMPARE(saved->value("E23"), QString("REAL"));
        QCOMPARE(saved->value("E28"), QString("N"));
        QCOMPARE(saved->value("E4"), QDate::currentDate().toString("dd/MM/yyyy"));
        QCOMPARE(saved->value("CST"), QString("060"));
        QCOMPARE(saved->value("S5"), QString());   // the web-shop photo is another field

        Screen s;
        s.type("E1", "000777");
        // Leaving E1 is what loads the stored product, its grids and its total. Typing the code
        // alone shows nothing yet.
        s.focus("E2");
        QCOMPARE(s.text("E5"), QString("ÓCULOS DE SOL"));
        QCOMPARE(s.text("CST"), QString("060"));
        QCOMPARE(s.w.findChild<QTableWidget*>("Grid3")->rowCount(), 2);
        QCOMPARE(s.text("TG"), QString("3,00"));
        QCOMPARE(s.text("P1"), QString("000777"));
        // Answers are queued before the click, because the question is put and answered while
        // click() is still running.
        prompter->answer(ui::Answer::Yes);
        s.click("Command25");
        // Only the last two messages are compared, since the prompter has kept the ones from the
        // first screen's save too.
        QCOMPARE(prompter->messages().mid(prompter->messages().size() - 2),
                 QStringList({"Deseja realmente apagar este produto (000777 - ÓCULOS DE SOL)?", "Operação realizada com sucesso."}));
        QVERIFY(!loadProduct("000777"));
        // The parts list is kept apart from the product's own fields, so its removal is checked
        // separately: leftover lines would come back with any new product given this code.
        QCOMPARE(loadComposition("000777").size(), 0);
        QCOMPARE(s.text("E1"), QString());
        QCOMPARE(s.w.findChild<QTableWidget*>("Grid3")->rowCount(), 0);
    }

    // A new code typed over a loaded product keeps its fields, reloads the grids for the new code,
    // and Grava stores a copy.
    void newCodeOverLoadedProductSavesCopy()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        Product p = product("000001", "ARMAÇÃO", {{"E22", "99,90"}, {"E30", "4"}});
        // The first argument is left empty, yet the line is found under 000001 later: saving files
        // the parts under the code of the product that owns them.
        p.composition << *makeComponent("", "000009", "PARAFUSO", "2", "UN", "1");
        p.details << "DOURADA";
        QVERIFY(saveProduct(p).ok);
        Screen s;
        s.type("E1", "000001");
        s.focus("E2");
        QCOMPARE(s.w.findChild<QTableWidget*>("Grid3")->rowCount(), 1);
        QCOMPARE(s.w.findChild<QTableWidget*>("Grid5")->rowCount(), 1);
        s.type("E1", "000002");
        s.focus("E2");
        QCOMPARE(s.text("E5"), QString("ARMAÇÃO"));
        // Parts and details belong to a code. Had the old rows stayed in the grids, saving would
        // have copied them to 000002 as well.
        QCOMPARE(s.w.findChild<QTableWidget*>("Grid3")->rowCount(), 0);
        QCOMPARE(s.w.findChild<QTableWidget*>("Grid5")->rowCount(), 0);
        QCOMPARE(s.text("TG"), QString("0"));
        s.click("Command27");
        QCOMPARE(productCount(), 2);
        QCOMPARE(loadProduct("000002")->value("E22"), QString("99,90"));
        QCOMPARE(loadProduct("000002")->value("E30"), QString("4"));
        // The original must keep its part line, which shows that the save wrote a second product
        // and did not rename the first.
        QCOMPARE(loadComposition("000001").size(), 1);
        QCOMPARE(loadComposition("000002").size(), 0);
    }

    // A stored code typed in E1 is looked up when the user leaves the box, not when another window
    // or E1's own list takes the focus.
    void codeLookedUpOnlyOnLeaving()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        QVERIFY(saveProduct(product("000001", "ARMAÇÃO")).ok);
        Screen s;
        s.type("E1", "000001");
        QWidget other;
        other.show();
        other.activateWindow();
        // Activating another window also sends E1 a focus-out event. The screen has to tell that
        // apart from the user moving on, or switching windows would load a product over work in
        // progress.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(s.text("E5"), QString());
        s.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.w));
        auto* e1 = s.w.findChild<QComboBox*>("E1");
        // Qt gives the focus back to the widget that had it when the window becomes active again,
        // so the user is still in the middle of typing the code.
        QCOMPARE(QApplication::focusWidget(), e1);
        // Opening the combo box's own list takes the focus for a popup, the second kind of loss
        // that must not start a lookup.
        e1->showPopup();
        testing::settle();
        QCOMPARE(s.text("E5"), QString());
        e1->hidePopup();
        testing::settle();
        QCOMPARE(s.text("E5"), QString());
        QCOMPARE(s.text("E1"), QString("000001"));
        s.focus("E2");
        QCOMPARE(s.text("E5"), QString("ARMAÇÃO"));
    }

    // A readjustment while the product is on screen: Grava asks, No keeps the new price and the
    // screen as typed; closing the readjustment screen loads the product again.
    void readjustedMeanwhileAsksBeforeWritingOver()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        QVERIFY(saveProduct(product("000001", "LENTE", {{"E22", "100,00"}, {"E7", "RAY"}})).ok);
        Screen s;
        s.type("E1", "000001");
        s.focus("E2");
        QCOMPARE(s.text("E22"), QString("100,00"));
        // Changes the stored price behind the open screen: 10% on 100,00 makes 110,00, while the
        // screen still shows the old figure. Saving now without a question would undo the
        // readjustment.
        QVERIFY(readjust(ReadjustBy::Brand, "RAY", ReadjustWhat::SalePrice, Money::fromReais(10), Money()).result.ok);
        s.type("E24", "VITRINE");
        prompter->answer(ui::Answer::No);
        s.click("Command27");
        QCOMPARE(prompter->messages(), QStringList{kChangedMeanwhile});
        QCOMPARE(loadProduct("000001")->value("E22"), QString("110,00"));
        // The refused save must be all or nothing: neither the old price nor the harmless new E24
        // is written, though both stay on screen.
        QCOMPARE(loadProduct("000001")->value("E24"), QString());
        QCOMPARE(s.text("E24"), QString("VITRINE"));

        // The readjustment screen, closed at once, reloads the product.
        ui::registerScreen("reajuste", [](QWidget* parent) { return new reajuste(parent); });
        // The click on Command37 does not return until the modal screen closes, so its closing is
        // queued beforehand. The timer fires inside the dialog's own event loop, when it is the
        // active modal widget.
        QTimer::singleShot(0, [] {
            if (auto* r = qobject_cast<reajuste*>(QApplication::activeModalWidget())) r->close();
        });
        s.click("Command37");
        QCOMPARE(s.text("E22"), QString("110,00"));
        // The reload replaces everything on screen, including the unsaved "VITRINE". It also takes
        // the new price as the starting point, so the next save no longer finds a conflict and
        // asks nothing.
        QCOMPARE(s.text("E24"), QString());
        prompter->clear();
        s.click("Command27");
        QCOMPARE(prompter->messages(), QStringList{"Operação realizada com sucesso."});
    }

    // A margin typed "0" and saved comes back "0": a new price typed later leaves it at no margin
    // instead of deriving one over the cost, as the untouched "0,00" of a new product does.
    void zeroMarginComesBackAsTyped()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        // Cost and price are equal and the margin is a plain "0", not "0,00". The screen tells the
        // two apart by their text, so loading must bring the stored text back unformatted.
        QVERIFY(saveProduct(product("000001", "LENTE", {{"E8", "10,00"}, {"E19", "10,00"}, {"E20", "0"}, {"E21", "0"},
                                                        {"E22", "10,00"}})).ok);
        Screen s;
        s.type("E1", "000001");
        s.focus("E2");
        QCOMPARE(s.text("e20"), QString("0"));
        s.focus("E22");
        // A price of 15 over a cost of 10,00 would give a margin of 50 if one were derived. The
        // typed zero must win, so e20 and e21 both stay at nothing.
        testing::typeText(s.field("E22"), "15");
        s.focus("E2");
        QCOMPARE(s.text("e20"), QString("0"));
        QCOMPARE(s.text("e21"), QString("0,00"));
    }

    // The product read again after the readjustment while another station holds the file: the
    // failure is said, and the screen keeps what it showed.
    void reloadAfterReadjustmentSaysAFailedRead()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        QVERIFY(saveProduct(product("000001", "LENTE", {{"E22", "100,00"}})).ok);
        Screen s;
        s.type("E1", "000001");
        s.focus("E2");
        QCOMPARE(s.text("E22"), QString("100,00"));
        ui::registerScreen("reajuste", [](QWidget* parent) { return new reajuste(parent); });
        // Declared outside the timer's function so that the lock outlives it. It has to last
        // through the closing of the dialog and the reload that follows, both inside the click
        // below.
        std::unique_ptr<testing::FileLock> held;
        QTimer::singleShot(0, [&held] {
            // The file is locked only once the readjustment screen is up, so the product's first
            // load and the opening have already worked. Only the reads made on closing and
            // afterwards fail.
            held = std::make_unique<testing::FileLock>("Esto.Mdb");
            if (auto* r = qobject_cast<reajuste*>(QApplication::activeModalWidget())) r->close();
        });
        s.click("Command37");
        // Makes sure the timer ran and the lock was obtained; without that the reads would succeed
        // and the later checks would mean nothing.
        QVERIFY(held && held->ok());
        held.reset();
        // The readjustment screen says its own failed read (of an unfinished job), the reload its own.
        QCOMPARE(prompter->messages(), QStringList(2, QString::fromUtf8("Operação não realizada.")));
        QCOMPARE(s.text("E22"), QString("100,00"));
        QCOMPARE(s.text("E5"), QString("LENTE"));
    }

    // Kept unchanged, a proposal another station took meanwhile is saved under the next code.
    void proposalTakenMeanwhileMovesOn()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        QVERIFY(setCodeMode(kAutomaticCode).ok);
        Screen s;
        // With automatic codes the screen proposes a code as it opens, and reading it here shows
        // that it is only a proposal: nothing is reserved, so another station can still store
        // under it.
        QCOMPARE(s.text("E1"), QString("000001"));
        QVERIFY(saveProduct(product("000001", "DA OUTRA ESTAÇÃO")).ok);
        s.type("E5", "MINHA");
        s.click("Command27");
        QCOMPARE(prompter->messages(), QStringList{"Operação realizada com sucesso."});
        // The save settles on a free code at the moment of writing and shows it in E1, so the user
        // learns which code the product really got. No question is asked, because the user never
        // chose 000001.
        QCOMPARE(s.text("E1"), QString("000002"));
        QCOMPARE(loadProduct("000001")->value("E5"), QString("DA OUTRA ESTAÇÃO"));
        QCOMPARE(loadProduct("000002")->value("E5"), QString("MINHA"));
        // A typed code of a product not loaded: asked, and No writes nothing.
        s.click("Command26");
        s.type("E5", "OUTRA");
        // The text is set without moving the focus, so no lookup loads 000001. The save therefore
        // meets a code that differs from the proposal and belongs to a product the user has not
        // seen.
        s.w.findChild<QComboBox*>("E1")->setEditText("000001");
        prompter->clear();
        prompter->answer(ui::Answer::No);
        s.click("Command27");
        QCOMPARE(prompter->messages(), QStringList{"Já existe um produto com o código 000001. Deseja substituí-lo?"});
        QCOMPARE(loadProduct("000001")->value("E5"), QString("DA OUTRA ESTAÇÃO"));
    }

    void saveRefusedWithoutDescription()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        Screen s;
        s.type("E1", "000001");
        s.click("Command27");
        QCOMPARE(prompter->last(), QString("O campo [Descrição do Produto], não pode ficar em branco."));
        QCOMPARE(productCount(), 0);
        // Nothing has been loaded, so the code in the box is not enough to delete by; the screen
        // asks for a lookup first and puts no yes-or-no question.
        s.click("Command25");
        QCOMPARE(prompter->last(), QString("Realize a consulta, para depois apagar."));
    }

    void saveKeepsStockMovedMeanwhile()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        QVERIFY(saveProduct(product("000001", "LENTE", {{"E30", "5"}})).ok);
        Screen s;
        s.type("E1", "000001");
        testing::pressEnter(s.field("E1"));       // Enter moves on and loads the product
        QCOMPARE(QApplication::focusWidget(), s.field("E2"));
        QCOMPARE(s.text("E5"), QString("LENTE"));
        QCOMPARE(s.text("E30"), QString("5"));
        {
            // Stands in for a sale at another station. The change is committed before the screen
            // saves, so the screen holds 5 while the store holds 3.
            db::Transaction tx(kProductFile);
            QVERIFY(tx.exec("UPDATE ESTO SET E30 = 3 WHERE CODIGO = '000001'"));
            QVERIFY(tx.commit().ok);
        }
        s.type("E24", "VITRINE");
        s.click("Command27");
        QCOMPARE(prompter->last(), QString("Operação realizada com sucesso."));
        // The user did not touch E30, so the save leaves the stored 3 alone and writes only what
        // was edited. Writing back the 5 on screen would bring sold goods back into stock.
        QCOMPARE(loadProduct("000001")->value("E30"), QString("3"));
        QCOMPARE(loadProduct("000001")->value("E24"), QString("VITRINE"));
        QCOMPARE(s.text("E30"), QString("3"));
    }

    void automaticCodeAndNavigation()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        QVERIFY(setCodeMode(kAutomaticCode).ok);
        QVERIFY(saveProduct(product("000123", "B")).ok);
        // Saved after the higher code, so the navigation must follow code order and not the order
        // of saving. Its photo file does not exist, and stepping onto this product has to work all
        // the same.
        QVERIFY(saveProduct(product("000100", "A", {{"E29", "falta.bmp"}})).ok);
        Screen s;
        // The proposal is the highest stored code plus one, 123 + 1, with the gap above 000100
        // left alone; tn shows the number of products, padded to five digits.
        QCOMPARE(s.text("E1"), QString("000124"));
        QCOMPARE(s.text("tn"), QString("00002"));
        s.click("Command11");            // a code that does not exist: the first product
        QCOMPARE(s.text("E1"), QString("000100"));
        s.click("Command11");
        QCOMPARE(s.text("E1"), QString("000123"));
        s.click("Command11");            // at the last: unchanged
        QCOMPARE(s.text("E1"), QString("000123"));
        QCOMPARE(s.text("E5"), QString("B"));
        s.click("Command10");
        QCOMPARE(s.text("E5"), QString("A"));
        s.click("Command10");            // at the first: unchanged
        QCOMPARE(s.text("E1"), QString("000100"));
        // Starts a new product: the proposal comes back, and the amount and stock boxes return to
        // their starting values instead of keeping those of the product just shown.
        s.click("Command26");
        QCOMPARE(s.text("E1"), QString("000124"));
        QCOMPARE(s.text("E8"), QString("0,00"));
        QCOMPARE(s.text("E30"), QString("0"));
    }

    void photoIsCopiedAndShown()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        QVERIFY(saveProduct(product("000001", "SEM FOTO")).ok);
        QTemporaryDir dir;
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString source = dir.filePath("armacao.png");
        QVERIFY(img.save(source));
        Screen s;
        // The prompter hands this path back in place of the file the user would pick. The source
        // lies outside the program folder, so the picture has to be copied to be found later.
        prompter->answerText(source);
        s.click("Command5");
        // Only the bare file name is kept; the directory comes from photoPath() whenever the
        // picture is shown.
        QCOMPARE(s.text("E29"), QString("armacao.png"));
        QVERIFY(QFile::exists(photoPath("armacao.png")));
        auto* picture = s.w.findChild<QLabel*>("IMG1");
        QVERIFY(!picture->pixmap().isNull());
        s.type("E1", "000001");
        s.focus("E2");
        QCOMPARE(s.text("E29"), QString());
        // Loading a product without a photo has to clear the picture, or the previous one would
        // seem to belong to it.
        QVERIFY(picture->pixmap().isNull());
    }

    void quotationPostedAndRemoved()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        QVERIFY(saveProduct(product("000001", "LENTE")).ok);
        Screen s;
        s.type("E1", "000001");
        s.focus("E2");
        s.click("Command14");            // no supplier: nothing
        QCOMPARE(loadQuotations("000001").size(), 0);
        {
            db::Transaction tx(registries::kSupplierFile);
            QVERIFY(tx.exec("INSERT INTO CLI (A1, A2, A5) VALUES ('000001', 'LENTES SUL', '3333-4444')"));
            QVERIFY(tx.commit().ok);
        }
        // The registered name is in capitals and is typed here in mixed case, so the match must
        // not depend on case. The phone arrives when P5 is left.
        s.type("P5", "Lentes Sul");      // a registered supplier brings its phone
        s.focus("P7");
        QCOMPARE(s.text("P6"), QString("3333-4444"));
        s.type("P6", "9999-0000");
        s.type("P5", "LABORATÓRIO");     // one not registered leaves the phone typed
        s.focus("P7");
        QCOMPARE(s.text("P6"), QString("9999-0000"));
        s.type("P8", "0,5");
        prompter->answer(ui::Answer::Yes);
        s.click("Command14");
        auto* grid = s.w.findChild<QTableWidget*>("Grid1");
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 4)->text(), QString("0,50"));
        QCOMPARE(grid->item(0, 7)->text(), QString("0000001"));
        // After posting, the price box is reset for the next quotation, while the grid and the
        // store each hold the new one.
        QCOMPARE(s.text("P8"), QString("0,00"));
        QCOMPARE(loadQuotations("000001").size(), 1);
        // The signal is emitted directly in place of a real double click on the first row. The
        // quotation has to go from the store as well as the grid, or it would reappear at the next
        // load.
        emit grid->cellDoubleClicked(0, 0);
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(loadQuotations("000001").size(), 0);
    }

    void listingTotals()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        QVERIFY(saveProduct(product("1", "A", {{"E30", "2,5"}, {"E19", "10"}, {"E22", "14,90"}})).ok);
        QVERIFY(saveProduct(product("2", "B", {{"E30", "0"}, {"E25", "0"}})).ok);
        Screen s;
        s.click("Command36");
        QCOMPARE(s.w.findChild<QTableView*>("Grid13")->model()->rowCount(), 2);
        // Only the first product has stock: 2,5 units, worth 2,5 x 10 = 25,00 at cost and 2,5 x
        // 14,90 = 37,25 at the sale price. The second adds zero to each total.
        QCOMPARE(s.text("tn1"), QString("2,5"));
        QCOMPARE(s.text("tn2"), QString("25,00"));
        QCOMPARE(s.text("tn3"), QString("37,25"));
        s.click("Command32");            // no group chosen: unchanged
        QCOMPARE(s.text("tn1"), QString("2,5"));
        s.click("Command35");
        QCOMPARE(s.w.findChild<QTableView*>("Grid13")->model()->rowCount(), 1);
        // The totals follow the rows listed: the one product left has no stock, so the 2,5 of the
        // earlier listing must not linger.
        QCOMPARE(s.text("tn1"), QString("0"));
    }

    // Apaga acts on the product on screen: a code typed after it loads its own product first
    // (and the question names it), or nothing is deleted.
    void deleteActsOnLoadedProduct_data()
    {
        // Column names and types must match the QFETCH calls in the test below, which runs once
        // for each row. The four rows pair both ways of giving the command with a stored and an
        // unknown code.
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<QString>("typed");
        QTest::newRow("menu, other product") << true << "000002";
        QTest::newRow("button, other product") << false << "000002";
        QTest::newRow("menu, unknown code") << true << "000009";
        QTest::newRow("button, unknown code") << false << "000009";
    }
    void deleteActsOnLoadedProduct()
    {
        QFETCH(bool, fromMenu);
        QFETCH(QString, typed);
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        QVERIFY(saveProduct(product("000001", "LENTE")).ok);
        QVERIFY(saveProduct(product("000002", "ARMAÇÃO")).ok);
        Screen s;
        s.type("E1", "000001");
        s.focus("E2");
        QCOMPARE(s.text("E5"), QString("LENTE"));
        s.type("E1", typed);   // the focus stays in E1
        // An answer is queued only where a question is expected; with the unknown code the command
        // must stop before asking anything.
        if (typed == "000002") prompter->answer(ui::Answer::No);
        runCommand(&s.w, "Command25", "Apaga ", fromMenu);
        if (typed == "000002") {
            // The question has to name 000002, the code now in the box, and not LENTE, which was
            // on screen when the command was given. Otherwise the user could confirm the wrong
            // deletion.
            QCOMPARE(prompter->messages(), QStringList{QStringLiteral("Deseja realmente apagar este produto (000002 - ARMAÇÃO)?")});
            QCOMPARE(s.text("E5"), QStringLiteral("ARMAÇÃO"));
        } else {
            QCOMPARE(prompter->messages(), QStringList{"Realize a consulta, para depois apagar."});
        }
        QCOMPARE(productCount(), 2);
    }

    // Stock typed over a stock a sale moved meanwhile: the question shows the figures; No writes
    // nothing, Yes stores the typed stock.
    void typedStockOverSaleAsks()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        QVERIFY(saveProduct(product("000001", "LENTE", {{"E30", "10"}})).ok);
        Screen s;
        s.type("E1", "000001");
        s.focus("E2");
        QCOMPARE(s.text("E30"), QString("10"));
        {
            db::Transaction tx(kProductFile);
            // Lowers the stock relative to its stored value, as a sale would: loaded 10, stored 9,
            // and the user is about to type 12. The question quotes the three figures in that
            // order.
            QVERIFY(tx.exec("UPDATE ESTO SET E30 = E30 - 1 WHERE CODIGO = '000001'"));
            QVERIFY(tx.commit().ok);
        }
        s.type("E30", "12");
        prompter->answer(ui::Answer::No);
        s.click("Command27");
        QCOMPARE(prompter->messages(), QStringList{stockMovedQuestion("10", "9", "12")});
        QCOMPARE(loadProduct("000001")->value("E30"), QString("9"));
        prompter->clear();
        prompter->answer(ui::Answer::Yes);
        // The second click needs no retyping, because the refused save left the 12 on screen.
        s.click("Command27");
        QCOMPARE(prompter->last(), QString("Operação realizada com sucesso."));
        QCOMPARE(loadProduct("000001")->value("E30"), QString("12"));
    }

    // Deleted at another station while open: said, and not stored again.
    void deletedMeanwhileIsNotStoredAgain()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        QVERIFY(saveProduct(product("000001", "LENTE")).ok);
        Screen s;
        s.type("E1", "000001");
        s.focus("E2");
        QVERIFY(deleteProduct("000001").ok);
        s.type("E24", "VITRINE");
        s.click("Command27");
        QCOMPARE(prompter->messages(), QStringList{kDeletedMeanwhile});
        // A save that wrote the screen's fields regardless would bring the deleted product back,
        // so the count has to stay at zero.
        QCOMPARE(productCount(), 0);
        prompter->clear();
        prompter->answer(ui::Answer::Yes);
        // The deletion runs into the same case: even after a Yes, it reports that the product is
        // already gone and does not claim success.
        s.click("Command25");
        QCOMPARE(prompter->last(), kDeletedMeanwhile);
    }

    // Text pasted into an amount box that does not read as a number refuses the save.
    void amountThatDoesNotReadIsRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        QTest::newRow("E8") << "E8" << "VLR. CUSTO INICIAL";
        QTest::newRow("E22") << "E22" << "VLR. VENDA - 1";
        QTest::newRow("E11") << "E11" << "FRETE";
        QTest::newRow("E30") << "E30" << "ESTOQUE ATUAL";
    }
    void amountThatDoesNotReadIsRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, caption);
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        Screen s;
        s.type("E1", "000001");
        s.type("E5", "LENTE");
        s.focus(box);
        auto* le = s.w.findChild<QLineEdit*>(box);
        le->selectAll();
        // The space inside the number is what makes it unreadable. The old text is selected first,
        // so the insertion replaces it and the box holds just this value.
        le->insert("1 250,00");   // a paste passes no key filter
        s.click("Command27");
        QCOMPARE(prompter->messages(), QStringList{QStringLiteral("Valor inválido: %1.").arg(caption)});
        QCOMPARE(productCount(), 0);
        // The focus lands in the offending box, so the user is taken to the value the message
        // names. The rows cover an amount, a price, a percentage and the stock.
        QCOMPARE(QApplication::focusWidget(), s.field(box));
    }

    // A quotation history that cannot be read is said, not shown as "no quotations".
    void unreadableQuotationsAreSaid()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        QVERIFY(saveProduct(product("000001", "LENTE")).ok);
        // A short wait makes the locked read give up after a tenth of a second. The longer wait is
        // set again once the lock is gone, since the setting is not tied to this screen.
        db::setBusyTimeout(100);
        Screen s;
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-station");
            other.setDatabaseName(datafolder::dbPath(kQuoteFile));
            QVERIFY(other.open());
            QSqlQuery lock(other);
            // An exclusive SQLite transaction on a second connection plays the other station and
            // keeps the quotation file from being read, while the product file stays free, so the
            // product itself still loads.
            QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
            s.type("E1", "000001");
            s.focus("E2");
            QVERIFY(lock.exec("ROLLBACK"));
            other.close();
        }
        // Qt requires every query and handle on a connection to be gone before it is removed,
        // which is why they live in the inner block.
        QSqlDatabase::removeDatabase("other-station");
        db::setBusyTimeout(5000);
        QCOMPARE(prompter->messages().size(), 1);
        QVERIFY2(prompter->last().startsWith("Operação não realizada."), qPrintable(prompter->last()));
    }

    // The code mode that could not be read when the screen opened is said, and "<" does not store
    // the empty list over it; a mode picked from the list afterwards is stored.
    void unreadCodeModeIsNotStoredOver()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        QVERIFY(setCodeMode(kAutomaticCode).ok);
        // Held by pointer so that the screen can be built while the lock is in place and still be
        // there after the block has released it.
        std::unique_ptr<Screen> s;
        {
            testing::FileLock lock(QStringLiteral("tr.Mdb"));
            QVERIFY(lock.ok());
            s = std::make_unique<Screen>();
        }
        QVERIFY2(!prompter->messages().filter(QString::fromUtf8(db::kNotDone)).isEmpty(),
                 qPrintable(prompter->messages().join(" | ")));
        QCOMPARE(s->text("tr"), QString());
        // The file is readable again by now, but the list is still empty from the failed read.
        // Storing that blank would wipe out the automatic mode, so the button must refuse.
        s->click("Command1");
        QCOMPARE(prompter->last(), ui::kNotRead);
        QCOMPARE(codeMode(), kAutomaticCode);
        auto* mode = qobject_cast<QComboBox*>(s->field("tr"));
        mode->setCurrentIndex(mode->findText(QStringLiteral("SEM CÓDIGO")));
        // Setting the index in code does not emit textActivated, which Qt keeps for choices made
        // by the user, so the signal is sent by hand to count as a real pick.
        emit mode->textActivated(mode->currentText());
        s->click("Command1");
        QCOMPARE(codeMode(), QStringLiteral("SEM CÓDIGO"));
    }

    void readjustScreen()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompter;
        QVERIFY(saveProduct(product("1", "A", {{"E7", "RAY"}, {"E22", "100,00"}})).ok);
        QVERIFY(saveProduct(product("2", "B", {{"E7", "OAK"}, {"E22", "100,00"}})).ok);
        reajuste r;
        r.show();
        r.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&r));
        auto* brand = r.findChild<QComboBox*>("E7");
        brand->setEditText("RAY");
        auto* raise = r.findChild<QLineEdit*>("E15");
        raise->setText("10");
        // Raise and discount exclude each other, so entering one puts the other back to "0". The
        // raise is then set again after the focus has moved, when nothing resets it any more.
        r.findChild<QLineEdit*>("E30")->setFocus();    // entering the discount resets the readjustment
        testing::settle();
        QCOMPARE(raise->text(), QString("0"));
        raise->setText("10");
        r.findChild<QLineEdit*>("E30")->setText("0");
        prompter->clear();
        r.findChild<QPushButton*>("Command1")->click();
        QCOMPARE(prompter->messages(), QStringList{"Operação realizada."});
        // 10% on 100,00 gives 110,00 for the chosen brand only; the second product has the same
        // price and another brand, so it shows that the filter was applied.
        QCOMPARE(loadProduct("1")->value("E22"), QString("110,00"));
        QCOMPARE(loadProduct("2")->value("E22"), QString("100,00"));

        prompter->clear();
        // Deleting everything takes two confirmations, answered in the order queued. A Yes
        // followed by a No must leave both products in place; only two in a row empty the store.
        prompter->answer(ui::Answer::Yes);
        prompter->answer(ui::Answer::No);
        r.deleteAll();
        QCOMPARE(productCount(), 2);
        prompter->answer(ui::Answer::Yes);
        prompter->answer(ui::Answer::Yes);
        r.deleteAll();
        QCOMPARE(productCount(), 0);
        QCOMPARE(prompter->last(), QString("Operação realizada o software será fechado."));
    }
};

QTEST_MAIN(TestEstoque)
#include "test_estoque.moc"
