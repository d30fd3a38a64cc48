#include "statics/Contacts.h"

#include <numeric>

namespace modulino {

namespace {

double units(int hundredths) {
    return hundredths / 100.0;
}

// A bottom section as it may carry: a rolling ball's point as it is, a face shrunk by the margin,
// a point or a line that a flat bottom would balance on not at all.
Region bearingPart(const Block& block, Side side) {
    const Region section = block.section(side);
    if (side == Side::MinusY && block.rollsBack())
        return section;
    return eroded(section, StandingMargin, false);
}

Contact bearing(const std::vector<Block>& blocks, int below, int above) {
    const Block& upper = blocks[std::size_t(above)];
    const Region bottom = upper.section(Side::MinusY);
    if (below == Contact::Floor)
        return {below, above, SceneY, 0, bottom, bearingPart(upper, Side::MinusY)};
    const Block& lower = blocks[std::size_t(below)];
    const Region top = lower.section(Side::PlusY);
    return {below,
            above,
            SceneY,
            units(lower.box.max[SceneY]),
            intersection(top, bottom),
            intersection(bearingPart(lower, Side::PlusY), bearingPart(upper, Side::MinusY))};
}

Contact sideBySide(const std::vector<Block>& blocks, int below, int above, int axis) {
    const Block& minus = blocks[std::size_t(below)];
    const Block& plus = blocks[std::size_t(above)];
    const Region a = minus.section(axis == SceneX ? Side::PlusX : Side::PlusZ);
    const Region b = plus.section(axis == SceneX ? Side::MinusX : Side::MinusZ);
    return {below,
            above,
            axis,
            units(minus.box.max[std::size_t(axis)]),
            intersection(a, b),
            intersection(eroded(a, StandingMargin, true), eroded(b, StandingMargin, true))};
}

int rootOf(std::vector<int>& parent, int i) {
    while (parent[std::size_t(i)] != i)
        i = parent[std::size_t(i)] = parent[std::size_t(parent[std::size_t(i)])];
    return i;
}

} // namespace

Point3 pointOf(int axis, double plane, Point2 p) {
    switch (axis) {
    case SceneX:
        return {plane, p.u, p.v};
    case SceneY:
        return {p.u, plane, p.v};
    default:
        return {p.u, p.v, plane};
    }
}

SceneContacts findContacts(const std::vector<Block>& blocks) {
    std::vector<RelatedPiece> pieces;
    pieces.reserve(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i)
        pieces.push_back({int(i), blocks[i].box, {}});
    SceneContacts scene;
    scene.ofBlock.resize(blocks.size());
    scene.anchored.resize(blocks.size());
    const auto add = [&scene](Contact contact) {
        if (contact.met.empty())
            return;
        const int index = int(scene.contacts.size());
        if (contact.below != Contact::Floor)
            scene.ofBlock[std::size_t(contact.below)].push_back(index);
        scene.ofBlock[std::size_t(contact.above)].push_back(index);
        scene.contacts.push_back(std::move(contact));
    };
    const std::vector<PieceRelations> relations = sceneRelations(pieces);
    for (std::size_t i = 0; i < relations.size(); ++i) {
        const PieceRelations& r = relations[i];
        const int self = int(i);
        scene.anchored[i] = r.belowFloor;
        if (r.onFloor)
            add(bearing(blocks, Contact::Floor, self));
        for (const Touch& touch : r.touches) {
            if (touch.side == Side::MinusY)
                add(bearing(blocks, touch.row, self));
            else if (touch.side == Side::PlusX)
                add(sideBySide(blocks, self, touch.row, SceneX));
            else if (touch.side == Side::PlusZ)
                add(sideBySide(blocks, self, touch.row, SceneZ));
        }
    }
    return scene;
}

std::vector<std::vector<int>> structuresOf(const SceneContacts& scene, std::span<const int> members,
                                           const std::vector<bool>& member) {
    std::vector<int> parent(scene.anchored.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto free = [&](int block) {
        return block != Contact::Floor && member[std::size_t(block)] &&
               !scene.anchored[std::size_t(block)];
    };
    for (int block : members)
        for (int c : scene.ofBlock[std::size_t(block)]) {
            const Contact& contact = scene.contacts[std::size_t(c)];
            if (!contact.carrying.empty() && free(contact.below) && free(contact.above))
                parent[std::size_t(rootOf(parent, contact.below))] = rootOf(parent, contact.above);
        }
    std::vector<std::vector<int>> structures;
    std::vector<int> structureOf(parent.size(), -1);
    for (int block : members) {
        if (!free(block))
            continue;
        int& index = structureOf[std::size_t(rootOf(parent, block))];
        if (index < 0) {
            index = int(structures.size());
            structures.emplace_back();
        }
        structures[std::size_t(index)].push_back(block);
    }
    return structures;
}

} // namespace modulino
