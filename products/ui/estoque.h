#pragma once
// The product registry screen: a command bar, four tabs (the record with its price chain,
// details and photo; supplier quotations; composition and code mode; the stock listing), the
// hint line and the product count. The screen runs the record's commands; each tab is a widget
// of its own (products/ui/estoque_tabs.h).

#include "products/core/pricechain.h"
#include "products/core/product.h"
#include "products/ui/estoque_fields.h"

#include "common/ui/commands.h"
#include "common/ui/document.h"

#include <QMap>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTabWidget;

namespace products {

class CompositionTab;
class ListingTab;
class ProductTab;
class QuotationTab;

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
    QString text(const QString& name) const { return m_fields.text(name); }
    void setText(const QString& name, const QString& value) { m_fields.setText(name, value); }
    void hint(const QString& name);
    void focusField(const QString& name);
    void applyChain(void (*step)(ChainFields&));
    void enteredField(QWidget* w, bool reentry);
    void leftField(QWidget* w);
    // Shows a failure to read and says whether there was one.
    bool readFailed(const QString& error);
    // Puts a found code into E1 (a failed look-up leaves it) and loads it.
    void loadFound(const QString& found, const QString& error);

    void fillPickLists();
    void fillProductLists();
    void fillSuppliers();
    void proposeCode();
    void showPhoto();
    void choosePhoto();
    void viewPhoto();
    void openPickEditor(const QString& caption);
    void openReadjustment();
    // The products of produ.Mdb whose codes are not registered yet.
    void importDatabase();
    // Relatórios: the report screen with the group and brand chosen here.
    void openReports();

    void codeLeft();
    void descriptionLeft();
    void findBySupplierCode();
    void findByBarcode();
    void codesInCodeOrder();
    void keepLoaded(const Product& p);

    Product screenProduct() const;

    FieldSet m_fields{this};
    QTabWidget* m_tabs = nullptr;
    ProductTab* m_productTab = nullptr;
    QuotationTab* m_quotationTab = nullptr;
    CompositionTab* m_compositionTab = nullptr;
    ListingTab* m_listingTab = nullptr;
    QLineEdit* m_hint = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_company = nullptr;

    QString m_lastLookedUp;    // the code of the last load, so leaving E1 unchanged keeps the grids
    // The product on screen as stored when loaded or saved: Apaga and the save's check act on it.
    ui::LoadedDocument m_doc{this};
    QString m_loadedStock;
    ui::Commands* m_commands = nullptr;
    QString m_proposedCode;
};

// The photo viewer: the picture scaled, whole, to the window, which opens no larger than the
// screen leaves room for.
class FrmImg : public QWidget {
    Q_OBJECT
public:
    explicit FrmImg(const QString& photoFile, QWidget* parent = nullptr);
};

} // namespace products
