#pragma once
// KITORCA: the computer-assembly budget. A product picked for each composition slot becomes a
// line; the total comes from the current prices plus the margins; an instalment plan is
// simulated; the budget is saved, printed, written off from stock and posted.

#include "common/ui/document.h"
#include "common/ui/fieldset.h"
#include "orders/core/kitbudget.h"

#include <QWidget>
#include <optional>

class QTableWidget;

namespace orders {

inline const QString kKitBudgetScreen = QStringLiteral("KITORCA");

class KITORCA : public QWidget {
public:
    explicit KITORCA(QWidget* parent = nullptr);

    // New budget: the number proposed, the fields as at opening, the observations kept.
    void limpa();
    // Recomputes the cash total from the current prices and the margins.
    void soma();
    // A line from a picker, then the totals ("v": the budget is priced at sale prices from now).
    void addLine(const KitBudgetLine& line, bool salePrices);
    // Read by the pickers.
    // The rate as DR shows it; nullopt (said) when it cannot be read.
    std::optional<double> rateShown();
    Money marginAmount() const;
    double marginPercent() const;
    QString pricingMode() const { return m_mode; }
    // The slot list (KITCOMPO appends to it).
    void appendSlot(const QString& name);
    // The budget search hands a number back.
    void setNumber(const QString& number);
    void setObservations(const QStringList& lines);

private:
    void buildLayout();
    bool readRate();
    void fillCustomer();
    void simulate();
    void clearPlan();
    void reloadSlots();
    void pickForSlot(int row);
    void searchPriceBase();
    void removeLine(int row);
    void load();
    void save();
    void remove();
    void print(bool asSale);
    void writeOff();
    void search();
    void composition();
    void observations();
    void plans();
    void ajuda();
    bool saved(const QString& notLoadedMessage);
    KitBudget budget() const;
    void showBudget(const KitBudget& b);

    ui::FieldSet m_f{this};
    QTableWidget* m_lines = nullptr;  // Grid1
    QTableWidget* m_slots = nullptr;  // Grid2
    QString m_mode;                   // Text2
    ui::LoadedDocument m_doc{this};
    QString m_company[3];             // E1 .. E3
    bool m_rateRead = false;
};

} // namespace orders
