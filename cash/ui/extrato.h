#pragma once
// The bank statement: the account found by its access text, the movements of a period with their
// taxes and marks, posting, altering and deleting movements, the six totals, the order list and
// the print.

#include "cash/core/banks.h"

#include "common/ui/fieldset.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QLineEdit;
class QTableView;

namespace cash {

class StatementModel;

class EXTRATO : public QWidget {
    Q_OBJECT
public:
    explicit EXTRATO(QWidget* parent = nullptr);

    // Re-lists the grid in the order chosen in Combo1.
    void ORDEM();
    void lanca();
    void altera();
    void apaga();
    void atualizar();
    void imprime();

    // The movement number selected in the grid (NN), empty when none.
    QString selected() const { return m_selected; }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void changeEvent(QEvent* ev) override;

private:
    void setTotal(const QString& name, Money m);

    void enteredAccess();
    void leftAccess();
    // The account of E1: the one found before while E1 is unchanged, else looked up by its text.
    // A text of no account says so, empties E1 and focuses it.
    bool lookUp(bool fillHeader);
    void clearStatement();
    void list(PeriodBasis basis, StatementOrder order);
    void totals(PeriodBasis basis);
    void leftFinalDate();
    void selectRow(int row);
    void toggleMark(int row);
    MovementInput input() const;

    ui::FieldSet m_f{this};
    QComboBox* m_kind = nullptr;    // D2
    QComboBox* m_period = nullptr;  // Combo2
    QComboBox* m_order = nullptr;   // Combo1
    QTableView* m_grid = nullptr;
    StatementModel* m_model = nullptr;

    std::optional<BankAccount> m_account;  // found by the text in m_accessText
    QString m_accessText;
    Money m_limit;                          // LIMI
    StatementTotals m_totals;
    QString m_selected;                     // NN and Text11
    bool m_boxOver = false;                 // deactivated by a message or dialog of its own
    QString m_company;
};

} // namespace cash
