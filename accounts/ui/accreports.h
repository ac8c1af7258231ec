#pragma once
// The accounts of one name (CONCLIE), the accounts by account plan (BUSPLA, PLA), the report
// menu (Impecon) and its three report screens (IMPECON2 by date, IMPECON3 by account plan,
// IMPECON4 by name).

#include "accounts/core/reports.h"

#include "common/ui/fieldset.h"

#include <QDialog>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTableWidget;

namespace accounts {

class CONCLIE : public QDialog {
    Q_OBJECT
public:
    explicit CONCLIE(QWidget* parent = nullptr);
    void busca();
    void imprime(bool settled);
    void openAccount(int row);
    void pesquisa();

signals:
    // A settlement, alteration or deletion started here: the open search underneath lists again.
    void accountsChanged();

private:
    ui::FieldSet m_f{this};
    QLineEdit* m_from = nullptr;  // a2
    QLineEdit* m_to = nullptr;    // A3
    QComboBox* m_name = nullptr;  // D9
    QTableWidget* m_open = nullptr;     // Grid1
    QTableWidget* m_settled = nullptr;  // Grid2
    QLineEdit* m_totals[4] = {};  // D11, D12, D11X, D12X
};

class BUSPLA : public QDialog {
    Q_OBJECT
public:
    explicit BUSPLA(QWidget* parent = nullptr);
    void search(PlanKey key);
    void imprime();

private:
    ui::FieldSet m_f{this};
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QComboBox* m_kind = nullptr;   // D6
    QComboBox* m_group = nullptr;  // A1
    QComboBox* m_sub = nullptr;    // D8
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_total = nullptr;  // D12
};

class PLA : public QDialog {
    Q_OBJECT
public:
    explicit PLA(QWidget* parent = nullptr);
    void totals();
    void imprime();

private:
    ui::FieldSet m_f{this};
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_group = nullptr;
    QTableWidget* m_grid = nullptr;
    QLabel* m_total = nullptr;  // TL
    QString m_company;          // NOME
};

class Impecon : public QDialog {
    Q_OBJECT
public:
    explicit Impecon(QWidget* parent = nullptr);
    void imprime();

private:
    QList<QRadioButton*> m_options;
};

// The three report screens: by date, by account plan and by name.
class ReportScreen : public QDialog {
    Q_OBJECT
public:
    ReportScreen(ReportBy by, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    void imprime();
    void pesquisa();

private:
    ReportBy m_by;
    ui::FieldSet m_f{this};
    QLabel* m_title = nullptr;    // TT
    QLineEdit* m_from = nullptr;  // a2
    QLineEdit* m_to = nullptr;    // A3
    QComboBox* m_choice = nullptr;  // A1: account plan or name
    QRadioButton* m_orders[3] = {}; // T1, T2, T4 (T3 on the by-plan screen)
};

} // namespace accounts
