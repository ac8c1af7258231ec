#pragma once
// The payment forms registry ("Cadastro -> Formas de recebimentos").

#include "common/ui/commands.h"
#include "common/ui/fieldset.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace frontdesk {

class VENDAPG : public QWidget {
    Q_OBJECT
public:
    explicit VENDAPG(QWidget* parent = nullptr);

    void save();        // "Grava"
    void clearForm();   // "Novo"
    void remove();      // "Apaga"
    void lookUp();      // leaving K1, or the button beside it
    void chooseRow(int row);

private:
    void reloadLists();

    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    QComboBox* m_name = nullptr;         // K1
    QLineEdit* m_surcharge = nullptr;    // K2
    QLineEdit* m_operatorCut = nullptr;  // K3
    QLineEdit* m_instalments = nullptr;  // K4
    QLineEdit* m_days = nullptr;         // K5
    QComboBox* m_costCentre = nullptr;   // K6
    QComboBox* m_toReceivables = nullptr;// K7
    QComboBox* m_toCash = nullptr;       // K8
    QTabWidget* m_tabs = nullptr;
    QTableWidget* m_grid = nullptr;      // Grid1
};

} // namespace frontdesk
