#pragma once

#include <QLabel>

namespace modulino {

// The window's status line, which a screen reader speaks: a notification whose text is the last
// result said. The reader is told once the window has handled the event that said it, so that it
// speaks the result after the control the event moved the focus to: its name changed and it
// showed, so a reader hears also a result said twice over.
class Announcer : public QLabel {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent = nullptr);

    void say(const QString& text);

private:
    void tellReader();

    bool told = true;
};

} // namespace modulino
