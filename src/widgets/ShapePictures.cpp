/*
 * Draws the palette's small icons on transparent 24-pixel pixmaps. outline picks one painter path
 * per shape index, and shapePicture fills and strokes it in fixed colours. colourPicture frames a
 * square of the given colour. Each path uses fixed coordinates inside the 24 by 24 square.
 */
#include "ShapePictures.h"

#include "QtColours.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace modulino {

namespace {

constexpr int Side = 24;

// A box seen from the front, a little from above and the right: its front face, top and side.
QPainterPath box(QRectF front, qreal depth) {
    QPainterPath path;
    path.addRect(front);
    // Receding edges go right and up by depth. For example, the cube's front spans 3 to 15 by 9 to
    // 21 with depth 6, which puts its back top edge at y 3, from x 9 to 21.
    const QPointF back(depth, -depth);
    path.moveTo(front.topLeft());
    path.lineTo(front.topLeft() + back);
    path.lineTo(front.topRight() + back);
    path.lineTo(front.bottomRight() + back);
    path.lineTo(front.bottomRight());
    path.moveTo(front.topRight());
    path.lineTo(front.topRight() + back);
    return path;
}

QPainterPath cylinder() {
    QPainterPath path;
    path.addEllipse(QRectF(4, 3, 16, 6));
    // The sides run from y 6, the middle of the top ellipse, down to y 18, the middle of the
    // bottom arc's box (15 to 21). The arc sweeps 180 degrees from the left through the bottom,
    // drawing the lower half.
    path.moveTo(4, 6);
    path.lineTo(4, 18);
    path.arcTo(QRectF(4, 15, 16, 6), 180, 180);
    path.lineTo(20, 6);
    return path;
}

QPainterPath cone() {
    QPainterPath path;
    path.moveTo(4, 18);
    path.lineTo(12, 2);
    path.lineTo(20, 18);
    // The negative sweep draws the base's lower half from the right corner to the left one, ending
    // where the path began.
    path.arcTo(QRectF(4, 15, 16, 6), 0, -180);
    return path;
}

QPainterPath sphere() {
    QPainterPath path;
    path.addEllipse(QRectF(3, 3, 18, 18));
    path.moveTo(3, 12);
    path.arcTo(QRectF(3, 9, 18, 6), 180, 180);
    return path;
}

QPainterPath pyramid() {
    QPainterPath path;
    const QPointF apex(11, 2), left(3, 20), front(15, 21), right(21, 16);
    path.moveTo(left);
    path.lineTo(front);
    path.lineTo(right);
    path.lineTo(apex);
    path.lineTo(left);
    path.moveTo(apex);
    path.lineTo(front);
    return path;
}

QPainterPath prism() {
    QPainterPath path;
    const QPointF a(3, 20), b(15, 20), c(9, 9), shift(6, -6);
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    path.moveTo(c);
    path.lineTo(c + shift);
    path.lineTo(b + shift);
    path.lineTo(b);
    return path;
}

QPainterPath outline(int k) {
    switch (k) {
    case 0:
        // Index 0 is a cube with a square front and index 1 the flatter cuboid. Any index not
        // listed, 6 included, draws the prism.
        return box(QRectF(3, 9, 12, 12), 6);
    case 1:
        return box(QRectF(2, 11, 16, 10), 4);
    case 2:
        return cylinder();
    case 3:
        return cone();
    case 4:
        return sphere();
    case 5:
        return pyramid();
    default:
        return prism();
    }
}

} // namespace

QIcon shapePicture(int k) {
    QPixmap pixmap(Side, Side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1.2));
    painter.setBrush(QColor(210, 215, 235));
    painter.drawPath(outline(k));
    return QIcon(pixmap);
}

QIcon colourPicture(unsigned colour) {
    QPixmap pixmap(Side, Side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(toQColor(Colour(colour)));
    // Side - 7 gives a 17-pixel square starting 3 pixels in, leaving a transparent margin around
    // the frame.
    painter.drawRect(QRect(3, 3, Side - 7, Side - 7));
    return QIcon(pixmap);
}

} // namespace modulino
