#pragma once
// The service-order closing screen Fechaos: the order consulted by its number, its parts and
// services with the totals, the details, and its save, deletion and prints.

#include "common/ui/toolkit.h"
#include "service/core/closinglines.h"
#include "service/core/ordersearch.h"

#include <QWidget>

class QLabel;
class QModelIndex;
class QTabWidget;
class QTableWidget;
class QTableView;

namespace service {

class Fechaos : public QWidget {
    Q_OBJECT
public:
    explicit Fechaos(QWidget* parent = nullptr);
    // Empties the order (Novo, after a deletion): focus to the number.
    void limpa();
    // The same emptying, the number kept (before a consultation).
    void limpa1();
    // The order as the screen shows it (what the prints receive); nullopt when an amount does not
    // read (said, focus in its box).
    std::optional<ClosingSheet> shownSheet();

private:
    QWidget* orderPage();
    QWidget* servicePage();
    QWidget* detailsPage();
    QWidget* searchPage();
    QWidget* historyPage();
    void fillLists();
    void refillPositions(const QString& file);
    void consult();
    void showSheet(const ClosingSheet& s);
    void showParts();
    void showServices();
    void showTotals(const ClosingTotals& t);
    std::optional<ClosingTotals> readTotals();
    Money rate() const;
    void codeLeft();
    void descriptionLeft();
    void fillPart(const PartProduct& p);
    void clearPartEntry();
    void addPart();
    void removePart(int row);
    void serviceLeft();
    void addService();
    void removeService(int row);
    void recomputeTotal();
    void warrantyLeft();
    void listProducts(bool maintenanceOnly);
    void save();
    void remove();
    void reports();
    // The search and history tabs (fechaos_search.cpp).
    OrderSearch searchOf(OrderSearchKind kind) const;
    void showSearch(const OrderSearch& s);
    void searchBy(OrderSearchKind kind);
    void pickSearched(const QModelIndex& index);
    void fillSearchCustomers();
    void showHistory();
    void storeHistory();
    void eraseHistory();
    void exportToSite();

    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    QTabWidget* m_tabs = nullptr;
    QLabel* m_company = nullptr;      // NOME
    QLabel* m_rate = nullptr;         // DR
    QTableWidget* m_partsGrid = nullptr;     // Grid1
    QTableWidget* m_servicesGrid = nullptr;  // Grid2
    QTableView* m_search = nullptr;          // DBGrid1
    QLabel* m_searchCount = nullptr;         // NNR
    std::optional<OrderSearch> m_lastSearch;  // what the list shows, read again when the tab comes forward
    QList<PartLine> m_parts;
    QList<ServiceLine> m_services;
    QString m_consulted;       // the number last consulted ("" when none)
    bool m_found = false;      // that number has an OS row
    std::optional<db::Snapshot> m_loaded;  // the order as consulted or last saved here
    // The machine history as shown: its serial ("" when none was read) and the stored text.
    QString m_historySerial;
    QString m_historyLoaded;
};

} // namespace service
