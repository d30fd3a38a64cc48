#include "Announcer.h"

#include <QAccessible>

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
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace modulino
