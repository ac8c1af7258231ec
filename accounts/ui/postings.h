#pragma once
// The posting dialogs that other screens fill and show modally: FINA, and CDFOR/CDNF.

#include "accounts/core/postings.h"

#include "common/ui/fieldset.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace accounts {

// FINA ("Financeiro"): posts one amount, and stays open to post again.
class FINA : public QDialog {
    Q_OBJECT
public:
    explicit FINA(QWidget* parent = nullptr);
    void confirma();  // "&Confirma"

private:
    ui::FieldSet m_f{this};
    QComboBox* m_destination = nullptr;  // D1
    QLineEdit* m_due = nullptr;          // D3
    QLineEdit* m_document = nullptr;     // D4
    QLineEdit* m_amount = nullptr;       // D5
    QComboBox* m_history = nullptr;      // D6
    QComboBox* m_type = nullptr;         // D7
    QComboBox* m_plan = nullptr;         // D8
    QLineEdit* m_name = nullptr;         // D9
    QLineEdit* m_code = nullptr;         // cd (hidden)
    bool m_posting = false;
};

// CDFOR ("Movimentação-Pagamento") and CDNF ("Movimentação-Recebimento"): a total split into
// lines, all posted by one confirmation.
class InstalmentDialog : public QDialog {
    Q_OBJECT
public:
    InstalmentDialog(InstalmentKind kind, QWidget* parent = nullptr);
    void lanca();                // "Lança"
    void removeLine(int row);    // double click on a line
    void confirma();             // "F1 - CONFIRMA"

private:
    void countLeft();  // leaving C4
    void daysLeft();   // leaving C8

    InstalmentKind m_kind;
    ui::FieldSet m_f{this};
    QLineEdit* m_date = nullptr;      // C1
    QLineEdit* m_name = nullptr;      // C2
    QLabel* m_total = nullptr;        // C3
    QLineEdit* m_count = nullptr;     // C4
    QLineEdit* m_value = nullptr;     // C5
    QComboBox* m_destination = nullptr;  // C6
    QLineEdit* m_due = nullptr;       // C7
    QLineEdit* m_days = nullptr;      // C8
    QComboBox* m_plan = nullptr;      // D8
    QLineEdit* m_document = nullptr;  // ND
    QTableWidget* m_grid = nullptr;   // Grid1
    QLineEdit* m_code = nullptr;      // NN (hidden)
    bool m_posting = false;
    bool m_posted = false;
};

} // namespace accounts
