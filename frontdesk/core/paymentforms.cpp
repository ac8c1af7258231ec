/*
 * Reads and maintains the payment forms of table venpg, each identified by its name in k1. fromRow
 * turns the rows read into PaymentForm values, both for the single lookup and for the full list
 * that paymentFormNames draws on. Saving first normalises the form, then checks it, and only then
 * updates or inserts it inside one transaction. The cost centres and the paid-in entries are
 * passed on from the cash plan and the list file.
 */
#include "frontdesk/core/paymentforms.h"

#include "cash/core/plan.h"

namespace frontdesk {

namespace {
// The braces fill PaymentForm by position, so the columns must stay in the order its fields are
// declared, with Cd last.
PaymentForm fromRow(const QVariantMap& r)
{
    return {db::text(r, "k1"), db::text(r, "k2"), db::text(r, "k3"), db::text(r, "k4"), db::text(r, "k5"),
            db::text(r, "k6"), db::text(r, "k7"), db::text(r, "k8"), db::text(r, "Cd")};
}
} // namespace

std::optional<PaymentForm> paymentForm(const QString& name, QString* error)
{
    auto rows = db::selectRows(kPaymentFormFile, QStringLiteral("SELECT * FROM venpg WHERE k1 = ?"),
                               {name}, error);
    if (!rows || rows->isEmpty()) return std::nullopt;
    return fromRow(rows->first());
}

QList<PaymentForm> paymentForms(QString* error)
{
    QList<PaymentForm> out;
    auto rows = db::selectRows(kPaymentFormFile, QStringLiteral("SELECT * FROM venpg ORDER BY k1 COLLATE FOLD"), {},
                               error);
    if (!rows) return out;
    for (const QVariantMap& r : *rows) out << fromRow(r);
    return out;
}

QStringList paymentFormNames(QString* error)
{
    QStringList out;
    for (const PaymentForm& f : paymentForms(error)) out << f.name;
    return out;
}

QString threeDigits(const QString& typed)
{
    const QString t = typed.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // Only a whole number from zero up is padded: "3" gives "003" and "1234" stays "1234", while
    // "-1" and "2x" come back as typed.
    if (t.isEmpty() || !ok || n < 0) return typed;
    return QString::number(n).rightJustified(3, '0');
}

QString toCashShown(const QString& toReceivables, const QString& toCash)
{
    return toReceivables.trimmed().toUpper() == QStringLiteral("SIM") ? QStringLiteral("NÃO") : toCash;
}

PaymentFormSave savePaymentForm(PaymentForm f)
{
    f.toCash = toCashShown(f.toReceivables, f.toCash);
    if (f.surcharge.isEmpty()) f.surcharge = QStringLiteral("0");
    if (f.operatorCut.isEmpty()) f.operatorCut = QStringLiteral("0");
    if (f.instalments.isEmpty())
        return {db::Result::failure(QStringLiteral("O campo [Número de parcelas], não pode ficar em branco.")),
                QStringLiteral("K4")};
    if (f.name.isEmpty())
        return {db::Result::failure(QStringLiteral("O campo [Nome], não pode ficar em branco.")), QStringLiteral("K1")};
    db::Transaction tx(kPaymentFormFile);
    const QString t = tx.table(QStringLiteral("venpg"));
    // This order serves both statements below; the update appends the name once more for its
    // WHERE. Cd is left out, so editing a form keeps its stored value.
    const QVariantList values{f.name, f.surcharge, f.operatorCut, f.instalments, f.firstDueDays,
                              f.costCentre, f.toReceivables, f.toCash};
    // The name is the only key, so a form saved under a new name is added beside the old one. When
    // this select fails, neither statement runs.
    auto found = tx.select(QStringLiteral("SELECT k1 FROM %1 WHERE k1 = ?").arg(t), {f.name});
    if (found && found->next()) {
        QVariantList p = values;
        p << f.name;
        tx.exec(QStringLiteral("UPDATE %1 SET k1 = ?, k2 = ?, k3 = ?, k4 = ?, k5 = ?, k6 = ?, k7 = ?, k8 = ? "
                               "WHERE k1 = ?").arg(t),
                p);
    } else if (found) {
        tx.exec(QStringLiteral("INSERT INTO %1 (k1, k2, k3, k4, k5, k6, k7, k8) VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(t),
                values);
    }
    return {tx.commit(), {}};
}

db::Result deletePaymentForm(const QString& name)
{
    db::Transaction tx(kPaymentFormFile);
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE k1 = ?").arg(tx.table(QStringLiteral("venpg"))), {name});
    return tx.commit();
}

QStringList costCentres(QString* error) { return cash::subAccounts(error); }

QStringList paidInEntries(QString* error) { return lists::entries(kPaidInList, error); }

} // namespace frontdesk
