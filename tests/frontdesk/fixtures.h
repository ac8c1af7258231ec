/*
 * Puts the starting data of a front-desk test into the current program folder. Products,
 * customers, payment forms and the rate go through the program's own save functions, while the two
 * stock settings are written straight to the C15 table. The folder must therefore exist before a
 * helper is called. A QVERIFY that fails in a helper marks the test as failed but returns only
 * from the helper.
 */
#pragma once
// Small shop data for the front-desk tests: products, customers, payment forms, the company's
// stock rule and the exchange rate.

#include "common/db.h"
#include "common/testing/screens.h"
#include "frontdesk/core/paymentforms.h"
#include "products/core/product.h"
#include "registries/core/customer.h"
#include "shell/core/company.h"

#include <QComboBox>
#include <QtTest>

namespace fixtures {

inline void product(const QString& code, const QString& description, const QMap<QString, QString>& more = {})
{
    products::Product p;
    p.fields["CODIGO"] = code;
    p.fields["E5"] = description;
    p.fields["E23"] = "REAL";
    p.fields["E30"] = "10";
    // The extra fields are written after the defaults and so replace them: {"E30", "5"} in `more`
    // stores 5 instead of 10.
    for (auto it = more.begin(); it != more.end(); ++it) p.fields[it.key()] = it.value();
    const db::Result r = products::saveProduct(p);
    QVERIFY2(r.ok, qPrintable(r.message));
}

inline void stockRule(const QString& x3)
{
    db::Transaction tx(QStringLiteral("C15.Mdb"));
    // There is no WHERE, so the value goes to every row of the table.
    tx.exec(QStringLiteral("UPDATE C15 SET X3 = ?"), {x3});
    QVERIFY(tx.commit().ok);
}

inline void salesLowerStock(const QString& x2)
{
    db::Transaction tx(QStringLiteral("C15.Mdb"));
    tx.exec(QStringLiteral("UPDATE C15 SET X2 = ?"), {x2});
    QVERIFY(tx.commit().ok);
}

inline void rate(const QString& text) { QVERIFY(shell::saveExchangeRate(text).ok); }

inline void customer(const QString& name, const QMap<QString, QString>& more = {})
{
    registries::CustomerForm f;
    f["A1"] = name;
    for (auto it = more.begin(); it != more.end(); ++it) f[it.key()] = it.value();
    const auto r = registries::saveCustomer(f, QStringLiteral("Ótica"));
    QVERIFY2(r.result.ok, qPrintable(r.result.message));
}

inline void form(const QString& name, const QString& surcharge, const QString& count, const QString& days,
                 const QString& toReceivables = "SIM", const QString& toCash = "SIM")
{
    frontdesk::PaymentForm f{name, surcharge, "0", count, days, "VENDAS", toReceivables, toCash, {}};
    QVERIFY(frontdesk::savePaymentForm(f).result.ok);
}

// The names of the fields Enter visits from `first` (testing::enterWalk), an editable combo by
// the combo's name.
inline QStringList enterWalk(QWidget* screen, const char* first, int steps)
{
    // The walk starts from whatever has the focus, so the first field is focused and the pending
    // events are handled before any Enter.
    screen->findChild<QWidget*>(QLatin1String(first))->setFocus(Qt::TabFocusReason);
    testing::settle();
    QStringList out;
    // The walk lists the starting field first; mid(1) drops it, leaving one name for each step.
    for (QWidget* f : testing::enterWalk(screen, steps).mid(1)) {
        // In an editable combo the focus is on the unnamed line edit inside it, so the parent's
        // name is the one reported.
        if (f->objectName().isEmpty() && qobject_cast<QComboBox*>(f->parentWidget())) f = f->parentWidget();
        out << f->objectName();
    }
    return out;
}

} // namespace fixtures
