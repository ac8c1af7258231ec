// Storage-layer figures on 100,000 rows: a case-folding equality look-up through its index and a
// case-folding substring search (our LIKE), the two shapes every registry search uses.
#include "common/datafolder.h"
#include "common/db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

// Fills a temporary SQLite table through a connection of its own, closes it, then times three
// searches through db::selectRows and prints for each the fastest of five runs.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Set before any dbPath or selectRows call, so both the filling and the searches resolve to
    // the temporary folder.
    datafolder::setPath(dir.path());
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "make");
        d.setDatabaseName(datafolder::dbPath("Bench.Mdb"));
        d.open();
        // Must come before the index below, which SQLite cannot build without the FOLD collation
        // registered on this connection.
        db::registerFunctions(d);
        QSqlQuery q(d);
        q.exec("CREATE TABLE CADA (CODIGO TEXT UNIQUE, A1 TEXT)");
        q.exec("CREATE INDEX cada_a1 ON CADA (A1 COLLATE FOLD)");
        // One transaction for all the inserts; otherwise each would commit on its own.
        q.exec("BEGIN");
        q.prepare("INSERT INTO CADA VALUES (?, ?)");
        const char* first[] = {"JOÃO", "MARIA", "JOSÉ", "ANA", "CONCEIÇÃO", "PEDRO", "LÚCIA", "ANTÔNIO"};
        const char* last[] = {"SILVA", "SOUZA", "OLIVEIRA", "SANTOS", "PEREIRA", "LIMA", "GONÇALVES", "ARAÚJO"};
        for (int i = 0; i < 100000; ++i) {
            q.bindValue(0, QString("%1").arg(i, 6, 10, QChar('0')));
            // Row 44444 gets first[4], last[5555 % 8 = 3] and its number: "CONCEIÇÃO SANTOS
            // 44444", the name looked up below in lower case.
            q.bindValue(1, QString::fromUtf8(first[i % 8]) + " " + QString::fromUtf8(last[(i / 8) % 8]) + " " + QString::number(i));
            q.exec();
        }
        q.exec("COMMIT");
        d.close();
    }
    // Outside the block because Qt wants no QSqlDatabase or QSqlQuery still using the connection
    // when it is removed.
    QSqlDatabase::removeDatabase("make");

    auto time = [](const char* what, const QString& sql, const QString& arg) {
        QElapsedTimer t;
        double best = 1e9;
        int rows = 0;
        for (int run = 0; run < 5; ++run) {
            t.start();
            auto r = db::selectRows("Bench.Mdb", sql, {arg});
            best = std::min(best, t.nsecsElapsed() / 1e6);
            // A failed query shows as -1 rows; the COUNT(*) searches show 1, whatever they count.
            rows = r ? int(r->size()) : -1;
        }
        std::printf("%-40s %8.2f ms  (%d rows)\n", what, best, rows);
    };
    // The comparison names FOLD because SQLite uses an index only when the collations match.
    time("equality, folded, indexed", "SELECT CODIGO FROM CADA WHERE A1 = ? COLLATE FOLD", QString::fromUtf8("conceição santos 44444"));
    time("substring LIKE, folded, 100k rows", "SELECT COUNT(*) FROM CADA WHERE A1 LIKE ? ESCAPE '\\'", db::containsPattern(QString::fromUtf8("gonçalves 9")));
    time("prefix LIKE, folded, 100k rows", "SELECT COUNT(*) FROM CADA WHERE A1 LIKE ? ESCAPE '\\'", db::startsPattern("ana"));
    return 0;
}
