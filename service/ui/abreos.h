#pragma once
// The service-order opening screen Abreos and the history search bus2 it opens.

#include "common/ui/toolkit.h"
#include "service/core/serviceorder.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QTimer;

namespace ui {
class PagedModel;
}

namespace service {

class Abreos : public QWidget {
    Q_OBJECT
public:
    explicit Abreos(QWidget* parent = nullptr);
    // Clear for a new order (Novo), taking the next number under "LOCAL".
    void limpa();
    // Clear every field but the number (before an order is loaded).
    void limpa1();
    // Whether the warranty flash runs.
    bool flashing() const;

private:
    QWidget* orderPage();
    QWidget* equipmentPage();
    QWidget* openOrdersPage();
    void hint(QWidget* field, const QString& text);
    void fillLists();
    void refillList(const QString& file);
    void clearFields();
    void stopFlash();
    void readNumber();
    void refillOpenOrders(const QString& position);
    void save();
    void storeMode();
    void numberLeft();
    void loadOrder(const QString& number);
    void customerLeft(CustomerKey key);
    void serialLeft();
    void addCustomer();
    void openByName(const QString& name);
    void print();
    void openEditor(const QString& editor, const QString& title);
    OrderTexts form() const;

    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    QTabWidget* m_tabs = nullptr;
    QTabWidget* m_inner = nullptr;
    QLabel* m_warranty = nullptr;   // O12
    QLabel* m_time = nullptr;       // HH
    QLineEdit* m_hints = nullptr;   // Barra
    QTableView* m_list = nullptr;   // Grid2
    ui::PagedModel* m_rows = nullptr;
    QTimer* m_red = nullptr;
    QTimer* m_white = nullptr;
    QString m_shownNumber;          // the number whose order the screen shows: read, proposed or saved here
    bool m_stored = false;          // the number shown is an order stored (loaded or saved here)
};

// "Busca O.S. ": the orders of a customer name and of a serial number, exactly as typed.
class bus2 : public QDialog {
    Q_OBJECT
public:
    bus2(const QString& name, const QString& serial, QWidget* parent = nullptr);
};

} // namespace service
