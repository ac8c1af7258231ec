#pragma once
// The cash book screen and its opening and closing dialogs.

#include "cash/core/entries.h"
#include "common/ui/fieldset.h"

#include <QDialog>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace ui {
class PagedModel;
}

namespace cash {

class CAIXA : public QWidget {
    Q_OBJECT
public:
    explicit CAIXA(QWidget* parent = nullptr);

    // Today's entries and every total again (after the opening or closing of the cash).
    void carrega();

    void grava();            // "Grava"
    void apaga();            // "Apaga"
    void selectRow(int row); // double click on a grid row
    void porData();          // "> POR DATA"
    void verTodos();         // "> VER TODOS"
    void abreCaixa();        // "01- ABRE CAIXA"
    void fechaCaixa();       // "02- FECHA CAIXA"
    void imprimeCaixa();     // "03- IMPRIME CAIXA": the day print

    // What the period reports read of this screen: the sub-account chosen (Combo1), and the
    // focus put back into it.
    QString subAccount() const;
    void focusSubAccount();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void fillLists();
    void resetFields();
    // The day's rows and totals; the general balance too when asked.
    void loadDay(const QDate& day, bool generalBalance);
    void showGeneralBalance();
    void hint(QWidget* field, const QString& text);
    void openByName(const char* name);

    ui::FieldSet m_f{this};
    QLineEdit* m_date = nullptr;        // A1
    QComboBox* m_operation = nullptr;   // A2
    QLineEdit* m_document = nullptr;    // A3
    QComboBox* m_type = nullptr;        // A4
    QLineEdit* m_amount = nullptr;      // A5
    QComboBox* m_history = nullptr;     // A6
    QComboBox* m_plano = nullptr;       // Combo1
    QLabel* m_nome = nullptr;           // NOME
    QLineEdit* m_number = nullptr;      // NN (hidden)
    QLabel* m_hintLine = nullptr;       // BARRA
    QLabel* m_debits = nullptr;         // A7
    QLabel* m_credits = nullptr;        // A8
    QLabel* m_dayBalance = nullptr;     // A9
    QLabel* m_general = nullptr;        // AX
    QTableView* m_grid = nullptr;       // Grid1
    ui::PagedModel* m_model = nullptr;
    std::optional<Entry> m_loaded;  // the entry NN names, as selected or saved
};

// ABRECX ("Abre Caixa") and FECHACX ("Fecha Caixa"): one amount, posted by "01- CONFIRMA".
class CashMovementDialog : public QDialog {
    Q_OBJECT
public:
    enum Kind { Opening, Closing };
    CashMovementDialog(Kind kind, QWidget* parent = nullptr);
    void setAmount(const QString& text);
    void confirm();  // "01- CONFIRMA"

signals:
    void posted();

private:
    Kind m_kind;
    QLineEdit* m_amount = nullptr;  // A1
    QLineEdit* m_number = nullptr;  // the hidden number field
};

} // namespace cash
