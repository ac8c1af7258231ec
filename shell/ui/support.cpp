/*
 * Support screen: it shows the service hours and the state of the internet connection, and its one
 * button opens the support page set in the data folder's settings. The connection is looked up
 * once, in the constructor, and only shown; openSupportPage does not depend on it.
 */
#include "common/datafolder.h"
#include "common/ui/commands.h"
#include "shell/ui/support.h"
#include "common/ui/screens.h"

#include "common/report/connection.h"
#include "common/ui/fields.h"
#include "common/ui/helpers.h"
#include "common/ui/prompter.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace shell {

msn::msn(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Suporte On-Line"));
    auto* lay = new QVBoxLayout(this);
    auto* need = new QLabel(QStringLiteral("Você precisa estar conectado a internet para usar este serviço."), this);
    need->setObjectName(QStringLiteral("Label1"));
    auto* hours = new QLabel(QStringLiteral("Atendimento das 09:00 às 12:00 e das 14:00 às 17:00 horas."), this);
    hours->setObjectName(QStringLiteral("Label2"));
    lay->addWidget(need);
    lay->addWidget(hours);

    QString kind;
    const bool connected = net::internetConnectionKind(kind);
    m_connection = new QLabel(this);
    m_connection->setObjectName(QStringLiteral("Conexao"));
    // kind can be filled in even without a connection, so there are three texts: connected with
    // its kind, not connected, and not connected with the kind in brackets.
    m_connection->setText(connected ? QStringLiteral("Conectado à internet (%1).").arg(kind)
                          : kind.isEmpty() ? QStringLiteral("Sem conexão com a internet.")
                                           : QStringLiteral("Sem conexão com a internet (%1).").arg(kind));
    lay->addWidget(m_connection);

    // A picture button without caption, as the old screen had.
    auto* go = new QPushButton(this);
    go->setObjectName(QStringLiteral("Command1"));
    go->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    go->setIconSize(QSize(48, 48));
    go->setToolTip(QStringLiteral("Suporte On-Line"));
    lay->addWidget(go, 0, Qt::AlignHCenter);
    ui::commandsOf(this).wire(go, [this] { openSupportPage(); });
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
}

// Only the first show brings the window to its normal size. Later ones, such as a return from the
// taskbar, must keep the state the user chose, which is what m_opened guards.
void msn::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_opened) {
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        m_opened = true;
    }
}

void msn::openSupportPage()
{
    // Trimmed, so a setting of spaces alone counts as not configured.
    const QString address = datafolder::setting(QStringLiteral("suporte/pagina")).trimmed();
    // Only a web address: the setting never starts a program.
    if (address.isEmpty() || !ui::openWebPage(QUrl::fromUserInput(address))) {
        ui::prompter().message(QStringLiteral("O endereço da página de suporte não está configurado."), ui::Icon::Warning);
        return;
    }
    // Reached only when openWebPage reported success; a page that could not be opened gets the
    // same warning as an empty setting.
    ui::prompter().message(QStringLiteral("Aguarde alguns segundos para conectar."), ui::Icon::Information);
}

} // namespace shell
