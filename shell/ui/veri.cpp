#include "shell/ui/veri.h"
#include "shell/core/backup.h"
#include "shell/core/users.h"
#include "common/ui/fields.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"
#include "shell/screens.h"

#include <QCoreApplication>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

VERI::VERI(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("VERI")); }

void VERI::setVisible(bool visible)
{
    if (!visible) {
        QWidget::setVisible(false);
        return;
    }
    const bool goesOn = start();
    deleteLater();
    if (!goesOn) QCoreApplication::quit();
}

bool VERI::start()
{
    if (!claimSingleInstance()) {
        ui::prompter().message(QStringLiteral("O software já está aberto. Se não conseguir entrar reinicie o computador."));
        return false;
    }
    // The program's own day/month/year locale; the machine's settings are left alone.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    if (QLocale().toString(QDate(2001, 2, 3), QLocale::ShortFormat) != QLatin1String("03/02/2001")) {
        ui::prompter().message(QStringLiteral("Erro na opção de configuração de data."), ui::Icon::Information,
                               QStringLiteral("Erro"));
        return false;
    }
    QString error;
    const std::optional<bool> any = hasAnyUser(&error);
    if (!any) {
        ui::prompter().message(error, ui::Icon::Critical);
    } else if (!*any) {
        PrimeiroUsuario first;
        first.exec();
    }
    return ui::openScreen(screens::INICIO) != nullptr;
}

PrimeiroUsuario::PrimeiroUsuario(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrimeiroUsuario"));
    setWindowTitle(QStringLiteral("Primeiro usuário"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Nenhum usuário cadastrado. Cadastre o primeiro usuário,\n"
                                             "que terá acesso a todos os módulos."), this));
    auto* form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("A1"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("A2"));
    m_password->setEchoMode(QLineEdit::Password);
    m_again = new QLineEdit(this);
    m_again->setObjectName(QStringLiteral("A3"));
    m_again->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Nome do usuário:"), m_name);
    form->addRow(QStringLiteral("Senha:"), m_password);
    form->addRow(QStringLiteral("Repita a senha:"), m_again);
    lay->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Grava"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("Volta"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &PrimeiroUsuario::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::installFieldBehaviour(this);
}

void PrimeiroUsuario::save()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        ui::prompter().message(QStringLiteral("O campo [Nome], não pode ficar em branco."));
        m_name->setFocus();
        return;
    }
    if (m_password->text().isEmpty()) {
        ui::prompter().message(QStringLiteral("O campo [Senha], não pode ficar em branco."));
        m_password->setFocus();
        return;
    }
    if (m_password->text() != m_again->text()) {
        ui::prompter().message(QStringLiteral("As senhas digitadas não conferem."));
        m_again->clear();
        m_again->setFocus();
        return;
    }
    const db::Result r = createFirstUser(name, m_password->text());
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical);
        return;
    }
    ui::prompter().message(QStringLiteral("Operação realizada."));
    accept();
}

} // namespace shell
