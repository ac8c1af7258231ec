#pragma once
// The account plan editor ("Centro de Custos"): main groups and their sub-accounts.

#include <QWidget>

class QComboBox;
class QTableWidget;

namespace cash {

class PLANO : public QWidget {
    Q_OBJECT
public:
    explicit PLANO(QWidget* parent = nullptr);

    void chooseGroup();      // leaving A1: the group's sub-accounts
    void groupButton();      // add or delete a main group
    void lanca();            // "Lança"
    void removeRow(int row); // double click on a sub-account
    void apagaTudo();        // "&APAGA TUDO"

private:
    void fillGroups();
    void showError(const QString& message);

    QComboBox* m_group = nullptr;       // A1
    QComboBox* m_subAccount = nullptr;  // a2
    QTableWidget* m_grid = nullptr;     // Grid1
};

} // namespace cash
