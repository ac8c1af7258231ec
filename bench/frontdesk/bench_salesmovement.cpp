// The sales movement search on its screen (the five grids and six totals filled) over one month of
// 10,000 sale lines, with 1,000,000 lines stored over eight years and a half, beside a bare SQLite
// read of the same month's lines with every column the grids show, through one prepared statement.
// The core search alone is reported too.
#include "frontdesk/core/salesmovement.h"
#include "frontdesk/core/salesave.h"
#include "frontdesk/ui/vendatodas.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/dates.h"
#include "common/testing/bench.h"
#include "common/ui/pagedmodel.h"
#include "registries/core/people.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlDriver>
#include <QTableView>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <cstdio>

namespace {

using testing::Figures;

const char* kFirst[] = {"MARIA", "JOSÉ", "ANA", "JOÃO", "ANTÔNIO", "FRANCISCA", "CARLOS", "PAULA", "LUÍS", "MÁRCIA"};
const char* kLast[] = {"DA SILVA", "DOS SANTOS", "OLIVEIRA", "SOUZA", "PEREIRA", "LIMA", "CARVALHO", "GONÇALVES",
                       "RODRIGUES", "ALMEIDA"};
const char* kGoods[] = {"ARMAÇÃO ACETATO", "LENTE MULTIFOCAL", "ÓCULOS SOLAR", "ESTOJO", "LÍQUIDO LIMPA LENTES",
                        "CORDÃO", "LENTE DE CONTATO"};
const char* kForms[] = {"DINHEIRO", "CARNÊ", "CARTÃO DE CRÉDITO", "CARTÃO DE DÉBITO", "PIX", "CHEQUE"};

// These give 100 months of 10,000 lines. Since 10,000 is a multiple of 4, a month holds 2,500
// whole sales and none straddles two months.
constexpr int kLines = 1000000;
constexpr int kPerMonth = 10000;
constexpr int kPerSale = 4;

QString name(int i)
{
    // name(123) is "JOÃO OLIVEIRA 123": 123 % 10 picks the first name, 12 % 10 the last. The
    // combination repeats only after 99,700 values, so some of the 250,000 sales share a customer
    // name.
    return QString::fromUtf8(kFirst[i % 10]) + ' ' + QString::fromUtf8(kLast[(i / 10) % 10]) + QString(" %1").arg(i % 997);
}
// Padding doesn't cut longer numbers, but the greatest sale number, 250000, still fits in six
// digits.
QString code(int i) { return QString::number(i).rightJustified(6, '0'); }
// Line i falls in month i / kPerMonth from January 2018, spread over its days.
QDate dayOf(int i)
{
    const QDate month = QDate(2018, 1, 1).addMonths(i / kPerMonth);
    return month.addDays((i % kPerMonth) * month.daysInMonth() / kPerMonth);
}

// The handle is borrowed from Qt's connection, which remains its owner; callers must not close it.
sqlite3* handleOf(QSqlDatabase conn) { return *static_cast<sqlite3**>(conn.driver()->handle().data()); }

bool exec(sqlite3* h, const char* sql)
{
    // SQLite allocates the message itself, so it has to be released with sqlite3_free.
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    std::printf("%s: %s\n", sql, err ? err : "?");
    sqlite3_free(err);
    return false;
}

void bindText(sqlite3_stmt* s, int i, const QString& t)
{
    const QByteArray b = t.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is required because b is destroyed on
    // return, before the statement is stepped.
    sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

bool fillSales()
{
    // Rows go straight through the C API with one prepared statement in one transaction, because a
    // million separate commits would dominate the filling time.
    sqlite3* h = handleOf(db::connection(frontdesk::kSaleFile));
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h,
                           "INSERT INTO c50 (numero, linha, tabela, vendedor, nominal, documento, telefone, data, hora, forma, "
                           "total, desconto, acrescimo, total1, entrada, pagoem, saldo, troco, nrpar, quantidade, codigo, "
                           "descricao, unitario, subtotal, custo, baixou) "
                           "VALUES (?,?,'TABELA 1',?,?,'','',?,'10:15:00',?,?,0,0,?,0,'0',?,0,1,?,?,?,?,?,?,1)",
                           -1, &s, nullptr) != SQLITE_OK) {
        std::printf("prepare: %s\n", sqlite3_errmsg(h));
        return false;
    }
    exec(h, "BEGIN");
    for (int i = 0; i < kLines; ++i) {
        const int sale = i / kPerSale + 1;
        const double quantity = (i % 5) + 1;
        // Prices run from 150,000 to 1,125,000 in 40 steps. For i = 7 the quantity is 3, the unit
        // 325,000, the subtotal 975,000 and the cost 162,500.
        const qint64 unit = 150000 + (i % 40) * 25000;
        bindText(s, 1, code(sale));
        sqlite3_bind_int(s, 2, i % kPerSale + 1);
        bindText(s, 3, name(sale % 12));
        bindText(s, 4, name(sale));
        bindText(s, 5, dates::toIso(dayOf(i)));
        // As 12 is a multiple of 6, each seller is always paired with the same payment form.
        bindText(s, 6, QString::fromUtf8(kForms[sale % 6]));
        sqlite3_bind_int64(s, 7, 4800000);
        sqlite3_bind_int64(s, 8, 4560000);
        sqlite3_bind_int64(s, 9, 4560000);
        sqlite3_bind_double(s, 10, quantity);
        bindText(s, 11, code(i % 5000 + 1));
        bindText(s, 12, QString::fromUtf8(kGoods[i % 7]));
        sqlite3_bind_int64(s, 13, unit);
        sqlite3_bind_int64(s, 14, qint64(unit * quantity));
        sqlite3_bind_int64(s, 15, unit / 2);
        if (sqlite3_step(s) != SQLITE_DONE) {
            std::printf("fill: %s\n", sqlite3_errmsg(h));
            return false;
        }
        // Reset readies the statement for the next row. Old bindings survive it, but all 15 are
        // set again each round.
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    if (!exec(h, "COMMIT")) return false;
    // Commissions for some of the sellers.
    sqlite3* sala = handleOf(db::connection(registries::kEmployeeFile));
    exec(sala, "BEGIN");
    // Every other seller gets a row, six of the twelve. X2 must use the same name(k) that the sale
    // lines store as vendedor for the two to match. The generated names hold no quotes, so they
    // can be pasted into the SQL.
    for (int k = 0; k < 12; k += 2) {
        const QByteArray sql = QStringLiteral("INSERT INTO SALA (X1, X2, X9) VALUES ('%1', '%2', '5')")
                                   .arg(code(k + 1), name(k))
                                   .toUtf8();
        exec(sala, sql.constData());
    }
    return exec(sala, "COMMIT");
}

// The bare side: the month's lines with every column the grids show, one prepared statement.
struct Bare {
    sqlite3* h = nullptr;
    sqlite3_stmt* s = nullptr;
    // Needs the data folder laid out, as preparing fails without the c50 table. The statement is
    // then reused by each read.
    bool open()
    {
        h = handleOf(db::connection(frontdesk::kSaleFile));
        return sqlite3_prepare_v2(h,
                                  "SELECT numero, codigo, descricao, quantidade, unitario, custo, data, nominal, vendedor, "
                                  "total1, forma FROM c50 WHERE data >= ? AND data <= ?",
                                  -1, &s, nullptr) == SQLITE_OK;
    }
    // ISO dates sort as text in calendar order, so the string comparison selects the period, both
    // ends included.
    qint64 read(const QDate& from, const QDate& to)
    {
        qint64 sum = 0;
        bindText(s, 1, dates::toIso(from));
        bindText(s, 2, dates::toIso(to));
        while (sqlite3_step(s) == SQLITE_ROW) {
            // The sum has no meaning of its own: it makes each selected column get read, text by
            // its length and numbers by value. Callers ignore the result.
            for (int c : {0, 1, 2, 6, 7, 8, 10}) sum += sqlite3_column_bytes(s, c);
            sum += sqlite3_column_int64(s, 4) + sqlite3_column_int64(s, 5) + sqlite3_column_int64(s, 9);
            sum += qint64(sqlite3_column_double(s, 3));
        }
        // Ends the read and lets the next call bind new dates.
        sqlite3_reset(s);
        return sum;
    }
};

// Times are milliseconds per search, and the factor compares medians, printing x0.0 when the bare
// median is zero.
void show(const char* what, const Figures& ours, const Figures& bare)
{
    std::printf("%-40s min %7.1f  median %7.1f  max %7.1f ms | bare min %6.1f  median %6.1f  max %6.1f ms | x%.1f\n", what,
                ours.min, ours.median, ours.max, bare.min, bare.median, bare.max,
                bare.median > 0 ? ours.median / bare.median : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform when the application object is built, so the variable has to be set
    // first. Offscreen lets the screen run without a display, and a value already set by the
    // caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) {
        std::printf("lay-out failed\n");
        return 1;
    }
    QElapsedTimer filling;
    filling.start();
    if (!fillSales()) return 1;
    std::printf("1,000,000 sale lines over %d months, 12 sellers, 6 payment forms (filled in %.1f s)\n",
                kLines / kPerMonth, filling.elapsed() / 1000.0);

    // A month in the middle of the table.
    const QDate from = QDate(2018, 1, 1).addMonths(50);
    const QDate to = from.addDays(from.daysInMonth() - 1);
    Bare bare;
    if (!bare.open()) return 1;
    const int runs = 9;

    frontdesk::VENDAtodas screen;
    // The fields are found by object name, so renaming A1, A2 or the grids on the screen breaks
    // this program. The dates go in as display text, the form the fields hold.
    screen.findChild<QLineEdit*>("A1")->setText(dates::toDisplay(from));
    screen.findChild<QLineEdit*>("A2")->setText(dates::toDisplay(to));
    screen.search();  // warms the caches
    bare.read(from, to);
    QVector<double> ours, core, theirs;
    // Each round times the screen, the core and the bare read in turn, so a slowdown of the
    // machine during the run weighs on all three rather than on one.
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        screen.search();
        ours << t.nsecsElapsed() / 1e6;
        t.restart();
        const auto m = frontdesk::salesMovement(from, to);
        // The time is taken while m is still alive, so freeing the result isn't counted in the
        // core figure.
        core << t.nsecsElapsed() / 1e6;
        if (!m) return 1;
        t.restart();
        bare.read(from, to);
        theirs << t.nsecsElapsed() / 1e6;
    }
    const auto* lines = qobject_cast<ui::PagedModel*>(screen.findChild<QTableView*>("Grid3")->model());
    const auto* sales = qobject_cast<ui::PagedModel*>(screen.findChild<QTableView*>("Grid4")->model());
    std::printf("month %s to %s: %d lines, %d sales shown; %d runs each, alternated:\n", qPrintable(dates::toDisplay(from)),
                qPrintable(dates::toDisplay(to)), lines->rowCount(), sales->rowCount(), runs);
    // Both comparisons use the same bare figures, so the difference between their factors comes
    // from the screen's work over the core search.
    const Figures screenFigures = testing::figuresOf(ours), bareFigures = testing::figuresOf(theirs);
    show("movement search, five grids filled", screenFigures, bareFigures);
    show("movement search, core only", testing::figuresOf(core), bareFigures);
    // The verdict goes by the median, so one slow run doesn't decide it, and exactly 500 ms counts
    // as NOT MET. It is only printed; the exit status doesn't depend on it.
    std::printf("target: five grids filled in under 500 ms: median %.1f ms %s\n", screenFigures.median,
                screenFigures.median < 500 ? "met" : "NOT MET");
    return 0;
}
