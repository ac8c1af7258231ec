#pragma once
// Import of products from the sheet "tabela" of dados.xls in the data folder, the automatic codes
// that follow it, and the deletion of every product (for a user holding "Cadastro de produtos").

#include "common/ui/fieldset.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace products {

class importa : public QWidget {
    Q_OBJECT
public:
    explicit importa(QWidget* parent = nullptr);
    void importRows();
    void automaticCodes();
    void deleteAll();

private:
    void showSheet();

    QTableWidget* m_grid;
    QLabel* m_state;
    ui::FieldSet m_f{this};
    QComboBox* m_supplier;
    QLabel* m_count;
    QPushButton* m_codes;
};

} // namespace products
