#pragma once
// The counter sale screen: header, item entry with its lines, and the closing page. The save,
// prints, fiscal export, reversal and navigation build on the parts and the context below.

#include "frontdesk/core/sale.h"
#include "frontdesk/core/saleprints.h"
#include "frontdesk/core/salesave.h"

#include <QPointer>
#include <QWidget>

class QBoxLayout;
class QTabWidget;
class QTimer;

namespace frontdesk {

class SaleHeader;
class ItemEntry;
class ItemGrid;
class ClosingValues;
class VENDAPES;

// Values the screen keeps between its steps, unseen.
struct SaleContext {
    QString toCash;          // DD: k8 of the payment form chosen
    QString costCentre;      // DD1: k6
    QString toReceivables;   // DD2: k7
    QString firstToCash;     // CK8: k8 of the first payment form
    QString customerCode;    // cdcli: the code of the customer named in R1
    QString salesLowerStock; // X2X
    QString stockRule;       // XX3
    QString companyName, companyPhone, companyAddress, companyCity;  // P1 ... P4
    QString photo;           // XX
    QString icms = QStringLiteral("0");   // XX1
    QString taxSituation;                 // XX2
    bool refuseWithoutStock() const { return stockRule == QStringLiteral("NÃO"); }
};

class VENDAS : public QWidget {
    Q_OBJECT
public:
    explicit VENDAS(QWidget* parent = nullptr);
    ~VENDAS() override;

    SaleHeader* header() const { return m_header; }
    ItemEntry* entry() const { return m_entry; }
    ItemGrid* items() const { return m_items; }
    ClosingValues* closing() const { return m_closing; }
    QTabWidget* pages() const { return m_pages; }
    QBoxLayout* commandBar() const { return m_bar; }
    SaleContext& context() { return m_ctx; }

    void newSale();                              // "Novo" (F3)
    void lookUpProduct();                        // leaving C1
    void addLine();                              // leaving C2
    void chooseProduct(const QString& code);     // the product search's choice
    void lookUpCustomer();                       // leaving R1
    void loadCustomers();                        // "< Carrega"
    void choosePaymentForm();                    // leaving K1
    void recompute();                            // K5, K8, K9 from the lines and closing boxes
    void buildInstalments();                     // "< Carrega >"
    void editPaidIn();                           // the button beside K7
    void removeItem(int row);                    // double click on a line
    void openProductSearch();                    // F2
    void showClosing();                          // F5

    // The stored sale: save, load by number, moves between numbers, quick close, reversal.
    SaleSheet sheet() const;                     // the sale as the screen holds it
    bool save();                                 // F1; true when stored
    bool busca();                                // BUSCA: loads the sale whose number is in NN
    bool loadNumber(const QString& number);      // loads a stored sale; false (nothing changed) when none
    void firstSale();
    void previousSale();
    void nextSale();
    void lastSale();
    void searchNumber();                         // "Busca venda"
    void quickClose();                           // F8
    void reverse();                              // F6

    // The sale as its prints and the fiscal export take it: what the screen shows.
    SalePrint salePrint() const;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void priceFirst();              // F12, "D" in the quantity
    void exportCoupon();            // F10
    void openPrints();              // F4
    void openMovement();            // F7

private:
    void open();
    void wire();
    void editInstalmentCell(int key, const QString& text);
    void loadPaidIn();
    void buildNavigator();
    void showSheet(const SaleSheet& s);
    bool storeSheet(const SaleSheet& s);

    SaleHeader* m_header = nullptr;
    ItemEntry* m_entry = nullptr;
    ItemGrid* m_items = nullptr;
    ClosingValues* m_closing = nullptr;
    QTabWidget* m_pages = nullptr;
    QBoxLayout* m_bar = nullptr;
    QTimer* m_clock = nullptr;
    QPointer<VENDAPES> m_search;
    SaleContext m_ctx;
    std::optional<Money> m_instalmentsBalance;   // the balance Grid3 was built for
};

} // namespace frontdesk
