#pragma once
// "Cadastro -> Veículos": the vehicles, keyed by plate, with their list and printed list.

#include "common/ui/toolkit.h"

#include <QWidget>

class QComboBox;
class QTableWidget;

namespace fleet {

class veiculo : public QWidget {
    Q_OBJECT
public:
    explicit veiculo(QWidget* parent = nullptr);

private:
    void fill();
    void lookUp();
    void save();
    void novo();
    void remove();
    void print();

    ui::FieldSet m_f{this};
    QComboBox* m_plate = nullptr;
    QTableWidget* m_grid = nullptr;
};

} // namespace fleet
