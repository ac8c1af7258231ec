#pragma once
// demo ("Resultados"): the accounts paid and received that fell due in a period, the bank and
// cash balances and the result, printed as TMPRE.

#include "common/ui/fieldset.h"
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QTableView;

namespace ui {
class PagedModel;
}

namespace accounts {

class demo : public QWidget {
    Q_OBJECT
public:
    explicit demo(QWidget* parent = nullptr);

    void busca();      // "< BUSCA"
    void relatorio();  // "> RELATÓRIO"

private:
    void fixDates();
    QTableView* grid(const char* name, ui::PagedModel* model);

    ui::FieldSet m_f{this};
    QLineEdit* m_from = nullptr;        // A2
    QLineEdit* m_to = nullptr;          // A3
    ui::PagedModel* m_paid = nullptr;       // Grid1
    ui::PagedModel* m_received = nullptr;   // Grid2
    QLabel* m_totalPaid = nullptr;      // T1
    QLabel* m_totalReceived = nullptr;  // T2
    QLabel* m_bank = nullptr;           // BB
    QLabel* m_cash = nullptr;           // CC
    QLabel* m_result = nullptr;         // T3
    // The message of a grid page that could not be read (the grids read as they show).
    std::shared_ptr<QString> m_failure = std::make_shared<QString>();
};

} // namespace accounts
