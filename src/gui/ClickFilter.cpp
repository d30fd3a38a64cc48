/*
 * Filters the watched widget's mouse and key events into the clicked and pointerMoved signals; a
 * left press only arms the click, and the release must land inside the widget to fire it.
 */
#include "ClickFilter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace modulino {

ClickFilter::ClickFilter(QWidget* widget)
    : QObject(widget)
    , widget(widget) {
    widget->installEventFilter(this);
}

bool ClickFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != widget)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            pressed = true;
        // Every press, left button or not, is swallowed, so the widget itself never sees it.
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && pressed) {
            pressed = false;
            // A release dragged outside the widget disarms the press without a click.
            if (widget->rect().contains(mouse->position().toPoint()))
                emit clicked();
        }
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        emit clicked();
        return true;
    }
    case QEvent::MouseMove:
        emit pointerMoved();
        // Movement is reported but still passed on to the widget.
        return false;
    default:
        return false;
    }
}

} // namespace modulino
