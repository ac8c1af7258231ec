/*
 * Builds the recurring pieces of a form screen: captioned rows, a scrolling page, total boxes, a
 * period and a report's command row. The functions that take a row counter fill that grid row and
 * then step the counter, so a screen calls them from top to bottom with one shared variable. A
 * Period keeps the two boxes made by periodRow, and asking it for a date can first write one into
 * an empty box.
 */
#include "common/ui/forms.h"
#include "common/ui/commands.h"
#include "common/ui/fields.h"
#include "common/dates.h"

#include <QLineEdit>
#include <QPushButton>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace ui {

void addFormRow(QGridLayout* form, int& row, QWidget* owner, const QString& caption, QWidget* field, QWidget* extra)
{
    form->addWidget(new QLabel(caption, owner), row, 0);
    if (extra) {
        auto* h = new QHBoxLayout;
        // The stretch of 1 gives the field the spare width, while the extra widget keeps its own
        // size.
        h->addWidget(field, 1);
        h->addWidget(extra);
        form->addLayout(h, row, 1);
    } else {
        form->addWidget(field, row, 1);
    }
    ++row;
}

QVBoxLayout* captionAbove(QWidget* owner, const QString& caption, QWidget* field)
{
    auto* box = new QVBoxLayout;
    box->setSpacing(2);
    box->addWidget(new QLabel(caption, owner));
    box->addWidget(field);
    return box;
}

namespace {
// Replaces the size hints of QScrollArea, which limits its own to a multiple of the font height
// and would open a tall page too small.
class PageArea : public QScrollArea {
public:
    PageArea(QWidget* page, int maxHeight) : m_maxHeight(maxHeight)
    {
        // The name is taken once, so the page must be named before it is wrapped: "Dados" gives
        // "DadosArea".
        setObjectName(page->objectName().isEmpty() ? QString() : page->objectName() + QStringLiteral("Area"));
        setWidget(page);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Enter moves the focus by a posted Tab or by code: keep the field in sight either way.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            // The signal covers the whole application and now is null when focus leaves it, so
            // only widgets inside this page are scrolled to.
            if (now && widget() && widget()->isAncestorOf(now)) ensureWidgetVisible(now);
        });
    }
    QSize sizeHint() const override
    {
        const QSize page = widget()->sizeHint();
        // Room for the vertical bar is always added: the horizontal bar is off, so a page narrowed
        // by the vertical one could not be scrolled sideways. With no frame and a maxHeight of
        // 520, a page 400 high asks for 400 and one 900 high asks for 520.
        const int bar = verticalScrollBar()->sizeHint().width();
        return {page.width() + bar + 2 * frameWidth(), qMin(page.height() + 2 * frameWidth(), m_maxHeight)};
    }
    QSize minimumSizeHint() const override
    {
        const int bar = verticalScrollBar()->sizeHint().width();
        // The width may not go below the page's minimum, but the height may shrink to 120 because
        // the rest can be scrolled.
        return {widget()->minimumSizeHint().width() + bar, 120};
    }

private:
    int m_maxHeight;
};
} // namespace

QWidget* scrollingPage(QWidget* page, int maxHeight) { return new PageArea(page, maxHeight); }

QLabel* totalLabel(QWidget* parent, const QString& name, int minWidth, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(minWidth);
    return l;
}

QLineEdit* totalBox(QWidget* parent, const QString& name, int width, const QString& text)
{
    auto* t = new QLineEdit(text, parent);
    t->setObjectName(name);
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setAlignment(Qt::AlignRight);
    t->setFixedWidth(width);
    return t;
}

QLineEdit* periodField(QWidget* owner, const QString& name, const QString& fallback, const QString& initial, int width)
{
    auto* d = new QLineEdit(owner);
    d->setObjectName(name);
    d->setFixedWidth(width);
    periodBox(d, fallback);
    if (!initial.isEmpty()) setDateText(d, initial);
    return d;
}

namespace {
QDate boundOf(QLineEdit* box)
{
    // An empty box is filled before it is read, so the screen shows the same date that the caller
    // gets. A box without the property yields an empty string, which leads to today.
    if (dateText(box).isEmpty()) {
        const QString fb = box->property("oticaPeriodFallback").toString();
        setDateText(box, fb.isEmpty() ? dates::today() : fb);
    }
    return dates::fromDisplay(dateText(box));
}
} // namespace

QDate Period::fromDate() const { return boundOf(from); }
QDate Period::toDate() const { return boundOf(to); }

Period periodRow(QWidget* owner, QGridLayout* form, int& row, const PeriodFields& fields)
{
    Period p;
    p.from = periodField(owner, fields.fromName, fields.fromFallback);
    p.to = periodField(owner, fields.toName, fields.toFallback);
    auto* h = new QHBoxLayout;
    h->addWidget(p.from);
    h->addSpacing(12);
    h->addWidget(new QLabel(fields.toCaption, owner));
    h->addWidget(p.to);
    h->addStretch(1);
    form->addWidget(new QLabel(fields.fromCaption, owner), row, 0);
    form->addLayout(h, row, 1);
    ++row;
    return p;
}

QHBoxLayout* reportButtons(Commands& cmd, std::function<void()> print, std::function<void()> choosePrinter,
                           const ReportButtonNames& names)
{
    auto* row = new QHBoxLayout;
    // The stretch goes in first so that what joins the row later is pushed to the right.
    row->addStretch();
    cmd.setBar(row);
    cmd.button(names.print, QStringLiteral("&Imprime"), std::move(print));
    cmd.button(names.select, QStringLiteral("&Seleciona"), std::move(choosePrinter));
    QWidget* screen = cmd.screen();
    // The lambda runs on a later click, so it holds the screen's pointer and does not rely on the
    // cmd reference.
    cmd.button(names.back, QStringLiteral("&Volta"), [screen] { screen->close(); });
    return row;
}

} // namespace ui
