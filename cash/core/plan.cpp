/*
 * Keeps the account plan, which lives in two files that each have a table named A1: one lists the
 * groups, the other pairs each sub-account with its group. The plain list functions return an
 * empty list both for no rows and for a failed read, and only the error text tells these apart.
 * The functions returning db::Read wrap them and turn that text into a proper failure. Each change
 * runs in its own transaction, whose commit reports a failed statement.
 */
#include "cash/core/plan.h"

#include <functional>

namespace cash {

namespace {

QStringList column(const QString& file, const QString& sql, const QVariantList& params, QString* error)
{
    const auto rows = db::selectRows(file, sql, params, error);
    QStringList out;
    if (!rows) return out;
    // A QVariantMap is sorted by key, so first() is the intended value only while the statement
    // selects a single column.
    for (const QVariantMap& r : *rows) out << r.first().toString();
    return out;
}

} // namespace

QStringList subAccounts(QString* error)
{
    // The unique index already makes A2 distinct.
    return column(kSubAccountFile, QStringLiteral("SELECT A2 FROM A1 WHERE A2 IS NOT NULL ORDER BY A2 COLLATE FOLD"), {}, error);
}

QString groupOf(const QString& subAccount, QString* error)
{
    // In this file column A1 of table A1 is the group and A2 the sub-account.
    return db::selectText(kSubAccountFile, QStringLiteral("SELECT A1 FROM A1 WHERE A2 = ? COLLATE FOLD"), {subAccount},
                          error);
}

QStringList groups(QString* error)
{
    return column(kGroupFile, QStringLiteral("SELECT A1 FROM A1 ORDER BY A1 COLLATE FOLD"), {}, error);
}

QStringList subAccountsOf(const QString& group, QString* error)
{
    return column(kSubAccountFile, QStringLiteral("SELECT A2 FROM A1 WHERE A1 = ? ORDER BY A2"), {group}, error);
}

namespace {
// Decides by the error text, not by the list: an empty list without an error is a valid answer.
db::Read<QStringList> listRead(const std::function<QStringList(QString*)>& read)
{
    QString error;
    QStringList out = read(&error);
    if (!error.isEmpty()) return db::Read<QStringList>::failure(error);
    return db::Read<QStringList>::of(out);
}
} // namespace

db::Read<QStringList> groupList() { return listRead([](QString* e) { return groups(e); }); }
db::Read<QStringList> subAccountList() { return listRead([](QString* e) { return subAccounts(e); }); }
db::Read<QStringList> subAccountListOf(const QString& group)
{
    // Capturing by reference works because listRead calls the function before it returns.
    return listRead([&group](QString* e) { return subAccountsOf(group, e); });
}

std::optional<bool> groupExists(const QString& name, QString* error)
{
    // A local text, so that a failure is noticed even when the caller passes no `error`.
    QString err;
    const QString n = db::selectText(kGroupFile, QStringLiteral("SELECT COUNT(*) FROM A1 WHERE A1 = ? COLLATE FOLD"),
                                     {name}, &err);
    if (!err.isEmpty()) {
        if (error) *error = err;
        return std::nullopt;
    }
    // The count arrives as text: "0" gives false, "1" gives true.
    return n.toLongLong() > 0;
}

db::Result addGroup(const QString& name)
{
    db::Transaction tx(kGroupFile);
    if (!tx.ok()) return tx.status();
    // Group names are stored in capitals, so "vendas" becomes "VENDAS".
    db::insertRow(tx, kGroupFile, QStringLiteral("A1"), {{QStringLiteral("A1"), name.toUpper()}});
    return tx.commit();
}

// Removes the name from the group file only; sub-accounts that carry this group keep it.
db::Result deleteGroup(const QString& name)
{
    db::Transaction tx(kGroupFile);
    if (!tx.ok()) return tx.status();
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE A1 = ? COLLATE FOLD").arg(tx.table(QStringLiteral("A1"))), {name},
            QStringLiteral("exclusão de grupo"), kGroupFile);
    return tx.commit();
}

AddOutcome addSubAccount(const QString& group, const QString& subAccount)
{
    AddOutcome out;
    db::Transaction tx(kSubAccountFile);
    if (!tx.ok()) {
        out.result = tx.status();
        return out;
    }
    const QString table = tx.table(QStringLiteral("A1"));
    // The search doesn't look at the group, so a sub-account name can exist only once in the whole
    // plan: with "Luz" under one group, "LUZ" can't be added under another.
    auto q = tx.select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE A2 = ? COLLATE FOLD").arg(table), {subAccount},
                       QStringLiteral("leitura do plano de contas"), kSubAccountFile);
    if (!q) {
        out.result = tx.status();
        return out;
    }
    // Already there: nothing is written, and `added` is what tells the caller.
    if (q->next() && q->value(0).toLongLong() > 0) return out;
    db::insertRow(tx, kSubAccountFile, QStringLiteral("A1"),
                  {{QStringLiteral("A1"), group}, {QStringLiteral("A2"), subAccount}});
    out.result = tx.commit();
    // Follows the commit, so a failed insert is not announced as added.
    out.added = out.result.ok;
    return out;
}

// Only the exact spelling is deleted: asking for "LUZ" leaves "Luz" in place.
db::Result deleteSubAccount(const QString& subAccount)
{
    db::Transaction tx(kSubAccountFile);
    if (!tx.ok()) return tx.status();
    // The folding index finds the row; the exact text decides.
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE A2 = ? COLLATE FOLD AND A2 = ?").arg(tx.table(QStringLiteral("A1"))),
            {subAccount, subAccount}, QStringLiteral("exclusão de centro de custos"), kSubAccountFile);
    return tx.commit();
}

db::Result clearPlan()
{
    // One transaction holds both files, so a single result covers the emptying of sub-accounts and
    // groups.
    db::Transaction tx({kSubAccountFile, kGroupFile});
    if (!tx.ok()) return tx.status();
    db::emptyTable(tx, kSubAccountFile, QStringLiteral("A1"));
    db::emptyTable(tx, kGroupFile, QStringLiteral("A1"));
    return tx.commit();
}

} // namespace cash
