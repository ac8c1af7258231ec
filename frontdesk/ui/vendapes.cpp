#include "frontdesk/ui/vendapes.h"
#include "frontdesk/ui/hooks.h"

#include "common/format.h"
#include "common/ui/fields.h"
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

namespace frontdesk {

void ProductBrowseModel::setFilter(products::BrowseFilter filter, const QString& text)
{
    beginResetModel();
    m_filter = filter;
    m_text = text;
    error.clear();
    m_rows = products::browseProducts(filter, text, 0, kPage, &error);
    m_more = m_rows.size() == kPage;
    endResetModel();
}

QString ProductBrowseModel::code(int row) const { return row >= 0 && row < m_rows.size() ? m_rows[row].code : QString(); }
int ProductBrowseModel::rowCount(const QModelIndex& p) const { return p.isValid() ? 0 : int(m_rows.size()); }
int ProductBrowseModel::columnCount(const QModelIndex& p) const { return p.isValid() ? 0 : 6; }

QVariant ProductBrowseModel::data(const QModelIndex& i, int role) const
{
    if (!i.isValid() || i.row() >= m_rows.size()) return {};
    if (role == Qt::TextAlignmentRole && i.column() >= 2) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const products::BrowseRow& r = m_rows[i.row()];
    auto money = [](const std::optional<Money>& m) { return m ? fmt::money(*m) : QString(); };
    switch (i.column()) {
    case 0: return r.code;
    case 1: return r.description;
    case 2: return money(r.price1);
    case 3: return money(r.price2);
    case 4: return money(r.price3);
    case 5: return r.stock;
    }
    return {};
}

QVariant ProductBrowseModel::headerData(int s, Qt::Orientation o, int role) const
{
    static const char* const heads[] = {"Código", "Descrição", "Venda 1", "Venda 2", "Venda 3", "Estoque"};
    if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < 6) return QString::fromUtf8(heads[s]);
    return QAbstractTableModel::headerData(s, o, role);
}

bool ProductBrowseModel::canFetchMore(const QModelIndex& p) const { return !p.isValid() && m_more; }

void ProductBrowseModel::fetchMore(const QModelIndex& p)
{
    if (p.isValid() || !m_more) return;
    const QList<products::BrowseRow> more =
        products::browseProducts(m_filter, m_text, int(m_rows.size()), kPage, &error);
    m_more = more.size() == kPage;
    if (more.isEmpty()) return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + more.size() - 1));
    m_rows += more;
    endInsertRows();
}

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

    m_model = new ProductBrowseModel(this);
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

    onEnter(m_name, [] { ui::defaultCursor(); });
    onLeave(m_name, [this] { filterByName(); });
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
    m_model->setFilter(filter, text);
    if (!m_model->error.isEmpty()) ui::prompter().message(m_model->error, ui::Icon::Critical);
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
    const QString code = m_model->code(m_grid->currentIndex().row());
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
