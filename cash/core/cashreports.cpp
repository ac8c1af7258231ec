/*
 * Fills the print work tables from the cash entries. Both fills follow the same path: open one
 * transaction over the work file and the cash file, empty the old print rows, insert the new ones
 * and commit. The day print reads its entries into memory and adds them one by one, while the
 * period print lets a single INSERT ... SELECT do the copying. The option chosen for a period
 * decides the filter, what column L holds and which layout prints the rows. Balances are passed in
 * by the caller and written as given to each row.
 */
#include "cash/core/cashreports.h"

#include "cash/core/entries.h"
#include "common/core/instance.h"
#include "common/dates.h"
#include "common/db.h"

#include <QTime>

namespace cash {

namespace {

// DE, CR and L of an entry: the amount on its side and "D" or "C"; all empty for an operation
// that is neither word.
void addSides(QVariantMap& row, const Entry& e)
{
    // The words are compared exactly. A debit of 50 gets DE = 50 and L = "D" and no CR key at all,
    // so the other side is left out rather than set to zero.
    if (e.operation == kDebit) {
        row.insert(QStringLiteral("DE"), e.amount.toVariant());
        row.insert(QStringLiteral("L"), QStringLiteral("D"));
    } else if (e.operation == kCredit) {
        row.insert(QStringLiteral("CR"), e.amount.toVariant());
        row.insert(QStringLiteral("L"), QStringLiteral("C"));
    }
}

} // namespace

db::Result fillDayPrint(const QDate& day, Money dayBalanceShown, const QString& company, const QTime& time)
{
    db::Transaction tx({kDayPrintFile, kCashFile});
    if (!tx.ok()) return tx.status();
    workrows::empty(tx, kDayPrintFile, kPrintTable);
    // Numbers are text padded with zeros to seven digits, so text order is also number order:
    // "0000009" comes before "0000010".
    auto q = tx.select(QStringLiteral("SELECT %1 FROM %2 WHERE A1 = ? ORDER BY codigo")
                           .arg(kEntryColumns, tx.table(kCashFile, kCashTable)),
                       {dates::bind(day)}, QStringLiteral("leitura do caixa"), kCashFile);
    if (!q) return tx.status();
    QList<Entry> entries;
    while (q->next()) entries << entryOf(*q);
    // Formatted once, so that all rows of one print carry the same time.
    const QString hour = time.toString(QStringLiteral("HH:mm:ss"));
    int n = 0;
    for (const Entry& e : entries) {
        // N counts from 1 in the order read. A6 joins history and document with a space, and the
        // balance goes into both limi and SALDO.
        QVariantMap row{{"N", ++n},
                        {"CODIGO", e.codigo},
                        {"A1", dates::bind(e.date)},
                        {"hora", hour},
                        {"A2", e.operation},
                        {"A3", e.document},
                        {"A4", QStringLiteral("Forma: ") + e.type},
                        {"A6", e.history + QLatin1Char(' ') + e.document},
                        {"limi", dayBalanceShown.toVariant()},
                        {"NOME", company},
                        {"SALDO", dayBalanceShown.toVariant()}};
        addSides(row, e);
        // Stops at the first row that fails; the commit below then gives the result to the caller.
        if (!workrows::add(tx, kDayPrintFile, kPrintTable, row)) break;
    }
    return tx.commit();
}

QStringList periodOptionTexts()
{
    return {QStringLiteral("COMPLETO"), QStringLiteral("SOMENTE DÉBITOS"), QStringLiteral("SOMENTE CRÉDITOS"),
            QStringLiteral("POR PLANO DE CONTAS"), QStringLiteral("POR PLANO DE CONTAS GERAL")};
}

PeriodOption periodOptionOf(const QString& text)
{
    // The position in the list is cast to the enum, so texts and PeriodOption must keep the same
    // order: "SOMENTE CRÉDITOS" is at index 2, which is CreditsOnly.
    const int i = periodOptionTexts().indexOf(text);
    return i < 0 ? PeriodOption::Complete : PeriodOption(i);
}

QString periodLayout(PeriodOption option)
{
    switch (option) {
    case PeriodOption::SubAccount: return QStringLiteral("PLA");
    case PeriodOption::SubAccountGeneral: return QStringLiteral("PLAX");
    // Complete, DebitsOnly and CreditsOnly share this layout; they differ only in the rows
    // selected.
    default: return QStringLiteral("R5");
    }
}

db::Result fillPeriodPrint(PeriodOption option, const QDate& from, const QDate& to, const QString& subAccount,
                           Money balance)
{
    db::Transaction tx({kPeriodPrintFile, kCashFile});
    if (!tx.ok()) return tx.status();
    workrows::empty(tx, kPeriodPrintFile, kPrintTable);
    QString where = QStringLiteral("A1 >= ? AND A1 <= ?");
    QVariantList params{dates::bind(from), dates::bind(to)};
    if (option == PeriodOption::DebitsOnly || option == PeriodOption::CreditsOnly) {
        where += QStringLiteral(" AND A2 = ?");
        params << (option == PeriodOption::DebitsOnly ? kDebit : kCredit);
    } else if (option == PeriodOption::SubAccount) {
        where += QStringLiteral(" AND PLANO = ?");
        params << subAccount;
    }
    // One statement copies the period, so a month of a busy shop fills at the speed of the read.
    QString side = QStringLiteral("CASE A2 WHEN ? THEN 'D' WHEN ? THEN 'C' END");
    // These values fill the placeholders inside `side`, so the two must be changed together.
    QVariantList sideParams{kDebit, kCredit};
    // The sub-account reports carry the sub-account in L instead of the side.
    if (option == PeriodOption::SubAccount) {
        side = QStringLiteral("?");
        sideParams = {subAccount};
    } else if (option == PeriodOption::SubAccountGeneral) {
        side = QStringLiteral("PLANO");
        sideParams = {};
    }
    // ROW_NUMBER uses the same order as the SELECT, so N follows date, then number. A CASE without
    // ELSE gives NULL, which leaves DE empty on a credit and CR empty on a debit.
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2, N, CODIGO, A1, A2, A3, A4, A6, DI, DF, NOME, SALDO, DE, CR, L) "
                       "SELECT ?, ROW_NUMBER() OVER (ORDER BY A1, codigo), codigo, A1, A2, A3, A4, A6, ?, ?, NOME, ?, "
                       "CASE WHEN A2 = ? THEN A5 END, CASE WHEN A2 = ? THEN A5 END, %3 "
                       "FROM %4 WHERE %5 ORDER BY A1, codigo")
            .arg(tx.table(kPeriodPrintFile, kPrintTable), QString::fromLatin1(workrows::kColumn), side,
                 tx.table(kCashFile, kCashTable), where);
    // Values are bound by position: station, DI, DF, SALDO, the words for DE and CR, then those of
    // `side`, then those of the WHERE. The complete report binds 6 + 2 + 2 = 10, the general
    // sub-account report 6 + 0 + 2 = 8.
    QVariantList all{workrows::instanceId(), dates::bind(from), dates::bind(to), balance.toVariant(), kDebit, kCredit};
    all << sideParams << params;
    if (!tx.exec(sql, all, QStringLiteral("impressão do caixa"), kPeriodPrintFile)) return tx.status();
    return tx.commit();
}

} // namespace cash
