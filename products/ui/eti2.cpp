#include "products/ui/eti2.h"
#include "common/ui/commands.h"

#include "products/core/labels.h"

#include "registries/core/customer_search.h"

#include "common/report/report.h"
#include "common/ui/fields.h"
#include "common/ui/leaving.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace products {

namespace {
enum Kind { SenderLabel, RecipientLabel, RecipientWithData };

QLineEdit* box(QWidget* parent, const QString& name)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    return b;
}
} // namespace

eti2::eti2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Buttons, menu words and keys run as commands: the focused field is left first.
    auto* cmd = new ui::Commands(this);
    setObjectName(QStringLiteral("eti2"));
    setWindowTitle(QStringLiteral("Dados para Remessa"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("REMETENTE:"), this), 0, 0);
    for (int i = 0; i < 4; ++i) {
        m_sender[i] = box(this, QStringLiteral("R%1").arg(i + 1));
        g->addWidget(m_sender[i], i, 1, 1, 3);
    }
    m_recipient = new QComboBox(this);
    m_recipient->setObjectName(QStringLiteral("R5"));
    m_recipient->setEditable(true);
    m_recipient->setInsertPolicy(QComboBox::NoInsert);
    m_street = box(this, QStringLiteral("R6"));
    m_city = box(this, QStringLiteral("R7"));
    m_cep = box(this, QStringLiteral("R8"));
    ui::cepBox(m_cep);
    m_invoice = box(this, QStringLiteral("R9"));
    m_volumes = box(this, QStringLiteral("R10"));
    g->addWidget(new QLabel(QStringLiteral("DESTINATÁRIO:"), this), 4, 0);
    g->addWidget(m_recipient, 4, 1, 1, 3);
    g->addWidget(m_street, 5, 1, 1, 3);
    g->addWidget(m_city, 6, 1, 1, 3);
    g->addWidget(m_cep, 7, 1);
    g->addWidget(new QLabel(QStringLiteral("NR. NOTA:"), this), 8, 0);
    g->addWidget(m_invoice, 8, 1);
    g->addWidget(new QLabel(QStringLiteral("VOLUME:"), this), 8, 2);
    g->addWidget(m_volumes, 8, 3);

    auto* buttons = new QVBoxLayout;
    auto* sender = new QPushButton(QStringLiteral("IMPRIME DADOS DO REMETENTE"), this);
    sender->setObjectName(QStringLiteral("Command4"));
    auto* recipient = new QPushButton(QStringLiteral("IMPRIME DADOS DO DESTINÁRIO"), this);
    recipient->setObjectName(QStringLiteral("Command2"));
    auto* withData = new QPushButton(QStringLiteral("IMPRIME DADOS DO DESTINÁRIO / DADOS"), this);
    withData->setObjectName(QStringLiteral("Command1"));
    auto* back = new QPushButton(this);
    back->setObjectName(QStringLiteral("Command5"));
    back->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    back->setToolTip(QStringLiteral("Volta"));
    for (QPushButton* b : {sender, recipient, withData}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(back, 0, Qt::AlignRight);
    g->addLayout(buttons, 0, 4, 9, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    cmd->wire(sender, [this] { print(SenderLabel); });
    cmd->wire(recipient, [this] { print(RecipientLabel); });
    cmd->wire(withData, [this] { print(RecipientWithData); });
    cmd->wire(back, [this] { close(); });
    ui::onLeave(m_recipient, [this] { lookUpRecipient(); });

    QString error;
    const Sender s = loadSender(&error);
    for (int i = 0; i < 4; ++i) m_sender[i]->setText(s.lines[i]);
    // The customers' names are read as the list is shown; the type-ahead asks the registry.
    ui::pagedCombo(m_recipient, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return registries::customerNamesPage(QStringLiteral("A1"), after, n, e);
                   }),
                   [](const QString& prefix) { return registries::customerNameStartingWith(QStringLiteral("A1"), prefix); });
    m_recipient->setEditText(QString());
    if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Warning, windowTitle());

    ui::installFieldBehaviour(this);
    resize(820, 330);
}

void eti2::lookUpRecipient()
{
    QString error;
    const auto a = recipientAddress(m_recipient->currentText(), &error);
    if (!error.isEmpty()) {
        ui::prompter().message(error, ui::Icon::Warning, windowTitle());
        return;
    }
    if (a) {
        m_street->setText(a->street);
        m_city->setText(a->city);
        m_cep->setText(a->cep);
    }
}

void eti2::print(int kind)
{
    ShippingLabel l;
    if (kind == SenderLabel) {
        l = {m_sender[0]->text(), m_sender[1]->text(), m_sender[2]->text(), m_sender[3]->text(), {}, {}};
    } else {
        l = {m_recipient->currentText(), m_street->text(), m_city->text(), m_cep->text(), {}, {}};
        if (kind == RecipientWithData) {
            l.r9 = m_invoice->text();
            l.r10 = m_volumes->text();
        }
    }
    db::Result r = writeShippingLabel(l, kind == SenderLabel);
    if (r.ok) {
        report::Request req;
        req.layout = kind == RecipientWithData ? QStringLiteral("ETI3") : QStringLiteral("ETI2");
        req.output = report::Output::Preview;
        req.title = windowTitle();
        r = report::run(req);
    }
    if (!r.ok) ui::prompter().message(r.message, ui::Icon::Warning, windowTitle());
}

} // namespace products
