#pragma once
// The stock movement screen: the document ("Movimentação"), the document list with label printing
// ("Pesquisa") and the line history with its deletion and label search ("Histórico por
// fornecedor"). Order and budget screens create it by name, fill a2, A9, TTLL and Grid1 and show
// it modal.

#include "common/money.h"

#include "products/core/movement.h"
#include "products/core/product.h"

#include "common/ui/fieldset.h"

#include <QMap>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace ui {
class Commands;
class PagedModel;
}

namespace products {

class DocumentListModel;

class ENTRADA : public QWidget {
    Q_OBJECT
public:
    explicit ENTRADA(QWidget* parent = nullptr);

    // Clears the document (the "Limpa" command without changing tab).
    void limpa();
    void grava();
    void apaga();
    void zera();
    void lanca();
    void totalizar();
    // Loads the stored document of a2 and A3 (leaving a2, Command17); false when none was
    // loaded, *failed when the read failed (said).
    bool carrega(bool* failed = nullptr);

private:
    void focus(QWidget* w);
    // "Valor inválido: <caption>." with the focus in the box (on the document tab).
    void refuseValue(QWidget* box);

    void buildDocumentTab(QWidget* tab);
    void buildSearchTab(QWidget* tab);
    void buildHistoryTab(QWidget* tab);

    void refreshLabelNumber();
    void codeLeft();
    void descriptionLeft();
    void removeLine(int row);
    void editMovementCodes();
    void listDocuments();
    void openDocument(int row);
    void printLabels();
    void listLines(LineFilter filter);
    void deleteHistoryLine(int row);
    void findLabel();
    void showMovement(const Movement& m);
    // Whether the product look-up failed (said) and the product found.
    std::optional<Product> lookUpProduct(const QString& code, bool* failed);
    // Relatórios: the report screen with the document as shown here.
    void openReports();

    ui::FieldSet m_f{this};
    // The declared fields, each by its own name.
    QComboBox* m_type = nullptr;          // A1
    QLineEdit* m_date = nullptr;          // A4
    QComboBox* m_number = nullptr;        // A3
    QComboBox* m_supplier = nullptr;      // a2
    QComboBox* m_movementCode = nullptr;  // A15
    QLineEdit* m_street = nullptr;        // A11
    QLineEdit* m_city = nullptr;          // A13
    QLineEdit* m_state = nullptr;         // A14
    QLineEdit* m_quantity = nullptr;      // A5
    QComboBox* m_code = nullptr;          // A6
    QComboBox* m_description = nullptr;   // A7
    QLineEdit* m_cost = nullptr;          // A8
    QComboBox* m_labels = nullptr;        // ETI
    QLineEdit* m_stock = nullptr;         // E30
    QLineEdit* m_freight = nullptr;       // V1
    QLineEdit* m_ipi = nullptr;           // V2
    QLineEdit* m_icms = nullptr;          // V3
    QLineEdit* m_total = nullptr;         // TTLL
    QComboBox* m_searchCode = nullptr;    // Combo2
    QComboBox* m_historyProduct = nullptr;  // Combo1
    QLineEdit* m_labelSearch = nullptr;   // Text1
    ui::Commands* m_commands = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableWidget* m_lines = nullptr;
    QLabel* m_count = nullptr;          // NR2
    QLabel* m_products = nullptr;       // A9
    QLabel* m_nextLabel = nullptr;      // the next label number, beside the search box
    QTableView* m_documents = nullptr;  // Grid10
    DocumentListModel* m_documentModel = nullptr;
    QTableView* m_history = nullptr;    // Grid2
    ui::PagedModel* m_historyModel = nullptr;
    QLabel* m_nr = nullptr;
    QLabel* m_nr5 = nullptr;
    QLabel* m_tt = nullptr;
    QString m_registryCost;             // C2: the cost of the product last looked up
    // The stored document on screen (loaded or just saved): Apaga and the label print act on it.
    std::optional<Movement> m_loadedDoc;
    bool m_pointerReset = false;
};

} // namespace products
