// The closing screen's search list and the site export with ten years of orders: 200,000 orders
// (300 open) and 500,000 OS2 rows. Each search shows its first page (200 rows) and its count;
// each key of the phone and address searches shows its first page; the export writes net from
// every OS2 row. Beside each, the same statements run bare through SQLite's C API, alternated run
// by run.
#include "service/core/ordersearch.h"
#include "service/core/serviceorder.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "registries/core/customer.h"

#include "bench/common/filling.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

using bench::bindText;
using bench::fillRows;
using bench::handleOf;
using bench::name;

const int kOrders = 200000;
const int kClosingRows = 500000;
const int kPage = 200;

QString number(int i) { return QString::number(i).rightJustified(5, '0'); }
QString day(int i) { return QDate(2016, 12, 1).addDays(i / 55).toString(Qt::ISODate); }
QString phone(int i) { return QString("9%1").arg((i * 7919) % 100000000, 8, 10, QChar('0')); }
QString street(int i) { return QString::fromUtf8("RUA SÃO %1 %2").arg(QString::fromUtf8(bench::kLast[i % 10])).arg(i % 900); }

bool fill()
{
    return fillRows(service::kOrderFile,
                    "INSERT INTO OS (CODIGO, O1, O2, O4, O6, O12, O13, O15, O21, O23, T3) "
                    "VALUES (?,?,?,?,?,?,'IMPRESSORA',?,?,'10:15:00',?)",
                    1, kOrders + 1,
                    [](sqlite3_stmt* s, int i) {
                        const bool open = i % 667 == 0;
                        bindText(s, 1, number(i));
                        bindText(s, 2, name(i));
                        bindText(s, 3, day(i));
                        bindText(s, 4, phone(i));
                        bindText(s, 5, street(i));
                        bindText(s, 6, open ? QString() : day(i + 100));
                        bindText(s, 7, QString("SN%1").arg(i % 60000));
                        bindText(s, 8, open ? QString("Aberta") : QString("Executado"));
                        bindText(s, 9, i % 2 ? QString("PEDRO") : QString::fromUtf8("JOÃO"));
                    }) &&
           fillRows(service::kClosingFile,
                    "INSERT INTO OS2 (CODIGO, O1, O13, O11, O15, O16, T5, T2, T15, RE, T16) "
                    "VALUES (?,?,'IMPRESSORA','BALCÃO',?,'NÃO LIGA','LIMPEZA E TROCA DA FONTE','5 DIAS',?,?,?)",
                    0, kClosingRows,
                    [](sqlite3_stmt* s, int r) {
                        const int i = r * 2 / 5 + 1;
                        bindText(s, 1, number(i));
                        bindText(s, 2, name(i));
                        bindText(s, 3, QString("SN%1").arg(i % 60000));
                        sqlite3_bind_int64(s, 4, 150000 + (i % 5000) * 3700);
                        bindText(s, 5, day(i + 100));
                        bindText(s, 6, day(i + 190));
                    }) &&
           fillRows(QString::fromLatin1(registries::kCustomerFile), "INSERT INTO CADA (CODIGO, A1, A15) VALUES (?,?,?)", 0,
                    10000, [](sqlite3_stmt* s, int i) {
                        bindText(s, 1, bench::code(i + 1));
                        bindText(s, 2, name(i));
                        bindText(s, 3, QString("cliente%1@exemplo.com.br").arg(i));
                    });
}

const char* kColumns = "SELECT O2, O23, CODIGO, O1, O21, O15, O4, O6, O13 FROM OS WHERE ";

// Our first page and count of a search beside the same two statements bare.
void searchFigure(sqlite3* h, const char* what, service::OrderSearchKind kind, const QString& where,
                  const QString& order, const QStringList& binds, const service::OrderSearch& base)
{
    service::OrderSearch s = base;
    s.kind = kind;
    const QByteArray page = (kColumns + where + " ORDER BY " + order + " LIMIT 200 OFFSET 0").toUtf8();
    const QByteArray count = ("SELECT COUNT(*) FROM OS WHERE " + where).toUtf8();
    const auto f = bench::alternate(
        [&] {
            const auto rows = service::orderSearchRows(s, 0, kPage);
            const auto n = service::orderSearchCount(s);
            if (!rows.ok() || !n.ok()) std::printf("search failed\n");
        },
        [&] {
            bench::bareRun(h, page.constData(), binds);
            bench::bareRun(h, count.constData(), binds);
        },
        7);
    bench::reportGoal(what, f, 200, 0);
}

void keyFigure(sqlite3* h, const char* what, service::OrderSearchKind kind, const char* column, const QString& typed)
{
    service::OrderSearch s;
    s.kind = kind;
    s.text = typed;
    const QByteArray page = (kColumns + QString("%1 >= ? COLLATE FOLD AND %1 < ? COLLATE FOLD AND %1 LIKE ? ESCAPE '\\' "
                                                "ORDER BY %1 COLLATE FOLD LIMIT 200 OFFSET 0").arg(column)).toUtf8();
    const auto f = bench::alternate(
        [&] {
            if (!service::orderSearchRows(s, 0, kPage).ok()) std::printf("search failed\n");
        },
        [&] { bench::bareRun(h, page.constData(), {typed, typed + QChar(0xFFFF), db::startsPattern(typed)}); }, 7);
    bench::reportGoal(what, f, 100, 0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) {
        std::printf("lay-out failed\n");
        return 1;
    }
    QElapsedTimer filling;
    filling.start();
    if (!fill()) return 1;
    std::printf("%s orders (%s open), %s OS2 rows (filled in %.1f s)\n",
                qPrintable(db::selectText(service::kOrderFile, "SELECT COUNT(*) FROM OS")),
                qPrintable(db::selectText(service::kOrderFile, "SELECT COUNT(*) FROM OS WHERE O21 = 'Aberta'")),
                qPrintable(db::selectText(service::kClosingFile, "SELECT COUNT(*) FROM OS2")), filling.elapsed() / 1000.0);

    QSqlDatabase conn = QSqlDatabase::addDatabase("QSQLITE", "bare");
    conn.setDatabaseName(datafolder::dbPath(service::kOrderFile));
    if (!conn.open()) return 1;
    db::registerFunctions(conn);
    sqlite3* h = handleOf(conn);

    using K = service::OrderSearchKind;
    service::OrderSearch period;
    period.from = "01/01/2001";
    period.to = "01/01/2099";
    period.dateField = QString::fromUtf8("EMISSÃO");
    period.customer = QString::fromUtf8("JOSÉ");
    period.position = "Exec";
    period.technician = "PEDRO";
    const QStringList range{"2001-01-01", "2099-01-01"};
    const QString inPeriod = "O2 >= ? AND O2 <= ?";
    const QString newest = "O2 DESC, CODIGO DESC";
    searchFigure(h, "open orders (opening the screen)", K::Open, "O21 = ?", "O21, LENGTH(CODIGO), CODIGO", {"Aberta"}, period);
    searchFigure(h, "period", K::Period, inPeriod, newest, range, period);
    searchFigure(h, "period and customer", K::Customer, inPeriod + " AND O1 LIKE ? ESCAPE '\\'", newest,
                 range + QStringList{db::startsPattern(period.customer)}, period);
    searchFigure(h, "period and position", K::Position, inPeriod + " AND O21 LIKE ? ESCAPE '\\'", newest,
                 range + QStringList{db::startsPattern(period.position)}, period);
    searchFigure(h, "period and technician", K::Technician, inPeriod + " AND T3 LIKE ? ESCAPE '\\'", newest,
                 range + QStringList{db::startsPattern(period.technician)}, period);
    searchFigure(h, "every order (Ver todas)", K::All, "1 = 1", "CODIGO", {}, period);
    for (const char* typed : {"9", "98", "987", "9876"})
        keyFigure(h, qPrintable(QString("phone key, \"%1\"").arg(typed)), K::Phone, "O4", typed);
    for (const char* typed : {"r", "ru", "rua s", "rua são l"})
        keyFigure(h, qPrintable(QString::fromUtf8("address key, \"%1\"").arg(QString::fromUtf8(typed))), K::Address, "O6",
                  QString::fromUtf8(typed));

    // The export: ours once per run beside a bare INSERT ... SELECT of the same rows.
    QVector<double> ours, bare;
    for (int r = 0; r < 3; ++r) {
        QElapsedTimer t;
        t.start();
        const service::OrdersExported e = service::exportOrdersToSite();
        ours << t.nsecsElapsed() / 1e6;
        if (!e.ok || e.rows != kClosingRows) std::printf("export failed: %s (%d rows)\n", qPrintable(e.message), e.rows);
        QSqlDatabase net = db::connection(service::kSiteOrdersFile);
        sqlite3* n = handleOf(net);
        const QByteArray attach = ("ATTACH DATABASE '" + datafolder::dbPath(service::kClosingFile) + "' AS os2b").toUtf8();
        bench::runSql(n, attach.constData());
        t.restart();
        bench::runSql(n, "BEGIN IMMEDIATE");
        bench::runSql(n, "DELETE FROM net");
        bench::runSql(n, "INSERT INTO net SELECT CAST(CAST(CODIGO AS INTEGER) AS TEXT), O1, O13, O11, O15, O16, T5, T2, "
                         "T15, RE, T16, NULL FROM os2b.OS2");
        bench::runSql(n, "COMMIT");
        bare << t.nsecsElapsed() / 1e6;
        bench::runSql(n, "DETACH DATABASE os2b");
    }
    bench::reportGoal("site export, 500,000 OS2 rows", {testing::figuresOf(ours), testing::figuresOf(bare)}, 5000, 0);
    return 0;
}
