// An order's save (20 lines, two of them composed products, stock taken, a follow-up date and a
// receipts plan of 6 rows: 3 to cash, 3 to receivables) beside a bare SQLite transaction writing
// the same rows and stock updates into the same eight files through one connection with the
// files attached once and its statements prepared once, alternated pair by pair. Measured with
// 1,000 orders stored, then again with 200,000 orders of 1,000,000 lines; 50,000 products,
// 300,000 cash rows and 500,000 accounts throughout. Then the load of a stored order.
#include "orders/core/agenda.h"
#include "orders/core/save.h"

#include "accounts/core/accounts.h"
#include "bench/common/bare.h"
#include "bench/common/filling.h"
#include "bench/common/orderfill.h"
#include "cash/core/entries.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "products/core/product.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

using namespace orders;
using namespace bench;

namespace {

// Orders from..to (numbers from+1 ..), five lines each.
bool fillOrders(int from, int to)
{
    // Row i becomes order i + 1, padded to five digits: 0 gives 00001 and 199,999 gives 200000, as
    // padding does not cut longer numbers. The header's 5,000,000 is the sum of its five lines of
    // 1,000,000.
    bool ok = fillRows(kOrderHeaderFile,
                   "INSERT INTO TLPED (CODIGO, NOME, DATA, VALOR, VENDEDOR, TIPO, A46, A47, TP, FORNE) "
                   "VALUES (?,?,?,?,?,'ENTREGUE',0,0,'PEDIDO','')",
                   from, to, [](sqlite3_stmt* s, int i) {
                       bindText(s, 1, QString::number(i + 1).rightJustified(5, '0'));
                       bindText(s, 2, name(i));
                       bindText(s, 3, isoDay(i / 50));
                       sqlite3_bind_int64(s, 4, 5000000);
                       bindText(s, 5, name(i % 12));
                   });
    return ok && fillRows(kOrderLinesFile,
                      "INSERT INTO PEDIDO (Codigo, LINHA, A1, A3, A10, A18, A22, A39, A45, P1, P2, P3, P4, P6, P7, P8, IPI, "
                      "BAIXA) VALUES (?,?,?,?,'PEDIDO',?,'ENTREGUE',5000000,5000000,1,?,?,'UN',1000000,1000000,0,0,1)",
                      from * 5, to * 5, [](sqlite3_stmt* s, int i) {
                          const int order = i / 5;
                          bindText(s, 1, QString::number(order + 1).rightJustified(5, '0'));
                          sqlite3_bind_int(s, 2, i % 5 + 1);
                          bindText(s, 3, name(order));
                          bindText(s, 4, isoDay(order / 50));
                          bindText(s, 5, name(order % 12));
                          bindText(s, 6, code(i % 50000 + 1));
                          bindText(s, 7, QString::fromUtf8(kGoods[i % 7]));
                      });
}

// Builds the same input for both sides from k alone, apart from today's date. Values are texts as
// typed on the screen, with day/month/year dates and a decimal comma, so both savers have to parse
// them.
DocumentSheet sheet(int k)
{
    DocumentSheet s;
    s.fields = {{"A1", name(k)}, {"a2", "CLIENTE"}, {"A3", QDate::currentDate().toString("dd/MM/yyyy")},
                {"A4", "(11) 3333-4444"}, {"A9", "RUA DAS FLORES 100"}, {"A12", "SÃO PAULO"}, {"A13", "SP"},
                {"A18", name(3)}, {"A22", "ABERTO"}, {"RD", kLocalMode}, {"Combo1", kSalesOrder},
                {"VD", QDate::currentDate().addDays(30).toString("dd/MM/yyyy")}, {"A41", "0"}, {"A42", "0"},
                {"A43", "0"}, {"A44", "0"}, {"A46", "0"}, {"A47", "0,00"}, {"IP", "0,00"}};
    // The plain lines take codes from 1,000 to 49,999, clear of the two composed products and of
    // their components at 100 to 103. For k = 1 and l = 2 the code is (37 + 4,954) % 49,000 +
    // 1,000 = 5,991.
    for (int l = 0; l < 20; ++l) {
        // Lines 0 and 1 are the composed products.
        const QString c = l < 2 ? code(l + 1) : code((k * 37 + l * 2477) % 49000 + 1000);
        const ItemLine line = ItemLine::fromCells({"1", c, QString::fromUtf8(kGoods[l % 7]), "UN", "60,00", "60,00", "0,00", "0"});
        s.body.lines << line;
    }
    // The totals have to agree with the rows: 20 lines of 60,00 make 1.200,00, and so do the 6
    // receipts of 200,00 below.
    s.fields["A39"] = s.fields["A45"] = "1.200,00";
    for (int r = 0; r < 6; ++r)
        s.body.receipts << Receipt{QDate::currentDate().addDays(30 * r).toString("dd/MM/yyyy"), "BOLETO",
                                   QString("%1NF/").arg(r + 1), r < 3 ? kToCash : kToAccounts, "200,00"};
    return s;
}

// The baseline writer: open() attaches the files and prepares the statements, and save() then only
// binds and steps them. The statement pointers hold no value until open() has run, so save() may
// be called only after it returned true.
struct Bare {
    QSqlDatabase conn;
    sqlite3* h = nullptr;
    std::vector<sqlite3_stmt*> all;
    sqlite3_stmt *maxOrder, *header, *clearLines, *line, *stock, *composition, *maxIndi, *indi, *maxAgenda, *agenda,
        *oldPlan, *clearPlan, *plan, *maxCash, *cash, *maxAccount, *account;

    // A failed statement is printed and still stored as null, so open() can prepare the whole set,
    // show each error and test them together at the end.
    sqlite3_stmt* prep(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) std::printf("bare prepare: %s\n", sqlite3_errmsg(h));
        all.push_back(s);
        return s;
    }

    bool open()
    {
        conn = QSqlDatabase::addDatabase("QSQLITE", "bare");
        conn.setDatabaseName(datafolder::dbPath(kOrderHeaderFile));
        if (!conn.open()) return false;
        // Has to come before the statements are prepared: those that compare with COLLATE FOLD
        // fail to prepare on a connection that does not know the collation.
        db::registerFunctions(conn);
        h = handleOf(conn);
        runSql(h, "PRAGMA journal_mode=DELETE");
        // The program's own connections work on the same files, so a lock met here is waited for
        // up to 5,000 ms before the statement fails.
        runSql(h, "PRAGMA busy_timeout=5000");
        // The header file is the main database and eight more are attached; PRIMA is only read,
        // which leaves eight files written. The aliases are needed because the cash and accounts
        // files both have a table called CADA, and SQLite ignores case in table names.
        for (const auto& [file, alias] : std::vector<std::pair<QString, const char*>>{
                 {kOrderLinesFile, "pedido"}, {products::kProductFile, "esto"}, {products::kCompositionFile, "prima"},
                 {kStockLogFile, "indi"}, {kAgendaFile, "agenda"}, {kReceiptsFile, "pedirec"},
                 {cash::kCashFile, "caixa"}, {accounts::kAccountsFile, "contas"}})
            if (!runSql(h, QStringLiteral("ATTACH DATABASE '%1' AS %2").arg(datafolder::dbPath(file), alias).toUtf8()))
                return false;
        // Numbers are stored as text, where 99999 sorts above 200000, so the greatest is taken
        // over their integer values.
        maxOrder = prep("SELECT MAX(CAST(CODIGO AS INTEGER)) FROM main.TLPED");
        header = prep("INSERT INTO main.TLPED (CODIGO, NOME, DATA, VALOR, VENDEDOR, TIPO, A46, A47, TP, FORNE) "
                      "VALUES (?,?,?,?,?,?,0,0,'PEDIDO','')");
        clearLines = prep("DELETE FROM pedido.PEDIDO WHERE Codigo = ?");
        // The 20 placeholders are the columns that save() binds, in this order; the others are
        // constants. Adding or moving a placeholder means changing the run of binds in save() as
        // well.
        line = prep("INSERT INTO pedido.PEDIDO (Codigo, LINHA, A1, A2, A3, A4, A6, A7, A8, A9, A10, A11, A12, A13, A14, "
                    "A15, A18, A19, A22, A23, A24, A25, A36, A37, A38, A39, A41, A42, A43, A44, A45, A46, A47, IP, "
                    "COMBO2, P1, P2, P3, P4, P6, P7, P8, IPI, BAIXA) VALUES (?,?,?,?,?,?,'','','',?,'PEDIDO','',?,?,'',"
                    "'',?,'',?,'','','','','','',?,0,0,0,0,?,0,0,0,'',?,?,?,?,?,?,0,0,?)");
        // A null stock counts as 0, and rounding to four decimals keeps binary fractions from
        // building up over repeated updates. The quantity is added, so goods going out are bound
        // as negative.
        stock = prep("UPDATE esto.ESTO SET E30 = ROUND(COALESCE(E30, 0) + ?, 4) WHERE CODIGO = ? COLLATE FOLD");
        composition = prep("SELECT Q2, Q1 FROM prima.PRIMA WHERE CD = ? COLLATE FOLD ORDER BY ID");
        maxIndi = prep("SELECT MAX(CAST(controle AS INTEGER)) FROM indi.indi");
        indi = prep("INSERT INTO indi.indi (controle, data, A1, A2, A3, A4, A5, A6, valor) VALUES (?,?,?,?,?,?,?,?,?)");
        maxAgenda = prep("SELECT MAX(CAST(CODIGO AS INTEGER)) FROM agenda.AGENDA");
        agenda = prep("INSERT INTO agenda.AGENDA (CODIGO, A1, A2, A3, A4, A5, OB) VALUES (?,?,'COMERCIAL',?,'ABERTA',?,'')");
        oldPlan = prep("SELECT x1, x2, x4, x5, lanc FROM pedirec.pedirec WHERE a1 = ?");
        clearPlan = prep("DELETE FROM pedirec.pedirec WHERE a1 = ?");
        plan = prep("INSERT INTO pedirec.pedirec (a1, x1, x2, x3, x4, x5, lanc) VALUES (?,?,?,?,?,?,?)");
        maxCash = prep("SELECT MAX(CAST(codigo AS INTEGER)) FROM caixa.Cada");
        cash = prep("INSERT INTO caixa.Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO) VALUES (?,?,?,?,?,?,?,?)");
        maxAccount = prep("SELECT MAX(CAST(CODIGO AS INTEGER)) FROM contas.CADA");
        account = prep("INSERT INTO contas.CADA (CODIGO, D1, D2, D3, D4, D5, D6, D7, D9, BX) "
                       "VALUES (?,'Receber',?,?,?,?,?,?,?,'A')");
        for (sqlite3_stmt* s : all)
            if (!s) return false;
        return true;
    }

    // The reset follows success and failure alike, since a statement has to be reset before it can
    // be bound again. A returned row also counts as success.
    static bool step(sqlite3_stmt* s)
    {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    // MAX over an empty table yields one row holding NULL, which SQLite reads as 0, so numbering
    // starts at 1. A failed step gives 0 too.
    static qint64 greatest(sqlite3_stmt* s)
    {
        qint64 n = 0;
        if (sqlite3_step(s) == SQLITE_ROW) n = sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
        return n;
    }

    // Writes one order in a single transaction: header, then for each line the stock, the log and
    // the line itself, then the follow-up and the receipts plan with its postings. After a failed
    // step, ok keeps the later inserts and updates from running.
    bool save(const DocumentSheet& s)
    {
        const auto& f = s.fields;
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // IMMEDIATE takes the write lock before the greatest numbers are read, so no other
        // connection can take the same number between the MAX and the insert. With 1,000 orders
        // stored the first number is 01001.
        bool ok = runSql(h, "BEGIN IMMEDIATE");
        const QString number = QString::number(greatest(maxOrder) + 1).rightJustified(5, '0');
        bindText(header, 1, number);
        bindText(header, 2, f["A1"]);
        bindText(header, 3, today);
        sqlite3_bind_int64(header, 4, Money::parse(f["A45"])->raw());
        bindText(header, 5, f["A18"]);
        bindText(header, 6, f["A22"]);
        ok = ok && step(header);
        // The number is one above the greatest header, so there are no lines to delete; the
        // statement still counts in the time.
        bindText(clearLines, 1, number);
        ok = ok && step(clearLines);
        for (int l = 0; l < s.body.lines.size(); ++l) {
            const ItemLine& x = s.body.lines[l];
            sqlite3_bind_double(stock, 1, -1.0);
            bindText(stock, 2, x.code);
            ok = ok && step(stock);
            // The greatest number is read again for each line, because the insert of the line
            // before has raised it.
            bindText(indi, 1, QString::number(greatest(maxIndi) + 1).rightJustified(8, '0'));
            bindText(indi, 2, today);
            bindText(indi, 3, x.code);
            bindText(indi, 4, x.description);
            bindText(indi, 5, number);
            bindText(indi, 6, f["A1"]);
            sqlite3_bind_double(indi, 7, 1.0);
            bindText(indi, 8, QString::fromUtf8("SAÍDA-PEDIDO"));
            sqlite3_bind_int64(indi, 9, Money::parse(x.price)->raw());
            ok = ok && step(indi);
            bindText(composition, 1, x.code);
            std::vector<std::pair<QString, double>> parts;
            while (sqlite3_step(composition) == SQLITE_ROW)
                parts.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(composition, 0))),
                                   sqlite3_column_double(composition, 1));
            sqlite3_reset(composition);
            for (const auto& [c, q] : parts) {
                // The line's quantity is 1, so the quantity per composed unit is taken as it
                // stands.
                sqlite3_bind_double(stock, 1, -q);
                bindText(stock, 2, c);
                ok = ok && step(stock);
            }
            // One counter numbers the binds, so their order must follow the placeholders of the
            // prepared insert, from 1 for the order number to 20 for BAIXA.
            int i = 1;
            bindText(line, i++, number);
            sqlite3_bind_int(line, i++, l + 1);
            bindText(line, i++, f["A1"]);
            // This key is lower case in sheet() too; QString keys are compared with case, so A2
            // would not find the value.
            bindText(line, i++, f["a2"]);
            bindText(line, i++, today);
            bindText(line, i++, f["A4"]);
            bindText(line, i++, f["A9"]);
            bindText(line, i++, f["A12"]);
            bindText(line, i++, f["A13"]);
            bindText(line, i++, f["A18"]);
            bindText(line, i++, f["A22"]);
            sqlite3_bind_int64(line, i++, Money::parse(f["A39"])->raw());
            sqlite3_bind_int64(line, i++, Money::parse(f["A45"])->raw());
            sqlite3_bind_double(line, i++, 1.0);
            bindText(line, i++, x.code);
            bindText(line, i++, x.description);
            bindText(line, i++, x.unit);
            sqlite3_bind_int64(line, i++, Money::parse(x.price)->raw());
            sqlite3_bind_int64(line, i++, Money::parse(x.subtotal)->raw());
            sqlite3_bind_double(line, i++, 1.0);
            ok = ok && step(line);
        }
        bindText(agenda, 1, QString::number(greatest(maxAgenda) + 1).rightJustified(7, '0'));
        // Dates come from the sheet as day/month/year and are stored in ISO form, whose text order
        // is also date order.
        bindText(agenda, 2, QDate::fromString(f["VD"], "dd/MM/yyyy").toString(Qt::ISODate));
        bindText(agenda, 3, QString::fromUtf8("PÓS VENDA"));
        bindText(agenda, 4, ">" + number + "-" + f["A1"] + " - " + f["A4"]);
        ok = ok && step(agenda);
        bindText(oldPlan, 1, number);
        // The rows of an earlier plan are read and dropped. A new number has none, so the loop
        // ends at its first step, and only the cost of the query remains.
        while (sqlite3_step(oldPlan) == SQLITE_ROW) {
        }
        sqlite3_reset(oldPlan);
        bindText(clearPlan, 1, number);
        ok = ok && step(clearPlan);
        for (const Receipt& p : s.body.receipts) {
            const QString due = QDate::fromString(p.due, "dd/MM/yyyy").toString(Qt::ISODate);
            const qint64 amount = Money::parse(p.amount)->raw();
            // The posting is written before the plan row because that row keeps its number in
            // lanc. Cash numbers are padded to seven digits and account numbers to six, each read
            // afresh as the row before has raised the maximum.
            QString posting;
            if (p.destination == kToCash) {
                posting = QString::number(greatest(maxCash) + 1).rightJustified(7, '0');
                bindText(cash, 1, posting);
                bindText(cash, 2, today);
                bindText(cash, 3, cash::kCredit);
                // The document text joins the receipt's prefix and the order number: 1NF/ and
                // 01001 give 1NF/01001. The plan row below stores the same text.
                bindText(cash, 4, p.document + number);
                bindText(cash, 5, p.type);
                sqlite3_bind_int64(cash, 6, amount);
                bindText(cash, 7, f["A1"]);
                bindText(cash, 8, "Receita Pedido.");
                ok = ok && step(cash);
            } else {
                posting = QString::number(greatest(maxAccount) + 1).rightJustified(6, '0');
                bindText(account, 1, posting);
                bindText(account, 2, today);
                // An account row carries both today's date and the due date, while a cash row has
                // only today's.
                bindText(account, 3, due);
                bindText(account, 4, p.document + number);
                sqlite3_bind_int64(account, 5, amount);
                bindText(account, 6, "Recebimento de pedido de venda");
                bindText(account, 7, p.type);
                bindText(account, 8, f["A1"]);
                ok = ok && step(account);
            }
            bindText(plan, 1, number);
            bindText(plan, 2, due);
            bindText(plan, 3, p.type);
            bindText(plan, 4, p.document + number);
            bindText(plan, 5, p.destination);
            sqlite3_bind_int64(plan, 6, amount);
            bindText(plan, 7, posting);
            ok = ok && step(plan);
        }
        ok = runSql(h, "COMMIT") && ok;
        if (!ok) std::printf("bare save failed: %s\n", sqlite3_errmsg(h));
        return ok;
    }
};

// The program's side advances k and the bare side reads it, so a pair saves the same sheet only if
// the program's side runs first. As k belongs to the caller, later calls go on with new sheets.
// The number of the program's latest order is left in last, for the load test.
std::pair<testing::Figures, testing::Figures> measure(Bare& bare, int runs, int& k, QString* last)
{
    return bench::alternate(
        [&] {
            const DocumentSaved out = saveOrder(sheet(++k), true, true);
            if (!out.result.ok) std::printf("save failed: %s\n", qPrintable(out.result.message));
            *last = out.number;
        },
        [&] { bare.save(sheet(k)); }, runs);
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
    bool ok = fillGoods(50000);
    // Four rows make two composed products of two components each: code(1) takes 1 of code(100)
    // and 2 of code(101), code(2) takes 1 of code(102) and 2 of code(103). sheet() puts these two
    // products on its first lines.
    ok = ok && fillRows(products::kCompositionFile, "INSERT INTO PRIMA (CD, Q2, Q1) VALUES (?,?,?)", 0, 4,
                    [](sqlite3_stmt* s, int i) {
                        bindText(s, 1, code(i / 2 + 1));
                        bindText(s, 2, code(100 + i));
                        sqlite3_bind_double(s, 3, i % 2 + 1);
                    });
    ok = ok && fillCashRows(300000, 80);
    ok = ok && fillAccountRows(500000, [](int i) { return name(i); });
    ok = ok && fillOrders(0, 1000);
    if (!ok) return 1;
    std::printf("50,000 products, 300,000 cash rows, 500,000 accounts, 1,000 orders (filled in %.1f s)\n",
                filling.elapsed() / 1000.0);

    // Opened after the files are laid out, since preparing the statements needs their tables to
    // exist.
    Bare bare;
    if (!bare.open()) {
        std::printf("bare connection failed\n");
        return 1;
    }
    const int runs = 30;
    int k = 0;
    QString last;
    measure(bare, 2, k, &last);   // warm both sides
    const auto small = measure(bare, runs, k, &last);
    std::printf("order of 20 lines (2 composed) + 6 receipts, stock taken, follow-up; %d runs each, alternated:\n", runs);
    bench::reportGoal("save, 1,000 orders stored", small, 0, 2.0);

    filling.restart();
    // The saves above took numbers after 1,000: the grown table starts past them.
    if (!fillOrders(5000, 200000)) return 1;
    // The call adds 195,000 orders and 975,000 lines to those already stored. The numbers between
    // the earlier saves and 5,001 stay unused, hence the approximate counts.
    std::printf("orders grown to ~200,000 with ~1,000,000 lines (%.1f s)\n", filling.elapsed() / 1000.0);
    measure(bare, 2, k, &last);
    const auto large = measure(bare, runs, k, &last);
    bench::reportGoal("save, 200,000 orders stored", large, 0, 2.0);
    // Only the program's medians are compared, as first is its side of the pair. Medians of 55 and
    // 50 ms give 1.10, printed as +10.0% and MET.
    const double growth = large.first.median / small.first.median;
    std::printf("goal: 200,000 orders within 20%% of 1,000 orders: %+.1f%% %s\n", (growth - 1) * 100,
                growth <= 1.2 ? "MET" : "NOT MET");

    QVector<double> loads;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        // The order loaded is the last one the program saved into the grown tables. The clock is
        // read before the result is checked, so printing a failure adds nothing to the time,
        // though that run still counts.
        const auto doc = loadDocument(Copy::Orders, last);
        loads << t.nsecsElapsed() / 1e6;
        if (!doc.ok() || !doc.value.found) std::printf("load failed\n");
    }
    const testing::Figures lf = testing::figuresOf(loads);
    std::printf("%-38s min %8.2f median %8.2f max %8.2f ms | goal < 20 ms: %s\n", "load of a stored order", lf.min,
                lf.median, lf.max, lf.median < 20 ? "MET" : "NOT MET");
    return 0;
}
