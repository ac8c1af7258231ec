// The goods invoice's save with its stock at a shop's size, beside a bare baseline of the same run:
// a 30-line outgoing note (number, existence check, NF row, GR lines, 30 E30 updates, one
// transaction) with 1,000 and with 100,000 stored notes (10 lines each) and 50,000 products.
// Goals: within 2x the bare SQLite transaction writing the same rows into the same files; the save
// among 100,000 notes within 20 % of the save among 1,000.
//
//   bench_invoice_save [runs]
#include "documents/core/invoice.h"
#include "products/core/product.h"

#include "bench/common/bare.h"
#include "common/datafolder.h"
#include "common/db.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <cstdio>

using namespace bench;

namespace {

bool fillNotes(int from, int to)
{
    return fillRows(documents::kInvoiceFile,
                    "INSERT INTO NF (A1, A2, A3, A5, A7, A, B, A135, A140, ESTOQUE) VALUES (?1, 'VENDA', '5.102', 'CLIENTE', "
                    "'2025-03-10', 1, 0, 4500000, 4500000, 'S')",
                    from, to, [](sqlite3_stmt* s, int i) { bindText(s, 1, QString::number(i).rightJustified(4, '0')); }) &&
           fillRows(documents::kInvoiceLinesFile,
                    "INSERT INTO GR (Codigo, LINHA, A27, A28, A30, A31, A32, A33, A34) VALUES (?1, ?2, ?3, 'LENTE', 'UN', 1, "
                    "1500000, 1500000, '18')",
                    from * 10, to * 10, [](sqlite3_stmt* s, int i) {
                        bindText(s, 1, QString::number(i / 10).rightJustified(4, '0'));
                        sqlite3_bind_int(s, 2, i % 10 + 1);
                        bindText(s, 3, QString::number(100000 + i % 50000));
                    });
}

documents::Invoice note()
{
    documents::Invoice n;
    n.header.text[QStringLiteral("A2")] = QStringLiteral("VENDA");
    n.header.text[QStringLiteral("A5")] = QStringLiteral("JOSÉ DA SILVA");
    n.header.issued = QDate::currentDate();
    for (int i = 0; i < 30; ++i) {
        documents::InvoiceLine l;
        l.code = QString::number(100001 + i * 997 % 50000);
        l.description = QStringLiteral("ARMAÇÃO");
        l.unit = QStringLiteral("UN");
        l.quantity = 1;
        l.price = l.total = Money::fromCents(15000);
        l.icms = QStringLiteral("18");
        n.lines << l;
    }
    return n;
}

struct Bare {
    QSqlDatabase conn;
    sqlite3* h = nullptr;
    sqlite3_stmt *next = nullptr, *exists = nullptr, *header = nullptr, *clear = nullptr, *line = nullptr, *stock = nullptr;

    sqlite3_stmt* prep(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) std::printf("bare prepare: %s\n", sqlite3_errmsg(h));
        return s;
    }
    bool open()
    {
        conn = QSqlDatabase::addDatabase("QSQLITE", "bare");
        conn.setDatabaseName(datafolder::dbPath(documents::kInvoiceFile));
        if (!conn.open()) return false;
        db::registerFunctions(conn);
        h = handleOf(conn);
        runSql(h, "PRAGMA busy_timeout=5000");
        runSql(h, QStringLiteral("ATTACH DATABASE '%1' AS gr").arg(datafolder::dbPath(documents::kInvoiceLinesFile)).toUtf8());
        runSql(h, QStringLiteral("ATTACH DATABASE '%1' AS esto").arg(datafolder::dbPath(products::kProductFile)).toUtf8());
        next = prep("SELECT MAX(CAST(A1 AS INTEGER)) FROM main.NF");
        exists = prep("SELECT 1 FROM main.NF WHERE A1 = ?");
        header = prep("INSERT INTO main.NF (A1, A2, A5, A7, A, B, ESTOQUE) VALUES (?, 'VENDA', 'JOSÉ DA SILVA', '2026-12-17', 1, 0, 'S')");
        clear = prep("DELETE FROM gr.GR WHERE Codigo = ?");
        line = prep("INSERT INTO gr.GR (Codigo, LINHA, A27, A28, A30, A31, A32, A33, A34) VALUES (?, ?, ?, 'ARMAÇÃO', 'UN', 1, 1500000, 1500000, '18')");
        stock = prep("UPDATE esto.ESTO SET E30 = ROUND(COALESCE(E30, 0) + ?, 4) WHERE CODIGO = ? COLLATE FOLD");
        return next && exists && header && clear && line && stock;
    }
    static void step(sqlite3_stmt* s)
    {
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    void save()
    {
        runSql(h, "BEGIN IMMEDIATE");
        qint64 n = 0;
        if (sqlite3_step(next) == SQLITE_ROW) n = sqlite3_column_int64(next, 0);
        sqlite3_reset(next);
        const QString number = QString::number(n + 1).rightJustified(4, '0');
        bindText(exists, 1, number);
        step(exists);
        bindText(header, 1, number);
        step(header);
        bindText(clear, 1, number);
        step(clear);
        for (int i = 0; i < 30; ++i) {
            bindText(line, 1, number);
            sqlite3_bind_int(line, 2, i + 1);
            bindText(line, 3, QString::number(100001 + i * 997 % 50000));
            step(line);
            sqlite3_bind_double(stock, 1, -1);
            bindText(stock, 2, QString::number(100001 + i * 997 % 50000));
            step(stock);
        }
        runSql(h, "COMMIT");
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 9;
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) return 1;
    if (!fillRows(products::kProductFile, "INSERT INTO ESTO (CODIGO, E5, E6, E22, E30) VALUES (?1, 'ARMAÇÃO', 'UN', 1500000, 1000)",
                  100001, 150001, [](sqlite3_stmt* s, int i) { bindText(s, 1, QString::number(i)); }))
        return 1;
    const documents::Invoice n = note();
    Bare bare;
    double small = 0;
    for (const int stored : {1000, 100000}) {
        if (!fillNotes(stored == 1000 ? 1 : 1000 + runs * 2 + 1, stored + 1)) return 1;
        db::closeAll();
        if (!bare.conn.isOpen() && !bare.open()) return 1;
        bool ok = true;
        const auto f = alternate(
            [&] { ok = documents::saveInvoiceWithStock(n, false, false, true).result.ok && ok; },
            [&] { bare.save(); }, runs);
        if (!ok) std::printf("a save failed\n");
        const QByteArray what = QByteArray::number(stored) + " notes: 30-line save with stock";
        reportGoal(what.constData(), f, 0, 2.0);
        if (stored == 1000) small = f.first.median;
        else
            std::printf("100,000 against 1,000 notes: %.2f / %.2f ms = %.2f (goal <= 1.20: %s)\n", f.first.median, small,
                        f.first.median / small, f.first.median / small <= 1.2 ? "MET" : "NOT MET");
    }
    return 0;
}
