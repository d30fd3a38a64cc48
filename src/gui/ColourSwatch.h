#pragma once

#include "base/Colours.h"

#include <QWidget>

namespace modulino {

struct SpokenTexts;

// A rectangle filled with a colour and outlined in black; reports a press of any mouse button,
// or of Space or Enter while it has the focus (Tab reaches it).
class ColourSwatch : public QWidget {
    Q_OBJECT
public:
    explicit ColourSwatch(QWidget* parent = nullptr);

    Colour colour() const { return fill; }
    void setColour(Colour colour);
    // The colour in words for screen readers, from these texts.
    void setSpokenTexts(const SpokenTexts* texts) { spoken = texts; }
    QString colourInWords() const;

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Space or Enter presses it, as a click does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    Colour fill = White;
    const SpokenTexts* spoken = nullptr;
};

} // namespace modulino
