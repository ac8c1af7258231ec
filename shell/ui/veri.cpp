#include "shell/ui/veri.h"
#include "common/ui/commands.h"
#include "shell/core/backup.h"
#include "common/datafolder.h"
#include "shell/core/users.h"
#include "common/ui/fields.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"
#include "shell/screens.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressDialog>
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
    if (!prepareDataFolder()) return false;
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

bool prepareDataFolder()
{
    const datafolder::StartCheck check = datafolder::checkBeforeLayOut();
    const QString folder = QDir::toNativeSeparators(datafolder::path());
    if (!check.foreignFolder.isEmpty()) {
        ui::prompter().message(
            QStringLiteral("Uma gravação foi interrompida quando esta pasta de dados se chamava %1, e só pode ser "
                           "desfeita com a pasta vista sob esse nome. Nenhum arquivo foi aberto.\n\n"
                           "Abra o programa onde a pasta é vista como %1: a gravação interrompida será desfeita, "
                           "e depois a pasta pode ser usada em qualquer lugar.")
                .arg(QDir::toNativeSeparators(check.foreignFolder)),
            ui::Icon::Critical);
        return false;
    }
    // The folder's stations reach it under another path: a save over several files made here
    // could not be undone by them after a crash, nor theirs by this station. A folder moved on
    // purpose (a restored copy, a new server) is taken over, but never while a save waits to be
    // undone under the old path.
    if (!check.recordedPath.isEmpty()) {
        const QString here = QDir::toNativeSeparators(datafolder::stationPath());
        const QString refusal = datafolder::pathConflictMessage(datafolder::stationPath(), check.recordedPath);
        if (check.interruptedSave) {
            ui::prompter().message(refusal, ui::Icon::Critical);
            return false;
        }
        const QString q = QStringLiteral("A pasta de dados está registrada como usada em %1, e esta estação a vê em %2.\n\n"
                                         "Se a pasta foi movida ou restaurada de propósito, passar a usá-la em %2? "
                                         "Todas as estações deverão vê-la nesse caminho.\n"
                                         "Responda Não para sair sem gravar nada.")
                              .arg(QDir::toNativeSeparators(check.recordedPath), here);
        if (ui::prompter().yesNo(q) != ui::Answer::Yes) {
            ui::prompter().message(refusal, ui::Icon::Critical);
            return false;
        }
        const db::Result taken = datafolder::recordStationPath();
        if (!taken) {
            ui::prompter().message(taken.message, ui::Icon::Critical);
            return false;
        }
    }
    // A file that was laid out here once and is gone is not replaced by an empty one unasked:
    // the shop may be looking at a share that is not mounted, or a file lost by accident.
    if (check.emptied) {
        const QString q = QStringLiteral("A pasta de dados %1 está vazia ou não foi encontrada, mas já teve os arquivos "
                                         "do programa (uma pasta da rede pode estar desconectada).\n\n"
                                         "Criar arquivos novos, vazios, nessa pasta?\n"
                                         "Responda Não para sair sem criar nada.")
                              .arg(folder);
        if (ui::prompter().yesNo(q) != ui::Answer::Yes) return false;
    } else if (!check.missing.isEmpty()) {
        const QString q = QStringLiteral("Os arquivos de dados abaixo já existiram na pasta %1 e não foram encontrados:\n%2\n\n"
                                         "Criar esses arquivos novos, vazios?\n"
                                         "Responda Não para sair sem criar nada (restaure um backup ou verifique a pasta).")
                              .arg(folder, check.missing.join(QStringLiteral(", ")));
        if (ui::prompter().yesNo(q) != ui::Answer::Yes) return false;
    }
    datafolder::removeStaleSuperJournals();
    // The first start of a new version over a large folder may rebuild its indexes for seconds.
    // The window comes up only then: a modal one takes the events once shown, and a quick start
    // takes none.
    QProgressDialog progress(QStringLiteral("Preparando a pasta de dados..."), QString(), 0, 1);
    progress.setWindowTitle(QStringLiteral("Aguarde"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(2000);
    const db::Result laid = datafolder::layOut([&](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
    });
    progress.reset();
    if (!laid) {
        ui::prompter().message(laid.message, ui::Icon::Critical);
        return false;
    }
    for (const QString& notice : datafolder::takeLayOutNotices()) ui::prompter().message(notice, ui::Icon::Warning);
    // Work cut off midway at the last run (a readjustment) is said before anything else.
    for (const QString& notice : ui::startNotices()) ui::prompter().message(notice, ui::Icon::Warning);
    return true;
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
    ui::commandsOf(this).wire(ok, [this] { save(); });
    ui::commandsOf(this).wire(cancel, [this] { reject(); });
    ui::installFieldBehaviour(this);
    // Enter from the repeated password goes on to Grava, and Enter there saves.
    ui::setEnterStop(ok);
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
