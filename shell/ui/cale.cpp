/*
 * Lets a caller pick a date from a one-month calendar shown as a modal dialog. The dialog owns the
 * single piece of shared state, m_current, which is both the selected day and the month on view.
 * The month area keeps no date of its own: it reads its owner's when painting and when finding the
 * day under the mouse, and sends changes back through moveTo(), which refreshes the heading and
 * the cells. Moving is separate from choosing, and GetDate() hands the date over after acceptDay()
 * has set the accepted flag.
 */
#include "shell/ui/cale.h"
#include "common/dates.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace shell {

namespace {
// Qt numbers Monday 1 to Sunday 7, and the remainder turns Sunday into 0. A month that starts on a
// Wednesday gives 3, meaning three blank cells before day 1.
int firstColumn(const QDate& d) { return QDate(d.year(), d.month(), 1).dayOfWeek() % 7; }  // Sunday = 0

QDate addMonthsClamped(const QDate& d, int months)
{
    // QDate::addMonths already clamps the day to the month's last one (31/01 -> 28/02).
    return d.addMonths(months);
}
} // namespace

Cale::Cale(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Cale"));
    setWindowTitle(QStringLiteral("Calendário"));
    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* prev = new QLabel(QStringLiteral("<<"), this);
    prev->setObjectName(QStringLiteral("lblPrev"));
    m_month = new QLabel(this);
    m_month->setObjectName(QStringLiteral("lblMonth"));
    m_month->setAlignment(Qt::AlignCenter);
    auto* next = new QLabel(QStringLiteral(">>"), this);
    next->setObjectName(QStringLiteral("lblNext"));
    // A QLabel has no clicked signal, so the dialog watches both arrows through eventFilter().
    for (QLabel* l : {prev, next}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    top->addWidget(prev);
    top->addWidget(m_month, 1);
    top->addWidget(next);
    lay->addLayout(top);
    auto* days = new QGridLayout;
    const char* initials[] = {"D", "S", "T", "Q", "Q", "S", "S"};
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(QString::fromLatin1(initials[i]), this);
        l->setAlignment(Qt::AlignCenter);
        days->addWidget(l, 0, i);
    }
    lay->addLayout(days);
    m_area = new CaleMonth(this);
    m_area->setObjectName(QStringLiteral("picMonth"));
    lay->addWidget(m_area);
    // Comes after all the widgets are in the layout, since the size hint is worked out from them.
    setFixedSize(sizeHint());
    m_current = dates::currentDate();
    moveTo(m_current);
}

// An invalid date starts the calendar on the current day, an empty title keeps the present one,
// and without a field the dialog is not moved. The accepted flag is cleared so that an earlier
// choice made in the same dialog cannot count for this one.
void Cale::prepare(const QDate& date, const QString& title, QWidget* field)
{
    m_accepted = false;
    moveTo(date.isValid() ? date : dates::currentDate());
    if (!title.isEmpty()) setWindowTitle(title);
    if (field) {
        // Under the field, the calendar's right edge on the field's right edge.
        const QPoint bottomRight = field->mapToGlobal(QPoint(field->width(), field->height()));
        // A field ending at x = 500 and a calendar 260 wide put the left edge at 240.
        move(bottomRight.x() - frameGeometry().width(), bottomRight.y());
    }
    // The arrow, page and Enter keys are handled by the month area, so it must have the focus from
    // the start.
    m_area->setFocus();
}

bool Cale::GetDate(QDate& date, const QString& title, QWidget* field)
{
    prepare(date, title, field);
    exec();
    // On cancelling, the caller's date is left untouched, even if the selection was moved
    // meanwhile.
    if (!m_accepted) return false;
    date = m_current;
    return true;
}

// The one place that changes m_current, so the heading and the cells cannot show different months.
// An invalid date is ignored and the old selection stays.
void Cale::moveTo(const QDate& d)
{
    if (!d.isValid()) return;
    m_current = d;
    m_month->setText(QLocale().toString(d, QStringLiteral("MMMM yyyy")));
    m_area->update();
}

void Cale::acceptDay()
{
    // Set before accept(), because exec() returns after that and GetDate() then looks at this
    // flag.
    m_accepted = true;
    accept();
}

bool Cale::eventFilter(QObject* watched, QEvent* event)
{
    auto* l = qobject_cast<QLabel*>(watched);
    if (!l) return false;
    // Any watched label other than lblPrev counts as the forward arrow, so a further label given
    // this filter would step a month ahead.
    const int step = l->objectName() == QLatin1String("lblPrev") ? -1 : 1;
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        moveTo(addMonthsClamped(m_current, step));
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A double click moves one month more than its first press did.
        moveTo(addMonthsClamped(m_current, step));
        return true;
    }
    return false;
}

CaleMonth::CaleMonth(Cale* owner) : QWidget(owner), m_owner(owner)
{
    // A plain QWidget takes no focus by default; without this policy the key handler would never
    // be reached.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(sizeHint());
    setAutoFillBackground(true);
}

// Counts cells from the top left, row by row. If the month starts on a Wednesday, day 5 has index
// 3 + 5 - 1 = 7, which is column 0 of row 1; with cells of 34 by 24 that is x = 0, y = 24.
QRect CaleMonth::cellOf(int day) const
{
    const int index = firstColumn(m_owner->m_current) + day - 1;
    return QRect((index % 7) * cellWidth(), (index / 7) * cellHeight(), cellWidth(), cellHeight());
}

// The inverse of cellOf(). With cells of 34 by 24 and a month starting on a Wednesday, the point
// (40, 30) lies in column 1, row 1, giving 1 + 7 - 3 + 1 = 6. Results below 1 or past the month's
// end are blank cells and give 0.
int CaleMonth::dayAt(const QPoint& p) const
{
    // An area squeezed to almost nothing has cells of size zero, and the divisions below would
    // fail.
    if (cellWidth() <= 0 || cellHeight() <= 0) return 0;
    const int day = p.x() / cellWidth() + (p.y() / cellHeight()) * 7 - firstColumn(m_owner->m_current) + 1;
    return day >= 1 && day <= m_owner->m_current.daysInMonth() ? day : 0;
}

void CaleMonth::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QDate cur = m_owner->m_current;
    const QDate today = dates::currentDate();
    const QPalette pal = QApplication::palette();
    for (int d = 1; d <= cur.daysInMonth(); ++d) {
        const QRect r = cellOf(d);
        QFont f = font();
        // Year and month are compared too; otherwise the same day number would be bold in each
        // month shown.
        f.setBold(today.year() == cur.year() && today.month() == cur.month() && today.day() == d);
        p.setFont(f);
        // Column 0 holds the Sundays, which are drawn in red.
        p.setPen((firstColumn(cur) + d - 1) % 7 == 0 ? QColor(0xFF, 0, 0) : QColor(Qt::black));
        p.drawText(r, Qt::AlignCenter, QString::number(d));
    }
    // The sunken frame round the current day.
    const QRect r = cellOf(cur.day()).adjusted(0, 0, -1, -1);
    // Dark lines on the top and left with light ones on the bottom and right make the cell look
    // pressed in.
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void CaleMonth::keyPressEvent(QKeyEvent* e)
{
    const QDate cur = m_owner->m_current;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: m_owner->acceptDay(); break;
    case Qt::Key_Escape: m_owner->reject(); break;
    case Qt::Key_PageUp: m_owner->moveTo(addMonthsClamped(cur, -1)); break;
    case Qt::Key_PageDown: m_owner->moveTo(addMonthsClamped(cur, 1)); break;
    // Day and week steps may cross a month's edge: Left on 01/03 gives the last day of February,
    // and moveTo() then switches the whole view to that month.
    case Qt::Key_Left: m_owner->moveTo(cur.addDays(-1)); break;
    case Qt::Key_Right: m_owner->moveTo(cur.addDays(1)); break;
    case Qt::Key_Up: m_owner->moveTo(cur.addDays(-7)); break;
    case Qt::Key_Down: m_owner->moveTo(cur.addDays(7)); break;
    // Returns before the accept() below, so that an unhandled key travels on to the dialog.
    default: e->ignore(); return;
    }
    e->accept();
}

void CaleMonth::mousePressEvent(QMouseEvent* e)
{
    const int day = dayAt(e->position().toPoint());
    // Zero means a blank cell, and the selection stays where it was.
    if (day > 0) {
        const QDate cur = m_owner->m_current;
        m_owner->moveTo(QDate(cur.year(), cur.month(), day));
    }
}

// The first press of the pair has already gone through mousePressEvent() and moved the selection,
// so no position is needed here.
void CaleMonth::mouseDoubleClickEvent(QMouseEvent*) { m_owner->acceptDay(); }

} // namespace shell
