#pragma once

#include "statics/Blocks.h"

#include <span>
#include <vector>

namespace modulino {

// How far inside its contact a block's forces must pass: half a hundredth of a scene unit. A block
// balanced on an edge (its weight exactly over it) therefore counts as falling, and so does a
// flat-bottomed block resting on a point or a line only.
constexpr double StandingMargin = 0.005;

// Where two blocks, or a block and the floor, press on each other. The force on `above` points
// along +axis, the force on `below` against it: a block's bottom on another's top (axis y), or
// the +x (+z) side of `below` against the -x (-z) side of `above`.
struct Contact {
    static constexpr int Floor = -1;
    int below = Floor; // a block's index, or the floor
    int above = 0;
    int axis = SceneY;
    double plane = 0; // along the axis, in scene units
    Region met;       // where the shapes' sections meet
    Region carrying;  // what of it carries a force: `met` shrunk by the margin
    bool bearing() const { return axis == SceneY; }
};

// A point of a contact's plane in scene coordinates.
Point3 pointOf(int axis, double plane, Point2 p);

// Every contact of a scene, found once for all the stages that build it.
struct SceneContacts {
    std::vector<Contact> contacts;
    std::vector<std::vector<int>> ofBlock; // the contacts of each block, by index
    std::vector<bool> anchored;            // sunk into the floor: held where it is
};
SceneContacts findContacts(const std::vector<Block>& blocks);

// The structures among `members` (block indices): the blocks that hold on to each other through
// contacts that carry, each structure's blocks ascending. `member` tells for each block whether it
// is one of them.
std::vector<std::vector<int>> structuresOf(const SceneContacts& scene, std::span<const int> members,
                                           const std::vector<bool>& member);

} // namespace modulino
