#include "accounts/core/accounts.h"

#include "common/dates.h"
#include "common/db.h"

namespace accounts {

namespace {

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
    const bool ok = tx.exec(
        QStringLiteral("INSERT INTO %1 (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, NOME, GRUPO, BX, PG, VP) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(tx.table(kAccountsFile, kAccountsTable)),
        {code, a.operation, dates::bind(a.issued), dates::bind(a.due), a.document, a.amount.toVariant(), a.history,
         a.type, a.subAccount, a.name, a.phone, a.nome, a.group, a.mark, dates::bind(a.paidOn),
         a.paid ? a.paid->toVariant() : QVariant()},
        QStringLiteral("inclusão de conta"), kAccountsFile);
    if (!ok) return {};
    a.code = code;
    return code;
}

bool logDate(db::Transaction& tx, const QDate& day)
{
    return tx.exec(QStringLiteral("INSERT INTO %1 (Dt) VALUES (?)").arg(tx.table(kDateLogFile, kDateLogTable)),
                   {dates::bind(day)}, QStringLiteral("registro da data"), kDateLogFile);
}

std::optional<Money> openReceivables(const QString& name, const QDate& from, const QDate& to, QString* error)
{
    return sum(QStringLiteral("SELECT SUM(D5) AS total FROM CADA WHERE BX = ? AND D1 = ? AND D3 BETWEEN ? AND ? "
                              "AND D9 LIKE ? ESCAPE '\\'"),
               {kOpen, kReceivable, dates::bind(from), dates::bind(to), db::startsPattern(name)}, error);
}

std::optional<Money> documentTotal(const QString& document, const QDate& from, const QDate& to, QString* error)
{
    return sum(QStringLiteral("SELECT SUM(D5) AS total FROM CADA WHERE D4 = ? AND D3 BETWEEN ? AND ?"),
               {document, dates::bind(from), dates::bind(to)}, error);
}

} // namespace accounts
