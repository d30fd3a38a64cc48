#pragma once

#include "base/Colours.h"
#include "base/TextTables.h"

#include <QToolBar>
#include <vector>

class QActionGroup;

namespace modulino {

class Palette;

// The palette bar (under the editor's menu, and in the view's window): the seven shapes as
// pictures, the palette's colours as swatches and "…" for any other colour. It shows the core's
// palette and reports the clicks.
class PaletteBar : public QToolBar {
    Q_OBJECT
public:
    explicit PaletteBar(QWidget* parent = nullptr);

    // The shapes' names and the hints, after the language file.
    void setTexts(const QStringList& shapeNames, const PaletteTexts& texts);
    // The swatches are named by their colours' words from these texts (by their fractions
    // without them).
    void setColourWords(const SpokenTexts* texts);
    // Marks the chosen shape and colour; the swatches follow the palette's colours.
    void follow(const Palette& palette);
    // The same for a palette told by the editor: the shape (from 0), the colour, the swatches.
    void follow(int shape, Colour colour, const std::vector<Colour>& colours);

signals:
    void shapeClicked(int k);
    void colourClicked(Colour colour);
    void otherColourClicked();

private:
    void makeSwatches(const std::vector<Colour>& colours);
    QString colourHint(Colour colour) const;

    std::vector<QAction*> shapes;
    std::vector<QAction*> swatches;
    std::vector<Colour> shown;
    QAction* other = nullptr;
    QActionGroup* shapeGroup = nullptr;
    QString colourHintText;
    const SpokenTexts* spoken = nullptr;
};

} // namespace modulino
