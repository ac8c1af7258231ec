#pragma once
// The register of numbered labels of the stock movement, searched by label number.

#include "common/ui/fieldset.h"

#include <QWidget>

class QLineEdit;
class QTableView;

namespace ui { class PagedModel; }

namespace products {

class VERETI : public QWidget {
    Q_OBJECT
public:
    explicit VERETI(QWidget* parent = nullptr);

private:
    void search();
    void padNumbers();

    ui::FieldSet m_f{this};
    QLineEdit* m_number = nullptr;
    QTableView* m_grid = nullptr;
    ui::PagedModel* m_rows = nullptr;
};

} // namespace products
