#pragma once

#include "base/PieceRow.h"
#include "vrml/PieceBox.h"

#include <QList>
#include <QString>
#include <vector>

namespace modulino {

// The six sides of a box, as seen from the piece: MinusY is its bottom, PlusY its top.
enum class Side { MinusX, PlusX, MinusY, PlusY, MinusZ, PlusZ };

// A piece for the relations: its table row, its box and its shape cell.
struct RelatedPiece {
    int row = 0;
    Box box;
    QString shape;
};

// The pieces of `rows` that have a readable place, numbered from `firstRow` (the table's first
// piece row is 1). A piece whose size or position is no number is left out.
std::vector<RelatedPiece> relatedPieces(const QList<PieceRow>& rows, int axisOrder, bool backCorner,
                                        int firstRow = 1);

// Another piece against one side of this one: faces within OverlapTolerance of each other and
// sharing an area wider than OverlapTolerance both ways.
struct Touch {
    int row = 0;
    Side side = Side::MinusY;
    bool operator==(const Touch&) const = default;
};

// What one piece has to do with the others. Every list names table rows, in ascending order.
struct PieceRelations {
    int row = 0;
    bool onFloor = false;       // its bottom on y = 0
    bool belowFloor = false;    // its bottom below y = 0
    bool floating = false;      // above the floor, standing on nothing and in nothing
    std::vector<int> standsOn;  // the pieces its bottom rests on (touches on its MinusY side)
    std::vector<Touch> touches; // every touch, by the other piece's row, then side
    std::vector<int> overlaps;  // the pieces that go into it, as overlap() counts it
    int twinOf = 0; // the first earlier piece with the same shape, sizes and place; 0 for none
};

// The relations of every piece, in the order given. Neighbours are found through a uniform grid,
// so a scene of 100,000 pieces takes about as long as sorting them.
std::vector<PieceRelations> sceneRelations(const std::vector<RelatedPiece>& pieces);

// The pieces a builder cannot place as they stand, each list of table rows ascending.
struct SceneFaults {
    std::vector<int> floating;
    std::vector<int> belowFloor;
    std::vector<int> overlapping; // pieces in an overlap other than with their twin
    std::vector<int> twins;       // pieces that repeat an earlier one (twinOf set)
    bool empty() const {
        return floating.empty() && belowFloor.empty() && overlapping.empty() && twins.empty();
    }
};
SceneFaults sceneFaults(const std::vector<PieceRelations>& relations);

} // namespace modulino
