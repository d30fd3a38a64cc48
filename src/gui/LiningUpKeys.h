#pragma once

#include "commands/Placing.h"

#include <QKeySequence>
#include <QList>

namespace modulino {

// The keys of "Zarovnat": Ctrl+Shift with Left, Home and Right for the starts, centres and ends
// along x, Down and Up for the bottoms and tops, Page Up, End and Page Down along z. No desktop
// takes these by default (GNOME, KDE Plasma, Xfce, openbox); the Alt+Shift keys they replace are
// openbox's and Xfce's (a window sent to another desktop, raised or lowered), except Alt+Shift
// with Home and End, which stay as second keys for the centres.
inline QList<QKeySequence> liningUpKeys(Placing::Edge edge, SceneAxis axis) {
    using Edge = Placing::Edge;
    static constexpr Qt::Key keys[3][3] = {
        {Qt::Key_Left, Qt::Key_Home, Qt::Key_Right},
        {Qt::Key_Down, Qt::Key_unknown, Qt::Key_Up},
        {Qt::Key_PageUp, Qt::Key_End, Qt::Key_PageDown},
    };
    const int column = edge == Edge::Min ? 0 : edge == Edge::Centre ? 1 : 2;
    const Qt::Key key = keys[axis][column];
    if (key == Qt::Key_unknown)
        return {};
    QList<QKeySequence> both{QKeySequence(Qt::CTRL | Qt::SHIFT | key)};
    if (edge == Edge::Centre)
        both << QKeySequence(Qt::ALT | Qt::SHIFT | key);
    return both;
}

// The keys of "Rozmístit rovnoměrně": Alt+Shift with the axis letter.
inline QKeySequence spreadingKey(SceneAxis axis) {
    static constexpr Qt::Key keys[3] = {Qt::Key_X, Qt::Key_Y, Qt::Key_Z};
    return QKeySequence(Qt::ALT | Qt::SHIFT | keys[axis]);
}

} // namespace modulino
