#pragma once

#include <QLabel>

namespace modulino {

// The window's status line, which a screen reader speaks: a notification whose text is the last
// result said. Each time it speaks it tells the reader its name changed and that it showed, so a
// reader hears also a result said twice over.
class Announcer : public QLabel {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent = nullptr);

    void say(const QString& text);
};

} // namespace modulino
