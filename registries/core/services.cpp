/*
 * Reads, adds and deletes priced services in one table, each write in a transaction of its own. A
 * read turns stored rows into Service values; an add checks the typed text first, then takes a
 * code and inserts the row in the same transaction. A failed write comes back with a message that
 * begins with the not-done text, except for a refused price or exhausted codes, which have
 * messages of their own.
 */
#include "registries/core/services.h"
#include "common/db.h"

#include "common/format.h"
#include "common/money.h"
#include "registries/core/people.h"
#include "registries/core/suppliers.h"

namespace registries {

QList<Service> listServices() { return readServices().value; }

db::Read<QList<Service>> readServices()
{
    QList<Service> out;
    QString error;
    // COD settles the order of services whose descriptions are equal under FOLD, so the list keeps
    // one order between reads.
    const auto rows = db::selectRows(kServiceFile, QStringLiteral("SELECT COD, A1, A2 FROM SERVI ORDER BY A1 COLLATE FOLD, COD"),
                                     {}, &error);
    if (!rows) return db::Read<QList<Service>>::failure(error);
    for (const QVariantMap& r : *rows)
        out << Service{db::text(r, QStringLiteral("COD")), db::text(r, QStringLiteral("A1")),
                       Money::fromVariant(r.value(QStringLiteral("A2")))};
    return db::Read<QList<Service>>::of(out);
}

QString servicePriceText(const Money& price)
{
    return fmt::number(price, QStringLiteral("###,##0.00"));
}

ServiceAdd addService(const QString& description, const QString& price)
{
    if (description.isEmpty()) return {db::Result::success(), {}};
    // Parsed before the transaction opens, so a refused price never touches the file.
    const auto amount = Money::parse(price.trimmed());
    if (!amount) return {db::Result::failure(kServicePriceInvalid), {}};
    Service s{{}, description, *amount};
    db::Transaction tx(kServiceFile);
    if (!tx.ok()) return {db::Result::failure(db::kNotDone + QStringLiteral("\n") + tx.error()), {}};
    s.code = db::nextKey(tx, kServiceFile, QStringLiteral("SERVI"), QStringLiteral("COD"), 6);
    if (!tx.ok()) return {db::Result::failure(db::kNotDone + QStringLiteral("\n") + tx.error()), {}};
    // After "999999" the next key is seven characters wide; leaving here skips both the insert and
    // the commit.
    if (s.code.size() > 6) return {db::Result::failure(kCodesExhausted), {}};
    db::insertRow(tx, kServiceFile, QStringLiteral("SERVI"),
                  {{QStringLiteral("COD"), s.code}, {QStringLiteral("A1"), s.description}, {QStringLiteral("A2"), s.price.toVariant()}});
    const db::Result r = tx.commit();
    if (!r) return {db::Result::failure(db::kNotDone + QStringLiteral("\n") + r.message), {}};
    return {r, s};
}

db::Result deleteService(const QString& code)
{
    db::Transaction tx(kServiceFile);
    if (!tx.ok()) return db::Result::failure(db::kNotDone + QStringLiteral("\n") + tx.error());
    db::deleteRows(tx, kServiceFile, QStringLiteral("SERVI"), QStringLiteral("COD"), code);
    const db::Result r = tx.commit();
    return r ? r : db::Result::failure(db::kNotDone + QStringLiteral("\n") + r.message);
}

} // namespace registries
