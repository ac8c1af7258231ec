#pragma once
// A screen's command: a button of its command bar and the same word in its menu, both running
// one handler.

#include <QString>
#include <functional>

class QBoxLayout;
class QMenu;
class QPushButton;
class QWidget;

namespace ui {

QPushButton* addCommand(QWidget* screen, QBoxLayout* bar, QMenu* menu, const QString& name, const QString& caption,
                        std::function<void()> handler);

} // namespace ui
