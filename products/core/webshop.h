#pragma once
// The web shop: the products marked for the site (S1 "SIM") copied into the transfer table net1
// of net1.MDB, the site's pages, and the lists of the site management screen.

#include "common/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace products {

inline const QString kSiteFile = QStringLiteral("net1.MDB");
inline const QString kSiteProductPage = QStringLiteral("pro.asp");
inline const QString kSiteUploadPage = QStringLiteral("base2.asp");

// A page of the shop's site: "http://" unless the address names "https://", then the address's
// host and "/page". Invalid when the address gives no valid host; nothing else of it is used.
QUrl sitePage(const QString& address, const QString& page);
// The site of the company record.
QString companySite();

// Empties net1 and refills it with every marked product, in one transaction.
struct SiteExport : db::Result {
    int exported = 0;
};
SiteExport exportToSite();
// net1's text of a price: decimal comma, no thousands point ("1234,50"); "" for none.
QString sitePrice(const QVariant& stored);

// The marked products in code order: stock, code, description, final cost and price 1
// ("###,###.00"), group, photo.
std::optional<QList<QStringList>> siteProducts(QString* error = nullptr);

} // namespace products
