#pragma once
// KITABE: the price table of the supplier price base; an item's new value and print flag, and
// the print of the flagged items.

#include "common/ui/toolkit.h"

#include <QWidget>

class QTableView;

namespace ui {
class PagedModel;
}

namespace orders {

inline const QString kPriceTableScreen = QStringLiteral("KITABE");

class KITABE : public QWidget {
    Q_OBJECT
public:
    explicit KITABE(QWidget* parent = nullptr);

private:
    void refresh();
    void pick(int row);
    void store();
    void print();
    ui::FieldSet m_f{this};
    ui::PagedModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
};

} // namespace orders
