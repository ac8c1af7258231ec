/*
 * Builds, and then reuses, a folder of data files holding ten years of made-up shop records for
 * benchmarks to run against. tenYears drives three generators in turn (the books and products,
 * then the sales side, then the stock movements), and each leaves a mark file behind so that a
 * later run skips it. The generators send their big tables through fill, which binds whatever a
 * row callback appends. They share the current data folder set by datafolder::setPath. Later parts
 * refer to products and customers by recomputing the same codes and names, so those formulas must
 * stay in step.
 */
#include "bench/common/tenyears.h"

#include "accounts/core/accounts.h"
#include "cash/core/banks.h"
#include "cash/core/entries.h"
#include "common/datafolder.h"
#include "common/db.h"
#include "frontdesk/core/salesave.h"
#include "products/core/movement.h"
#include "products/core/product.h"
#include "registries/core/customer.h"
#include "shell/core/users.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace bench {

namespace {

// Raised when what is generated changes, so an older cached folder is made again.
constexpr int kVersion = 1;
// Also the divisor that spreads the dates and the bound for the product numbers that sales and
// movements pick, so a change here touches all three parts and needs all three version constants
// raised.
constexpr int kRows = 1000000;
constexpr int kBankAccounts = 100;
// The customers, sale lines and instalments came later: made on their own (and marked apart), so
// a folder holding the other books keeps them.
constexpr int kSalesVersion = 1;
// Gives 1,000,000 / 4 = 250,000 sales. The instalments below assume that same count, so this and
// kInstalmentsPerSale must stay equal for them to cover exactly the sales that exist.
constexpr int kLinesPerSale = 4;
constexpr int kInstalmentsPerSale = 4;
// The stock movements (entries and exits of goods, MOVI) came later still, made and marked apart.
constexpr int kMovementsVersion = 1;

// The tables from here to kPlanos are indexed with their sizes written as plain numbers (16 here,
// 10 for kGoods, 8 for kBrands and so on). Shortening one without changing those numbers reads
// past its end; lengthening one leaves the new entries unused.
const char* kFirst[] = {"MARIA", "JOSÉ", "ANA", "JOÃO", "ANTÔNIO", "FRANCISCA", "CARLOS", "PAULA", "LUÍS", "MÁRCIA",
                        "CONCEIÇÃO", "SEBASTIÃO", "LÚCIA", "RAIMUNDO", "JOSEFA", "GONÇALO"};
const char* kLast[] = {"DA SILVA", "DOS SANTOS", "OLIVEIRA", "SOUZA", "PEREIRA", "LIMA", "CARVALHO", "GONÇALVES",
                       "RODRIGUES", "ALMEIDA", "ARAÚJO", "FERREIRA", "RIBEIRO", "MONTEIRO", "CAVALCANTI", "BRANDÃO"};
const char* kGoods[] = {"ARMAÇÃO ACETATO", "LENTE MULTIFOCAL", "ÓCULOS SOLAR", "ESTOJO", "LÍQUIDO LIMPA LENTES",
                        "CORDÃO", "LENTE DE CONTATO", "ARMAÇÃO METAL", "LENTE ANTIRREFLEXO", "FLANELA"};
const char* kBrands[] = {"RAY-BAN", "OAKLEY", "VOGUE", "ATITUDE", "CHILLI BEANS", "TECNOL", "HOYA", "ZEISS"};
// Indexed by product number modulo 10, so the repeats are weights: three products in ten fall in
// LENTES and two in ARMAÇÕES. A stock movement finds its product's group the same way, without
// reading the product.
const char* kGroups[] = {"LENTES", "LENTES", "LENTES", "ARMAÇÕES", "ARMAÇÕES", "SOLARES", "ACESSÓRIOS", "CONTATO",
                         "ESTOJOS", "SERVIÇOS"};
const char* kHistories[] = {"Venda balcão", "Pagamento fornecedor", "Aluguel da loja", "Conta de luz",
                            "Recebimento de duplicata", "Sinal atendimento", "Retirada", "Serviço de montagem"};
const char* kStreets[] = {"RUA DAS FLORES", "AV. GETÚLIO VARGAS", "RUA SÃO JOÃO", "TRAVESSA DA CONCEIÇÃO",
                          "RUA BARÃO DO RIO BRANCO", "AV. JUSCELINO KUBITSCHEK", "RUA SETE DE SETEMBRO"};
const char* kDistricts[] = {"CENTRO", "JARDIM AMÉRICA", "VILA NOVA", "SÃO CRISTÓVÃO", "BOA VISTA", "IPIRANGA"};
const char* kCities[] = {"SÃO PAULO", "CAMPINAS", "RIBEIRÃO PRETO", "SÃO JOSÉ DOS CAMPOS", "SOROCABA", "JUNDIAÍ"};
const char* kForms[] = {"DINHEIRO", "CARNÊ", "CARTÃO", "CHEQUE"};
const char* kSellers[] = {"MÁRCIA", "JOÃO", "CONCEIÇÃO", "SEBASTIÃO"};
const char* kSuppliers[] = {"ÓTICA SÃO JOSÉ DISTRIBUIDORA", "LENTES ARAÚJO LTDA", "ARMAÇÕES CONCEIÇÃO",
                            "VISÃO SOUZA & FILHOS", "PEREIRA ACESSÓRIOS ÓPTICOS", "DISTRIBUIDORA GONÇALVES"};
const char* kPlanos[] = {"Vendas-Balcão.", "Aluguel", "Energia elétrica", "Fornecedores", "Salários", "Impostos"};

QString personName(QRandomGenerator& rng)
{
    return QString::fromUtf8(kFirst[rng.bounded(16)]) + ' ' + QString::fromUtf8(kLast[rng.bounded(16)]) + ' '
           + QString::fromUtf8(kLast[rng.bounded(16)]);
}

// A customer's name: first and middle names and two surnames (65,536 of them, each shared by a
// few customers, as names are in a city).
QString customerName(int i)
{
    // Takes no random generator, so a sale can name a customer by recomputing the name from the
    // index. The multiplier is odd, so the low 16 bits of h differ for any 65,536 consecutive
    // indexes, and each group of 4 bits picks one word. Index 1 gives h ending in hex 79B1, so the
    // picks are 1, 11, 9 and 7: JOSÉ SEBASTIÃO ALMEIDA GONÇALVES. Index 65,537 gives the same name
    // again.
    const unsigned h = unsigned(i) * 2654435761u;
    return QString::fromUtf8(kFirst[h % 16]) + ' ' + QString::fromUtf8(kFirst[(h >> 4) % 16]) + ' '
           + QString::fromUtf8(kLast[(h >> 8) % 16]) + ' ' + QString::fromUtf8(kLast[(h >> 12) % 16]);
}

sqlite3* handleOf(const QSqlDatabase& c)
{
    // For Qt's SQLite driver the variant holds a sqlite3*, so data() points at that pointer and
    // has to be dereferenced once. The connection must be open, and it keeps ownership of the
    // handle: don't close it here.
    const QVariant h = c.driver()->handle();
    return *static_cast<sqlite3* const*>(h.data());
}

bool exec(sqlite3* h, const char* sql, QString* error)
{
    // On failure SQLite allocates this message and the caller has to free it. It can stay null,
    // hence the "?" fallback.
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    *error = QStringLiteral("%1: %2").arg(QString::fromUtf8(sql), QString::fromUtf8(err ? err : "?"));
    sqlite3_free(err);
    return false;
}

// Fills one table bare: one prepared INSERT, `count` rows of texts/integers/nulls bound by `row`.
bool fill(const QString& file, const char* sql, int count, const std::function<void(int, QVariantList&)>& row,
          QString* error)
{
    // The callback is called with i from 0 to count - 1, in that order, and the stock movements
    // rely on it because they carry state from row to row. All rows go in one transaction, so a
    // failed row leaves none of them behind. A statement without placeholders also works: count 1
    // and a callback that appends nothing runs it once.
    QSqlDatabase c = db::connection(file, error);
    if (!c.isOpen()) return false;
    sqlite3* h = handleOf(c);
    // Generating is not measured: a large cache that may spill, no syncs.
    if (!exec(h, "PRAGMA cache_size=-400000", error) || !exec(h, "PRAGMA cache_spill=ON", error)
        || !exec(h, "PRAGMA synchronous=OFF", error)
        || !exec(h, "BEGIN IMMEDIATE", error))
        return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(h));
        exec(h, "ROLLBACK", error);
        return false;
    }
    QVariantList values;
    for (int i = 0; i < count; ++i) {
        // The callback must append one value per placeholder on each call. sqlite3_reset does not
        // clear bindings, so a row that appended too few would silently store the previous row's
        // value in the remaining columns.
        values.clear();
        row(i, values);
        for (int v = 0; v < values.size(); ++v) {
            // Null is tested before the types, since an empty QVariant() stands for SQL NULL here.
            // Parameters are numbered from 1, hence v + 1. What is neither integer nor double is
            // stored as UTF-8 text.
            const QVariant& x = values[v];
            if (x.isNull()) sqlite3_bind_null(st, v + 1);
            else if (x.typeId() == QMetaType::LongLong || x.typeId() == QMetaType::Int)
                sqlite3_bind_int64(st, v + 1, x.toLongLong());
            else if (x.typeId() == QMetaType::Double)
                sqlite3_bind_double(st, v + 1, x.toDouble());
            else {
                const QByteArray b = x.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite take its own copy; b is destroyed at the end of
                // this block, before the statement is stepped.
                sqlite3_bind_text(st, v + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            }
        }
        // SQLITE_DONE is the result of a statement that returns no rows, so a SELECT passed to
        // fill would count as a failure.
        if (sqlite3_step(st) != SQLITE_DONE) {
            *error = QString::fromUtf8(sqlite3_errmsg(h));
            // The statement is released before the rollback, and the rollback writes to a string
            // of its own so that it can't replace the message of the row that failed.
            sqlite3_finalize(st);
            QString ignored;
            exec(h, "ROLLBACK", &ignored);
            return false;
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // SQLite does not let the synchronous level change inside a transaction, so it is lowered
    // before BEGIN and raised only after COMMIT. The negative cache sizes are in KiB: 400,000
    // while filling, 16,384 (16 MiB) afterwards.
    return exec(h, "COMMIT", error) && exec(h, "PRAGMA synchronous=FULL", error) && exec(h, "PRAGMA cache_spill=OFF", error)
           && exec(h, "PRAGMA cache_size=-16384", error);
}

// Year, month, day with fixed widths, so the stored text sorts in date order.
QString iso(const QDate& d) { return d.toString(Qt::ISODate); }

// The ten years up to today that every book covers.
struct Decade {
    // The initialisers run in declaration order and each needs the ones before it. The generators
    // also unpack the struct by position as last, first, span, so reordering the members would
    // swap the values there.
    QDate last = QDate::currentDate();
    QDate first = last.addYears(-10);
    qint64 span = first.daysTo(last);
};

// A line of progress: generating takes minutes.
void say(const char* what, const QElapsedTimer& t)
{
    std::printf("gerando: %s... (%.0f s)\n", what, t.elapsed() / 1e3);
    // Without the flush, output sent to a pipe or a file would sit in the buffer and the progress
    // would show up late.
    std::fflush(stdout);
}

bool generate(const QString& folder, TenYears& out)
{
    QString& error = out.error;
    datafolder::setPath(folder);
    if (const db::Result r = datafolder::layOut(); !r) {
        error = r.message;
        return false;
    }
    // The sums kept beside the rows are made at the next start, as for a folder of an earlier
    // build: the triggers go while the rows are written.
    for (const auto& [file, triggers] : QList<std::pair<QString, QStringList>>{
             {cash::kCashFile, {"Cada_Dia_inclui", "Cada_Dia_exclui", "Cada_Dia_altera"}},
             {cash::kMovementsFile, {"BAN_Dia_inclui", "BAN_Dia_exclui", "BAN_Dia_altera"}},
             {accounts::kAccountsFile, {"CADA_Dia_inclui", "CADA_Dia_exclui", "CADA_Dia_altera"}}}) {
        db::Transaction tx(file);
        // There is no IF EXISTS, so a name that layOut did not create is an error. These lists
        // have to follow the trigger names of the schema.
        for (const QString& t : triggers) tx.exec(QStringLiteral("DROP TRIGGER %1").arg(t));
        if (const db::Result r = tx.commit(); !r) {
            error = r.message;
            return false;
        }
    }
    const auto [last, first, span] = Decade();
    // The fixed seed repeats the same draws on each generation; only the dates move with the
    // current day. Adding or removing a draw shifts all the values drawn after it.
    QRandomGenerator rng(20240601);
    QElapsedTimer t;
    t.start();
    say("caixa", t);
    if (!fill(cash::kCashFile, "INSERT INTO Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME) VALUES (?,?,?,?,?,?,?,?,?)",
              kRows,
              [&](int i, QVariantList& v) {
                  // Dates rise evenly with the code. With a span of 3652 days, row 0 falls on the
                  // first day, row 500,000 on day 1826 and the last row on day 3651, about 274
                  // rows a day. span is 64-bit, which the product needs: 3652 * 999,999 does not
                  // fit in an int.
                  v << QString::number(i + 1).rightJustified(7, '0') << iso(first.addDays(span * i / kRows))
                    << (rng.bounded(3) ? cash::kCredit : cash::kDebit) << QString::number(rng.bounded(1, 999999))
                    << (rng.bounded(2) ? QStringLiteral("DINHEIRO") : QStringLiteral("CARTÃO"))
                    << qint64(rng.bounded(100, 300000)) * 100 << QString::fromUtf8(kHistories[rng.bounded(8)])
                    << QString::fromUtf8(kPlanos[rng.bounded(6)]) << QStringLiteral("ÓTICA BOA VISTA");
              },
              &error))
        return false;
    say("movimentos de banco", t);
    if (!fill(cash::kMovementsFile,
              "INSERT INTO BAN (Codigo, E1, E2, E3, E4, D1, D2, D3, D4, D5, D6, D7, D20) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
              kRows,
              [&](int i, QVariantList& v) {
                  const QDate d = first.addDays(span * i / kRows);
                  // Cycles through 1 to 100, giving 10,000 movements to each account. The
                  // four-digit code and the "C-" text below must match those of the accounts saved
                  // at the end of this function.
                  const int account = i % kBankAccounts + 1;
                  const bool debit = rng.bounded(3) != 0;
                  v << QString::number(i + 1).rightJustified(7, '0') << QString::number(account).rightJustified(4, '0')
                    << QStringLiteral("C-%1").arg(account) << QStringLiteral("BANCO DO BRASIL")
                    << QStringLiteral("ÓTICA BOA VISTA") << iso(d) << (debit ? cash::kDebit : cash::kCredit)
                    << QString::fromUtf8(kHistories[rng.bounded(8)]) << iso(d.addDays(rng.bounded(30)))
                    << qint64(rng.bounded(100, 500000)) * 100 << QVariant() << (debit ? QVariant(qint64(rng.bounded(0, 500)) * 100) : QVariant())
                    << QString::number(rng.bounded(1, 999999));
              },
              &error))
        return false;
    say("contas", t);
    if (!fill(accounts::kAccountsFile,
              "INSERT INTO CADA (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, NOME, GRUPO, BX, PG, VP, DVP) "
              "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
              kRows,
              [&](int i, QVariantList& v) {
                  // Due dates run 90 days beyond the span, so some accounts are not due yet. With
                  // 3652 days, rows from 975,949 on fall due today or later and all stay open.
                  const QDate due = first.addDays((span + 90) * i / kRows);
                  // Nine in ten of the accounts already due are settled, with the full amount in
                  // VP. Of the open ones, one in five carries half the amount there as a part
                  // payment and the others carry null.
                  const bool settled = due < last && rng.bounded(10) < 9;
                  const qint64 amount = qint64(rng.bounded(100, 200000)) * 100;
                  const QString name = personName(rng);
                  v << QString::number(i + 1).rightJustified(6, '0')
                    << (rng.bounded(2) ? accounts::kPayable : accounts::kReceivable) << iso(due.addDays(-30)) << iso(due)
                    << QString::number(rng.bounded(1, 999999)) << amount << QString::fromUtf8(kHistories[rng.bounded(8)])
                    << QString::fromUtf8(kPlanos[rng.bounded(6)]) << QStringLiteral("CREDIÁRIO") << name << name
                    << QStringLiteral("CLIENTES") << (settled ? accounts::kSettled : accounts::kOpen)
                    << (settled ? QVariant(iso(due.addDays(rng.bounded(10)))) : QVariant())
                    << (settled ? QVariant(amount) : (rng.bounded(5) ? QVariant() : QVariant(amount / 2)))
                    << (settled ? QVariant(iso(due)) : QVariant());
              },
              &error))
        return false;
    say("produtos", t);
    if (!fill(products::kProductFile,
              "INSERT INTO ESTO (CODIGO, E2, E3, E4, E5, E6, E7, E8, E11, E12, E13, E14, E19, E20, E21, E22, E26, E30, ST) "
              "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
              kRows,
              [&](int i, QVariantList& v) {
                  const qint64 cost = qint64(rng.bounded(500, 90000)) * 100;
                  // The amounts agree with the percentages stored beside them: 10.0, 5.0 and
                  // 100.0. A cost of 100,000 gives e12 = 10,000, e14 = 5,000, e19 = 115,000, e21 =
                  // 115,000 and a sum of 230,000. The cost is a multiple of 100, so the divisions
                  // leave no remainder.
                  const qint64 e12 = cost / 10, e14 = cost / 20, e19 = cost + e12 + e14, e21 = e19;
                  // rightJustified pads but does not cut, so the last code is the seven-character
                  // 1000000. Sale lines and movements build product codes with the same width,
                  // which is what makes them match.
                  v << QString::number(i + 1).rightJustified(6, '0')
                    << QStringLiteral("789%1").arg(i, 10, 10, QChar('0')) << QStringLiteral("REF%1").arg(rng.bounded(1, 99999))
                    << iso(first.addDays(span * i / kRows))
                    << QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(kGoods[rng.bounded(10)]),
                                                       QString::fromUtf8(kBrands[rng.bounded(8)]))
                           .arg(rng.bounded(1, 999999))
                    << QStringLiteral("UN") << QString::fromUtf8(kBrands[rng.bounded(8)]) << cost << 10.0 << e12 << 5.0
                    << e14 << e19 << 100.0 << e21 << e19 + e21 << QString::fromUtf8(kGroups[i % 10])
                    << double(rng.bounded(0, 50)) << QStringLiteral("ATIVO");
              },
              &error))
        return false;
    say("contas bancárias", t);
    for (int n = 1; n <= kBankAccounts; ++n) {
        cash::BankAccount a;
        a.code = QString::number(n).rightJustified(4, '0');
        a.texts["B3"] = QStringLiteral("ÓTICA BOA VISTA");
        a.texts["B4"] = QStringLiteral("C-%1").arg(n);
        a.texts["B6"] = QStringLiteral("BANCO DO BRASIL");
        a.opened = first;
        // Accounts go through the program's own save instead of fill, each with the access text
        // that bankAccessText gives for its number.
        const cash::AccountSave s = cash::saveBankAccount(a, bankAccessText(n));
        if (!s.result) {
            error = s.result.message;
            return false;
        }
    }
    std::printf("gerado em %.0f s\n", t.elapsed() / 1e3);
    std::fflush(stdout);
    // Connections are closed before the caller writes the mark file.
    db::closeAll();
    return true;
}

// Customers, counter sale lines and their instalments, over the same ten years.
bool generateSales(const QString& folder, TenYears& out)
{
    QString& error = out.error;
    datafolder::setPath(folder);
    const auto [last, first, span] = Decade();
    QRandomGenerator rng(20240602);
    QElapsedTimer t;
    t.start();
    say("clientes", t);
    // Rows a benchmark stored here before (a sale saved, a customer added) would clash with the
    // generated numbers.
    for (const auto& [file, table] : {std::pair{QString::fromLatin1(registries::kCustomerFile), "CADA"},
                                      std::pair{frontdesk::kSaleFile, "c50"}, std::pair{frontdesk::kInstalmentFile, "C50"}})
        if (!fill(file, (QByteArray("DELETE FROM ") + table).constData(), 1, [](int, QVariantList&) {}, &error)) return false;
    if (!fill(QString::fromLatin1(registries::kCustomerFile),
              "INSERT INTO CADA (CODIGO, A1, A2, A3, A4, A9, A11, A12, A13, A14, A15, A18, A22, A24, A25, A26, A31, A32, A34, "
              "A35, NOME) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
              kRows,
              [&](int i, QVariantList& v) {
                  // Must be customerName(i) and not a random name: the sales look their customer
                  // up by recomputing it. Further down, the A24 value needs qint64, since nine
                  // digits times 100 overflow an int; its last two digits are i % 100.
                  const QString name = customerName(i);
                  v << QString::number(i + 1).rightJustified(4, '0') << name << name.section(' ', 0, 0)
                    << iso(first.addDays(span * i / kRows)) << QStringLiteral("(11) 9%1").arg(rng.bounded(10000000, 99999999))
                    << QStringLiteral("%1, %2").arg(QString::fromUtf8(kStreets[rng.bounded(7)])).arg(rng.bounded(1, 3000))
                    << QString::fromUtf8(kDistricts[rng.bounded(6)]) << QString::fromUtf8(kCities[rng.bounded(6)])
                    << QStringLiteral("SP") << QStringLiteral("0%1-%2").arg(rng.bounded(1000, 9999)).arg(rng.bounded(100, 999))
                    << QStringLiteral("cliente%1@exemplo.com.br").arg(i + 1) << QString::fromUtf8(kSellers[rng.bounded(4)])
                    << QStringLiteral("VAREJO") << QStringLiteral("%1").arg(qint64(rng.bounded(100000000, 999999999)) * 100 + i % 100, 11, 10, QChar('0'))
                    << QStringLiteral("%1").arg(rng.bounded(1000000, 99999999)) << QString::fromLatin1(registries::kClassCustomer)
                    << qint64(rng.bounded(1000, 20000)) * 10000 << qint64(rng.bounded(500, 5000)) * 10000
                    << iso(QDate(1940, 1, 1).addDays(rng.bounded(25000))) << QStringLiteral("COMERCIANTE")
                    << QStringLiteral("ÓTICA BOA VISTA");
              },
              &error))
        return false;
    // Four lines to a sale, so as many sales as a quarter of the lines, each with four instalments.
    const int sales = kRows / kLinesPerSale;
    say("linhas de venda", t);
    if (!fill(frontdesk::kSaleFile,
              "INSERT INTO c50 (numero, linha, tabela, vendedor, nominal, documento, telefone, data, hora, forma, total, desconto, "
              "acrescimo, total1, entrada, pagoem, saldo, troco, nrpar, quantidade, codigo, descricao, unitario, subtotal, custo, "
              "baixou) VALUES (?,?,'TABELA 1',?,?,'',?,?,?,?,?,0,0,?,?,'0',?,0,?,?,?,?,?,?,?,1)",
              kRows,
              [&](int i, QVariantList& v) {
                  const int sale = i / kLinesPerSale;
                  // One of each at R$ 600,00: a quarter paid on the day, the rest in four instalments.
                  const qint64 unit = qint64(600) * 10000, total = kLinesPerSale * unit;
                  // Amounts are in ten-thousandths of a real: unit is 6,000,000, total 24,000,000,
                  // the down payment 6,000,000 and the balance 18,000,000. Sale and product
                  // numbers start at 1, hence the + 1 and the upper bound kRows + 1, which bounded
                  // excludes.
                  v << QString::number(sale + 1).rightJustified(frontdesk::kSaleNumberWidth, '0') << i % kLinesPerSale + 1
                    << QString::fromUtf8(kSellers[sale % 4]) << customerName(int((qint64(sale) * 7919) % kRows))
                    << QStringLiteral("(11) 9%1").arg(sale % 100000000, 8, 10, QChar('0'))
                    << iso(first.addDays(span * sale / sales)) << QStringLiteral("%1:%2:00").arg(9 + sale % 9).arg(sale % 60, 2, 10, QChar('0'))
                    << QString::fromUtf8(kForms[sale % 4]) << total << total << total / 4 << total - total / 4
                    << kInstalmentsPerSale << 1.0 << QString::number(rng.bounded(1, kRows + 1)).rightJustified(6, '0')
                    << QString::fromUtf8(kGoods[rng.bounded(10)]) << unit << unit << unit / 2;
              },
              &error))
        return false;
    // Moves the sale counter to 250,000, the highest number generated, so that numbering can go on
    // from there without meeting a generated sale.
    if (!fill(frontdesk::kSaleFile, "UPDATE NUMERACAO SET ULTIMO = ? WHERE TABELA = 'c50'", 1,
              [&](int, QVariantList& v) { v << qint64(sales); }, &error))
        return false;
    say("parcelas", t);
    if (!fill(frontdesk::kInstalmentFile,
              "INSERT INTO C50 (numero, linha, parcela, vencimento, documento, valor, forma) VALUES (?,?,?,?,?,?,?)", kRows,
              [&](int i, QVariantList& v) {
                  const int sale = i / kInstalmentsPerSale, n = i % kInstalmentsPerSale + 1;
                  const QString number = QString::number(sale + 1).rightJustified(frontdesk::kSaleNumberWidth, '0');
                  // The date repeats the formula of the sale lines and then adds n months. The
                  // 1800 is the balance in reais left by the sale lines (2400 less 600), written
                  // out by hand: four instalments of 450. Changing the unit price or the lines per
                  // sale means changing it too.
                  v << number << n << QStringLiteral("%1/%2").arg(n).arg(kInstalmentsPerSale)
                    << iso(first.addDays(span * sale / sales).addMonths(n)) << number << qint64(1800) * 10000 / kInstalmentsPerSale
                    << QString::fromUtf8(kForms[sale % 4]);
              },
              &error))
        return false;
    std::printf("gerado em %.0f s\n", t.elapsed() / 1e3);
    std::fflush(stdout);
    db::closeAll();
    return true;
}

// The stock movements of the ten years: documents of one to eight lines, nine in ten entries
// from a supplier, each line one of the generated products.
bool generateMovements(const QString& folder, TenYears& out)
{
    QString& error = out.error;
    datafolder::setPath(folder);
    const auto [last, first, span] = Decade();
    QRandomGenerator rng(20240603);
    QElapsedTimer t;
    t.start();
    say("movimentos de estoque", t);
    // Clears what an earlier version or a benchmark left in the table, so that document numbers
    // can start again from 1.
    if (!fill(products::kMovementFile, "DELETE FROM MOVI", 1, [](int, QVariantList&) {}, &error)) return false;
    // Kept outside the callback because a document spans several calls. All three start at 0, so
    // the first row already finds line == lines and opens document 1.
    int doc = 0, line = 0, lines = 0;
    if (!fill(products::kMovementFile,
              "INSERT INTO MOVI (CODIGO, LINHA, A1, A2, A3, A4, A5, A6, A7, A8, A9, A13, A14, A15, GRUPO, V1, V2, V3, TTLL) "
              "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
              kRows,
              [&](int i, QVariantList& v) {
                  if (line == lines) {
                      ++doc;
                      line = 0;
                      lines = rng.bounded(1, 9);
                  }
                  ++line;
                  const int product = rng.bounded(kRows);
                  const double quantity = rng.bounded(1, 6);
                  const qint64 cost = qint64(rng.bounded(500, 90000)) * 100;
                  v << QString::number(doc).rightJustified(10, '0') << line
                    << (doc % 10 ? QStringLiteral("ENTRADA") : QStringLiteral("SAÍDA"))
                    << QString::fromUtf8(kSuppliers[doc % 6]) << QStringLiteral("NF-%1").arg(doc)
                    << iso(first.addDays(span * i / kRows)) << quantity << QString::number(product + 1).rightJustified(6, '0')
                    << QStringLiteral("%1 %2").arg(QString::fromUtf8(kGoods[product % 10]), QString::fromUtf8(kBrands[product % 8]))
                    << cost << qint64(cost * quantity) << QString::fromUtf8(kCities[doc % 6]) << QStringLiteral("SP")
                    << QStringLiteral("COMPRA") << QString::fromUtf8(kGroups[product % 10]) << qint64(0) << qint64(0)
                    << qint64(0) << qint64(cost * 8);
              },
              &error))
        return false;
    std::printf("gerado em %.0f s\n", t.elapsed() / 1e3);
    std::fflush(stdout);
    db::closeAll();
    return true;
}

} // namespace

namespace {
// Marks a part made (or says why it was not): a later run reuses it.
bool generated(bool ok, const QString& mark, const TenYears& out)
{
    // The generator has already run as an argument of this call, and out is a reference, so its
    // message is there to print. No mark is written on failure, and the next run makes the part
    // again. Only the existence of the mark is tested; the date inside is for people.
    if (!ok) {
        std::printf("geração falhou: %s\n", qPrintable(out.error));
        return false;
    }
    QFile f(mark);
    return f.open(QIODevice::WriteOnly) && f.write(QDate::currentDate().toString(Qt::ISODate).toUtf8()) > 0;
}
} // namespace

// Depends on the number alone, so a benchmark can work out the text for any account from 1 to 100.
// A folder already made keeps the old texts, so changing the pattern means raising kVersion.
QString bankAccessText(int n) { return QStringLiteral("Conta%1Çx").arg(n); }

TenYears tenYears()
{
    // The folder and the counts are set only at the very end; an early return leaves them as
    // TenYears initialises them.
    TenYears out;
    QString base = qEnvironmentVariable("OTICA_BENCH_DADOS");
    if (base.isEmpty()) base = QDir::temp().filePath(QStringLiteral("otica-bench-dez-anos"));
    const QString done = QDir(base).filePath(QStringLiteral("gerado-%1.ok").arg(kVersion));
    if (!QFile::exists(done)) {
        // Deletes everything in the folder, including the marks of the other two parts, so all
        // three are then made again. OTICA_BENCH_DADOS must therefore name a folder kept for this
        // purpose only.
        QDir(base).removeRecursively();
        QDir().mkpath(base);
        if (!generated(generate(base, out), done, out)) return out;
    }
    const QString salesDone = QDir(base).filePath(QStringLiteral("gerado-vendas-%1.ok").arg(kSalesVersion));
    if (!QFile::exists(salesDone)) {
        // Made over a folder laid out by the current schema: its tables start empty.
        datafolder::setPath(base);
        if (const db::Result r = datafolder::layOut(); !r) {
            out.error = r.message;
            return out;
        }
        if (!generated(generateSales(base, out), salesDone, out)) return out;
    }
    const QString movementsDone = QDir(base).filePath(QStringLiteral("gerado-movimentos-%1.ok").arg(kMovementsVersion));
    if (!QFile::exists(movementsDone)) {
        // Set again here because in a run where the earlier parts were cached nothing has chosen
        // the folder yet.
        datafolder::setPath(base);
        if (const db::Result r = datafolder::layOut(); !r) {
            out.error = r.message;
            return out;
        }
        if (!generated(generateMovements(base, out), movementsDone, out)) return out;
    }
    datafolder::setPath(base);
    // The start-up lay-out: the current schema's indexes and the kept sums (made here the first
    // time, as for a folder of an earlier build).
    QElapsedTimer t;
    // The time printed below covers this lay-out alone. It is longer on the run that generated the
    // books, as the kept sums are built then.
    t.start();
    if (const db::Result r = datafolder::layOut(); !r) {
        out.error = r.message;
        return out;
    }
    std::printf("pasta de dez anos: %s (abertura %.0f ms)\n", qPrintable(base), t.nsecsElapsed() / 1e6);
    out.folder = base;
    // These are the numbers of rows generated, not counted from the files, so rows that a
    // benchmark added to a reused folder are not included.
    out.cashRows = out.bankRows = out.accountRows = out.productRows = kRows;
    out.customerRows = out.saleLines = out.instalments = out.stockMovements = kRows;
    out.bankAccounts = kBankAccounts;
    return out;
}

} // namespace bench
