#include "common/ui/fields.h"
#include "common/ui/leaving.h"
#include "common/core/keyfilters.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/money.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QHeaderView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

namespace ui {

namespace {

const char* kAttached = "oticaFieldAttached";
const char* kKind = "oticaFieldKind";      // "money", "percent", "date", "period"
const char* kFallback = "oticaPeriodFallback";
const char* kPrefixSource = "oticaTypeAheadSource";

// A combo's look-up of the first entry starting with a typed prefix (a list over a registry).
class PrefixSource : public QObject {
public:
    PrefixSource(QObject* parent, std::function<QString(const QString&)> f) : QObject(parent), find(std::move(f))
    {
        setObjectName(QString::fromLatin1(kPrefixSource));
    }
    std::function<QString(const QString&)> find;
};

void setBack(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

QWidget* colourTarget(QWidget* w)
{
    // An editable combo's line edit is its focus proxy: colour the combo.
    if (auto* le = qobject_cast<QLineEdit*>(w))
        if (auto* cb = qobject_cast<QComboBox*>(le->parentWidget())) return cb;
    return w;
}

void postTab(QWidget* w)
{
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

void leaveMoney(QLineEdit* le, bool percent)
{
    const QString t = le->text().trimmed();
    if (t.isEmpty()) {
        le->setText(percent ? QStringLiteral("0") : QStringLiteral("0,00"));
        return;
    }
    if (percent) return;
    // Two decimals at least; an amount that holds more (the price chain keeps four) keeps them.
    if (auto m = Money::parse(t)) {
        const qint64 raw = m->raw();
        const char* pattern = raw % 100 == 0 ? "#,##0.00" : raw % 10 == 0 ? "#,##0.000" : "#,##0.0000";
        le->setText(fmt::number(*m, QString::fromLatin1(pattern)));
    }
}

bool validDate(const QString& t) { return dates::fromDisplay(t).isValid(); }

class FieldFilter : public QObject {
public:
    static FieldFilter* instance()
    {
        static FieldFilter* f = new FieldFilter(qApp);
        return f;
    }
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w) return false;
        switch (ev->type()) {
        case QEvent::FocusIn: {
            setBack(colourTarget(w), kFocusColour);
            QPointer<QWidget> guard(w);
            QTimer::singleShot(0, w, [guard] {
                if (!guard) return;
                if (auto* le = qobject_cast<QLineEdit*>(guard.data())) le->selectAll();
                else if (auto* cb = qobject_cast<QComboBox*>(guard.data()); cb && cb->lineEdit()) cb->lineEdit()->selectAll();
                else if (auto* sb = qobject_cast<QAbstractSpinBox*>(guard.data())) sb->selectAll();
            });
            break;
        }
        case QEvent::FocusOut: {
            setBack(colourTarget(w), Qt::white);
            if (!isLeaving(ev)) break;
            if (auto* le = qobject_cast<QLineEdit*>(w)) {
                const QString kind = le->property(kKind).toString();
                if (kind == QLatin1String("money")) leaveMoney(le, false);
                else if (kind == QLatin1String("percent")) leaveMoney(le, true);
                else if (kind == QLatin1String("date")) {
                    if (!validDate(le->text())) le->clear();
                } else if (kind == QLatin1String("period")) {
                    if (!validDate(le->text())) {
                        const QString fb = le->property(kFallback).toString();
                        le->setText(fb.isEmpty() ? dates::today() : fb);
                    }
                }
            }
            break;
        }
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(ev);
            const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
            if (enter && ke->modifiers() == Qt::NoModifier) {
                // Enter on a command button clicks it, as on the old forms (Qt only does so in dialogs).
                if (auto* pb = qobject_cast<QPushButton*>(w)) {
                    if (pb->isEnabled()) pb->click();
                    return true;
                }
                if (w->property("oticaEnterKeepsLine").toBool()) return false;
                postTab(w);
                return true;
            }
            if (auto* le = qobject_cast<QLineEdit*>(w)) {
                const QString kind = le->property(kKind).toString();
                if ((kind == QLatin1String("money") || kind == QLatin1String("percent")) && !ke->text().isEmpty()) {
                    const QChar c = ke->text().at(0);
                    if (c.unicode() < 32 && c.unicode() != keys::kBackspace) return false;  // editing keys
                    // A comma is refused while the field holds one, even a selected one.
                    const int k = keys::decimalKeyFilter(le->text(), c.unicode() < 128 ? c.unicode() : 0);
                    if (k == keys::kNone) return true;
                    if (k == keys::kComma && c != ',') {
                        le->insert(QStringLiteral(","));
                        return true;
                    }
                    return false;
                }
            }
            if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->isEditable() && cb->property("oticaTypeAhead").toBool()) {
                const QString t = ke->text();
                if (t.size() == 1 && t[0].unicode() >= 32 && cb->lineEdit()) {
                    QLineEdit* le = cb->lineEdit();
                    if (auto* source = dynamic_cast<PrefixSource*>(
                            cb->findChild<QObject*>(QString::fromLatin1(kPrefixSource), Qt::FindDirectChildrenOnly))) {
                        const int at = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
                        const QString prefix = le->text().left(at) + t;
                        const QString found = source->find(prefix);
                        if (found.isEmpty()) return false;
                        le->setText(found);
                        le->setSelection(int(found.size()), -int(found.size() - prefix.size()));
                        return true;
                    }
                    QStringList items;
                    for (int i = 0; i < cb->count(); ++i) items << cb->itemText(i);
                    const int caret = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
                    const keys::TypeAhead r = keys::comboTypeAhead(items, le->text(), caret, t[0]);
                    if (r.index >= 0) {
                        cb->setCurrentIndex(r.index);
                        le->setText(r.text);
                        // The rest of the item is selected, the caret after the typed prefix.
                        le->setSelection(r.text.size(), -r.selLength);
                        return true;
                    }
                }
            }
            break;
        }
        default:
            break;
        }
        return false;
    }
};

bool isField(QWidget* w)
{
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
           qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractButton*>(w) ||
           qobject_cast<QAbstractItemView*>(w);
}

} // namespace

void attachField(QWidget* field)
{
    if (!field || field->property(kAttached).toBool()) return;
    // The line edit inside a combo is driven through the combo.
    if (auto* le = qobject_cast<QLineEdit*>(field); le && qobject_cast<QComboBox*>(le->parentWidget())) return;
    if (qobject_cast<QAbstractItemView*>(field)) {
        field->setProperty(kAttached, true);
        return;  // grids keep Enter for their own editing
    }
    field->setProperty(kAttached, true);
    field->installEventFilter(FieldFilter::instance());
}

void installFieldBehaviour(QWidget* screen)
{
    for (QWidget* w : screen->findChildren<QWidget*>())
        if (isField(w)) attachField(w);
}

void enterAsTab(QWidget* field) { attachField(field); }

void moneyBox(QLineEdit* box, bool percentage)
{
    box->setProperty(kKind, percentage ? QStringLiteral("percent") : QStringLiteral("money"));
    box->setAlignment(Qt::AlignRight);
    attachField(box);
}

void dateBox(QLineEdit* box)
{
    box->setInputMask(QStringLiteral("99/99/9999"));
    box->setProperty(kKind, QStringLiteral("date"));
    attachField(box);
}

void periodBox(QLineEdit* box, const QString& fallback)
{
    box->setInputMask(QStringLiteral("99/99/9999"));
    box->setProperty(kKind, QStringLiteral("period"));
    box->setProperty(kFallback, fallback);
    attachField(box);
}

QString dateText(const QLineEdit* box)
{
    const QString t = box->text();
    return validDate(t) ? t : QString();
}

void setDateText(QLineEdit* box, const QString& ddmmyyyy)
{
    if (ddmmyyyy.isEmpty()) box->clear();
    else box->setText(ddmmyyyy);
}

void comboTypeAhead(QComboBox* combo)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->setProperty("oticaTypeAhead", true);
    attachField(combo);
}

void comboTypeAhead(QComboBox* combo, std::function<QString(const QString& prefix)> firstStartingWith)
{
    comboTypeAhead(combo);
    delete combo->findChild<QObject*>(QString::fromLatin1(kPrefixSource), Qt::FindDirectChildrenOnly);
    new PrefixSource(combo, std::move(firstStartingWith));
}

void stripeGrid(QAbstractItemView* grid, const QColor& colour)
{
    grid->setAlternatingRowColors(true);
    QPalette p = grid->palette();
    p.setColor(QPalette::AlternateBase, colour);
    grid->setPalette(p);
}

QTableWidget* listGrid(QWidget* parent, const QString& name, const QStringList& headers)
{
    auto* g = new QTableWidget(0, int(headers.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(headers);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    stripeGrid(g);
    return g;
}

void centerForm(QWidget* form)
{
    QScreen* s = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect r = s->availableGeometry();
    const QSize sz = form->frameSize().isValid() && !form->frameSize().isEmpty() ? form->frameSize() : form->size();
    form->move(r.x() + (r.width() - sz.width()) / 2, r.y() + (r.height() - sz.height()) / 2);
}

void hourglassCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void defaultCursor()
{
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void fitWidthTo(QLineEdit* box, const QString& sample)
{
    const QFontMetrics fm(box->font());
    const QMargins tm = box->textMargins();
    // The text plus the line edit's own inner margins and the cursor, with two characters to spare.
    const int text = fm.horizontalAdvance(sample + QStringLiteral("00")) + tm.left() + tm.right() + 4;
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    const QSize s = box->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(text, fm.height()), box);
    box->setMinimumWidth(std::max(box->minimumWidth(), s.width()));
}

} // namespace ui
