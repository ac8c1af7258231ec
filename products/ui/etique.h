#pragma once
// Price labels: products picked with a price and a number of labels go into the label table and
// print on one of four label sheets, or one line of three labels goes to the printer port.

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace products {

class ETIQUE : public QWidget {
    Q_OBJECT
public:
    explicit ETIQUE(QWidget* parent = nullptr);
    // The printer-port line of three labels of the product on the screen.
    void ETI();

private:
    void load();
    void lookUp();
    void addLabels();
    void clearLabels();
    void printSheet(int sheet);
    void storeMargin(QLineEdit* box);
    void showAllPrints();

    QComboBox* m_code = nullptr;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_count = nullptr;
    QLineEdit* m_total = nullptr;
    QLineEdit* m_shop = nullptr;
    QLineEdit* m_margins[3] = {};
    QTableWidget* m_grid = nullptr;
    QList<QPushButton*> m_prints;  // Command2, Command3, Command4, Command5
};

} // namespace products
