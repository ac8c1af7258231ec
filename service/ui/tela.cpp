/*
 * Deletes old documents up to a chosen date, after a confirmation. Both buttons lead to purge,
 * whose flag picks the question and the core function that does the deletion. The screen closes
 * itself after a success and stays open after a refusal or a failure, so the user can try again.
 */
#include "service/ui/tela.h"

#include "common/dates.h"
#include "common/ui/screens.h"
#include "orders/core/purge.h"
#include "service/core/orderpurge.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace service {

namespace {
const QString kAskPurgeServiceOrders =
    QStringLiteral("Deseja realmente apagar todas as Ordem de Serviços até a data especificada? ");
}

TELA::TELA(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TELA"));
    setWindowTitle(QStringLiteral("Exclusão"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("Excluir tudo até a data:"), this));
    auto* form = new QGridLayout;
    int row = 0;
    auto* from = m_f.date(QStringLiteral("A1"), QStringLiteral("DE"));
    from->setEnabled(false);
    auto* to = m_f.date(QStringLiteral("A2"), QStringLiteral("DATA"));
    ui::addFormRow(form, row, this, QStringLiteral("DATA:"), to);
    outer->addLayout(form);
    from->setVisible(false);
    auto* bar = new QVBoxLayout;
    m_cmd.setBar(bar);
    // The flag passed to purge is false for orders and purchase orders, true for service orders.
    m_cmd.add(QStringLiteral("Command2"), QStringLiteral("APAGAR EM PEDIDO / ORD.COMPRA"), [this] { purge(false); });
    m_cmd.add(QStringLiteral("Command1"), QStringLiteral("APAGAR EM ORDEM DE SERVIÇO"), [this] { purge(true); });
    m_cmd.key(Qt::Key_Escape, [this] { close(); });
    outer->addLayout(bar);
    outer->addStretch();
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
    m_f.setText(QStringLiteral("A1"), QStringLiteral("01/01/1800"));
    // The date starts at today, so a button pressed straight away asks about everything up to
    // today.
    m_f.setText(QStringLiteral("A2"), dates::today());
    resize(380, 200);
}

void TELA::purge(bool serviceOrders)
{
    QDate upTo = dates::fromDisplay(m_f.text(QStringLiteral("A2")));
    // A text that gives no valid date is replaced by today, and the field is updated before the
    // question so that the user sees the date that will apply.
    if (!upTo.isValid()) {
        upTo = dates::currentDate();
        m_f.setText(QStringLiteral("A2"), dates::toDisplay(upTo));
    }
    if (ui::prompter().yesNo(serviceOrders ? kAskPurgeServiceOrders : orders::kAskPurgeOrders, windowTitle()) != ui::Answer::Yes)
        return;
    // This cursor is set and reset by a pair of calls, not by a scope: a return added between them
    // would leave the hourglass on. It is reset before the result is shown.
    ui::hourglassCursor();
    const db::Result r = serviceOrders ? purgeServiceOrdersUpTo(upTo) : orders::purgeOrderDocuments(upTo);
    ui::defaultCursor();
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical, windowTitle());
        return;
    }
    ui::prompter().message(orders::kPurgeDone, ui::Icon::Information, windowTitle());
    close();
}

} // namespace service
