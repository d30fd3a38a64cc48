#pragma once

#include "commands/Placing.h"

#include <QKeySequence>

namespace modulino {

// The keys of "Zarovnat": Alt+Shift with the keys of "Vedle dílku" for the minimum and maximum
// along x and z (Left, Right, Page Up, Page Down), Down and Up for the bottoms and tops, Home and
// End for the centres along x and z.
inline QKeySequence liningUpKey(Placing::Edge edge, SceneAxis axis) {
    using Edge = Placing::Edge;
    static constexpr Qt::Key keys[3][3] = {
        {Qt::Key_Left, Qt::Key_Home, Qt::Key_Right},
        {Qt::Key_Down, Qt::Key_unknown, Qt::Key_Up},
        {Qt::Key_PageUp, Qt::Key_End, Qt::Key_PageDown},
    };
    const int column = edge == Edge::Min ? 0 : edge == Edge::Centre ? 1 : 2;
    const Qt::Key key = keys[axis][column];
    return key == Qt::Key_unknown ? QKeySequence() : QKeySequence(Qt::ALT | Qt::SHIFT | key);
}

// The keys of "Rozmístit rovnoměrně": Alt+Shift with the axis letter.
inline QKeySequence spreadingKey(SceneAxis axis) {
    static constexpr Qt::Key keys[3] = {Qt::Key_X, Qt::Key_Y, Qt::Key_Z};
    return QKeySequence(Qt::ALT | Qt::SHIFT | keys[axis]);
}

} // namespace modulino
