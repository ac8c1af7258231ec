#pragma once
// fluxo ("Fluxo de Caixa"): the shop's money day by day over a period; HISTODA ("Dados do
// fluxo"): the figures behind its opening.

#include <QDialog>
#include "common/ui/fieldset.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QTableView;

namespace ui {
class PagedModel;
}

namespace accounts {

class fluxo : public QWidget {
    Q_OBJECT
public:
    explicit fluxo(QWidget* parent = nullptr);

    void busca();        // "< Busca"
    void verDados();     // "VER DADOS"
    void explica();      // "Você sabe o que é fluxo de caixa? Clique aqui"

private:
    void pickDate(QLineEdit* field);
    void zero();

    ui::FieldSet m_f{this};
    QLineEdit* m_from = nullptr;   // A2
    QLineEdit* m_to = nullptr;     // A3
    QLineEdit* m_day = nullptr;    // xd (working field)
    QTableView* m_grid = nullptr;  // Grid1
    ui::PagedModel* m_model = nullptr;
    QLabel* m_bank = nullptr;      // BB
    QLabel* m_cash = nullptr;      // CC
    QLabel* m_payables = nullptr;  // PP
    QLabel* m_receivables = nullptr;  // RR
    QLabel* m_in = nullptr;        // T1
    QLabel* m_out = nullptr;       // T2
    QLabel* m_closing = nullptr;   // T3
};

class HISTODA : public QDialog {
    Q_OBJECT
public:
    HISTODA(const QString& from, const QString& to, QWidget* parent = nullptr);
};

} // namespace accounts
