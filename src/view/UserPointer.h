#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <optional>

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

    // How far, in the view's pixels, the page may place the press from where the window saw it.
    static constexpr double PressSlack = 3;

    // The user's press and release, where the window saw them in the view's pixels.
    struct Gesture {
        QPointF pressed, released;
    };
    // A release shortly before, after a press at `at` (in the view's pixels, as the page gives
    // it), not yet taken: each press and release makes one click or ends one drag at most.
    std::optional<Gesture> takeRelease(QPointF at);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool inWatched(QObject* object) const;
    // Where a press or release in a child of the view was, in the view's pixels.
    QPointF placeIn(QObject* object, QEvent* event) const;

    QWidget* watched;
    bool pressed = false;
    bool releaseTaken = true;
    QPointF pressedAt, releasedAt;
    QElapsedTimer sinceRelease;
};

} // namespace modulino::view
