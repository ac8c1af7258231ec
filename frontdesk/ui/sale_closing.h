#pragma once
// The closing page of the counter sale: customer, payment form, subtotal, discount, surcharge,
// total, amount paid, balance, change and the instalments.

#include "frontdesk/core/sale.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace frontdesk {

class ClosingValues : public QWidget {
    Q_OBJECT
public:
    explicit ClosingValues(QWidget* parent = nullptr);

    QComboBox* customer = nullptr;       // R1
    QPushButton* loadCustomers = nullptr;// "< Carrega"
    QLineEdit* document = nullptr;       // R2
    QLineEdit* phone = nullptr;          // R3
    QComboBox* form = nullptr;           // K1
    QLineEdit* subtotal = nullptr;       // K2
    QLineEdit* discount = nullptr;       // K3
    QLineEdit* surcharge = nullptr;      // K4
    QRadioButton* percent = nullptr;     // Option1 "%"
    QRadioButton* reais = nullptr;       // Option2 "R$"
    QLineEdit* total = nullptr;          // K5
    QLineEdit* paid = nullptr;           // K6
    QComboBox* paidIn = nullptr;         // K7
    QPushButton* editPaidIn = nullptr;   // the button beside K7
    QLineEdit* balance = nullptr;        // K8
    QLineEdit* change = nullptr;         // K9
    QLineEdit* instalmentCount = nullptr;// K10
    QLineEdit* firstDue = nullptr;       // K11
    QPushButton* buildInstalments = nullptr;  // "< Carrega >"
    QTableWidget* instalments = nullptr; // Grid3

    void showInstalments(const QList<Instalment>& rows);
    void clearInstalments();
};

} // namespace frontdesk
