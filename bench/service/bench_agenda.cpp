// The agenda with ten years of entries (110,000, 30 a day up to a month ahead): opening the screen,
// leaving the date field, the first rows of every entry, a year of the search, and a new entry's
// save, each beside the same work done bare through SQLite's C API in the same run.
#include "service/ui/agenda.h"

#include "../common/bare.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace service;

// Fills a temporary folder, then times each action on the real screens against the same reads or
// writes on a raw handle. Returns 0 when all goals are met, 2 when one is missed and 1 when the
// folder cannot be laid out.
int main(int argc, char** argv)
{
    // Must be set before QApplication is built, which then shows the screens without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) {
        std::printf("lay-out failed\n");
        return 1;
    }
    const char* events[] = {"Consulta com o Dr. João", "Entrega de óculos", "Retorno de orçamento",
                            "Ajuste de armação", "Ligar para a cliente Márcia", "Revisão de lentes"};
    const char* groups[] = {"VISITA", "PÓS VENDA", "PÓS ORÇAMENTO", "MANUTENÇÃO"};
    const QStringList hours = hourList();
    const QString file = datafolder::dbPath(kAgendaFile);
    sqlite3* h = nullptr;
    sqlite3_open(file.toUtf8().constData(), &h);
    // This handle and the program's own connection use the same file. When one holds the lock, the
    // raw side waits up to 5,000 ms instead of failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(h, 5000);
    const QDate today = QDate::currentDate();
    // The loop below includes both ends, so it covers 3,667 days up to 30 days ahead: 3,667 * 30 =
    // 110,010 entries.
    const QDate first = today.addDays(30 - 3666);
    {
        // A single transaction for all entries; a commit for each would make the filling take far
        // longer.
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO AGENDA (CODIGO, A1, A2, A3, A4, A5, OB) VALUES (?, ?, ?, ?, 'ABERTA', ?, '')", -1,
                           &st, nullptr);
        int n = 0;
        for (QDate d = first; d <= today.addDays(30); d = d.addDays(1))
            for (int i = 0; i < 30; ++i) {
                ++n;
                const QByteArray code = QString("%1").arg(n, 7, 10, QChar('0')).toUtf8();
                const QByteArray date = d.toString(Qt::ISODate).toUtf8();
                // The last entry of each day gets COMERCIAL in place of a clock time. For the
                // others i * 3 + n moves on by 4 each time, so the first day takes indexes 1, 5, 9
                // and so on, repeating after 24 entries; CODIGO then decides between equal hours.
                // hourList() must hold at least 96 items.
                const QByteArray hour = (i == 29 ? QString("COMERCIAL") : hours[(i * 3 + n) % 96]).toUtf8();
                const QByteArray group = QByteArray(groups[n % 4]);
                const QByteArray event = QByteArray(events[n % 6]) + " " + QByteArray::number(n);
                // SQLITE_TRANSIENT makes SQLite copy the text, and the length -1 reads up to the
                // closing zero.
                sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 2, date.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 3, hour.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 4, group.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 5, event.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        std::printf("%d agenda entries from %s\n", n, qPrintable(dates::toDisplay(first)));
    }
    // The holidays are in a file of their own, so they need a second handle, kept open for the
    // bare lookup further down. Their key is day and month without a year: '2512' is 25 December,
    // the same form that toString("ddMM") gives.
    sqlite3* holidaysDb = nullptr;
    sqlite3_open(datafolder::dbPath(kHolidaysFile).toUtf8().constData(), &holidaysDb);
    sqlite3_exec(holidaysDb, "INSERT INTO AGE (A1, A2) VALUES ('0105', 'Dia do Trabalho'), ('2512', 'Natal')", nullptr,
                 nullptr, nullptr);

    // Dates are stored as year-month-day text, whose alphabetical order is also the order of time;
    // that is why BETWEEN and ORDER BY work on them directly.
    const auto iso = [](const QDate& d) { return d.toString(Qt::ISODate); };
    const char* kDay = "SELECT CODIGO, A1, A2, A3, A4, A5, OB FROM AGENDA WHERE A1 = ? ORDER BY A2, CODIGO";
    const char* kRange = "SELECT CODIGO, A1, A2, A3, A4, A5, OB FROM AGENDA WHERE A1 BETWEEN ? AND ? ORDER BY A1, A2, CODIGO";
    const int runs = 7;
    // Goals are gathered with &=, which always evaluates its right side, so a missed goal does not
    // keep the later ones from being measured.
    bool all = true;

    // Opening: the count, the day list and the three look-ahead lists.
    all &= bench::reportGoal(
        "AGENDA opens (day + 3 look-ahead)",
        bench::alternate(
            [&] {
                // Building and deleting the screen are both inside the timed part, and
                // processEvents() lets the work queued by show() finish there too.
                auto* s = new AGENDA;
                s->show();
                QCoreApplication::processEvents();
                delete s;
            },
            [&] {
                // Mirrors the opening read by read: the count, today, tomorrow, the day after, and
                // then days 3 to 30 as one range.
                bench::bareRun(h, "SELECT COUNT(*) FROM AGENDA", {});
                bench::bareRun(h, kDay, {iso(today)});
                bench::bareRun(h, kDay, {iso(today.addDays(1))});
                bench::bareRun(h, kDay, {iso(today.addDays(2))});
                bench::bareRun(h, kRange, {iso(today.addDays(3)), iso(today.addDays(30))});
            },
            runs),
        100, 0);

    // This screen stays open for the next two measurements, so they time the action alone and not
    // an opening. The findChild() names must match the screen's object names, because the pointers
    // are used without a check.
    AGENDA screen;
    screen.show();
    QCoreApplication::processEvents();
    auto* date = screen.findChild<QLineEdit*>("a1");
    auto* verHoje = screen.findChild<QPushButton*>("VerHoje");
    auto* verTodos = screen.findChild<QPushButton*>("VerTodos");
    auto* grid = screen.findChild<QTableView*>("Grid1");
    // Leaving a1: the holiday of the day and the day list ("> VER HOJE" runs the same steps).
    all &= bench::reportGoal("leaving a1 (holiday + day list)",
                             bench::alternate(
                                 [&] {
                                     // A click needs no typing or change of focus, so it can be
                                     // repeated as it is for every run.
                                     verHoje->click();
                                     QCoreApplication::processEvents();
                                 },
                                 [&] {
                                     bench::bareRun(holidaysDb, "SELECT A2 FROM AGE WHERE A1 = ? LIMIT 1",
                                                    {today.toString("ddMM")});
                                     bench::bareRun(h, kDay, {iso(today)});
                                 },
                                 runs),
                             10, 0);
    (void)date;

    // "> VER TODOS": its first rows shown.
    all &= bench::reportGoal("> VER TODOS first rows",
                             bench::alternate(
                                 [&] {
                                     verTodos->click();
                                     QCoreApplication::processEvents();
                                     // Asks the model for its row count within the timed part,
                                     // after the events of the click have been handled.
                                     return grid->model()->rowCount();
                                 },
                                 [&] {
                                     // Only the first 200 rows are read, because the goal concerns
                                     // the first rows shown; reading all 110,010 would flatter the
                                     // screen.
                                     bench::bareRun(h,
                                                    "SELECT CODIGO, A1, A2, A3, A4, A5, OB FROM AGENDA ORDER BY A2, CODIGO "
                                                    "LIMIT 200",
                                                    {});
                                 },
                                 runs),
                             300, 0);

    // AGENDA3 lists a year on leaving its end date.
    AGENDA3 search;
    search.show();
    QCoreApplication::processEvents();
    auto* from = search.findChild<QLineEdit*>("a1");
    auto* to = search.findChild<QLineEdit*>("A2");
    // Both ends of the range count, so it spans 366 days, or 366 * 30 = 10,980 entries.
    const QDate yearFrom = today.addDays(-365);
    all &= bench::reportGoal(
        "AGENDA3 lists a year",
        bench::alternate(
            [&] {
                from->setText(dates::toDisplay(yearFrom));
                to->setText(dates::toDisplay(today));
                // Text set by the program does not leave the field. The focus and the Return key
                // imitate a user finishing the end date, which is what starts the listing.
                to->setFocus();
                QTest::keyClick(to, Qt::Key_Return);
                QCoreApplication::processEvents();
            },
            [&] {
                bench::bareRun(h,
                               "SELECT CODIGO, A1, A2, A3, A4, A5, OB FROM AGENDA WHERE A1 BETWEEN ? AND ? ORDER BY A2, "
                               "A1, CODIGO",
                               {iso(yearFrom), iso(today)});
            },
            runs),
        200, 0);

    // A new entry's save beside a bare INSERT in its own transaction (its codes out of the numbering).
    int bareCode = 900000;
    // The same entry is saved over and over, with 3 * 7 = 21 runs asked for. It comes after the
    // list measurements because each save adds a row for today.
    AgendaEntry e;
    e.date = today;
    e.hour = "10:00";
    e.group = "VISITA";
    e.position = kNewPosition;
    e.event = "Entrega de óculos";
    all &= bench::reportGoal(
        "new entry saved",
        bench::alternate([&] { return saveEntry(e, nullptr, false).ok(); },
                         [&] {
                             // IMMEDIATE takes the write lock at the start, and the COMMIT below
                             // is part of the timed work, so the bare side also pays for a durable
                             // write.
                             sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                             // Each run takes a new code, B900001, B900002 and so on; the letter
                             // keeps them apart from the seven-digit codes written above.
                             bench::bareRun(h,
                                            "INSERT INTO AGENDA (CODIGO, A1, A2, A3, A4, A5, OB) VALUES (?, ?, '10:00', "
                                            "'VISITA', 'ABERTA', 'Entrega de óculos', '')",
                                            {"B" + QString::number(++bareCode), iso(today)});
                             sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
                         },
                         runs * 3),
        0, 1.5);
    sqlite3_close(holidaysDb);
    sqlite3_close(h);
    // A missed goal gives 2, so that a script can tell it from the 1 of a failed lay-out.
    return all ? 0 : 2;
}
