#pragma once

#include "base/Colours.h"
#include "scene/Palette.h"

namespace modulino {

struct EditorState;
class GroupEditing;
class PieceEditing;
class Placing;
class RowSelection;
class UserDialogs;

// The palette's clicks and the piece made from it. A click on a shape or a colour chooses it and
// gives it to the selected pieces as one undo step; with no piece it only chooses.
class PaletteEditing {
public:
    PaletteEditing(EditorState& state, UserDialogs& dialogs, Palette& palette,
                   PieceEditing& editing, GroupEditing& group, RowSelection& selection,
                   Placing& placing);

    void shapeClicked(int k);
    void colourClicked(Colour colour);
    // "…": the colour dialog, starting from the palette's colour.
    void otherColourClicked();
    // "Přidat podle palety": a piece of the palette's shape and colour with the sizes of the last
    // piece of that shape made or resized, on top of the current piece (at 0 0 0 with none).
    void PridatPodlePalety1Click();
    // Ins over the view and "Přidat podle palety": a new last row as Ins adds one, of the
    // palette's shape, sizes and colour; returns the row.
    int addFromPalette();
    // `row` with the palette's shape, the sizes of its last piece of that shape and its colour.
    PieceRow fromPalette(PieceRow row) const;
    const Palette& chosen() const { return palette; }

private:
    EditorState& s;
    UserDialogs& dialogs;
    Palette& palette;
    PieceEditing& editing;
    GroupEditing& group;
    RowSelection& selection;
    Placing& placing;
};

} // namespace modulino
