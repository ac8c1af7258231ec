#pragma once
// Stored counter sales for the tests of the sales movement and ranking: a sale's header
// repeated on each of its lines, as the save writes them.

#include "common/dates.h"
#include "common/db.h"
#include "common/money.h"
#include "frontdesk/core/salesave.h"
#include "registries/core/people.h"

#include <QtTest>

namespace salesdata {

struct Item {
    QString code, description;
    double quantity;
    QString unit;         // "100,00"
    QString cost = {};    // empty: no cost stored
};

inline void sale(const QString& number, const QDate& day, const QString& seller, const QString& customer,
                 const QString& form, const QString& total1, const QList<Item>& items)
{
    db::Transaction tx(frontdesk::kSaleFile);
    int line = 0;
    for (const Item& i : items) {
        const Money unit = *Money::parse(i.unit);
        QVariantMap row{{"numero", number},
                        {"linha", ++line},
                        {"data", dates::bind(day)},
                        {"vendedor", seller},
                        {"nominal", customer},
                        {"forma", form},
                        {"total1", Money::parse(total1)->toVariant()},
                        {"codigo", i.code},
                        {"descricao", i.description},
                        {"quantidade", i.quantity},
                        {"unitario", unit.toVariant()},
                        {"subtotal", (unit * i.quantity).toVariant()}};
        if (!i.cost.isEmpty()) row["custo"] = Money::parse(i.cost)->toVariant();
        QVERIFY(db::insertRow(tx, frontdesk::kSaleFile, frontdesk::kSaleTable, row));
    }
    const db::Result r = tx.commit();
    QVERIFY2(r.ok, qPrintable(r.message));
}

// A salesperson with a commission rate (X9, empty for none).
inline void seller(const QString& code, const QString& name, const QString& rate)
{
    db::Transaction tx(registries::kEmployeeFile);
    QVERIFY(db::insertRow(tx, registries::kEmployeeFile, "SALA", {{"X1", code}, {"X2", name}, {"X9", rate}}));
    QVERIFY(tx.commit().ok);
}

} // namespace salesdata
