/*
 * Takes a backup on demand and schedules the next backup reminder, each from its own small window.
 * The backup window passes the current date to shell::runBackup(), shows the running file count
 * that comes back through a callback, then offers to open the target folder. The reminder window
 * turns a number of days into a stored reminder and, once that is saved, ends the program. The
 * file and database work stays in the core functions; these windows check input and show the
 * message a failed result carries.
 */
#include "shell/ui/backupscreens.h"
#include "common/ui/unsaved.h"
#include "common/dates.h"
#include "common/ui/commands.h"
#include "common/ui/screens.h"
#include "shell/ui/program.h"
#include "shell/core/backup.h"
#include "common/ui/fields.h"
#include "common/ui/prompter.h"

#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QUrl>
#include <QVBoxLayout>

namespace shell {

// The date and time boxes are filled once, while the window is built, and do not tick. runBackup()
// asks for the date again, so the backup goes by the day on which the button is pressed.
AUTO::AUTO(QWidget* parent) : QWidget(parent)
{
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Backup"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* date = new QLineEdit(dates::currentDate().toString(QStringLiteral("dd/MM/yyyy")), this);
    date->setObjectName(QStringLiteral("Text1"));
    date->setReadOnly(true);
    auto* time = new QLineEdit(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), this);
    time->setObjectName(QStringLiteral("Text2"));
    time->setReadOnly(true);
    // Holds the starting value of m_total as text; runBackup() is what changes it afterwards.
    m_count = new QLabel(QStringLiteral("0"), this);
    m_count->setObjectName(QStringLiteral("QTDE"));
    m_where = new QLabel(this);
    m_where->setObjectName(QStringLiteral("Label4"));
    form->addRow(QStringLiteral("Data:"), date);
    form->addRow(QStringLiteral("Hora:"), time);
    form->addRow(QStringLiteral("Arquivos:"), m_count);
    form->addRow(QStringLiteral("Local do Backup:"), m_where);
    lay->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* run = new QPushButton(QStringLiteral("Realiza BACKUP "), this);
    run->setObjectName(QStringLiteral("Command1"));
    auto* back = new QPushButton(QStringLiteral("Volta"), this);
    back->setObjectName(QStringLiteral("Command2"));
    buttons->addWidget(run);
    buttons->addWidget(back);
    lay->addLayout(buttons);
    ui::commandsOf(this).wire(run, [this] { runBackup(); });
    ui::commandsOf(this).wire(back, [this] { close(); });
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
}

void AUTO::runBackup()
{
    // Declared outside the block because the result is needed after the busy cursor has gone.
    BackupOutcome r;
    {
        // The inner block ends this object's life before a message box can open, so the user
        // answers with the normal cursor.
        ui::BusyCursor busy;
        // The callback reports a count for this run alone, so the earlier total is added to it.
        // With 120 left by a previous run, a report of 5 shows 125.
        const int before = m_total;
        r = shell::runBackup(dates::currentDate(), [&](int listed) {
            m_total = before + listed;
            m_count->setText(QString::number(m_total));
            // setText() merely schedules a paint, which would wait for the event loop; repaint()
            // draws the new count at once, while the backup is still running.
            m_count->repaint();
        });
    }
    // On failure the location label keeps what it had, either blank or the target of an earlier
    // successful run.
    if (!r.ok) {
        ui::prompter().message(r.message, ui::Icon::Critical);
        return;
    }
    m_where->setText(r.target);
    ui::prompter().message(
        QStringLiteral("Operação realizada com sucesso.\n"
                       "Backup realizado no computador, porém é importante que se faça uma cópia da pasta toda do backup em um,\n"
                       "PENDRIVE ou CD, para que não seja perdida nenhuma informação em caso de problemas com o computador.\n"
                       "Arquivos copiados: %1.").arg(r.copied));
    // r.target is a plain path; fromLocalFile() makes it a file URL, so that the desktop opens it
    // in its file manager.
    if (ui::prompter().yesNo(QStringLiteral("Deseja abrir a pasta de backup de hoje?")) == ui::Answer::Yes)
        QDesktopServices::openUrl(QUrl::fromLocalFile(r.target));
}

// The labels "nr" and "dt" are left empty here. INICIO::fefe() finds them by object name and fills
// them before showing the dialog, so those names must stay as they are.
avisabac::avisabac(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("avisabac"));
    setWindowTitle(QStringLiteral("Lembrete de backup"));
    auto* lay = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Agendamento de Lembrete"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    heading->setFont(bold);
    lay->addWidget(heading);
    auto* form = new QFormLayout;
    auto* nr = new QLabel(this);
    nr->setObjectName(QStringLiteral("nr"));
    auto* dt = new QLabel(this);
    dt->setObjectName(QStringLiteral("dt"));
    form->addRow(QStringLiteral("Acesso nr:"), nr);
    form->addRow(QStringLiteral("Data agendada:"), dt);
    lay->addLayout(form);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Desejo ser lembrado novamente de fazer backup do software em:"), this));
    m_days = new QComboBox(this);
    m_days->setObjectName(QStringLiteral("a1"));
    m_days->setEditable(true);
    // A typed number stays in the edit line without joining the list, so values outside the
    // presets are possible; saveReminder() therefore checks the text itself.
    m_days->setInsertPolicy(QComboBox::NoInsert);
    m_days->addItems({"01", "02", "03", "04", "05", "10", "20", "30", "120"});
    m_days->setCurrentIndex(0);
    row->addWidget(m_days);
    row->addWidget(new QLabel(QStringLiteral("dias."), this));
    lay->addLayout(row);
    lay->addWidget(new QLabel(QStringLiteral("* Para fazer o backup entre no módulo Operacional - Backup."), this));
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("< Grava novo lembrete >"), this);
    save->setObjectName(QStringLiteral("Command1"));
    // Buttons in a QDialog are auto-default, and Enter in the combo box would press one. Turning
    // that off here and on the other button means a reminder is saved by a deliberate press.
    save->setAutoDefault(false);
    auto* back = new QPushButton(QStringLiteral("Volta"), this);
    back->setObjectName(QStringLiteral("Command5"));
    back->setAutoDefault(false);
    buttons->addWidget(save);
    buttons->addWidget(back);
    lay->addLayout(buttons);
    ui::commandsOf(this).wire(save, [this] { saveReminder(); });
    ui::commandsOf(this).wire(back, [this] { close(); });
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
}

// Saves the reminder and leaves the program; bad input or a failed save returns early with the
// dialog still open for another try.
void avisabac::saveReminder()
{
    bool ok = false;
    // toInt() reads base 10, so "05" gives 5. Empty text, letters or a number too large for an int
    // clear ok. Zero passes the test below, while -1 is refused.
    const int days = m_days->currentText().trimmed().toInt(&ok);
    if (!ok || days < 0) {
        ui::prompter().message(QStringLiteral("Digite o número de dias."));
        m_days->setFocus();
        return;
    }
    const db::Result r = shell::saveReminder(dates::currentDate(), days);
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical);
        return;
    }
    // Reached after a successful save alone, so the two failure returns above never mark the form
    // as settled.
    ui::settle(this);
    ui::prompter().message(QStringLiteral("Lembrete gravado com  sucesso."));
    accept();
    endProgram();
}

} // namespace shell
