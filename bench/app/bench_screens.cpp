// Opening every registered screen: each screen is built and shown (its opening reads included)
// and closed again, several times alternated over the screens; the median per screen is printed
// as "screen<TAB>median ms<TAB>min<TAB>max<TAB>median CPU ms<TAB>bare median ms<TAB>bare median CPU ms"
// (CPU: of the opening thread, which a machine busy with other work disturbs far less than the
// elapsed time). The bare baseline, measured in the same run right after each opening: a plain
// window holding as many plain line edits as the screen has widgets, built, shown and closed the
// same way (what Qt alone costs for a form of that size). It uses only what every build of the program since
// the screen registry has (registry, data folder, session, scripted prompter), so the same file
// measures an older build side by side (run_screens_compare.sh).
#include "app/screens.h"
#include "common/db.h"
#include "common/testing/testing.h"
#include "common/ui/screens.h"
#include "shell/core/session.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <ctime>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Some rows in the tables most screens read on opening (names, sellers, products, books); a
// table a build does not have is skipped.
void fillSomeRows(int n)
{
    const auto fill = [n](const QString& file, const QString& sql, const auto& params) {
        db::Transaction tx(file);
        for (int i = 1; i <= n; ++i)
            if (!tx.exec(sql, params(i))) return;
        tx.commit();
    };
    const QStringList surnames = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "PEREIRA", "COSTA", "GONÇALVES", "ARAÚJO"};
    fill(QStringLiteral("Cada.Mdb"),
         QStringLiteral("INSERT INTO CADA (CODIGO, A1, A2, A26) VALUES (?, ?, ?, ?)"), [&](int i) {
             return QVariantList{QString::number(i).rightJustified(6, '0'),
                                 QStringLiteral("JOSÉ %1 %2").arg(surnames.at(i % surnames.size())).arg(i),
                                 QStringLiteral("ÓTICA %1").arg(i), i % 10 == 0 ? QStringLiteral("FORNECEDOR")
                                                                                 : QStringLiteral("CLIENTE")};
         });
    fill(QStringLiteral("Esto.Mdb"),
         QStringLiteral("INSERT INTO ESTO (CODIGO, E2, E3, E30) VALUES (?, ?, ?, ?)"), [&](int i) {
             return QVariantList{QString::number(i).rightJustified(6, '0'), QStringLiteral("ARMAÇÃO MODELO %1").arg(i),
                                 QStringLiteral("ARMAÇÕES"), i % 7};
         });
    fill(QStringLiteral("Caixa.Mdb"),
         QStringLiteral("INSERT INTO Cada (codigo, A1, A2, A3, A4, A5, A6) VALUES (?, ?, ?, ?, ?, ?, ?)"), [&](int i) {
             return QVariantList{QString::number(i).rightJustified(8, '0'),
                                 QDate::currentDate().addDays(-i % 60).toString(Qt::ISODate), QStringLiteral("C"),
                                 QStringLiteral("DOC%1").arg(i), QStringLiteral("DINHEIRO"), qlonglong(i) * 10000,
                                 QStringLiteral("VENDA BALCÃO")};
         });
    fill(QStringLiteral("Contas.Mdb"),
         QStringLiteral("INSERT INTO CADA (CODIGO, D1, D2, D3, D5, D9, BX) VALUES (?, ?, ?, ?, ?, ?, ?)"), [&](int i) {
             return QVariantList{QString::number(i).rightJustified(8, '0'), i % 2 ? QStringLiteral("R") : QStringLiteral("P"),
                                 QDate::currentDate().addDays(-30).toString(Qt::ISODate),
                                 QDate::currentDate().addDays(i % 90).toString(Qt::ISODate), qlonglong(i) * 10000,
                                 QStringLiteral("MARIA %1").arg(surnames.at(i % surnames.size())), QStringLiteral("A")};
         });
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The bare baseline of an opening: a plain window with `widgets` plain line edits.
double bareOpening(int widgets, double* cpuMs)
{
    QElapsedTimer t;
    const double cpu0 = threadCpuMs();
    t.start();
    auto w = std::make_unique<QWidget>();
    auto* grid = new QGridLayout(w.get());
    for (int i = 0; i < widgets; ++i) grid->addWidget(new QLineEdit(w.get()), i / 8, i % 8);
    w->show();
    QApplication::processEvents();
    const double ms = t.nsecsElapsed() / 1e6;
    *cpuMs = threadCpuMs() - cpu0;
    w->close();
    w.reset();
    QApplication::processEvents();
    return ms;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    testing::ProgramFolder folder;
    if (!folder.ok()) {
        std::fprintf(stderr, "data folder: %s\n", qPrintable(folder.error()));
        return 1;
    }
    testing::PrompterScope prompts;
    fillSomeRows(300);
    registerAllScreens();
    shell::setSession(QStringLiteral("Ana"), {});

    QStringList names = ui::screenNames();
    names.sort();
    if (!only.isEmpty()) names = names.filter(QRegularExpression(only));
    // The start-up check, not a screen: it lays out the data folder and opens the main window
    // (the screens test leaves it out too).
    names.removeAll(QStringLiteral("VERI"));
    // The main window and the menus open other screens' lists of names: measured like any other.
    QMap<QString, QList<double>> times, cpu, bare, bareCpu;
    // A screen that opens a modal window on opening (a calendar, a question of its own) would wait
    // for a user: the window is closed at once and the screen named, its figure including the wait.
    QString current;
    QSet<QString> modal;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            modal.insert(current);
            m->close();
        }
    });
    closer.start(20);
    for (int run = 0; run <= runs; ++run) {
        for (const QString& name : names) {
            current = name;
            if (qEnvironmentVariableIsSet("BENCH_SCREENS_TRACE")) std::fprintf(stderr, "%s\n", qPrintable(name));
            QElapsedTimer t;
            const double cpu0 = threadCpuMs();
            t.start();
            std::unique_ptr<QWidget> w(ui::createScreen(name));
            if (!w) continue;
            w->show();
            QApplication::processEvents();
            const double ms = t.nsecsElapsed() / 1e6;
            const double cpuMs = threadCpuMs() - cpu0;
            const int widgets = int(w->findChildren<QWidget*>().size());
            w->close();
            w.reset();
            QApplication::processEvents();
            double bareCpuMs = 0;
            const double bareMs = bareOpening(widgets, &bareCpuMs);
            prompts->answers.clear();
            prompts->clear();
            if (run > 0) {   // the first round warms the caches and the fonts
                times[name] << ms;
                cpu[name] << cpuMs;
                bare[name] << bareMs;
                bareCpu[name] << bareCpuMs;
            }
        }
    }
    for (const QString& name : modal) std::fprintf(stderr, "modal window closed on opening: %s\n", qPrintable(name));
    for (auto it = times.cbegin(); it != times.cend(); ++it) {
        const auto& v = it.value();
        std::printf("%s\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\n", qPrintable(it.key()), median(v),
                    *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()), median(cpu.value(it.key())),
                    median(bare.value(it.key())), median(bareCpu.value(it.key())));
    }
    return 0;
}
