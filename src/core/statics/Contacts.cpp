#include "statics/Contacts.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace modulino {

namespace {

double units(int hundredths) {
    return hundredths / 100.0;
}

// A bottom section as it may carry: a rolling ball's point as it is, a face shrunk by the margin, a
// line shortened by it, a point as it is (carriesOnlyOff() takes the last two away from a block
// that would balance on them alone).
Region bearingPart(const Block& block, Side side) {
    const Region section = block.section(side);
    if (side == Side::MinusY && block.rollsBack())
        return section;
    return eroded(section, StandingMargin, true);
}

// Whether the points lie on one line (or are one point).
bool collinear(const std::vector<Point2>& points) {
    constexpr double Slack = 1e-6;
    const Point2* far = nullptr;
    double farthest = Slack;
    for (const Point2& p : points)
        if (const double d = std::hypot(p.u - points[0].u, p.v - points[0].v); d > farthest) {
            farthest = d;
            far = &p;
        }
    if (!far)
        return true;
    const Point2 a = points[0], b = *far;
    return std::ranges::all_of(points, [&](const Point2& p) {
        const double across = (b.u - a.u) * (p.v - a.v) - (b.v - a.v) * (p.u - a.u);
        return std::abs(across) / farthest < Slack;
    });
}

// A ball rolls off a point or a line (another ball's top, a tip, a ridge): only a face carries it.
void onlyOnFaces(SceneContacts& scene, const std::vector<Block>& blocks, int ball) {
    for (int c : scene.ofBlock[std::size_t(ball)]) {
        Contact& contact = scene.contacts[std::size_t(c)];
        if (contact.bearing() && contact.above == ball && contact.below != Contact::Floor &&
            !blocks[std::size_t(contact.below)].section(Side::PlusY).hasArea())
            contact.carrying = {};
    }
}

// A flat-bottomed block that rests only on points or lines, all on one line (a tip, a ball's top,
// a ridge, two balls in a row), balances on an edge at best: they carry it not at all. Among faces
// or around its weight (three tips, a face and a tip) they carry.
void carriesOnlyOff(SceneContacts& scene, const std::vector<Block>& blocks) {
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        if (blocks[b].rollsBack()) {
            onlyOnFaces(scene, blocks, int(b));
            continue;
        }
        std::vector<Contact*> under;
        std::vector<Point2> corners;
        for (int c : scene.ofBlock[b]) {
            Contact& contact = scene.contacts[std::size_t(c)];
            if (!contact.bearing() || contact.above != int(b) || contact.carrying.empty())
                continue;
            under.push_back(&contact);
            corners.insert(corners.end(), contact.carrying.corners.begin(),
                           contact.carrying.corners.end());
        }
        const bool onFace = std::ranges::any_of(
            under, [](const Contact* contact) { return contact->carrying.hasArea(); });
        if (!onFace && !corners.empty() && collinear(corners)) {
            for (Contact* contact : under)
                contact->carrying = {};
            continue;
        }
        // The points drawn in by the margin towards the middle of all that carries, as faces are
        // shrunk by it: a weight over the line between two tips still falls. Not a ball's top,
        // which would then be pressed off its middle and roll.
        const Point2 middle = centreOf(Region{corners});
        const auto onBall = [&blocks](const Contact* contact) {
            return contact->below != Contact::Floor &&
                   blocks[std::size_t(contact->below)].rollsBack();
        };
        for (Contact* contact : under)
            if (!contact->carrying.hasArea() && !onBall(contact))
                for (Point2& p : contact->carrying.corners)
                    if (const double d = std::hypot(middle.u - p.u, middle.v - p.v);
                        d > StandingMargin) {
                        p.u += (middle.u - p.u) * StandingMargin / d;
                        p.v += (middle.v - p.v) * StandingMargin / d;
                    }
    }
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
    carriesOnlyOff(scene, blocks);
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
