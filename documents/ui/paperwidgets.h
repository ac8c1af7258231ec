#pragma once
// Pieces the document screens share.

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace ui {
class Commands;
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

// Runs a layout over one table in the preview window, narrowed by formula; a failure is said.
void previewPaper(const QString& layout, const QString& file, const QString& table, const QString& formula,
                  const QString& title);

// A name box over the customer registry (every class, in name order), read as it is shown.
void customerNameBox(QComboBox* box);
// The hint line under a search grid.
QLabel* hintLabel(QWidget* parent, const char* text);

} // namespace documents
