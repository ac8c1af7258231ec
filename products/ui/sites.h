#pragma once
// The site management screen `sites` and the web-shop commands that it shares with the product
// screen's site tab: the export of the marked products and the site's pages.

#include "common/result.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QTableWidget;
class QTabWidget;

namespace products {

// The export: nothing with an empty address; an address without a valid host is said and nothing
// is done; otherwise, once confirmed, net1 is refilled and the product page opened.
void runSiteExport(const QString& address);
// The same with another export (the service orders'), the same page opened after it.
void runSiteExport(const QString& address, const std::function<db::Result()>& exportRows);
// Opens a page of the site; false, after saying so, when the address gives no valid host.
bool openSitePage(const QString& address, const QString& page);

class sites : public QWidget {
    Q_OBJECT
public:
    explicit sites(QWidget* parent = nullptr);
    void showProducts();
    void showServiceOrders();

private:
    QLineEdit* m_site;
    QTabWidget* m_tabs;
    QTableWidget* m_products;
    QTableWidget* m_orders;
};

} // namespace products
