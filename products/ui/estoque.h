#pragma once
// The product registry screen: the record with its price chain, details, photo, supplier
// quotations, composition, code mode and the stock listing.

#include "common/money.h"
#include "products/core/pricechain.h"
#include "products/core/product.h"

#include <QMap>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStringListModel;
class QTabWidget;
namespace ui { class PagedModel; }
class QTableView;
class QTableWidget;

namespace products {

enum class ListFilter;

class ESTOQUE : public QWidget {
    Q_OBJECT
public:
    explicit ESTOQUE(QWidget* parent = nullptr);

    // Loads the product whose code is in E1.
    void BUSCA();
    // Clears the screen for a new product.
    void limpa();
    void grava();
    void apaga();
    void first();
    void previous();
    void next();
    void last();
    // The photo name of E29, for the viewer.
    QString photoName() const;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QLineEdit* box(const QString& name);
    QLineEdit* amountBox(const QString& name);
    QComboBox* combo(const QString& name, bool typeAhead);
    QString text(const QString& name) const;
    void setText(const QString& name, const QString& value);
    void hint(const QString& name);
    void applyChain(void (*step)(ChainFields&));
    void enteredField(QWidget* w);
    void leftField(QWidget* w);

    void buildFirstTab(QWidget* tab);
    void buildQuotationTab(QWidget* tab);
    void buildCompositionTab(QWidget* tab);
    void buildListingTab(QWidget* tab);

    void fillPickLists();
    void fillProductLists();
    void fillSuppliers();
    void proposeCode();
    void showPhoto();
    void choosePhoto();
    void viewPhoto();
    void openPickEditor(const QString& caption);
    void openReadjustment();

    void codeLeft();
    void descriptionLeft();
    void findBySupplierCode();
    void findByBarcode();
    void codesInCodeOrder();

    void loadGrids(const QString& code);
    void loadQuotationGrid(const QString& code);
    void postQuotation();
    void removeQuotation(int row);
    void addDetail();
    void addComponent();
    void removeComponent(int row);
    void componentCodeLeft();
    void componentDescriptionLeft();
    void saveCodeMode();
    void runListing(ListFilter filter);

    Product screenProduct() const;

    QMap<QString, QWidget*> m_fields;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_hint = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_company = nullptr;
    QLabel* m_photo = nullptr;
    QCheckBox* m_inTable = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QComboBox* m_detailName = nullptr;
    QTableWidget* m_details = nullptr;
    QTableWidget* m_quotes = nullptr;
    QTableWidget* m_parts = nullptr;
    QLabel* m_partsTotal = nullptr;
    QComboBox* m_codeMode = nullptr;
    QComboBox* m_listGroup = nullptr;
    QTableView* m_listing = nullptr;
    ui::PagedModel* m_listingModel = nullptr;
    QLabel* m_tn1 = nullptr;
    QLabel* m_tn2 = nullptr;
    QLabel* m_tn3 = nullptr;
    QStringListModel* m_codeList = nullptr;
    QStringListModel* m_descriptionList = nullptr;
    QStringListModel* m_partCodeList = nullptr;
    QStringListModel* m_partDescriptionList = nullptr;

    QList<Component> m_components;
    Money m_total;
    QString m_lastLookedUp;    // the code of the last load, so leaving E1 unchanged keeps the grids
    QString m_loadedCode;
    QString m_loadedStock;
    QMap<QString, QString> m_loadedFields;
    QString m_proposedCode;
    bool m_loaded = false;
};

// The photo viewer.
class FrmImg : public QWidget {
    Q_OBJECT
public:
    explicit FrmImg(const QString& photoFile, QWidget* parent = nullptr);
};

} // namespace products
