#pragma once
// Query grid of customers by kind (type/region, seller, class, profession, all) or return date.

#include <QDialog>
#include <QVariantMap>

class QComboBox;
class QLineEdit;
class QTableView;
namespace ui { class PagedModel; }

namespace registries {

class BUSCADA : public QDialog {
    Q_OBJECT
public:
    explicit BUSCADA(QWidget* parent = nullptr);

    void kindEntered();
    void kindLeft();
    void valueLeft();
    void queryByDate();
    // Loads the customer of a grid row and closes.
    void chooseRow(int row);

signals:
    void customerChosen(const QVariantMap& row);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void clearGrid();
    void fill(const QString& kind, const QString& value, bool byDate);

    QComboBox* m_kind;
    QComboBox* m_value;
    QLineEdit* m_date;
    QLineEdit* m_total;
    QLineEdit* m_ws;
    QTableView* m_grid;
    ui::PagedModel* m_rows;
};

} // namespace registries
