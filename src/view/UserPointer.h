#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

namespace modulino::view {

// The user's own presses and releases of the mouse in a widget, as the window system delivered
// them. A page can write whatever it likes to say that a piece was clicked or dragged; the window
// believes it only shortly after the user pressed and released the button there.
class UserPointer : public QObject {
    Q_OBJECT
public:
    // How long after the release the page's word about it is taken.
    static constexpr int AnswerWithinMs = 5000;

    explicit UserPointer(QWidget* watched);

    // A release shortly before, not yet taken for a click: each release makes one click at most.
    bool takeClick();
    // A release shortly before: a drag ends with it (one release may end the drags of several
    // pieces moved together).
    bool releasedJustNow() const;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool inWatched(QObject* object) const;

    QWidget* watched;
    bool pressed = false;
    bool clickTaken = true;
    QElapsedTimer sinceRelease;
};

} // namespace modulino::view
