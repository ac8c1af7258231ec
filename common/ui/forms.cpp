#include "common/ui/forms.h"

#include <QGridLayout>
#include <QHBoxLayout>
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
        h->addWidget(field, 1);
        h->addWidget(extra);
        form->addLayout(h, row, 1);
    } else {
        form->addWidget(field, row, 1);
    }
    ++row;
}

namespace {
class PageArea : public QScrollArea {
public:
    PageArea(QWidget* page, int maxHeight) : m_maxHeight(maxHeight)
    {
        setObjectName(page->objectName().isEmpty() ? QString() : page->objectName() + QStringLiteral("Area"));
        setWidget(page);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Enter moves the focus by a posted Tab or by code: keep the field in sight either way.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && widget() && widget()->isAncestorOf(now)) ensureWidgetVisible(now);
        });
    }
    QSize sizeHint() const override
    {
        const QSize page = widget()->sizeHint();
        const int bar = verticalScrollBar()->sizeHint().width();
        return {page.width() + bar + 2 * frameWidth(), qMin(page.height() + 2 * frameWidth(), m_maxHeight)};
    }
    QSize minimumSizeHint() const override
    {
        const int bar = verticalScrollBar()->sizeHint().width();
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

} // namespace ui
