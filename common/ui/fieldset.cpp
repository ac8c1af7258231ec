/*
 * Keeps a map from field name to widget so that a screen reads and writes its inputs by name and
 * type. The builders create a widget on the screen and pass it, through add, to declare, which
 * fills both the map and the order list; decimal, date and period start from line and then hand
 * the box to a ui helper. Later calls find the widget again through widget, box or comboBox, so a
 * field must be declared before it is used. Texts are read and written by casting to the widget's
 * kind, while dates, money and numbers need a line edit.
 */
#include "common/ui/fieldset.h"

#include "common/dates.h"
#include "common/format.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace ui {

void FieldSet::declare(QWidget* w, const QString& name, const QString& caption)
{
    w->setObjectName(name);
    if (!caption.isEmpty()) setCaption(w, caption);
    // A name declared again keeps its first place in the order while the map moves on to the newer
    // widget. The test must come before the insert, or the name would always be found and never
    // listed. The map holds a bare pointer and owns nothing, so the widget must live as long as it
    // is used by name.
    if (!m_fields.contains(name)) m_order << name;
    m_fields.insert(name, w);
    attachField(w);
}

QLineEdit* FieldSet::line(const QString& name, const QString& caption, int maxLength)
{
    auto* e = new QLineEdit(m_screen);
    if (maxLength > 0) e->setMaxLength(maxLength);
    return add(e, name, caption);
}

QLineEdit* FieldSet::decimal(const QString& name, const QString& caption, Decimal kind)
{
    QLineEdit* e = line(name, caption);
    decimalBox(e, kind, caption);
    return e;
}

QLineEdit* FieldSet::date(const QString& name, const QString& caption)
{
    QLineEdit* e = line(name, caption);
    dateBox(e);
    return e;
}

QLineEdit* FieldSet::period(const QString& name, const QString& caption, const QString& fallback)
{
    QLineEdit* e = line(name, caption);
    periodBox(e, fallback);
    return e;
}

QComboBox* FieldSet::combo(const QString& name, const QString& caption, bool editable, const QStringList& items)
{
    auto* c = new QComboBox(m_screen);
    c->setEditable(editable);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    // Adding items to an empty combo makes Qt choose the first one, so that choice is undone here,
    // after addItems: an editable combo gets an empty text, a list combo gets index -1.
    if (editable) c->setEditText(QString());
    else c->setCurrentIndex(-1);
    return add(c, name, caption);
}

QPlainTextEdit* FieldSet::memo(const QString& name, const QString& caption)
{
    auto* m = new QPlainTextEdit(m_screen);
    // Enter makes a new line in a memo; Tab leaves it.
    keepEnter(m);
    m->setTabChangesFocus(true);
    return add(m, name, caption);
}

QCheckBox* FieldSet::check(const QString& name, const QString& caption)
{
    return add(new QCheckBox(caption, m_screen), name, caption);
}

QString FieldSet::caption(const QString& name) const { return captionOf(widget(name)); }

QWidget* FieldSet::widget(const QString& name) const
{
    QWidget* w = m_fields.value(name);
    // qFatal ends the program, so callers use the result without a null test.
    if (!w) qFatal("field %s was not declared", qPrintable(name));
    return w;
}

QLineEdit* FieldSet::box(const QString& name) const
{
    auto* e = qobject_cast<QLineEdit*>(widget(name));
    if (!e) qFatal("field %s is no box", qPrintable(name));
    return e;
}

QComboBox* FieldSet::comboBox(const QString& name) const
{
    auto* c = qobject_cast<QComboBox*>(widget(name));
    if (!c) qFatal("field %s is no combo", qPrintable(name));
    return c;
}

QString FieldSet::text(const QString& name) const
{
    const QWidget* w = widget(name);
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* k = qobject_cast<const QCheckBox*>(w)) return k->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    // A widget of another kind, declared through add, reads as empty; setText leaves it unchanged.
    return {};
}

void FieldSet::setText(const QString& name, const QString& text)
{
    QWidget* w = widget(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) c->setEditText(text);
        else c->setCurrentIndex(c->findText(text));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(text);
    else if (auto* k = qobject_cast<QCheckBox*>(w)) k->setChecked(text == QLatin1String("1") || text == QLatin1String("-1"));
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
}

QMap<QString, QString> FieldSet::texts(const QStringList& names) const
{
    QMap<QString, QString> out;
    // An empty list of names stands for all declared fields. The result is a QMap, so it comes out
    // sorted by name and not in the order of declaration.
    for (const QString& n : names.isEmpty() ? m_order : names) out.insert(n, text(n));
    return out;
}

void FieldSet::setTexts(const QMap<QString, QString>& values)
{
    // Fields missing from the map keep their text; a key that was never declared stops the program
    // in widget.
    for (auto it = values.cbegin(); it != values.cend(); ++it) setText(it.key(), it.value());
}

void FieldSet::clear(const QStringList& names)
{
    for (const QString& n : names.isEmpty() ? m_order : names) {
        QWidget* w = widget(n);
        // List combos are handled apart from setText because findText with an empty text would
        // choose a blank item if the list has one.
        if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable()) c->setCurrentIndex(-1);
        else if (auto* k = qobject_cast<QCheckBox*>(w)) k->setChecked(false);
        else setText(n, {});
    }
}

QDate FieldSet::date(const QString& name) const { return dates::fromDisplay(dateText(name)); }
// The ui:: prefix is needed: inside the class the plain name finds this method and hides the free
// function.
QString FieldSet::dateText(const QString& name) const { return ui::dateText(box(name)); }
void FieldSet::setDate(const QString& name, const QDate& d)
{
    setDateText(box(name), d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

Money FieldSet::money(Reading& r, const QString& name, Money whenEmpty) const { return r.money(box(name), whenEmpty); }
double FieldSet::number(Reading& r, const QString& name, double whenEmpty) const { return r.number(box(name), whenEmpty); }
std::optional<Money> FieldSet::money(const QString& name, Money whenEmpty) const { return readMoney(box(name), whenEmpty); }
std::optional<double> FieldSet::number(const QString& name, double whenEmpty) const { return readNumber(box(name), whenEmpty); }
void FieldSet::setMoney(const QString& name, Money m) { showMoney(box(name), m); }
void FieldSet::setNumber(const QString& name, double v, const QString& pattern) { box(name)->setText(fmt::number(v, pattern)); }

bool FieldSet::checked(const QString& name) const
{
    // An undeclared name still stops the program, but a declared field that is no check box just
    // reads as false, and setChecked ignores it.
    auto* k = qobject_cast<QCheckBox*>(widget(name));
    return k && k->isChecked();
}

void FieldSet::setChecked(const QString& name, bool on)
{
    if (auto* k = qobject_cast<QCheckBox*>(widget(name))) k->setChecked(on);
}

} // namespace ui
