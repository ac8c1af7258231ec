#pragma once
// The pages of the optical order screen: the customer, dates, lab work and prescription; the
// doctor, seller, payer, position and money; and the search with its list. Their fields are
// declared in the screen's field set, under their column names.

#include <QWidget>

namespace ui {
class FieldSet;
}

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace frontdesk {

// "1º Parte": K1 to K6, K11, the lab and mounting rows K12 to k19, the prescription k20 to k37.
class OpticalFirstPage : public QWidget {
    Q_OBJECT
public:
    OpticalFirstPage(ui::FieldSet& f, QWidget* parent);
    QComboBox* customer = nullptr;     // K1
    QLineEdit* entered = nullptr;      // K2
    QLineEdit* number = nullptr;       // K3
    QPushButton* history = nullptr;    // Command13 "Histórico"
    QPushButton* load = nullptr;       // Command9, beside K3
};

// "2º Parte": k38 to k50, K7 to K10, K51 and the hidden shop lines N1 to N3.
class OpticalSecondPage : public QWidget {
    Q_OBJECT
public:
    OpticalSecondPage(ui::FieldSet& f, QWidget* parent);
    QComboBox* doctor = nullptr;       // k38
    QComboBox* seller = nullptr;       // k40
    QComboBox* payer = nullptr;        // k42
    QComboBox* position = nullptr;     // k49
    QPushButton* positions = nullptr;  // Command3: the position-list editor
    QLineEdit* total = nullptr;        // K7
    QLineEdit* deposit = nullptr;      // K8
    QLineEdit* balance = nullptr;      // K9
};

// "Pesquisa": the period, the three filters, the list and its print.
class OpticalSearchPage : public QWidget {
    Q_OBJECT
public:
    OpticalSearchPage(ui::FieldSet& f, QWidget* parent);
    QLineEdit* from = nullptr;         // D1
    QLineEdit* to = nullptr;           // D2
    QPushButton* fromCalendar = nullptr;
    QPushButton* toCalendar = nullptr;
    QComboBox* position = nullptr;     // pp
    QComboBox* customer = nullptr;     // nt
    QComboBox* seller = nullptr;       // vv
    QPushButton* byPeriod = nullptr;   // "< Ver" beside D2
    QPushButton* byPosition = nullptr;
    QPushButton* byCustomer = nullptr;
    QPushButton* bySeller = nullptr;
    QTableWidget* grid = nullptr;      // Grid1
    QPushButton* print = nullptr;      // Command12 "Imprimir relatório"
};

} // namespace frontdesk
