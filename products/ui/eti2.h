#pragma once
// Shipping labels: the sender's four lines, the recipient's address from the customer registry,
// and three prints (sender, recipient, recipient with invoice number and volumes).

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace products {

class eti2 : public QWidget {
    Q_OBJECT
public:
    explicit eti2(QWidget* parent = nullptr);

private:
    void lookUpRecipient();
    void print(int kind);

    QLineEdit* m_sender[4] = {};
    QComboBox* m_recipient = nullptr;
    QLineEdit* m_street = nullptr;
    QLineEdit* m_city = nullptr;
    QLineEdit* m_cep = nullptr;
    QLineEdit* m_invoice = nullptr;
    QLineEdit* m_volumes = nullptr;
};

} // namespace products
