/*
 * Gives the input widgets of a screen their common behaviour: focus colour, Enter moving to the
 * next field, key filtering and tidying of amounts and dates, combo type-ahead, and widths that
 * fit their contents. The settings of each widget live in dynamic properties on the widget, so one
 * shared FieldFilter can serve all attached fields by reading them at each event.
 * installFieldBehaviour() attaches the fields that exist when it is called and, for a window, adds
 * ScreenOpening, which fits widths and places the first focus. Enter goes through enterFrom(),
 * which clicks a line entry's launch button or asks nextEnterField() where to go.
 */
#include "common/ui/fields.h"
#include "common/ui/leaving.h"
#include "common/core/keyfilters.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/money.h"
#include "common/ui/prompter.h"
#include "common/ui/unsaved.h"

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
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QTabBar>
#include <QToolButton>
// Lets a QVariant, and so a dynamic property, hold a list of guarded pointers. Both the Enter
// order and the launch button are kept this way, so a destroyed widget reads as null instead of
// dangling.
Q_DECLARE_METATYPE(QList<QPointer<QWidget>>)

namespace ui {

namespace {

// Names of the dynamic properties. A property that was never set reads as an invalid QVariant,
// which the code treats as "not configured"; some tests depend on telling that from an empty or
// false value.
const char* kAttached = "oticaFieldAttached";
const char* kKind = "oticaFieldKind";      // "money", "percent", "quantity", "date", "period"
const char* kEmptyText = "oticaEmptyText";
const char* kCaption = "oticaCaption";
const char* kEnterStop = "oticaEnterStop";  // true: a stop though a button; false: never a stop
const char* kEnterOrder = "oticaEnterOrder";
const char* kFallback = "oticaPeriodFallback";
const char* kParentheses = "oticaNegativeInParentheses";
const char* kKeepsExact = "oticaKeepsExactAmount";
const char* kExactRaw = "oticaExactAmount";
const char* kExactShown = "oticaExactAmountShown";
const char* kEnterKeeps = "oticaEnterKeepsLine";
const char* kPrefixSource = "oticaTypeAheadSource";

// A combo's look-up of the first entry starting with a typed prefix (a list over a registry).
class PrefixSource : public QObject {
public:
    PrefixSource(QObject* parent, std::function<QString(const QString&)> f) : QObject(parent), find(std::move(f))
    {
        // The object name is how the combo's look-up is found again among its children.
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

bool isDecimalKind(const QString& kind)
{
    return kind == QLatin1String("money") || kind == QLatin1String("percent") || kind == QLatin1String("quantity");
}

// The exact amount a box keeps behind its text, while that text is the one shown for it.
std::optional<Money> keptAmount(const QLineEdit* box)
{
    // Two conditions guard the amount: the raw value must still be there, and the text must be
    // exactly what was shown for it. If either fails, the caller parses the text instead.
    if (!box->property(kKeepsExact).toBool()) return std::nullopt;
    const QVariant raw = box->property(kExactRaw);
    if (!raw.isValid() || box->property(kExactShown).toString() != box->text()) return std::nullopt;
    return Money::fromRaw(raw.toLongLong());
}

void leaveDecimal(QLineEdit* le, const QString& kind)
{
    // Shown at two places on purpose: the exact amount stays behind the text.
    if (keptAmount(le)) return;
    const QString t = le->text().trimmed();
    if (t.isEmpty()) {
        const QVariant e = le->property(kEmptyText);
        // isValid() rather than an empty test: setEmptyText(box, "") is a choice of its own and
        // leaves the box blank, while a box never configured gets its zero.
        if (e.isValid()) le->setText(e.toString());
        else le->setText(kind == QLatin1String("money") ? QStringLiteral("0,00") : QStringLiteral("0"));
        return;
    }
    // Percentages and quantities stay as typed. A money text that cannot be read is left alone as
    // well, so that a later readMoney() can refuse it.
    if (kind != QLatin1String("money")) return;
    // Two decimals at least; an amount that holds more (the price chain keeps four) keeps them.
    if (auto m = readMoney(le)) {
        const qint64 raw = m->raw();
        // The raw value counts ten-thousandths. 123400 ends in two zeros and gets two decimals
        // (12,34), 123450 gets three (12,345) and 123456 gets four (12,3456), so formatting loses
        // no digit.
        const char* pattern = raw % 100 == 0 ? "#,##0.00" : raw % 10 == 0 ? "#,##0.000" : "#,##0.0000";
        const QString shown = fmt::number(*m, QString::fromLatin1(pattern));
        // mid(1) drops the leading minus sign, which the parentheses replace: -5,00 becomes
        // (5,00).
        le->setText(m->raw() < 0 && le->property(kParentheses).toBool() ? u'(' + shown.mid(1) + u')' : shown);
    }
}

bool validDate(const QString& t) { return dates::fromDisplay(t).isValid(); }

const char* kLaunch = "oticaLaunch";

// Enter in a field: the line entry's launch from its last field, else the next field.
void enterFrom(QWidget* w)
{
    // A launch button that is disabled or hidden still ends the matter: Enter then does nothing,
    // rather than leaving the line entry for the next field.
    if (QAbstractButton* launch = launchOf(w)) {
        if (launch->isEnabled() && launch->isVisible()) launch->click();
        return;
    }
    focusNextField(w);
}

// Digits and one decimal comma; true when the key is eaten.
bool filterDecimalKey(QLineEdit* le, QKeyEvent* ke)
{
    // Arrows and similar keys carry no text, and Ctrl or Alt combinations are shortcuts; both must
    // reach the line edit unfiltered.
    if (ke->text().isEmpty() || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    const QChar c = ke->text().at(0);
    if (c.unicode() < 32 && c.unicode() != keys::kBackspace) return false;  // editing keys
    // As the old key filter: a comma is refused while the box holds one, even a selected one.
    const int k = keys::decimalKeyFilter(le->text(), c.unicode() < 128 ? c.unicode() : 0);
    if (k == keys::kNone) return true;
    // The filter can answer a comma for a different key. The comma is then inserted here and the
    // original key eaten, or the line edit would insert the typed character itself.
    if (k == keys::kComma && c != ',') {
        le->insert(QStringLiteral(","));
        return true;
    }
    return false;
}

// A key that changes what a field holds (a character, Backspace, Delete, a paste or cut).
bool editingKey(const QKeyEvent* ke)
{
    // Paste and cut are tested before the modifiers, because the usual shortcuts hold Ctrl and the
    // next test would reject them.
    if (ke->key() == Qt::Key_Backspace || ke->key() == Qt::Key_Delete || ke->matches(QKeySequence::Paste) ||
        ke->matches(QKeySequence::Cut))
        return true;
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    return !ke->text().isEmpty() && ke->text().at(0).unicode() >= 32;
}

bool takesTyping(const QWidget* w)
{
    if (auto* le = qobject_cast<const QLineEdit*>(w)) return !le->isReadOnly();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return !p->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    // A combo counts even when it is not editable, since a typed letter can pick an item there.
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

class FieldFilter : public QObject {
public:
    static FieldFilter* instance()
    {
        // Made on the first call, so the application object must exist by then; it also owns the
        // filter. The filter keeps no state between events, which is what lets all fields share
        // it.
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
            // Selecting is put off until the current event is done, because the mouse press that
            // gave the focus would otherwise place the caret and drop the selection. The guard
            // covers a field destroyed in between.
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
            // The colour is reset at every loss of focus, but contents are tidied only when
            // isLeaving() accepts the event. Past this line the text may be rewritten or cleared.
            if (!isLeaving(ev)) break;
            if (auto* le = qobject_cast<QLineEdit*>(w)) {
                const QString kind = le->property(kKind).toString();
                if (isDecimalKind(kind)) leaveDecimal(le, kind);
                else if (kind == QLatin1String("date")) {
                    // An incomplete or impossible date is removed without a message, so a date box
                    // that was left is either empty or valid.
                    if (!validDate(le->text())) le->clear();
                } else if (kind == QLatin1String("period")) {
                    if (!validDate(le->text())) {
                        const QString fb = le->property(kFallback).toString();
                        // A period box is not left empty: without a fallback it takes today's
                        // date, worked out at the moment of leaving.
                        le->setText(fb.isEmpty() ? dates::today() : fb);
                    }
                }
            }
            break;
        }
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(ev);
            if (editingKey(ke) && takesTyping(w)) markTyped(w);
            const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
            if (enter && ke->modifiers() == Qt::NoModifier) {
                // Enter on a command button clicks it, as on the old forms (Qt only does so in dialogs).
                if (auto* pb = qobject_cast<QPushButton*>(w)) {
                    // A disabled button eats the key too, so Enter does not move on from it.
                    if (pb->isEnabled()) pb->click();
                    return true;
                }
                // Returning false hands Enter to the widget itself, for those marked by
                // keepEnter().
                if (w->property(kEnterKeeps).toBool()) return false;
                // At once, not a posted Tab: keys typed ahead must land in the next field.
                enterFrom(w);
                return true;
            }
            if (auto* le = qobject_cast<QLineEdit*>(w); le && isDecimalKind(le->property(kKind).toString()))
                return filterDecimalKey(le, ke);
            if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->isEditable() && cb->property("oticaTypeAhead").toBool()) {
                const QString t = ke->text();
                if (t.size() == 1 && t[0].unicode() >= 32 && cb->lineEdit()) {
                    QLineEdit* le = cb->lineEdit();
                    if (auto* source = dynamic_cast<PrefixSource*>(
                            cb->findChild<QObject*>(QString::fromLatin1(kPrefixSource), Qt::FindDirectChildrenOnly))) {
                        // The selected rest of an earlier proposal does not count as typed. With
                        // "ABEL" shown and "EL" selected, the position is 2, so typing E gives the
                        // prefix "ABE".
                        const int at = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
                        const QString prefix = le->text().left(at) + t;
                        const QString found = source->find(prefix);
                        // With no match, the line edit handles the key normally, and the typed
                        // character replaces the selected rest.
                        if (found.isEmpty()) return false;
                        le->setText(found);
                        // A negative length selects backwards from the end, leaving the caret
                        // behind the prefix. For "ABEL" and prefix "ABE" this is setSelection(4,
                        // -1): "L" is selected and the caret stands at 3, where the next character
                        // continues the prefix.
                        le->setSelection(int(found.size()), -int(found.size() - prefix.size()));
                        return true;
                    }
                    QStringList items;
                    for (int i = 0; i < cb->count(); ++i) items << cb->itemText(i);
                    const int caret = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
                    const keys::TypeAhead r = keys::comboTypeAhead(items, le->text(), caret, t[0]);
                    if (r.index >= 0) {
                        // Order matters: changing the index rewrites the line edit's text, and
                        // setText() clears any selection, so the index comes first and the
                        // selection last.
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
    // Attaching again must do nothing, because the connections below would otherwise be made a
    // second time. This lets screens call installFieldBehaviour() after adding widgets.
    if (!field || field->property(kAttached).toBool()) return;
    // The line edit inside a combo is driven through the combo.
    if (auto* le = qobject_cast<QLineEdit*>(field); le && qobject_cast<QComboBox*>(le->parentWidget())) return;
    if (qobject_cast<QAbstractItemView*>(field)) {
        field->setProperty(kAttached, true);
        return;  // grids keep Enter for their own editing
    }
    field->setProperty(kAttached, true);
    // Only here does a field start to receive colour, Enter and filtering; a property such as the
    // decimal kind has no effect on keys until the field is attached.
    field->installEventFilter(FieldFilter::instance());
    // What the user changes without a key (a paste from the menu, an item chosen, a box ticked).
    if (auto* le = qobject_cast<QLineEdit*>(field))
        QObject::connect(le, &QLineEdit::textEdited, le, [le] { markTyped(le); });
    else if (auto* cb = qobject_cast<QComboBox*>(field))
        QObject::connect(cb, &QComboBox::activated, cb, [cb] { markTyped(cb); });
    else if (auto* b = qobject_cast<QAbstractButton*>(field); b && b->isCheckable() && !qobject_cast<QPushButton*>(b))
        QObject::connect(b, &QAbstractButton::clicked, b, [b] { markTyped(b); });
}

namespace {
const char* kOpening = "oticaScreenOpening";

// What a screen's form is given as it is shown:
// - a window shown with the focus on no field (Qt gives it to the first widget of the focus
//   chain, often a command of the bar built first) opens on the first field of its Enter order
//   instead, so the first Enter goes to a field, never runs a command;
// - every box is wide enough for the text its length holds, every grid column for its caption
//   and sample, whatever width the screen gave them.
class ScreenOpening : public QObject {
public:
    static ScreenOpening* instance()
    {
        static ScreenOpening* f = new ScreenOpening(qApp);
        return f;
    }
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        auto* screen = qobject_cast<QWidget*>(obj);
        // Only the window itself is handled, since the fitting and the first focus concern it as a
        // whole. Every path returns false, so the window still processes the event.
        if (!screen || !screen->isWindow()) return false;
        // Before its layout first sizes it (and it centres itself on that size).
        if (ev->type() == QEvent::Polish) fitTexts(screen);
        if (ev->type() == QEvent::Show) focusFirstField(screen);
        return false;
    }

private:
    static void fitTexts(QWidget* screen)
    {
        for (QLineEdit* box : screen->findChildren<QLineEdit*>()) {
            // findChildren() also reaches into dialogs parented to this screen; those are windows
            // of their own. A combo's inner line edit is sized by its combo.
            if (box->window() != screen || qobject_cast<QComboBox*>(box->parentWidget())) continue;
            const QString sample = fullText(box);
            if (sample.isEmpty()) continue;
            const int need = widthToShow(box, sample);
            // Both limits are raised because a box of fixed width has them equal. Widths that are
            // already sufficient stay, so this only ever widens.
            if (box->minimumWidth() < need) box->setMinimumWidth(need);
            if (box->maximumWidth() < need) box->setMaximumWidth(need);
        }
        for (QTableView* grid : screen->findChildren<QTableView*>())
            if (grid->window() == screen) keepCaptionsWhole(grid);
    }

    static void focusFirstField(QWidget* screen)
    {
        // The focus widget may be an editor inside a combo, which isInputField() would judge on
        // its own. The walk up the parents replaces it with the combo.
        QWidget* focused = screen->focusWidget();
        for (QWidget* p = focused; p && p != screen; p = p->parentWidget())
            if (qobject_cast<QComboBox*>(p)) focused = p;
        // A field the screen chose itself keeps the focus; only a command, a hidden widget or no
        // widget at all gives way to the first field.
        if (focused && focused != screen && focused->isVisible() && isInputField(focused)) return;
        if (QWidget* first = firstEnterField(screen)) first->setFocus(Qt::OtherFocusReason);
    }
};
} // namespace

void installFieldBehaviour(QWidget* screen)
{
    // Covers the widgets present now. One created later needs attachField() or another call of
    // this function, which skips those already attached.
    for (QWidget* w : screen->findChildren<QWidget*>())
        if (isField(w)) attachField(w);
    // The screen must already be a window when this runs; a page embedded in another window gets
    // the field behaviour but not the opening behaviour.
    if (screen->isWindow() && !screen->property(kOpening).toBool()) {
        screen->setProperty(kOpening, true);
        screen->installEventFilter(ScreenOpening::instance());
    }
}

void enterAsTab(QWidget* field) { attachField(field); }

void decimalBox(QLineEdit* box, Decimal kind, const QString& caption)
{
    box->setProperty(kKind, kind == Decimal::Money     ? QStringLiteral("money")
                            : kind == Decimal::Percent ? QStringLiteral("percent")
                                                       : QStringLiteral("quantity"));
    if (!caption.isEmpty()) setCaption(box, caption);
    box->setAlignment(Qt::AlignRight);
    attachField(box);
}

void setEmptyText(QLineEdit* box, const QString& text) { box->setProperty(kEmptyText, text); }

bool isDecimalBox(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) && isDecimalKind(w->property(kKind).toString());
}

void moneyBox(QLineEdit* box, bool percentage) { decimalBox(box, percentage ? Decimal::Percent : Decimal::Money); }

// Three results must be kept apart: an amount, whenEmpty for a blank box, and nullopt for text
// that is no amount. The exact amount behind the text comes first, since parsing the shown text
// would return the shortened figure.
std::optional<Money> readMoney(const QLineEdit* box, Money whenEmpty)
{
    if (const auto exact = keptAmount(box)) return exact;
    const QString t = box->text().trimmed();
    if (t.isEmpty()) return whenEmpty;
    if (box->property(kParentheses).toBool() && t.size() > 2 && t.startsWith(u'(') && t.endsWith(u')')) {
        const auto m = Money::parse(t.mid(1, t.size() - 2));
        // "(12,50)" reads as -12,50. A sign inside the parentheses, as in "(-5)", is refused,
        // because it would negate twice and come out positive.
        if (!m || m->raw() < 0) return std::nullopt;
        return -*m;
    }
    return Money::parse(t);
}

void setNegativeInParentheses(QLineEdit* box) { box->setProperty(kParentheses, true); }

QString moneyShown(const QLineEdit* box, Money m)
{
    const QString shown = fmt::money(m);
    if (m.raw() >= 0 || !box->property(kParentheses).toBool()) return shown;
    return u'(' + shown.mid(1) + u')';
}

void keepExactAmount(QLineEdit* box)
{
    box->setProperty(kKeepsExact, true);
    // Any other text (typed, even back to the same figures, or set) is the amount again.
    QObject::connect(box, &QLineEdit::textChanged, box, [box] { box->setProperty(kExactRaw, QVariant()); });
}

void showMoney(QLineEdit* box, Money m)
{
    const QString shown = moneyShown(box, m);
    // The text must be set before the raw value: setText() emits textChanged, whose handler from
    // keepExactAmount() clears the raw value, and in the other order the new amount would be lost
    // at once.
    box->setText(shown);  // drops the amount kept before
    if (!box->property(kKeepsExact).toBool()) return;
    box->setProperty(kExactRaw, QVariant::fromValue<qlonglong>(m.raw()));
    box->setProperty(kExactShown, shown);
}

std::optional<double> readNumber(const QLineEdit* box, double whenEmpty)
{
    const QString t = box->text().trimmed();
    if (t.isEmpty()) return whenEmpty;
    // The ok flag separates a typed zero from a text that is no number, which comes back as
    // nullopt.
    bool ok = false;
    const double v = fmt::parseNumber(t, &ok);
    if (!ok) return std::nullopt;
    return v;
}

void refuseValue(QWidget* box)
{
    prompter().message(invalidValueText(captionOf(box)), Icon::Warning);
    if (box->isVisible()) {
        box->setFocus(Qt::OtherFocusReason);
        if (auto* le = qobject_cast<QLineEdit*>(box)) le->selectAll();
    }
}

Money Reading::money(const QLineEdit* box, Money whenEmpty)
{
    const auto v = readMoney(box, whenEmpty);
    // The zero returned after a refusal only lets the caller go on reading its other boxes; the
    // values may be used only if the whole Reading succeeded. The const_cast is there because a
    // refusal moves the focus to the box.
    require(v.has_value(), const_cast<QLineEdit*>(box));
    return v.value_or(Money());
}

double Reading::number(const QLineEdit* box, double whenEmpty)
{
    const auto v = readNumber(box, whenEmpty);
    require(v.has_value(), const_cast<QLineEdit*>(box));
    return v.value_or(0);
}

bool Reading::require(bool good, QWidget* box, const QString& message)
{
    if (good) return true;
    // Only the first refusal is said: the focus goes to the first box that did not read.
    if (m_ok) {
        if (message.isEmpty()) refuseValue(box);
        else {
            prompter().message(message, Icon::Warning);
            if (box && box->isVisible()) box->setFocus(Qt::OtherFocusReason);
        }
    }
    // Set after the message, so later refusals on the same Reading return false silently. With
    // three bad boxes the user sees one message, for the first box checked.
    m_ok = false;
    return false;
}

void setCaption(QWidget* field, const QString& caption) { field->setProperty(kCaption, caption); }

QString captionOf(const QWidget* field)
{
    const QString c = field->property(kCaption).toString();
    // The object name stands in for a missing caption, so a message about the box still has
    // something to name it by.
    return c.isEmpty() ? field->objectName() : c;
}

// ---- Enter ----

bool isEnterStop(const QWidget* w)
{
    if (!w || !w->isVisible() || !w->isEnabled()) return false;
    // A widget with a focus proxy hands the focus to another one, which is judged for itself;
    // stopping at both would count one field twice.
    if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) return false;
    const QVariant named = w->property(kEnterStop);
    // The explicit choice overrides the rules by type below, but not the tests above: a hidden or
    // disabled widget is no stop even when setEnterStop() named it.
    if (named.isValid()) return named.toBool();
    if (qobject_cast<const QTabBar*>(w)) return false;
    if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w)) return false;
    if (auto* le = qobject_cast<const QLineEdit*>(w); le && le->isReadOnly()) return false;
    // A grid or list takes the focus as Tab gives it (a pick list is chosen from there).
    if (qobject_cast<const QAbstractItemView*>(w)) return true;
    // A scroll area that only holds a page is no field.
    if (qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QTextEdit*>(w) &&
        !qobject_cast<const QPlainTextEdit*>(w))
        return false;
    return true;
}

void setEnterStop(QWidget* w, bool stop) { w->setProperty(kEnterStop, stop); }

bool isInputField(const QWidget* w)
{
    // Narrower than a stop: a push button or tool button that setEnterStop() made a stop is still
    // no input field, so a window does not open on a command. Check boxes and radio buttons do
    // qualify.
    if (!isEnterStop(w) || qobject_cast<const QTabBar*>(w)) return false;
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->isCheckable() && !qobject_cast<const QPushButton*>(w) &&
                                                                   !qobject_cast<const QToolButton*>(w);
    return true;
}

QWidget* firstEnterField(QWidget* screen)
{
    if (!screen) return nullptr;
    QWidget* win = screen->window();
    const QVariant v = screen->property(kEnterOrder);
    // The declared order is searched first. If none of its widgets can take input now, the search
    // goes on through the focus chain instead of giving up.
    if (v.isValid())
        for (const QPointer<QWidget>& w : v.value<QList<QPointer<QWidget>>>())
            if (w && w->window() == win && isInputField(w)) return w;
    for (QWidget* c = screen->nextInFocusChain(); c && c != screen; c = c->nextInFocusChain())
        if (c->window() == win && isInputField(c)) return c;
    return nullptr;
}

void lineEntry(const QList<QWidget*>& fields, QAbstractButton* launch)
{
    if (fields.isEmpty() || !launch) return;
    for (QWidget* f : fields) attachField(f);
    // The button is stored on the last field only, so Enter in the fields before it moves on as
    // usual. A one-element list is used because that is the type registered for properties above.
    fields.last()->setProperty(kLaunch, QVariant::fromValue(QList<QPointer<QWidget>>{QPointer<QWidget>(launch)}));
}

QAbstractButton* launchOf(const QWidget* field)
{
    if (!field) return nullptr;
    const QVariant v = field->property(kLaunch);
    if (!v.isValid()) return nullptr;
    const auto kept = v.value<QList<QPointer<QWidget>>>();
    // Null also when the button has been destroyed since; enterFrom() then treats the field as an
    // ordinary one.
    return kept.isEmpty() ? nullptr : qobject_cast<QAbstractButton*>(kept.first().data());
}

void setEnterOrder(QWidget* screen, const QList<QWidget*>& order)
{
    QList<QPointer<QWidget>> kept;
    for (QWidget* w : order) kept << QPointer<QWidget>(w);
    screen->setProperty(kEnterOrder, QVariant::fromValue(kept));
}

namespace {
const char* kTurnsPages = "oticaEnterTurnsPages";

// The page of a tab control that turns with Enter holding w, when w waits only for that page
// to come to the front.
std::pair<QTabWidget*, int> hiddenPageOf(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(p);
        if (!tabs) continue;
        // The nearest tab control around the widget decides. If it does not turn pages, or is
        // itself hidden, an outer one is not tried.
        if (!tabs->property(kTurnsPages).toBool() || !tabs->isVisible()) return {nullptr, -1};
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(w))
                return tabs->isTabEnabled(i) && w->isVisibleTo(tabs->widget(i)) ? std::pair{tabs, i} : std::pair{nullptr, -1};
        return {nullptr, -1};
    }
    return {nullptr, -1};
}
} // namespace

void enterTurnsPages(QTabWidget* tabs) { tabs->setProperty(kTurnsPages, true); }

// Searches in three stages: the declared order of an enclosing screen, the window's focus chain
// for the next stop, and finally the chain again for a push button. The first stage is final once
// it finds the field listed.
QWidget* nextEnterField(QWidget* from)
{
    if (!from) return nullptr;
    QWidget* win = from->window();
    // The declared order of the nearest screen that has one and lists the field.
    for (QWidget* s = from->parentWidget(); s; s = s->parentWidget()) {
        const QVariant v = s->property(kEnterOrder);
        // An enclosing widget without an order, or with one that does not list the field, passes
        // the question on to its parent, up to and including the window.
        if (!v.isValid()) {
            if (s->isWindow()) break;
            continue;
        }
        const auto order = v.value<QList<QPointer<QWidget>>>();
        qsizetype at = -1;
        for (qsizetype i = 0; i < order.size(); ++i)
            if (order[i] == from) at = i;
        if (at >= 0) {
            // The modulo wraps round: in an order of three, from position 2, k = 1 gives position
            // 0 and k = 2 gives 1. Stopping before k reaches the size leaves out the starting
            // position.
            for (qsizetype k = 1; k < order.size(); ++k) {
                QWidget* w = order[(at + k) % order.size()];
                // isEnterStop() is not asked here, so an order may list a button explicitly. A
                // field on a hidden tab page counts when Enter may turn to that page.
                if (w && w->window() == win && w->isEnabled() && (w->isVisible() || hiddenPageOf(w).first)) return w;
            }
            // No fall-back to the focus chain: if nothing else in the declared order can be
            // reached, the focus stays where it is.
            return nullptr;
        }
        if (s->isWindow()) break;
    }
    QWidget* w = from;
    // The chain is circular and normally ends back at the starting widget; the limit bounds the
    // walk should it not come back.
    for (int guard = 0; guard < 100000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == from) break;
        if (w->window() == win && isEnterStop(w)) return w;
    }
    // The only field of its screen (an amount to confirm, a title to print under): Enter goes on
    // to the command after it, as Tab does, and Enter there runs it.
    for (w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
        if (w->window() == win && qobject_cast<QPushButton*>(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            return w;
    return nullptr;
}

void focusNextField(QWidget* from)
{
    QWidget* next = nextEnterField(from);
    if (!next) return;
    // The page has to come to the front first, because a widget that is not visible cannot take
    // the focus.
    if (!next->isVisible())
        if (const auto [tabs, page] = hiddenPageOf(next); tabs) tabs->setCurrentIndex(page);
    next->setFocus(Qt::TabFocusReason);
}

void dateBox(QLineEdit* box)
{
    // With this mask an untouched box does not read as empty: its text still holds the two
    // slashes. Use dateText() rather than testing text() for emptiness.
    box->setInputMask(QStringLiteral("99/99/9999"));
    box->setProperty(kKind, QStringLiteral("date"));
    attachField(box);
}

void periodBox(QLineEdit* box, const QString& fallback)
{
    box->setInputMask(QStringLiteral("99/99/9999"));
    box->setProperty(kKind, QStringLiteral("period"));
    // An empty fallback is kept as such and becomes today's date when the field is left, not when
    // the box is set up.
    box->setProperty(kFallback, fallback);
    attachField(box);
}

QString dateText(const QLineEdit* box)
{
    const QString t = box->text();
    // A partly typed date gives an empty string here, just like an untouched box, so a caller
    // cannot tell the two apart by this result.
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
    // Qt gives an editable combo a completer of its own, which would complete the text in
    // competition with the key filter. NoInsert above keeps a typed text from becoming a new list
    // entry.
    combo->setCompleter(nullptr);
    combo->setProperty("oticaTypeAhead", true);
    attachField(combo);
}

void comboTypeAhead(QComboBox* combo, std::function<QString(const QString& prefix)> firstStartingWith)
{
    comboTypeAhead(combo);
    // The old look-up goes first, because the key filter takes the first child with this name and
    // would go on using it. Deleting null is harmless when there was none.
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

QTableWidget* listGrid(QWidget* parent, const QString& name, const QStringList& headers, Stripes stripes)
{
    // Starts without rows and belongs to the parent. Cells cannot be edited, and a click selects
    // the whole row.
    auto* g = new QTableWidget(0, int(headers.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(headers);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    if (stripes == Stripes::Yes) stripeGrid(g);
    return g;
}

void setColumnSample(QTableView* grid, int column, const QString& sample)
{
    // One property per column, such as oticaColumnSample2 for column 2. It must be set before the
    // width is worked out, because columnWidthToShow() reads the sample back from it.
    grid->setProperty(("oticaColumnSample" + QByteArray::number(column)).constData(), sample);
    QHeaderView* header = grid->horizontalHeader();
    const int need = columnWidthToShow(grid, column);
    if (header->sectionSize(column) < need) header->resizeSection(column, need);
}

QString columnSample(const QTableView* grid, int column)
{
    return grid->property(("oticaColumnSample" + QByteArray::number(column)).constData()).toString();
}

void centerForm(QWidget* form)
{
    QScreen* s = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect r = s->availableGeometry();
    // The frame size includes the title bar and borders but can be empty; the plain size is then
    // used.
    const QSize sz = form->frameSize().isValid() && !form->frameSize().isEmpty() ? form->frameSize() : form->size();
    // In an available area of 1920 by 1040 starting at 0,0, a form of 800 by 600 goes to 560,220.
    // The area's own origin is added so that it also works on a second screen.
    form->move(r.x() + (r.width() - sz.width()) / 2, r.y() + (r.height() - sz.height()) / 2);
}

void hourglassCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
// Qt stacks override cursors, and each hourglassCursor() pushes one. This empties the whole stack,
// so a single call ends nested waits as well, including those of an outer caller still working.
void defaultCursor()
{
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

int widthToShow(const QLineEdit* box, const QString& text)
{
    const QFontMetrics fm(box->font());
    const QMargins tm = box->textMargins();
    // The line edit's own inner margins (2 px a side) and the cursor.
    const int content = fm.horizontalAdvance(text) + tm.left() + tm.right() + 5;
    QStyleOptionFrame opt;
    opt.initFrom(box);
    // A box without a frame needs no room for one. The style then adds what it draws around the
    // contents, so the result is the width of the whole widget.
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(content, fm.height()), box).width();
}

int columnWidthToShow(const QTableView* grid, int column)
{
    const QHeaderView* header = grid->horizontalHeader();
    const QString caption = grid->model() ? grid->model()->headerData(column, Qt::Horizontal).toString().trimmed() : QString();
    int need = caption.isEmpty() ? 0
                                 : header->fontMetrics().horizontalAdvance(caption) +
                                       2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QString sample = columnSample(grid, column);
    // The wider of caption and sample wins. A caption needing 68 pixels with its margins and a
    // sample of 70 plus 8 give 78. With neither, the result is 0 and nothing is widened.
    if (!sample.isEmpty()) need = std::max(need, grid->fontMetrics().horizontalAdvance(sample) + 8);
    return need;
}

void keepCaptionsWhole(QTableView* grid)
{
    QHeaderView* header = grid->horizontalHeader();
    const auto widen = [grid, header] {
        for (int c = 0; c < header->count(); ++c) {
            // Only columns resized by hand or by code are adjusted; stretched, fixed and
            // content-sized ones follow their own rule.
            if (header->isSectionHidden(c) || header->sectionResizeMode(c) != QHeaderView::Interactive) continue;
            const int need = columnWidthToShow(grid, c);
            if (header->sectionSize(c) < need) header->resizeSection(c, need);
        }
    };
    widen();
    // Repeated calls widen again but must not connect again, or each resize would be answered
    // several times.
    if (grid->property("oticaCaptionsWhole").toBool()) return;
    grid->setProperty("oticaCaptionsWhole", true);
    // A width the screen sets later (a refill, a saved layout) is widened again.
    QObject::connect(header, &QHeaderView::sectionResized, grid, [grid, header](int c, int, int size) {
        if (header->sectionResizeMode(c) != QHeaderView::Interactive) return;
        const int need = columnWidthToShow(grid, c);
        // Put off so that the section is not resized from within its own resize signal. The width
        // is compared again because it may have changed by then. Once it equals the need, the next
        // signal asks for nothing, which ends the cycle.
        if (size < need) QTimer::singleShot(0, header, [header, c, need] {
                if (header->sectionSize(c) < need) header->resizeSection(c, need);
            });
    });
}

QString fullText(const QLineEdit* box)
{
    // Sources are tried from the most to the least specific: a sample given through fitWidthTo(),
    // the input mask, the decimal kind, and last the maximum length.
    const QVariant fitted = box->property("oticaFitSample");
    if (fitted.isValid()) return fitted.toString();
    if (!box->inputMask().isEmpty()) {
        QString sample;
        bool escaped = false;
        // Turns the mask into the widest text it admits: "99/99/9999" becomes "00/00/0000". The
        // part after a semicolon only names the blank character and is cut off.
        for (QChar c : box->inputMask().section(QLatin1Char(';'), 0, 0)) {
            // A character after a backslash stands for itself, so it is copied even if it would
            // otherwise be a mask code.
            if (escaped) {
                sample += c;
                escaped = false;
            } else if (c == QLatin1Char('\\')) {
                escaped = true;
            } else if (QStringLiteral("AaXx").contains(c)) {
                sample += QLatin1Char('A');
            } else if (QStringLiteral("NnHhBb9#0Dd").contains(c)) {
                sample += QLatin1Char('0');
            } else if (!QStringLiteral("<>!{}[]").contains(c)) {
                // The characters listed here steer the mask and take up no place in the box;
                // anything else is a separator that shows as it is.
                sample += c;
            }
        }
        return sample;
    }
    const QString kind = box->property(kKind).toString();
    if (kind == QLatin1String("money")) return QStringLiteral("99.999,99");
    if (kind == QLatin1String("quantity")) return QStringLiteral("9.999,99");
    if (kind == QLatin1String("percent")) return QStringLiteral("999,99");
    // Digits are about as wide as the usual letters of a typed text in the program's font.
    if (box->maxLength() < 32767) return QString(box->maxLength(), QLatin1Char('0'));
    // 32767 is Qt's default maximum length, meaning that no limit was set. The empty sample tells
    // fitTexts() to leave the width alone.
    return {};
}

void fitWidthTo(QComboBox* box, const QString& sample)
{
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    const QSize text(box->fontMetrics().horizontalAdvance(sample + QStringLiteral("00")), box->fontMetrics().height());
    const int need = box->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, box).width();
    // The larger of the two widths is kept, so a minimum the screen set itself is not reduced. The
    // "00" above leaves two characters to spare.
    box->setMinimumWidth(std::max(box->minimumWidth(), need));
}

void fitWidthTo(QLineEdit* box, const QString& sample)
{
    // Stored so that fitTexts() later measures this sample, not the mask or maximum length, which
    // could ask for a much wider box.
    box->setProperty("oticaFitSample", sample);
    // Two characters to spare.
    box->setMinimumWidth(std::max(box->minimumWidth(), widthToShow(box, sample + QStringLiteral("00"))));
}


namespace {
// Opens the list when the combo takes the focus; Enter in the opened list takes the item and
// moves on as Enter does in a field (one key, as on the old forms).
class DropDownOnFocus : public QObject {
public:
    // The list's view is made before the filter watches the box: making it sends the box events.
    explicit DropDownOnFocus(QComboBox* box) : QObject(box), m_box(box), m_view(box->view()) {}
    QObject* view() const { return m_view; }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (obj == m_box && ev->type() == QEvent::FocusIn) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(ev)->reason();
            // Closing the list returns the focus to the combo with the popup reason; opening on it
            // would bring the list straight back. Coming back to the window is excluded too, as
            // the user did not move to the field.
            if (r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason) return false;
            QPointer<QComboBox> box(m_box);
            QTimer::singleShot(0, m_box, [box] {
                // Checked again because the focus may have moved on, or the list been emptied,
                // since the event was posted.
                if (box && box->hasFocus() && box->isVisible() && box->count() > 0) box->showPopup();
            });
            return false;
        }
        if (obj == m_view && ev->type() == QEvent::KeyPress) {
            const auto* ke = static_cast<QKeyEvent*>(ev);
            if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && ke->modifiers() == Qt::NoModifier) {
                const QModelIndex at = m_box->view()->currentIndex();
                // An invalid index means no item is highlighted; the combo then keeps its choice,
                // and Enter still moves on.
                if (at.isValid()) m_box->setCurrentIndex(at.row());
                // The list is closed before the focus moves, so the next field does not get it
                // while the popup is still open.
                m_box->hidePopup();
                enterFrom(m_box);
                // Eaten here, or the list would handle the same Enter a second time.
                return true;
            }
        }
        return false;
    }

private:
    QComboBox* m_box;
    // The view the combo had at construction; one given to it later is not watched, so replace the
    // view before calling dropDownOnFocus().
    QObject* m_view;
};
} // namespace

void keepEnter(QWidget* w) { w->setProperty(kEnterKeeps, true); }

void dropDownOnFocus(QComboBox* box)
{
    auto* f = new DropDownOnFocus(box);
    box->installEventFilter(f);
    // Two objects need watching: the combo for the focus that opens the list, and the view for
    // Enter, since keys go to the list while it is open. The combo owns the filter.
    f->view()->installEventFilter(f);
}

} // namespace ui
