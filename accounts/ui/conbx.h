#pragma once
// Settled accounts of one side by a period on one of three dates, or of one customer or
// supplier, with the totals due and paid; the way to a settlement's reversal; and the deletion of
// one kind of accounts over a period of due dates.

#include "accounts/core/settlement.h"
#include "common/ui/fieldset.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableView;

namespace ui {
class PagedModel;
}

namespace accounts {

class CONBX : public QWidget {
    Q_OBJECT
public:
    explicit CONBX(QWidget* parent = nullptr);

    // Re-lists the settled accounts of the side due in the period, in the order of Combo2.
    void BUS();
    void searchByDate();
    void searchByName();
    void apaga();

signals:
    // The settled-account view opened from here was left with "&Volta".
    void settledViewLeft();

private:
    QString operation() const;
    void display(const Listing& listing);
    void clearList();
    void openSettled(const QString& code);

    ui::FieldSet m_f{this};
    QComboBox* m_side = nullptr;   // A26
    QLineEdit* m_from = nullptr;   // a2
    QLineEdit* m_to = nullptr;     // A3
    QComboBox* m_basis = nullptr;  // OPE
    QComboBox* m_name = nullptr;   // D9
    QComboBox* m_order = nullptr;  // Combo2
    QTableView* m_grid = nullptr;
    ui::PagedModel* m_model = nullptr;
    QLineEdit* m_amount = nullptr;  // D11
    QLineEdit* m_paid = nullptr;    // D12
    QComboBox* m_kind = nullptr;    // Combo1
    QLineEdit* m_first = nullptr;   // D1 of the deletion tab
    QLineEdit* m_last = nullptr;    // D2 of the deletion tab
};

} // namespace accounts
