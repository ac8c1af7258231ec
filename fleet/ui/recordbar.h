#pragma once
// The command row both fleet screens open with: Grava, Novo, Exclui, an optional Relatório and
// Volta, as buttons and as the words of the "Opções" menu.

#include <QString>
#include <functional>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace fleet {

struct RecordCommands {
    std::function<void()> save, clear, remove;
    std::function<void()> print;  // empty: no Relatório
};
// Adds the menu bar and the button row to outer; the row is returned for what else it shows.
QHBoxLayout* recordBar(QWidget* screen, QVBoxLayout* outer, const RecordCommands& c);

} // namespace fleet
