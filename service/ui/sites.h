#pragma once
// The site management screen `sites`: the products and the service orders marked for the shop's
// site, and their exports. Built here, above both subsystems whose rows it lists and exports; its
// name is the product screens' (products/screens.h), from where the product screen opens it.

#include <QWidget>

class QLineEdit;
class QTableWidget;
class QTabWidget;

namespace service {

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

} // namespace service
