#pragma once
// The shared field behaviour of every screen, installed by one call:
//   ui::installFieldBehaviour(this);   // at the end of the screen's constructor
// Enter moves the focus to the next field at once (so keys typed ahead land there), never onto a
// tab bar or a command button unless the screen names it (setEnterStop), in the
// focus chain's order or the order the screen declares (setEnterOrder). The focused field turns
// light yellow with its text selected and white again on leaving; grids are striped; decimal and
// date boxes are made by decimalBox()/dateBox()/periodBox().

#include "common/money.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QAbstractButton;
class QWidget;
class QLineEdit;
class QComboBox;
class QAbstractItemView;
class QTableView;
class QTableWidget;
class QTabWidget;

namespace ui {

inline const QColor kFocusColour{0xFF, 0xFF, 0xC0};   // &HC0FFFF
inline const QColor kStripeColour{0x00, 0xFF, 0xFF};  // &HFFFF00

// Attaches the behaviour to every field below screen (and to fields added later by attachField).
void installFieldBehaviour(QWidget* screen);
void attachField(QWidget* field);

// Enter-as-Tab alone (for a widget whose other habits differ).
void enterAsTab(QWidget* field);

// ---- Enter ----
// Where Enter goes from a field: the next visible, enabled field of the declared order (wrapping)
// when the field is in it, else of the focus chain; from the only field of its screen, the
// command after it; null when there is none.
QWidget* nextEnterField(QWidget* from);
// Moves the focus there now (the field's leaving rules run first, as for Tab).
void focusNextField(QWidget* from);
// Enter, walking a screen's declared order, brings up the page of this tab control that holds
// the next field instead of passing over it.
void enterTurnsPages(QTabWidget* tabs);
// The screen's own Enter order, for fields whose focus chain differs from how a person fills
// the form. Fields not listed follow the focus chain.
void setEnterOrder(QWidget* screen, const QList<QWidget*>& order);
// A command button, tab bar or grid that Enter stops on (the screen names it); or, with false,
// a field Enter passes by.
void setEnterStop(QWidget* w, bool stop = true);
// Enter stays in this field (a memo's new line; a field the screen does not leave with Enter).
void keepEnter(QWidget* w);
// Whether Enter may stop on w (in w's window).
bool isEnterStop(const QWidget* w);
// Whether w is a field a person fills (an Enter stop that is no command button nor tab bar).
bool isInputField(const QWidget* w);
// The first field of the screen's Enter order: the first shown field of its declared order, else
// the first of its focus chain. A screen opens with the focus there unless it puts it in a field
// itself (installFieldBehaviour sees to it), never on a command or a tab bar.
QWidget* firstEnterField(QWidget* screen);
// A line entry: fields filled in this order and the command that adds the line. Enter walks the
// fields and, in the last one, runs the launch as a click does.
void lineEntry(const QList<QWidget*>& fields, QAbstractButton* launch);
// The launch that Enter runs from this field (the last of a line entry), or null.
QAbstractButton* launchOf(const QWidget* field);

// ---- Captions ----
// The caption messages name a field by ("Valor inválido: <caption>."); the field's name when unset.
void setCaption(QWidget* field, const QString& caption);
QString captionOf(const QWidget* field);

// ---- Decimal boxes: money, quantities, percentages ----
// Keys: digits and one decimal comma ("." typed becomes ","); a comma is refused while the box
// holds one, even a selected one (the old key filter, one way everywhere). On leaving, a money box that reads is shown "#,##0.00" (up to
// four places when it holds them) and an empty one shows its empty text: "0,00" for money, "0"
// for a percentage or quantity, unless setEmptyText says otherwise ("" keeps it empty). Text
// that does not read (pasted "1 250,00", "abc") is left as it is: reading it refuses it.
enum class Decimal { Money, Quantity, Percent };
void decimalBox(QLineEdit* box, Decimal kind = Decimal::Money, const QString& caption = {});
void setEmptyText(QLineEdit* box, const QString& text);
bool isDecimalBox(const QWidget* w);
// A list that opens its drop-down when it takes the focus; Enter in the open list takes the
// highlighted item and moves to the next field.
void dropDownOnFocus(QComboBox* box);
// A money box whose negative amount shows in parentheses ("#,##0.00;(#,##0.00)"): "(150,00)" on
// leaving and from moneyShown; reading it gives -150,00.
void setNegativeInParentheses(QLineEdit* box);
// How a money box shows an amount it is given.
QString moneyShown(const QLineEdit* box, Money m);
// A money box that keeps the exact amount (four places) behind the two places it shows, for a
// running total that lines add to and take from: showMoney gives it an amount, and reading it
// gives that amount back while the box still shows it; a text typed over it (or set otherwise)
// is the amount again.
void keepExactAmount(QLineEdit* box);
// Shows an amount in a money box (moneyShown), whole behind it when the box keeps exact amounts.
void showMoney(QLineEdit* box, Money m);
// The old form: a money box, or a percentage box.
void moneyBox(QLineEdit* box, bool percentage = false);

// Reading a decimal box: the number, whenEmpty for an empty box (the meaning the screen gives it),
// or nullopt when the text does not read.
std::optional<Money> readMoney(const QLineEdit* box, Money whenEmpty = Money());
std::optional<double> readNumber(const QLineEdit* box, double whenEmpty = 0);
// Shows "Valor inválido: <caption>." and puts the focus in the box.
void refuseValue(QWidget* box);
// A caption ending in a full stop ("QTDA.") is not given a second one.
inline QString invalidValueText(const QString& caption)
{
    return (caption.endsWith(QLatin1Char('.')) ? QStringLiteral("Valor inválido: %1") : QStringLiteral("Valor inválido: %1."))
        .arg(caption);
}

// Reads a screen's amounts before a save; the first box that does not read is refused
// (refuseValue) and the reading fails, so the save stops:
//   ui::Reading r;
//   f.amount = r.money(m_amount);
//   f.rate = r.number(m_rate);
//   if (!r) return;                 // said, focus in the box, nothing saved
class Reading {
public:
    Money money(const QLineEdit* box, Money whenEmpty = Money());
    double number(const QLineEdit* box, double whenEmpty = 0);
    // A check of the screen's own: false refuses `box` with message (or "Valor inválido").
    bool require(bool good, QWidget* box, const QString& message = {});
    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }

private:
    bool m_ok = true;
};
// Date box with the mask "##/##/####"; emptied on leaving when it holds no valid date.
void dateBox(QLineEdit* box);
// Period bound: like dateBox, but set to fallback ("01/01/1900", "30/12/2099", or empty for
// today) instead of emptied.
void periodBox(QLineEdit* box, const QString& fallback = {});
// The date of a date box as "dd/MM/yyyy", or "" when it holds none.
QString dateText(const QLineEdit* box);
void setDateText(QLineEdit* box, const QString& ddmmyyyy);

// A box at least wide enough to show `sample` whole in its own font (a layout may widen it).
void fitWidthTo(QLineEdit* box, const QString& sample);
void fitWidthTo(QComboBox* box, const QString& sample);
// The longest text a box is meant to show whole: the sample it was fitted to, its mask's places,
// a large amount for a decimal box, its maximum length in digits; empty when it has none of these.
// A screen's boxes are widened to show it as the screen is shown (installFieldBehaviour).
QString fullText(const QLineEdit* box);
// The width a box needs to show text whole in its font, with its frame and margins.
int widthToShow(const QLineEdit* box, const QString& text);
// A postal-code box: "00000-000" fits whole.
inline void cepBox(QLineEdit* box) { fitWidthTo(box, QStringLiteral("00000-000")); }

// Type-ahead completion from the combo's list.
void comboTypeAhead(QComboBox* combo);
// Type-ahead that asks for the first entry starting with the typed text (letter case aside)
// instead of searching the combo's own list: for a list over a registry, read as it is shown.
void comboTypeAhead(QComboBox* combo, std::function<QString(const QString& prefix)> firstStartingWith);

// Grid rows in alternating colours (the stripe on the second, fourth ... data row).
void stripeGrid(QAbstractItemView* grid, const QColor& colour = kStripeColour);
void centerForm(QWidget* form);
// A read-only grid of whole-row selection, with its field name and column headings; striped
// unless the screen's grid is one of the few that are not.
enum class Stripes { Yes, No };
QTableWidget* listGrid(QWidget* parent, const QString& name, const QStringList& headers, Stripes stripes = Stripes::Yes);
// The longest text a grid's column shows (a customer's name, a date): the column opens wide
// enough for it, and the screens' fit check measures it.
void setColumnSample(QTableView* grid, int column, const QString& sample);
QString columnSample(const QTableView* grid, int column);
// The width a column needs for its caption and its sample; a screen's grids keep every column
// at least so wide from when the screen is shown (installFieldBehaviour), whatever width is set
// later.
int columnWidthToShow(const QTableView* grid, int column);
void keepCaptionsWhole(QTableView* grid);
// A name as long as the registries usually hold one (a customer's, a product's description), for
// the boxes and columns that show such names.
inline const QString kNameSample = QStringLiteral("MARIA APARECIDA DE OLIVEIRA SANTOS");

// Hourglass pointer for long work; RAII form restores it.
void hourglassCursor();
void defaultCursor();
class BusyCursor {
public:
    BusyCursor() { hourglassCursor(); }
    ~BusyCursor() { defaultCursor(); }
};

} // namespace ui
