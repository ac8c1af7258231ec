// Product and movement report figures: the general stock report (option 1) over 50,000 products,
// its work rows filled and rendered to PDF, beside the same rows read and written directly through
// SQLite (and rendered by the same engine); and "MOVIMENTO GERAL POR DATA" over one month of
// 1,000,000 MOVI rows filling IMPEOS2, beside a bare read of the month and the same inserts.
#include "products/core/movement.h"
#include "products/core/product.h"
#include "products/core/reports.h"

#include "common/core/instance.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "common/report/report.h"
#include "common/testing/bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

using namespace products;

namespace {

const int kProducts = 50000;
const char* kWords[] = {"LENTE MULTIFOCAL", "ARMAÇÃO ACETATO", "LENTE DE CONTATO", "ÓCULOS DE SOL", "ESTOJO",
                        "CORDÃO", "FLANELA", "SOLUÇÃO LIMPEZA"};
const char* kBrands[] = {"ZEISS", "ESSILOR", "RAY-BAN", "HOYA", "OAKLEY", "VOGUE"};
const char* kSuppliers[] = {"ÓTICA SÃO JOSÉ DISTRIBUIDORA", "LENTES ARAÚJO LTDA", "ARMAÇÕES CONCEIÇÃO",
                            "VISÃO SOUZA & FILHOS", "PEREIRA ACESSÓRIOS ÓPTICOS", "DISTRIBUIDORA GONÇALVES"};

QString code(int i) { return QString("%1").arg(i, 6, 10, QChar('0')); }

bool fillProducts()
{
    db::Transaction tx(kProductFile);
    QSqlQuery q(tx.conn());
    q.prepare(QStringLiteral("INSERT INTO ESTO (CODIGO, E2, E5, E6, E7, E8, E10, E18, E22, E23, E24, E25, E26, E28, E30) "
                             "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 1; i <= kProducts; ++i) {
        for (const QVariant& v : QVariantList{code(i), QString("REF-%1").arg(i * 7),
                                              QString::fromUtf8(kWords[i % 8]) + QString(" %1").arg(i), "UN",
                                              QString::fromUtf8(kBrands[i % 6]), qlonglong(100000 + i * 10),
                                              qlonglong(300000 + i), qlonglong(250000 + i), qlonglong(200000 + i),
                                              i % 10 ? "REAL" : QString::fromUtf8("DÓLAR"), QString("PRAT-%1").arg(i % 40),
                                              double(i % 7), i % 3 ? "LENTES" : QString::fromUtf8("ARMAÇÕES"), "S",
                                              double(i % 23 - 2)})
            q.addBindValue(v);
        if (!q.exec()) return false;
    }
    return tx.commit().ok;
}

// Written in steps of 100,000 rows through a page cache that holds the indexes being filled: one
// transaction of a million rows through a small cache rewrote the same index pages for 25 minutes.
bool fillMovements(int rows)
{
    {
        QSqlQuery big(db::connection(kMovementFile));
        big.exec("PRAGMA cache_size=-400000");
    }
    std::optional<db::Transaction> tx;
    tx.emplace(kMovementFile);
    QSqlQuery q(tx->conn());
    q.prepare(QStringLiteral("INSERT INTO MOVI (CODIGO, LINHA, A1, A2, A3, A4, A5, A6, A7, A8, A9, A13, A14, A15, GRUPO, "
                             "V1, V2, V3, TTLL) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    const QDate start(2015, 1, 2);
    int doc = 0, line = 0;
    for (int i = 0; i < rows; ++i) {
        if (line == 0) ++doc;
        ++line;
        const int p = (i * 7919) % kProducts + 1;
        for (const QVariant& v : QVariantList{QString("%1").arg(doc, 10, 10, QChar('0')), line,
                                              doc % 9 ? "ENTRADA" : QString::fromUtf8("SAÍDA"),
                                              QString::fromUtf8(kSuppliers[doc % 6]) + QString::number(doc % 300),
                                              QString("NF-%1").arg(doc), start.addDays(doc % 3650).toString(Qt::ISODate),
                                              double(i % 5 + 1), code(p), QString::fromUtf8(kWords[p % 8]) + QString(" %1").arg(p),
                                              qlonglong(100000 + p), qlonglong((100000 + p) * (i % 5 + 1)),
                                              QString::fromUtf8("SÃO PAULO"), "SP", "COMPRA",
                                              p % 3 ? "LENTES" : QString::fromUtf8("ARMAÇÕES"), qlonglong(0), qlonglong(0),
                                              qlonglong(0), qlonglong(5000000)})
            q.addBindValue(v);
        if (!q.exec()) return false;
        if (line == 20) line = 0;
        if ((i + 1) % 100000 == 0 && i + 1 < rows) {
            q.finish();
            if (!tx->commit().ok) return false;
            tx.emplace(kMovementFile);
        }
    }
    q.finish();
    const bool ok = tx->commit().ok;
    QSqlQuery(db::connection(kMovementFile)).exec("PRAGMA cache_size=-16384");
    return ok;
}

// Option 1's rows written directly: read the products in code order, insert the same columns.
bool bareProducts()
{
    db::Transaction tx(kProductReportFile);
    QSqlQuery del(tx.conn());
    del.prepare("DELETE FROM ESTO WHERE INSTANCE = ?");
    del.addBindValue(workrows::instanceId());
    if (!del.exec()) return false;
    QSqlQuery ins(tx.conn());
    ins.prepare("INSERT INTO ESTO (INSTANCE, NOME, CODIGO, E5, E6, E30, E8, E22, PRODUTO) VALUES (?,?,?,?,?,?,?,?,?)");
    QSqlQuery q(db::connection(kProductFile));
    q.setForwardOnly(true);
    q.exec("SELECT CODIGO, E2, E5, E6, E8, E22, E23, E30 FROM ESTO ORDER BY CODIGO COLLATE FOLD");
    while (q.next()) {
        for (const QVariant& v : QVariantList{workrows::instanceId(), QString::fromUtf8("ÓTICA VISÃO"), q.value(0), q.value(2),
                                              q.value(3), q.value(7), q.value(4), q.value(5), q.value(1)})
            ins.addBindValue(v);
        if (!ins.exec()) return false;
    }
    return tx.commit().ok;
}

bool barePeriod(const QString& from, const QString& to)
{
    db::Transaction tx(kMovementReportFile);
    QSqlQuery del(tx.conn());
    del.prepare("DELETE FROM IMPEOS2 WHERE INSTANCE = ?");
    del.addBindValue(workrows::instanceId());
    if (!del.exec()) return false;
    QSqlQuery ins(tx.conn());
    ins.prepare("INSERT INTO IMPEOS2 (INSTANCE, CODIGO, TIPO, DI, DF, NOME, FONE, T6, T7, T8, UF, T11, END) "
                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    QSqlQuery q(db::connection(kMovementFile));
    q.setForwardOnly(true);
    q.prepare("SELECT A3, A2, A5, A6, A7, A15, A9, A1 FROM MOVI WHERE A4 >= ? AND A4 <= ? ORDER BY A4, CODIGO, LINHA");
    q.addBindValue(from);
    q.addBindValue(to);
    q.exec();
    while (q.next()) {
        for (const QVariant& v : QVariantList{workrows::instanceId(), q.value(0), "MOVIMENTAÇÃO GERAL", "01/03/2020",
                                              "31/03/2020", q.value(1), q.value(0), q.value(2), q.value(3), q.value(4),
                                              q.value(5), q.value(6), q.value(7)})
            ins.addBindValue(v);
        if (!ins.exec()) return false;
    }
    return tx.commit().ok;
}

db::Result renderPdf(const QString& layout, const QString& path)
{
    report::Request r;
    r.layout = layout;
    r.file = kProductReportFile;
    r.table = kProductReportTable;
    r.output = report::Output::Pdf;
    r.pdfPath = path;
    return report::run(r);
}

void print(const char* label, const testing::Figures& a, const testing::Figures& b, const char* target)
{
    std::printf("%-44s ours min %8.1f  median %8.1f  max %8.1f ms | bare min %8.1f  median %8.1f  max %8.1f ms | "
                "ratio of medians %.2f | %s\n",
                label, a.min, a.median, a.max, b.min, b.median, b.max, a.median / b.median, target);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok || !fillProducts()) {
        std::printf("fill failed\n");
        return 1;
    }
    const ProductReportContext ctx{QString::fromUtf8("ÓTICA VISÃO"), QStringLiteral("5,26"), {}, {}};
    const QString pdf = dir.filePath("e1.pdf");
    int rows = 0;
    const int runs = 5;
    const auto fill = testing::measure([&] { rows = fillProductReport(1, ctx).rows; }, runs);
    const auto bareFill = testing::measure([] { return bareProducts(); }, runs);
    print("option 1, 50,000 products: fill", fill, bareFill, "");
    bool ok = true;
    const auto whole = testing::measure([&] {
        ok = ok && fillProductReport(1, ctx).result.ok;
        ok = ok && renderPdf("E1", pdf).ok;
    }, runs);
    const auto bareWhole = testing::measure([&] {
        ok = ok && bareProducts();
        ok = ok && renderPdf("E1", pdf).ok;
    }, runs);
    print("option 1, 50,000 products: fill + PDF", whole, bareWhole, "target < 5000 ms");
    std::printf("rows %d, PDF %lld bytes, %s\n", rows, QFileInfo(pdf).size(), ok ? "ok" : "FAILED");

    QElapsedTimer t;
    t.start();
    if (!fillMovements(1000000)) {
        std::printf("movement fill failed\n");
        return 1;
    }
    std::printf("filled 1,000,000 MOVI rows in %.1f s\n", t.elapsed() / 1000.0);
    int lines = 0;
    const auto month = testing::measure([&] {
        const ReportFill f = fillMovementReport(MovementReport::GeneralByDate, {}, "01/03/2020", "31/03/2020");
        ok = ok && f.result.ok;
        lines = f.rows;
    }, 10);
    const auto bareMonth = testing::measure([&] { ok = ok && barePeriod("2020-03-01", "2020-03-31"); }, 10);
    print("MOVIMENTO GERAL POR DATA, one month of 1M", month, bareMonth, "target < 1000 ms");
    std::printf("lines %d, %s\n", lines, ok ? "ok" : "FAILED");
    db::PlanRecorder plans;
    fillMovementReport(MovementReport::GeneralByDate, {}, "01/03/2020", "31/03/2020");
    for (const auto& seen : plans.take())
        if (!seen.scans.isEmpty()) std::printf("full scan: %s -> %s\n", qPrintable(seen.sql), qPrintable(seen.scans.join("; ")));
    return ok ? 0 : 1;
}
