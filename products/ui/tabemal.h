#pragma once
// The price table as an e-mail document: the customers with an e-mail and the products of the
// price table, rows struck out by a double click, one document to every customer left.

#include <QWidget>

class QComboBox;
class QTableWidget;

namespace products {

class TABEMAL : public QWidget {
    Q_OBJECT
public:
    explicit TABEMAL(QWidget* parent = nullptr);
    void send();

private:
    void load();

    QComboBox* m_name = nullptr;
    QString m_senderAddress;
    QTableWidget* m_customers = nullptr;
    QTableWidget* m_products = nullptr;
    QComboBox* m_subject = nullptr;
};

} // namespace products
