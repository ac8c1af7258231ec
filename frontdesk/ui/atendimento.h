#pragma once
// The optical order screen: one customer's prescription, frame, lab and mounting work, payer
// and money; its save posts the deposit to the cash book and the balance to the receivables.

#include "common/ui/document.h"
#include "common/ui/fieldset.h"
#include "frontdesk/core/optical.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace frontdesk {

class OpticalFirstPage;
class OpticalSecondPage;
class OpticalSearchPage;

class Atendimento : public QWidget {
    Q_OBJECT
public:
    explicit Atendimento(QWidget* parent = nullptr);

    // The commands (menu and buttons run these).
    void grava();
    void novo();
    void exclui();
    void imprime();
    void carrega();       // Command9: the order of the number in K3
    void historico();
    void search(OpticalSearch kind);
    void printList();
    void loadFromGrid(int row);

private:
    OpticalSheet sheet() const;
    void showSheet(const OpticalSheet& s);
    void clearFields();
    void fillLists();
    void fillPositions();
    void lookUpPayer();
    void proposeBalance();
    void pickDate(QLineEdit* field);

    QTabWidget* m_tabs = nullptr;
    OpticalFirstPage* m_first = nullptr;
    OpticalSecondPage* m_second = nullptr;
    OpticalSearchPage* m_search = nullptr;
    ui::FieldSet m_fields{this};
    ui::LoadedDocument m_doc{this};   // the order loaded or saved: its number and stored columns
};

// "Histórico de Atendimento": the stored orders of one customer, read-only.
class atehisto : public QDialog {
    Q_OBJECT
public:
    explicit atehisto(QWidget* parent = nullptr, const QString& name = {});

private:
    QLabel* m_name = nullptr;
    QTableWidget* m_grid = nullptr;
};

} // namespace frontdesk
