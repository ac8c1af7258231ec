#pragma once
// The counter sale's product search: filters by name prefix, brand and group; the chosen code
// goes back to the sale.

#include "products/core/counter.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>

class QComboBox;
class QTableView;

namespace frontdesk {

// Rows of a filter, read a page at a time as the grid scrolls.
class ProductBrowseModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    static constexpr int kPage = 200;

    void setFilter(products::BrowseFilter filter, const QString& text);
    QString code(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QString error;

private:
    products::BrowseFilter m_filter = products::BrowseFilter::TableOrder;
    QString m_text;
    QList<products::BrowseRow> m_rows;
    bool m_more = false;
};

class VENDAPES : public QWidget {
    Q_OBJECT
public:
    using Choose = std::function<void(const QString& code)>;
    VENDAPES(QWidget* parent, Choose choose);

    ProductBrowseModel* model() const { return m_model; }
    void filterByName();      // leaving Combo1
    void filterByBrand();     // the button beside E7
    void filterByGroup();     // the button beside E26
    void showAll();           // "Ver todos"
    void chooseCurrent();     // double click or Enter in the grid

signals:
    void cancelled();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

private:
    void apply(products::BrowseFilter filter, const QString& text);

    Choose m_choose;
    ProductBrowseModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QComboBox* m_name = nullptr;    // Combo1
    QComboBox* m_brand = nullptr;   // E7
    QComboBox* m_group = nullptr;   // E26
};

} // namespace frontdesk
