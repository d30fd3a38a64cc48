#pragma once

#include "statics/Contacts.h"

#include <QHash>
#include <span>
#include <vector>

namespace modulino {

// Will it stand? Every piece a rigid block of even density under its own weight; blocks press on
// each other and on the floor where their shapes meet (Contacts.h), push and never pull, and hold
// by friction up to `friction` times the push (a pyramid of four edges at each corner of a
// contact). A structure stands when such forces balance every block's weight and moments with
// the contacts shrunk by StandingMargin: a linear program (rigid-block equilibrium, as masonry
// analysis does it), solved by GLPK. When none balance, the program's dual gives the way the
// blocks would move; those that go down move, those gone are taken away and the rest judged
// again, so a block carried by a falling one moves too.
//
// For judging the stages of a building: make one StandingJudge for the whole scene (the blocks
// and their contacts are found once), then call judge() with each stage's blocks. Each structure
// of the stage is solved on its own; a stage that differs from another only in some structures
// costs only those, as StandingMemo keeps the answers of structures met before.

// Wood on wood.
constexpr double DefaultFriction = 0.4;

enum class Why {
    NothingUnder, // nothing carries it
    OnPoint,      // a flat bottom on a point (a tip, a ball's top), or a point that cannot roll
    OnEdge,       // a flat bottom on a line (a ridge, an edge)
    Carried,      // it stands on a block that moves
    TipsOver,     // it turns over an edge
    Slides,       // it slides sideways
    SlipsDown,    // it slips down, friction too weak to hold it
};

// A block that would move: why, the block it rests on, tips over, or is carried by (or
// Contact::Floor), and the way its centre would go (a unit vector along the scene's axes).
struct Movement {
    int block = 0;
    Why why = Why::NothingUnder;
    int other = Contact::Floor;
    Point3 way{0, -1, 0};
    bool operator==(const Movement&) const = default;
};

// The level way a movement goes most: towards +x, -x, +z or -z.
Side levelSide(const Point3& way);

// The answers already found, by the structure they are for (its blocks' shapes and boxes and the
// friction); blocks are counted within their structure.
class StandingMemo {
public:
    const std::vector<Movement>* find(const QByteArray& key) const;
    void keep(const QByteArray& key, std::vector<Movement> movements);
    // Forgets the answers not asked for since the last call: keeps the memory to what the scene
    // holds now.
    void forgetUnused();
    qsizetype size() const { return entries.size(); }

private:
    struct Entry {
        std::vector<Movement> movements;
        bool used = true;
    };
    QHash<QByteArray, Entry> entries;
};

class StandingJudge {
public:
    explicit StandingJudge(std::vector<Block> blocks);

    const std::vector<Block>& blocks() const { return all; }
    const SceneContacts& contacts() const { return scene; }

    // The blocks of `members` (indices, ascending) that would move with only they built, ordered
    // by block; with `memo`, structures met before are not solved again.
    std::vector<Movement> judge(std::span<const int> members, double friction = DefaultFriction,
                                StandingMemo* memo = nullptr) const;
    // Every block built.
    std::vector<Movement> judgeAll(double friction = DefaultFriction,
                                   StandingMemo* memo = nullptr) const;

private:
    std::vector<Movement> judgeStructure(const std::vector<int>& structure, double friction) const;

    std::vector<Block> all;
    SceneContacts scene;
};

} // namespace modulino
