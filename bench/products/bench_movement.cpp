// Stock movement figures on 50,000 products: the save of a 50-line entry (ten lines with two
// labels each) beside a bare SQLite transaction writing the same rows and stock updates into the
// same files, with 10,000 and with 1,000,000 movement lines stored; and one supplier's 5,000 lines
// listed as the history tab lists them.
#include "products/core/movement.h"
#include "products/core/product.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/format.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace products;

#include "common/testing/bench.h"

namespace {

const int kProducts = 50000;
const char* kSuppliers[] = {"ÓTICA SÃO JOSÉ DISTRIBUIDORA", "LENTES ARAÚJO LTDA", "ARMAÇÕES CONCEIÇÃO", "VISÃO SOUZA & FILHOS",
                            "PEREIRA ACESSÓRIOS ÓPTICOS", "DISTRIBUIDORA GONÇALVES", "SILVA LENTES DE CONTATO"};

// Zero-padded to six digits: product 1 is "000001" and product 50000 is "050000".
QString code(int i) { return QString("%1").arg(i, 6, 10, QChar('0')); }

// Lays out the current data folder, then stores the products and moviRows movement lines in two
// separate transactions. The first busyLines lines go to busySupplier. Stops with false at the
// first failed insert or commit, so the folder must be set beforehand and the result checked.
bool fill(int moviRows, const QString& busySupplier, int busyLines)
{
    if (!datafolder::layOut().ok) return false;
    {
        db::Transaction tx(kProductFile);
        const QString sql = QStringLiteral("INSERT INTO %1 (CODIGO, E5, E8, E20, E26, E30) VALUES (?,?,?,?,?,?)")
                                .arg(tx.table(kProductFile, "ESTO"));
        for (int i = 1; i <= kProducts; ++i)
            tx.exec(sql, {code(i), QString::fromUtf8("LENTE ÓTICA %1").arg(i), qlonglong(100000 + i), 80.0,
                          QString::fromUtf8(i % 2 ? "LENTES" : "ARMAÇÕES"), double(i % 17)});
        if (!tx.commit().ok) return false;
    }
    db::Transaction tx(kMovementFile);
    QSqlQuery q(tx.conn());
    q.prepare(QStringLiteral("INSERT INTO MOVI (CODIGO, LINHA, A1, A2, A3, A4, A5, A6, A7, A8, A9, GRUPO, A15, V1, V2, V3, TTLL) "
                             "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    const QDate start(2015, 1, 2);
    // A document starts whenever line is back at 0 and closes after 50 lines, so 10,000 rows make
    // 200 documents and 1,000,000 rows make 20,000.
    int doc = 0, line = 0;
    for (int i = 0; i < moviRows; ++i) {
        if (line == 0) ++doc;
        ++line;
        const bool busy = i < busyLines;   // the busy supplier's lines, spread over its documents
        // Other suppliers get a number stuck to their name, so none can equal the busy name, which
        // ends in a word. That leaves the supplier listing exactly busyLines rows to find: 5,000
        // lines are the first 100 documents.
        const QString supplier = busy ? busySupplier : QString::fromUtf8(kSuppliers[doc % 7]) + QString::number(doc % 300);
        const int p = (i * 7919) % kProducts + 1;
        // Values are bound by position, so this run of calls must keep the order of the column
        // list in the INSERT above.
        q.addBindValue(QString("%1").arg(doc, 10, 10, QChar('0')));
        q.addBindValue(line);
        // Every ninth document is an outgoing one, the others incoming.
        q.addBindValue(doc % 9 ? "ENTRADA" : QString::fromUtf8("SAÍDA"));
        q.addBindValue(supplier);
        q.addBindValue(QString("NF-%1").arg(doc));
        // Dates advance one day per document and start over after 3,650 documents.
        q.addBindValue(start.addDays(doc % 3650).toString(Qt::ISODate));
        q.addBindValue(double(i % 5 + 1));
        q.addBindValue(code(p));
        q.addBindValue(QString::fromUtf8("LENTE ÓTICA %1").arg(p));
        q.addBindValue(qlonglong(100000 + p));
        q.addBindValue(qlonglong((100000 + p) * (i % 5 + 1)));
        q.addBindValue(QString::fromUtf8(p % 2 ? "LENTES" : "ARMAÇÕES"));
        q.addBindValue("COMPRA");
        q.addBindValue(qlonglong(0));
        q.addBindValue(qlonglong(0));
        q.addBindValue(qlonglong(0));
        q.addBindValue(qlonglong(5000000));
        if (!q.exec()) return false;
        if (line == 50) line = 0;
    }
    return tx.commit().ok;
}

// The n-th movement to save, with amounts as text with a decimal comma, as a user would type them.
// Ten of its 50 lines ask for labels.
Movement entry(int n)
{
    Movement m;
    m.type = "ENTRADA";
    m.supplier = QString::fromUtf8("ÓTICA BENCH FORNECEDORA");
    m.number = QString("B-%1").arg(n);
    m.date = "15/03/2024";
    m.freight = m.ipi = m.icms = "0,00";
    m.total = "1.234,56";
    for (int i = 0; i < 50; ++i) {
        // Since 131 shares no factor with 50,000, the 50 lines fall on 50 different products, and
        // consecutive values of n do not reuse them until the whole range is through. For n = 1
        // the first line gives 50 * 131 = 6550, so product 6551.
        const int p = (n * 50 + i) * 131 % kProducts + 1;
        m.lines.push_back({"2", code(p), QString::fromUtf8("LENTE ÓTICA %1").arg(p), "10,00", "20,00",
                           i < 10 ? "SIM" : QString::fromUtf8("NÃO")});
    }
    return m;
}

// The same rows written directly: 50 MOVI rows, 50 stock updates, 50 quotations, 20 labels in each
// of the three label tables, one transaction over the same files.
bool bare(const Movement& m, int n)
{
    // All six files are named up front so that the single commit at the end covers them. The
    // queries below must run on this transaction's connection, and tx.table() supplies the name by
    // which each table is reached there.
    db::Transaction tx({kMovementFile, kProductFile, kQuoteFile, kNumberedLabelFile, kLabelCopyFile, kLabelFile});
    QSqlQuery movi(tx.conn()), esto(tx.conn()), forne(tx.conn()), b2(tx.conn()), bx(tx.conn()), b(tx.conn());
    movi.prepare(QStringLiteral("INSERT INTO MOVI (CODIGO, LINHA, A1, A2, A3, A4, A5, A6, A7, A8, A9, A15, V1, V2, V3, TTLL) "
                                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    esto.prepare(QStringLiteral("UPDATE %1 SET E30 = E30 + ? WHERE CODIGO = ? COLLATE FOLD").arg(tx.table(kProductFile, "ESTO")));
    forne.prepare(QStringLiteral("INSERT INTO %1 (CODIGO, DATA, COD, PRODUTO, FORNECEDOR, VALOR, CONDICAO) VALUES (?,?,?,?,?,?,?)")
                      .arg(tx.table(kQuoteFile, "forne")));
    b2.prepare(QStringLiteral("INSERT INTO %1 (CODIGO, DES, CONTA, NOME) VALUES (?,?,?,?)").arg(tx.table(kNumberedLabelFile, "BARRA")));
    bx.prepare(QStringLiteral("INSERT INTO %1 (CODIGO, VALOR, CONTA, NOME) VALUES (?,?,?,?)").arg(tx.table(kLabelCopyFile, "BARRA")));
    b.prepare(QStringLiteral("INSERT INTO %1 (CODIGO, DES, CONTA, NOME) VALUES (?,?,?,?)").arg(tx.table(kLabelFile, "BARRA")));
    // The letter keeps these documents apart from the digit-only numbers written by fill(): n = 1
    // gives "X000000001".
    const QString doc = QString("X%1").arg(n, 9, 10, QChar('0'));
    int label = 0;
    bool ok = true;
    for (int i = 0; i < m.lines.size(); ++i) {
        const MovementLine& l = m.lines[i];
        // The values follow the INSERT's column order. Money goes in as whole ten-thousandths, so
        // 10,00 becomes 100000 and the total 1.234,56 becomes 12345600.
        for (const QVariant& v : QVariantList{doc, i + 1, m.type, m.supplier, m.number, "2024-03-15", 2.0, l.code,
                                              l.description, qlonglong(100000), qlonglong(200000), "", qlonglong(0),
                                              qlonglong(0), qlonglong(0), qlonglong(12345600)})
            movi.addBindValue(v);
        // After a first failure the chained ok stops every further exec(), and the return line
        // then skips the commit.
        ok = ok && movi.exec();
        esto.addBindValue(2.0);
        esto.addBindValue(l.code);
        ok = ok && esto.exec();
        // The quotation key joins 9, four digits of n and two of the line index: n = 1 on its
        // first line gives "9000100". It stays distinct between rounds and lines.
        for (const QVariant& v : QVariantList{QString("9%1%2").arg(n, 4, 10, QChar('0')).arg(i, 2, 10, QChar('0')),
                                              "2024-03-15", l.code, l.description, m.supplier, qlonglong(100000), m.number})
            forne.addBindValue(v);
        ok = ok && forne.exec();
        if (l.labels != "SIM") continue;
        // Two labels match the quantity of 2 on the line, so ten marked lines give 20 rows in each
        // label table.
        for (int u = 0; u < 2; ++u) {
            // The counter runs across the whole movement, from 0 to 19, and so fits two digits.
            // Both numbered tables get the same value, while the third table gets only the copy
            // index u.
            const QString number = QString("B%1%2").arg(n, 4, 10, QChar('0')).arg(label++, 2, 10, QChar('0'));
            for (QSqlQuery* t : {&b2, &bx}) {
                t->addBindValue('*' + l.code + '*');
                t->addBindValue(l.description);
                t->addBindValue(m.number);
                t->addBindValue(number);
                ok = ok && t->exec();
            }
            b.addBindValue('*' + l.code + '*');
            b.addBindValue(l.description);
            b.addBindValue(m.number);
            b.addBindValue(QString::number(u));
            ok = ok && b.exec();
        }
    }
    return ok && tx.commit().ok;
}

using Stats = testing::Figures;
const auto stats = testing::figuresOf;

// Saves alternately through the program and bare, runs times each; returns the medians.
std::pair<Stats, Stats> compareSaves(const char* label, int runs, int& n)
{
    // Each round saves a fresh movement through saveMovement() and then writes the same one with
    // bare(). The counter n belongs to the caller and goes up before use, so document keys do not
    // repeat within a folder.
    QVector<double> ours, raw;
    for (int r = 0; r < runs; ++r) {
        const Movement m = entry(++n);
        QElapsedTimer t;
        // The timer starts after the movement has been built and is read before any error is
        // printed, so neither falls into the figure.
        t.start();
        const auto saved = saveMovement(m);
        ours << t.nsecsElapsed() / 1e6;
        if (!saved.result.ok) std::printf("save failed: %s\n", qPrintable(saved.result.message));
        t.restart();
        if (!bare(m, n)) std::printf("bare failed\n");
        raw << t.nsecsElapsed() / 1e6;
    }
    const Stats a = stats(ours), b = stats(raw);
    std::printf("%-28s save  min %7.2f  median %7.2f  max %7.2f ms | bare  min %7.2f  median %7.2f  max %7.2f ms | "
                "ratio of medians %.2f\n",
                label, a.min, a.median, a.max, b.min, b.median, b.max, a.median / b.median);
    return {a, b};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = 15;
    // Passed to fill() and later to the listing, so both must use this same text.
    const QString busy = QString::fromUtf8("ÓTICA SÃO JOSÉ DISTRIBUIDORA MATRIZ");
    double small = 0;
    {
        QTemporaryDir dir;
        datafolder::setPath(dir.path());
        if (!fill(10000, busy, 0)) {
            std::printf("fill failed\n");
            return 1;
        }
        int n = 0;
        small = compareSaves("10,000 MOVI rows stored", runs, n).first.median;
        // Closes the connections while the folder still exists. QTemporaryDir deletes it at the
        // end of this block, and the next data set then uses another path.
        db::closeAll();
    }
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    QElapsedTimer fillTime;
    fillTime.start();
    if (!fill(1000000, busy, 5000)) {
        std::printf("fill failed\n");
        return 1;
    }
    std::printf("filled 50,000 products and 1,000,000 MOVI rows in %.1f s\n", fillTime.elapsed() / 1000.0);
    // Starting from zero again is fine because the second folder holds none of the earlier
    // entries, and it makes both data sets save the same movements.
    int n = 0;
    const double large = compareSaves("1,000,000 MOVI rows stored", runs, n).first.median;
    std::printf("save with 1,000,000 stored / with 10,000 stored: %.2f (target within 1.20)\n", large / small);

    // The document number read inside the save's write lock, as db::nextKey reads it and as read
    // from the numeric index alone: what still grows with the table.
    for (const char* sql : {"SELECT MAX(CODIGO), MAX(CAST(CODIGO AS INTEGER)) FROM MOVI",
                            "SELECT MAX(CAST(CODIGO AS INTEGER)) FROM MOVI"}) {
        QElapsedTimer t;
        t.start();
        // SQLite can answer a lone MAX from the end of a matching index, but two in one SELECT
        // make it go through all rows. That is why the first statement grows with the table.
        QSqlQuery q(db::connection(kMovementFile));
        q.exec(QString::fromLatin1(sql));
        q.next();
        std::printf("%-62s %8.2f ms\n", sql, t.nsecsElapsed() / 1e6);
    }

    // One supplier's 5,000 lines as the history tab lists them: ids, totals, the first page shown.
    QVector<double> list, bareList;
    int shown = 0;
    for (int r = 0; r < 10; ++r) {
        QElapsedTimer t;
        t.start();
        // Totals of every line listed, then pages of 200 as the grid scrolls to the end.
        const auto totals = lineTotals(LineFilter::Supplier, busy);
        // The id of the last line received, passed back so that the next page starts after it; 0
        // asks for the first page.
        qint64 after = 0;
        shown = 0;
        for (;;) {
            const auto page = historyPage(LineFilter::Supplier, busy, after, 200);
            // Ends on an empty page or on a failed read. With 5,000 lines that means 25 full pages
            // and a 26th, empty call, which is part of the time.
            if (!page || page->isEmpty()) break;
            shown += page->size();
            after = page->last().id;
        }
        list << t.nsecsElapsed() / 1e6;
        // Checks the paged rows and the totals separately, so a page that failed midway shows up
        // here as a short count.
        if (shown != 5000 || totals.count != 5000) std::printf("listed %d lines\n", shown);
        t.restart();
        QSqlQuery q(db::connection(kMovementFile));
        q.prepare("SELECT A4, A7, A5, A8, A3 FROM MOVI WHERE A2 = ? COLLATE FOLD");
        q.addBindValue(busy);
        q.exec();
        // Counting makes the loop step through every row, though the column values are not read
        // out.
        int k = 0;
        while (q.next()) ++k;
        bareList << t.nsecsElapsed() / 1e6;
    }
    const Stats a = stats(list), b = stats(bareList);
    std::printf("supplier's 5,000 lines listed  min %.2f  median %.2f  max %.2f ms (%d lines paged through; target < 300 ms) | "
                "bare read of all 5,000 rows median %.2f ms\n",
                a.min, a.median, a.max, shown, b.median);
    // Here the totals cover the whole movement table but only one page of rows is fetched, unlike
    // the supplier listing above, which pages to the end.
    QElapsedTimer t;
    t.start();
    const auto totals = lineTotals(LineFilter::All, {});
    const int first = historyPage(LineFilter::All, {}, 0, 200)->size();
    std::printf("every line listed (totals and first page of %d): %d lines in %.1f ms\n", first, totals.count,
                t.nsecsElapsed() / 1e6);
    t.restart();
    // The filled lines alone make 20,000 documents, and the saves timed above add to them.
    const int docs = listDocuments({}).size();
    std::printf("document list: %d documents in %.1f ms\n", docs, t.nsecsElapsed() / 1e6);
    return 0;
}
