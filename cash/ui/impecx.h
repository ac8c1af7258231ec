#pragma once
// Impecx ("Caixa - Relatórios"): the cash book's period reports.

#include "common/ui/fieldset.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;

namespace cash {

class CAIXA;

class Impecx : public QWidget {
    Q_OBJECT
public:
    explicit Impecx(QWidget* parent = nullptr);

    void imprime();  // "&Imprime"

private:
    // The screen becoming the active window from another window of the program.
    void activated();
    void computeBalance();

    ui::FieldSet m_f{this};
    QPointer<CAIXA> m_cashBook;          // the cash book that opened the screen, if any
    QLineEdit* m_from = nullptr;         // A2
    QLineEdit* m_to = nullptr;           // A3
    QComboBox* m_option = nullptr;       // Combo1
    QLineEdit* m_lowerBound = nullptr;   // TT
    QLineEdit* m_balance = nullptr;      // A9
};

} // namespace cash
