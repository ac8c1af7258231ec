#pragma once
// The tooling workshop's quotes, service orders and purchase orders: the addressee with terms,
// the product lines, the internal follow-up of operations, the document list by type, position
// and addressee, the prints (VENIMPE) and the posting through the finance dialog.

#include "common/ui/commands.h"
#include "common/ui/fieldset.h"
#include "frontdesk/core/tooling.h"

#include <QDialog>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace ui {
class PagedModel;
}

namespace frontdesk {

class OSFE : public QWidget {
    Q_OBJECT
public:
    explicit OSFE(QWidget* parent = nullptr);

    // The commands (menu and buttons run these).
    void confirma();
    void limpa();        // "&Novo"
    void exclui();
    void impressoes();
    void financeiro();
    void lancaOperacao();  // "LANÇA" beside the operation line
    void lancaProduto();   // "LANÇA" beside the product line
    void removeProduct(int row);
    void verTodos();
    void editPositions();
    void loadFromList(int row);

    // The document as the screen shows it (what the save and the prints take).
    ToolingDocument document() const;
    // The number the document on the screen was loaded or saved under (empty for a new one).
    QString ownNumber() const { return m_own; }

private:
    void carrega();   // leaving A1
    void typeLeft();  // leaving A2
    void addresseeLeft();
    void productCodeLeft();
    void filterProducts(const QString& prefix);
    void list(const ToolingListFilter& f);
    void fillLists();
    void loadPositions(QComboBox* combo);
    void customersInto(QComboBox* combo);
    void showOperations(const QList<ToolingOperation>& ops);
    void showProducts(const QList<ToolingProductLine>& lines, const Money& total);
    void focus(const QString& name);

    ui::FieldSet m_fields{this};
    QTabWidget* m_tabs = nullptr;
    QWidget* m_listPage = nullptr;
    QWidget* m_first = nullptr;
    QWidget* m_second = nullptr;
    QTableView* m_list = nullptr;        // Grid1
    ui::PagedModel* m_listModel = nullptr;
    QTableWidget* m_products = nullptr;  // Grid2
    QTableWidget* m_operations = nullptr;  // Grid3
    QTableView* m_browser = nullptr;     // DBGrid1
    ui::PagedModel* m_browserModel = nullptr;
    QList<ToolingProductLine> m_productLines;
    QList<ToolingOperation> m_operationLines;
    QString m_own;
    std::optional<db::Snapshot> m_loaded;   // the document of m_own as loaded or saved
};

// "Impressões": the quote, the service order or the delivery receipt of the document on OSFE.
class VENIMPE : public QDialog {
    Q_OBJECT
public:
    using Source = std::function<ToolingDocument()>;
    VENIMPE(QWidget* parent, Source source);
    void imprime();   // "&Imprime"

private:
    Source m_source;
    ui::FieldSet m_f;  // A1: the option; X1..X3: the shop's lines
    ui::Commands m_cmd;
};

} // namespace frontdesk
