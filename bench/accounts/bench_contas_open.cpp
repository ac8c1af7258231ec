// Opening the accounts entry screen with 100,000 customer names (plus suppliers and carriers) for
// its name box, and a letter typed in it, each beside the statements it runs, caught from one
// opening and run bare through SQLite's C API (a floor: the screen builds its widgets too).
#include "accounts/ui/contas.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/bench.h"
#include "bench/common/replay.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) {
        std::printf("lay-out failed\n");
        return 1;
    }
    const char* first[] = {"MARIA", "JOSÉ", "ANA", "JOÃO", "ANTÔNIO", "FRANCISCA", "CARLOS", "PAULO", "LÚCIA", "MÁRCIA"};
    const char* last[] = {"DA SILVA", "DOS SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA", "ALVES", "PEREIRA",
                          "LIMA", "GONÇALVES", "GOMES", "RIBEIRO", "CARVALHO", "ARAÚJO"};
    const int n = 100000;
    {
        db::Transaction tx(QStringLiteral("Cada.Mdb"));
        for (int i = 1; i <= n; ++i) {
            const QString name = QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(first[i % 10]), QString::fromUtf8(last[(i / 10) % 14]),
                                                              QString::number(i));
            db::insertRow(tx, QStringLiteral("Cada.Mdb"), "CADA",
                          {{"CODIGO", QString("%1").arg(i, 9, 10, QChar('0'))}, {"A1", name}, {"A2", ""}, {"A4", "3333-4444"}});
        }
        if (!tx.commit()) {
            std::printf("fill failed\n");
            return 1;
        }
    }
    std::printf("%d customers\n", n);
    // The screen's opening beside the statements it runs (its name box reads a page as shown): a
    // floor, with no ratio goal, since the screen builds its widgets too.
    const bool met = bench::reportFloor("Contas opening", bench::besideItsStatements([] {
        auto* s = new accounts::Contas;
        s->show();
        QCoreApplication::processEvents();
        delete s;
        return 0;
    }, 7), 300);
    // One letter typed into the name box, which completes it from the registry.
    auto* screen = new accounts::Contas;
    screen->show();
    QCoreApplication::processEvents();
    auto* names = screen->findChild<QComboBox*>(QStringLiteral("D9"));
    names->setFocus();
    const auto key = bench::besideItsStatements([&] {
        names->setEditText({});
        QTest::keyClick(names, Qt::Key_M);
        return names->currentText().size();
    }, 7);
    bench::reportFloor("one letter typed in D9", key, 50);
    std::printf("(completed to \"%s\")\n", qPrintable(names->currentText()));
    delete screen;
    return met ? 0 : 1;
}
