#pragma once
// The receipt screen RECIBO and its search BUSRECI.

#include "common/ui/toolkit.h"

#include <QDialog>
#include <QMap>
#include <QWidget>
#include <functional>

class QLabel;
class QTableWidget;

namespace documents {

class RECIBO : public QWidget {
    Q_OBJECT
public:
    explicit RECIBO(QWidget* parent = nullptr);

    void save();     // Grava
    void novo();     // Novo
    void remove();   // Apaga
    void print();    // Imprime
    void search();   // Pesquisa
    // Where BUSRECI hands a chosen number.
    void takeNumber(const QString& number);

private:
    void numberLeft();
    void payerLeft();
    void amountLeft();
    void propose();

    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    ui::LoadedDocument m_doc{this};       // loaded on leaving R1, or stored by this screen
    QString m_proposal;             // the number this screen proposed, not yet stored by it
    QMap<QString, QString> m_issuer;  // R15..R21, taken at opening
};

class BUSRECI : public QDialog {
    Q_OBJECT
public:
    BUSRECI(std::function<void(const QString&)> pick, QWidget* parent);

    void list();
    void report();

private:
    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    QTableWidget* m_grid = nullptr;
    QLabel* m_total = nullptr;
    std::function<void(const QString&)> m_pick;
};

} // namespace documents
