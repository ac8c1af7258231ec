// The goods invoice at a shop's size, each figure beside a bare baseline of the same run:
//   - opening NF with its lists filled (100,000 customers, 50,000 products; goal under 500 ms),
//     against the same first pages of the recipient, code and description lists read directly
//     through SQLite;
//   - loading a 30-line note among 100,000 stored notes (goal under 20 ms), against its header and
//     lines read directly through SQLite.
//
//   bench_invoice [runs]
#include "documents/core/invoice.h"
#include "documents/ui/nf.h"
#include "products/core/product.h"
#include "registries/core/customer.h"

#include "bench/common/bare.h"
#include "common/datafolder.h"
#include "common/db.h"

#include <QApplication>
#include <QLocale>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The draws in fill() are bounded by 10 and 13, the lengths of these two arrays. A name added or
// removed here needs its bound changed as well, or an index runs past the end.
const char* kFirst[] = {"JOÃO", "MARIA", "JOSÉ", "ANA", "ANTÔNIO", "FRANCISCO", "CONCEIÇÃO", "LÚCIA", "PEDRO", "PAULO"};
const char* kSurname[] = {"SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA", "ALVES", "PEREIRA", "LIMA", "GOMES",
                          "ARAÚJO", "GONÇALVES", "BRANDÃO", "DA SILVA"};

// Borrows the SQLite handle inside the program's own connection to that file. The connection keeps
// ownership, so the pointer must not be closed here, nor used after db::closeAll().
sqlite3* handle(const QString& file)
{
    QSqlDatabase c = db::connection(file);
    return *static_cast<sqlite3* const*>(c.driver()->handle().constData());
}

void run(sqlite3* h, const char* sql) { sqlite3_exec(h, sql, nullptr, nullptr, nullptr); }

// Parameter positions count from 1. SQLITE_TRANSIENT makes SQLite take its own copy of the bytes,
// which is needed because the QByteArray dies on return, before the statement is stepped.
void bindText(sqlite3_stmt* st, int at, const QString& v)
{
    const QByteArray b = v.toUtf8();
    sqlite3_bind_text(st, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// Runs one prepared insert n times, calling bindRow with i from 1 to n. A reset keeps the earlier
// bindings, so bindRow has to bind every parameter on each call or a row repeats the value before
// it.
template <class F>
bool fillTable(const QString& file, const char* sql, int n, F&& bindRow)
{
    sqlite3* h = handle(file);
    run(h, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::printf("fill: %s\n", sqlite3_errmsg(h));
        return false;
    }
    for (int i = 1; i <= n; ++i) {
        bindRow(st, i);
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::printf("fill: %s\n", sqlite3_errmsg(h));
            return false;
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    run(h, "COMMIT; PRAGMA journal_mode=DELETE");
    return true;
}

bool fill()
{
    // The fixed seed gives every run the same names, so figures of different runs compare.
    QRandomGenerator g(4711);
    const auto name = [&] {
        return QString::fromUtf8(kFirst[g.bounded(10)]) + ' ' + QString::fromUtf8(kSurname[g.bounded(13)]) + ' ' +
               QString::fromUtf8(kSurname[g.bounded(13)]);
    };
    bool ok = fillTable(registries::kCustomerFile, "INSERT INTO CADA (CODIGO, A1, A9, A12, A26) VALUES (?1, ?2, 'RUA DAS FLORES, 10', 'Campinas', ?3)",
                        100000, [&](sqlite3_stmt* st, int i) {
                            // Padded codes from 000001 to 100000. Every 50th row is a carrier,
                            // 2,000 in all, which the bare recipient list below leaves out.
                            bindText(st, 1, QString::number(i).rightJustified(6, '0'));
                            bindText(st, 2, name());
                            bindText(st, 3, i % 50 == 0 ? QStringLiteral("TRANSPORTADORA") : QStringLiteral("CLIENTE"));
                        });
    ok = ok && fillTable(products::kProductFile, "INSERT INTO ESTO (CODIGO, E5, E6, E22) VALUES (?1, ?2, 'UN', 1500000)", 50000,
                         [&](sqlite3_stmt* st, int i) {
                             bindText(st, 1, QString::number(100000 + i));
                             bindText(st, 2, QStringLiteral("ARMAÇÃO %1 MODELO %2").arg(QString::fromUtf8(kSurname[i % 13])).arg(i));
                         });
    ok = ok && fillTable(documents::kInvoiceFile,
                         "INSERT INTO NF (A1, A2, A3, A5, A7, A, B, A135, A140) VALUES (?1, 'VENDA', '5.102', ?2, '2025-03-10', 1, 0, 4500000, 4500000)",
                         100000, [&](sqlite3_stmt* st, int i) {
                             // Padding only lengthens, so note 7 becomes 0007 and note 50000 keeps
                             // its five digits. The stored total 4500000 is the sum of three lines
                             // of 1500000.
                             bindText(st, 1, QString::number(i).rightJustified(4, '0'));
                             bindText(st, 2, name());
                         });
    // Three lines a note, thirty on the note loaded.
    ok = ok && fillTable(documents::kInvoiceLinesFile,
                         "INSERT INTO GR (Codigo, LINHA, A27, A28, A30, A31, A32, A33, A34) VALUES (?1, ?2, ?3, 'LENTE', 'UN', 1, 1500000, 1500000, '18')",
                         300000 + 27, [&](sqlite3_stmt* st, int i) {
                             const int note = i <= 300000 ? (i - 1) / 3 + 1 : 50000;
                             bindText(st, 1, QString::number(note).rightJustified(4, '0'));
                             sqlite3_bind_int(st, 2, i <= 300000 ? (i - 1) % 3 + 1 : i - 300000 + 3);
                             bindText(st, 3, QString::number(100000 + i % 50000));
                         });
    db::closeAll();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first; it
    // lets the window be shown on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // At least three runs; an argument that is not a number reads as 0 and so also gives three.
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 7;
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok || !fill()) return 1;
    std::printf("100,000 customers, 50,000 products, 100,000 notes (300,027 lines); %d runs\n", runs);

    auto open = bench::alternate(
        [] {
            // A new window each time, so no list filled in one run serves the next. Processing the
            // events keeps the work queued by show() inside the timing, as is the window's
            // destruction at the end of the block.
            documents::NF nf;
            nf.show();
            QApplication::processEvents();
        },
        [] {
            // FOLD is not a collation of SQLite itself, so the bare statements run on the
            // program's own connections, where it is registered.
            bench::bareRun(handle(registries::kCustomerFile),
                           "SELECT A1 FROM CADA WHERE A1 <> '' AND (A26 IS NULL OR A26 <> 'TRANSPORTADORA') "
                           "ORDER BY A1 COLLATE FOLD, ID LIMIT 100",
                           {});
            bench::bareRun(handle(products::kProductFile), "SELECT CODIGO FROM ESTO ORDER BY E5 COLLATE FOLD LIMIT 100", {});
            bench::bareRun(handle(products::kProductFile), "SELECT E5 FROM ESTO ORDER BY E5 COLLATE FOLD LIMIT 100", {});
            bench::bareRun(handle(documents::kNaturesFile), "SELECT A1, A2, A3 FROM natu ORDER BY A2", {});
            bench::bareRun(handle(documents::kStandardLinesFile), "SELECT a1, a2, a3, a4 FROM fixo LIMIT 1", {});
        },
        runs);
    bench::reportGoal("NF opened with its lists", open, 500, 0);

    int lines = 0;
    // The line count is kept from the last load and printed afterwards, to show that the full note
    // was read: 3 + 27 = 30.
    auto load = bench::alternate(
        [&] { lines = documents::findInvoice(QStringLiteral("50000")).value.lines.size(); },
        [] {
            bench::bareRun(handle(documents::kInvoiceFile), "SELECT * FROM NF WHERE A1 = ?", {QStringLiteral("50000")});
            bench::bareRun(handle(documents::kInvoiceLinesFile), "SELECT * FROM GR WHERE Codigo = ? ORDER BY LINHA",
                           {QStringLiteral("50000")});
        },
        runs);
    std::printf("(the note loaded holds %d lines)\n", lines);
    bench::reportGoal("30-line note loaded", load, 20, 0);
    return 0;
}
