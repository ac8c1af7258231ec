// A station on its own: saves documents over two files of the folder given ("Teste.Mdb" row and
// "Outro.Mdb" row of one code each) without end, printing "gravando" once started, until killed.
#include "common/datafolder.h"
#include "common/db.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    datafolder::setPath(QString::fromLocal8Bit(argv[1]));
    std::printf("gravando\n");
    std::fflush(stdout);
    for (int i = 0;; ++i) {
        db::Transaction tx({QStringLiteral("Teste.Mdb"), QStringLiteral("Outro.Mdb")});
        const QString code = QStringLiteral("P%1-%2").arg(QCoreApplication::applicationPid()).arg(i);
        db::insertRow(tx, QStringLiteral("Teste.Mdb"), QStringLiteral("CADA"), {{QStringLiteral("CODIGO"), code}, {QStringLiteral("A1"), QString(3000, 'x')}});
        db::insertRow(tx, QStringLiteral("Outro.Mdb"), QStringLiteral("MOV"), {{QStringLiteral("CODIGO"), code}, {QStringLiteral("VALOR"), i}});
        if (!tx.commit().ok) return 1;
    }
}
