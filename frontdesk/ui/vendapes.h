#pragma once
// The counter sale's product search: filters by name prefix, brand and group; the chosen code
// goes back to the sale.

#include "common/ui/commands.h"
#include "common/ui/fieldset.h"
#include "products/core/counter.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QTableView;
namespace ui {
class PagedModel;
}

namespace frontdesk {

class VENDAPES : public QWidget {
    Q_OBJECT
public:
    using Choose = std::function<void(const QString& code)>;
    VENDAPES(QWidget* parent, Choose choose);

    ui::PagedModel* model() const { return m_model; }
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
    ui::PagedModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    ui::FieldSet m_f;  // Combo1: name prefix; E7: brand; E26: group
    ui::Commands m_cmd;
};

} // namespace frontdesk
