#include "products/ui/estoque_fields.h"

#include "common/ui/fields.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace products {

QLineEdit* FieldSet::box(QWidget* parent, const QString& name)
{
    if (auto* existing = qobject_cast<QLineEdit*>(m_fields.value(name))) return existing;
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    m_fields[name] = b;
    return b;
}

QLineEdit* FieldSet::amountBox(QWidget* parent, const QString& name)
{
    QLineEdit* b = box(parent, name);
    ui::moneyBox(b);
    return b;
}

QLineEdit* FieldSet::percentBox(QWidget* parent, const QString& name)
{
    QLineEdit* b = box(parent, name);
    // The decimal-comma filter only: what an empty box becomes is the screen's rule.
    ui::moneyBox(b, true);
    return b;
}

QComboBox* FieldSet::combo(QWidget* parent, const QString& name, bool typeAhead)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    c->setMaxVisibleItems(20);
    if (typeAhead) ui::comboTypeAhead(c);
    m_fields[name] = c;
    return c;
}

QComboBox* FieldSet::comboBox(const QString& name) const { return qobject_cast<QComboBox*>(m_fields.value(name)); }

QString FieldSet::text(const QString& name) const
{
    QWidget* w = m_fields.value(name);
    if (auto* le = qobject_cast<QLineEdit*>(w)) return le->text();
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText();
    if (auto* pt = qobject_cast<QPlainTextEdit*>(w)) return pt->toPlainText();
    return {};
}

void FieldSet::setText(const QString& name, const QString& value)
{
    QWidget* w = m_fields.value(name);
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        if (le->inputMask().isEmpty()) le->setText(value);
        else ui::setDateText(le, value);
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        cb->setEditText(value);
    } else if (auto* pt = qobject_cast<QPlainTextEdit*>(w)) {
        pt->setPlainText(value);
    }
}

void FieldSet::focus(const QString& name) const
{
    if (QWidget* w = m_fields.value(name)) w->setFocus();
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

void appendRow(QTableWidget* g, const QStringList& cells)
{
    const int r = g->rowCount();
    g->insertRow(r);
    for (int c = 0; c < cells.size(); ++c) g->setItem(r, c, new QTableWidgetItem(cells[c]));
}

QString cell(const QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }

void refillCombo(QComboBox* c, const QStringList& items)
{
    const QString typed = c->currentText();
    c->clear();
    c->addItems(items);
    c->setEditText(typed);
}

ScaledPicture::ScaledPicture(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void ScaledPicture::setPicture(const QPixmap& pic)
{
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
    const QSize room = contentsRect().size().expandedTo(QSize(1, 1));
    // A small picture is shown at its own size; a large one shrinks to the room.
    const QPixmap shown = m_picture.width() <= room.width() && m_picture.height() <= room.height()
                              ? m_picture
                              : m_picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(shown);
}

} // namespace products
