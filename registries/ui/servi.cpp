/*
 * Shows the stored services in a grid and lets the user add one from two boxes or delete one by
 * double-clicking its row. The grid is filled once, when the screen is built; after that, add and
 * removeRow write to storage first and then change the one row concerned, without reading the list
 * again. The service code in the third column links a grid row to its stored service.
 */
#include "registries/ui/servi.h"
#include "common/ui/unsaved.h"
#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/screens.h"
#include "common/ui/leaving.h"

#include "common/ui/fields.h"
#include "common/ui/prompter.h"
#include "registries/core/services.h"
#include "registries/ui/people_company.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace registries {

namespace {
const QString kCaption = QStringLiteral("Cadastro de Serviços");
}

SERVI::SERVI(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(kCaption);
    auto* outer = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("A1"));
    m_price = new QLineEdit(this);
    m_price->setObjectName(QStringLiteral("A2"));
    // The box keeps what was typed (45 stays 45); only an empty box becomes 0,00.
    ui::decimalBox(m_price, ui::Decimal::Quantity, QStringLiteral("VALOR"));
    ui::setEmptyText(m_price, QStringLiteral("0,00"));
    auto* cmd = new ui::Commands(this);
    auto* save = new QPushButton(QStringLiteral("< GRAVA"), this);
    save->setObjectName(QStringLiteral("Command1"));
    save->setAutoDefault(false);
    ui::setEnterStop(save);  // Enter after the price reaches "< GRAVA", and Enter there adds the service
    cmd->wire(save, [this] { add(); });
    form->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO DO SERVIÇO:"), this), 0, 0);
    form->addWidget(m_description, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("VALOR:"), this), 1, 0);
    form->addWidget(m_price, 1, 1);
    form->addWidget(save, 1, 2);
    outer->addLayout(form);
    // The code travels with the screen but is never shown.
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("COD"));
    m_code->hide();

    m_grid = ui::listGrid(this, QStringLiteral("Grid1"),
                          {QStringLiteral("DESCRIÇÃO DO SERVIÇO"), QStringLiteral("VALOR"), QStringLiteral("CODIGO")});
    // The first column is to take the spare width, so the stretching of the last one is switched
    // off.
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { removeRow(r); });
    outer->addWidget(m_grid);
    outer->addWidget(new QLabel(QStringLiteral("PARA EXCLUIR UM SERVIÇO DE UM DUPLO CLIQUE SOBRE O MESMO."), this));
    auto* back = new QPushButton(QStringLiteral("&Volta"), this);
    back->setObjectName(QStringLiteral("SSCommand8"));
    cmd->wire(back, [this] { close(); });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(back);
    outer->addLayout(bottom);

    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    m_price->setText(QStringLiteral("0,00"));
    // A list that could not be read is said, never shown as no services.
    const auto services = readServices();
    if (ui::said(services, kCaption))
        for (const Service& s : *services) appendRow(s.description, servicePriceText(s.price), s.code);
    ui::stripeGrid(m_grid);
    resize(560, 420);
    ui::centreOnShow(this);
}

// The row count before the insertion is the index of the new row: with three rows, 0 to 2, the new
// one is 3. The row has to exist before setItem can place cells in it.
void SERVI::appendRow(const QString& description, const QString& priceText, const QString& code)
{
    const int r = m_grid->rowCount();
    m_grid->insertRow(r);
    m_grid->setItem(r, 0, new QTableWidgetItem(description));
    auto* p = new QTableWidgetItem(priceText);
    p->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->setItem(r, 1, p);
    m_grid->setItem(r, 2, new QTableWidgetItem(code));
}

// An empty price counts as 0,00, while an empty description ends the call without a message.
void SERVI::add()
{
    if (m_price->text().isEmpty()) m_price->setText(QStringLiteral("0,00"));
    if (m_description->text().isEmpty()) return;
    m_code->clear();
    // On failure the boxes keep their text so it can be corrected, and the focus moves to the
    // price when the message is the one for an invalid price.
    const ServiceAdd a = addService(m_description->text(), m_price->text());
    if (!a.result) {
        ui::prompter().message(a.result.message, ui::Icon::Critical, kCaption);
        if (a.result.message == kServicePriceInvalid) m_price->setFocus();
        return;
    }
    // Shows the service as addService returned it and not as typed. Its code goes into the row
    // because removeRow needs it for a deletion.
    appendRow(a.service.description, servicePriceText(a.service.price), a.service.code);
    m_description->clear();
    m_code->clear();
    m_price->setText(QStringLiteral("0,00"));
    m_description->setFocus();
    ui::settle(this);
}

void SERVI::removeRow(int row)
{
    if (row < 0 || row >= m_grid->rowCount()) return;
    if (ui::prompter().yesNo(QStringLiteral("Deseja apagar este lançamento?"), kCaption) != ui::Answer::Yes) return;
    // A missing cell reads as empty text, which avoids dereferencing a null item.
    const auto cell = [this, row](int c) { return m_grid->item(row, c) ? m_grid->item(row, c)->text() : QString(); };
    // The description and price stay in the boxes after the deletion, so GRAVA can add the service
    // again.
    m_description->setText(cell(0));
    m_price->setText(cell(1));
    // Storage goes first: if the deletion fails, the method returns with the row still in the
    // grid.
    const db::Result r = deleteService(cell(2));
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical, kCaption);
        return;
    }
    ui::prompter().message(QStringLiteral("Lançamento excluido."));
    m_description->setFocus();
    m_grid->removeRow(row);
}

} // namespace registries
