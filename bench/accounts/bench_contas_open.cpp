// Opening the accounts entry screen with 100,000 customer names (plus suppliers and carriers) in
// its name box, beside a bare read of the same names in the same run.
#include "accounts/ui/contas.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/bench.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QSqlQuery>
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
    QSqlDatabase bare = QSqlDatabase::addDatabase("QSQLITE", "bare");
    bare.setDatabaseName(datafolder::dbPath(QStringLiteral("Cada.Mdb")));
    bare.open();
    db::registerFunctions(bare);
    QVector<double> open, read;
    for (int r = 0; r < 7; ++r) {
        {
            QElapsedTimer t;
            t.start();
            auto* s = new accounts::Contas;
            s->show();
            QCoreApplication::processEvents();
            open << t.nsecsElapsed() / 1e6;
            delete s;
        }
        {
            QElapsedTimer t;
            t.start();
            QSqlQuery q(bare);
            q.setForwardOnly(true);
            q.exec("SELECT A1 FROM CADA ORDER BY A1 COLLATE FOLD");
            QStringList names;
            while (q.next()) names << q.value(0).toString();
            read << t.nsecsElapsed() / 1e6;
        }
    }
    // One letter typed into the name box, which completes it from the whole list.
    auto* screen = new accounts::Contas;
    screen->show();
    QCoreApplication::processEvents();
    auto* names = screen->findChild<QComboBox*>(QStringLiteral("D9"));
    names->setFocus();
    const auto key = testing::measure(
        [&] {
            names->setEditText({});
            QTest::keyClick(names, Qt::Key_M);
            return names->currentText().size();
        },
        7);
    std::printf("%-28s min %8.3f  median %8.3f  max %8.3f ms (completed to \"%s\")\n", "one letter typed in D9", key.min,
                key.median, key.max, qPrintable(names->currentText()));
    delete screen;
    const auto s = testing::figuresOf(open), b = testing::figuresOf(read);
    std::printf("%-28s min %8.3f  median %8.3f  max %8.3f ms | bare name read min %8.3f  median %8.3f  max %8.3f ms | "
                "ratio %.2f (target < 300 ms %s)\n",
                "Contas opening", s.min, s.median, s.max, b.min, b.median, b.max, s.median / b.median,
                s.median < 300 ? "met" : "NOT MET");
    return 0;
}
