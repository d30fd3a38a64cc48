#include "vrml/StepViews.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace modulino {

namespace {

using Vector = std::array<double, 3>;

// Looking from one corner: the picture's right and up, and the direction towards the camera.
struct Look {
    Vector right, up, toward;
};

Look lookFrom(int corner) {
    const double a = cornerAzimuth(corner) * std::numbers::pi / 180;
    const double e = CornerElevation * std::numbers::pi / 180;
    return {{std::cos(a), 0, -std::sin(a)},
            {-std::sin(a) * std::sin(e), std::cos(e), -std::cos(a) * std::sin(e)},
            {std::sin(a) * std::cos(e), std::sin(e), std::cos(a) * std::cos(e)}};
}

double dot(const Vector& v, double x, double y, double z) {
    return v[0] * x + v[1] * y + v[2] * z;
}

// A box as the picture shows it, seen straight along the look (near enough for choosing), in
// hundredths: the rectangle around its outline.
struct Outline {
    double left = 0, right = 0, bottom = 0, top = 0;
    double area() const { return (right - left) * (top - bottom); }
    bool contains(double x, double y) const {
        return x > left && x < right && y > bottom && y < top;
    }
};

Outline outlineOf(const Box& box, const Look& look) {
    Outline o{1e18, -1e18, 1e18, -1e18};
    for (int corner = 0; corner < 8; ++corner) {
        const double x = (corner & 1 ? box.max : box.min)[0];
        const double y = (corner & 2 ? box.max : box.min)[1];
        const double z = (corner & 4 ? box.max : box.min)[2];
        const double across = dot(look.right, x, y, z), upward = dot(look.up, x, y, z);
        o.left = std::min(o.left, across);
        o.right = std::max(o.right, across);
        o.bottom = std::min(o.bottom, upward);
        o.top = std::max(o.top, upward);
    }
    return o;
}

// Whether `front` stands between `back` and the camera: apart from it along an axis, on the
// camera's side.
bool inFront(const Box& front, const Box& back, const Look& look) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (look.toward[axis] > 0 && front.min[axis] >= back.max[axis])
            return true;
        if (look.toward[axis] < 0 && front.max[axis] <= back.min[axis])
            return true;
    }
    return false;
}

// Points across the inside of an outline, where its box shows whatever its shape.
constexpr int Samples = 4;

struct Seen {
    double share = 0; // the mean share of each new piece that shows
    std::vector<int> hiders;
};

class Corner {
public:
    Corner(const std::vector<std::optional<Box>>& boxes, int corner)
        : boxes(boxes)
        , look(lookFrom(corner)) {
        std::vector<Box> flat;
        for (const auto& box : boxes) {
            const Outline o = box ? outlineOf(*box, look) : Outline{};
            outlines.push_back(o);
            flat.push_back(
                {{int(o.left), int(o.bottom), 0}, {int(o.right) + 1, int(o.top) + 1, 0}});
        }
        grid.emplace(flat, std::array<bool, 3>{true, true, false});
        flatBoxes = std::move(flat);
    }

    double coverOf(int from, int to) const {
        Outline all{1e18, -1e18, 1e18, -1e18};
        for (int i = from; i < to; ++i)
            if (boxes[std::size_t(i)]) {
                const Outline& o = outlines[std::size_t(i)];
                all = {std::min(all.left, o.left), std::max(all.right, o.right),
                       std::min(all.bottom, o.bottom), std::max(all.top, o.top)};
            }
        return all.right < all.left ? 0 : all.area();
    }
    double areaOf(const Box& box) const { return outlineOf(box, look).area(); }

    // How much of the pieces from..to shows with only the earlier ones built, and which of those
    // hide them.
    Seen seen(int from, int to) const {
        Seen result;
        int counted = 0;
        for (int n = from; n < to; ++n) {
            if (!boxes[std::size_t(n)])
                continue;
            const std::vector<int> hiders = hidersOf(n, from);
            result.hiders.insert(result.hiders.end(), hiders.begin(), hiders.end());
            result.share += shownShare(n, hiders);
            ++counted;
        }
        if (counted)
            result.share /= counted;
        std::sort(result.hiders.begin(), result.hiders.end());
        result.hiders.erase(std::unique(result.hiders.begin(), result.hiders.end()),
                            result.hiders.end());
        return result;
    }

private:
    std::vector<int> hidersOf(int n, int firstNew) const {
        std::vector<int> hiders;
        const Box& box = *boxes[std::size_t(n)];
        const Outline& o = outlines[std::size_t(n)];
        grid->forEachCell(flatBoxes[std::size_t(n)], [&](std::size_t cell) {
            for (int e : grid->boxesIn(cell)) {
                if (e >= firstNew || !boxes[std::size_t(e)])
                    continue;
                const Outline& h = outlines[std::size_t(e)];
                if (h.right <= o.left || h.left >= o.right || h.top <= o.bottom ||
                    h.bottom >= o.top || !inFront(*boxes[std::size_t(e)], box, look))
                    continue;
                hiders.push_back(e);
            }
        });
        std::sort(hiders.begin(), hiders.end());
        hiders.erase(std::unique(hiders.begin(), hiders.end()), hiders.end());
        return hiders;
    }

    double shownShare(int n, const std::vector<int>& hiders) const {
        const Outline& o = outlines[std::size_t(n)];
        int shown = 0;
        for (int i = 0; i < Samples; ++i)
            for (int j = 0; j < Samples; ++j) {
                const double x = o.left + (o.right - o.left) * (0.5 + i) / Samples;
                const double y = o.bottom + (o.top - o.bottom) * (0.5 + j) / Samples;
                shown += std::none_of(hiders.begin(), hiders.end(), [&](int h) {
                    return outlines[std::size_t(h)].contains(x, y);
                });
            }
        return double(shown) / (Samples * Samples);
    }

    const std::vector<std::optional<Box>>& boxes;
    Look look;
    std::vector<Outline> outlines;
    std::vector<Box> flatBoxes;
    std::optional<BoxGrid> grid;
};

} // namespace

std::vector<StepView> stepViews(const std::vector<std::optional<Box>>& boxes,
                                const std::vector<int>& stepEnds, const Box& frame) {
    std::vector<Corner> corners;
    for (int c = 0; c < CornerCount; ++c)
        corners.emplace_back(boxes, c);
    std::vector<StepView> views;
    int from = 0;
    for (int to : stepEnds) {
        StepView view;
        Seen best{-1, {}};
        for (int c = 0; c < CornerCount; ++c) {
            Seen seen = corners[std::size_t(c)].seen(from, to);
            if (seen.share > best.share + 1e-9) { // the earlier corner where they see alike
                best = std::move(seen);
                view.corner = c;
            }
        }
        view.seeThrough = std::move(best.hiders);
        const Corner& chosen = corners[std::size_t(view.corner)];
        const double whole = chosen.areaOf(frame);
        if (whole > 0 && chosen.coverOf(from, to) < CloseUpShare * whole) {
            std::optional<Box> around;
            for (int i = from; i < to; ++i)
                if (const auto& box = boxes[std::size_t(i)]) {
                    if (!around)
                        around = *box;
                    for (std::size_t a = 0; a < 3; ++a) {
                        around->min[a] = std::min(around->min[a], box->min[a]);
                        around->max[a] = std::max(around->max[a], box->max[a]);
                    }
                }
            view.closeUp = around;
        }
        views.push_back(std::move(view));
        from = to;
    }
    return views;
}

} // namespace modulino
