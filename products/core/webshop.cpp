/*
 * Builds page addresses for the shop's site and moves the marked products from the product table
 * to the site's transfer table. The export and the screen's list use the same filter and order, so
 * they agree as long as the table stays the same between the two reads. The export reads its rows
 * before it opens a transaction on the site file, then empties and refills net1 inside that
 * transaction.
 */
#include "products/core/webshop.h"
#include "common/db.h"
#include "products/core/product.h"

#include "common/format.h"
#include "common/money.h"
#include "shell/core/company.h"

namespace products {

// Keeps the typed host and port and drops any typed path or query: a host with port 8080 and an
// old path comes back with port 8080 and the asked page.
QUrl sitePage(const QString& address, const QString& page)
{
    QString rest = address.trimmed();
    QString scheme = QStringLiteral("http");
    if (rest.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        scheme = QStringLiteral("https");
        rest = rest.mid(8);
    } else if (rest.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        rest = rest.mid(7);
    }
    if (rest.isEmpty()) return {};
    const QUrl typed(scheme + QStringLiteral("://") + rest, QUrl::StrictMode);
    if (!typed.isValid() || typed.host().isEmpty()) return {};
    QUrl url;
    url.setScheme(scheme);
    url.setHost(typed.host(), QUrl::StrictMode);
    if (typed.port() != -1) url.setPort(typed.port());
    url.setPath(QLatin1Char('/') + page);
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

QString companySite() { return shell::company().site.trimmed(); }

// A null price becomes empty text, so a product without a price stays distinct from one stored as
// 0.
QString sitePrice(const QVariant& stored)
{
    if (stored.isNull()) return {};
    return fmt::number(Money::fromVariant(stored), QStringLiteral("0.00"));
}

SiteExport exportToSite()
{
    SiteExport out;
    QString error;
    const auto rows = db::selectRows(kProductFile,
                                     QStringLiteral("SELECT CODIGO, E5, E22, E26, S2, S3, S4, S5, S6 FROM ESTO "
                                                    "WHERE S1 = 'SIM' ORDER BY CODIGO COLLATE FOLD"),
                                     {}, &error);
    // The site file is still untouched here, so a failed read leaves its rows as they were.
    if (!rows) {
        out.ok = false;
        out.message = error;
        return out;
    }
    db::Transaction tx(kSiteFile);
    if (!tx.ok()) {
        out.ok = false;
        out.message = tx.error();
        return out;
    }
    // Shares the transaction with the inserts, so the old rows go and the new ones arrive in one
    // commit.
    tx.exec(QStringLiteral("DELETE FROM %1").arg(tx.table(QStringLiteral("net1"))));
    auto orDefault = [](const QString& v, const char* none) { return v.isEmpty() ? QString::fromLatin1(none) : v; };
    for (const QVariantMap& r : *rows) {
        const QString price = sitePrice(r.value("E22"));
        db::insertRow(tx, kSiteFile, QStringLiteral("net1"),
                      {{"a1", db::text(r, "CODIGO")}, {"a3", db::text(r, "E5")}, {"a4", price}, {"a5", price},
                       {"a6", orDefault(db::text(r, "S5"), "semfoto.jpg")}, {"DESTAQUE", db::text(r, "S6")},
                       {"foto2", orDefault(db::text(r, "S2"), "semfoto2.jpg")},
                       {"foto3", orDefault(db::text(r, "S4"), "semfoto2.jpg")}, {"geral", db::text(r, "S3")},
                       {"a7", db::text(r, "E26")}});
        ++out.exported;
    }
    const db::Result r = tx.commit();
    if (!r.ok) {
        out.ok = false;
        out.message = r.message;
        // The count grew with each insert; a failed commit stored none of them.
        out.exported = 0;
    }
    return out;
}

std::optional<QList<QStringList>> siteProducts(QString* error)
{
    const auto rows = db::selectRows(kProductFile,
                                     QStringLiteral("SELECT E30, CODIGO, E5, E19, E22, E26, E29 FROM ESTO "
                                                    "WHERE S1 = 'SIM' ORDER BY CODIGO COLLATE FOLD"),
                                     {}, error);
    if (!rows) return std::nullopt;
    QList<QStringList> out;
    // The cost and the price as the site list shows money: "###,###.00".
    const auto amount = [](const QVariant& v) {
        return v.isNull() ? QString() : fmt::number(Money::fromVariant(v), QStringLiteral("###,###.00"));
    };
    for (const QVariantMap& r : *rows)
        out << QStringList{storedToText(QStringLiteral("E30"), r.value("E30")), db::text(r, "CODIGO"), db::text(r, "E5"),
                           amount(r.value("E19")), amount(r.value("E22")), db::text(r, "E26"), db::text(r, "E29")};
    return out;
}

} // namespace products
