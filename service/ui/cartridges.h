#pragma once
// The cartridge screens: the entry of empty cartridges CARTUEN with its voucher, the ticket
// settings TICKE and the cartridge control cartu with its payment panel.

#include "common/ui/pagedmodel.h"
#include "common/ui/toolkit.h"
#include "service/core/cartridges.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QTableWidget;
class QTabWidget;

namespace service {

inline const QString kCartridgeEntryScreen = QStringLiteral("CARTUEN");
inline const QString kCartridgeControlScreen = QStringLiteral("cartu");
inline const QString kTicketScreen = QStringLiteral("TICKE");

class CARTUEN : public QWidget {
    Q_OBJECT
public:
    explicit CARTUEN(QWidget* parent = nullptr);
    // Asks "Limpar a tela?" and, on Yes, starts a new entry.
    void limpa();

private:
    void add();
    void view();
    void save();
    void voucher();
    void removeRow(int row);
    // Says so when the entry shown is stored already (its lines no longer change).
    bool refusedAsStored();
    void leaveCustomer();
    void leavePhone();
    void leaveCartridge();
    void addRow(const EntryLine& l);
    void showTotals();
    void fillLists();

    ui::FieldSet m_f{this};
    QLabel* m_date = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_number = nullptr;
    QTableWidget* m_grid = nullptr;
    QList<EntryLine> m_lines;  // the grid's rows
    int m_n = 0;
    Money m_t;
};

// The cartridge control: stock table, names and values, the open list, the status control, the
// period lists with their report, and the payment panel on the right.
class cartu : public QWidget {
    Q_OBJECT
public:
    explicit cartu(QWidget* parent = nullptr);

private:
    void fillStatusLists();
    void fillStock();
    void fillIdentifications();
    void search();
    void addNote();
    void removeGridRow(int row);
    void fillOpen(CartridgeList list);
    void fillNumbers();
    void fillPayable();
    void leaveNumber();
    void saveStatus();
    void removeCartridge();
    void editStatuses();
    void loadPeriod(bool byStatus);
    void printReport();
    void leavePayNumber();
    void addPayment();
    void newPayment();
    void clearPayment();  // newPayment without moving the focus (the opening)
    void confirmPayment();
    void afterChange();

    ui::FieldSet m_f{this};
    QTabWidget* m_tabs = nullptr;
    // Grid1 and Grid2 list cartridges of every year: read as they are shown.
    ui::PagedModel* m_stock = nullptr;  // Grid1
    ui::PagedModel* m_open = nullptr;   // Grid2
    QTableWidget* m_period = nullptr;  // Grid3
    QTableWidget* m_pay = nullptr;     // Grid5
    QLabel* m_openCount = nullptr;     // NNR
    QLabel* m_n = nullptr;
    QLabel* m_t = nullptr;
    QLabel* m_payTotal = nullptr;      // TTL
    QLabel* m_cashNumber = nullptr;    // Text1, hidden
    QList<ReceiptLine> m_payRows;
    Money m_payMoney;
};

class TICKE : public QDialog {
    Q_OBJECT
public:
    explicit TICKE(QWidget* parent = nullptr);

private:
    void confirm();
    ui::FieldSet m_f{this};
    ui::StandingRecord m_settings;
};

} // namespace service
