/*
 * Builds the parts the document screens have in common: the framed window with its menu and
 * command bar, the head and buttons of a period search, the customer name box, the result grid and
 * the report preview. Nothing is kept here between calls; each function works on the widgets,
 * field set and commands its caller passes in. A search screen calls searchHead, which wires the
 * caller's list function to the boxes, and then searchButtons under its grid.
 */
#include "documents/ui/paperwidgets.h"

#include "common/report/report.h"
#include "common/ui/commands.h"
#include "common/ui/fieldset.h"
#include "common/ui/leaving.h"
#include "common/ui/pagedmodel.h"
#include "registries/core/customer_search.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTableWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

namespace documents {

void customerNameBox(QComboBox* box)
{
    // With this policy the width follows the 30 characters and not the entries, so names that
    // arrive page by page do not resize the box.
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
    auto* row = new QHBoxLayout;
    // First, because the cmd.add calls below name neither a menu nor a layout of their own.
    cmd.addMenuBar(outer, row);
    int n = 0;
    for (const PaperCommand& c : commands) cmd.add(QStringLiteral("Command%1").arg(++n), c.caption, c.run);
    // The buttons stay left of this stretch; what a caller later adds to *bar lands on the right.
    row->addStretch(1);
    outer->addLayout(row);
    if (bar) *bar = row;
    return outer;
}

void searchHead(QWidget* owner, ui::FieldSet& f, QVBoxLayout* outer, const QString& fromCaption,
                const QString& customerField, const std::function<void()>& list)
{
    auto* g = new QGridLayout;
    outer->addLayout(g);
    QLineEdit* from = f.period(QStringLiteral("A2"), QStringLiteral("DATA INICIAL"));
    QLineEdit* to = f.period(QStringLiteral("A3"), QStringLiteral("DATA FINAL"));
    QComboBox* customer = f.combo(customerField, QStringLiteral("CLIENTE"));
    customerNameBox(customer);
    g->addWidget(new QLabel(fromCaption, owner), 0, 0);
    g->addWidget(from, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("DATA FINAL:"), owner), 0, 2);
    g->addWidget(to, 0, 3);
    g->setColumnStretch(4, 1);
    g->addWidget(new QLabel(QStringLiteral("CLIENTE:"), owner), 1, 0);
    g->addWidget(customer, 1, 1, 1, 4);
    ui::onLeave(to, list);
    // list is captured by value, since the reference parameter is gone when the box is left. An
    // empty customer starts no listing.
    ui::onLeave(customer, [customer, list] {
        if (!customer->currentText().isEmpty()) list();
    });
}

void searchButtons(QWidget* owner, ui::Commands& cmd, QVBoxLayout* outer, const std::function<void()>& report)
{
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    cmd.setBar(bar);
    cmd.button(QStringLiteral("Command1"), QStringLiteral("&Relatório"), report);
    cmd.button(QStringLiteral("Command2"), QStringLiteral("&Volta"), [owner] { owner->close(); });
    outer->addLayout(bar);
}

void fillGrid(QTableWidget* grid, const QList<QStringList>& rows, int right)
{
    // Going through zero rows drops the old items, so a row with fewer texts than columns shows
    // blanks there.
    grid->setRowCount(0);
    grid->setRowCount(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < rows[i].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[i][c]);
            if (c == right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The grid takes ownership of the item.
            grid->setItem(i, c, item);
        }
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
