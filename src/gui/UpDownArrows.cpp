/*
 * A pair of arrow buttons in one focusable widget. The widget takes the focus and the Up and Down
 * keys; its two child arrows take mouse presses and repeat while held. Both routes emit stepped
 * with +1 or -1. The arrows never take focus themselves but draw a focus frame while their parent
 * has it, and the parent repaints them when it gains or loses focus. setValue remembers the last
 * value and tells accessibility clients only when the position, min or max changes, reporting
 * position divided by 10.
 */
#include "UpDownArrows.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>

namespace modulino {

namespace {

// An arrow that never takes the focus itself but shows it while its pair has it.
class Arrow : public QToolButton {
public:
    Arrow(QWidget* pair, Qt::ArrowType type, const QRect& place)
        : QToolButton(pair) {
        setArrowType(type);
        setAutoRepeat(true);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(place);
    }

protected:
    // Draws the button as the style does, then a focus frame inset by 1 pixel whenever the parent
    // widget has the focus.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionToolButton button;
        initStyleOption(&button);
        painter.drawComplexControl(QStyle::CC_ToolButton, button);
        if (parentWidget()->hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect().adjusted(1, 1, -1, -1);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
};

} // namespace

UpDownArrows::UpDownArrows(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(Size, Size);
    setFocusPolicy(Qt::StrongFocus);
    const int half = Size / 2;
    up = new Arrow(this, Qt::UpArrow, QRect(0, 0, Size, half));
    // The down arrow takes Size minus half, so an odd Size still fills every row. For example, 15
    // gives the up arrow 7 rows and the down arrow 8.
    down = new Arrow(this, Qt::DownArrow, QRect(0, half, Size, Size - half));
    // An auto-repeating button reports "pressed" once on the press and once per repeat step.
    connect(up, &QToolButton::pressed, this, [this] { emit stepped(+1); });
    connect(down, &QToolButton::pressed, this, [this] { emit stepped(-1); });
}

void UpDownArrows::setAccessibleNames(const QString& name, const QString& upName,
                                      const QString& downName) {
    setAccessibleName(name);
    up->setAccessibleName(upName.arg(name));
    down->setAccessibleName(downName.arg(name));
}

void UpDownArrows::setValue(const UpDown& value) {
    if (value.position == held.position && value.min == held.min && value.max == held.max)
        return;
    held = value;
    // For example, a position of 125 is reported as 12.5.
    QAccessibleValueChangeEvent changed(this, held.position / 10.0);
    QAccessible::updateAccessibility(&changed);
}

void UpDownArrows::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        emit stepped(+1);
        break;
    case Qt::Key_Down:
        emit stepped(-1);
        break;
    default:
        // Other keys get QWidget's default handling.
        QWidget::keyPressEvent(event);
    }
}

void UpDownArrows::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Both arrows are repainted because their focus frame depends on this widget's focus, not
    // their own.
    up->update();
    down->update();
}

void UpDownArrows::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    up->update();
    down->update();
}

} // namespace modulino
