/*
 * Sets the label to each result said and queues one notice to the screen reader per pass of the
 * event loop.
 */
#include "Announcer.h"

#include <QAccessible>
#include <QTimer>
#include <utility>

namespace modulino {

Announcer::Announcer(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void Announcer::say(const QString& text) {
    if (text.isEmpty())
        return;
    setText(text);
    // Only a say made while told is true queues the notice; later says before it runs just replace
    // the text, so the reader hears the last one.
    if (std::exchange(told, false))
        QTimer::singleShot(0, this, &Announcer::tellReader);
}

void Announcer::tellReader() {
    told = true;
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace modulino
