/*
 * Stores and reads accounts as rows of CADA, with their scheduled bank debits in CADA_BAN.
 * Functions that take a db::Transaction join the caller's transaction and leave the commit to the
 * caller, while those that take an error pointer run a read of their own through db::selectRows.
 * appendAccount writes a row and accountOf turns one back into an Account, so the two must agree
 * on columns. Both tables are tied by CODIGO, and a link can outlive its account until that code
 * is used again.
 */
#include "accounts/core/accounts.h"

#include "common/dates.h"
#include "common/db.h"

namespace accounts {

namespace {

// Runs a query whose result column must be named "total", because the value is fetched by that
// name. An SQL SUM over no matching rows still gives one row, holding NULL, so that case goes
// through Money::fromVariant and not through the empty-list test.
std::optional<Money> sum(const QString& sql, const QVariantList& params, QString* error)
{
    auto rows = db::selectRows(kAccountsFile, sql, params, error);
    if (!rows) return std::nullopt;
    if (rows->isEmpty()) return Money();
    return Money::fromVariant(rows->first().value(QStringLiteral("total")));
}

} // namespace

QString appendAccount(db::Transaction& tx, Account& a)
{
    const QString code = db::nextKey(tx, kAccountsFile, kAccountsTable, QStringLiteral("CODIGO"), kCodeWidth);
    if (code.isEmpty()) return {};
    // The values are bound by position, so their order must follow the column list exactly. An
    // account without a paid amount binds NULL to VP, which keeps "not paid" apart from "paid
    // zero"; accountOf reads it back the same way.
    const bool ok = tx.exec(
        QStringLiteral("INSERT INTO %1 (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, NOME, GRUPO, BX, PG, VP) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(tx.table(kAccountsFile, kAccountsTable)),
        {code, a.operation, dates::bind(a.issued), dates::bind(a.due), a.document, a.amount.toVariant(), a.history,
         a.type, a.subAccount, a.name, a.phone, a.nome, a.group, a.mark, dates::bind(a.paidOn),
         a.paid ? a.paid->toVariant() : QVariant()},
        QStringLiteral("inclusão de conta"), kAccountsFile);
    if (!ok) return {};
    // A code given again after its account was deleted does not inherit that account's debit.
    if (!tx.exec(QStringLiteral("DELETE FROM %1 WHERE CODIGO = ?").arg(tx.table(kAccountsFile, kScheduleTable)), {code},
                 QStringLiteral("inclusão de conta"), kAccountsFile))
        return {};
    // The caller's account gets its code after both statements have succeeded, so a failure leaves
    // a.code as it was.
    a.code = code;
    return code;
}

// Deleting before inserting leaves the account with one link, the newest, however often it is
// scheduled. If the delete fails, the && skips the insert.
bool scheduleDebit(db::Transaction& tx, const QString& code, const QString& movement)
{
    const QString t = tx.table(kAccountsFile, kScheduleTable);
    return tx.exec(QStringLiteral("DELETE FROM %1 WHERE CODIGO = ?").arg(t), {code}, QStringLiteral("débito programado"),
                   kAccountsFile) &&
           tx.exec(QStringLiteral("INSERT INTO %1 (CODIGO, BAN) VALUES (?, ?)").arg(t), {code, movement},
                   QStringLiteral("débito programado"), kAccountsFile);
}

std::optional<QString> scheduledDebit(db::Transaction& tx, const QString& code)
{
    auto q = tx.select(QStringLiteral("SELECT BAN FROM %1 WHERE CODIGO = ?").arg(tx.table(kAccountsFile, kScheduleTable)),
                       {code}, QStringLiteral("débito programado"), kAccountsFile);
    if (!q) return std::nullopt;
    // No row means that nothing is scheduled and gives an empty text, which callers must keep
    // apart from the nullopt of a failed read.
    return q->next() ? q->str(0) : QString();
}

// The join drops payables that have no link, and also links whose account is gone or settled. A
// debit therefore leaves this list as soon as its account's BX is no longer kOpen.
std::optional<QStringList> openPayablesDebits(QString* error)
{
    // Driven by the open payables' index, each link found by its key.
    const auto rows = db::selectRows(kAccountsFile,
                                     QStringLiteral("SELECT l.BAN FROM CADA c CROSS JOIN CADA_BAN l ON l.CODIGO = c.CODIGO "
                                                    "WHERE c.BX = ? AND c.D1 = ?"),
                                     {kOpen, kPayable}, error);
    if (!rows) return std::nullopt;
    QStringList out;
    for (const QVariantMap& r : *rows) out << db::text(r, QStringLiteral("BAN"));
    return out;
}

// Document, operation and history must all match. Settled accounts are returned too, which is why
// the mark comes along: changeOpenAmount and removeOpenAccount act on open ones alone.
std::optional<QList<DocumentAccount>> documentAccounts(db::Transaction& tx, const QString& operation,
                                                       const QString& document, const QString& history)
{
    auto q = tx.select(QStringLiteral("SELECT CODIGO, D5, BX FROM %1 WHERE D4 = ? AND D1 = ? AND D6 = ? ORDER BY CODIGO")
                           .arg(tx.table(kAccountsFile, kAccountsTable)),
                       {document, operation, history}, QStringLiteral("leitura de contas"), kAccountsFile);
    if (!q) return std::nullopt;
    QList<DocumentAccount> out;
    while (q->next()) out << DocumentAccount{q->str(0), Money::fromVariant(q->value(1)), q->str(2)};
    return out;
}

// Neither the operation nor the mark is tested, so a settled account counts as stored too. One row
// is enough to answer, hence the LIMIT.
std::optional<bool> hasDocumentHistoryAccount(db::Transaction& tx, const QString& document, const QString& history)
{
    auto q = tx.select(QStringLiteral("SELECT 1 FROM %1 WHERE D4 = ? AND D6 = ? LIMIT 1").arg(tx.table(kAccountsFile, kAccountsTable)),
                       {document, history}, QStringLiteral("leitura de contas"), kAccountsFile);
    if (!q) return std::nullopt;
    return q->next();
}

// The reverse of appendAccount's INSERT. The row must come from a query that selects all these
// columns under their own names, as SELECT * does.
Account accountOf(const QVariantMap& r)
{
    Account a;
    a.code = db::text(r, "CODIGO");
    a.operation = db::text(r, "D1");
    a.issued = dates::fromVariant(r.value("D2"));
    a.due = dates::fromVariant(r.value("D3"));
    a.document = db::text(r, "D4");
    a.amount = Money::fromVariant(r.value("D5"));
    a.history = db::text(r, "D6");
    a.type = db::text(r, "D7");
    a.subAccount = db::text(r, "D8");
    a.name = db::text(r, "D9");
    a.phone = db::text(r, "D10");
    a.nome = db::text(r, "NOME");
    a.group = db::text(r, "GRUPO");
    a.mark = db::text(r, "BX");
    a.paidOn = dates::fromVariant(r.value("PG"));
    if (!r.value("VP").isNull()) a.paid = Money::fromVariant(r.value("VP"));
    return a;
}

std::optional<std::optional<Account>> accountByCode(db::Transaction& tx, const QString& code)
{
    const auto row = db::rowByKey(tx, kAccountsFile, kAccountsTable, QStringLiteral("CODIGO"), code);
    if (!row) return std::nullopt;
    // The inner optional is spelled out because a plain std::nullopt here would empty the outer
    // one and report a missing account as a failed read.
    if (!*row) return std::optional<Account>();
    return std::optional<Account>(accountOf(**row));
}

// The test on BX keeps a settled account's amount unchanged. An UPDATE that matches no row is not
// a failed statement, so true does not prove that an amount changed.
bool changeOpenAmount(db::Transaction& tx, const QString& code, const Money& amount)
{
    return tx.exec(QStringLiteral("UPDATE %1 SET D5 = ? WHERE CODIGO = ? AND BX = ?").arg(tx.table(kAccountsFile, kAccountsTable)),
                   {amount.toVariant(), code, kOpen}, QStringLiteral("alteração de conta"), kAccountsFile);
}

// Leaves a settled account in place. A CADA_BAN link of the deleted account is not touched here;
// appendAccount clears it when the code is given again.
bool removeOpenAccount(db::Transaction& tx, const QString& code)
{
    return tx.exec(QStringLiteral("DELETE FROM %1 WHERE CODIGO = ? AND BX = ?").arg(tx.table(kAccountsFile, kAccountsTable)),
                   {code, kOpen}, QStringLiteral("exclusão de conta"), kAccountsFile);
}

bool logDate(db::Transaction& tx, const QDate& day)
{
    return tx.exec(QStringLiteral("INSERT INTO %1 (Dt) VALUES (?)").arg(tx.table(kDateLogFile, kDateLogTable)),
                   {dates::bind(day)}, QStringLiteral("registro da data"), kDateLogFile);
}

// The two D9 bounds are the name itself and the name followed by U+FFFF, a character that sorts
// after ordinary letters. For "Ana" the range takes in "ANA PAULA" under the FOLD collation, and
// LIKE then makes the final choice. The bound values must stay in the order of the question marks.
std::optional<Money> openReceivables(const QString& name, const QDate& from, const QDate& to, QString* error)
{
    // The folded range reads only the names that can match through the name's index; the pattern
    // decides, as before.
    return sum(QStringLiteral("SELECT SUM(D5) AS total FROM CADA") + db::indexedBy(QStringLiteral("CADA_D9"))
                   + QStringLiteral(" WHERE D9 >= ? COLLATE FOLD AND D9 < ? COLLATE FOLD AND BX = ? AND D1 = ? "
                                    "AND D3 BETWEEN ? AND ? AND D9 LIKE ? ESCAPE '\\'"),
               {name, name + QChar(0xFFFF), kOpen, kReceivable, dates::bind(from), dates::bind(to),
                db::startsPattern(name)},
               error);
}

// BX is not tested, so open and settled accounts both count, unlike in openReceivables.
std::optional<Money> documentTotal(const QString& operation, const QString& document, const QDate& from,
                                   const QDate& to, QString* error)
{
    return sum(QStringLiteral("SELECT SUM(D5) AS total FROM CADA WHERE D1 = ? AND D4 = ? COLLATE FOLD "
                              "AND D3 BETWEEN ? AND ?"),
               {operation, document, dates::bind(from), dates::bind(to)}, error);
}

} // namespace accounts
