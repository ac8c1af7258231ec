#pragma once
// kitpe: the search of the supplier price base; Enter on an item hands a budget line to the
// computer-assembly budget that opened it.

#include "common/ui/toolkit.h"
#include "orders/core/pricebase.h"

#include <QWidget>

class QTableView;

namespace ui {
class PagedModel;
}

namespace orders {

inline const QString kPriceBaseSearchScreen = QStringLiteral("kitpe");

class kitpe : public QWidget {
    Q_OBJECT
public:
    explicit kitpe(QWidget* parent = nullptr);
    // The budget's percentage margin XX, which prices the line handed over.
    void setMargin(double percent) { m_margin = percent; }

signals:
    // Enter on an item: the line for the budget's grid (the search then closes).
    void lineChosen(const orders::PriceBaseLine& line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows(const QString& contains);
    void choose();
    ui::FieldSet m_f{this};
    ui::PagedModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    double m_margin = 0;
};

} // namespace orders
