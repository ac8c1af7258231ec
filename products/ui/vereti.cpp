/*
 * Lists numbered labels a page at a time, narrowed by the number typed in the search box. search()
 * gives the paged model a callback that reads the next rows on request, and the opening of the
 * screen, each change of the box and the renumbering button all go through it. The grid is
 * read-only; the stored numbers change only through padNumbers().
 */
#include "products/ui/vereti.h"
#include "common/ui/commands.h"

#include "products/core/labels.h"

#include "common/ui/fields.h"
#include "common/ui/fieldset.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace products {

VERETI::VERETI(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Buttons, menu words and keys run as commands: the focused field is left first.
    auto* cmd = new ui::Commands(this);
    setObjectName(QStringLiteral("VERETI"));
    setWindowTitle(QStringLiteral("Ver todas etiquetas"));
    auto* top = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_number = m_f.line(QStringLiteral("Text1"), QStringLiteral("Busca pelo nr."));
    m_number->setMaximumWidth(160);
    bar->addWidget(new QLabel(QStringLiteral("Busca pelo nr."), this));
    bar->addWidget(m_number);
    bar->addStretch();
    cmd->setBar(bar);
    cmd->button(QStringLiteral("Command1"), QStringLiteral("Atualiza"), [this] { padNumbers(); });
    cmd->button(QStringLiteral("Command2"), QStringLiteral("&Volta"), [this] { close(); });
    top->addLayout(bar);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    // The titles follow the order in which search() fills a row, so the label number is column 3,
    // under NOME. The model is a child of the grid and is deleted with it.
    m_rows = new ui::PagedModel({QStringLiteral("CODIGO"), QStringLiteral("DES"), QStringLiteral("CONTA"), QStringLiteral("NOME")}, m_grid);
    m_grid->setModel(m_rows);
    m_grid->setColumnWidth(0, 120);
    m_grid->setColumnWidth(1, 260);
    m_grid->setColumnWidth(2, 260);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    ui::stripeGrid(m_grid);
    top->addWidget(m_grid, 1);

    connect(m_number, &QLineEdit::textChanged, this, [this] { search(); });
    ui::installFieldBehaviour(this);
    resize(820, 520);
    // Setting up the box emits no change of text, so the first list has to be asked for here.
    search();
}

void VERETI::search()
{
    const QString prefix = m_number->text();
    // The callback outlives this call, so it holds its own copy of the prefix: later pages keep to
    // the search that started them. A null last means the first page, and an empty number is then
    // passed as the starting point.
    m_rows->reset([this, prefix](const ui::PagedModel::Row* last, int count) -> std::optional<QList<ui::PagedModel::Row>> {
        QString error;
        const auto labels = numberedLabels(prefix, last ? last->value(3) : QString(), count, &error);
        if (!labels) {
            ui::prompter().message(error, ui::Icon::Warning, windowTitle());
            // No value tells the model that the read failed, unlike an empty list, which means no
            // more rows.
            return std::nullopt;
        }
        QList<ui::PagedModel::Row> rows;
        for (const NumberedLabel& l : *labels) rows.append({l.code, l.description, l.document, l.number});
        return rows;
    });
}

void VERETI::padNumbers()
{
    db::Result r;
    {
        ui::BusyCursor busy;
        r = padLabelNumbers();
    }
    if (!r.ok) ui::prompter().message(r.message, ui::Icon::Warning, windowTitle());
    // The list is read again even after a failure, so that the grid shows what is stored now.
    search();
}

} // namespace products
