// The promissory note: dates and value in words, the due date in words following the figures,
// the front print's work row of this station, the back at any later time and only of this station.
#include "common/datafolder.h"
#include "documents/core/paperwords.h"
#include "documents/core/promissory.h"
#include "documents/ui/np.h"
#include "papers_helpers.h"

#include <QComboBox>
#include <QLineEdit>

using namespace documents;
using namespace paperstest;
using testing::fill;
using testing::textOf;
using testing::triggerMenu;

namespace {

// Counts the rows of every station, so a test can tell a replaced row from an added one.
int noteRows() { return db::selectText(kNoteFile, "SELECT COUNT(*) FROM P1IMP").toInt(); }

std::unique_ptr<NP> openNote() { return shown<NP>(); }

// Writes the text as if typed and does not look for a matching entry, so an empty day or a payee
// outside the list can be set too.
void setCombo(QWidget* s, const char* name, const QString& text)
{
    testing::child<QComboBox>(s, name)->setEditText(text);
    testing::settle();
}

} // namespace

class TestNp : public QObject {
    Q_OBJECT
private slots:
    // The texts are worked out while the table is built, so one comparison serves four different
    // functions.
    void words_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");
        QTest::newRow("31/12/2020") << dueDateWords("31", "DEZEMBRO", "2020") << "TRINTA E UM DE DEZEMBRO DE DOIS MIL E VINTE";
        QTest::newRow("15/03/2015") << dueDateWords("15", "MARÇO", "2015") << "QUINZE DE MARÇO DE DOIS MIL E QUINZE";
        // "E" follows MIL when what remains is a round hundred or less than a hundred, as in MIL E
        // NOVECENTOS and DOIS MIL E DEZESSEIS. For 1999 it is left out there and stands before the
        // tens and the units.
        QTest::newRow("1900") << yearWords(1900) << "MIL E NOVECENTOS";
        QTest::newRow("1999") << yearWords(1999) << "MIL NOVECENTOS E NOVENTA E NOVE";
        QTest::newRow("2000") << yearWords(2000) << "DOIS MIL";
        QTest::newRow("2016") << yearWords(2016) << "DOIS MIL E DEZESSEIS";
        QTest::newRow("2026") << yearWords(2026) << "DOIS MIL E VINTE E SEIS";
        // A day outside the list or a missing month gives an empty text and not half a date.
        QTest::newRow("day not listed") << dueDateWords("32", "MARÇO", "2026") << "";
        QTest::newRow("no month") << dueDateWords("01", "", "2026") << "";
        // The day has no leading zero here, and the comma before it and the full stop after it are
        // part of the text.
        QTest::newRow("issue date") << issueDateText(QDate(2026, 3, 5)) << ", 5 DE MARÇO DE 2026.";
        // The brackets, the apostrophe and the last blank belong to the result, so a trimmed text
        // would not match.
        QTest::newRow("150,00") << wrappedAmountWords("150,00", WordsWrap::Note) << "( Cento e cinquenta reais.' ) ";
        QTest::newRow("1.500,00") << wrappedAmountWords("1.500,00", WordsWrap::Note) << "( Hum mil,quinhentos reais.' ) ";
    }
    void words()
    {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }

    void theDueDateInWordsFollowsTheFigures()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        auto s = openNote();
        // A new note opens with the current year, the number 0001 and today as its date of issue.
        QCOMPARE(textOf(s.get(), "A3"), QString::number(QDate::currentDate().year()));
        QCOMPARE(textOf(s.get(), "CODi"), QStringLiteral("0001"));
        QCOMPARE(textOf(s.get(), "A15"), issueDateText(QDate::currentDate()));
        setCombo(s.get(), "A1", "10");
        setCombo(s.get(), "A2", QStringLiteral("MARÇO"));
        setCombo(s.get(), "A3", "2026");
        // The words are built as the figures change, without a command: one changed day rewrites
        // them, and an emptied day clears them, though month and year are still there.
        QCOMPARE(textOf(s.get(), "A5"), QStringLiteral("DEZ DE MARÇO DE DOIS MIL E VINTE E SEIS"));
        setCombo(s.get(), "A1", "12");
        QCOMPARE(textOf(s.get(), "A5"), QStringLiteral("DOZE DE MARÇO DE DOIS MIL E VINTE E SEIS"));
        setCombo(s.get(), "A1", "");
        QCOMPARE(textOf(s.get(), "A5"), QString());
        fill(s.get(), "A4", QStringLiteral("150"));
        QCOMPARE(textOf(s.get(), "A9"), QStringLiteral("( Cento e cinquenta reais.' ) "));
    }

    void frontAndBack()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        // The creditor has a CPF and the guarantor a CNPJ. The CPF stored as bare digits is shown
        // with its points; the CNPJ is shown as it was stored.
        customer(QStringLiteral("João Credor"), {{"A24", "52998224725"}});
        customer(QStringLiteral("Pedro Avalista"), {{"A23", "11222333/0001-81"}});
        // Outlives both screens of this test, so the front is request 0 and the back request 1.
        SentReports reports;
        {
            auto s = openNote();
            // Nothing printed on the front yet: no back.
            QVERIFY(triggerMenu(s.get(), QStringLiteral("Imprime verso")));
            QVERIFY(reports.sent.isEmpty());
            setCombo(s.get(), "A1", "31");
            setCombo(s.get(), "A2", QStringLiteral("DEZEMBRO"));
            setCombo(s.get(), "A3", "2020");
            fill(s.get(), "A4", QStringLiteral("1500"));
            fill(s.get(), "A7", QStringLiteral("João Credor"));
            QCOMPARE(textOf(s.get(), "A8"), QStringLiteral("529.982.247-25"));
            fill(s.get(), "A16", QStringLiteral("Pedro Avalista"));
            QCOMPARE(textOf(s.get(), "A17"), QStringLiteral("11222333/0001-81"));
            QVERIFY(triggerMenu(s.get(), QStringLiteral("Imprime frente")));
            QVERIFY(prompts->shown.isEmpty());
            // Printing leaves the value rewritten from 1500 to 1.500,00.
            QCOMPARE(textOf(s.get(), "A4"), QStringLiteral("1.500,00"));
            QCOMPARE(noteRows(), 1);
            // The work row keeps the value already dressed for the paper, brackets and blanks
            // included, and is found by the station.
            QCOMPARE(db::selectText(kNoteFile, "SELECT A4 FROM P1IMP WHERE ESTACAO = ?", {noteStation()}),
                     QStringLiteral(" ( 1.500,00 ) "));
            QCOMPARE(reports.sent.size(), 1);
            QCOMPARE(reports.sent[0].layout, QStringLiteral("P1IMP"));
            if (!qEnvironmentVariableIsEmpty("OTICA_SHOT")) {
                // Works on a copy, so the request checked below keeps the output the screen gave
                // it.
                report::Request keep = reports.sent[0];
                keep.output = report::Output::Pdf;
                keep.pdfPath = qEnvironmentVariable("OTICA_SHOT") + QStringLiteral("/P1IMP.pdf");
                QVERIFY(report::run(keep).ok);
            }
            // Runs of blanks and line breaks are made single blanks, because a phrase may be
            // broken over lines on the paper.
            const QString front = pdfText(reports.sent[0]).simplified();
            for (const QString& fragment : {QStringLiteral("TRINTA E UM DE DEZEMBRO DE DOIS MIL E VINTE"),
                                         QStringLiteral("( Hum mil,quinhentos reais.' )"), QStringLiteral("João Credor"),
                                         QStringLiteral("1.500,00"), QStringLiteral("Pedro Avalista"),
                                         QStringLiteral("11222333/0001-81")})
                QVERIFY2(front.contains(fragment), qPrintable(fragment + QStringLiteral(" not in:\n") + front));
        }
        // Another station's front is not this station's back.
        {
            db::Transaction tx(kNoteFile);
            // This row is newer than this station's own, so a back that took the latest row, or
            // any row, would print the wrong guarantor.
            QVERIFY(db::insertRow(tx, kNoteFile, kNoteTable, {{"ESTACAO", "OUTRA"}, {"A16", "Avalista de Outra"}}));
            QVERIFY(tx.commit().ok);
        }
        // Closed, and the program started again: the back still prints this station's note.
        db::closeAll();
        // Nothing is typed in this second screen, so what the back prints can come from the stored
        // row alone.
        auto s = openNote();
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Imprime verso")));
        QCOMPARE(reports.sent.size(), 2);
        QCOMPARE(reports.sent[1].layout, QStringLiteral("P2IMP"));
        const QString back = pdfText(reports.sent[1]).simplified();
        QVERIFY2(back.contains(QStringLiteral("Pedro Avalista")), qPrintable(back));
        QVERIFY(back.contains(QStringLiteral("1.500,00")));
        QVERIFY(!back.contains(QStringLiteral("Avalista de Outra")));
        QVERIFY(prompts->shown.isEmpty());
    }

    void anEmptyValueOrPayeeStoresNothing_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("payee");
        QTest::newRow("no value") << "" << "Ana";
        QTest::newRow("no payee") << "10,00" << "";
    }
    void anEmptyValueOrPayeeStoresNothing()
    {
        QFETCH(QString, value);
        QFETCH(QString, payee);
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        {
            // A row of this station from before. A refused print must leave it as it is, and not
            // clear or replace it before finding the note incomplete.
            db::Transaction tx(kNoteFile);
            QVERIFY(db::insertRow(tx, kNoteFile, kNoteTable, {{"ESTACAO", noteStation()}, {"A7", "Anterior"}}));
            QVERIFY(tx.commit().ok);
        }
        SentReports reports;
        auto s = openNote();
        // One of the two is empty in each case, and both cases get the same message.
        testing::child<QLineEdit>(s.get(), "A4")->setText(value);
        setCombo(s.get(), "A7", payee);
        QVERIFY(triggerMenu(s.get(), QStringLiteral("Imprime frente")));
        QCOMPARE(prompts->messages(), QStringList{kNoteIncomplete});
        QCOMPARE(db::selectText(kNoteFile, "SELECT A7 FROM P1IMP"), QStringLiteral("Anterior"));
        QCOMPARE(noteRows(), 1);
        QVERIFY(reports.sent.isEmpty());
    }

    void novoKeepsOneEntryEach()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        customer(QStringLiteral("Ana"));
        customer(QStringLiteral("Bia"));
        auto s = openNote();
        setCombo(s.get(), "A1", "05");
        fill(s.get(), "A4", QStringLiteral("10"));
        // Three times, because lists that were added to and not refilled would grow: with the
        // filling on opening, two customers would make eight entries.
        for (int i = 0; i < 3; ++i) QVERIFY(triggerMenu(s.get(), QStringLiteral("Novo")));
        // The list may load in batches, so the rest is fetched before the entries are counted.
        auto* a7 = testing::child<QComboBox>(s.get(), "A7");
        while (a7->model()->canFetchMore({})) a7->model()->fetchMore({});
        QCOMPARE(a7->count(), 2);
        QCOMPARE(testing::child<QComboBox>(s.get(), "A3")->count(), 200);
        QCOMPARE(textOf(s.get(), "A4"), QString());
        // Novo empties the value but keeps the day of the due date, and puts the focus on it.
        QCOMPARE(textOf(s.get(), "A1"), QStringLiteral("05"));
        QCOMPARE(QApplication::focusWidget(), testing::child(s.get(), "A1"));
    }
};

QTEST_MAIN(TestNp)
#include "test_np.moc"
