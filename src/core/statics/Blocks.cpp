/*
 * Turns piece-table rows into rigid blocks for the statics checks, and gives each block's weight,
 * centre of mass, reach and the regions where its shape meets the sides of its box. Boxes stay in
 * integer hundredths and become scene units only when a quantity is computed. blocksOf builds the
 * blocks, with blockShapeOf mapping the shape cell and a negative height marking a block as upside
 * down. The Block methods then read only box, shape and upsideDown.
 */
#include "statics/Blocks.h"

#include "base/Hundredths.h"
#include "base/TextTables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace modulino {

namespace {

// For example, 250 hundredths give 2.5 units.
double units(int hundredths) {
    return hundredths / 100.0;
}

} // namespace

BlockShape blockShapeOf(const QString& shapeCell, const TextTables& texts) {
    // One entry per shape-list name, in list order; the first two both give Box. A name outside
    // the list also gives Box.
    constexpr BlockShape InListOrder[] = {BlockShape::Box,  BlockShape::Box,  BlockShape::Cylinder,
                                          BlockShape::Cone, BlockShape::Ball, BlockShape::Pyramid,
                                          BlockShape::Prism};
    for (int k = 0; k < 7; ++k)
        if (shapeCell == texts.shapeName(k))
            return InListOrder[k];
    return BlockShape::Box;
}

double Block::weight() const {
    const double volume =
        units(box.extent(SceneX)) * units(box.extent(SceneY)) * units(box.extent(SceneZ));
    // Each shape is a fixed fraction of its box. An inscribed ellipse covers π/4 of a rectangle,
    // so a cylinder takes π/4, a cone a third of that (π/12) and a ball π/6. A pyramid takes a
    // third and a prism a half. For example, a 2×2×2 cylinder weighs 8·π/4 ≈ 6.28.
    switch (shape) {
    case BlockShape::Box:
        return volume;
    case BlockShape::Cylinder:
        return volume * std::numbers::pi / 4;
    case BlockShape::Cone:
        return volume * std::numbers::pi / 12;
    case BlockShape::Ball:
        return volume * std::numbers::pi / 6;
    case BlockShape::Pyramid:
        return volume / 3;
    case BlockShape::Prism:
        return volume / 2;
    }
    // Reached only by a value outside the enum.
    return volume;
}

Point3 Block::centre() const {
    // Base and apex swap when the block is upside down, so the fraction up is measured from the
    // base end. For example, a cone spanning y 0 to 4 has its centre at y 1, or at y 3 upside
    // down.
    const double base = units(upsideDown ? box.max[SceneY] : box.min[SceneY]);
    const double apex = units(upsideDown ? box.min[SceneY] : box.max[SceneY]);
    double up = 0.5; // of the way from the base to the apex end
    if (shape == BlockShape::Cone || shape == BlockShape::Pyramid)
        up = 0.25;
    else if (shape == BlockShape::Prism)
        up = 1.0 / 3;
    // Every shape is symmetric about the box's middle in x and z, so only y varies.
    return {units(box.min[SceneX] + box.max[SceneX]) / 2, base + up * (apex - base),
            units(box.min[SceneZ] + box.max[SceneZ]) / 2};
}

double Block::reach() const {
    const double x = units(box.extent(SceneX)), y = units(box.extent(SceneY)),
                 z = units(box.extent(SceneZ));
    // The floor of 0.01 keeps the reach above zero for a flat or empty box. For example, a 3×4×0
    // box gives 2.5.
    return std::max(0.01, std::sqrt(x * x + y * y + z * z) / 2);
}

bool Block::rollsBack() const {
    // The test compares raw hundredths. A 2×2×2 ball rolls back; one 3 high and 2 wide does not.
    const int height = box.extent(SceneY);
    return shape == BlockShape::Ball && height <= box.extent(SceneX) &&
           height <= box.extent(SceneZ);
}

Region Block::section(Side side) const {
    const double x0 = units(box.min[SceneX]), x1 = units(box.max[SceneX]);
    const double y0 = units(box.min[SceneY]), y1 = units(box.max[SceneY]);
    const double z0 = units(box.min[SceneZ]), z1 = units(box.max[SceneZ]);
    const double xc = (x0 + x1) / 2, yc = (y0 + y1) / 2, zc = (z0 + z1) / 2;
    const double base = upsideDown ? y1 : y0, apex = upsideDown ? y0 : y1;
    // A box meets every side with its full face, in that side's plane coordinates.
    if (shape == BlockShape::Box)
        switch (side) {
        case Side::MinusY:
        case Side::PlusY:
            return Region::rectangle(x0, z0, x1, z1);
        case Side::MinusX:
        case Side::PlusX:
            return Region::rectangle(y0, z0, y1, z1);
        default:
            return Region::rectangle(x0, y0, x1, y1);
        }
    if (side == Side::MinusY || side == Side::PlusY) {
        // The base end is the bottom unless the shape is drawn upside down.
        const bool baseEnd = (side == Side::MinusY) != upsideDown;
        switch (shape) {
        case BlockShape::Cylinder:
            return Region::ellipse(x0, z0, x1, z1);
        case BlockShape::Cone:
            return baseEnd ? Region::ellipse(x0, z0, x1, z1) : Region::point({xc, zc});
        case BlockShape::Pyramid:
            return baseEnd ? Region::rectangle(x0, z0, x1, z1) : Region::point({xc, zc});
        case BlockShape::Prism:
            return baseEnd ? Region::rectangle(x0, z0, x1, z1) : Region::line({xc, z0}, {xc, z1});
        // A ball meets its top and bottom planes only at the middle point.
        default:
            return Region::point({xc, zc});
        }
    }
    // On the x sides, in (y, z): a cylinder touches along a vertical line at the middle z, and a
    // cone only at its base rim.
    if (side == Side::MinusX || side == Side::PlusX)
        switch (shape) {
        case BlockShape::Cylinder:
            return Region::line({y0, zc}, {y1, zc});
        case BlockShape::Cone:
            return Region::point({base, zc});
        case BlockShape::Ball:
            return Region::point({yc, zc});
        default: // a pyramid's or a prism's base edge
            return Region::line({base, z0}, {base, z1});
        }
    // On the z sides, in (x, y): the prism's end is its whole triangle, from the two base corners
    // up to the apex at the middle x.
    switch (shape) {
    case BlockShape::Cylinder:
        return Region::line({xc, y0}, {xc, y1});
    case BlockShape::Cone:
        return Region::point({xc, base});
    case BlockShape::Ball:
        return Region::point({xc, yc});
    case BlockShape::Pyramid:
        return Region::line({x0, base}, {x1, base});
    default: // the prism's end
        return Region::triangle({x0, base}, {x1, base}, {xc, apex});
    }
}

std::vector<Block> blocksOf(const QList<PieceRow>& rows, int axisOrder, bool backCorner,
                            const TextTables& texts, int firstRow) {
    std::vector<Block> blocks;
    blocks.reserve(std::size_t(rows.size()));
    // The height is read from whichever column the axis order puts on scene y. Its sign, not the
    // box, marks a block as upside down.
    const int heightColumn = sizeColumn(SceneY, axisOrder);
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (const auto place = piecePlace(rows[i], axisOrder, backCorner)) {
            const PieceRow& row = rows[i];
            blocks.push_back({firstRow + int(i), place->box,
                              blockShapeOf(row[PieceRow::ShapeColumn], texts),
                              hundredthsOf(row[heightColumn]).value_or(0) < 0});
        }
    return blocks;
}

} // namespace modulino
