#include "frontdesk/ui/vendapes.h"
#include "common/ui/leaving.h"

#include "common/format.h"
#include "common/ui/fields.h"
#include "common/ui/pagedmodel.h"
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
ui::PagedModel::Row browseCells(const products::BrowseRow& r)
{
    auto money = [](const std::optional<Money>& m) { return m ? fmt::money(*m) : QString(); };
    return {r.code, r.description, money(r.price1), money(r.price2), money(r.price3), r.stock};
}
} // namespace

VENDAPES::VENDAPES(QWidget* parent, Choose choose) : QWidget(parent, Qt::Window), m_choose(std::move(choose))
{
    setWindowTitle(QStringLiteral("Pesquisa"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    m_name = new QComboBox(this);
    m_name->setObjectName(QStringLiteral("Combo1"));
    m_name->setEditable(true);
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_brand = new QComboBox(this);
    m_brand->setObjectName(QStringLiteral("E7"));
    ui::comboTypeAhead(m_brand);
    m_group = new QComboBox(this);
    m_group->setObjectName(QStringLiteral("E26"));
    ui::comboTypeAhead(m_group);
    auto button = [this](const char* name, const QString& caption, void (VENDAPES::*f)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, f);
        return b;
    };
    g->addWidget(new QLabel(QStringLiteral("Busca por nome:"), this), 0, 0);
    g->addWidget(m_name, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Busca por marca:"), this), 1, 0);
    g->addWidget(m_brand, 1, 1);
    g->addWidget(button("Command2", QStringLiteral(">"), &VENDAPES::filterByBrand), 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Busca por grupo:"), this), 2, 0);
    g->addWidget(m_group, 2, 1);
    g->addWidget(button("Command3", QStringLiteral(">"), &VENDAPES::filterByGroup), 2, 2);
    g->addWidget(button("Command1", QStringLiteral("Ver todos"), &VENDAPES::showAll), 0, 3);
    auto* back = new QPushButton(QStringLiteral("Esc - Volta"), this);
    back->setObjectName(QStringLiteral("Command4"));
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    g->addWidget(back, 2, 3);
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
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { chooseCurrent(); });
    outer->addWidget(m_grid, 1);

    ui::onEnter(m_name, [] { ui::defaultCursor(); });
    ui::onLeave(m_name, [this] { filterByName(); });
    ui::installFieldBehaviour(this);

    m_brand->addItems(shell::pickList(QStringLiteral("C13.Mdb")));
    m_brand->setEditText(QString());
    m_group->addItems(shell::pickList(QStringLiteral("C14.Mdb")));
    m_group->setEditText(QString());
    apply(products::BrowseFilter::TableOrder, {});
    resize(900, 560);
    ui::centerForm(this);
    ui::defaultCursor();
}

void VENDAPES::apply(products::BrowseFilter filter, const QString& text)
{
    // Pages follow one another by position: the rows read so far are counted.
    auto read = std::make_shared<int>(0);
    auto error = std::make_shared<QString>();
    m_model->reset([filter, text, read, error](const ui::PagedModel::Row* last,
                                              int count) -> std::optional<QList<ui::PagedModel::Row>> {
        if (!last) *read = 0;
        const QList<products::BrowseRow> rows = products::browseProducts(filter, text, *read, count, error.get());
        if (!error->isEmpty()) return std::nullopt;
        *read += int(rows.size());
        QList<ui::PagedModel::Row> out;
        out.reserve(rows.size());
        for (const products::BrowseRow& r : rows) out << browseCells(r);
        return out;
    });
    if (!error->isEmpty()) ui::prompter().message(*error, ui::Icon::Critical);
    if (m_model->rowCount() > 0) m_grid->selectRow(0);
}

void VENDAPES::filterByName()
{
    const QString t = m_name->currentText();
    if (t.isEmpty()) return;
    apply(products::BrowseFilter::NamePrefix, t);
}

void VENDAPES::filterByBrand() { apply(products::BrowseFilter::Brand, m_brand->currentText()); }
void VENDAPES::filterByGroup() { apply(products::BrowseFilter::Group, m_group->currentText()); }
void VENDAPES::showAll() { apply(products::BrowseFilter::All, {}); }

void VENDAPES::chooseCurrent()
{
    const QString code = m_model->cell(m_grid->currentIndex().row(), 0);
    if (code.isEmpty()) return;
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
        emit cancelled();
        return;
    }
    QWidget::keyPressEvent(ev);
}

} // namespace frontdesk
