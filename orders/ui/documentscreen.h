#pragma once
// The order screen Pedido and the budget screen ORCA: twins built by one base from the
// differences of a DocumentKind (the copy they number in, the commands, the customer block's
// code box, the seller rules).

#include "orders/core/conversions.h"
#include "orders/core/customerblock.h"
#include "orders/core/documents.h"
#include "orders/core/items.h"
#include "orders/core/reversal.h"
#include "orders/core/save.h"
#include "common/ui/toolkit.h"

#include <QWidget>
#include <functional>
#include <optional>

class QTabWidget;
class QTableWidget;
class QLabel;
class QGridLayout;

namespace orders {

struct DocumentKind {
    Copy copy;
    BlockScreen block;
    QString caption;
    QString clearWord;        // "Limpa" / "Novo"
    QString searchScreen;     // BusPedi / busorca
    QString printScreen;      // IMPEPED / IMPEOR
    bool searchNeedsPermission;
    bool sellerIsUser;        // the logged user as seller on clearing too, and the seller's commission looked up
};
const DocumentKind& orderKind();
const DocumentKind& budgetKind();

class DocumentScreen : public QWidget {
    Q_OBJECT
public:
    explicit DocumentScreen(const DocumentKind& kind, QWidget* parent = nullptr);
    // Clear for a new document (Limpa / Novo).
    void limpa();
    // Clear before a document is loaded: the number stays, none is taken, the focus stays.
    void limpa1();
    // A search hands a document number back: it goes into NP, which takes the focus (a budget's
    // moves on by one Tab); "< Busca" loads it.
    void takeNumber(const QString& number);
    // A budget, kit budget or consignment copied onto the order screen (orders/ui/conversions.cpp).
    void showConverted(const ConvertedDocument& doc);

private:
    // NP with its "< Busca": on the customer tab of the order screen, in the budget's top strip.
    std::pair<QWidget*, QWidget*> numberField(QWidget* parent);
    QWidget* customerPage();
    QWidget* itemsPage();
    QWidget* extraPage();
    QWidget* receiptsPage();
    void clearDocument(bool forLoad = false);
    void readNumbering();
    void refillPositions(const QStringList& positions);
    void fill(const CustomerBlock& b);
    void lookUp(BlockKey key, const QString& field);
    void nameLeft();
    void creditCheckOf(const QString& name);
    void sellerLeft();
    void typeLeft();
    void modeLeft();
    void addCustomer();
    void search();
    void print();

    // Items and totals.
    void showLines();
    Totals totalsOnScreen() const;
    void showTotals(const Totals& t);
    void codeLeft();
    void descriptionLeft();
    void showLookUp(const ItemLookUp& r);
    void launch();
    void takeBack(int row);
    void productNotes();
    void zeroItems();
    // Receipts plan and the hand-offs.
    void receiptsShown();
    void addReceipt();
    void addInstalments();
    void takeBackReceipt(int row);
    bool editReceiptCell(int key, const QString& text);
    void showReceipts();
    void tradeBill();
    void entr();
    bool documentSaved() const;
    // Saving and loading.
    DocumentSheet sheet() const;
    void save();
    void load();
    // After the save (documentcommands.cpp): reversal, deletion, position change, the purchase
    // history and the tag registry.
    void addAfterSaveCommands();
    QWidget* positionButtons(QWidget* page, QWidget* editor);
    void addHistory(QWidget* page, QGridLayout* form, int row, int rowSpan);
    QString actingNumber(const QString& notFound);
    // Runs a command on the stored document through ui::actChecked; the result when it acted
    // (done or not found, already said), nullopt when it said a change, deletion or failure.
    std::optional<ActResult> actOnStored(const std::function<ActResult(const db::Snapshot* held)>& act);
    void reverse();
    void remove();
    void changeStoredPosition();
    void fillHistory();
    void takeFromHistory(int row);
    void printHistory();
    void openTags();

    const DocumentKind& m_kind;
    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    QTabWidget* m_tabs = nullptr;
    QLabel* m_rate = nullptr;
    QTableWidget* m_items = nullptr;
    QTableWidget* m_receiptsGrid = nullptr;
    DocumentBody m_body;
    bool m_fresh = true;             // neither loaded nor saved since the last clearing
    QString m_lookedUpDescription;   // what the code look-up put into P3
    QString m_storedNumber;          // the document loaded or saved here (a reversed one included)
    // What was loaded or saved here, as stored then; empty after the screen's own reversal (the
    // number stays in m_storedNumber) and for a number read as free.
    ui::LoadedDocument m_doc{this};
    // The order as this screen held it when it reversed it, until it is saved again corrected.
    std::optional<db::Snapshot> m_reversed;
    QTableWidget* m_history = nullptr;
};

class Pedido : public DocumentScreen {
    Q_OBJECT
public:
    explicit Pedido(QWidget* parent = nullptr) : DocumentScreen(orderKind(), parent) {}
};

class ORCA : public DocumentScreen {
    Q_OBJECT
public:
    explicit ORCA(QWidget* parent = nullptr) : DocumentScreen(budgetKind(), parent) {}
};

} // namespace orders
