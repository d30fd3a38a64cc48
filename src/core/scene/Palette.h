#pragma once

#include "base/Colours.h"
#include "base/TextTables.h"
#include "scene/History.h"
#include "scene/PieceTable.h"

#include <QString>
#include <array>
#include <vector>

namespace modulino {

// What the next piece is made of: a shape and a colour chosen on the palette, and for each shape
// the sizes of the last piece of that shape made or resized (1 1 1 before any). The colours on
// offer are the kit's, then a few others used, each keeping its place: a new one takes a free
// place, or the place of the one used longest ago.
class Palette {
public:
    static constexpr int RecentCount = 8;
    static constexpr int ShapeCount = 7;
    // The kit's colours: white, the colour of every new piece, first.
    static constexpr std::array<Colour, 10> KitColours{
        White,           rgb(0, 0, 0),     rgb(204, 0, 0),   rgb(255, 204, 0),   rgb(0, 102, 204),
        rgb(0, 153, 51), rgb(255, 128, 0), rgb(128, 77, 26), rgb(153, 153, 153), rgb(153, 51, 204),
    };
    using Sizes = std::array<QString, 3>; // the rx, ry and rz cells

    int shape() const { return chosenShape; }
    Colour colour() const { return chosenColour; }
    void chooseShape(int k);
    // Chooses a colour and counts it as used.
    void chooseColour(Colour colour);
    // The swatches in their order: the kit's colours, then the recent ones in their places.
    std::vector<Colour> swatches() const;
    const Sizes& sizesOf(int k) const { return brush[std::size_t(k)]; }

    // A step of the history has closed: the pieces it made or resized give their shape's sizes,
    // the colours it set count as used.
    void heard(const HistoryStep& step, const PieceTable& table, const TextTables& texts);

private:
    void used(Colour colour);

    int chosenShape = 0;
    Colour chosenColour = White;
    struct Recent {
        Colour colour;
        quint64 used; // the count of uses when it was last used
    };
    std::vector<Recent> recent; // in their places
    quint64 uses = 0;
    std::array<Sizes, ShapeCount> brush = defaultBrush();

    static std::array<Sizes, ShapeCount> defaultBrush();
};

} // namespace modulino
