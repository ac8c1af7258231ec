// A station on its own: saves documents over two files of the folder given ("Teste.Mdb" row and
// "Outro.Mdb" row of one code each) without end, printing "gravando" once started, until killed.
// With "--toma" it first takes the folder over under the path it was given (as the start-up does
// after its question); with "--conta" it only prints how many rows each file holds, then ends;
// with "--para" its first save stops for good at the moment a crash is worst (every file written,
// the undo record not yet removed), printing "parado".
#include "common/datafolder.h"
#include "common/db.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace {
sqlite3_vfs g_stopping;
int (*g_delete)(sqlite3_vfs*, const char*, int) = nullptr;
bool g_committing = false;

// Removing its super-journal is a save's commit point: it never happens here (an earlier save
// undone when the files are opened removes its own, and goes on).
int stopBeforeCommit(sqlite3_vfs* vfs, const char* path, int syncDir)
{
    if (g_committing && std::strstr(path, "-mj")) {
        std::printf("parado\n");
        std::fflush(stdout);
        for (;;) QThread::sleep(60);
    }
    return g_delete(vfs, path, syncDir);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    datafolder::setPath(QString::fromLocal8Bit(argv[1]));
    const QStringList options = app.arguments().mid(2);
    if (options.contains(QStringLiteral("--para"))) {
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        g_stopping = *base;
        g_stopping.zName = "para";
        g_delete = base->xDelete;
        g_stopping.xDelete = stopBeforeCommit;
        sqlite3_vfs_register(&g_stopping, 1);
    }
    if (options.contains(QStringLiteral("--toma")) && !datafolder::recordStationPath()) return 3;
    if (options.contains(QStringLiteral("--conta"))) {
        QString error;
        const QString rows = db::selectText(QStringLiteral("Teste.Mdb"), QStringLiteral("SELECT COUNT(*) FROM CADA"), {}, &error);
        const QString other = db::selectText(QStringLiteral("Outro.Mdb"), QStringLiteral("SELECT COUNT(*) FROM MOV"), {}, &error);
        if (!error.isEmpty()) {
            std::printf("erro %s\n", qPrintable(error));
            return 4;
        }
        std::printf("%s %s\n", qPrintable(rows), qPrintable(other));
        return 0;
    }
    std::printf("gravando\n");
    std::fflush(stdout);
    for (int i = 0;; ++i) {
        db::Transaction tx({QStringLiteral("Teste.Mdb"), QStringLiteral("Outro.Mdb")});
        const QString code = QStringLiteral("P%1-%2").arg(QCoreApplication::applicationPid()).arg(i);
        db::insertRow(tx, QStringLiteral("Teste.Mdb"), QStringLiteral("CADA"), {{QStringLiteral("CODIGO"), code}, {QStringLiteral("A1"), QString(3000, 'x')}});
        db::insertRow(tx, QStringLiteral("Outro.Mdb"), QStringLiteral("MOV"), {{QStringLiteral("CODIGO"), code}, {QStringLiteral("VALOR"), i}});
        g_committing = true;
        if (!tx.commit().ok) return 1;
        g_committing = false;
    }
}
