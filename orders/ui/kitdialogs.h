#pragma once
// The dialogs of the computer-assembly budget, each opened only from it: the slot's product
// picker KITITEM, the budget search kitbubu, the standard observations kitobe and the
// instalment plans kitpar.

#include "common/ui/fieldset.h"
#include "orders/core/kitpricing.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace orders {

class KITORCA;

class KITITEM : public QDialog {
public:
    KITITEM(KITORCA* budget, const QString& slot, const QString& group);

private:
    void list(const db::Read<QList<KitPick>>& picks);
    // The slot's products priced at the budget's rate.
    void listSlot();
    void saleList();
    void narrowed();
    void choose(int row);

    KITORCA* m_budget;
    QString m_group;
    QString m_mode;  // Text2: "v" once listed at sale prices
    ui::FieldSet m_f{this};
    QTableWidget* m_grid = nullptr;  // Grid2
    QLabel* m_count = nullptr;       // nnr
    QList<KitPick> m_picks;
};

class kitbubu : public QDialog {
public:
    explicit kitbubu(KITORCA* budget);

private:
    void list(const std::optional<QString>& customer);

    KITORCA* m_budget;
    ui::FieldSet m_f{this};
    QTableWidget* m_grid = nullptr;  // Grid1
};

class kitobe : public QDialog {
public:
    explicit kitobe(KITORCA* budget);

private:
    KITORCA* m_budget;
    ui::FieldSet m_f{this};
};

class kitpar : public QDialog {
public:
    explicit kitpar(QWidget* parent);

private:
    void reload(const QString& coefficientPattern);
    void save();
    void remove();
    void reset();

    ui::FieldSet m_f{this};
    QTableWidget* m_grid = nullptr;
};

} // namespace orders
