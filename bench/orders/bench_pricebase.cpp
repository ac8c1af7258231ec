// The supplier price file of 20,000 lines imported with products (base, groups and the dollar
// products in one transaction, 50,000 products registered), beside a bare SQLite transaction
// writing the same rows through one connection with the files attached and statements prepared
// once; then the base search narrowing 20,000 items on each keystroke (the first page of the
// grid) beside the same statement stepped bare. Runs alternated pair by pair.
#include "orders/core/pricebase.h"
#include "orders/core/pricebaseimport.h"

#include "bench/common/bare.h"
#include "bench/common/filling.h"
#include "common/core/printerport.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "products/core/product.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace orders;
using namespace bench;

namespace {

const char* kParts[] = {"PLACA MÃE", "PROCESSADOR", "MEMÓRIA DDR4", "DISCO SSD", "FONTE ATX", "GABINETE", "MONITOR LED",
                        "TECLADO", "MOUSE ÓPTICO", "PLACA DE VÍDEO"};

// Builds one fixed-width line of 82 characters by overwriting blanks: the item number at column 4,
// the description from column 13, and a price whose comma sits at column 79. For i = 1234 the code
// is 01235, the whole part is 10 + 1234 % 900 = 344 and the cents are 34, so the line ends in
// 344,34.
QString lineOf(int i)
{
    QString l(82, QLatin1Char(' '));
    const QString c = QString::number(i + 1).rightJustified(5, '0');
    l.replace(4, 5, c);
    // Cutting at 56 characters ends the description before column 69, clear of the price, whose
    // whole part has at most three digits (10 to 909). The replacement covers as many characters
    // as it inserts, so later columns do not shift.
    const QString d = (QString::fromUtf8(kParts[i % 10]) + QString(" MOD %1 %2").arg(i).arg(QString::fromUtf8(kLast[i % 10]))).left(56);
    l.replace(13, d.size(), d);
    const QString whole = QString::number(10 + i % 900);
    l.replace(79 - whole.size(), whole.size(), whole);
    l[79] = ',';
    l.replace(80, 2, QString::number(i % 100).rightJustified(2, '0'));
    return l;
}

// The hand-written counterpart of importPriceFile(). open() has to succeed before import(), which
// reuses the prepared statements on every run and so pays no preparation cost inside the timing.
struct Bare {
    sqlite3* h = nullptr;
    sqlite3_stmt *clearBs = nullptr, *clearGroups = nullptr, *insert = nullptr, *find = nullptr, *add = nullptr,
                 *update = nullptr, *group = nullptr;
    // Returns null after printing the SQLite error; open() turns any null statement into a failed
    // open.
    sqlite3_stmt* prep(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) std::printf("bare prepare: %s\n", sqlite3_errmsg(h));
        return s;
    }
    bool open()
    {
        // Qt keeps the connection registered under its name, so the handle taken from it stays
        // valid after the local conn goes out of scope.
        QSqlDatabase conn = QSqlDatabase::addDatabase("QSQLITE", "bare");
        conn.setDatabaseName(datafolder::dbPath(kPriceBaseFile));
        if (!conn.open()) return false;
        // Has to come before prep(): find and update use COLLATE FOLD, a collation SQLite does not
        // have built in, and an unknown collation makes the preparation fail.
        db::registerFunctions(conn);
        h = handleOf(conn);
        runSql(h, "PRAGMA journal_mode=DELETE");
        // Attaching the groups and product files to the price base connection lets one BEGIN and
        // COMMIT cover all three.
        runSql(h, QStringLiteral("ATTACH DATABASE '%1' AS bsg").arg(datafolder::dbPath(kPriceBaseGroupsFile)).toUtf8());
        runSql(h, QStringLiteral("ATTACH DATABASE '%1' AS esto").arg(datafolder::dbPath(products::kProductFile)).toUtf8());
        clearBs = prep("DELETE FROM main.bs");
        clearGroups = prep("DELETE FROM bsg.a1");
        insert = prep("INSERT INTO main.bs (CODIGO, DESCRICAO, VALOR, ps, NV, VV) VALUES (?,?,?,'NÃO',0,?)");
        find = prep("SELECT E27 FROM esto.ESTO WHERE CODIGO = ? COLLATE FOLD LIMIT 1");
        add = prep("INSERT INTO esto.ESTO (CODIGO, E4, E5, E6, E8, E11, E12, E13, E14, E15, E17, E19, E20, E21, E22, E18, "
                   "E10, E23, E25, E26, E27, E28, E30) VALUES (?,?,?,'PC',?,?,0,0,0,0,0,?,0,0,?,?,?,'DÓLAR',0,?,'Pelmar 10','S',0)");
        update = prep("UPDATE esto.ESTO SET E5 = ?, E8 = ?, E11 = ?, E19 = ?, E22 = ?, E18 = ?, E10 = ?, E23 = 'DÓLAR' "
                      "WHERE CODIGO = ? COLLATE FOLD");
        group = prep("INSERT INTO bsg.a1 (a1) VALUES (?)");
        return clearBs && clearGroups && insert && find && add && update && group;
    }
    // For statements that return no rows. The reset makes the statement ready to run again but
    // keeps its bound values, so callers bind every parameter anew before the next step.
    static void step(sqlite3_stmt* s)
    {
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    // The same work as the import: parse, base row, product looked up and added or updated.
    void import(const QByteArray& bytes)
    {
        runSql(h, "BEGIN IMMEDIATE");
        // Groups and base rows are emptied inside the transaction, so repeated runs do not pile
        // up. Products stay: once a code has been added, later runs find it and take the update
        // branch.
        step(clearGroups);
        step(clearBs);
        QSet<QString> groups;
        const QStringList lines = printerport::fromWindows1252(bytes).split("\r\n");
        for (const QString& l : lines) {
            PriceFileItem it;
            if (readPriceFileLine(l, &it) != PriceFileLine::Item) continue;
            // The factors 0.1, 5.0 and 0.2 here correspond to margin 10, rate 5 and margin1 20 in
            // main(), and must change with them for both sides to do equal work. A price of 100
            // gives vv = 110, then 110 * 5 = 550 for the base row and p1 = 110 + 22 = 132.
            const Money vv = it.price + it.price * 0.1;
            bindText(insert, 1, it.code);
            bindText(insert, 2, it.description);
            sqlite3_bind_int64(insert, 3, (vv * 5.0).raw());
            sqlite3_bind_int64(insert, 4, vv.raw());
            step(insert);
            bindText(find, 1, it.code);
            const bool found = sqlite3_step(find) == SQLITE_ROW;
            // The row has to be released before the next line binds a new code, because SQLite
            // refuses to bind to a statement that is still in the middle of a result.
            sqlite3_reset(find);
            const qint64 p1 = (vv + vv * 0.2).raw();
            if (found) {
                bindText(update, 1, it.description);
                sqlite3_bind_int64(update, 2, it.price.raw());
                sqlite3_bind_double(update, 3, 10);
                sqlite3_bind_int64(update, 4, vv.raw());
                sqlite3_bind_int64(update, 5, p1);
                sqlite3_bind_int64(update, 6, vv.raw());
                sqlite3_bind_int64(update, 7, vv.raw());
                bindText(update, 8, it.code);
                step(update);
            } else {
                bindText(add, 1, it.code);
                // Fixed text for the same day as s.today in main().
                bindText(add, 2, "2026-12-17");
                bindText(add, 3, it.description);
                sqlite3_bind_int64(add, 4, it.price.raw());
                sqlite3_bind_double(add, 5, 10);
                sqlite3_bind_int64(add, 6, vv.raw());
                sqlite3_bind_int64(add, 7, p1);
                sqlite3_bind_int64(add, 8, vv.raw());
                sqlite3_bind_int64(add, 9, vv.raw());
                bindText(add, 10, it.group);
                step(add);
            }
            // The set drops repeats, so the loop after the lines writes one row per distinct
            // group, in no particular order.
            groups.insert(it.group);
        }
        for (const QString& g : groups) {
            bindText(group, 1, g);
            step(group);
        }
        runSql(h, "COMMIT");
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Brazilian Portuguese writes decimals with a comma, as lineOf() does. Set before any import
    // so that code using the default locale sees it.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTemporaryDir dir;
    // The path must be set before layOut() and before Bare::open(), which asks datafolder for its
    // file paths and needs the tables in place to prepare its statements.
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) {
        std::printf("lay-out failed\n");
        return 1;
    }
    // 50,000 products registered by hand, under codes the supplier file does not use.
    if (!fillRows(products::kProductFile, "INSERT INTO ESTO (CODIGO, E5, E19, E22, E23, E30) VALUES (?,?,?,?,'REAL',?)", 1,
                  50001, [](sqlite3_stmt* s, int i) {
                      bindText(s, 1, code(i));
                      bindText(s, 2, QString::fromUtf8(kGoods[i % 7]) + QString(" MOD %1").arg(i));
                      sqlite3_bind_int64(s, 3, 400000 + i);
                      sqlite3_bind_int64(s, 4, 600000);
                      sqlite3_bind_double(s, 5, 10.0);
                  })) {
        std::printf("fill failed\n");
        return 1;
    }
    QStringList lines;
    for (int i = 0; i < 20000; ++i) lines << lineOf(i);
    const QByteArray file = printerport::toWindows1252(lines.join("\r\n") + "\r\n");
    PriceImportSettings s;
    s.margin = 10;
    s.rate = Money::fromReais(5);
    s.margin1 = 20;
    s.products = true;
    s.today = QDate(2026, 12, 17);
    Bare bare;
    if (!bare.open()) {
        std::printf("bare open failed\n");
        return 1;
    }
    bool ok = true;
    // The import stands before "&& ok" so that it still runs after an earlier failure; the other
    // order would skip it and time an empty call.
    const auto imports = alternate([&] { ok = importPriceFile(file, s).result.ok && ok; }, [&] { bare.import(file); }, 5);
    if (!ok) std::printf("import failed\n");
    reportGoal("import 20,000 lines with products", imports, 3000, 0);

    // One keystroke: the first page of the grid for the text typed so far.
    const QStringList typed{"p", "pl", "pla", "plac", "placa", "placa ", "placa d", "placa de", "vídeo", "mod 1999", "zzz"};
    // Shared by both searches but advanced only by the bare one, so a pair looks for the same text
    // as long as the program's search runs first.
    int k = 0;
    // The rowid settles ties between equal descriptions, which gives the page of 200 a definite
    // order. The doubled backslash reaches SQLite as a single escape character.
    const QByteArray sql = "SELECT CODIGO, DESCRICAO, VV, rowid FROM bs WHERE DESCRICAO LIKE ? ESCAPE '\\' "
                           "ORDER BY DESCRICAO COLLATE FOLD, rowid LIMIT 200";
    const auto keys = alternate(
        [&] {
            const auto page = priceBasePage(typed[k % typed.size()], nullptr, 200);
            if (!page) std::printf("search failed\n");
        },
        [&] { bareRun(bare.h, sql.constData(), {db::containsPattern(typed[k++ % typed.size()])}); }, 44);
    reportGoal("kitpe keystroke over 20,000 items", keys, 50, 0);
    return 0;
}
