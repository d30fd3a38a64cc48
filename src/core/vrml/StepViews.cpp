#include "vrml/StepViews.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace modulino {

namespace {

using Vector = std::array<double, 3>;

double dot(const Vector& a, const Vector& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vector minus(const Vector& a, const Vector& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The camera of a corner as the view places it to frame a box (homeView.js): its eye, and the
// picture's right, up and the direction it looks in.
struct Camera {
    Vector eye, right, up, forward;
};

constexpr double FieldOfView = std::numbers::pi / 4, Margin = 1.1, SmallestRadius = 150;

// The camera stands this far from the frame's middle, in hundredths.
double distanceFor(const Box& frame) {
    Vector diagonal{};
    for (std::size_t i = 0; i < 3; ++i)
        diagonal[i] = frame.max[i] - frame.min[i];
    const double radius = std::max(SmallestRadius, std::sqrt(dot(diagonal, diagonal)) / 2);
    return Margin * radius / std::sin(FieldOfView / 2);
}

Camera cameraOf(const Box& frame, int corner) {
    const double a = cornerAzimuth(corner) * std::numbers::pi / 180;
    const double e = CornerElevation * std::numbers::pi / 180;
    const Vector toward{std::sin(a) * std::cos(e), std::sin(e), std::cos(a) * std::cos(e)};
    Vector centre{};
    for (std::size_t i = 0; i < 3; ++i)
        centre[i] = (frame.min[i] + frame.max[i]) / 2.0;
    const double distance = distanceFor(frame);
    Camera camera;
    for (std::size_t i = 0; i < 3; ++i) {
        camera.eye[i] = centre[i] + distance * toward[i];
        camera.forward[i] = -toward[i];
    }
    camera.right = {std::cos(a), 0, -std::sin(a)};
    camera.up = {-std::sin(a) * std::sin(e), std::cos(e), -std::cos(a) * std::sin(e)};
    return camera;
}

// A point or a box as the picture shows it: across and up, as tangents of the angle from the
// middle of the picture.
struct Outline {
    double left = 1e18, right = -1e18, bottom = 1e18, top = -1e18;
    double area() const { return right < left ? 0 : (right - left) * (top - bottom); }
    void take(const Outline& o) {
        left = std::min(left, o.left);
        right = std::max(right, o.right);
        bottom = std::min(bottom, o.bottom);
        top = std::max(top, o.top);
    }
};

// Tangents become whole numbers for the grid.
constexpr double GridScale = 1e5;

// A sample lies this far outside its face (hundredths), so that a piece against the face holds it;
// the pieces that may block it are taken this much smaller, so that grazing a face blocks nothing.
constexpr double Lift = 2, Shrink = 0.25;

bool inside(const Box& box, const Vector& p) {
    for (std::size_t i = 0; i < 3; ++i)
        if (p[i] <= box.min[i] + Shrink || p[i] >= box.max[i] - Shrink)
            return false;
    return true;
}

// Whether the line from `from` to `to` goes through the box.
bool crosses(const Box& box, const Vector& from, const Vector& to) {
    double enter = 0, leave = 1;
    for (std::size_t i = 0; i < 3; ++i) {
        const double low = box.min[i] + Shrink, high = box.max[i] - Shrink;
        const double d = to[i] - from[i];
        if (std::abs(d) < 1e-12) {
            if (from[i] <= low || from[i] >= high)
                return false;
            continue;
        }
        double a = (low - from[i]) / d, b = (high - from[i]) / d;
        if (a > b)
            std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter >= leave)
            return false;
    }
    return true;
}

// Against a face of the other, sharing an area: a piece that holds the other from below or beside.
bool touching(const Box& a, const Box& b) {
    for (int axis = 0; axis < 3; ++axis) {
        const auto i = std::size_t(axis);
        if (!overlapAlong(a, b, (axis + 1) % 3) || !overlapAlong(a, b, (axis + 2) % 3))
            continue;
        if (std::abs(a.min[i] - b.max[i]) <= OverlapTolerance ||
            std::abs(a.max[i] - b.min[i]) <= OverlapTolerance)
            return true;
    }
    return false;
}

// Points across each face of a box turned to the eye, just outside it.
constexpr int SamplesAcross = 3;

template <typename Visit> void forEachSample(const Box& box, const Vector& eye, Visit visit) {
    for (int axis = 0; axis < 3; ++axis) {
        const auto i = std::size_t(axis);
        const auto j = std::size_t((axis + 1) % 3), k = std::size_t((axis + 2) % 3);
        for (const bool high : {false, true}) {
            const double plane = high ? box.max[i] : box.min[i];
            if ((eye[i] - plane) * (high ? 1 : -1) <= 0)
                continue; // turned away
            for (int s = 0; s < SamplesAcross; ++s)
                for (int t = 0; t < SamplesAcross; ++t) {
                    Vector p;
                    p[i] = plane + (high ? Lift : -Lift);
                    p[j] = box.min[j] + (box.max[j] - box.min[j]) * (0.5 + s) / SamplesAcross;
                    p[k] = box.min[k] + (box.max[k] - box.min[k]) * (0.5 + t) / SamplesAcross;
                    visit(p);
                }
        }
    }
}

// What stands between one piece and the camera.
struct Sighting {
    int samples = 0; // points of its faces turned to the camera, bar those against another piece
    int clear = 0;   // of them, those nothing blocks
    int shown = 0;   // those that show once the earlier pieces in the way are seen through
    std::vector<int> seeThrough;
    double clearShare() const { return samples ? double(clear) / samples : 0; }
    double shownShare() const { return samples ? double(shown) / samples : 0; }
};

// The pieces seen from one corner, each with its outline, filed in a grid by the outlines.
class Sight {
public:
    Sight(const std::vector<std::optional<Box>>& boxes, const Box& frame, int corner)
        : boxes(boxes)
        , camera(cameraOf(frame, corner)) {
        std::vector<Box> flat;
        for (const auto& box : boxes) {
            const Outline o = box ? outlineOf(*box) : Outline{};
            outlines.push_back(o);
            flat.push_back(o.right < o.left ? Box{} : gridBox(o));
        }
        std::vector<int> filed;
        for (std::size_t n = 0; n < boxes.size(); ++n)
            if (boxes[n] && outlines[n].right >= outlines[n].left)
                filed.push_back(int(n));
        grid.emplace(flat, std::array<bool, 3>{true, true, false}, filed);
    }

    Outline outlineOf(const Box& box) const {
        Outline o;
        for (int c = 0; c < 8; ++c) {
            const Vector p{double((c & 1 ? box.max : box.min)[0]),
                           double((c & 2 ? box.max : box.min)[1]),
                           double((c & 4 ? box.max : box.min)[2])};
            const auto [x, y] = project(p);
            o.take({x, x, y, y});
        }
        return o;
    }
    const Outline& outline(int n) const { return outlines[std::size_t(n)]; }

    // What blocks piece n's faces, among the pieces numbered below `limit`: those below
    // `firstNew` are earlier pieces, which are seen through when they do not hold it.
    Sighting look(int n, int firstNew, int limit) const {
        Sighting seen;
        const Box& box = *boxes[std::size_t(n)];
        forEachSample(box, camera.eye, [&](const Vector& p) {
            std::vector<int> ghosts;
            bool hard = false;
            const auto [x, y] = project(p);
            const int gx = int(std::lround(x * GridScale)), gy = int(std::lround(y * GridScale));
            bool covered = false;
            grid->forEachCell(Box{{gx, gy, 0}, {gx, gy, 0}}, [&](std::size_t cell) {
                for (int e : grid->boxesIn(cell)) {
                    if (covered || e == n || e >= limit)
                        continue;
                    const Box& other = *boxes[std::size_t(e)];
                    if (inside(other, p))
                        covered = true;
                    else if (crosses(other, p, camera.eye)) {
                        if (e < firstNew && !touching(other, box))
                            ghosts.push_back(e);
                        else
                            hard = true;
                    }
                }
            });
            if (covered)
                return;
            ++seen.samples;
            seen.clear += ghosts.empty() && !hard;
            seen.shown += !hard;
            if (!hard)
                seen.seeThrough.insert(seen.seeThrough.end(), ghosts.begin(), ghosts.end());
        });
        std::sort(seen.seeThrough.begin(), seen.seeThrough.end());
        seen.seeThrough.erase(std::unique(seen.seeThrough.begin(), seen.seeThrough.end()),
                              seen.seeThrough.end());
        return seen;
    }

private:
    std::pair<double, double> project(const Vector& p) const {
        const Vector d = minus(p, camera.eye);
        const double depth = std::max(dot(d, camera.forward), 1e-9);
        return {dot(d, camera.right) / depth, dot(d, camera.up) / depth};
    }

    static Box gridBox(const Outline& o) {
        return {{int(std::floor(o.left * GridScale)), int(std::floor(o.bottom * GridScale)), 0},
                {int(std::ceil(o.right * GridScale)), int(std::ceil(o.top * GridScale)), 0}};
    }

    const std::vector<std::optional<Box>>& boxes;
    Camera camera;
    std::vector<Outline> outlines;
    std::optional<BoxGrid> grid;
};

// How a step's new pieces from..to show from one corner.
struct CornerLook {
    double clear = 0; // the mean share of each new piece that nothing hides
    double least = 1; // the least share of a new piece that shows once earlier pieces are seen
                      // through
    std::vector<int> seeThrough;
};

CornerLook lookAt(const Sight& sight, const std::vector<std::optional<Box>>& boxes, int from,
                  int to) {
    CornerLook look;
    int counted = 0;
    for (int n = from; n < to; ++n) {
        if (!boxes[std::size_t(n)])
            continue;
        const Sighting seen = sight.look(n, from, to);
        look.clear += seen.clearShare();
        look.least = std::min(look.least, seen.shownShare());
        look.seeThrough.insert(look.seeThrough.end(), seen.seeThrough.begin(),
                               seen.seeThrough.end());
        ++counted;
    }
    if (counted)
        look.clear /= counted;
    std::sort(look.seeThrough.begin(), look.seeThrough.end());
    look.seeThrough.erase(std::unique(look.seeThrough.begin(), look.seeThrough.end()),
                          look.seeThrough.end());
    return look;
}

// The corner of the step before is kept while every new piece shows well from it, with no more
// seen through than a little.
constexpr double KeptShownShare = 0.5, KeptClearShare = 0.35;

bool worthKeeping(const CornerLook& kept, const CornerLook& best) {
    return kept.least >= std::min(KeptShownShare, best.least) &&
           kept.clear + KeptClearShare >= best.clear;
}

std::optional<Box> closeUpOf(const Sight& sight, const std::vector<std::optional<Box>>& boxes,
                             int from, int to, const Box& frame) {
    const double whole = sight.outlineOf(frame).area();
    Outline covered;
    std::optional<Box> around;
    for (int i = from; i < to; ++i)
        if (const auto& box = boxes[std::size_t(i)]) {
            covered.take(sight.outline(i));
            if (!around)
                around = *box;
            for (std::size_t a = 0; a < 3; ++a) {
                around->min[a] = std::min(around->min[a], box->min[a]);
                around->max[a] = std::max(around->max[a], box->max[a]);
            }
        }
    if (whole > 0 && covered.area() < CloseUpShare * whole)
        return around;
    return std::nullopt;
}

} // namespace

std::vector<StepView> stepViews(const std::vector<std::optional<Box>>& boxes,
                                const std::vector<int>& stepEnds, const Box& frame) {
    std::vector<Sight> sights;
    for (int c = 0; c < CornerCount; ++c)
        sights.emplace_back(boxes, frame, c);
    std::vector<StepView> views;
    int from = 0, kept = 0; // the home corner is kept from the start while it serves
    for (int to : stepEnds) {
        std::array<CornerLook, CornerCount> looks;
        int best = 0;
        for (int c = 0; c < CornerCount; ++c) {
            looks[std::size_t(c)] = lookAt(sights[std::size_t(c)], boxes, from, to);
            if (looks[std::size_t(c)].clear > looks[std::size_t(best)].clear + 1e-9)
                best = c;
        }
        if (!worthKeeping(looks[std::size_t(kept)], looks[std::size_t(best)]))
            kept = best;
        StepView view;
        view.corner = kept;
        view.seeThrough = std::move(looks[std::size_t(kept)].seeThrough);
        view.closeUp = closeUpOf(sights[std::size_t(kept)], boxes, from, to, frame);
        views.push_back(std::move(view));
        from = to;
    }
    return views;
}

double framedSpan(const Box& frame) {
    return 2 * distanceFor(frame) * std::tan(FieldOfView / 2) / 100;
}

std::vector<double> bestShownShares(const std::vector<Box>& boxes, const Box& frame) {
    const std::vector<std::optional<Box>> all(boxes.begin(), boxes.end());
    std::vector<double> best(boxes.size(), 0.0);
    for (int c = 0; c < CornerCount; ++c) {
        const Sight sight(all, frame, c);
        for (std::size_t n = 0; n < boxes.size(); ++n)
            best[n] = std::max(best[n], sight.look(int(n), 0, int(boxes.size())).shownShare());
    }
    return best;
}

} // namespace modulino
