/*
 * Paints the module icons and the decorative bands in code, without image files. module() draws a
 * coloured tile and then a white or coloured symbol on it, while Band repaints its gradient strip
 * whenever Qt asks. Both use glasses(), which restores the painter; person() and gear() leave
 * their pen and brush set, so the caller must choose its own again afterwards. Symbol sizes are
 * fractions of the tile or box and so scale with it.
 */
#include "shell/ui/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace shell::pictures {

namespace {

// A pair of glasses centred on c, w wide.
void glasses(QPainter& p, QPointF c, qreal w, const QPen& pen)
{
    p.save();
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // For w = 100 the lenses are 40 wide and 32 high, centred 25 to each side of c, which leaves a
    // gap of 10 for the bridge. The arms end 54 from c, so the drawing is slightly wider than w.
    const qreal r = w * 0.2;
    const QPointF left = c - QPointF(w * 0.25, 0), right = c + QPointF(w * 0.25, 0);
    p.drawEllipse(left, r, r * 0.8);
    p.drawEllipse(right, r, r * 0.8);
    QPainterPath bridge;
    bridge.moveTo(left + QPointF(r, -r * 0.2));
    bridge.quadTo(c - QPointF(0, r * 0.6), right - QPointF(r, r * 0.2));
    p.drawPath(bridge);
    p.drawLine(left - QPointF(r, r * 0.2), left - QPointF(r * 1.45, r * 0.5));
    p.drawLine(right + QPointF(r, -r * 0.2), right + QPointF(r * 1.45, -r * 0.5));
    p.restore();
}

// Measures are taken from the box's width; the height only sets where the shoulders end. The body
// curve rises just halfway to its control point, which keeps it clear of the head in a tall box.
void person(QPainter& p, const QRectF& box, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const qreal u = box.width();
    p.drawEllipse(QPointF(box.center().x(), box.top() + u * 0.3), u * 0.18, u * 0.18);
    QPainterPath body;
    body.moveTo(box.left() + u * 0.15, box.bottom());
    body.quadTo(box.center().x(), box.top() + u * 0.35, box.right() - u * 0.15, box.bottom());
    body.closeSubpath();
    p.drawPath(body);
}

// Sixteen steps of 22.5 degrees alternate between the full radius and 0.78 of it, giving eight
// teeth. Step 0 runs from -11.25 to 11.25 degrees and step 1 starts at that same angle, so the
// flanks are radial.
void gear(QPainter& p, QPointF c, qreal r, const QColor& colour)
{
    QPainterPath teeth;
    const int n = 8;
    for (int i = 0; i < 2 * n; ++i) {
        const qreal a0 = (i - 0.5) * M_PI / n, a1 = (i + 0.5) * M_PI / n;
        const qreal rr = i % 2 ? r * 0.78 : r;
        const QPointF p0 = c + QPointF(qCos(a0), qSin(a0)) * rr, p1 = c + QPointF(qCos(a1), qSin(a1)) * rr;
        if (i == 0) teeth.moveTo(p0);
        else teeth.lineTo(p0);
        teeth.lineTo(p1);
    }
    teeth.closeSubpath();
    // Cutting the hole out of the path lets the tile's gradient show through it.
    QPainterPath hole;
    hole.addEllipse(c, r * 0.32, r * 0.32);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(teeth.subtracted(hole));
}

} // namespace

QPixmap module(Module m, int size)
{
    static const QColor tops[] = {QColor(0x2E, 0x7D, 0xC8), QColor(0x2E, 0xA0, 0x5A), QColor(0x6A, 0x4C, 0xB8),
                                  QColor(0xD0, 0x8A, 0x1E), QColor(0x55, 0x60, 0x6C)};
    // The module's number picks its colour, so it must lie between 0 and 4; a new module needs a
    // colour at the matching place in tops.
    const int i = int(m);
    QPixmap pm(size, size);
    // A new pixmap's content is undefined; clearing it keeps the corners outside the rounded tile
    // transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of one pixel leaves room for the outline, half of which falls outside the
    // rectangle.
    const QRectF tile(1, 1, size - 2, size - 2);
    QLinearGradient g(tile.topLeft(), tile.bottomLeft());
    g.setColorAt(0, tops[i].lighter(130));
    g.setColorAt(1, tops[i].darker(115));
    p.setPen(QPen(tops[i].darker(140), 1));
    p.setBrush(g);
    p.drawRoundedRect(tile, size * 0.18, size * 0.18);
    const qreal u = size;
    const QColor ink(Qt::white);
    switch (m) {
    case Module::Registries: {
        // A record card with its holder.
        const QRectF card(u * 0.16, u * 0.24, u * 0.68, u * 0.52);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(card, u * 0.05, u * 0.05);
        person(p, QRectF(card.left() + u * 0.05, card.top() + u * 0.08, u * 0.24, u * 0.36), tops[i]);
        // Needed because person() has switched the pen off.
        p.setPen(QPen(tops[i], u * 0.04, Qt::SolidLine, Qt::RoundCap));
        for (int l = 0; l < 3; ++l)
            p.drawLine(QPointF(card.left() + u * 0.36, card.top() + u * (0.14 + 0.12 * l)),
                       QPointF(card.right() - u * 0.06, card.top() + u * (0.14 + 0.12 * l)));
        break;
    }
    case Module::Sales: {
        // A shopping bag with the money sign.
        QPainterPath bag;
        bag.addRoundedRect(QRectF(u * 0.22, u * 0.36, u * 0.56, u * 0.46), u * 0.06, u * 0.06);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(bag);
        p.setPen(QPen(ink, u * 0.05));
        p.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, so this is the upper half of the ellipse. At
        // size 100 its ends lie at y = 36, exactly on the bag's top edge.
        p.drawArc(QRectF(u * 0.34, u * 0.18, u * 0.32, u * 0.36), 0, 180 * 16);
        QFont f;
        f.setBold(true);
        // A pixel size follows the tile, where a point size would depend on the screen's
        // resolution.
        f.setPixelSize(int(u * 0.34));
        p.setFont(f);
        p.setPen(tops[i]);
        p.drawText(QRectF(u * 0.22, u * 0.38, u * 0.56, u * 0.44), Qt::AlignCenter, QStringLiteral("$"));
        break;
    }
    case Module::OpticalOrder:
        glasses(p, QPointF(u * 0.5, u * 0.52), u * 0.78, QPen(ink, u * 0.06, Qt::SolidLine, Qt::RoundCap));
        break;
    case Module::Finance: {
        // A pile of coins beside "R$".
        p.setPen(QPen(tops[i].darker(150), u * 0.02));
        p.setBrush(QColor(0xFF, 0xE0, 0x82));
        // Drawn from the bottom up, at y = 62, 52, 42 and 32 for size 100. Each coin is 16 high
        // and so overlaps the one below by 6, leaving the top one whole.
        for (int c = 0; c < 4; ++c) p.drawEllipse(QRectF(u * 0.14, u * (0.62 - 0.1 * c), u * 0.36, u * 0.16));
        QFont f;
        f.setBold(true);
        f.setPixelSize(int(u * 0.26));
        p.setFont(f);
        p.setPen(ink);
        p.drawText(QRectF(u * 0.48, u * 0.3, u * 0.46, u * 0.4), Qt::AlignCenter, QStringLiteral("R$"));
        break;
    }
    case Module::Operations:
        gear(p, QPointF(u * 0.5, u * 0.5), u * 0.3, ink);
        break;
    }
    return pm;
}

// The kind fixes both the object name and the height; the width stretches with the layout.
Band::Band(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(kind == Banner ? QStringLiteral("Image77") : QStringLiteral("Image1"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kind == Banner ? 56 : 28);
}

void Band::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, QColor(0x0F, 0x3D, 0x6E));
    g.setColorAt(0.6, QColor(0x1F, 0x78, 0x9C));
    g.setColorAt(1, QColor(0x47, 0xB3, 0xC4));
    p.fillRect(r, g);
    if (m_kind == Footer) {
        p.setPen(QPen(QColor(255, 255, 255, 70), 1));
        // A footer 28 high gets four lines, at y = 6, 12, 18 and 24.
        for (qreal y = 6; y < r.height(); y += 6) p.drawLine(QPointF(0, y), QPointF(r.width(), y));
        return;
    }
    // Lenses along the banner, fading towards the left.
    const qreal h = r.height();
    // Works from the right edge. A banner 800 wide and 56 high has a step of 89.6 and gets nine
    // pairs, the first centred at x = 749.6.
    for (int k = 0; k * h * 1.6 < r.width(); ++k) {
        const qreal x = r.width() - h * 0.9 - k * h * 1.6;
        // Falls from 170 by 25 a pair and stays at 20 from the seventh on; without the floor a
        // wide banner would reach negative alpha values.
        const int alpha = qMax(20, 170 - k * 25);
        glasses(p, QPointF(x, h * 0.52), h * 1.25, QPen(QColor(255, 255, 255, alpha), 2.2));
    }
}

} // namespace shell::pictures
