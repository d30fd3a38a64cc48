/*
 * Decides whether a part's loads can be passed straight down to its supports without a linear
 * program. firstUnsupported visits the part's blocks from the top and keeps for each block a
 * running vertical resultant, a force and a floor-plan point. Each block adds its own weight at
 * its centre. It then writes the resultant's point as a weighted mix of corners of a hull built
 * from its carrying regions, using hullOf and then combinationOf. Each weight's share of the force
 * goes to the support that tags that corner. A block's resultant must be complete before it is
 * split, so everything resting on it is handled first; the first block whose resultant cannot be
 * split is returned.
 */
#include "statics/LoadPath.h"

#include <algorithm>
#include <cmath>

namespace modulino {

namespace {

// A vertical force at a point of the floor plan.
struct Load {
    double force = 0;
    // The resultant's point, in the (u, v) plan that a block centre's x and z map to; it means
    // something only while force is positive.
    Point2 at;
};

// Tolerance in scene units for coinciding points and for distances from segments; the triangle
// test also uses it on the weights themselves.
constexpr double Slack = 1e-9;

// Twice the signed area of o, a, b: positive when b lies left of o→a, that is for a
// counter-clockwise turn.
double cross(Point2 o, Point2 a, Point2 b) {
    return (a.u - o.u) * (b.v - o.v) - (a.v - o.v) * (b.u - o.u);
}

// The convex hull, counter-clockwise, of tagged points (Andrew's monotone chain).
std::vector<std::pair<Point2, int>> hullOf(std::vector<std::pair<Point2, int>> points) {
    // Sorted by u, then v, as the monotone chain needs.
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) {
        return a.first.u < b.first.u || (a.first.u == b.first.u && a.first.v < b.first.v);
    });
    // Fewer than three points come back sorted as they are, even when they coincide; combinationOf
    // treats corners that coincide as one point.
    if (points.size() < 3)
        return points;
    std::vector<std::pair<Point2, int>> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Popping on <= 0 removes clockwise turns and also collinear or repeated points, so (0,0),
        // (1,0), (2,0) leave only (0,0) and (2,0).
        while (k >= 2 && cross(hull[k - 2].first, hull[k - 1].first, points[i].first) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The upper chain runs from right to left; t keeps the lower chain's corners from being
    // popped.
    for (std::size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2].first, hull[k - 1].first, points[i].first) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The last point added repeats the first, so it is dropped; each corner keeps its tag.
    hull.resize(k - 1);
    return hull;
}

// p as a combination of at most three of the hull's corners, with weights >= 0 summing to 1.
std::optional<std::vector<std::pair<double, int>>>
combinationOf(Point2 p, const std::vector<std::pair<Point2, int>>& hull) {
    if (hull.empty())
        return std::nullopt;
    const auto near = [](Point2 a, Point2 b) {
        return std::hypot(a.u - b.u, a.v - b.v) <= Slack;
    };
    // All corners lie within Slack of one point: p must be that point, carried wholly by corner 0.
    if (hull.size() == 1 || std::all_of(hull.begin(), hull.end(), [&](const auto& h) {
            return near(h.first, hull[0].first);
        }))
        return near(p, hull[0].first) ? std::optional(std::vector{std::pair{1.0, 0}})
                                      : std::nullopt;
    // Splits p, when it lies within Slack of the segment i→j, between the two ends by its
    // projection t. For a=(0,0), b=(2,0) and p=(0.5,0), t=0.25, giving 0.75 to i and 0.25 to j.
    // The end test allows Slack in t, not in length.
    const auto onSegment =
        [&](std::size_t i, std::size_t j) -> std::optional<std::vector<std::pair<double, int>>> {
        const Point2 a = hull[i].first, b = hull[j].first;
        const double length = std::hypot(b.u - a.u, b.v - a.v);
        if (std::abs(cross(a, b, p)) / length > Slack)
            return std::nullopt;
        const double t =
            ((p.u - a.u) * (b.u - a.u) + (p.v - a.v) * (b.v - a.v)) / (length * length);
        if (t < -Slack || t > 1 + Slack)
            return std::nullopt;
        const double w = std::clamp(t, 0.0, 1.0);
        return std::vector{std::pair{1 - w, int(i)}, std::pair{w, int(j)}};
    };
    if (hull.size() == 2)
        return onSegment(0, 1);
    // Fans the hull into triangles from corner 0 and takes the first in which p's weights are all
    // non-negative within Slack; the indices returned are hull positions.
    for (std::size_t i = 1; i + 1 < hull.size(); ++i) {
        const Point2 a = hull[0].first, b = hull[i].first, c = hull[i + 1].first;
        const double area = cross(a, b, c);
        // Weights as ratios of areas: with a=(0,0), b=(1,0), c=(0,1) and p=(0.25,0.25), area=1,
        // wb=0.25, wc=0.25 and wa=0.5.
        const double wb = cross(a, p, c) / area, wc = cross(a, b, p) / area;
        const double wa = 1 - wb - wc;
        if (wa >= -Slack && wb >= -Slack && wc >= -Slack)
            return std::vector{std::pair{std::max(0.0, wa), 0},
                               std::pair{std::max(0.0, wb), int(i)},
                               std::pair{std::max(0.0, wc), int(i + 1)}};
    }
    // On the hull's rim within the slack, where the triangles' tests may all miss by rounding.
    for (std::size_t i = 0; i < hull.size(); ++i)
        if (const auto on = onSegment(i, (i + 1) % hull.size()))
            return on;
    return std::nullopt;
}

} // namespace

std::optional<int> firstUnsupported(const std::vector<Block>& blocks, const SceneContacts& scene,
                                    const std::vector<int>& part,
                                    const std::function<bool(int)>& isGround) {
    std::vector<int> order = part;
    // Top first: whatever rests on a block has its bottom higher, or as high and its top higher.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const Box &p = blocks[std::size_t(a)].box, &q = blocks[std::size_t(b)].box;
        return std::pair{p.min[SceneY], p.max[SceneY]} > std::pair{q.min[SceneY], q.max[SceneY]};
    });
    std::vector<Load> load(blocks.size()); // the resultant on each block so far
    std::vector<bool> inPart(blocks.size());
    for (int block : part)
        inPart[std::size_t(block)] = true;
    for (int block : order) {
        const Block& b = blocks[std::size_t(block)];
        const Point3 centre = b.centre();
        Load& total = load[std::size_t(block)];
        const double weight = b.weight();
        // A block with no weight and no load on it passes nothing down.
        if (!(total.force + weight > 0))
            continue;
        // Weighted mean of the load's point and the block's centre: a load of 2 at (0,0) and a
        // weight of 1 at (3,0) give 3 at (1,0).
        total.at = {(total.at.u * total.force + centre[0] * weight) / (total.force + weight),
                    (total.at.v * total.force + centre[2] * weight) / (total.force + weight)};
        total.force += weight;
        // The centres of the parts that carry it, or failing those their corners, each tagged with
        // its support: the loads kept near the middle of what carries them where they can be.
        std::vector<std::pair<Point2, int>> centres, corners;
        for (int c : scene.ofBlock[std::size_t(block)]) {
            const Contact& contact = scene.contacts[std::size_t(c)];
            if (!contact.bearing() || contact.above != block || contact.carrying.empty())
                continue;
            // Supports that are neither ground nor in the part are left out, so they take no load.
            if (!isGround(contact.below) && !inPart[std::size_t(contact.below)])
                continue;
            centres.push_back({centreOf(contact.carrying), contact.below});
            for (const Point2& corner : contact.carrying.corners)
                corners.push_back({corner, contact.below});
        }
        // Where one part holds the whole load where it is, it takes it there.
        std::vector<std::pair<Point2, int>> hull;
        std::optional<std::vector<std::pair<double, int>>> combination;
        // First choice: one contact whose carrying region holds the resultant's point takes all of
        // it there, as a one-corner hull.
        for (int c : scene.ofBlock[std::size_t(block)]) {
            const Contact& contact = scene.contacts[std::size_t(c)];
            if (!contact.bearing() || contact.above != block ||
                (!isGround(contact.below) && !inPart[std::size_t(contact.below)]) ||
                intersection(contact.carrying, Region::point(total.at)).empty())
                continue;
            hull = {{total.at, contact.below}};
            combination = std::vector{std::pair{1.0, 0}};
            break;
        }
        // Otherwise the carrying centres are tried, then all carrying corners, which make a wider
        // hull where the centres do not reach.
        if (!combination) {
            hull = hullOf(std::move(centres));
            combination = combinationOf(total.at, hull);
        }
        if (!combination) {
            hull = hullOf(std::move(corners));
            combination = combinationOf(total.at, hull);
        }
        // The resultant lies outside every hull, so this block is reported; blocks below it are
        // not examined.
        if (!combination)
            return block;
        for (const auto& [share, corner] : *combination) {
            const auto& [at, support] = hull[std::size_t(corner)];
            // Ground takes its share without a record. Skipping zero shares also keeps the mean
            // below from dividing 0 by 0 when the support has no load yet.
            if (share <= 0 || isGround(support))
                continue;
            // The share joins the support's resultant and is split when the support's turn comes;
            // a support already visited would not pass it on, hence the top-first order.
            Load& below = load[std::size_t(support)];
            const double force = share * total.force;
            below.at = {(below.at.u * below.force + at.u * force) / (below.force + force),
                        (below.at.v * below.force + at.v * force) / (below.force + force)};
            below.force += force;
        }
    }
    // Every block's load reached ground.
    return std::nullopt;
}

} // namespace modulino
