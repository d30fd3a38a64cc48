#pragma once

#include "vrml/PieceBox.h"

#include <QString>
#include <vector>

namespace modulino {

struct EditorState;
class RowSelection;

// Placing the selected pieces by their boxes, so that they land exactly on, beside or in line with
// each other. The reference is the current piece; every other selected piece moves. Each command
// is one undo step and returns what it has to say (empty when nothing); a position that would
// leave the arrows' range is held at its edge.
class Placing {
public:
    Placing(EditorState& state, RowSelection& selection);

    enum class Side { PlusX, MinusX, PlusZ, MinusZ };
    enum class Edge { Min, Centre, Max };

    // Each selected piece, the current one too, goes straight down until it rests on the highest
    // piece under it (boxes overlapping in x and z) or on the floor. Pieces selected above one
    // another land on one another.
    QString Polozit1Click();
    // Onto the reference's top, centred on it; several pieces stack up in row order. A piece
    // selected alone goes onto the piece it stands on or in: a copy onto its original, a piece
    // back to the middle of the one it rests on.
    QString NahoruNaDilek1Click();
    // Touching the reference's face on that side, bottoms level, centred along the other
    // horizontal axis; several pieces line up outwards in row order.
    QString VedleDilku1Click(Side side);
    // The pieces' minimum, centre or maximum along a scene axis to the reference's.
    QString Zarovnat1Click(SceneAxis axis, Edge edge);
    // Three or more selected pieces, ordered by their centres along the axis: the outermost stay,
    // the others move so that the gaps between neighbours are equal.
    QString Rozmistit1Click(SceneAxis axis);
    // Selects every piece that goes into another by more than 0.01 and says how many pairs do.
    QString VybratPrekryvajici1Click();

private:
    struct Piece {
        int row = 0;
        PiecePlace place;
        Box to; // where the command puts the box
    };
    std::optional<PiecePlace> placeOf(int row) const;
    std::vector<Piece> selectedPieces() const;
    // The boxes of all pieces with numbers in their cells, and the row of each.
    std::pair<std::vector<Box>, std::vector<int>> allBoxes() const;
    // The reference and the other selected pieces, or nothing when there is no other.
    bool splitReference(Piece& reference, std::vector<Piece>& others) const;
    // For the current piece selected alone: of the pieces whose boxes overlap it in x and z and
    // reach its bottom from below or level, the highest.
    bool referenceBeneath(Piece& reference, const std::vector<Piece>& selected) const;
    QString commit(const std::vector<Piece>& pieces);

    EditorState& s;
    RowSelection& selection;
};

} // namespace modulino
