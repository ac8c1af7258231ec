/*
 * Reads and saves the company's record and the exchange rate, each treated as the single row of a
 * table in its own file. Reads take the first row in sort order and give empty values when there
 * is none. Saves look for a row inside a transaction, then update it or insert one. For the
 * company, the caller can pass the record it loaded earlier, so that a change made in between is
 * noticed before it is overwritten.
 */
#include "shell/core/company.h"
#include "common/db.h"
#include "common/format.h"

namespace shell {

namespace {
const QString kCompanyFile = QStringLiteral("C15.Mdb");
const QString kRateFile = QStringLiteral("DOLAR.Mdb");
} // namespace

Company company(QString* error)
{
    Company c;
    auto rows = db::selectRows(kCompanyFile, QStringLiteral("SELECT * FROM C15 ORDER BY NOME"), {}, error);
    // A failed read and an empty table both give an empty Company; only error can tell them apart.
    if (!rows || rows->isEmpty()) return c;
    const QVariantMap& r = rows->first();
    c.nome = db::text(r, "NOME");
    c.fone = db::text(r, "FONE");
    c.fax = db::text(r, "FAX");
    c.endereco = db::text(r, "END");
    c.site = db::text(r, "COMP");
    c.bairro = db::text(r, "BAIRRO");
    c.cidade = db::text(r, "CIDADE");
    c.uf = db::text(r, "UF");
    c.cep = db::text(r, "CEP");
    c.email = db::text(r, "EMAIL");
    c.cnpj = db::text(r, "CNPJ");
    c.ie = db::text(r, "IE");
    c.x2 = db::text(r, "X2");
    c.x3 = db::text(r, "X3");
    return c;
}

// x2 and x3 are left out because saveCompany builds its stored copy without them; comparing them
// would report a change where there was none.
bool operator==(const Company& a, const Company& b)
{
    return a.nome == b.nome && a.fone == b.fone && a.fax == b.fax && a.endereco == b.endereco && a.site == b.site &&
           a.bairro == b.bairro && a.cidade == b.cidade && a.uf == b.uf && a.cep == b.cep && a.email == b.email &&
           a.cnpj == b.cnpj && a.ie == b.ie;
}

// With loaded given and overwrite false, the stored row must still equal loaded, or nothing is
// written and changedMeanwhile is set. A null loaded or a true overwrite skips that check.
CompanySave saveCompany(const Company& c, const Company* loaded, bool overwrite)
{
    CompanySave out;
    auto fail = [&out](const db::Result& r) {
        out.ok = false;
        out.message = r.message;
        return out;
    };
    db::Transaction tx(kCompanyFile);
    if (!tx.ok()) return fail(tx.status());
    const QString t = tx.table(QStringLiteral("C15"));
    // Same order as in company(), so if there are several rows, the one compared here is the one
    // that was loaded.
    auto first = tx.select(QStringLiteral("SELECT * FROM %1 ORDER BY NOME").arg(t));
    if (!first) return fail(tx.status());
    const bool exists = first->next();
    if (loaded && !overwrite) {
        // Stays empty when the row is gone: a loaded record with any text in it then counts as
        // changed, while a blank one passes and leads to the insert.
        Company stored;
        if (exists) {
            const QVariantMap r = first->row();
            // Filled by position, so the columns must stay in this order.
            stored = {db::text(r, "NOME"), db::text(r, "FONE"), db::text(r, "FAX"), db::text(r, "END"),
                      db::text(r, "COMP"), db::text(r, "BAIRRO"), db::text(r, "CIDADE"), db::text(r, "UF"),
                      db::text(r, "CEP"), db::text(r, "EMAIL"), db::text(r, "CNPJ"), db::text(r, "IE")};
        }
        if (!(stored == *loaded)) {
            out.ok = false;
            out.changedMeanwhile = true;
            out.message = db::kChangedMeanwhile;
            return out;
        }
    }
    // These twelve values are bound by position to both statements below: a new field must go to
    // the same place in this list, in cols and in the INSERT columns. END is quoted because it is
    // an SQL keyword.
    const QVariantList values{c.nome, c.fone, c.fax, c.endereco, c.site, c.bairro, c.cidade, c.uf, c.cep,
                              c.email, c.cnpj, c.ie};
    const QString cols = QStringLiteral("NOME = ?, FONE = ?, FAX = ?, \"END\" = ?, COMP = ?, BAIRRO = ?, "
                                        "CIDADE = ?, UF = ?, CEP = ?, EMAIL = ?, CNPJ = ?, IE = ?");
    if (exists) {
        // The table holds one row; edit it (every row, should an older file hold more than one).
        tx.exec(QStringLiteral("UPDATE %1 SET %2").arg(t, cols), values);
    } else {
        // A file without its row gets one, so the record is not lost; stock flags as installed.
        tx.exec(QStringLiteral("INSERT INTO %1 (NOME, FONE, FAX, \"END\", COMP, BAIRRO, CIDADE, UF, CEP, EMAIL, "
                               "CNPJ, IE, X2, X3) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,'SIM','SIM')").arg(t),
                values);
    }
    const db::Result r = tx.commit();
    if (!r) return fail(r);
    return out;
}

QString exchangeRateText(QString* error)
{
    auto rows = db::selectRows(kRateFile, QStringLiteral("SELECT A1 FROM A1 ORDER BY A1"), {}, error);
    if (!rows || rows->isEmpty()) return {};
    return db::text(rows->first(), "A1");
}

// Text that is no number gives 0.0, the same as a stored zero, so check the result before dividing
// by it.
double exchangeRate(QString* error)
{
    bool ok = false;
    const double v = fmt::parseNumber(exchangeRateText(error), &ok);
    return ok ? v : 0.0;
}

// The text is stored as given, without a check that it is a number; exchangeRate() decides that
// when it reads it.
db::Result saveExchangeRate(const QString& text)
{
    db::Transaction tx(kRateFile);
    const QString t = tx.table(QStringLiteral("A1"));
    // Only whether a row exists matters here. The update has no WHERE, so every row gets the new
    // rate and the sorted read cannot return an old one.
    auto first = tx.select(QStringLiteral("SELECT A1 FROM %1").arg(t));
    if (!first) return tx.status();
    if (first->next())
        tx.exec(QStringLiteral("UPDATE %1 SET A1 = ?").arg(t), {text});
    else
        tx.exec(QStringLiteral("INSERT INTO %1 (A1) VALUES (?)").arg(t), {text});
    return tx.commit();
}

} // namespace shell
