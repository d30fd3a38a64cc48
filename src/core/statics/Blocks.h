#pragma once

#include "statics/Sections.h"
#include "vrml/PieceBox.h"
#include "vrml/SceneRelations.h"

#include <array>
#include <vector>

namespace modulino {

struct TextTables;

// The shapes as the prototype library draws them within a piece's box: a cylinder, cone and ball
// stand on their round faces, the cone's tip and the pyramid's apex up in the middle, the prism's
// ridge up in the middle along z. A shape name the library does not know is drawn as a box.
enum class BlockShape { Box, Cylinder, Cone, Ball, Pyramid, Prism };

// The shape of a shape cell, by the shape list's names.
BlockShape blockShapeOf(const QString& shapeCell, const TextTables& texts);

using Point3 = std::array<double, 3>;

// A piece as a rigid block of even density: its weight is its volume, in cubic scene units.
struct Block {
    int row = 0;
    Box box; // hundredths, scene axes
    BlockShape shape = BlockShape::Box;
    // A negative height draws the shape mirrored: tip, apex and ridge down.
    bool upsideDown = false;

    double weight() const;
    // The centre of mass, in scene units: a cone's and a pyramid's a quarter of the height from
    // the base, a prism's a third.
    Point3 centre() const;
    // The length that turns a rotation into a speed: half the box's diagonal, at least 1 cm.
    double reach() const;

    // Where the shape touches the plane of one side of its box, in that plane's coordinates: the
    // bottom and top in (x, z), the x sides in (y, z), the z sides in (x, y), in scene units.
    Region section(Side side) const;
    // A ball whose bottom rests on a face rolls back when tipped, so its bottom point carries it;
    // a ball taller than it is wide does not (an egg on its end).
    bool rollsBack() const;
};

// The blocks of the rows that have a readable place (those sceneRelations relates), numbered
// from `firstRow`.
std::vector<Block> blocksOf(const QList<PieceRow>& rows, int axisOrder, bool backCorner,
                            const TextTables& texts, int firstRow = 1);

} // namespace modulino
