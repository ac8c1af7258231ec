#pragma once
// The consignment screen, its search and its print dialog.

#include "common/ui/document.h"
#include "common/ui/fieldset.h"
#include "frontdesk/core/consignment.h"

#include <QDialog>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;

namespace frontdesk {

class CONSI : public QWidget {
    Q_OBJECT
public:
    explicit CONSI(QWidget* parent = nullptr);

    // The commands (menu and buttons run these).
    void grava();
    void limpa();
    void apaga();
    void pesquisa();
    void impressao();
    void busca();            // "< Busca": the consignment of the number in NP
    void altera();           // "< Altera": the stored position
    void gravaClausulas();   // "< Grava >"
    void editaPosicoes();    // the button beside A22
    void tela2();
    void ajuda();
    void limpa1();

    ConsignmentSheet sheet() const;
    QStringList clauses() const;

private:
    void showLines();
    void showTotals();
    void lookUpCode();
    void lookUpDescription();
    void addLine();
    void removeLine(int row);
    void fillPositions();
    void clearEntry();
    void hint(QWidget* field, const QString& text);

    ui::FieldSet m_fields{this};
    QTabWidget* m_tabs = nullptr;
    QTableWidget* m_grid = nullptr;
    QComboBox* m_seller = nullptr;    // A1
    QComboBox* m_state = nullptr;     // A13
    QComboBox* m_position = nullptr;  // A22
    QComboBox* m_code = nullptr;      // P2
    QComboBox* m_description = nullptr;  // P3
    QComboBox* m_table = nullptr;     // Combo3
    QLabel* m_rate = nullptr;         // DR
    QPlainTextEdit* m_remarks = nullptr;  // A36
    QLineEdit* m_bar = nullptr;       // BARRA
    QList<ConsignmentLine> m_lines;
    QString m_loaded;   // the number the consignment on the screen was loaded or saved under
    ui::StandingRecord m_clauses;  // CC1 ... CC8
};

// "Pesquisa -> Consignações": the stored consignments of a period; a double click hands the
// number to the consignment screen that opened it.
class pesconsi : public QDialog {
    Q_OBJECT
public:
    explicit pesconsi(QWidget* parent = nullptr);
    void search(ConsignmentSearch kind);
    void choose(int row);

private:
    ui::FieldSet m_fields{this};
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QComboBox* m_seller = nullptr;
    QComboBox* m_position = nullptr;
    QTableWidget* m_grid = nullptr;
    QLabel* m_total = nullptr;
};

// "Impressão": the consignment on the screen through the print table and the layout CONSI.
class IMPEPEDc : public QDialog {
    Q_OBJECT
public:
    explicit IMPEPEDc(QWidget* parent = nullptr);
    // What "&Imprime" prints: the consignment screen as it stands.
    void setSource(std::function<ConsignmentSheet()> sheet, std::function<QStringList()> clauses);
    void imprime();

private:
    ui::FieldSet m_fields{this};
    std::function<ConsignmentSheet()> m_sheet;
    std::function<QStringList()> m_clauses;
    shell::Company m_company;
};

} // namespace frontdesk
