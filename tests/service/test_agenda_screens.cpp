// The agenda's screens as a user works them: the entry form with its lists, the holidays, the
// search with its print, the automatic scheduling.
#include "service/ui/agenda.h"

#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/report/report.h"
#include "common/ui/screens.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using namespace service;

namespace {
const QString kSuccess = "Operação realizada com sucesso.";

// Seeds an entry through saveEntry, past the screen, and returns the key the save gave it. Keys
// follow the order of the calls: in a fresh folder the first is "0000001", which later checks on
// codes count on.
QString add(const QDate& d, const QString& hour, const QString& event, const QString& group = "VISITA")
{
    AgendaEntry e;
    e.date = d;
    e.hour = hour;
    e.group = group;
    e.position = kNewPosition;
    e.event = event;
    return saveEntry(e, nullptr, false).key;
}

// Reads the row from the file rather than from the screen, so a check sees what was really saved.
// A failed query and a missing row both come back as an empty map.
QVariantMap stored(const QString& code)
{
    const auto rows = db::selectRows(kAgendaFile, "SELECT * FROM AGENDA WHERE CODIGO = ?", {code});
    return rows && !rows->isEmpty() ? rows->first() : QVariantMap();
}

int count() { return db::selectText(kAgendaFile, "SELECT COUNT(*) FROM AGENDA").toInt(); }

// Goes through the model and not the painted cells, so rows scrolled out of view count too. In
// Grid1 of the entry form, column 2 holds the event and column 3 the code.
QStringList column(QWidget* screen, const char* name, int c)
{
    auto* v = testing::child<QTableView>(screen, name);
    QStringList out;
    for (int r = 0; r < v->model()->rowCount(); ++r) out << v->model()->index(r, c).data().toString();
    return out;
}

// The look-ahead grids carry their title in the first header cell; it is trimmed so that padding
// around it does not matter to a comparison.
QString title(QWidget* screen, const char* grid)
{
    return testing::child<QTableWidget>(screen, grid)->horizontalHeaderItem(0)->text().trimmed();
}

// Builds the day label the screen is expected to show: 11 March gives "11/03-" followed by the
// weekday's name.
QString ddmm(const QDate& d) { return d.toString("dd/MM") + "-" + weekdayName(d); }

void doubleClick(QAbstractItemView* v, int row)
{
    // visualRect answers in viewport coordinates, which is why both clicks go to the viewport and
    // not to the view itself. The row has to be in sight for the click to land on it.
    const QRect r = v->visualRect(v->model()->index(row, 0));
    // A view takes a double click on the row it was pressed on, as a real one begins.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r.center());
    testing::settle();
}

} // namespace

// Each test works on its own program folder, so codes start again at "0000001" and no entry leaks
// from one test to the next. A test seeds rows, opens a screen, acts on its named fields and
// buttons, then compares the screen, the recorded messages and the stored rows. Answers to
// questions are queued before the click that asks them, because the question comes up while the
// click is still being handled.
class TestAgendaScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> m_folder;
private slots:
    // Qt runs this before each test and before each data row; if the check fails here, the test
    // itself is not run.
    void init()
    {
        m_folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(m_folder->ok(), qPrintable(m_folder->error()));
    }
    void cleanup()
    {
        // The databases are closed while their folder still exists; with the order reversed, the
        // folder would go away under open files.
        db::closeAll();
        m_folder.reset();
    }

    // An empty agenda: counts and titles of zero; the first entry saved gets "0000001", dated today.
    void firstEntry()
    {
        // Declared before the screen and so destroyed after it: a message shown while the screen
        // closes still finds the prompter.
        testing::PrompterScope p;
        auto s = testing::open<AGENDA>();
        QCOMPARE(testing::textOf(s.get(), "NR"), QString("0"));
        const QDate today = QDate::currentDate();
        QCOMPARE(title(s.get(), "Grid2"), ddmm(today.addDays(1)) + " - Total - 000");
        // Grid4 covers the third to the thirtieth day ahead, both named in its title, and the
        // total is padded to three digits.
        QCOMPARE(title(s.get(), "Grid4"), ddmm(today.addDays(3)) + " a " + ddmm(today.addDays(30)) + " - Total - 000");
        testing::click(s.get(), "Grava");
        QCOMPARE(p->last(), QString("Evento não localizado."));
        // The refused save must leave no row behind, so the code is still free and the next save
        // takes "0000001".
        QCOMPARE(count(), 0);
        testing::fill(s.get(), "A2", "09:15");
        testing::fill(s.get(), "A5", "Consulta");
        testing::fill(s.get(), "ob", "Trazer a receita");
        testing::click(s.get(), "Grava");
        QCOMPARE(p->last(), kSuccess);
        const QVariantMap r = stored("0000001");
        QCOMPARE(r["A1"].toString(), today.toString(Qt::ISODate));
        QCOMPARE(r["A2"].toString(), QString("09:15"));
        // Neither the date nor the position was typed: today and "ABERTA" are what a new entry
        // carries by itself.
        QCOMPARE(r["A4"].toString(), QString("ABERTA"));
        QCOMPARE(r["OB"].toString(), QString("Trazer a receita"));
        QCOMPARE(column(s.get(), "Grid1", 3), QStringList{"0000001"});
        // The form is empty again after a save. With the code still in CODIGO, the next "Grava"
        // would rewrite this entry instead of adding one.
        QCOMPARE(testing::textOf(s.get(), "CODIGO"), QString());
        QCOMPARE(testing::textOf(s.get(), "A5"), QString());
    }

    void dateFallsBackToToday_data()
    {
        QTest::addColumn<QString>("typed");
        // Dates are typed as eight digits without separators. This one has the right length but
        // names 31 February, so it fails as a date and not as a format.
        QTest::newRow("31/02") << "31022027";
        QTest::newRow("empty") << "";
    }
    void dateFallsBackToToday()
    {
        QFETCH(QString, typed);
        testing::PrompterScope p;
        auto s = testing::open<AGENDA>();
        testing::fill(s.get(), "a1", typed);
        QCOMPARE(testing::textOf(s.get(), "a1"), dates::today());
    }

    // A holiday is named on leaving its date, and an entry can still be saved on it.
    void holidayNamed()
    {
        QString error;
        // The holiday is keyed by day and month without a year, so "0105" matches 1 May 2027 typed
        // below.
        QVERIFY(addHoliday({"0105", "Dia do Trabalho"}, &error));
        testing::PrompterScope p;
        auto s = testing::open<AGENDA>();
        testing::fill(s.get(), "a1", "01052027");
        QCOMPARE(p->last(), QString("Dia do Trabalho"));
        testing::fill(s.get(), "A5", "Entrega");
        testing::click(s.get(), "Grava");
        QCOMPARE(p->last(), kSuccess);
        QCOMPARE(stored("0000001")["A1"].toString(), QString("2027-05-01"));
    }

    // Steps move the day listed; a1 keeps its date and the save stores it.
    void dayStepping()
    {
        // This entry takes "0000001", so the one saved from the screen further down is "0000002".
        add(QDate(2027, 3, 11), "10:00", "do dia seguinte");
        testing::PrompterScope p;
        auto s = testing::open<AGENDA>();
        testing::fill(s.get(), "a1", "10032027");
        // Two steps forward and one back from 10 March: 11, 12, then 11 again. The list ends one
        // day after a1, which lets the checks tell the two dates apart.
        testing::click(s.get(), "AvancaDia");
        testing::click(s.get(), "AvancaDia");
        testing::click(s.get(), "VoltaDia");
        QCOMPARE(testing::textOf(s.get(), "CT"), ddmm(QDate(2027, 3, 11)));
        QCOMPARE(column(s.get(), "Grid1", 2), QStringList{"do dia seguinte"});
        QCOMPARE(testing::textOf(s.get(), "a1"), QString("10/03/2027"));
        testing::fill(s.get(), "A5", "Retorno");
        testing::click(s.get(), "Grava");
        QCOMPARE(stored("0000002")["A1"].toString(), QString("2027-03-10"));
        // Saving another day's entry leaves the list as it was.
        QCOMPARE(column(s.get(), "Grid1", 2), QStringList{"do dia seguinte"});
    }

    // "HOJE" fills the look-ahead lists from the date in a1, each title naming its days.
    void todayFromTheTypedDate()
    {
        // Counted from 10 March, the 11th belongs to the next-day list, while the 20th falls in
        // the range of Grid4, 13 March to 9 April.
        add(QDate(2027, 3, 11), "10:00", "amanhã");
        add(QDate(2027, 3, 20), "08:00", "adiante");
        testing::PrompterScope p;
        auto s = testing::open<AGENDA>();
        testing::fill(s.get(), "a1", "10032027");
        testing::click(s.get(), "HOJE");
        QCOMPARE(title(s.get(), "Grid2"), ddmm(QDate(2027, 3, 11)) + " - Total - 001");
        // A list of one day shows the hour in its lines; the list of many days shows the date in
        // that place.
        QCOMPARE(testing::child<QTableWidget>(s.get(), "Grid2")->item(0, 0)->text(), QString("=> 10:00 - amanhã"));
        QCOMPARE(testing::child<QTableWidget>(s.get(), "Grid4")->item(0, 0)->text(), QString("=> 20/03/2027 - adiante"));
    }

    // Load by double click, edit, delete; "Apaga" with nothing loaded deletes nothing.
    // Saved for another day, the entry shows in that day's list at once, as a user who typed
    // that date and looked at its list expects; after "> VER TODOS" the whole book is read again.
    void savedEntryShowsInTheListedDay()
    {
        testing::PrompterScope p;
        auto s = testing::open<AGENDA>();
        // Forty days ahead lies beyond the thirty days of the look-ahead lists, so the entry can
        // only be found in the list of its own day.
        const QDate later = QDate::currentDate().addDays(40);
        testing::fill(s.get(), "a1", later.toString("ddMMyyyy"));
        QVERIFY(column(s.get(), "Grid1", 2).isEmpty());
        testing::fill(s.get(), "A5", "Entrega");
        testing::click(s.get(), "Grava");
        QCOMPARE(p->last(), kSuccess);
        // The listed day was not stepped away from a1 here, unlike in dayStepping, so after the
        // save the list stands on the entry's day.
        QCOMPARE(s->listedDay(), later);
        QCOMPARE(column(s.get(), "Grid1", 2), QStringList{"Entrega"});
        testing::click(s.get(), "VerTodos");
        testing::fill(s.get(), "a1", later.addDays(1).toString("ddMMyyyy"));
        // Clicked again once the date is typed, so that the whole book is on show when the save
        // comes. The two rows expected then belong to two different days.
        testing::click(s.get(), "VerTodos");
        testing::fill(s.get(), "A5", "Retorno");
        testing::click(s.get(), "Grava");
        QCOMPARE(column(s.get(), "Grid1", 2).size(), 2);
    }

    // Follows one entry from the list into the form, through an edit and out of the file. The
    // count shows that an edit rewrites the row and that a delete takes only the loaded one.
    void loadEditDelete()
    {
        const QDate today = QDate::currentDate();
        add(today, "08:00", "primeiro");
        const QString code = add(today, "09:00", "segundo");
        testing::PrompterScope p;
        auto s = testing::open<AGENDA>();
        testing::fill(s.get(), "A5", "nada carregado");
        // The question is asked even with no code loaded. Answering yes then clears the form, and
        // both rows stay.
        p->answer(ui::Answer::Yes);
        testing::click(s.get(), "Apaga");
        QCOMPARE(p->last(), QString("Deseja realmente apagar este agendamento?"));
        QCOMPARE(count(), 2);
        QCOMPARE(testing::textOf(s.get(), "A5"), QString());

        // Row 1 is the 09:00 entry, since the day is listed by hour.
        doubleClick(testing::child<QTableView>(s.get(), "Grid1"), 1);
        QCOMPARE(testing::textOf(s.get(), "CODIGO"), code);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("A4"));
        testing::fill(s.get(), "A4", "FEITO");
        testing::click(s.get(), "Grava");
        QCOMPARE(stored(code)["A4"].toString(), QString("FEITO"));
        QCOMPARE(count(), 2);

        // The save emptied the form, so the entry has to be loaded again before "Apaga" has
        // something to delete. Its hour did not change, so it is still in row 1.
        doubleClick(testing::child<QTableView>(s.get(), "Grid1"), 1);
        p->answer(ui::Answer::Yes);
        testing::click(s.get(), "Apaga");
        QVERIFY(stored(code).isEmpty());
        QCOMPARE(count(), 1);
    }

    // Code order; previous on the first and next on the last change nothing, nor with nothing loaded.
    void navigation()
    {
        // All three share date and hour, so only the code can put them in order.
        for (const QString& e : {"um", "dois", "três"}) add(QDate(2027, 1, 1), "10:00", e);
        testing::PrompterScope p;
        auto s = testing::open<AGENDA>();
        testing::click(s.get(), "Anterior");
        QCOMPARE(testing::textOf(s.get(), "CODIGO"), QString());
        testing::click(s.get(), "Primeiro");
        testing::click(s.get(), "Anterior");
        QCOMPARE(testing::textOf(s.get(), "A5"), QString("um"));
        testing::click(s.get(), "Proximo");
        QCOMPARE(testing::textOf(s.get(), "A5"), QString("dois"));
        testing::click(s.get(), "Ultimo");
        testing::click(s.get(), "Proximo");
        QCOMPARE(testing::textOf(s.get(), "CODIGO"), QString("0000003"));
        // Moving to an entry also brings its date into a1, replacing the one the form opened with.
        QCOMPARE(testing::textOf(s.get(), "a1"), QString("01/01/2027"));
        testing::click(s.get(), "VerTodos");
        QCOMPARE(column(s.get(), "Grid1", 3), QStringList({"0000001", "0000002", "0000003"}));
    }

    // The list editor with the list's own title and prompt: a new value is added silently, an
    // existing one is offered for deletion.
    void listEditor()
    {
        testing::PrompterScope p;
        auto s = testing::open<AGENDA>();
        p->answerText("EM ANDAMENTO");
        testing::click(s.get(), "CadPosicoes");
        // A single prompt means the value was added without a confirmation or a success message.
        QCOMPARE(p->shown.size(), 1);
        QCOMPARE(p->shown[0].title, QString("Cadastro de Posições"));
        QCOMPARE(p->shown[0].text, QString("Digite a nova posição e clique no botão OK "));
        QVERIFY(testing::child<QComboBox>(s.get(), "A4")->findText("EM ANDAMENTO") >= 0);
        p->answerText("EM ANDAMENTO");
        p->answer(ui::Answer::Yes);
        testing::click(s.get(), "CadPosicoes");
        // Messages are numbered from the start of the test: 0 and 1 are the two text prompts, 2 is
        // the question about deleting.
        QCOMPARE(p->shown[2].text, QString("Confirma exclusão: EM ANDAMENTO?"));
        QCOMPARE(p->shown[2].title, QString("Cadastro de Posições"));
        QCOMPARE(p->last(), kSuccess);
        QCOMPARE(testing::child<QComboBox>(s.get(), "A4")->findText("EM ANDAMENTO"), -1);
    }

    // The calendar asks under its title and fills a1; the group list drops down when Enter
    // reaches it, and one Enter in the open list takes the item and moves on.
    void calendarAndGroupList()
    {
        testing::PrompterScope p;
        {
            // The block ends the transaction before the screen opens, so the group is already
            // stored when the screen fills its list.
            db::Transaction tx(kGroupsFile);
            QVERIFY(tx.exec("INSERT INTO AGE (AGE) VALUES ('VISITA')"));
            QVERIFY(tx.commit());
        }
        QString asked;
        // Replaces the calendar dialog with a function that notes the title and returns a fixed
        // date. It holds a reference to a local variable, so it is removed below before that
        // variable goes out of scope.
        ui::setDatePicker([&asked](const QDate&, QWidget*, const QString& t) {
            asked = t;
            return QDate(2027, 2, 3);
        });
        auto s = testing::open<AGENDA>();
        testing::click(s.get(), "Calendario");
        QCOMPARE(asked, QString("Data p/ Agendamento"));
        QCOMPARE(testing::textOf(s.get(), "a1"), QString("03/02/2027"));
        ui::setDatePicker({});

        auto* group = testing::child<QComboBox>(s.get(), "A3");
        QVERIFY(group->findText("VISITA") >= 0);
        // Focus starts on the field before the group, so that Enter, and not a mouse click, is
        // what reaches the list and opens it.
        testing::child(s.get(), "A2")->setFocus(Qt::TabFocusReason);
        testing::settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        testing::settle();
        // The list may open a little after the key press, so the check is repeated until it passes
        // or times out.
        QTRY_VERIFY(group->view()->isVisible());
        group->view()->setCurrentIndex(group->model()->index(group->findText("VISITA"), 0));
        QTest::keyClick(group->view(), Qt::Key_Return);
        testing::settle();
        QVERIFY(!group->view()->isVisible());
        QCOMPARE(group->currentText(), QString("VISITA"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("A4"));
    }

    // Holidays: listed day first; a date already registered refused; the clicked one deleted.
    void holidays()
    {
        testing::PrompterScope p;
        auto s = testing::open<AGENDA2>();
        const auto save = [&](const QString& date, const QString& name) {
            testing::fill(s.get(), "a1", date);
            testing::fill(s.get(), "Text1", name);
            testing::click(s.get(), "Grava");
        };
        save("0201", "Feriado municipal");
        save("0105", "Feriado municipal");
        // The order is by day and then month: 01/05 stands before 02/01, although January comes
        // first in the year and was saved first.
        QCOMPARE(testing::gridColumn(s.get(), "Grid1", 0), QStringList({"01/05", "02/01"}));
        save("0105", "Outro nome");
        QCOMPARE(p->last(), QString("Data já cadastrada, [Verifique]."));
        // The second name was not written over the first. Two dates may share a name; only the
        // date has to be unique.
        QCOMPARE(testing::gridColumn(s.get(), "Grid1", 1), QStringList({"Feriado municipal", "Feriado municipal"}));
        p->answer(ui::Answer::Yes);
        // Row 1 is 02/01, so 01/05 is the holiday that must remain. The screen closes after the
        // deletion.
        doubleClick(testing::child<QTableWidget>(s.get(), "Grid1"), 1);
        QCOMPARE(p->last(), QString("Deseja apagar este lançamento?"));
        const auto left = service::holidays();
        QCOMPARE(left->size(), 1);
        QCOMPARE(left->first().ddmm, QString("0105"));
        QVERIFY(!s->isVisible());
    }

    // The search lists a period by hour; a group narrows it exactly; the print shows both.
    void searchAndPrint()
    {
        // Hours and dates run in different orders on purpose: sorted by hour, the 12th comes
        // before the 10th and the 11th. The entries on the 10th and the 12th also show that both
        // ends of the period are included.
        add(QDate(2027, 3, 10), "09:00", "nove do primeiro");
        add(QDate(2027, 3, 12), "08:00", "oito do último");
        add(QDate(2027, 3, 11), "10:00", "pós venda", "PÓS VENDA");
        testing::PrompterScope p;
        auto s = testing::open<AGENDA3>();
        testing::fill(s.get(), "a1", "10032027");
        testing::fill(s.get(), "A2", "12032027");
        QCOMPARE(column(s.get(), "Grid1", 0), QStringList({"=> 12/03/2027 - 08:00 - oito do último",
                                                           "=> 10/03/2027 - 09:00 - nove do primeiro",
                                                           "=> 11/03/2027 - 10:00 - pós venda"}));
        QCOMPARE(testing::textOf(s.get(), "nr"), QString("3"));
        testing::fill(s.get(), "A3", "VISITA");
        QCOMPARE(testing::textOf(s.get(), "nr"), QString("2"));

        QList<report::Request> runs;
        // Catches the print request instead of sending it to a device, and reports success so that
        // the screen carries on. The previous hook is put back right after the click.
        report::DeviceHook previous = report::setDeviceHook([&](const report::Request& r) {
            runs << r;
            return db::Result::success();
        });
        testing::click(s.get(), "Imprime");
        report::setDeviceHook(previous);
        QCOMPARE(runs.size(), 1);
        QTemporaryDir out;
        // Runs the very request the screen made, changed only to write a PDF, so the text checked
        // below is what the user would have printed.
        report::Request pdf = runs[0];
        pdf.output = report::Output::Pdf;
        pdf.pdfPath = out.filePath("agenda.pdf");
        QVERIFY(report::run(pdf).ok);
        const QString text = testing::textOfPdf(pdf.pdfPath);
        QVERIFY2(text.contains("10/03/2027") && text.contains("12/03/2027") && text.contains("GRUPO:") &&
                     text.contains("VISITA") && text.contains("oito do último") && !text.contains("pós venda"),
                 qPrintable(text));
    }

    // Scheduling by weekday as a user; a weekday outside the list is taken as empty.
    void scheduling()
    {
        testing::PrompterScope p;
        auto s = testing::open<AGENDA4>();
        testing::fill(s.get(), "a1", "01022027");
        // The other fields are filled properly before "Confirma1", so the refusal can only come
        // from the weekday.
        testing::fill(s.get(), "C1", "Xyz");
        testing::fill(s.get(), "C3", "10:00");
        testing::fill(s.get(), "C4", "MANUTENÇÃO");
        testing::fill(s.get(), "C5", "Revisão");
        testing::fill(s.get(), "C2", "3");
        testing::click(s.get(), "Confirma1");
        QCOMPARE(p->last(), QString("Dia da semana não pode ficar em branco."));
        QCOMPARE(count(), 0);
        testing::fill(s.get(), "C1", "Segunda");
        testing::click(s.get(), "Confirma1");
        QCOMPARE(p->last(), QString("Agendamento realizado com sucesso."));
        // 1 February 2027 is a Monday, so three Mondays fall on the 1st, 8th and 15th. The screen
        // then stands on the 16th, the day after the last one, 15 days from the start, and shows
        // the last code given.
        QCOMPARE(count(), 3);
        QCOMPARE(testing::textOf(s.get(), "a1"), QString("16/02/2027"));
        QCOMPARE(testing::textOf(s.get(), "CC"), QString("15"));
        QCOMPARE(testing::textOf(s.get(), "codigo"), QString("0000003"));
        QCOMPARE(stored("0000003")["A1"].toString(), QString("2027-02-15"));
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestAgendaScreens)
#include "test_agenda_screens.moc"
