#pragma once
// Prod ("Busca - Vendas por Período"): cost, sale and result per product sold in a period, with
// the ranking of the products by quantity, and its print.

#include "common/ui/commands.h"
#include "common/ui/fieldset.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace ui {
class PagedModel;
}

namespace frontdesk {

class Prod : public QDialog {
    Q_OBJECT
public:
    explicit Prod(QWidget* parent = nullptr);

    void search();  // "<<  BUSCA"
    void print();   // "&Imprime"

private:
    void period(QDate* from, QDate* to);

    ui::FieldSet m_f;  // A2, A3: the period
    ui::Commands m_cmd;
    ui::PagedModel *m_products = nullptr, *m_ranking = nullptr;  // Grid1, Grid3
    QLabel *m_cost = nullptr, *m_sale = nullptr, *m_result = nullptr;  // t1, T2, T3
};

} // namespace frontdesk
