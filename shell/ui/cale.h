#pragma once
// The month calendar: a caller asks for a date with GetDate; the keyboard and the mouse move
// through days, weeks and months; Enter or a double click accepts, Esc leaves.

#include <QDate>
#include <QDialog>
#include <QWidget>

class QLabel;

namespace shell {

class CaleMonth;

class Cale : public QDialog {
    Q_OBJECT
public:
    explicit Cale(QWidget* parent = nullptr);

    // Shows the calendar modally; on acceptance date takes the chosen day and true comes back.
    bool GetDate(QDate& date, const QString& title = {}, QWidget* field = nullptr);
    // The set-up of GetDate without showing (GetDate = prepare + exec).
    void prepare(const QDate& date, const QString& title = {}, QWidget* field = nullptr);

    QDate currentDate() const { return m_current; }
    bool accepted() const { return m_accepted; }
    void moveTo(const QDate& d);
    void acceptDay();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CaleMonth;
    QDate m_current;
    bool m_accepted = false;
    QLabel* m_month;
    CaleMonth* m_area;
};

// The month area: 7 columns (Sunday first) by 6 rows of day cells.
class CaleMonth : public QWidget {
    Q_OBJECT
public:
    explicit CaleMonth(Cale* owner);
    QSize sizeHint() const override { return {7 * 34 + 1, 6 * 24 + 1}; }
    int cellWidth() const { return (width() - 1) / 7; }
    int cellHeight() const { return (height() - 1) / 6; }
    // The day under a point, or 0 for an empty cell.
    int dayAt(const QPoint& p) const;
    QRect cellOf(int day) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    Cale* m_owner;
};

} // namespace shell
