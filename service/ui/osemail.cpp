/*
 * Writes the service order it holds as an e-mail document and opens that in the desktop's mail
 * client. The order comes in through setOrder, or showEvent looks for one among the parents when
 * none was set. setOrder also puts the customer's address in TT, and enviar sends whatever TT
 * holds at that moment, with the company name read once in the constructor.
 */
#include "service/ui/osemail.h"

#include "common/ui/helpers.h"
#include "common/ui/screens.h"
#include "orders/core/printing.h"
#include "service/core/closinglines.h"
#include "service/core/orderemail.h"
#include "shell/core/company.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace service {

namespace {
const QString kCaption = QStringLiteral("Ordem de Serviço - E-mail");
}

OSEMAIL::OSEMAIL(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OSEMAIL"));
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("E-MAIL:"), this));
    root->addWidget(m_f.line(QStringLiteral("TT"), QStringLiteral("E-MAIL")));
    auto* bar = new QHBoxLayout;
    root->addLayout(bar);
    m_cmd.setBar(bar);
    m_cmd.button(QStringLiteral("Command1"), QStringLiteral("> F1 - ENVIAR"), [this] { enviar(); }, QKeySequence(Qt::Key_F1));
    m_cmd.button(QStringLiteral("Command2"), QStringLiteral("&Fechar"), [this] { close(); });
    ui::installFieldBehaviour(this);
    QString error;
    // When the read fails the name stays empty, the error is shown and the screen still opens.
    m_company = shell::company(&error).nome;
    if (!error.isEmpty()) ui::readFailed(error, kCaption);
    resize(420, 110);
}

void OSEMAIL::setOrder(const ClosingSheet& sheet)
{
    // Kept before the address is looked up: if that read fails, the order can still be sent to a
    // typed address.
    m_sheet = sheet;
    const db::Read<QString> email = orders::customerEmail(sheet.header.value(QStringLiteral("O1")));
    if (!ui::said(email, kCaption)) return;
    m_f.setText(QStringLiteral("TT"), email.value);
}

void OSEMAIL::showEvent(QShowEvent* event)
{
    // Opened by name from the print menu: the order comes with the menu.
    if (!m_sheet)
        for (QObject* p = parent(); p; p = p->parent())
            if (const auto sheet = handedClosingSheet(p)) {
                // The nearest parent that holds an order wins; the search stops there.
                setOrder(*sheet);
                break;
            }
    QDialog::showEvent(event);
}

void OSEMAIL::enviar()
{
    if (!m_sheet) return;
    products::EmailWritten w;
    {
        // The inner block ends the busy cursor before a message can open.
        ui::BusyCursor busy;
        w = writeOrderMail(*m_sheet, m_f.text(QStringLiteral("TT")).trimmed(), m_company);
    }
    if (!w.result) {
        // A missing recipient is recognised by its message text, so writeOrderMail must return
        // this very constant. It is shown without the error icon, and the focus goes back to TT.
        const bool refused = w.result.message == kNoOrderRecipient;
        ui::prompter().message(w.result.message, refused ? ui::Icon::None : ui::Icon::Critical, kCaption);
        if (refused) m_f.widget(QStringLiteral("TT"))->setFocus();
        return;
    }
    if (!ui::openWithDesktop(w.path))
        ui::prompter().message(QStringLiteral("O documento foi gravado em %1, mas nenhum programa de e-mail o abriu.")
                                   .arg(QDir::toNativeSeparators(w.path)),
                               ui::Icon::Warning, kCaption);
}

} // namespace service
