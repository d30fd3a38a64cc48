#pragma once

#include "vrml/PieceBox.h"

#include <QString>
#include <optional>

namespace modulino {

struct EditorState;
class PaletteEditing;
class ViewLinking;

// A new piece drawn by keys while drawing is on. Its footprint lies on the current piece's top
// (on the floor at the scene's origin when no piece is current), from that top's back left
// corner, as wide and deep as the palette shape's last piece; it starts anew whenever the current
// piece or its box changes. The arrows move the footprint's front right corner by tenths, Shift
// with them the whole footprint; Enter makes the piece as a drag in the view makes it.
class DrawingKeys {
public:
    DrawingKeys(EditorState& state, PaletteEditing& palette, ViewLinking& link);

    // After every handler: the footprint starts anew where the current piece changed, and goes
    // while drawing is off.
    void follow();
    // Along x (axis 0) or z (axis 2) by tenths: the corner alone, or the whole footprint.
    void moveCorner(int axis, int tenths);
    void moveFootprint(int axis, int tenths);
    // The piece the footprint makes: one undo step, the new piece current (nothing while drawing
    // is off).
    void make();
    // The box of the piece it makes, in hundredths along the scene's axes.
    std::optional<Box> footprint() const;
    // Where the piece would stand and how big it would be, as placing says it.
    QString inWords() const;

private:
    std::optional<Box> currentBox() const;
    void start();

    EditorState& s;
    PaletteEditing& palette;
    ViewLinking& link;
    // The footprint's back left corner on the face (y the face's plane), the other corner's
    // offset from it in tenths along x and z, the piece's height, and the current piece's box it
    // started from.
    std::optional<std::array<int, 3>> from;
    std::array<int, 3> offset{10, 0, 10};
    int height = 100;
    std::optional<Box> startedOn;
    int startedRow = -1;
};

} // namespace modulino
