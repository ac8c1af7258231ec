#pragma once
// The lines of the counter sale, newest first, with their total and count.

#include "frontdesk/core/sale.h"

#include <QList>
#include <QWidget>

class QLabel;
class QTableWidget;

namespace frontdesk {

class ItemGrid : public QWidget {
    Q_OBJECT
public:
    explicit ItemGrid(QWidget* parent = nullptr);

    QTableWidget* grid = nullptr;   // Grid1
    QLabel* total = nullptr;        // t1
    QLabel* count = nullptr;        // itt

    const QList<SaleLine>& lines() const { return m_lines; }
    Money totalValue() const { return linesTotal(m_lines); }
    void addLine(const SaleLine& line);   // at the top
    void removeLine(int row);
    void clear();

private:
    void refresh();
    QList<SaleLine> m_lines;
};

} // namespace frontdesk
