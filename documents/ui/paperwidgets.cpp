#include "documents/ui/paperwidgets.h"

#include "common/report/report.h"
#include "common/ui/commands.h"
#include "common/ui/pagedmodel.h"
#include "registries/core/customer_search.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace documents {

void customerNameBox(QComboBox* box)
{
    box->setMinimumContentsLength(30);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui::pagedCombo(box, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return registries::customerNamesPage(QStringLiteral("A1"), after, n, e);
                   }),
                   [](const QString& prefix) { return registries::customerNameStartingWith(QStringLiteral("A1"), prefix); });
}

QVBoxLayout* paperFrame(QWidget* screen, ui::Commands& cmd, const QString& title,
                        std::initializer_list<PaperCommand> commands, QHBoxLayout** bar)
{
    screen->setWindowTitle(title);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    auto* outer = new QVBoxLayout(screen);
    auto* menu = new QMenuBar(screen);
    outer->setMenuBar(menu);
    cmd.setMenu(menu->addMenu(QStringLiteral("&Opções")));
    auto* row = new QHBoxLayout;
    cmd.setBar(row);
    int n = 0;
    for (const PaperCommand& c : commands) cmd.add(QStringLiteral("Command%1").arg(++n), c.caption, c.run);
    row->addStretch(1);
    outer->addLayout(row);
    if (bar) *bar = row;
    return outer;
}

void previewPaper(const QString& layout, const QString& file, const QString& table, const QString& formula,
                  const QString& title)
{
    report::Request r;
    r.layout = layout;
    r.file = file;
    r.table = table;
    r.formula = formula;
    r.title = title;
    report::runReport(r, 1);
}

QLabel* hintLabel(QWidget* parent, const char* text)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setStyleSheet(QStringLiteral("color: #000080;"));
    return l;
}

} // namespace documents
