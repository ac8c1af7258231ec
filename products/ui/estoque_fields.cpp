/*
 * Makes the product screen's input fields and registers them by name, so its tabs can read and
 * write them without holding the widgets. Reading or writing an unknown name does nothing harmful:
 * it gives an empty text or is ignored. Small helpers build buttons and grids and refill pick
 * lists, and a label shows a picture fitted to the room it has.
 */
#include "products/ui/estoque_fields.h"

#include "common/ui/fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace products {

// Asking again for a name returns the line edit made the first time, and parent is then unused.
QLineEdit* FieldSet::box(QWidget* parent, const QString& name)
{
    if (auto* existing = qobject_cast<QLineEdit*>(widget(name))) return existing;
    return ui::FieldSet::add(new QLineEdit(parent), name);
}

QLineEdit* FieldSet::amountBox(QWidget* parent, const QString& name)
{
    QLineEdit* b = box(parent, name);
    ui::decimalBox(b, ui::Decimal::Money);
    return b;
}

QLineEdit* FieldSet::percentBox(QWidget* parent, const QString& name)
{
    QLineEdit* b = box(parent, name);
    // The decimal-comma filter only: what an empty box becomes is the screen's rule.
    ui::decimalBox(b, ui::Decimal::Percent);
    return b;
}

// Unlike box(), this makes a new combo on every call.
QComboBox* FieldSet::combo(QWidget* parent, const QString& name, bool typeAhead)
{
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    // Qt gives an editable combo its own completer, so this has to follow setEditable(). It leaves
    // completion to comboTypeAhead() where that is asked for.
    c->setCompleter(nullptr);
    c->setMaxVisibleItems(20);
    if (typeAhead) ui::comboTypeAhead(c);
    return ui::FieldSet::add(c, name);
}

QComboBox* FieldSet::comboBox(const QString& name) const { return qobject_cast<QComboBox*>(widget(name)); }

QString FieldSet::text(const QString& name) const
{
    // The price-table mark is read as the product stores it, not as a field's text.
    if (!has(name) || qobject_cast<QCheckBox*>(widget(name))) return {};
    return ui::FieldSet::text(name);
}

void FieldSet::setText(const QString& name, const QString& value)
{
    QWidget* w = widget(name);
    if (!w || qobject_cast<QCheckBox*>(w)) return;
    auto* le = qobject_cast<QLineEdit*>(w);
    // An input mask marks a date box here, so its text goes through setDateText() instead of being
    // set directly.
    if (le && !le->inputMask().isEmpty()) ui::setDateText(le, value);
    else ui::FieldSet::setText(name, value);
}

void FieldSet::focus(const QString& name) const
{
    if (QWidget* w = widget(name)) w->setFocus();
}

QList<QWidget*> FieldSet::all() const
{
    QList<QWidget*> out;
    for (const QString& n : names()) out << ui::FieldSet::widget(n);
    return out;
}

QPushButton* commandButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}

QTableWidget* productGrid(QWidget* parent, const QString& name, const QStringList& headers)
{
    QTableWidget* g = ui::listGrid(parent, name, headers);
    g->horizontalHeader()->setStretchLastSection(false);
    return g;
}

// Columns beyond the end of cells get no item; cell() reads those as empty text.
void appendRow(QTableWidget* g, const QStringList& cells)
{
    const int r = g->rowCount();
    g->insertRow(r);
    for (int c = 0; c < cells.size(); ++c) g->setItem(r, c, new QTableWidgetItem(cells[c]));
}

QString cell(const QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }

void refillCombo(QComboBox* c, const QStringList& items)
{
    // clear() wipes the typed text and addItems() then selects the first item, so the text is
    // saved first and put back last. With AB typed and a new list of X and Y, the box still shows
    // AB.
    const QString typed = c->currentText();
    c->clear();
    c->addItems(items);
    c->setEditText(typed);
}

ScaledPicture::ScaledPicture(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    // Keeps the picture from driving the layout: otherwise a new pixmap could resize the label,
    // which would rescale the pixmap again.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void ScaledPicture::setPicture(const QPixmap& pic)
{
    // The full-size picture is kept, so enlarging the label after shrinking it scales from the
    // original and loses no detail.
    m_picture = pic;
    rescale();
}

QSize ScaledPicture::sizeHint() const { return {320, 240}; }
QSize ScaledPicture::minimumSizeHint() const { return {80, 60}; }

void ScaledPicture::resizeEvent(QResizeEvent* ev)
{
    QLabel::resizeEvent(ev);
    rescale();
}

void ScaledPicture::rescale()
{
    if (m_picture.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    // At least 1 by 1, because scaling to an empty size gives a null pixmap. An 800x600 picture in
    // a 400x400 room comes out as 400x300.
    const QSize room = contentsRect().size().expandedTo(QSize(1, 1));
    // A small picture is shown at its own size; a large one shrinks to the room.
    const QPixmap shown = m_picture.width() <= room.width() && m_picture.height() <= room.height()
                              ? m_picture
                              : m_picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(shown);
}

} // namespace products
