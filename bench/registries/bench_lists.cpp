// Long customer lists at 100,000 and 1,000,000 customers, each figure beside a bare baseline of the
// same run:
//   - the name picker's first screenful for "silva" (target 100 ms at 100,000, 300 ms at 1,000,000),
//     against the same first screenful of names read directly through SQLite;
//   - opening the customer screen (target under 300 ms at 1,000,000), against the same screen
//     opened over an empty registry;
//   - the process's peak memory with the picker and the screen used (target under 120 MB), against
//     the process before any screen opened.
//
//   bench_lists [customers ...]          e.g. bench_lists 100000 1000000
//
// Each size is filled once into a folder under the system's temporary folder (kept for later
// runs); every size is measured in a fresh process, so that filling does not count in its memory.
#include "registries/core/customer.h"
#include "registries/ui/cadastro.h"
#include "registries/ui/pescada.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/bench.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace {

using testing::Figures;

// The verdict compares the median with the number that opens the target text: "300 ms" is split at
// the space and gives 300.0, so a target must start with its figure in milliseconds. A bare median
// of 0 prints a ratio of 0.0 instead of dividing by it.
void print(const char* what, const Figures& s, const Figures& bare, const char* target)
{
    std::printf("  %s\n    measured  min %8.2f  median %8.2f  max %8.2f ms\n"
                "    bare      min %8.2f  median %8.2f  max %8.2f ms   ratio %.1fx   target %s: %s\n",
                what, s.min, s.median, s.max, bare.min, bare.median, bare.max, bare.median > 0 ? s.median / bare.median : 0.0,
                target, s.median <= QByteArray(target).split(' ').first().toDouble() ? "met" : "NOT MET");
    // Standard output is fully buffered when it goes to a file or a pipe; the flush shows each
    // figure as soon as it is taken.
    std::fflush(stdout);
}

// Reads one kB figure of this process from Linux's status text. The field is passed with its
// colon: for "VmHWM:   51200 kB" the text after the colon is trimmed and cut at the space, giving
// 51200. Returns -1 when the text cannot be opened or has no such line.
long statusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(int(std::strlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

// ---- shop-like customers

const char* kFirst[] = {"JOÃO", "MARIA", "JOSÉ", "ANA", "ANTÔNIO", "FRANCISCO", "CONCEIÇÃO", "LÚCIA", "PEDRO", "PAULO",
                        "LUCAS", "LUÍS", "CARLOS", "MÁRCIA", "SEBASTIÃO", "FÁTIMA", "RAIMUNDO", "JÚLIA", "GUSTAVO", "LETÍCIA",
                        "Beatriz", "Inês", "Vitória", "André", "Cláudio", "Débora", "Tânia", "Rogério", "Mônica", "Sérgio"};
// SILVA is left out of this list on purpose of the count: the share of names holding it is then
// set by the draw in fill() alone. GALVÃO and CARDOSO must both stay, since the second search
// looks for them side by side.
const char* kSurname[] = {"SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA", "ALVES", "PEREIRA", "LIMA", "GOMES",
                          "COSTA", "RIBEIRO", "MARTINS", "CARVALHO", "ARAÚJO", "MELO", "BARBOSA", "ROCHA", "DIAS",
                          "NASCIMENTO", "ANDRADE", "MOREIRA", "NUNES", "MARQUES", "MACHADO", "MENDES", "FREITAS",
                          "CARDOSO", "RAMOS", "GONÇALVES", "SANTANA", "TEIXEIRA", "CONCEIÇÃO", "BRANDÃO", "GALVÃO"};
const char* kCity[] = {"São Paulo", "Ribeirão Preto", "Santos", "Campinas", "Jundiaí", "São José dos Campos", "Sorocaba"};
const char* kStreet[] = {"RUA DAS FLORES", "AV. BRASIL", "RUA SÃO JOÃO", "RUA 7 DE SETEMBRO", "AV. PAULISTA", "RUA DA CONSOLAÇÃO"};

// The array is taken by reference so that N comes from its declaration; a list can grow without a
// count to update. bounded(N) leaves N itself out, so the index stays in 0..N-1.
template <size_t N>
QString pick(QRandomGenerator& g, const char* const (&list)[N])
{
    return QString::fromUtf8(list[g.bounded(int(N))]);
}

// Writes customers 1..n in a single transaction. It returns false when the folder cannot be laid
// out, a row is refused or the commit fails; main() then leaves its mark in the folder, so the
// next run starts the fill again.
bool fill(const QString& folder, int n)
{
    datafolder::setPath(folder);
    if (!datafolder::layOut().ok) return false;
    // The program's own connection: the indexes need the program's collation.
    QSqlDatabase c = db::connection(registries::kCustomerFile);
    // The driver hands out its own sqlite3 pointer inside a QVariant. Qt still owns that
    // connection, so it is used here but must not be closed with sqlite3_close.
    sqlite3* db = *static_cast<sqlite3* const*>(c.driver()->handle().constData());
    // The fixed seed makes the same program draw the same customers again, so a refilled folder
    // stays comparable with the earlier one.
    QRandomGenerator g(4711);
    // With no journal and no syncing an interrupted fill can leave a broken file, which is
    // acceptable only because main() marks the folder while it is being filled. The negative cache
    // size is in KiB, about 195 MiB. BEGIN comes last because the journal mode and the syncing
    // cannot be changed inside a transaction.
    sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-200000; BEGIN", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO CADA (CODIGO, A1, A2, A3, A4, A5, A6, A7, A8, A9, A12, A13, A14, A18, A22, A24, A26, "
                       "A31, A32, DR, MEMO) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 'CENTRO', ?9, ?10, 'SP', ?11, ?12, ?13, "
                       "?14, 'CLIENTE', 0, 0, ?15, ?16)",
                       -1, &st, nullptr);
    for (int i = 1; i <= n; ++i) {
        QString name = pick(g, kFirst) + ' ' + pick(g, kSurname);
        // SILVA in about 15 % of the names, as in a Brazilian shop.
        name += g.bounded(100) < 15 ? QStringLiteral(" DA SILVA") : ' ' + pick(g, kSurname);
        // Three names in ten are lower-cased with their first letter put back: "MARIA SOUZA LIMA"
        // becomes "Maria souza lima". The search and the ordering thus meet mixed case. QLocale()
        // is the Brazilian default set in main().
        if (g.bounded(10) < 3) name = QLocale().toLower(name).replace(0, 1, name.at(0));
        const QString nick = g.bounded(3) == 0 ? pick(g, kFirst) + QStringLiteral("ZINHO") : QString();
        // The UTF-8 bytes die when the lambda returns, long before the statement runs, so
        // SQLITE_TRANSIENT is needed to make SQLite take its own copy.
        auto bind = [&](int at, const QString& v) {
            const QByteArray b = v.toUtf8();
            sqlite3_bind_text(st, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        };
        // Pads to four digits and never cuts: 7 gives "0007", 12345 stays "12345".
        bind(1, QString::number(i).rightJustified(4, '0'));
        bind(2, name);
        bind(3, nick);
        // Years run from 2010 to 2025. Days stop at 28, so the date exists in every month.
        bind(4, QStringLiteral("20%1-%2-%3").arg(10 + g.bounded(16)).arg(1 + g.bounded(12), 2, 10, QChar('0')).arg(1 + g.bounded(28), 2, 10, QChar('0')));
        bind(5, QStringLiteral("(11) 9%1-%2").arg(g.bounded(1000, 9999)).arg(g.bounded(1000, 9999)));
        bind(6, QStringLiteral("(11) 3%1-%2").arg(g.bounded(100, 999)).arg(g.bounded(1000, 9999)));
        bind(7, pick(g, kStreet) + QStringLiteral(", %1").arg(g.bounded(1, 3000)));
        bind(8, QStringLiteral("APTO %1").arg(g.bounded(1, 200)));
        bind(9, QStringLiteral("0%1-%2").arg(g.bounded(1000, 9999)).arg(g.bounded(100, 999)));
        bind(10, pick(g, kCity));
        bind(11, QStringLiteral("(11) 9%1-%2").arg(g.bounded(1000, 9999)).arg(g.bounded(1000, 9999)));
        bind(12, QStringLiteral("VENDEDOR %1").arg(g.bounded(8)));
        bind(13, QStringLiteral("REGIÃO %1").arg(g.bounded(20)));
        // Eleven digits do not fit the generator's int range, so nine digits and two digits are
        // drawn apart and joined as text.
        bind(14, QString::number(g.bounded(100000000, 999999999)) + QString::number(g.bounded(10, 99)));
        bind(15, QStringLiteral("2026-%1-%2").arg(1 + g.bounded(12), 2, 10, QChar('0')).arg(1 + g.bounded(28), 2, 10, QChar('0')));
        bind(16, g.bounded(5) == 0 ? QStringLiteral("Cliente desde a inauguração; prefere armações leves.") : QString());
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::printf("fill failed: %s\n", sqlite3_errmsg(db));
            return false;
        }
        // A statement must be reset before it can be stepped again. Reset keeps the old bindings,
        // which does no harm here because all 16 are bound anew for each customer.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The journal mode can change only outside a transaction, hence after the COMMIT.
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    // Closes the program's connections so that the measuring process finds the file released;
    // neither c nor db may be used after this.
    db::closeAll();
    return ok;
}

// The same first screenful of names read directly through SQLite.
Figures bareFirstPage(const QString& sql, int runs)
{
    QSqlDatabase c = db::connection(registries::kCustomerFile);
    return testing::measure([&] {
        // A new query for each run puts the parsing of the SQL inside the measured time.
        // Forward-only keeps Qt from caching the rows already read.
        QSqlQuery q(c);
        q.setForwardOnly(true);
        q.exec(sql);
        int rows = 0;
        while (q.next()) ++rows;
        return rows;
    }, runs);
}

Figures openScreen(int runs)
{
    // Each run covers the whole life of a screen: building, showing, the events waiting after
    // show() and the deletion. Without processEvents() the clock would stop before the queued
    // painting was done.
    return testing::measure([] {
        auto* s = new registries::Cadastro;
        s->show();
        QApplication::processEvents();
        delete s;
    }, runs);
}

// Runs in the fresh process started by main(). The order matters: starting memory first, then the
// empty registry, the picker, the filled screen, and the peak last. Returns 1 only when the empty
// registry cannot be laid out.
int measure(const QString& folder, int n)
{
    // VmHWM is a high-water mark that does not fall by itself, so the figure before any screen has
    // to be taken here, ahead of all other work.
    const long rssStart = statusKb("VmHWM:");
    std::printf("%d customers (%s)\n", n, qPrintable(folder));

    // The same screen over an empty registry: the bare cost of opening it.
    Figures bareOpen;
    {
        QTemporaryDir empty;
        datafolder::setPath(empty.path());
        if (!datafolder::layOut().ok) return 1;
        // Two openings are thrown away first, so that one-time costs such as loading fonts and
        // styles do not weigh on the bare figures.
        openScreen(2);
        bareOpen = openScreen(5);
        // The connections must be closed before the temporary folder is deleted at the end of this
        // block and before the data path moves to the filled folder.
        db::closeAll();
    }
    datafolder::setPath(folder);

    // Name picker, "silva": the first screenful of both lists.
    const Figures bareSilva = bareFirstPage(
        "SELECT A1 FROM CADA WHERE A1 <> '' AND A1 LIKE '%silva%' ORDER BY A1 COLLATE FOLD, ID LIMIT 100", 7);
    {
        registries::PESCADA picker;
        // The text is entered before the clock starts; the runs time search() and the row count
        // only.
        picker.findChild<QLineEdit*>("NOME")->setText(QStringLiteral("silva"));
        int shown = 0;
        const Figures s = testing::measure([&] {
            picker.search();
            shown = picker.findChild<QListView*>("RESU")->model()->rowCount();
        }, 7);
        // The limit follows the size: 300 ms from 1,000,000 customers up, 100 ms below that.
        print("name picker \"silva\": first screenful of names and nicknames", s, bareSilva, n >= 1000000 ? "300 ms" : "100 ms");
        std::printf("    (%d names read so far)\n", shown);
        // The two surnames meet in about 0.85 / (34 * 34) of the names, some 74 in 100,000. That
        // is fewer than the 100 rows the bare query asks for, so at this size it cannot stop early
        // and must go through the whole table.
        picker.findChild<QLineEdit*>("NOME")->setText(QString::fromUtf8("galvão cardoso"));
        const Figures bareRare = bareFirstPage(
            QString::fromUtf8("SELECT A1 FROM CADA WHERE A1 LIKE '%galvão cardoso%' ORDER BY A1 COLLATE FOLD, ID LIMIT 100"), 3);
        const Figures r = testing::measure([&] { picker.search(); }, 5);
        print("name picker \"galvão cardoso\" (a rarer text)", r, bareRare, n >= 1000000 ? "300 ms" : "100 ms");
    }

    // The customer screen, its lists filled.
    openScreen(1);
    const Figures open = openScreen(5);
    print("opening the customer screen (Cadastro)", open, bareOpen, "300 ms");
    {
        // Opened once more outside the timing, only to count how many names the box loads at
        // first.
        registries::Cadastro s;
        s.show();
        QApplication::processEvents();
        std::printf("    (name box holds %d names until scrolled)\n", s.findChild<QComboBox*>("A1")->count());
    }
    // Taken after the picker and every screen, so it covers the largest moment of them all. The
    // limit of 120 MB is compared in kB: 120 * 1024 = 122,880.
    const long peak = statusKb("VmHWM:");
    std::printf("  peak memory (VmHWM): %ld MB with the picker and the screen used; bare (the process before any "
                "screen) %ld MB; target under 120 MB: %s\n",
                peak / 1024, rssStart / 1024, peak < 120 * 1024 ? "met" : "NOT MET");
    return 0;
}

} // namespace

// The program plays two parts. Started with sizes, or with nothing, it fills the folders and
// starts itself once per size; started with --measure, a folder and a count, it measures that
// folder and ends.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Set before the two parts separate, because fill() lower-cases names through the default
    // locale and the screens run under it as well.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("--measure")) return measure(args[1], args[2].toInt());

    QList<int> sizes;
    for (const QString& a : args) sizes << a.toInt();
    if (sizes.isEmpty()) sizes = {100000, 1000000};
    for (int n : sizes) {
        const QString folder = QDir::temp().filePath(QStringLiteral("otica-bench-lists-%1").arg(n));
        // A folder is reused only when it holds the database and no leftover mark. A mark means
        // that an earlier fill stopped halfway, so the folder is wiped and filled anew.
        if (!QFile::exists(QDir(folder).filePath(QStringLiteral("cada.db"))) ||
            QFile::exists(QDir(folder).filePath(QStringLiteral(".filling")))) {
            QElapsedTimer t;
            t.start();
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            // The mark is written before the first row and removed only after fill() succeeds, so
            // a crash, a kill or an error leaves it in place.
            QFile mark(QDir(folder).filePath(QStringLiteral(".filling")));
            mark.open(QIODevice::WriteOnly);
            mark.close();
            if (!fill(folder, n)) {
                std::printf("could not fill %d customers\n", n);
                return 1;
            }
            QFile::remove(mark.fileName());
            std::printf("%d customers written in %.0f s\n", n, t.elapsed() / 1000.0);
        }
        // Without this flush, text still in this process's buffer would appear after the figures
        // of the process started next when the output is redirected.
        std::fflush(stdout);
        // Waits for the measuring process to end, so the sizes run one after another and do not
        // compete for disk and processor.
        QProcess::execute(app.applicationFilePath(), {QStringLiteral("--measure"), folder, QString::number(n)});
    }
    return 0;
}
