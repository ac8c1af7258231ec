#pragma once
// A read-only grid model that fetches its rows a page at a time as the view scrolls to them, for
// lists that may hold years of a book. The caller's fetch returns the rows that follow a given
// row (the first page for none); a row may carry hidden cells after the shown columns (the keys
// the next page starts after). Each fetch is its own short read, so no lock is held between pages.

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

class QComboBox;
class QTableView;
class QWidget;

namespace ui {

class PagedModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Row = QStringList;
    // Rows after `last` (nullptr: from the start), at most `count`; nullopt when the read failed
    // (the list then stops where it is).
    using Fetch = std::function<std::optional<QList<Row>>(const Row* last, int count)>;

    explicit PagedModel(const QStringList& headers, QObject* parent = nullptr);

    // Starts over with a new source and fetches its first page.
    void reset(Fetch fetch, int pageSize = 200);
    // Shows the given rows, with nothing more to fetch.
    void setRows(const QList<Row>& rows);
    void clear() { setRows({}); }
    // Adds a row below the others; rows fetched later come above the rows added this way.
    void appendRow(const Row& row);
    // Right-aligned columns (amounts).
    void setRightAligned(const QList<int>& columns) { m_right = columns; }

    const Row& row(int r) const { return r < m_rows.size() ? m_rows.at(r) : m_added.at(r - m_rows.size()); }
    QString cell(int r, int c) const { return r >= 0 && r < rowCount() ? row(r).value(c) : QString(); }
    bool atEnd() const { return !m_fetch; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Takes rows off the list only (the source is not touched).
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    QStringList m_headers;
    QList<Row> m_rows;
    QList<Row> m_added;  // appendRow's, kept below the fetched ones
    Fetch m_fetch;
    Row m_last;  // the last row fetched (a removed row is not fetched again)
    bool m_hasLast = false;
    int m_pageSize = 200;
    QList<int> m_right;
};

// A fetch that reports a failure in a text, made into one that shows the failure's message: once,
// since a view may ask for the next page again while the message is up.
using ReportingFetch = std::function<std::optional<QList<PagedModel::Row>>(const PagedModel::Row* last, int count, QString* error)>;
PagedModel::Fetch showingFailure(ReportingFetch fetch);

// A read-only, striped, whole-row-selecting view of a paged model, its last column stretched.
QTableView* pagedView(QWidget* owner, const QString& name, PagedModel* model);

// A name box over a registry: its drop-down list reads the entries as it shows them (no copy of
// every entry per box), and its type-ahead asks `firstStartingWith` for the first entry starting
// with the typed text. Call again to read the list anew (after a save); the text shown stays.
void pagedCombo(QComboBox* combo, PagedModel::Fetch entries, std::function<QString(const QString& prefix)> firstStartingWith,
                int pageSize = 100);

} // namespace ui
