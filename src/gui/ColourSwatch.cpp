/*
 * Paints a swatch of one colour and turns mouse presses, and Space or Enter, into pressed. It
 * keeps a screen reader told of the colour: in words when spoken texts are set, else as its hex
 * text.
 */
#include "ColourSwatch.h"

#include "QtColours.h"

#include "base/ColourNames.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace modulino {

ColourSwatch::ColourSwatch(QWidget* parent)
    : QWidget(parent) {
    setFocusPolicy(Qt::TabFocus);
}

QString ColourSwatch::colourInWords() const {
    return spoken ? modulino::colourInWords(fill, *spoken) : colourHexText(fill);
}

void ColourSwatch::setColour(Colour colour) {
    // The same colour returns early, so no repaint or reader events go out when nothing changed.
    if (colour == fill)
        return;
    fill = colour;
    update();
    QAccessibleValueChangeEvent changed(this, int(colour));
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent named(this, QAccessible::NameChanged); // the name says the colour
    QAccessible::updateAccessibility(&named);
}

void ColourSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(toQColor(fill));
    // The rect, shrunk by one pixel on the right and bottom, keeps the outline inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        painter.setPen(QPen(Qt::white, 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // The dotted focus mark sits two pixels inside the outline.
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void ColourSwatch::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
        return QWidget::keyPressEvent(event);
    event->accept();
    emit pressed();
}

void ColourSwatch::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit pressed();
}

} // namespace modulino
