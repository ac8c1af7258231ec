#pragma once
// The trade bill screen DUPLI and its search BUDP.

#include "common/ui/toolkit.h"

#include <QMap>
#include <QPointer>
#include <QWidget>
#include <functional>

class QComboBox;
class QTableWidget;

namespace documents {

class DUPLI : public QWidget {
    Q_OBJECT
public:
    explicit DUPLI(QWidget* parent = nullptr);

    void save();     // Grava
    void novo();     // Novo
    void remove();   // Apaga
    void print();    // Imprime
    void search();   // Pesquisa
    void load();     // the button beside A1
    // Where BUDP hands a chosen number.
    void takeNumber(const QString& number);

private:
    void customerLeft();
    void amountLeft();

    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    ui::LoadedDocument m_doc{this};
    QMap<QString, QString> m_issuer;  // R15..R20, taken at opening
};

class BUDP : public QWidget {
    Q_OBJECT
public:
    // pick: where a clicked number goes (DUPLI::takeNumber).
    BUDP(std::function<void(const QString&)> pick, QWidget* parent);

    void list();     // the period (and customer) list
    void report();   // "&Relatório"

private:
    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    QTableWidget* m_grid = nullptr;
    std::function<void(const QString&)> m_pick;
};

} // namespace documents
