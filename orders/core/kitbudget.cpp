/*
 * Turns rows of the budget table into budget structs and works out the next free number. A budget
 * has no header table: each of its lines is a row that repeats the header columns, so one read
 * takes the header from the first row and the lines from all of them. The search lists those same
 * rows without grouping them. Read errors come back as a failure, kept apart from a budget that
 * has no rows.
 */
#include "orders/core/kitbudget.h"

#include "common/dates.h"
#include "common/db.h"

namespace orders {

namespace {

// Fills everything but the lines, which the caller adds afterwards. The six observations are
// appended even when blank, so a position in the list always matches its column, O1 at index 0.
KitBudget headerOf(const QVariantMap& row)
{
    auto t = [&](const char* f) { return db::text(row, QString::fromLatin1(f)); };
    auto m = [&](const char* f) { return Money::fromVariant(row.value(QString::fromLatin1(f))); };
    KitBudget b;
    b.number = t("CODIGO");
    b.position = t("A1");
    b.marginAmount = m("A2");
    b.seller = t("A3");
    b.date = dates::fromIso(t("A5"));
    b.customer = t("A6");
    b.phone = t("A7");
    b.fax = t("A8");
    b.email = t("A10");
    b.equipment = t("A11");
    for (int i = 1; i <= 6; ++i) b.observations << db::text(row, QStringLiteral("O%1").arg(i));
    b.instalmentTotal = m("P1");
    b.downPayment = m("P2");
    b.plan = t("P3");
    b.coefficient = row.value(QStringLiteral("P4")).toDouble();
    b.instalment = m("P5");
    b.companyName = t("E1");
    b.companyPhones = t("E2");
    b.companyAddress = t("E3");
    b.cashTotal = m("A39");
    b.pricingMode = t("MODO");
    b.marginPercent = row.value(QStringLiteral("XX")).toDouble();
    return b;
}

} // namespace

db::Read<std::optional<KitBudget>> storedKitBudget(const QString& number)
{
    using R = db::Read<std::optional<KitBudget>>;
    QString error;
    // rowid order does two jobs: it keeps the lines in stored order and settles which row supplies
    // the header.
    const auto rows = db::selectRows(kKitBudgetFile,
                                     QStringLiteral("SELECT * FROM KITORCA WHERE CODIGO = ? ORDER BY rowid"),
                                     {number}, &error);
    if (!rows) return R::failure(error);
    if (rows->isEmpty()) return R::of(std::nullopt);
    KitBudget b = headerOf(rows->first());
    for (const QVariantMap& row : *rows)
        b.lines << KitBudgetLine{db::text(row, QStringLiteral("D1")), db::text(row, QStringLiteral("D2")),
                                 Money::fromVariant(row.value(QStringLiteral("V1"))),
                                 Money::fromVariant(row.value(QStringLiteral("V2"))),
                                 Money::fromVariant(row.value(QStringLiteral("V3")))};
    return R::of(std::move(b));
}

// A budget of three lines gives three entries here, all with the same number. An absent customer
// lists everything, while an empty string still filters, for rows whose A6 is empty.
db::Read<QList<KitBudgetRow>> kitBudgetRows(const std::optional<QString>& customer)
{
    using R = db::Read<QList<KitBudgetRow>>;
    QString error;
    const QString columns = QStringLiteral("SELECT CODIGO, A6, A11, A5, A39, A1 FROM KITORCA");
    const auto rows = customer
        ? db::selectRows(kKitBudgetFile, columns + QStringLiteral(" WHERE A6 = ? ORDER BY A3 DESC, rowid"),
                         {*customer}, &error)
        : db::selectRows(kKitBudgetFile, columns + QStringLiteral(" ORDER BY A3 DESC, rowid"), {}, &error);
    if (!rows) return R::failure(error);
    QList<KitBudgetRow> out;
    for (const QVariantMap& row : *rows)
        out << KitBudgetRow{db::text(row, QStringLiteral("CODIGO")), db::text(row, QStringLiteral("A6")),
                            db::text(row, QStringLiteral("A11")), dates::fromIso(db::text(row, QStringLiteral("A5"))),
                            Money::fromVariant(row.value(QStringLiteral("A39"))), db::text(row, QStringLiteral("A1"))};
    return R::of(std::move(out));
}

db::Read<QString> proposedKitBudgetNumber()
{
    db::Transaction tx(kKitBudgetFile, false);
    if (!tx.ok()) return db::Read<QString>::failure(tx.error());
    // Nothing is committed, so the number isn't reserved; two screens can be shown the same one,
    // and saveKitBudget settles it.
    const QString next = db::nextKey(tx, kKitBudgetFile, kKitBudgetTable, QStringLiteral("CODIGO"), kKitBudgetWidth);
    // An empty key counts as a failure too, so no caller is handed a blank number as valid.
    if (!tx.ok() || next.isEmpty()) return db::Read<QString>::failure(tx.error());
    return db::Read<QString>::of(next);
}

} // namespace orders
