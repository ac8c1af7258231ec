#pragma once
// "Frota": fleet trips with their expense and revenue lines, the search of stored trips and the
// per-vehicle summary of a period.

#include "common/ui/toolkit.h"
#include "fleet/core/trips.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace ui {
class PagedModel;
}

namespace fleet {

class FROTA : public QWidget {
    Q_OBJECT
public:
    explicit FROTA(QWidget* parent = nullptr);

private:
    QWidget* tripPage();
    QWidget* linesPage();
    QWidget* searchPage();
    void fillLists();
    void loadByCode();
    void showTrip(const Trip& t);
    void showLines();
    void showTotals();
    void leaveKmIn();
    void leaveLitres();
    void addLine(bool expense);
    void removeLine(bool expense, int row);
    std::optional<Trip> tripOnScreen();
    void save();
    void novo();
    void remove();
    void search(SearchField field, const QString& typed);
    void openFound(int row);
    void summary();
    QDate dateIn(const QString& name) const;

    ui::FieldSet m_f{this};
    ui::LoadedDocument m_doc{this};
    QString m_proposal;  // the number the screen proposed, not yet taken
    QList<TripLine> m_expenses;
    QList<TripLine> m_revenues;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_km = nullptr;
    QLabel* m_average = nullptr;
    QLabel* m_td = nullptr;
    QLabel* m_tr = nullptr;
    QLabel* m_sd = nullptr;
    QTableWidget* m_expenseGrid = nullptr;
    QTableWidget* m_revenueGrid = nullptr;
    QTableWidget* m_summary = nullptr;
    QTableView* m_found = nullptr;
    ui::PagedModel* m_foundModel = nullptr;
};

} // namespace fleet
