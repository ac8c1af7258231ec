#pragma once
// VENDAtodas ("Movimento de vendas"): the counter sales of a period by seller with commission, by
// payment form, line by line with cost and result, sale by sale and as a ranking, with its five
// prints.

#include "common/ui/commands.h"
#include "common/ui/fieldset.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace ui {
class PagedModel;
}

namespace frontdesk {

class VENDAtodas : public QWidget {
    Q_OBJECT
public:
    explicit VENDAtodas(QWidget* parent = nullptr);

    void search();             // the button beside the period
    void loadSellers();        // "< Carrega" beside the seller
    void loadCustomers();      // "< Carrega" beside the customer
    void sellerLines();        // "< Ver >" beside the seller
    void customerLines();      // "< Ver >" beside the customer
    void printPeriodReport();  // C50, on the screen
    void printPeriodListing(); // relatoriovendas, on the printer
    void printItems(bool onScreen);  // R22V
    void printProductsSold();  // R22VV, on the screen
    void printFormSummary();   // the payment-form summary, on the printer

private:
    void resetTotals();
    void showLines(bool bySeller);
    void printPeriod(const QString& layout, bool onScreen);
    QDate from();
    QDate to();

    ui::FieldSet m_f;  // A1, A2: the period; Combo1: the seller; R1: the customer
    ui::Commands m_cmd;
    ui::PagedModel *m_sellers = nullptr, *m_forms = nullptr, *m_lines = nullptr, *m_sales = nullptr,
                   *m_ranking = nullptr;  // Grid1, Grid2, Grid3, Grid4, Grid12
    QLabel *m_t1 = nullptr, *m_t2 = nullptr, *m_t3 = nullptr, *m_k1 = nullptr, *m_k2 = nullptr, *m_k3 = nullptr;
};

} // namespace frontdesk
