#pragma once
// The open accounts of one side due in a period, with their count and total; the search by
// control number and by document; the way to an account's settlement and to the other searches.

#include "accounts/core/settlement.h"
#include "common/ui/fieldset.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace ui {
class PagedModel;
}

namespace accounts {

class BUSCON : public QWidget {
    Q_OBJECT
public:
    explicit BUSCON(QWidget* parent = nullptr);

    // Re-lists the period in the order chosen in Combo1.
    void BUS();
    void searchPeriod();
    void searchCode();
    void searchDocument();
    // Lists the period and side again, in due-date order, after an account was settled, altered
    // or deleted.
    void refresh();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QString operation() const;
    void fixBounds(const QString& endFallback);
    void display(const Listing& listing, bool striped);
    void openSettlement(const QString& code);
    void openByName(const char* name);

    ui::FieldSet m_f{this};
    QComboBox* m_side = nullptr;   // A26
    QLineEdit* m_from = nullptr;   // a2
    QLineEdit* m_to = nullptr;     // A3
    QComboBox* m_order = nullptr;  // Combo1
    QLineEdit* m_code = nullptr;   // Text1
    QLineEdit* m_document = nullptr;  // Text2
    QTableView* m_grid = nullptr;
    ui::PagedModel* m_model = nullptr;
    QLabel* m_count = nullptr;     // NN
    QLabel* m_total = nullptr;     // D11
    bool m_shown = false;          // the window took the focus once (its opening)
};

// The seven columns of the open lists.
QStringList openCells(const StoredAccount& a);

} // namespace accounts
