#pragma once
// The kit look-up KITBUS ("Kit") of the order screen: a kit's components at current cost, a
// component swapped for another product of its group, and the kit loaded into the order.

#include "common/ui/toolkit.h"
#include "orders/core/kits.h"

#include <QDialog>
#include <functional>

class QLabel;
class QTableWidget;

namespace orders {

class KITBUS : public QDialog {
    Q_OBJECT
public:
    using Load = std::function<void(const KitLookUp&)>;
    // rate: the order's exchange rate as its label shows it; load: what F2 does with the kit.
    KITBUS(QWidget* parent, const QString& rate, Load load);
    void listKit();                 // Enter in A1
    void chooseComponent(int row);  // double click on Grid1
    void substitute(int row);       // double click on Grid2
    void carrega();                 // F2, "F2>   &CARREGA"
    const KitLookUp& lookUp() const { return m_k; }

private:
    void showComponents();

    QString m_rate;
    Load m_load;
    KitLookUp m_k;
    QList<KitComponent> m_group;
    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    QTableWidget* m_components = nullptr;
    QTableWidget* m_products = nullptr;
    QTableWidget* m_names = nullptr;
    QLabel* m_base = nullptr;
    QLabel* m_value = nullptr;
    QLabel* m_groupLabel = nullptr;
};

} // namespace orders
