/*
 * Searches the products and hands the chosen code to a callback. The filter methods end in apply,
 * which gives the model a reader that fetches rows page by page; chooseCurrent takes the code from
 * the current row, closes the window and then calls the callback. The window deletes itself on
 * closing, so it has to be created with new and not used after that.
 */
#include "frontdesk/ui/vendapes.h"
#include "common/ui/leaving.h"

#include "common/format.h"
#include "common/ui/fields.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/document.h"
#include "common/ui/prompter.h"
#include "shell/core/picklists.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace frontdesk {

namespace {
// Turns a product into cells in the order of the model's headings; chooseCurrent relies on the
// code being in column 0. A missing price gives an empty cell, so it cannot be mistaken for a
// price of zero.
ui::PagedModel::Row browseCells(const products::BrowseRow& r)
{
    auto money = [](const std::optional<Money>& m) { return m ? fmt::money(*m) : QString(); };
    return {r.code, r.description, money(r.price1), money(r.price2), money(r.price3), r.stock};
}
} // namespace

VENDAPES::VENDAPES(QWidget* parent, Choose choose)
    : QWidget(parent, Qt::Window), m_choose(std::move(choose)), m_f(this), m_cmd(this)
{
    setWindowTitle(QStringLiteral("Pesquisa"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    // Declared in the order Enter walks them.
    QComboBox* name = m_f.combo(QStringLiteral("Combo1"), QStringLiteral("Busca por nome"));
    QComboBox* brand = m_f.combo(QStringLiteral("E7"), QStringLiteral("Busca por marca"));
    ui::comboTypeAhead(brand);
    QComboBox* group = m_f.combo(QStringLiteral("E26"), QStringLiteral("Busca por grupo"));
    ui::comboTypeAhead(group);
    g->addWidget(new QLabel(QStringLiteral("Busca por nome:"), this), 0, 0);
    g->addWidget(name, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Busca por marca:"), this), 1, 0);
    g->addWidget(brand, 1, 1);
    g->addWidget(m_cmd.button(QStringLiteral("Command2"), QStringLiteral(">"), [this] { filterByBrand(); }), 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Busca por grupo:"), this), 2, 0);
    g->addWidget(group, 2, 1);
    g->addWidget(m_cmd.button(QStringLiteral("Command3"), QStringLiteral(">"), [this] { filterByGroup(); }), 2, 2);
    g->addWidget(m_cmd.button(QStringLiteral("Command1"), QStringLiteral("Ver todos"), [this] { showAll(); }), 0, 3);
    g->addWidget(m_cmd.button(QStringLiteral("Command4"), QStringLiteral("Esc - Volta"), [this] { close(); }), 2, 3);
    g->setColumnStretch(1, 1);
    outer->addLayout(g);

    m_model = new ui::PagedModel({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Venda 1"),
                                  QStringLiteral("Venda 2"), QStringLiteral("Venda 3"), QStringLiteral("Estoque")},
                                 this);
    m_model->setRightAligned({2, 3, 4, 5});
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->setColumnWidth(0, 110);
    for (int c = 2; c < 6; ++c) m_grid->setColumnWidth(c, 90);
    // The grid gets key presses before the window does, so Enter in it is caught by a filter.
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { chooseCurrent(); });
    outer->addWidget(m_grid, 1);

    ui::onEnter(name, [] { ui::defaultCursor(); });
    ui::onLeave(name, [this] { filterByName(); });
    ui::installFieldBehaviour(this);

    // A pick list that could not be read is said, never offered as an empty list.
    for (const auto& [box, file] : {std::pair{brand, QStringLiteral("C13.Mdb")}, std::pair{group, QStringLiteral("C14.Mdb")}}) {
        // Each list is handled alone: if one file cannot be read, its box stays empty and the
        // other is still filled.
        const auto entries = shell::readPickList(file);
        if (ui::said(entries, windowTitle())) box->addItems(*entries);
        // Adding items to an empty combo selects the first one; clearing the text keeps it from
        // standing as a filter.
        box->setEditText(QString());
    }
    apply(products::BrowseFilter::TableOrder, {});
    resize(900, 560);
    ui::centerForm(this);
    ui::defaultCursor();
}

void VENDAPES::apply(products::BrowseFilter filter, const QString& text)
{
    // Pages follow one another by position: the rows read so far are counted.
    auto read = std::make_shared<int>(0);
    // Shared pointers, because the model keeps the reader and calls it for later pages after apply
    // has returned; plain locals captured by reference would be gone by then.
    auto error = std::make_shared<QString>();
    m_model->reset([filter, text, read, error](const ui::PagedModel::Row* last,
                                              int count) -> std::optional<QList<ui::PagedModel::Row>> {
        // No last row means a first page, so counting restarts. With pages of 100 rows the calls
        // start at positions 0, 100 and 200.
        if (!last) *read = 0;
        const QList<products::BrowseRow> rows = products::browseProducts(filter, text, *read, count, error.get());
        // Leaving before the count moves on means that another attempt would ask for the same
        // position.
        if (!error->isEmpty()) return std::nullopt;
        *read += int(rows.size());
        QList<ui::PagedModel::Row> out;
        out.reserve(rows.size());
        for (const products::BrowseRow& r : rows) out << browseCells(r);
        return out;
    });
    if (!error->isEmpty()) ui::prompter().message(*error, ui::Icon::Critical);
    // Gives the grid a current row at once, so Enter can choose without an arrow key first.
    if (m_model->rowCount() > 0) m_grid->selectRow(0);
}

void VENDAPES::filterByName()
{
    const QString t = m_f.text(QStringLiteral("Combo1"));
    // An empty box keeps the list as it is; otherwise merely passing through with Tab would reload
    // it.
    if (t.isEmpty()) return;
    apply(products::BrowseFilter::NamePrefix, t);
}

// The brand and group buttons filter even on an empty text, unlike filterByName.
void VENDAPES::filterByBrand() { apply(products::BrowseFilter::Brand, m_f.text(QStringLiteral("E7"))); }
void VENDAPES::filterByGroup() { apply(products::BrowseFilter::Group, m_f.text(QStringLiteral("E26"))); }
void VENDAPES::showAll() { apply(products::BrowseFilter::All, {}); }

void VENDAPES::chooseCurrent()
{
    const QString code = m_model->cell(m_grid->currentIndex().row(), 0);
    if (code.isEmpty()) return;
    // The callback is copied out first because close() schedules this object's deletion; it then
    // runs with the search window already closed.
    Choose choose = m_choose;
    close();
    if (choose) choose(code);
}

bool VENDAPES::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == m_grid && ev->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(ev)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            chooseCurrent();
            return true;
        }
    }
    return QWidget::eventFilter(obj, ev);
}

void VENDAPES::keyPressEvent(QKeyEvent* ev)
{
    if (ev->key() == Qt::Key_Escape) {
        close();
        // Emitting after close() works because Qt defers the deletion to the event loop. The
        // button that closes the window does not send this signal.
        emit cancelled();
        return;
    }
    QWidget::keyPressEvent(ev);
}

} // namespace frontdesk
