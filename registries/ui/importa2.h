#pragma once
// Import of customers from the sheet Plan1 of dados1.xls in the data folder.

#include <QWidget>

class QLabel;
class QTableWidget;

namespace registries {

class importa2 : public QWidget {
    Q_OBJECT
public:
    explicit importa2(QWidget* parent = nullptr);
    void importRows();

private:
    void showSheet();

    QTableWidget* m_grid;
    QLabel* m_code;
    QLabel* m_state;
};

} // namespace registries
