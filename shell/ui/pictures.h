#pragma once
// The main window's pictures, drawn by the program itself: one per module, the banner across the
// top and the footer along the bottom.

#include <QPixmap>
#include <QWidget>

namespace shell::pictures {

enum class Module { Registries, Sales, OpticalOrder, Finance, Operations };

// A module's picture, size pixels square.
QPixmap module(Module m, int size = 64);

// A band that always takes its window's whole width: the banner (lenses drawn along it) or the
// footer (plain stripes).
class Band : public QWidget {
    Q_OBJECT
public:
    enum Kind { Banner, Footer };
    Band(Kind kind, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Kind m_kind;
};

} // namespace shell::pictures
