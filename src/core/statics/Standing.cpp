#include "statics/Standing.h"

#include "statics/LinearProgram.h"
#include "statics/LoadPath.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>
#include <cmath>

namespace modulino {

namespace {

// A block moves when some speed of its own (of the unit the mechanism is bounded by) is at least
// this: slower is the solver's rounding.
constexpr double MovingSpeed = 1e-5;
// What moving a block costs in the mechanism, against the work its weight does: small beside any
// work a falling block does, enough that a block which moves for nothing (a ball that could roll
// where it stands) stays.
constexpr double MovingCost = 1e-6;

Point3 minus(Point3 a, Point3 b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Point3 cross(Point3 a, Point3 b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double length(Point3 a) {
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

// One structure's equilibrium: six rows a block (force along x, y, z; moment about its centre,
// divided by its reach, about x, y, z) and a column for each edge of each friction pyramid.
struct Equilibrium {
    SparseMatrix a;
    std::vector<double> b;
    std::vector<int> rowOf; // by block: its first row, -1 for a block that is ground
};

class Judging {
public:
    Judging(const std::vector<Block>& blocks, const SceneContacts& scene,
            const std::vector<bool>& member, double friction)
        : blocks(blocks)
        , scene(scene)
        , member(member)
        , friction(friction)
        , moved(blocks.size())
        , held(blocks.size()) {}

    std::vector<Movement> judge(const std::vector<int>& structure);

private:
    bool isGround(int block) const {
        return block == Contact::Floor ||
               (member[std::size_t(block)] &&
                (scene.anchored[std::size_t(block)] || held[std::size_t(block)]));
    }
    std::vector<int> surroundings(int block, const std::vector<int>& part) const;
    std::vector<Movement> moversAround(int block, const std::vector<int>& part);
    Equilibrium equilibriumOf(const std::vector<int>& part) const;
    std::vector<Movement> moversOf(const std::vector<int>& part);
    Movement movementOf(int block, const double* y) const;
    Point3 speedAt(int block, const Point3& at, const Equilibrium& e,
                   const std::vector<double>& y) const;
    std::vector<int> goingOf(const std::vector<int>& part, const Equilibrium& e,
                             const std::vector<double>& y) const;
    int supportTowards(int block, Point3 way) const;

    const std::vector<Block>& blocks;
    const SceneContacts& scene;
    const std::vector<bool>& member;
    double friction;
    std::vector<bool> moved;
    // Blocks held where they are while the blocks around an unsupported one are judged alone.
    std::vector<bool> held;
};

Equilibrium Judging::equilibriumOf(const std::vector<int>& part) const {
    Equilibrium e;
    e.rowOf.assign(blocks.size(), -1);
    for (int block : part) {
        e.rowOf[std::size_t(block)] = e.a.rows;
        e.a.rows += 6;
        e.b.insert(e.b.end(), {0, blocks[std::size_t(block)].weight(), 0, 0, 0, 0});
    }
    const auto push = [&](int block, const Point3& at, const Point3& force, double sign) {
        const int row = block == Contact::Floor ? -1 : e.rowOf[std::size_t(block)];
        if (row < 0)
            return;
        const Block& b = blocks[std::size_t(block)];
        // The lever to a nanometre: the last bits of a centre and a corner computed in two ways
        // would otherwise leave coefficients of 1e-16 that wreck the solver's scaling.
        Point3 lever = minus(at, b.centre());
        for (double& k : lever)
            k = std::round(k * 1e9) / 1e9;
        const Point3 moment = cross(lever, force);
        for (int k = 0; k < 3; ++k) {
            const std::size_t i = std::size_t(k);
            if (force[i] != 0)
                e.a.add(row + k, e.a.columns, sign * force[i]);
            if (moment[i] != 0)
                e.a.add(row + 3 + k, e.a.columns, sign * moment[i] / b.reach());
        }
    };
    for (int block : part)
        for (int c : scene.ofBlock[std::size_t(block)]) {
            const Contact& contact = scene.contacts[std::size_t(c)];
            const int other = contact.below == block ? contact.above : contact.below;
            const bool inPart = other != Contact::Floor && e.rowOf[std::size_t(other)] >= 0;
            // Each contact once: from the block above it when both ends are in the part.
            if (contact.carrying.empty() || (inPart ? block != contact.above : !isGround(other)))
                continue;
            const int n = contact.axis, t1 = (n + 1) % 3, t2 = (n + 2) % 3;
            for (const Point2& corner : contact.carrying.corners) {
                const Point3 at = pointOf(n, contact.plane, corner);
                for (const auto& [t, sign] :
                     {std::pair{t1, 1.0}, {t1, -1.0}, {t2, 1.0}, {t2, -1.0}}) {
                    Point3 force{};
                    force[std::size_t(n)] = 1;
                    force[std::size_t(t)] = sign * friction;
                    push(contact.above, at, force, 1);
                    push(contact.below, at, force, -1);
                    ++e.a.columns;
                }
            }
        }
    return e;
}

// The block under `block` that it would turn over: the support whose carrying part reaches
// farthest the way it goes; the floor when none but the floor carries it.
int Judging::supportTowards(int block, Point3 way) const {
    int best = Contact::Floor;
    double reach = -1e300;
    for (int c : scene.ofBlock[std::size_t(block)]) {
        const Contact& contact = scene.contacts[std::size_t(c)];
        if (!contact.bearing() || contact.above != block || contact.carrying.empty())
            continue;
        for (const Point2& p : contact.carrying.corners) {
            const double along = p.u * way[0] + p.v * way[2];
            if (along > reach) {
                reach = along;
                best = contact.below;
            }
        }
    }
    return best;
}

Movement Judging::movementOf(int block, const double* y) const {
    const Point3 velocity{y[0], y[1], y[2]};
    Movement m{block, Why::SlipsDown, Contact::Floor, velocity};
    if (const double speed = length(velocity); speed > 0)
        for (double& k : m.way)
            k /= speed;

    int carrier = -1, balancedOn = Contact::Floor;
    bool stands = false, balanced = false, onPoint = false, held = false;
    for (int c : scene.ofBlock[std::size_t(block)]) {
        const Contact& contact = scene.contacts[std::size_t(c)];
        const int other = contact.below == block ? contact.above : contact.below;
        if (other != Contact::Floor && !member[std::size_t(other)])
            continue;
        const bool gone = other != Contact::Floor && moved[std::size_t(other)];
        const bool carries = !contact.carrying.empty();
        if (!contact.bearing() || contact.above != block)
            held = held || (carries && !gone);
        else if (carries && gone)
            carrier = other;
        else if (carries)
            stands = true;
        else {
            balanced = true;
            balancedOn = other;
            onPoint = contact.met.isPoint();
        }
    }
    if (carrier >= 0)
        return {block, Why::Carried, carrier, m.way};
    if (!stands && !held && balanced)
        return {block, onPoint ? Why::OnPoint : Why::OnEdge, balancedOn, m.way};
    if (!stands && !held)
        return {block, Why::NothingUnder, Contact::Floor, m.way};
    const double turning = std::hypot(y[3], y[5]); // about a level axis, as a speed at its reach
    const double level = std::hypot(y[0], y[2]);
    if (turning >= 0.3 * level && turning > MovingSpeed)
        return {block, Why::TipsOver, supportTowards(block, m.way), m.way};
    m.why = level > std::abs(y[1]) ? Why::Slides : Why::SlipsDown;
    return m;
}

// A point's speed on a block of the mechanism y.
Point3 Judging::speedAt(int block, const Point3& at, const Equilibrium& e,
                        const std::vector<double>& y) const {
    const double* v = y.data() + e.rowOf[std::size_t(block)];
    const Block& b = blocks[std::size_t(block)];
    const Point3 turn{v[3] / b.reach(), v[4] / b.reach(), v[5] / b.reach()};
    const Point3 around = cross(turn, minus(at, b.centre()));
    return {v[0] + around[0], v[1] + around[1], v[2] + around[2]};
}

// The blocks that move in the mechanism: those whose weight goes down, and those that go with
// them as one (no speed between them where they touch). A block that only makes way (pushed
// aside so that another can slip) stays: the mechanism lets blocks slide only as they part, which
// real friction does not ask.
std::vector<int> Judging::goingOf(const std::vector<int>& part, const Equilibrium& e,
                                  const std::vector<double>& y) const {
    const auto at = [&](int block) {
        return y.data() + e.rowOf[std::size_t(block)];
    };
    std::vector<int> going;
    std::vector<bool> taken(blocks.size());
    for (int block : part)
        if (at(block)[1] <= -MovingSpeed) {
            going.push_back(block);
            taken[std::size_t(block)] = true;
        }
    for (std::size_t next = 0; next < going.size(); ++next) {
        const int block = going[next];
        for (int c : scene.ofBlock[std::size_t(block)]) {
            const Contact& contact = scene.contacts[std::size_t(c)];
            const int other = contact.below == block ? contact.above : contact.below;
            if (other == Contact::Floor || e.rowOf[std::size_t(other)] < 0 ||
                taken[std::size_t(other)] || contact.carrying.empty())
                continue;
            const bool together =
                std::all_of(contact.carrying.corners.begin(), contact.carrying.corners.end(),
                            [&](const Point2& corner) {
                                const Point3 p = pointOf(contact.axis, contact.plane, corner);
                                return length(minus(speedAt(block, p, e, y),
                                                    speedAt(other, p, e, y))) < 100 * MovingSpeed;
                            });
            if (together) {
                going.push_back(other);
                taken[std::size_t(other)] = true;
            }
        }
    }
    std::sort(going.begin(), going.end());
    return going;
}

std::vector<Movement> Judging::moversOf(const std::vector<int>& part) {
    const Equilibrium e = equilibriumOf(part);
    if (linear::hasNonNegativeSolution(e.a, e.b))
        return {};
    std::vector<double> cost;
    for (int block : part)
        cost.insert(cost.end(), 6,
                    MovingCost * std::max(blocks[std::size_t(block)].weight(), 1e-9));
    const auto y = linear::leastAgainst(e.a, e.b, cost);
    if (!y)
        return {};
    const std::vector<int> going = goingOf(part, e, *y);
    for (int block : going)
        moved[std::size_t(block)] = true;
    std::vector<Movement> movers;
    for (int block : going)
        movers.push_back(movementOf(block, y->data() + e.rowOf[std::size_t(block)]));
    return movers;
}

// The blocks that an unsupported block's fate hangs on first: itself, what rests on it, and what
// leans on either, up to a few dozen blocks.
std::vector<int> Judging::surroundings(int block, const std::vector<int>& part) const {
    constexpr std::size_t Most = 48;
    std::vector<int> around{block};
    std::vector<bool> in(blocks.size()), inPart(blocks.size());
    in[std::size_t(block)] = true;
    for (int b : part)
        inPart[std::size_t(b)] = true;
    for (std::size_t next = 0; next < around.size() && around.size() <= Most; ++next)
        for (int c : scene.ofBlock[std::size_t(around[next])]) {
            const Contact& contact = scene.contacts[std::size_t(c)];
            const int other = contact.below == around[next] ? contact.above : contact.below;
            const bool restsOn = contact.bearing() && contact.above == other;
            if (other == Contact::Floor || !inPart[std::size_t(other)] || in[std::size_t(other)] ||
                contact.carrying.empty() || (contact.bearing() && !restsOn))
                continue;
            in[std::size_t(other)] = true;
            around.push_back(other);
        }
    std::sort(around.begin(), around.end());
    return around;
}

// The blocks that move because `block` cannot pass its loads straight down. Judged first with
// its surroundings alone and the rest of the structure held: a way to move found there is a way
// in the whole structure too. Where the surroundings stand so held, the whole decides.
std::vector<Movement> Judging::moversAround(int block, const std::vector<int>& part) {
    const std::vector<int> around = surroundings(block, part);
    if (around.size() < part.size()) {
        for (int b : part)
            held[std::size_t(b)] = !std::binary_search(around.begin(), around.end(), b);
        std::vector<Movement> movers = moversOf(around);
        for (int b : part)
            held[std::size_t(b)] = false;
        if (!movers.empty())
            return movers;
    }
    return moversOf(part);
}

std::vector<Movement> Judging::judge(const std::vector<int>& structure) {
    std::vector<Movement> all;
    std::vector<bool> left(blocks.size());
    for (int block : structure)
        left[std::size_t(block)] = true;
    std::vector<bool> near = left; // parts to judge: at first all, then those the movers touched
    for (std::vector<int> remaining = structure; !remaining.empty();) {
        std::vector<bool> leftMembers = left;
        for (std::size_t i = 0; i < blocks.size(); ++i)
            leftMembers[i] = left[i] || (member[i] && scene.anchored[i]);
        std::vector<Movement> found;
        for (const std::vector<int>& part : structuresOf(scene, remaining, leftMembers)) {
            if (std::none_of(part.begin(), part.end(),
                             [&](int block) { return near[std::size_t(block)]; }))
                continue;
            const auto unsupported = firstUnsupported(
                blocks, scene, part, [this](int block) { return isGround(block); });
            if (!unsupported)
                continue;
            for (Movement& m : moversAround(*unsupported, part))
                found.push_back(m);
        }
        if (found.empty())
            break;
        near.assign(blocks.size(), false);
        for (const Movement& m : found) {
            moved[std::size_t(m.block)] = true;
            left[std::size_t(m.block)] = false;
            for (int c : scene.ofBlock[std::size_t(m.block)]) {
                const Contact& contact = scene.contacts[std::size_t(c)];
                for (int end : {contact.below, contact.above})
                    if (end != Contact::Floor)
                        near[std::size_t(end)] = true;
            }
        }
        all.insert(all.end(), found.begin(), found.end());
        std::erase_if(remaining, [&](int block) { return !left[std::size_t(block)]; });
    }
    return all;
}

// The blocks a structure touches outside it, ascending.
std::vector<int> neighboursOf(const SceneContacts& scene, const std::vector<int>& structure,
                              const std::vector<bool>& member) {
    std::vector<int> out;
    for (int block : structure)
        for (int c : scene.ofBlock[std::size_t(block)]) {
            const Contact& contact = scene.contacts[std::size_t(c)];
            for (int end : {contact.below, contact.above})
                if (end != Contact::Floor && member[std::size_t(end)] &&
                    !std::binary_search(structure.begin(), structure.end(), end))
                    out.push_back(end);
        }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

QByteArray keyOf(const std::vector<Block>& blocks, const SceneContacts& scene,
                 const std::vector<int>& counted, double friction) {
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << friction;
    for (int block : counted) {
        const Block& b = blocks[std::size_t(block)];
        for (int k = 0; k < 3; ++k)
            out << b.box.min[std::size_t(k)] << b.box.max[std::size_t(k)];
        out << int(b.shape) << b.upsideDown << bool(scene.anchored[std::size_t(block)]);
    }
    return key;
}

} // namespace

Side levelSide(const Point3& way) {
    if (std::abs(way[0]) >= std::abs(way[2]))
        return way[0] >= 0 ? Side::PlusX : Side::MinusX;
    return way[2] >= 0 ? Side::PlusZ : Side::MinusZ;
}

const std::vector<Movement>* StandingMemo::find(const QByteArray& key) const {
    const auto found = entries.find(key);
    if (found == entries.end())
        return nullptr;
    const_cast<Entry&>(*found).used = true;
    return &found->movements;
}

void StandingMemo::keep(const QByteArray& key, std::vector<Movement> movements) {
    entries.insert(key, {std::move(movements), true});
}

void StandingMemo::forgetUnused() {
    for (auto it = entries.begin(); it != entries.end();)
        if (!it->used)
            it = entries.erase(it);
        else
            (it++)->used = false;
}

StandingJudge::StandingJudge(std::vector<Block> blocks)
    : all(std::move(blocks))
    , scene(findContacts(all)) {}

std::vector<Movement> StandingJudge::judgeAll(double friction, StandingMemo* memo) const {
    std::vector<int> members(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        members[i] = int(i);
    return judge(members, friction, memo);
}

std::vector<Movement> StandingJudge::judge(std::span<const int> members, double friction,
                                           StandingMemo* memo) const {
    std::vector<bool> member(all.size());
    for (int block : members)
        member[std::size_t(block)] = true;
    std::vector<Movement> out;
    for (const std::vector<int>& structure : structuresOf(scene, members, member)) {
        if (!memo) {
            Judging judging(all, scene, member, friction);
            for (Movement& m : judging.judge(structure))
                out.push_back(m);
            continue;
        }
        // Counted within the structure and the blocks it touches, so that the same structure
        // elsewhere in the table, or after rows before it went, is the same key.
        std::vector<int> counted = structure;
        for (int block : neighboursOf(scene, structure, member))
            counted.push_back(block);
        const QByteArray key = keyOf(all, scene, counted, friction);
        const auto local = [&](int block) {
            if (block == Contact::Floor)
                return block;
            return int(std::find(counted.begin(), counted.end(), block) - counted.begin());
        };
        const std::vector<Movement>* known = memo->find(key);
        if (!known) {
            Judging judging(all, scene, member, friction);
            std::vector<Movement> found = judging.judge(structure);
            for (Movement& m : found) {
                m.block = local(m.block);
                m.other = local(m.other);
            }
            memo->keep(key, std::move(found));
            known = memo->find(key);
        }
        for (Movement m : *known) {
            m.block = counted[std::size_t(m.block)];
            if (m.other != Contact::Floor)
                m.other = counted[std::size_t(m.other)];
            out.push_back(m);
        }
    }
    std::sort(out.begin(), out.end(),
              [](const Movement& a, const Movement& b) { return a.block < b.block; });
    return out;
}

} // namespace modulino
