#pragma once
// The company record (table C15 of C15.Mdb, one row) and the dollar exchange rate (DOLAR.Mdb).

#include "common/result.h"
#include <QString>

namespace shell {

struct Company {
    QString nome, fone, fax, endereco, site, bairro, cidade, uf, cep, email, cnpj, ie;
    QString x2{};  // "SIM": a counter sale lowers the stock
    QString x3{};  // "NÃO": the counter sale refuses items without stock
    bool salesLowerStock() const { return x2 == QStringLiteral("SIM"); }
    bool refuseWithoutStock() const { return x3 == QStringLiteral("NÃO"); }
};

// The first row in name order; an empty record (and the message in *error) when it cannot be read.
Company company(QString* error = nullptr);
// Writes the twelve edited fields into the existing row; X2 and X3 stay as they are. With loaded
// (the record as the screen read it) and no overwrite, a stored record changed since then is
// not written: ok false and changedMeanwhile, so the screen can ask.
struct CompanySave : db::Result {
    bool changedMeanwhile = false;
};
CompanySave saveCompany(const Company& c, const Company* loaded = nullptr, bool overwrite = false);
bool operator==(const Company& a, const Company& b);

// The stored rate text ("5,25"); empty when there is none.
QString exchangeRateText(QString* error = nullptr);
// The rate as a number (0 when missing or unreadable).
double exchangeRate(QString* error = nullptr);
db::Result saveExchangeRate(const QString& text);

} // namespace shell
