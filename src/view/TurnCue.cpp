/*
 * Draws a turn badge in a picture's top right corner: a rounded square a sixth of the shorter
 * side, a red 270-degree arrow round a circle inside it, and ¼ or ½ at its centre. drawRoundArrow
 * strokes the arc, then fills a head at its end, facing along it.
 */
#include "TurnCue.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace modulino::view {

namespace {

// An arrow round a circle, from `start` degrees over `sweep` (negative: clockwise), with its head.
void drawRoundArrow(QPainter& painter, const QRectF& circle, double start, double sweep) {
    QPainterPath arc;
    arc.arcMoveTo(circle, start);
    arc.arcTo(circle, start, sweep);
    painter.drawPath(arc);
    const double end = (start + sweep) * std::numbers::pi / 180;
    // Qt's arc angles run counterclockwise while y grows downward, hence the minus on the sine.
    const QPointF tip(circle.center().x() + circle.width() / 2 * std::cos(end),
                      circle.center().y() - circle.height() / 2 * std::sin(end));
    // The head points along the arc where it ends.
    const double along = end + (sweep < 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2);
    const QPointF ahead(std::cos(along), -std::sin(along));
    const QPointF side(-ahead.y(), ahead.x());
    const double size = circle.width() / 4;
    QPolygonF head{tip + ahead * size, tip + side * size * 0.6, tip - side * size * 0.6};
    painter.setBrush(painter.pen().color());
    painter.drawPolygon(head);
}

} // namespace

void drawTurnCue(QPainter& painter, const QRectF& picture, int quarterTurns) {
    // Only 1 to 3 quarter turns draw anything.
    if (quarterTurns <= 0 || quarterTurns > 3)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(picture.width(), picture.height()) / 6.0;
    const QRectF badge(picture.right() - side * 1.15, picture.top() + side * 0.15, side, side);
    painter.setPen(QPen(QColor(40, 40, 40), side / 24));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(badge, side / 8, side / 8);
    const QRectF circle = badge.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2);
    painter.setPen(QPen(QColor(200, 0, 0), side / 12, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    // Seen from above, the model's right side coming to the front turns it clockwise.
    drawRoundArrow(painter, circle, 120, quarterTurns == 3 ? 270 : -270);
    QFont font = painter.font();
    font.setPixelSize(std::max(1, int(side * 0.3)));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(circle, Qt::AlignCenter,
                     quarterTurns == 2 ? QStringLiteral("½") : QStringLiteral("¼"));
    painter.restore();
}

} // namespace modulino::view
