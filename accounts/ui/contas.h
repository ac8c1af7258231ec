#pragma once
// The accounts entry screen and its customer picker.

#include "common/money.h"
#include "common/ui/fieldset.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
namespace ui { class PagedModel; }
class QTableWidget;

namespace accounts {

class Contas : public QWidget {
    Q_OBJECT
public:
    explicit Contas(QWidget* parent = nullptr);

    void grava();        // "Grava"
    void limpa();        // clears the entry, keeping the operation, bank account, box and list
    void relanca();      // "Relança"
    void mostrarHoje();  // ">Mostrar contas com vencimento hoje"
    void pesquisa();     // "Pesquisa"
    void relatorios();   // "Relatórios"
    void pickCustomer(); // the search button beside D9

private:
    void fillLists();
    void editPickList(QComboBox* target, const QString& caption, const QString& file);
    void addDueLine(const QStringList& cells, const Money& value);
    void showTotal();
    void command(void (Contas::*f)());

    ui::FieldSet m_f{this};
    QComboBox* m_operation = nullptr;  // D1
    QLineEdit* m_issued = nullptr;     // D2
    QLineEdit* m_due = nullptr;        // D3
    QLineEdit* m_document = nullptr;   // D4
    QLineEdit* m_amount = nullptr;     // D5
    QComboBox* m_history = nullptr;    // D6
    QComboBox* m_type = nullptr;       // D7
    QComboBox* m_plan = nullptr;       // D8
    QComboBox* m_name = nullptr;       // D9
    QLineEdit* m_phone = nullptr;      // D10
    QComboBox* m_bank = nullptr;       // Combo1
    QCheckBox* m_settle = nullptr;     // CN
    QLineEdit* m_code = nullptr;       // NN (hidden)
    QLineEdit* m_group = nullptr;      // Text1 (hidden)
    QLineEdit* m_bankCode = nullptr;   // SENHA (hidden): the bank account's code
    QLabel* m_nome = nullptr;          // NOME (never filled)
    QTableWidget* m_grid = nullptr;    // Grid1
    QLabel* m_total = nullptr;         // D11
    Money m_sum;
};

// PSCONTA: finds a customer by part of the name and puts it into the D9 and D10 of the screen
// that opened it.
class PSCONTA : public QDialog {
    Q_OBJECT
public:
    explicit PSCONTA(QWidget* parent = nullptr);
    void search();                        // leaving NOME
    void choose(const QString& name);     // a name of the list chosen

signals:
    void picked(const QString& name, const QString& phone);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QLineEdit* m_text = nullptr;    // NOME
    QListView* m_list = nullptr;  // RESU
    ui::PagedModel* m_rows = nullptr;
    QLineEdit* m_chosen = nullptr;  // Text1 (hidden)
};

} // namespace accounts
