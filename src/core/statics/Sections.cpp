/*
 * Plane geometry for contact regions: convex points, lines and counter-clockwise polygons are
 * built, intersected, shrunk and averaged here. Every polygon result passes through simplified,
 * which merges near corners and turns a polygon with no area into the line or point it spans, so a
 * Region's corner count always says what it is. Polygons are cut one edge half-plane at a time,
 * with leftOf and then clipped. intersection widens each edge outward by slack so that touching
 * regions still meet, while eroded moves each edge inward by the margin. Points and lines take
 * their own tests.
 */
#include "statics/Sections.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace modulino {

namespace {

// Divided by |ab|, its absolute value is b's distance from the line o→a, as the tests below use
// it.
double cross(Point2 o, Point2 a, Point2 b) {
    return (a.u - o.u) * (b.v - o.v) - (a.v - o.v) * (b.u - o.u);
}

double distance(Point2 a, Point2 b) {
    return std::hypot(a.u - b.u, a.v - b.v);
}

Point2 along(Point2 a, Point2 b, double t) {
    return {a.u + t * (b.u - a.u), a.v + t * (b.v - a.v)};
}

// Shoelace sum, positive for a counter-clockwise polygon: the unit square in that order gives 2.
double twiceArea(const std::vector<Point2>& p) {
    double sum = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
        sum += cross({}, p[i], p[(i + 1) % p.size()]);
    return sum;
}

// A half-plane: the points p with normal·p >= offset.
struct HalfPlane {
    Point2 normal;
    double offset;
    // Signed distance past the boundary when normal has unit length, as leftOf makes it; negative
    // outside.
    double side(Point2 p) const { return normal.u * p.u + normal.v * p.v - offset; }
};

// The half-plane left of the edge a→b (inside a counter-clockwise polygon), moved in by `margin`.
HalfPlane leftOf(Point2 a, Point2 b, double margin) {
    const double length = distance(a, b);
    // The edge direction turned a quarter counter-clockwise: for a=(0,0), b=(1,0), n=(0,1) and
    // side(p)=p.v−margin, so a positive margin moves the edge inward and a negative one outward. a
    // and b must differ, since length divides.
    const Point2 n{-(b.v - a.v) / length, (b.u - a.u) / length};
    return {n, n.u * a.u + n.v * a.v + margin};
}

// One pass against one half-plane: corners inside are kept, and a corner is added where an edge
// crosses, at t=sa/(sa−sb); sa=1 and sb=−3 put it a quarter of the way from a.
std::vector<Point2> clipped(const std::vector<Point2>& polygon, const HalfPlane& h) {
    std::vector<Point2> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const double sa = h.side(a), sb = h.side(b);
        if (sa >= 0)
            out.push_back(a);
        if ((sa >= 0) != (sb >= 0))
            out.push_back(along(a, b, sa / (sa - sb)));
    }
    return out;
}

// Corners that coincide merged, and a polygon with no area made the line (or point) it spans.
Region simplified(std::vector<Point2> p, double slack) {
    std::vector<Point2> kept;
    // Drops each corner within slack of the one kept before it, then trailing corners within slack
    // of the first, since the polygon closes on itself.
    for (const Point2& q : p)
        if (kept.empty() || distance(kept.back(), q) > slack)
            kept.push_back(q);
    while (kept.size() > 1 && distance(kept.front(), kept.back()) <= slack)
        kept.pop_back();
    // The twice-area is compared with slack²; with slack 0, as the constructors pass, any non-zero
    // area keeps a polygon.
    if (kept.size() >= 3 && std::abs(twiceArea(kept)) > slack * slack)
        return {kept};
    if (kept.size() <= 1)
        return {kept};
    // The two corners farthest apart span what is left.
    std::pair<Point2, Point2> ends{kept[0], kept[1]};
    for (std::size_t i = 0; i < kept.size(); ++i)
        for (std::size_t j = i + 1; j < kept.size(); ++j)
            if (distance(kept[i], kept[j]) > distance(ends.first, ends.second))
                ends = {kept[i], kept[j]};
    return Region::line(ends.first, ends.second);
}

// On a convex counter-clockwise polygon, p is outside exactly when it lies more than slack outside
// some edge.
bool inside(Point2 p, const Region& polygon, double slack) {
    const auto& c = polygon.corners;
    for (std::size_t i = 0; i < c.size(); ++i)
        if (leftOf(c[i], c[(i + 1) % c.size()], 0).side(p) < -slack)
            return false;
    return true;
}

Region lineInPolygon(Point2 a, Point2 b, const Region& polygon, double slack) {
    // Clips a→b as the parameter range [0, 1] against each edge widened by slack. A segment wholly
    // outside any one edge is gone at once, and a stretch within slack of a point becomes that
    // point through simplified.
    double from = 0, to = 1;
    const auto& c = polygon.corners;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const HalfPlane h = leftOf(c[i], c[(i + 1) % c.size()], -slack);
        const double sa = h.side(a), sb = h.side(b);
        if (sa < 0 && sb < 0)
            return {};
        if (sa < 0)
            from = std::max(from, sa / (sa - sb));
        else if (sb < 0)
            to = std::min(to, sa / (sa - sb));
    }
    if (from > to)
        return {};
    return simplified({along(a, b, from), along(a, b, to)}, slack);
}

Region pointOnLine(Point2 p, Point2 a, Point2 b, double slack) {
    const double length = distance(a, b);
    if (length <= slack)
        return distance(p, a) <= slack ? Region::point(p) : Region{};
    // t·length is the distance along a→b from a; that and the distance from the line are both
    // checked against slack in scene units.
    const double t = ((p.u - a.u) * (b.u - a.u) + (p.v - a.v) * (b.v - a.v)) / (length * length);
    const bool near = std::abs(cross(a, b, p)) / length <= slack;
    return near && t * length >= -slack && (t - 1) * length <= slack ? Region::point(p) : Region{};
}

Region lineOnLine(Point2 a, Point2 b, Point2 c, Point2 d, double slack) {
    const double length = distance(a, b);
    // A segment shorter than slack is taken as its first end.
    if (length <= slack)
        return pointOnLine(a, c, d, slack);
    const bool collinear =
        std::abs(cross(a, b, c)) / length <= slack && std::abs(cross(a, b, d)) / length <= slack;
    if (!collinear) {
        // Segments that are not parallel meet in at most one point: t places it on a→b, and it
        // must lie on both segments within slack. Parallel lines that are apart give nothing.
        const double denominator = cross({}, {b.u - a.u, b.v - a.v}, {d.u - c.u, d.v - c.v});
        if (denominator == 0)
            return {};
        const double t = cross(a, c, d) / denominator;
        const Point2 p = along(a, b, t);
        return pointOnLine(p, a, b, slack).empty() ? Region{} : pointOnLine(p, c, d, slack);
    }
    const auto param = [&](Point2 p) {
        return ((p.u - a.u) * (b.u - a.u) + (p.v - a.v) * (b.v - a.v)) / (length * length);
    };
    // Collinear: c and d as parameters on a→b, cut to [0, 1]. a=(0,0), b=(2,0), c=(1,0), d=(3,0)
    // give 0.5 and 1.5, so the line (1,0)–(2,0); a gap within slack becomes one point through
    // max(from, to).
    const double tc = param(c), td = param(d);
    const double from = std::max(0.0, std::min(tc, td)), to = std::min(1.0, std::max(tc, td));
    if ((from - to) * length > slack)
        return {};
    return simplified({along(a, b, from), along(a, b, std::max(from, to))}, slack);
}

} // namespace

Region Region::rectangle(double u0, double v0, double u1, double v1) {
    // Counter-clockwise when u0<u1 and v0<v1; a zero-width rectangle simplifies to a line, a
    // zero-size one to a point.
    return simplified({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, 0);
}

Region Region::ellipse(double u0, double v0, double u1, double v1) {
    std::vector<Point2> rim;
    const Point2 centre{(u0 + u1) / 2, (v0 + v1) / 2};
    for (int k = 0; k < EllipseCorners; ++k) {
        const double angle = 2 * std::numbers::pi * k / EllipseCorners;
        // Corners at even angles, with radii half the rectangle's sides, starting at the +u end
        // and going counter-clockwise.
        rim.push_back({centre.u + (u1 - u0) / 2 * std::cos(angle),
                       centre.v + (v1 - v0) / 2 * std::sin(angle)});
    }
    return simplified(std::move(rim), 0);
}

Region Region::triangle(Point2 a, Point2 b, Point2 c) {
    // b and c swap on a clockwise turn so the polygon is counter-clockwise; collinear corners
    // simplify to a line or point.
    return simplified(cross(a, b, c) >= 0 ? std::vector{a, b, c} : std::vector{a, c, b}, 0);
}

Region intersection(const Region& a, const Region& b, double slack) {
    if (a.empty() || b.empty())
        return {};
    // Putting the region with fewer corners first lets each mixed case, such as a point with a
    // line, be handled once.
    if (a.corners.size() > b.corners.size())
        return intersection(b, a, slack);
    const auto& p = a.corners;
    if (a.isPoint()) {
        if (b.isPoint())
            return distance(p[0], b.corners[0]) <= slack ? a : Region{};
        if (b.isLine())
            return pointOnLine(p[0], b.corners[0], b.corners[1], slack);
        return inside(p[0], b, slack) ? a : Region{};
    }
    if (a.isLine())
        return b.isLine() ? lineOnLine(p[0], p[1], b.corners[0], b.corners[1], slack)
                          : lineInPolygon(p[0], p[1], b, slack);
    // Polygon with polygon: a is clipped by each of b's edges widened by slack, stopping once
    // nothing is left.
    std::vector<Point2> out = p;
    const auto& c = b.corners;
    for (std::size_t i = 0; i < c.size() && !out.empty(); ++i)
        out = clipped(out, leftOf(c[i], c[(i + 1) % c.size()], -slack));
    return simplified(std::move(out), slack);
}

Region eroded(const Region& region, double margin, bool keepDegenerate) {
    if (region.isPoint())
        return keepDegenerate ? region : Region{};
    if (region.isLine()) {
        if (!keepDegenerate)
            return {};
        const Point2 a = region.corners[0], b = region.corners[1];
        // Shortened by margin at each end: length 4 and margin 1 give t=0.25, the stretch from 1
        // to 3; at t≥0.5 only the midpoint stays.
        const double t = margin / distance(a, b);
        return t >= 0.5 ? Region::point(along(a, b, 0.5))
                        : Region::line(along(a, b, t), along(a, b, 1 - t));
    }
    std::vector<Point2> out = region.corners;
    const auto& c = region.corners;
    for (std::size_t i = 0; i < c.size() && !out.empty(); ++i)
        out = clipped(out, leftOf(c[i], c[(i + 1) % c.size()], margin));
    // A tiny tolerance merges only corners the clipping made coincide; a polygon squeezed to a
    // line or point is dropped unless keepDegenerate.
    Region left = simplified(std::move(out), 1e-12);
    return left.hasArea() || keepDegenerate ? left : Region{};
}

Point2 centreOf(const Region& region) {
    Point2 sum;
    for (const Point2& p : region.corners) {
        sum.u += p.u;
        sum.v += p.v;
    }
    // An empty region gives (0,0), since the sum is divided by at least 1.
    const double n = double(std::max<std::size_t>(1, region.corners.size()));
    return {sum.u / n, sum.v / n};
}

} // namespace modulino
