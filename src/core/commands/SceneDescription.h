#pragma once

#include <QString>
#include <array>
#include <vector>

namespace modulino {

struct EditorState;

// What one piece row stands on and touches, from the pieces' boxes in scene coordinates.
struct PieceRelations {
    enum class Ground { Floor, Pieces, Floating, BelowFloor, Unreadable };
    Ground ground = Ground::Unreadable;
    std::vector<int> standsOn; // rows whose top carries its bottom
    // Rows whose face touches its face on the side +x, -x, +z, -z and +y (on its top).
    std::array<std::vector<int>, 5> touches;
    std::vector<int> goesInto; // rows it overlaps by more than a hundredth, twins left out
    std::vector<int> twins;    // rows of exactly the same box
};

// The relations of every piece row; element i is row i + 1. A grid keeps it near linear.
std::vector<PieceRelations> sceneRelations(const EditorState& s);

// "stojí na dílku 1", "stojí na podlaze"… for one piece's relations.
QString groundInWords(const EditorState& s, const PieceRelations& relations);
// "Dílek 3" as the language file says it.
QString pieceName(const EditorState& s, int row);
// Its position cells as "x 1.5 y 0.2 z -1.5", under the table's own headers.
QString positionInWords(const EditorState& s, int row);
QString sizesInWords(const EditorState& s, int row);
QString colourCellInWords(const EditorState& s, int row);

// The scene in words: a line for the whole and one a piece in row order, with its shape, sizes,
// colour, position, what it stands on, what it touches on which side, and what is wrong.
QString describeScene(const EditorState& s);

} // namespace modulino
