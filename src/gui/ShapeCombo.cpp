/*
 * A combo box that paints its own text, shown, in place of the current item's, and lets a
 * printable character or an input-method event change nothing. Typing is stopped on the closed box
 * by keyPressEvent and inputMethodEvent, and on the open list by the event filter the constructor
 * installs on the view. Esc and the plain Up and Down keys become the signals left and stepped, so
 * the window decides what they do.
 */
#include "ShapeCombo.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QStylePainter>

namespace modulino {

namespace {

// Input-method events always count; a key press counts only when its text begins with a printable
// character, so Enter, Tab and arrows pass.
bool typesACharacter(const QEvent* event) {
    if (event->type() == QEvent::InputMethod)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const QString typed = static_cast<const QKeyEvent*>(event)->text();
    return !typed.isEmpty() && typed.front().isPrint();
}

} // namespace

ShapeCombo::ShapeCombo(QWidget* parent)
    : QComboBox(parent) {
    setEditable(false);
    // The open list's keyboard search would pick a shape too; this filter runs before it.
    view()->installEventFilter(this);
}

bool ShapeCombo::eventFilter(QObject* watched, QEvent* event) {
    // Only the popup view's events are filtered; everything else goes on to QComboBox.
    if (watched == view() && typesACharacter(event)) {
        event->accept();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void ShapeCombo::setShownText(const QString& text) {
    // Setting the same text again does not repaint.
    if (text == shown)
        return;
    shown = text;
    update();
}

void ShapeCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = shown;
    // With no item selected, the icon is cleared so only the shown text is drawn.
    if (currentIndex() < 0)
        option.currentIcon = {};
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void ShapeCombo::keyPressEvent(QKeyEvent* event) {
    if (typesACharacter(event)) {
        event->accept(); // the list's keyboard search would change the shape
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit left();
        event->accept();
        return;
    }
    // Arrows held with a modifier fall through to QComboBox's own handling.
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) &&
        event->modifiers() == Qt::NoModifier) {
        emit stepped(event->key() == Qt::Key_Up ? -1 : +1);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ShapeCombo::inputMethodEvent(QInputMethodEvent* event) {
    event->accept();
}

} // namespace modulino
