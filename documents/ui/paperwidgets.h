#pragma once
// Widgets the document screens share.

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QComboBox;
class QHBoxLayout;
class QTableWidget;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace ui {
class Commands;
class FieldSet;
}

namespace documents {

// A document screen's frame: its caption, deleted on close, the menu "&Opções" and the command bar
// with one button and menu word per command, named Command1, Command2 ... in order. Returns the
// screen's outer layout; *bar (when given) receives the command bar for widgets after the buttons.
struct PaperCommand {
    QString caption;
    std::function<void()> run;
};
QVBoxLayout* paperFrame(QWidget* screen, ui::Commands& cmd, const QString& title,
                        std::initializer_list<PaperCommand> commands, QHBoxLayout** bar = nullptr);

// The head of a period search: the bounds A2 and A3 (an invalid one becomes today on leaving)
// and the customer list customerField, on rows of outer. list runs on leaving the final date and
// on leaving a filled customer.
void searchHead(QWidget* owner, ui::FieldSet& f, QVBoxLayout* outer, const QString& fromCaption,
                const QString& customerField, const std::function<void()>& list);
// The search's buttons "&Relatório" and "&Volta" (Command1, Command2), right-aligned.
void searchButtons(QWidget* owner, ui::Commands& cmd, QVBoxLayout* outer, const std::function<void()>& report);
// Replaces a grid's rows by the texts given; the column `right` aligned right.
void fillGrid(QTableWidget* grid, const QList<QStringList>& rows, int right);

// Runs a layout over one table in the preview window, narrowed by formula; a failure is said.
void previewPaper(const QString& layout, const QString& file, const QString& table, const QString& formula,
                  const QString& title);

// A name box over the customer registry (every class, in name order), read as it is shown.
void customerNameBox(QComboBox* box);
// The hint line under a search grid.
QLabel* hintLabel(QWidget* parent, const char* text);

} // namespace documents
