/*
 * Serves table views and combos from rows fetched a page at a time, each page starting after the
 * last row of the one before. reset() installs the source and loads the first page; views then
 * drive canFetchMore() and fetchMore() until the source is dropped, which is how the model marks
 * its end. Fetched and appended rows live in two lists that are numbered as one, fetched rows
 * first.
 */
#include "common/ui/pagedmodel.h"
#include "common/ui/fields.h"
#include "common/ui/prompter.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <memory>

namespace ui {

PagedModel::PagedModel(const QStringList& headers, QObject* parent) : QAbstractTableModel(parent), m_headers(headers) {}

void PagedModel::reset(Fetch fetch, int pageSize)
{
    beginResetModel();
    m_rows.clear();
    m_added.clear();
    m_hasLast = false;
    m_fetch = std::move(fetch);
    m_pageSize = pageSize > 0 ? pageSize : 200;
    endResetModel();
    // Fetched here rather than left to a view, so the rows are there as soon as reset() returns.
    fetchMore({});
}

void PagedModel::setRows(const QList<Row>& rows)
{
    beginResetModel();
    m_rows = rows;
    m_added.clear();
    m_hasLast = false;
    m_fetch = nullptr;
    endResetModel();
}

int PagedModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, which has no children in a flat table.
    return parent.isValid() ? 0 : int(m_rows.size() + m_added.size());
}

int PagedModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant PagedModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    // An editable combo over the model reads its entries' text in the edit role.
    if (role == Qt::DisplayRole || role == Qt::EditRole) return row(index.row()).value(index.column());
    if (role == Qt::TextAlignmentRole && m_right.contains(index.column()))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

QVariant PagedModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return m_headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool PagedModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && bool(m_fetch);
}

void PagedModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !m_fetch) return;
    const auto page = m_fetch(m_hasLast ? &m_last : nullptr, m_pageSize);
    // A short page ends the list without another read. With 400 rows and pages of 200, the second
    // page is full, so a third, empty one ends it.
    if (!page || page->size() < m_pageSize) m_fetch = nullptr;
    if (!page || page->isEmpty()) return;
    m_last = page->last();
    m_hasLast = true;
    // The range is inclusive and stops before the appended rows: 200 rows held and 50 fetched
    // announce 200 to 249, and appended rows move down by 50.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page->size() - 1));
    m_rows += *page;
    endInsertRows();
}

void PagedModel::appendRow(const Row& row)
{
    const int at = rowCount();
    beginInsertRows({}, at, at);
    m_added << row;
    endInsertRows();
}

bool PagedModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount()) return false;
    beginRemoveRows({}, row, row + count - 1);
    // Going from the bottom up keeps the lower numbers valid in both lists. With 5 fetched rows,
    // removing 3 to 6 takes appended rows 1 and 0, then fetched rows 4 and 3.
    for (int r = row + count - 1; r >= row; --r) {
        if (r < m_rows.size()) m_rows.remove(r);
        else m_added.remove(r - m_rows.size());
    }
    endRemoveRows();
    return true;
}

PagedModel::Fetch showingFailure(ReportingFetch fetch)
{
    // Copies of the returned function share this flag, so a failure seen by one silences them all.
    auto failed = std::make_shared<bool>(false);
    return [fetch = std::move(fetch), failed](const PagedModel::Row* last, int count) -> std::optional<QList<PagedModel::Row>> {
        if (*failed) return std::nullopt;
        QString error;
        auto page = fetch(last, count, &error);
        if (!page) {
            *failed = true;
            prompter().message(error, Icon::Critical);
        }
        return page;
    };
}

void pagedCombo(QComboBox* combo, PagedModel::Fetch entries, std::function<QString(const QString& prefix)> firstStartingWith,
                int pageSize)
{
    // Read before the model is touched, because resetting it and choosing no item can change the
    // edit text; it is put back last.
    const QString text = combo->currentText();
    auto* model = qobject_cast<PagedModel*>(combo->model());
    // Only the first call installs the model and the type-ahead; later calls keep both and replace
    // just the source of the entries.
    if (!model) {
        model = new PagedModel({QString()}, combo);
        combo->setModel(model);
        comboTypeAhead(combo, std::move(firstStartingWith));
    }
    model->reset(std::move(entries), pageSize);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

QTableView* pagedView(QWidget* owner, const QString& name, PagedModel* model)
{
    auto* v = new QTableView(owner);
    v->setObjectName(name);
    v->setModel(model);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->verticalHeader()->hide();
    v->verticalHeader()->setDefaultSectionSize(22);
    v->horizontalHeader()->setStretchLastSection(true);
    stripeGrid(v);
    return v;
}

} // namespace ui
