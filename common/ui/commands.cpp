#include "common/ui/commands.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace ui {

QPushButton* addCommand(QWidget* screen, QBoxLayout* bar, QMenu* menu, const QString& name, const QString& caption,
                        std::function<void()> handler)
{
    auto* b = new QPushButton(caption, screen);
    b->setObjectName(name);
    QObject::connect(b, &QPushButton::clicked, screen, handler);
    bar->addWidget(b);
    if (menu) QObject::connect(menu->addAction(caption), &QAction::triggered, screen, handler);
    return b;
}

} // namespace ui
