#pragma once
// The shared field behaviour of every screen, installed by one call:
//   ui::installFieldBehaviour(this);   // at the end of the screen's constructor
// Enter moves to the next field (posted Tab), the focused field turns light yellow with its text
// selected and white again on leaving; grids are striped; money and date boxes are made by
// moneyBox()/dateBox()/periodBox().

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class QLineEdit;
class QComboBox;
class QAbstractItemView;
class QTableWidget;

namespace ui {

inline const QColor kFocusColour{0xFF, 0xFF, 0xC0};   // &HC0FFFF
inline const QColor kStripeColour{0x00, 0xFF, 0xFF};  // &HFFFF00

// Attaches the behaviour to every field below screen (and to fields added later by attachField).
void installFieldBehaviour(QWidget* screen);
void attachField(QWidget* field);

// Enter-as-Tab alone (for a widget whose other habits differ).
void enterAsTab(QWidget* field);

// Money or percentage box: digits and one decimal comma; shown "#,##0.00"; empty becomes
// "0,00" on leaving ("0" for a percentage box).
void moneyBox(QLineEdit* box, bool percentage = false);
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
// A read-only grid of whole-row selection, striped, with its field name and column headings.
QTableWidget* listGrid(QWidget* parent, const QString& name, const QStringList& headers);

// Hourglass pointer for long work; RAII form restores it.
void hourglassCursor();
void defaultCursor();
class BusyCursor {
public:
    BusyCursor() { hourglassCursor(); }
    ~BusyCursor() { defaultCursor(); }
};

} // namespace ui
