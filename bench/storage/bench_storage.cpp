// Storage figures at a shop's scale, each beside a bare baseline timed in the same run (runs
// interleaved, so both see the same machine load):
//   - a new key + save into a numbered table of 200,000 and of 1,000,000 rows, against a bare
//     INSERT transaction of the same row (target: at most 2x);
//   - a customer save with a new code at 1,000,000 customers, against a bare INSERT transaction of
//     the same row into the customer table (target: at most 3x);
//   - readjusting the sale price of 15,000 products, against the same UPDATEs run directly in one
//     transaction (target: at most 3x).
// Run: bench_storage [runs]   (default 7; each save figure is the mean of 20 saves per run)
#include "products/core/readjust.h"
#include "registries/core/customer.h"

#include "common/datafolder.h"
#include "common/db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Shop-like names: Brazilian first names and surnames with accents, SILVA in 15 % of them.
const char* kFirst[] = {"JOÃO", "MARIA", "JOSÉ", "ANA", "CONCEIÇÃO", "PEDRO", "LÚCIA", "ANTÔNIO", "FRANCISCA",
                        "LUÍS", "ADRIANA", "MÁRCIO", "JULIANA", "SEBASTIÃO", "PATRÍCIA", "ANDRÉ"};
const char* kLast[] = {"SOUZA", "OLIVEIRA", "SANTOS", "PEREIRA", "LIMA", "GONÇALVES", "ARAÚJO", "FERREIRA",
                       "RODRIGUES", "ALMEIDA", "COSTA", "GOMES", "RIBEIRO", "CARVALHO", "MARTINS", "ROCHA", "LOPES"};

quint32 g_seed = 12345;
quint32 rnd() { return g_seed = g_seed * 1664525u + 1013904223u; }

QString personName()
{
    const QString first = QString::fromUtf8(kFirst[rnd() % 16]);
    const QString middle = QString::fromUtf8(kLast[rnd() % 17]);
    const QString last = rnd() % 100 < 15 ? QStringLiteral("SILVA") : QString::fromUtf8(kLast[rnd() % 17]);
    return first + QStringLiteral(" ") + middle + QStringLiteral(" DA ") + last;
}

QVariantMap customerRow(int i)
{
    return {{"CODIGO", QString::number(i).rightJustified(4, '0')},
            {"A1", personName()},
            {"A2", QString::fromUtf8(kFirst[rnd() % 16])},
            {"A3", QString::fromUtf8("RUA DAS ACÁCIAS, %1").arg(rnd() % 2000)},
            {"A4", QString::number(10000000000LL + rnd() % 900000000)},
            {"A5", QString::number(rnd() % 90000000)},
            {"A6", QString::fromUtf8("SÃO PAULO")},
            {"A7", "SP"},
            {"A8", QString::number(1000000 + rnd() % 8999999)},
            {"A9", QString::fromUtf8("JARDIM SÃO BENTO")},
            {"A12", QString("(11)9%1-%2").arg(rnd() % 9000 + 1000).arg(rnd() % 9000 + 1000)},
            {"A15", QString("2015-%1-%2").arg(rnd() % 12 + 1, 2, 10, QChar('0')).arg(rnd() % 28 + 1, 2, 10, QChar('0'))},
            {"A18", "ANA"},
            {"A22", QString("REGIAO %1").arg(rnd() % 20)},
            {"A26", "CLIENTE"},
            {"A31", qint64(rnd() % 5000) * 10000},
            {"MEMO", QString::fromUtf8("Cliente desde a abertura; prefere armações de acetato.")}};
}

// Fills a table through one raw prepared statement in one transaction.
bool fill(const QString& file, const QString& table, int from, int to, const std::function<QVariantMap(int)>& row)
{
    QSqlDatabase c = db::connection(file);
    QSqlQuery q(c);
    if (!q.exec("BEGIN")) return false;
    const QVariantMap sample = row(from);
    QStringList marks;
    for (int i = 0; i < sample.size(); ++i) marks << "?";
    if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, sample.keys().join(','), marks.join(','))))
        return false;
    for (int i = from; i <= to; ++i) {
        const QVariantMap r = i == from ? sample : row(i);
        int k = 0;
        for (auto it = r.constBegin(); it != r.constEnd(); ++it) q.bindValue(k++, it.value());
        if (!q.exec()) return false;
    }
    q.finish();
    return q.exec("COMMIT");
}

struct Figures {
    QVector<double> ms;
    void add(double v) { ms << v; }
    double median() const { auto s = ms; std::sort(s.begin(), s.end()); return s[s.size() / 2]; }
    double min() const { return *std::min_element(ms.begin(), ms.end()); }
    double max() const { return *std::max_element(ms.begin(), ms.end()); }
};

double timed(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

void report(const char* what, const Figures& measured, const Figures& bare, double target)
{
    const double ratio = measured.median() / bare.median();
    std::printf("%s\n  measured  min %8.3f  median %8.3f  max %8.3f ms\n  bare      min %8.3f  median %8.3f  max %8.3f ms\n"
                "  ratio (medians) %.2fx, target at most %.0fx: %s\n",
                what, measured.min(), measured.median(), measured.max(), bare.min(), bare.median(), bare.max(), ratio, target,
                ratio <= target ? "met" : "NOT MET");
    std::fflush(stdout);
}

// A bare INSERT transaction of one row, on the same connection the program uses.
void bareInsert(const QString& file, const QString& table, const QVariantMap& row)
{
    QSqlDatabase c = db::connection(file);
    QSqlQuery q(c);
    q.exec("BEGIN IMMEDIATE");
    QStringList marks;
    for (int i = 0; i < row.size(); ++i) marks << "?";
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, row.keys().join(','), marks.join(',')));
    int k = 0;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) q.bindValue(k++, it.value());
    if (!q.exec()) std::printf("bare insert failed: %s\n", qPrintable(q.lastError().text()));
    q.finish();
    q.exec("COMMIT");
}

// New key + save into the customer-sized numbered table, at the table's current size.
// Keys of the bare inserts: never reused by a later call, or the bare insert fails at once.
int g_bareKey = 900000000;

void newKeyAndSave(int rows, int runs, int perRun)
{
    Figures measured, bare;
    int& bareKey = g_bareKey;
    for (int r = 0; r < runs; ++r) {
        measured.add(timed([&] {
            for (int i = 0; i < perRun; ++i) {
                QVariantMap row = customerRow(0);
                row.remove("CODIGO");
                db::Transaction tx(registries::kCustomerFile);
                const QString key = db::nextKey(tx, registries::kCustomerFile, "CADA", "CODIGO", 4);
                row["CODIGO"] = key;
                db::insertRow(tx, registries::kCustomerFile, "CADA", row);
                tx.commit();
            }
        }) / perRun);
        bare.add(timed([&] {
            for (int i = 0; i < perRun; ++i) {
                QVariantMap row = customerRow(0);
                row["CODIGO"] = QString("B%1").arg(++bareKey);  // a key the numbering counts as 0
                bareInsert(registries::kCustomerFile, "CADA", row);
            }
        }) / perRun);
    }
    report(qPrintable(QStringLiteral("new key + save, table of %L1 rows (per save)").arg(rows)), measured, bare, 2);
}

void customerSave(int rows, int runs, int perRun)
{
    Figures measured, bare;
    int bareKey = 910000000;
    registries::CustomerForm form = registries::customerFormFromRow(customerRow(0));
    form["CODIGO"] = QString();
    for (int r = 0; r < runs; ++r) {
        measured.add(timed([&] {
            for (int i = 0; i < perRun; ++i) registries::saveCustomer(form, QString::fromUtf8("ÓTICA VISÃO"));
        }) / perRun);
        bare.add(timed([&] {
            for (int i = 0; i < perRun; ++i) {
                QVariantMap row = registries::customerRowFromForm(form, QString::fromUtf8("ÓTICA VISÃO"));
                row["CODIGO"] = QString("B%1").arg(++bareKey);
                bareInsert(registries::kCustomerFile, "CADA", row);
            }
        }) / perRun);
    }
    report(qPrintable(QStringLiteral("customer save with a new code, %L1 customers (per save)").arg(rows)), measured, bare, 3);
}

void readjust(int runs)
{
    const QString file = "Esto.Mdb";
    const int total = 60000, inBrand = 15000;
    if (!fill(file, "ESTO", 1, total, [&](int i) {
            return QVariantMap{{"CODIGO", QString::number(i).rightJustified(6, '0')},
                               {"E2", QString("F%1").arg(i)},
                               {"E3", QString("789%1").arg(i, 10, 10, QChar('0'))},
                               {"E5", QString::fromUtf8("ARMAÇÃO ACETATO %1").arg(i)},
                               {"E7", i % 4 == 0 ? QString("RAY-BAN") : QString("MARCA %1").arg(i % 4)},
                               {"E8", qint64(100000 + i)},
                               {"E22", qint64(250000 + i)},
                               {"E26", "SOLAR"},
                               {"E30", qint64(20000)}};
        })) {
        std::printf("filling products failed\n");
        return;
    }
    QStringList codes;
    {
        QSqlQuery q(db::connection(file));
        q.exec("SELECT CODIGO FROM ESTO WHERE E7 = 'RAY-BAN'");
        while (q.next()) codes << q.value(0).toString();
    }
    Figures measured, bare;
    for (int r = 0; r < runs; ++r) {
        measured.add(timed([&] {
            products::readjust(products::ReadjustBy::Brand, "RAY-BAN", products::ReadjustWhat::SalePrice, Money::fromReais(1), {});
        }));
        bare.add(timed([&] {
            QSqlQuery q(db::connection(file));
            q.exec("BEGIN IMMEDIATE");
            q.prepare("UPDATE ESTO SET E22 = E22 + 1 WHERE CODIGO = ? COLLATE FOLD");
            for (const QString& c : std::as_const(codes)) {
                q.bindValue(0, c);
                q.exec();
            }
            q.finish();
            q.exec("COMMIT");
        }));
    }
    report(qPrintable(QStringLiteral("readjusting %L1 products of %L2 (whole readjustment)").arg(codes.size()).arg(total)),
           measured, bare, 3);
    Q_UNUSED(inBrand);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 7;
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) {
        std::printf("lay-out failed\n");
        return 1;
    }
    QElapsedTimer t;
    t.start();
    if (!fill(registries::kCustomerFile, "CADA", 1, 200000, customerRow)) return 1;
    std::printf("200,000 customers written in %.0f ms\n", t.nsecsElapsed() / 1e6);
    newKeyAndSave(200000, runs, 20);
    t.restart();
    // The saves above took the codes after 200,000: the rest of the million follows them.
    const int next = db::selectText(registries::kCustomerFile, "SELECT MAX(CAST(CODIGO AS INTEGER)) FROM CADA").toInt() + 1;
    const int have = db::selectText(registries::kCustomerFile, "SELECT COUNT(*) FROM CADA").toInt();
    if (!fill(registries::kCustomerFile, "CADA", next, next + (1000000 - have) - 1, customerRow)) {
        std::printf("filling customers failed\n");
        return 1;
    }
    std::printf("1,000,000 customers written in %.0f ms\n", t.nsecsElapsed() / 1e6);
    newKeyAndSave(1000000, runs, 20);
    customerSave(1000000, runs, 20);
    readjust(runs);
    return 0;
}
