#pragma once
// The counter sale's header: number, date, clock, seller, price table and exchange rate.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QGridLayout;
class QHBoxLayout;

namespace frontdesk {

class SaleHeader : public QWidget {
    Q_OBJECT
public:
    explicit SaleHeader(QWidget* parent = nullptr);

    QLineEdit* number = nullptr;    // NN
    QLineEdit* date = nullptr;      // D1
    QLabel* clock = nullptr;        // HH
    QComboBox* seller = nullptr;    // K12
    QComboBox* table = nullptr;     // Combo3
    QLabel* rate = nullptr;         // DR
    QGridLayout* grid = nullptr;    // room for the navigator
    QHBoxLayout* numberBox = nullptr;  // NN and the button that asks for a number
};

} // namespace frontdesk
