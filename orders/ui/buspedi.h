#pragma once
// The order search BusPedi ("Pesquisas") and the budget search busorca ("Busca - Orçamentos"):
// listings of a period that hand a chosen number back to the screen that opened them.

#include "orders/core/searches.h"
#include "common/ui/toolkit.h"

#include <QDialog>
#include <functional>

class QLabel;
class QTableView;

namespace ui {
class PagedModel;
}

namespace orders {

inline const QString kOrderSearchScreen = QStringLiteral("BusPedi");
inline const QString kBudgetSearchScreen = QStringLiteral("busorca");

// A search that gives a document number back to its opener.
class NumberSearch {
public:
    virtual ~NumberSearch() = default;
    void setHandBack(std::function<void(const QString&)> f) { m_handBack = std::move(f); }

protected:
    void handBack(const QString& number)
    {
        if (m_handBack) m_handBack(number);
    }

private:
    std::function<void(const QString&)> m_handBack;
};

class BusPedi : public QDialog, public NumberSearch {
    Q_OBJECT
public:
    explicit BusPedi(QWidget* parent = nullptr);
    void search();   // "< BUSCAR"
    void print();    // ">Imprimir"
    Listing kind() const;

private:
    void chooseKind();
    void positionLeft();
    void clearListing();
    void chosen(int row);
    ListingQuery query();
    QList<QStringList> gridRows() const;

    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    ui::PagedModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLabel *m_option1 = nullptr, *m_option2 = nullptr, *m_saleCaption = nullptr, *m_resultCaption = nullptr;
    QLabel *m_quantityCaption = nullptr;
};

class busorca : public QDialog, public NumberSearch {
    Q_OBJECT
public:
    explicit busorca(QWidget* parent = nullptr);
    void list(bool byPosition);  // Command1, Command2

private:
    void chosen(int row);

    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    ui::PagedModel* m_model = nullptr;
};

} // namespace orders
