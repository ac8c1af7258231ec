/*
 * Turns a screen's callbacks into one row of numbered commands and adds it to the screen's layout.
 */
#include "fleet/ui/recordbar.h"
#include "common/ui/commands.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

namespace fleet {

QHBoxLayout* recordBar(QWidget* screen, QVBoxLayout* outer, const RecordCommands& c)
{
    auto* bar = new QHBoxLayout;
    auto* cmd = new ui::Commands(screen);
    cmd->addMenuBar(outer, bar);
    int n = 0;
    // The order of the calls fixes the names: Volta is Command5 when there is a Relatório and
    // Command4 when there is none.
    const auto add = [&](const QString& caption, std::function<void()> f) {
        cmd->add(QStringLiteral("Command%1").arg(++n), caption, std::move(f));
    };
    add(QStringLiteral(">&Grava"), c.save);
    add(QStringLiteral(">&Novo"), c.clear);
    add(QStringLiteral(">&Exclui"), c.remove);
    if (c.print) add(QStringLiteral(">Relatório"), c.print);
    add(QStringLiteral(">&Volta"), [screen] { screen->close(); });
    bar->addStretch(1);
    outer->addLayout(bar);
    return bar;
}

} // namespace fleet
