#pragma once
// Widget routines that new screens may use: keys and focus, clearing and required fields, form
// sizing, grid editing and sorting on a QTableWidget (its rows are the data rows; the header is
// its own), column sums, e-mail and date checks, the CPF/CNPJ field check and the mail link.

#include "common/money.h"
#include "common/result.h"

#include <QColor>
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QUrl;
class QWidget;

namespace ui {

// Back colour of a highlighted field (the focus colour of the screens unless set).
QColor highlightColor();
void setHighlightColor(const QColor& c);

// Upper-cases the key; Enter (13) posts a Tab to the field, sets the key to 0 and returns true.
bool upperCaseEnterTab(QWidget* field, int& keyAscii);
// When Shift is held, moves the focus to the control and returns true.
bool focusIfShift(QWidget* control);
// When the focus left a field by Tab (not Shift+Tab): moves it to the control and returns true.
// reason is the leaving field's focus-out reason (Qt has no key state for Tab).
bool focusIfTab(QWidget* control, Qt::FocusReason reason);
// Type-ahead that keeps the letters as typed: the text becomes the typed prefix plus the rest of
// the first item that begins with it (any case), the rest selected, and the key set to 0.
// Not for non-editable (drop-down list) combos.
void comboAutoComplete(QComboBox* combo, int& keyAscii);

void highlightControl(QWidget* control);
// The active control of the form, when the form is active and it is a text box or editable
// combo: whole text selected, highlight colour, focus.
void selectActiveControl(QWidget* form);
void resetBackColors(QWidget* form);
// Empties every text box and editable combo (white again), leaves list combos with no item
// chosen and their lists as they are, unticks every check box.
void clearForm(QWidget* form);
// A blank control: "Preencha os campo(s) necessário(s)." titled with the form's caption, focus to
// it, true. Otherwise false.
bool requireField(QWidget* form, QWidget* control);

void centerForm2(QWidget* form);
// Maximised, or 808 x 654 pixels (the old 12120 x 9810 twips); centred when asked.
void sizeForm(QWidget* form, bool centre, bool maximise);
// Adds window flags to the window's own (a shown window stays shown).
void addWindowStyle(QWidget* window, Qt::WindowFlags bits);

// Grids.
QString gridCellText(QTableWidget* grid, int column);  // makes the column current
void removeGridRow(QTableWidget* grid);
void stripeRows(QTableWidget* grid);                   // light blue and white
void stripeRow(QTableWidget* grid, int row);
Money sumGridColumn(QTableWidget* grid, int column);   // rounded to centavos
void countAndSumColumn(QTableWidget* grid, int column, QLineEdit* countField, QLineEdit* sumField);
void moveGridRow(const QString& direction, QTableWidget* grid);  // "cima" up, anything else down
// The grid and column the grid commands act on.
void setActionGrid(QTableWidget* grid, int actionColumn);
// 1/2 sort ascending/descending, 3 remove the current row (asked), 5/6 sort by date
// ascending/descending, 7 clear (asked), 8 add an empty row.
void gridAction(int code);
int compareGridDates(QTableWidget* grid, int row1, int row2);

// Blank: a warning and false; with "@" and ".com": true; otherwise asks whether to go on.
bool checkEmail(const QString& email);
bool normalizeMaskedDate(QLineEdit* box);
void expandShortYear(QLineEdit* box);
// The CPF/CNPJ check of a field of kind 'C' or 'J'; shows its notice. True when nothing was said.
bool validateCpfCnpjControl(QLineEdit* control, QChar kind);
// A development aid: appends to box the program text of the standard per-field handlers for
// every named field of form (text and masked boxes: focus gained, key press, focus lost; combos
// the same with the type-ahead first; check boxes the key press only), each handler followed by
// an empty line. Screens get these habits from installFieldBehaviour; the text serves a screen
// that writes its handlers out.
void generateEventCode(QWidget* form, QPlainTextEdit* box);
// Opens the mail client with a new message.
void openMailTo(const QString& address, const QString& subject = {}, const QString& body = {});
// Opens a page in the desktop's browser: only an http or https address with a host, never a
// file or another program's scheme, whatever a setting or a typed address names. False, opening
// nothing, for any other address.
bool openWebPage(const QUrl& page);
// The site export of the web-shop screens: nothing without an address; a page that is no web
// page is said ("Endereço do site inválido."); otherwise "Confirma operação?", on Yes the export
// under the hourglass, its failure said, and once it worked the page opened.
void exportThenOpen(const QString& address, const QUrl& page, const std::function<db::Result()>& exportRows,
                    const QString& title = {});
// Hands a file to the desktop's own handler for its kind (the mail client for an e-mail
// document), never through a shell. False when no handler took it.
bool openWithDesktop(const QString& path);
// Tests: stands in for the desktop's handler (an empty function restores it); returns the
// previous one.
using DesktopOpener = std::function<bool(const QString& path)>;
DesktopOpener setDesktopOpener(DesktopOpener opener);

} // namespace ui
