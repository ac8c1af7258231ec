/*
 * Holds behaviour shared by the screens: key handling, highlighting, clearing and checking fields,
 * sorting and moving grid rows, and opening pages, mail and files. The functions that take
 * keyAscii by reference set it to 0 once they have used the key, so a caller must look at it
 * afterwards. Grid sorts and moves are followed by a new striping, since the colours go by row
 * position. The highlight colour, the grid that gridAction works on and the replacement for the
 * desktop opener are each kept once for the whole program.
 */
#include "common/ui/helpers.h"

#include "common/core/helpers.h"
#include "common/format.h"
#include "common/core/keyfilters.h"
#include "common/ui/fields.h"
#include "common/ui/prompter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTextEdit>
#include <QUrl>
#include <algorithm>

namespace ui {

namespace {

// Returned by reference so that setHighlightColor can replace it. Fields already coloured keep the
// old colour until highlightControl runs on them again.
QColor& highlight()
{
    static QColor c = kFocusColour;
    return c;
}

// The target of gridAction. The QPointer turns null when the grid is destroyed, so an action that
// comes after its screen is gone does nothing. The column supplies the name shown in the removal
// question; direction is the code of the last date sort, 0 before the first.
struct ActionGrid {
    QPointer<QTableWidget> grid;
    int column = 0;
    int direction = 0;
};

ActionGrid& actionGrid()
{
    static ActionGrid a;
    return a;
}

const QColor kLightBlue {0xDE, 0xF7, 0xFE};  // &HFEF7DE

void setBack(QWidget* w, const QColor& c)
{
    // Works on a copy of the widget's palette so that its other colours stay; Base is the
    // background of text entry widgets.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

bool isTextField(QWidget* w)
{
    if (qobject_cast<QLineEdit*>(w)) return true;
    auto* combo = qobject_cast<QComboBox*>(w);
    return combo && combo->isEditable();
}

QTableWidgetItem* cell(QTableWidget* grid, int row, int column)
{
    QTableWidgetItem* it = grid->item(row, column);
    // A table has no item in a cell that was never filled, so one is made on demand; setItem hands
    // it to the grid.
    if (!it) {
        it = new QTableWidgetItem;
        grid->setItem(row, column, it);
    }
    return it;
}

QStringList rowTexts(QTableWidget* grid, int row)
{
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c) out << (grid->item(row, c) ? grid->item(row, c)->text() : QString());
    return out;
}

void setRowTexts(QTableWidget* grid, int row, const QStringList& texts)
{
    // value gives an empty string past the end of the list, so a short list empties the remaining
    // columns.
    for (int c = 0; c < grid->columnCount(); ++c) cell(grid, row, c)->setText(texts.value(c));
}

// Sorts copies of the row texts and writes them back. The items stay where they are, so only texts
// move, not colours or other item data. Plain text order would not do for dates: it puts
// 02/01/2024 before 31/12/2023. The stable sort keeps rows that compare as equal in their present
// order.
void sortByDate(QTableWidget* grid, int column, int direction)
{
    QList<QStringList> rows;
    for (int r = 0; r < grid->rowCount(); ++r) rows << rowTexts(grid, r);
    std::stable_sort(rows.begin(), rows.end(), [&](const QStringList& a, const QStringList& b) {
        return helpers::compareDates(a.value(column), b.value(column), direction) < 0;
    });
    for (int r = 0; r < rows.size(); ++r) setRowTexts(grid, r, rows[r]);
}

} // namespace

QColor highlightColor() { return highlight(); }
void setHighlightColor(const QColor& c) { highlight() = c; }

bool upperCaseEnterTab(QWidget* field, int& keyAscii)
{
    if (keyAscii == keys::kEnter) {
        // The Tab is posted, not sent, so it is handled after the current key event has finished;
        // Qt then deletes the event.
        if (field)
            QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
        keyAscii = 0;
        return true;
    }
    // Only codes that fit one UTF-16 unit are converted, so 97 (a) becomes 65 (A); zero and
    // negative codes pass unchanged.
    if (keyAscii > 0 && keyAscii <= 0xFFFF) keyAscii = QChar(char16_t(keyAscii)).toUpper().unicode();
    return false;
}

bool focusIfShift(QWidget* control)
{
    if (!(QApplication::keyboardModifiers() & Qt::ShiftModifier)) return false;
    control->setFocus();
    return true;
}

bool focusIfTab(QWidget* control, Qt::FocusReason reason)
{
    if (reason != Qt::TabFocusReason) return false;
    // The reason is passed on so that the next control also sees an arrival by Tab.
    control->setFocus(Qt::TabFocusReason);
    return true;
}

void comboAutoComplete(QComboBox* combo, int& keyAscii)
{
    // Codes below 32 are control keys such as Backspace (8) and must reach the box untouched.
    if (!combo || !combo->isEditable() || !combo->lineEdit() || keyAscii < 32) return;
    QLineEdit* edit = combo->lineEdit();
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    // The tail added by an earlier completion is still selected, so typing goes on from the start
    // of the selection and replaces that tail.
    const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const QChar typed {char16_t(keyAscii)};
    const keys::TypeAhead found = keys::comboTypeAhead(items, edit->text(), caret, typed);
    if (found.index < 0) return;
    // With "MA" in the box, R typed and "MARIA" found, the prefix is "MAR", the text becomes
    // "MARIA" and the last two letters are selected. The next letter then either extends the match
    // or overwrites them. The typed part keeps its own upper or lower case.
    const QString prefix = edit->text().left(caret) + typed;
    edit->setText(prefix + found.text.mid(prefix.size()));
    edit->setSelection(int(prefix.size()), int(found.text.size() - prefix.size()));
    // The letter is already in the text; left in place, the key would insert it a second time.
    keyAscii = 0;
}

void highlightControl(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setCursorPosition(0);
        edit->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit()) {
        // Only an editable combo has a line edit; a list combo is just coloured.
        combo->lineEdit()->selectAll();
    }
    setBack(control, highlight());
    // The normal pointer, however many hourglasses were set.
    defaultCursor();
}

void selectActiveControl(QWidget* form)
{
    if (!form || !form->isActiveWindow()) return;
    QWidget* w = form->focusWidget();
    if (!w || !isTextField(w)) return;
    highlightControl(w);
    w->setFocus();
}

void resetBackColors(QWidget* form)
{
    for (QWidget* w : form->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QListWidget*>(w)
            || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
            setBack(w, Qt::white);
    defaultCursor();
}

void clearForm(QWidget* form)
{
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // findChildren goes down through all levels and so also returns the line edit inside
            // an editable combo, which the combo branch empties.
            if (qobject_cast<QComboBox*>(edit->parentWidget())) continue;  // the combo's own box
            edit->clear();
            setBack(edit, Qt::white);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable()) combo->setEditText(QString());
            else combo->setCurrentIndex(-1);
            setBack(combo, Qt::white);
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
            text->clear();
        } else if (auto* text2 = qobject_cast<QTextEdit*>(w)) {
            text2->clear();
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            check->setChecked(false);
        }
    }
    defaultCursor();
}

// Returns true when the field is missing, so the caller stops on true. A control that is neither a
// line edit nor a combo counts as empty and is refused.
bool requireField(QWidget* form, QWidget* control)
{
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) text = edit->text();
    else if (auto* combo = qobject_cast<QComboBox*>(control)) text = combo->currentText();
    if (!text.trimmed().isEmpty()) return false;
    prompter().message(QStringLiteral("Preencha os campo(s) necessário(s)."), Icon::Warning,
                       form ? form->window()->windowTitle() : QString());
    control->setFocus();
    return true;
}

void centerForm2(QWidget* form) { centerForm(form); }

void sizeForm(QWidget* form, bool centre, bool maximise)
{
    // Maximising takes precedence: the fixed size and the centring are then skipped.
    if (maximise) {
        form->showMaximized();
        return;
    }
    form->resize(808, 654);
    if (centre) centerForm(form);
}

void addWindowStyle(QWidget* window, Qt::WindowFlags bits)
{
    // Visibility has to be read before the flags change, as it is lost afterwards. The bits are
    // added to the present flags and none are removed.
    const bool shown = window->isVisible();
    window->setWindowFlags(window->windowFlags() | bits);
    if (shown) window->show();  // changing the flags hides a window
}

QString gridCellText(QTableWidget* grid, int column)
{
    const int row = grid->currentRow();
    if (row < 0) return {};
    // Reading also moves the current cell to the column asked for, within the same row; with no
    // current row nothing moves and the text is empty.
    grid->setCurrentCell(row, column);
    return grid->item(row, column) ? grid->item(row, column)->text() : QString();
}

void removeGridRow(QTableWidget* grid)
{
    // A single remaining row is removed even when no row is current; with more rows, one must be
    // current.
    if (grid->rowCount() == 1) {
        grid->setRowCount(0);
        return;
    }
    if (grid->currentRow() >= 0) grid->removeRow(grid->currentRow());
}

void stripeRow(QTableWidget* grid, int row)
{
    // Data row 1 (the first) is blue, as the old grids counted them.
    const QColor c = (row % 2 == 0) ? kLightBlue : QColor(Qt::white);
    // Missing items are created so that the colour covers the whole row.
    for (int col = 0; col < grid->columnCount(); ++col) cell(grid, row, col)->setBackground(c);
}

void stripeRows(QTableWidget* grid)
{
    for (int r = 0; r < grid->rowCount(); ++r) stripeRow(grid, r);
}

Money sumGridColumn(QTableWidget* grid, int column)
{
    Money sum;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QString t = grid->item(r, column) ? grid->item(r, column)->text() : QString();
        // Cells that are empty or do not parse as money are left out of the sum. Rounding is done
        // once, on the total, and not row by row.
        if (const auto m = Money::parse(t.trimmed())) sum += *m;
    }
    return sum.roundedCents();
}

void countAndSumColumn(QTableWidget* grid, int column, QLineEdit* countField, QLineEdit* sumField)
{
    // Counts all rows, including those whose cell adds nothing to the sum.
    if (countField) countField->setText(QString::number(grid->rowCount()));
    if (sumField) sumField->setText(sumGridColumn(grid, column).format(QStringLiteral("#,##0.00")));
}

// Swaps the texts of the current row with those of its neighbour: "cima" goes up, any other word
// goes down. At the edge of the grid nothing happens. The selection follows the moved row, so
// repeated calls carry it further.
void moveGridRow(const QString& direction, QTableWidget* grid)
{
    const int r = grid->currentRow();
    if (r < 0) return;
    const bool up = direction == QLatin1String("cima");
    const int to = up ? r - 1 : r + 1;
    if (to < 0 || to >= grid->rowCount()) return;
    const QStringList moving = rowTexts(grid, r);
    setRowTexts(grid, r, rowTexts(grid, to));
    setRowTexts(grid, to, moving);
    stripeRows(grid);
    grid->setCurrentCell(to, 0);
    grid->selectRow(to);
}

// There is one slot for all screens, so each call replaces the grid set before. The direction of
// the last date sort is left as it was.
void setActionGrid(QTableWidget* grid, int actionColumn)
{
    actionGrid().grid = grid;
    actionGrid().column = actionColumn;
}

int compareGridDates(QTableWidget* grid, int row1, int row2)
{
    // With no current column Qt gives -1, which is turned into the first column.
    const int col = qMax(0, grid->currentColumn());
    const auto text = [&](int r) { return grid->item(r, col) ? grid->item(r, col)->text() : QString(); };
    return helpers::compareDates(text(row1), text(row2), actionGrid().direction);
}

// Runs one action on the grid set by setActionGrid: 1 and 2 sort by the current column, ascending
// or descending; 3 removes the current row after a question; 5 and 6 sort that column as dates; 7
// empties the grid after a question; 8 appends a row. Other codes do nothing. In 1 and 2 text
// cells compare as text, so "10" comes before "9".
void gridAction(int code)
{
    QTableWidget* grid = actionGrid().grid;
    if (!grid) return;
    switch (code) {
    case 1:
    case 2:
        grid->sortItems(qMax(0, grid->currentColumn()), code == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
        stripeRows(grid);
        break;
    case 3: {
        const int r = grid->currentRow();
        if (r < 0) return;
        const QString name = grid->item(r, actionGrid().column) ? grid->item(r, actionGrid().column)->text() : QString();
        if (prompter().yesNo(QStringLiteral("Deseja retirar o item %1 da tabela?").arg(name), QStringLiteral("Escolha"))
            == Answer::Yes) {
            removeGridRow(grid);
            stripeRows(grid);
        }
        break;
    }
    case 5:
    case 6:
        // The code itself serves as the direction and is stored because compareGridDates reads it
        // later.
        actionGrid().direction = code;
        sortByDate(grid, qMax(0, grid->currentColumn()), code);
        stripeRows(grid);
        break;
    case 7:
        if (prompter().yesNo(QStringLiteral("Deseja limpar a tabela?"), QStringLiteral("Escolha")) != Answer::No)
            grid->setRowCount(0);
        break;
    case 8:
        grid->setRowCount(grid->rowCount() + 1);
        stripeRows(grid);
        break;
    default:
        break;
    }
}

bool checkEmail(const QString& email)
{
    if (email.trimmed().isEmpty()) {
        prompter().message(QStringLiteral("O Email está em branco. Verifique."), Icon::Warning, QStringLiteral("Aviso"));
        return false;
    }
    // A loose test: an @ and ".com" anywhere are enough, so an ending in .com.br passes. Any other
    // ending, such as .net, is put to the user, with No as the default answer.
    if (email.contains('@') && email.contains(QLatin1String(".com"), Qt::CaseInsensitive)) return true;
    return prompter().yesNoDefaultNo(QStringLiteral("Este parece ser um Email inválido. Deseja prosseguir?"),
                                     QStringLiteral("Aviso"))
           != Answer::No;
}

bool normalizeMaskedDate(QLineEdit* box)
{
    const QString d = helpers::normalizeDate(box->text());
    // When no date can be made of the text, the box is left as typed and the caller gets false.
    if (d.isEmpty()) return false;
    box->setText(d);
    return true;
}

void expandShortYear(QLineEdit* box)
{
    QString digits;
    for (QChar c : box->text())
        if (fmt::isAsciiDigit(c)) digits += c;
    // Six digits are passed without separators, so "05/03/24" goes on as "050324"; "05/03/2024"
    // has eight digits and goes on as it stands. An empty result clears the box.
    const QString d = helpers::expandShortYear(digits.size() == 6 ? digits : box->text());
    if (d.isEmpty()) box->clear();
    else box->setText(d);
}

bool validateCpfCnpjControl(QLineEdit* control, QChar kind)
{
    const helpers::DocNotice n = helpers::checkCpfCnpj(control->text(), kind);
    // An empty notice text means the number was accepted.
    if (n.text.isEmpty()) return true;
    prompter().message(n.text, n.warning ? Icon::Warning : Icon::Information, n.title);
    return false;
}

// Writes the source text of event handlers for the form's named combos, line edits and check boxes
// into the box. It only produces text; no handler is connected.
void generateEventCode(QWidget* form, QPlainTextEdit* box)
{
    if (!form || !box) return;
    const QString screen = form->objectName().isEmpty() ? QStringLiteral("Tela") : form->objectName();
    QStringList out;
    const auto handler = [&](const QString& head, const QStringList& body) {
        out << QStringLiteral("void %1::%2").arg(screen, head) << QStringLiteral("{");
        for (const QString& l : body) out << QStringLiteral("    ") + l;
        out << QStringLiteral("}") << QString();
    };
    const auto enter = [](const QString& name) {
        return QStringList{QStringLiteral("if (keyAscii == 13) {"), QStringLiteral("    keyAscii = 0;"),
                           QStringLiteral("    ui::focusNextField(%1);").arg(name), QStringLiteral("}")};
    };
    for (QWidget* w : form->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // Names starting with qt_ belong to widgets that Qt creates inside its own controls.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
        const bool combo = qobject_cast<QComboBox*>(w) != nullptr;
        const bool text = qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget());
        if (combo || text) {
            handler(name + QStringLiteral("_GotFocus()"), {QStringLiteral("ui::highlightControl(%1);").arg(name)});
            QStringList press = enter(name);
            // Completion is put ahead of the Enter test in the generated handler; it ignores code
            // 13, so Enter still reaches the test.
            if (combo) press.prepend(QStringLiteral("ui::comboAutoComplete(%1, keyAscii);").arg(name));
            handler(name + QStringLiteral("_KeyPress(int& keyAscii)"), press);
            handler(name + QStringLiteral("_LostFocus()"),
                    {QStringLiteral("QPalette p = %1->palette();").arg(name),
                     QStringLiteral("p.setColor(QPalette::Base, Qt::white);"),
                     QStringLiteral("%1->setPalette(p);").arg(name)});
        } else if (qobject_cast<QCheckBox*>(w)) {
            handler(name + QStringLiteral("_KeyPress(int& keyAscii)"), enter(name));
        }
    }
    // Moving to the end first drops any selection and adds the new text after what the box already
    // holds.
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(out.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

bool openWebPage(const QUrl& page)
{
    const QString scheme = page.scheme().toLower();
    // Only http and https addresses with a host are passed to the desktop; a file path or another
    // scheme gives false. A true result means that the page was handed over, not that it was
    // opened.
    if (!page.isValid() || page.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    QDesktopServices::openUrl(page);
    return true;
}

// The page opens only after the rows were exported. A blank address ends the call silently, a page
// without a host gives a message, and the user must confirm before exportRows runs.
void exportThenOpen(const QString& address, const QUrl& page, const std::function<db::Result()>& exportRows,
                    const QString& title)
{
    if (address.trimmed().isEmpty()) return;
    if (!page.isValid() || page.host().isEmpty()) {
        prompter().message(QStringLiteral("Endereço do site inválido."), Icon::Warning, title);
        return;
    }
    if (!confirm(QStringLiteral("Confirma operação?"))) return;
    db::Result r;
    {
        // The inner block ends the busy cursor's life before a failure message can appear.
        BusyCursor busy;
        r = exportRows();
    }
    if (!r.ok) {
        prompter().message(QStringLiteral("Operação não realizada.\n") + r.message, Icon::Warning, title);
        return;
    }
    openWebPage(page);
}

void openMailTo(const QString& address, const QString& subject, const QString& body)
{
    QDesktopServices::openUrl(QUrl(helpers::mailToLink(address, subject, body)));
}

namespace {
DesktopOpener& desktopOpener()
{
    static DesktopOpener opener;
    return opener;
}
} // namespace

bool openWithDesktop(const QString& path)
{
    // An opener that was never set tests as false, and the desktop service is used.
    if (desktopOpener()) return desktopOpener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

DesktopOpener setDesktopOpener(DesktopOpener opener)
{
    // The old opener is handed back so that a caller can restore it later by passing it in again.
    DesktopOpener previous = std::move(desktopOpener());
    desktopOpener() = std::move(opener);
    return previous;
}

} // namespace ui
