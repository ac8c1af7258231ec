/*
 * Screen that repairs and compacts the data files: the left list shows what can be repaired, the
 * right one what has been processed. The constructor takes the file list once into m_listed, and
 * repairAll works from that copy after a confirmation. repairSelected takes the left list's
 * selected row instead, on double click and without a question. Both block the window while
 * repair:: works, then report the message it returns with an icon chosen from the outcomes.
 */
#include "shell/ui/repara.h"
#include "common/ui/commands.h"

#include "common/ui/fields.h"
#include "common/ui/prompter.h"
#include "shell/core/repair.h"

#include <QApplication>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

REPARA::REPARA(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Repara base de dados"));
    auto* lay = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QAction* repairAction = menu->addAction(QStringLiteral("Reparar"));
    QAction* backAction = menu->addAction(QStringLiteral("Volta"));
    lay->setMenuBar(menu);

    auto* warning = new QLabel(QStringLiteral("Importante: Antes de reparar as bases, faça um backup."), this);
    warning->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    lay->addWidget(warning);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Bancos de dados :"), this));
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("File1"));
    left->addWidget(m_files);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Reparados :"), this));
    m_done = new QListWidget(this);
    m_done->setObjectName(QStringLiteral("List1"));
    right->addWidget(m_done);
    lists->addLayout(left);
    lists->addLayout(right);
    lay->addLayout(lists);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progresso"));
    m_progress->setVisible(false);
    lay->addWidget(m_progress);

    auto* buttons = new QHBoxLayout;
    auto* repair = new QPushButton(QStringLiteral("Reparar"), this);
    repair->setObjectName(QStringLiteral("Command3"));
    auto* back = new QPushButton(QStringLiteral("Volta"), this);
    back->setObjectName(QStringLiteral("Command4"));
    buttons->addStretch();
    buttons->addWidget(repair);
    buttons->addWidget(back);
    lay->addLayout(buttons);

    // Read once: files that appear or vanish while the screen is open change neither the list nor
    // what repairAll is given.
    m_listed = repair::databaseFiles();
    m_files->addItems(m_listed);

    ui::commandsOf(this).wire(repair, [this] { repairAll(); });
    ui::commandsOf(this).wire(repairAction, [this] { repairAll(); });
    ui::commandsOf(this).wire(back, [this] { close(); });
    ui::commandsOf(this).wire(backAction, [this] { close(); });
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this] { repairSelected(); });
    resize(520, 420);
    ui::installFieldBehaviour(this);
}

void REPARA::showProcessed(const QStringList& names)
{
    m_done->clear();
    m_done->addItems(names);
}

void REPARA::repairAll()
{
    if (m_listed.isEmpty()) return;
    if (ui::prompter().yesNo(repair::question(int(m_listed.size()))) != ui::Answer::Yes) return;
    // Cleared only after a Yes, so a refused run leaves the earlier results on view.
    m_done->clear();
    repair::Run run;
    {
        // The inner block ends the busy state before the closing message asks for input.
        ui::BusyCursor busy;
        m_progress->setRange(0, int(m_listed.size()));
        m_progress->setValue(0);
        m_progress->setVisible(true);
        run = repair::repairAll(m_listed, [this](int done, int) {
            m_progress->setValue(done);
            // The repair holds the GUI thread, so the bar repaints only through this call. User
            // input stays queued, otherwise a second click on Reparar could start a run inside
            // this one.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        m_progress->setVisible(false);
    }
    showProcessed(run.processed);
    // One outcome other than Compacted is enough for the warning icon: two compacted files out of
    // three still warn.
    const bool allDone = std::all_of(run.outcomes.cbegin(), run.outcomes.cend(),
                                     [](const repair::Outcome& o) { return o.status == repair::Status::Compacted; });
    ui::prompter().message(run.message, allDone ? ui::Icon::Information : ui::Icon::Warning);
}

void REPARA::repairSelected()
{
    QListWidgetItem* item = m_files->currentItem();
    // The current item can be one that is no longer selected, so both are checked.
    if (!item || !item->isSelected()) {
        ui::prompter().message(QStringLiteral("Selecione o Banco de dados a ser reparado."), ui::Icon::Information);
        return;
    }
    repair::Run run;
    {
        ui::BusyCursor busy;
        run = repair::repairOne(item->text());
    }
    // Added to the list, not replacing it: files repaired one by one pile up until repairAll
    // clears them.
    m_done->addItems(run.processed);
    // value(0) gives a default Outcome when the run brought none, where at(0) would be out of
    // range.
    const bool ok = run.outcomes.value(0).status == repair::Status::Compacted;
    ui::prompter().message(run.message, ok ? ui::Icon::Information : ui::Icon::Warning);
}

} // namespace shell
