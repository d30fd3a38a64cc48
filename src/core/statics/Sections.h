#pragma once

#include <vector>

namespace modulino {

// A point of a plane, in scene units.
struct Point2 {
    double u = 0, v = 0;
    bool operator==(const Point2&) const = default;
};

// A convex region of a plane where two pieces may press on each other: a point (one corner), a
// line (two) or a polygon (three or more, counter-clockwise). No corners: nothing.
struct Region {
    std::vector<Point2> corners;

    bool empty() const { return corners.empty(); }
    bool isPoint() const { return corners.size() == 1; }
    bool isLine() const { return corners.size() == 2; }
    bool hasArea() const { return corners.size() >= 3; }

    static Region point(Point2 p) { return {{p}}; }
    static Region line(Point2 a, Point2 b) { return {{a, b}}; }
    static Region rectangle(double u0, double v0, double u1, double v1);
    // An ellipse within the rectangle, as a polygon of EllipseCorners corners on its rim.
    static Region ellipse(double u0, double v0, double u1, double v1);
    static Region triangle(Point2 a, Point2 b, Point2 c);
};

// Enough corners that a disc's polygon lies within half a percent of its rim.
constexpr int EllipseCorners = 16;

// Where two regions meet: a polygon, a line or a point, or nothing. Points and lines meet what
// they lie in, within `slack`.
Region intersection(const Region& a, const Region& b, double slack = 1e-9);

// The region shrunk by `margin` from every edge: a polygon keeps what lies at least `margin`
// inside it; a line loses `margin` at either end; a point stays. Lines and points go when
// `keepDegenerate` is off, as they carry no moment.
Region eroded(const Region& region, double margin, bool keepDegenerate);

// The centre of the region's corners.
Point2 centreOf(const Region& region);

} // namespace modulino
