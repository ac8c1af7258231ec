// The counter sale's save (10 lines, 3 instalments, sales lowering stock, part paid, receivables
// on) beside a bare SQLite transaction writing the same rows and stock updates into the same five
// files through one connection with the files attached once and its statements prepared once,
// alternated run by run so both meet the same file state. Measured with 10,000 sale lines stored,
// then again after the sale table has grown to 1,000,000 lines; 50,000 products, 200,000 cash
// rows and 200,000 accounts stored throughout. Then once more over the shared books of ten years
// (1,000,000 rows in each big table; left out with --sem-dez-anos).
#include "frontdesk/core/salesave.h"

#include "accounts/core/accounts.h"
#include "cash/core/entries.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "products/core/product.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/testing/bench.h"
#include "bench/common/tenyears.h"

namespace {

using testing::Figures;

const char* kFirst[] = {"MARIA", "JOSÉ", "ANA", "JOÃO", "ANTÔNIO", "FRANCISCA", "CARLOS", "PAULA", "LUÍS", "MÁRCIA"};
const char* kLast[] = {"DA SILVA", "DOS SANTOS", "OLIVEIRA", "SOUZA", "PEREIRA", "LIMA", "CARVALHO", "GONÇALVES",
                       "RODRIGUES", "ALMEIDA"};
const char* kGoods[] = {"ARMAÇÃO ACETATO", "LENTE MULTIFOCAL", "ÓCULOS SOLAR", "ESTOJO", "LÍQUIDO LIMPA LENTES",
                        "CORDÃO", "LENTE DE CONTATO"};

QString name(int i)
{
    return QString::fromUtf8(kFirst[i % 10]) + ' ' + QString::fromUtf8(kLast[(i / 10) % 10]) + QString(" %1").arg(i % 997);
}
QString isoDay(int i) { return QDate(2015, 1, 1).addDays(i % 3900).toString(Qt::ISODate); }
QString code(int i) { return QString::number(i).rightJustified(6, '0'); }

sqlite3* handleOf(QSqlDatabase conn) { return *static_cast<sqlite3**>(conn.driver()->handle().data()); }

bool run(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    std::printf("%s: %s\n", sql, err ? err : "?");
    sqlite3_free(err);
    return false;
}

void bindText(sqlite3_stmt* s, int i, const QString& t)
{
    const QByteArray b = t.toUtf8();
    sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// Rows added in one transaction on the file's own connection (its folding collation registered).
bool fill(const QString& file, const char* sql, int from, int to, const std::function<void(sqlite3_stmt*, int)>& bind)
{
    sqlite3* h = handleOf(db::connection(file));
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) {
        std::printf("prepare: %s\n", sqlite3_errmsg(h));
        return false;
    }
    run(h, "BEGIN");
    for (int i = from; i < to; ++i) {
        bind(s, i);
        if (sqlite3_step(s) != SQLITE_DONE) {
            std::printf("fill %s: %s\n", qPrintable(file), sqlite3_errmsg(h));
            return false;
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    return run(h, "COMMIT");
}

// Sale lines from..to, four to a sale; numbers start after `skip` (past the sales saved meanwhile).
bool fillSaleLines(int from, int to, int skip = 0)
{
    return fill(frontdesk::kSaleFile,
                "INSERT INTO c50 (numero, linha, tabela, vendedor, nominal, documento, telefone, data, hora, forma, total, "
                "desconto, acrescimo, total1, entrada, pagoem, saldo, troco, nrpar, quantidade, codigo, descricao, unitario, "
                "subtotal, custo, baixou) VALUES (?,?,'TABELA 1',?,?,'',?,?,'10:15:00',?,?,0,0,?,0,'0',?,0,3,?,?,?,?,?,?,1)",
                from, to, [skip](sqlite3_stmt* s, int i) {
                    const int sale = i / 4 + 1 + skip;
                    bindText(s, 1, code(sale));
                    sqlite3_bind_int(s, 2, i % 4 + 1);
                    bindText(s, 3, name(sale % 12));
                    bindText(s, 4, name(sale));
                    bindText(s, 5, QString("(11) 9%1").arg(sale % 100000000, 8, 10, QChar('0')));
                    bindText(s, 6, isoDay(sale / 60));
                    bindText(s, 7, sale % 3 ? QString::fromUtf8("CARNÊ") : QString("DINHEIRO"));
                    sqlite3_bind_int64(s, 8, 4800000);
                    sqlite3_bind_int64(s, 9, 4800000);
                    sqlite3_bind_int64(s, 10, 4800000);
                    sqlite3_bind_double(s, 11, 1.0);
                    bindText(s, 12, code(i % 50000 + 1));
                    bindText(s, 13, QString::fromUtf8(kGoods[i % 7]));
                    sqlite3_bind_int64(s, 14, 1200000);
                    sqlite3_bind_int64(s, 15, 1200000);
                    sqlite3_bind_int64(s, 16, 600000);
                });
}

frontdesk::SaleSheet sheet(int k)
{
    frontdesk::SaleSheet s;
    s.table = frontdesk::kTable1;
    s.seller = name(3);
    s.customer = name(k);
    s.form = QString::fromUtf8("CARNÊ");
    Money total;
    for (int l = 0; l < 10; ++l) {
        const Money p = Money::fromCents(2500 + 100 * l);
        s.lines << frontdesk::SaleLine{"1", code((k * 37 + l * 4999) % 50000 + 1), QString::fromUtf8(kGoods[l % 7]), p, p,
                                       {}, {}};
        total += p;
    }
    s.subtotal = s.total = total.toString();
    s.paid = "100,00";
    s.paidIn = "DINHEIRO";
    s.balance = (total - Money::fromReais(100)).toString();
    s.instalmentCount = "3";
    const Money each = ((total - Money::fromReais(100)) / 3.0).roundedCents();
    for (int n = 0; n < 3; ++n)
        s.instalments << frontdesk::InstalmentCells{QString::number(n + 1),
                                                    QDate::currentDate().addDays(30 * (n + 1)).toString("dd/MM/yyyy"), {},
                                                    (n < 2 ? each : total - Money::fromReais(100) - each - each).toString(),
                                                    s.form};
    s.toCash = "SIM";
    s.toReceivables = "SIM";
    s.costCentre = "VENDAS";
    s.salesLowerStock = "SIM";
    return s;
}

// The bare side: one connection, the other four files attached once, every statement prepared once.
struct Bare {
    QSqlDatabase conn;
    sqlite3* h = nullptr;
    sqlite3_stmt *stock = nullptr, *cost = nullptr, *line = nullptr, *clear = nullptr, *parcel = nullptr,
                 *cash = nullptr, *account = nullptr;
    int sale = 0, cashNo = 0, accountNo = 0;

    bool open()
    {
        conn = QSqlDatabase::addDatabase("QSQLITE", "bare");
        conn.setDatabaseName(datafolder::dbPath(frontdesk::kSaleFile));
        if (!conn.open()) return false;
        db::registerFunctions(conn);  // the schema's indexes name the folding collation
        h = handleOf(conn);
        run(h, "PRAGMA journal_mode=DELETE");
        run(h, "PRAGMA busy_timeout=5000");
        for (const auto& [file, alias] : std::vector<std::pair<QString, const char*>>{
                 {frontdesk::kInstalmentFile, "c50x"}, {products::kProductFile, "esto"}, {cash::kCashFile, "caixa"},
                 {accounts::kAccountsFile, "contas"}})
            if (!run(h, QStringLiteral("ATTACH DATABASE '%1' AS %2").arg(datafolder::dbPath(file), alias).toUtf8()))
                return false;
        auto prep = [this](sqlite3_stmt** s, const char* sql) {
            if (sqlite3_prepare_v2(h, sql, -1, s, nullptr) == SQLITE_OK) return true;
            std::printf("bare prepare: %s\n", sqlite3_errmsg(h));
            return false;
        };
        return prep(&stock, "UPDATE esto.ESTO SET E30 = ROUND(COALESCE(E30, 0) + ?, 4) WHERE CODIGO = ? COLLATE FOLD") &&
               prep(&cost, "SELECT E19 FROM esto.ESTO WHERE CODIGO = ? COLLATE FOLD LIMIT 1") &&
               prep(&line, "INSERT INTO main.c50 (numero, linha, tabela, vendedor, nominal, documento, telefone, data, hora, "
                           "forma, total, desconto, acrescimo, total1, entrada, pagoem, saldo, troco, nrpar, quantidade, "
                           "codigo, descricao, unitario, subtotal, custo, baixou) "
                           "VALUES (?,?,'TABELA 1',?,?,'','',?,'10:15:00',?,?,0,0,?,?,?,?,0,3,?,?,?,?,?,?,1)") &&
               prep(&clear, "DELETE FROM c50x.C50 WHERE numero = ?") &&
               prep(&parcel, "INSERT INTO c50x.C50 (numero, linha, parcela, vencimento, documento, valor, forma) "
                             "VALUES (?,?,?,?,'',?,?)") &&
               prep(&cash, "INSERT INTO caixa.Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO) VALUES (?,?,?,?,?,?,?,?)") &&
               prep(&account, "INSERT INTO contas.CADA (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, NOME, GRUPO, BX) "
                              "VALUES (?,'Receber',?,?,'',?,?,?,'VENDAS',?,'','','VENDAS','A')");
    }

    // Numbers after the ones a run before left in the files (the books of ten years are kept).
    void numberAfterStored()
    {
        const auto greatest = [this](const char* sql) {
            sqlite3_stmt* st = nullptr;
            int n = 0;
            if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW
                && sqlite3_column_text(st, 0))
                n = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).mid(1).toInt();
            sqlite3_finalize(st);
            return n;
        };
        sale = greatest("SELECT MAX(numero) FROM main.c50 WHERE numero >= 'B' AND numero < 'C'");
        cashNo = greatest("SELECT MAX(codigo) FROM caixa.Cada WHERE codigo >= 'B' AND codigo < 'C'");
        accountNo = greatest("SELECT MAX(CODIGO) FROM contas.CADA WHERE CODIGO >= 'B' AND CODIGO < 'C'");
    }

    void close()
    {
        for (sqlite3_stmt* st : {stock, cost, line, clear, parcel, cash, account}) sqlite3_finalize(st);
        stock = cost = line = clear = parcel = cash = account = nullptr;
        conn.close();
        conn = QSqlDatabase();
        QSqlDatabase::removeDatabase("bare");
    }

    static bool step(sqlite3_stmt* s)
    {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }

    bool save(const frontdesk::SaleSheet& s)
    {
        const QString number = QString("B%1").arg(++sale, 5, 10, QChar('0'));
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        bool ok = run(h, "BEGIN IMMEDIATE");
        for (int l = 0; l < s.lines.size(); ++l) {
            const frontdesk::SaleLine& x = s.lines[l];
            sqlite3_bind_double(stock, 1, -1.0);
            bindText(stock, 2, x.code);
            ok = ok && step(stock);
            bindText(cost, 1, x.code);
            qint64 c = 0;
            if (sqlite3_step(cost) == SQLITE_ROW) c = sqlite3_column_int64(cost, 0);
            sqlite3_reset(cost);
            bindText(line, 1, number);
            sqlite3_bind_int(line, 2, l + 1);
            bindText(line, 3, s.seller);
            bindText(line, 4, s.customer);
            bindText(line, 5, today);
            bindText(line, 6, s.form);
            sqlite3_bind_int64(line, 7, Money::parse(s.subtotal)->raw());
            sqlite3_bind_int64(line, 8, Money::parse(s.total)->raw());
            sqlite3_bind_int64(line, 9, Money::parse(s.paid)->raw());
            bindText(line, 10, s.paidIn);
            sqlite3_bind_int64(line, 11, Money::parse(s.balance)->raw());
            sqlite3_bind_double(line, 12, 1.0);
            bindText(line, 13, x.code);
            bindText(line, 14, x.description);
            sqlite3_bind_int64(line, 15, x.unitPrice.raw());
            sqlite3_bind_int64(line, 16, x.subtotal.raw());
            sqlite3_bind_int64(line, 17, c);
            ok = ok && step(line);
        }
        bindText(clear, 1, number);
        ok = ok && step(clear);
        for (int p = 0; p < s.instalments.size(); ++p) {
            bindText(parcel, 1, number);
            sqlite3_bind_int(parcel, 2, p + 1);
            bindText(parcel, 3, s.instalments[p].number);
            bindText(parcel, 4, QDate::fromString(s.instalments[p].due, "dd/MM/yyyy").toString(Qt::ISODate));
            sqlite3_bind_int64(parcel, 5, Money::parse(s.instalments[p].value)->raw());
            bindText(parcel, 6, s.instalments[p].form);
            ok = ok && step(parcel);
        }
        const Money total = *Money::parse(s.total), paid = *Money::parse(s.paid);
        // The form posts its instalments, so the cash takes only what was paid at the counter.
        Q_UNUSED(total);
        for (const auto& [amount, type] : std::vector<std::pair<Money, QString>>{{paid, s.paidIn}}) {
            bindText(cash, 1, QString("B%1").arg(++cashNo, 6, 10, QChar('0')));
            bindText(cash, 2, today);
            bindText(cash, 3, cash::kCredit);
            bindText(cash, 4, number);
            bindText(cash, 5, type);
            sqlite3_bind_int64(cash, 6, amount.raw());
            bindText(cash, 7, "Venda " + s.customer);
            bindText(cash, 8, "VENDAS");
            ok = ok && step(cash);
        }
        for (int p = 0; p < s.instalments.size(); ++p) {
            bindText(account, 1, QString("B%1").arg(++accountNo, 5, 10, QChar('0')));
            bindText(account, 2, today);
            bindText(account, 3, QDate::fromString(s.instalments[p].due, "dd/MM/yyyy").toString(Qt::ISODate));
            sqlite3_bind_int64(account, 4, Money::parse(s.instalments[p].value)->raw());
            bindText(account, 5, QString::fromUtf8("Venda Balcão Nr: ") + number);
            bindText(account, 6, s.form);
            bindText(account, 7, s.customer);
            ok = ok && step(account);
        }
        ok = run(h, "COMMIT") && ok;
        if (!ok) std::printf("bare save failed: %s\n", sqlite3_errmsg(h));
        return ok;
    }
};

void report(const char* what, const Figures& ours, const Figures& bare)
{
    std::printf("%-34s min %7.3f  median %7.3f  max %7.3f ms | bare min %7.3f  median %7.3f  max %7.3f ms | x%.2f\n",
                what, ours.min, ours.median, ours.max, bare.min, bare.median, bare.max,
                bare.median > 0 ? ours.median / bare.median : 0.0);
}

// Saves that failed: a figure of failed saves is no figure.
int g_failedSaves = 0;

// Saves alternated with bare transactions; each side's figures.
std::pair<Figures, Figures> measureSaves(Bare& bare, int runs, int& k)
{
    QVector<double> ours, theirs;
    for (int r = 0; r < runs; ++r) {
        const frontdesk::SaleSheet s = sheet(++k);
        QElapsedTimer t;
        t.start();
        const frontdesk::SaleSaved out = frontdesk::saveSale(s);
        ours << t.nsecsElapsed() / 1e6;
        if (!out.result.ok) {
            std::printf("save failed: %s\n", qPrintable(out.result.message));
            ++g_failedSaves;
        }
        t.restart();
        bare.save(s);
        theirs << t.nsecsElapsed() / 1e6;
    }
    return {testing::figuresOf(ours), testing::figuresOf(theirs)};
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
    bool ok = fill(products::kProductFile,
                   "INSERT INTO ESTO (CODIGO, E3, E5, E19, E22, E23, E30) VALUES (?,?,?,?,?,'REAL',?)", 1, 50001,
                   [](sqlite3_stmt* s, int i) {
                       bindText(s, 1, code(i));
                       bindText(s, 2, QString("789%1").arg(i, 10, 10, QChar('0')));
                       bindText(s, 3, QString::fromUtf8(kGoods[i % 7]) + QString(" MOD %1").arg(i));
                       sqlite3_bind_int64(s, 4, 400000 + i);
                       sqlite3_bind_int64(s, 5, 1200000 + i);
                       sqlite3_bind_double(s, 6, 1000.0);
                   });
    ok = ok && fill(cash::kCashFile, "INSERT INTO Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO) VALUES (?,?,?,?,?,?,?,?)", 1,
                    200001, [](sqlite3_stmt* s, int i) {
                        bindText(s, 1, QString::number(i).rightJustified(7, '0'));
                        bindText(s, 2, isoDay(i / 50));
                        bindText(s, 3, i % 9 ? cash::kCredit : cash::kDebit);
                        bindText(s, 4, code(i / 2));
                        bindText(s, 5, "DINHEIRO");
                        sqlite3_bind_int64(s, 6, 100000 + i % 5000 * 100);
                        bindText(s, 7, "Venda " + name(i));
                        bindText(s, 8, "VENDAS");
                    });
    ok = ok && fill(accounts::kAccountsFile,
                    "INSERT INTO CADA (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, GRUPO, BX) VALUES (?,?,?,?,'',?,?,?,?,?,?,?)",
                    1, 200001, [](sqlite3_stmt* s, int i) {
                        bindText(s, 1, code(i));
                        bindText(s, 2, i % 4 ? accounts::kReceivable : accounts::kPayable);
                        bindText(s, 3, isoDay(i / 50));
                        bindText(s, 4, isoDay(i / 50 + 30));
                        sqlite3_bind_int64(s, 5, 160000 + i % 3000 * 100);
                        bindText(s, 6, QString::fromUtf8("Venda Balcão Nr: ") + code(i / 3));
                        bindText(s, 7, QString::fromUtf8("CARNÊ"));
                        bindText(s, 8, "VENDAS");
                        bindText(s, 9, name(i));
                        bindText(s, 10, "VENDAS");
                        bindText(s, 11, i % 3 ? "F" : "A");
                    });
    ok = ok && fillSaleLines(0, 10000);
    if (!ok) return 1;
    std::printf("50,000 products, 200,000 cash rows, 200,000 accounts (filled in %.1f s)\n", filling.elapsed() / 1000.0);

    Bare bare;
    if (!bare.open()) {
        std::printf("bare connection failed\n");
        return 1;
    }
    const int runs = 60;
    int k = 0;
    // A few saves first, so both sides start with warm files.
    measureSaves(bare, 3, k);
    const auto [small, smallBare] = measureSaves(bare, runs, k);
    std::printf("10 lines + 3 instalments, %d runs each, alternated:\n", runs);
    report("save, 10,000 sale lines", small, smallBare);

    filling.restart();
    if (!fillSaleLines(10000, 1000000, 10000)) return 1;
    std::printf("sale table grown to 1,000,000 lines (%.1f s)\n", filling.elapsed() / 1000.0);
    measureSaves(bare, 3, k);
    const auto [large, largeBare] = measureSaves(bare, runs, k);
    report("save, 1,000,000 sale lines", large, largeBare);

    const double ratio = large.median / largeBare.median;
    const double growth = large.median / small.median;
    std::printf("target: save <= 2x bare with 1,000,000 lines: x%.2f %s\n", ratio,
                ratio <= 2.0 && !g_failedSaves ? "met" : "NOT MET");
    std::printf("target: 1,000,000 lines within 20%% of 10,000 lines: %+.1f%% %s\n", (growth - 1) * 100,
                growth <= 1.2 ? "met" : "NOT MET");

    // The same saves over the books of ten years: 1,000,000 customers, products, sale lines,
    // instalments, cash rows and accounts.
    if (app.arguments().contains("--sem-dez-anos")) return 0;
    bare.close();
    db::closeAll();
    const bench::TenYears books = bench::tenYears();
    if (books.folder.isEmpty()) return 1;
    Bare tenYears;
    if (!tenYears.open()) {
        std::printf("bare connection failed\n");
        return 1;
    }
    tenYears.numberAfterStored();
    measureSaves(tenYears, 3, k);
    const auto [decade, decadeBare] = measureSaves(tenYears, runs, k);
    report("save, books of ten years", decade, decadeBare);
    const double decadeRatio = decade.median / decadeBare.median;
    std::printf("target: save <= 2x bare over the books of ten years: x%.2f %s\n", decadeRatio,
                decadeRatio <= 2.0 && !g_failedSaves ? "met" : "NOT MET");
    if (g_failedSaves) std::printf("%d saves failed\n", g_failedSaves);
    tenYears.close();
    return 0;
}
