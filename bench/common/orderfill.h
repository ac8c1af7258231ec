#pragma once
// The books the save benchmarks (orders, counter sales) fill alike: products of the shop's goods,
// cash rows and accounts over ten years (three of four receivable, a third of them open). Rows
// only, no figure: the benchmarks that include it print theirs beside bare baselines of the same
// run (bare.h).

#include "accounts/core/accounts.h"
#include "cash/core/entries.h"
#include "bench/common/filling.h"
#include "products/core/product.h"

namespace bench {

// Products 000001 .. count.
inline bool fillGoods(int count)
{
    return fillRows(products::kProductFile, "INSERT INTO ESTO (CODIGO, E3, E5, E19, E22, E23, E30) VALUES (?,?,?,?,?,'REAL',?)",
                    1, count + 1, [](sqlite3_stmt* s, int i) {
                        bindText(s, 1, code(i));
                        bindText(s, 2, QString("789%1").arg(i, 10, 10, QChar('0')));
                        bindText(s, 3, QString::fromUtf8(kGoods[i % 7]) + QString(" MOD %1").arg(i));
                        sqlite3_bind_int64(s, 4, 400000 + i);
                        sqlite3_bind_int64(s, 5, 600000);
                        sqlite3_bind_double(s, 6, 100000.0);
                    });
}

// Cash rows 1 .. count, `perDay` to a day.
inline bool fillCashRows(int count, int perDay)
{
    return fillRows(cash::kCashFile, "INSERT INTO Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO) VALUES (?,?,?,?,?,?,?,?)", 1,
                    count + 1, [perDay](sqlite3_stmt* s, int i) {
                        bindText(s, 1, QString::number(i).rightJustified(7, '0'));
                        bindText(s, 2, isoDay(i / perDay));
                        bindText(s, 3, i % 9 ? cash::kCredit : cash::kDebit);
                        bindText(s, 4, code(i / 2));
                        bindText(s, 5, "DINHEIRO");
                        sqlite3_bind_int64(s, 6, 100000 + i % 5000 * 100);
                        bindText(s, 7, "Venda " + name(i));
                        bindText(s, 8, "VENDAS");
                    });
}

// Accounts 1 .. count, account i held by holder(i).
inline bool fillAccountRows(int count, const std::function<QString(int)>& holder)
{
    return fillRows(accounts::kAccountsFile,
                    "INSERT INTO CADA (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, GRUPO, BX) VALUES (?,?,?,?,'',?,?,?,?,?,?,?)",
                    1, count + 1, [&holder](sqlite3_stmt* s, int i) {
                        bindText(s, 1, code(i));
                        bindText(s, 2, i % 4 ? accounts::kReceivable : accounts::kPayable);
                        bindText(s, 3, isoDay(i / 120));
                        bindText(s, 4, isoDay(i / 120 + 30));
                        sqlite3_bind_int64(s, 5, 160000 + i % 3000 * 100);
                        bindText(s, 6, "Recebimento de pedido de venda");
                        bindText(s, 7, "BOLETO");
                        bindText(s, 8, "VENDAS");
                        bindText(s, 9, holder(i));
                        bindText(s, 10, "VENDAS");
                        bindText(s, 11, i % 3 ? "F" : "A");
                    });
}

} // namespace bench
