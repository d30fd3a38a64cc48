#include "UserPointer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace modulino::view {

UserPointer::UserPointer(QWidget* watched)
    : QObject(watched)
    , watched(watched) {
    // The page draws into a child the view makes, and makes anew with a new render process.
    qApp->installEventFilter(this);
}

bool UserPointer::takeClick() {
    if (clickTaken || !releasedJustNow())
        return false;
    clickTaken = true;
    return true;
}

bool UserPointer::releasedJustNow() const {
    return sinceRelease.isValid() && !sinceRelease.hasExpired(AnswerWithinMs);
}

bool UserPointer::inWatched(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && (widget == watched || watched->isAncestorOf(widget));
}

bool UserPointer::eventFilter(QObject* object, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        if (inWatched(object))
            pressed = true;
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
        if (pressed && inWatched(object)) {
            pressed = false;
            clickTaken = false;
            sinceRelease.start();
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace modulino::view
