/*
 * Watches every event the application delivers and keeps the last press and release inside the
 * watched widget or its children, in its coordinates. takeRelease hands out a press with its
 * release once, only soon after the release and near the press.
 */
#include "UserPointer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <cmath>

namespace modulino::view {

UserPointer::UserPointer(QWidget* watched)
    : QObject(watched)
    , watched(watched) {
    // The page draws into a child the view makes, and makes anew with a new render process.
    qApp->installEventFilter(this);
}

std::optional<UserPointer::Gesture> UserPointer::takeRelease(QPointF at) {
    const QPointF off = at - pressedAt;
    // A release more than PressSlack from the press, or more than AnswerWithinMs old, gives none.
    if (releaseTaken || !sinceRelease.isValid() || sinceRelease.hasExpired(AnswerWithinMs) ||
        std::hypot(off.x(), off.y()) > PressSlack)
        return std::nullopt;
    releaseTaken = true;
    return Gesture{pressedAt, releasedAt};
}

QPointF UserPointer::placeIn(QObject* object, QEvent* event) const {
    // Only a touch's first point counts; its position is mapped from the child that received it.
    return static_cast<QWidget*>(object)->mapTo(
        watched, static_cast<QPointerEvent*>(event)->points().value(0).position());
}

bool UserPointer::inWatched(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && (widget == watched || watched->isAncestorOf(widget));
}

bool UserPointer::eventFilter(QObject* object, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        if (inWatched(object)) {
            pressed = true;
            releaseTaken = true; // a new press: the release before it counts no more
            pressedAt = placeIn(object, event);
        }
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
        if (pressed && inWatched(object)) {
            pressed = false;
            releaseTaken = false;
            releasedAt = placeIn(object, event);
            sinceRelease.start();
        }
        break;
    default:
        break;
    }
    // Events are only watched, never consumed.
    return false;
}

} // namespace modulino::view
