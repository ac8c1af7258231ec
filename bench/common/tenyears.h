#pragma once
// The books of a shop of ten years, shared by the benchmarks: 1,000,000 rows in each big table
// (cash book, bank movements, accounts, products, customers, counter sale lines and their
// instalments, stock movements) dated over the ten years up to today, with
// Brazilian names and the tables' real widths, and 100 bank accounts whose access texts are
// hashed at the program's real cost. Made once into a cached folder that later runs reuse (the
// start-up lay-out still brings it up to the current schema); generating takes minutes.
// Data only: each benchmark that reads it times its own calls beside the same work done bare
// through SQLite's C API in the same run, alternated pair by pair.

#include <QString>

namespace bench {

struct TenYears {
    QString folder;  // empty when it could not be made
    QString error;
    int cashRows = 0, bankRows = 0, accountRows = 0, productRows = 0, bankAccounts = 0;
    int customerRows = 0, saleLines = 0, instalments = 0, stockMovements = 0;
};

// The cached folder ($OTICA_BENCH_DADOS, else a folder under the system's temporary one), made
// when missing; the program is pointed at it (datafolder::setPath) on return.
TenYears tenYears();

// The access text of bank account `n` (1..100) of the generated folder.
QString bankAccessText(int n);

} // namespace bench
