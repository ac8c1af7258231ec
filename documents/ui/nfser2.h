#pragma once
// Service invoice screen "Nota Fiscal de Serviço", and the model chooser "Menu Modelos" that
// opens it.

#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/fieldset.h"

#include <QWidget>

class QTabWidget;
class QTableView;

namespace ui {
class PagedModel;
}

namespace documents {

class nfser2 : public QWidget {
    Q_OBJECT
public:
    explicit nfser2(QWidget* parent = nullptr);

    void save();
    void novo();
    void remove();
    void print();
    void busca();
    void somar();

private:
    void fillList(bool newestFirst);
    void showInvoice(const QMap<QString, QString>& invoice);
    void customerLeft();
    void proposeNumber();
    QWidget* firstPage();
    QWidget* secondPage();

    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    ui::LoadedDocument m_doc{this};  // the invoice BUSCA, the list or a save brought up
    QTabWidget* m_tabs = nullptr;
    QTableView* m_list = nullptr;
    ui::PagedModel* m_model = nullptr;
    QString m_proposal;        // the number offered for a new invoice, while A5 still holds it
};

class modnf : public QWidget {
    Q_OBJECT
public:
    explicit modnf(QWidget* parent = nullptr);
};

} // namespace documents
