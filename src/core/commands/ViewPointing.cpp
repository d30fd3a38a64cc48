/*
 * Checks what the view says the user's pointer did against the editor's own geometry before it
 * becomes a link message. claimOf reads a claim from a JSON answer: its kind, the press point, the
 * camera the view drew with, and the fields that kind needs; anything malformed or out of range is
 * rejected. believed then rebuilds what that camera saw, using rayThrough and firstHit for what
 * lay under a screen point and handlesOf and handleAt for the selected pieces' handles. Each
 * kind's check compares the claimed result with the pointer's travel from press to release, within
 * a slack for snapping and pixels. Only a claim that fits yields a Pick, Sky, Drag, Resize or Add
 * message.
 */
#include "commands/ViewPointing.h"

#include "base/Hundredths.h"

#include <QJsonArray>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace modulino::pointing {

namespace {

constexpr double EndOn = 0.15; // an axis shorter on the screen than this share of a unit's pixels
constexpr double LargestView = 100'000; // pixels
constexpr int ManyPieces = 20; // beyond this many selected, only the current piece has handles
// How far a snap or the 0.1 grid takes a drag from where the pointer went, in hundredths, and the
// pixels the page's pointer may differ from the window's.
constexpr int SnapSlack = 26;
constexpr double PointerSlack = 5;
// Bounds of one side of a resized or drawn piece, in hundredths: 10 to 1000 is 0.1 to 10 units.
constexpr int LeastSize = 10, MostSize = 1000;

// Rounds as JavaScript's Math.round does, so that both ends make the same hundredths.
int jsRound(double value) {
    // Halves round up on both signs: 2.5 gives 3 and -2.5 gives -2, where std::round would give
    // -3. A mismatch here would make the two ends disagree by a hundredth.
    return int(std::floor(value + 0.5));
}

std::array<int, 3> hundredths(const Vec& v) {
    // Scene units to whole hundredths: 1.234 becomes 123.4, then 123 after rounding.
    return {jsRound(v[0] * 100), jsRound(v[1] * 100), jsRound(v[2] * 100)};
}

Vec toCamera(const Camera& c, const Vec& p) {
    // The point is taken as a row vector times the 4×4 view matrix, with the translation in
    // elements 12 to 14. The fourth column is never read.
    Vec out{};
    for (std::size_t j = 0; j < 3; ++j)
        out[j] = p[0] * c.view[j] + p[1] * c.view[4 + j] + p[2] * c.view[8 + j] + c.view[12 + j];
    return out;
}

double pixelsAtUnitDepth(const Camera& c) {
    // The focal length in pixels, taken along the window's shorter side. With a field of view of
    // π/2 in an 800 × 600 window, tan(π/4) = 1 and the result is 300 pixels per unit at depth 1.
    return std::min(c.width, c.height) / (2 * std::tan(c.fieldOfView / 2));
}

std::optional<double> finiteNumber(const QJsonValue& value) {
    // Rejects a value that is not a number, or that is infinite or NaN, so no later arithmetic
    // sees one.
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

std::optional<int> pieceNumber(const QJsonValue& value) {
    const auto n = finiteNumber(value);
    // Whole numbers from 1 to 1e9 only: 0, 2.5 and -3 are all refused.
    if (!n || *n != std::floor(*n) || *n < 1 || *n > 1e9)
        return std::nullopt;
    return int(*n);
}

std::optional<QPointF> pointOf(const QJsonValue& value) {
    const QJsonArray a = value.toArray();
    // at() past the end yields an undefined value, which finiteNumber refuses, so a short array
    // fails here and a longer one fails on the size check.
    const auto x = finiteNumber(a.at(0)), y = finiteNumber(a.at(1));
    if (a.size() != 2 || !x || !y || std::abs(*x) > LargestView || std::abs(*y) > LargestView)
        return std::nullopt;
    return QPointF(*x, *y);
}

std::optional<std::array<double, 3>> moveOf(const QJsonValue& value) {
    const QJsonArray a = value.toArray();
    std::array<double, 3> move{};
    for (int i = 0; i < 3; ++i) {
        const auto v = finiteNumber(a.at(i));
        // Each component is in scene units and may be at most twice PositionLimit divided by 100.
        // The size check after the loop refuses arrays with more than three elements.
        if (!v || std::abs(*v) > 2.0 * PositionLimit / 100)
            return std::nullopt;
        move[std::size_t(i)] = *v;
    }
    return a.size() == 3 ? std::optional(move) : std::nullopt;
}

double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double length = QPointF::dotProduct(d, d);
    // t is the projection of p onto the segment, clamped to its ends. A zero-length segment
    // measures from a. With a = (0,0), b = (10,0) and p = (15,3), t clamps from 1.5 to 1 and the
    // distance is hypot(5,3) ≈ 5.83.
    const double t =
        std::clamp(length > 0 ? QPointF::dotProduct(p - a, d) / length : 0.0, 0.0, 1.0);
    const QPointF off = p - a - d * t;
    return std::hypot(off.x(), off.y());
}

Vec faceCentre(const Box& box, BoxFace face) {
    Vec centre{};
    for (int a = 0; a < 3; ++a) {
        const std::size_t i = std::size_t(a);
        // Along the face's axis the centre lies on the face's plane; along the others it is the
        // box's midpoint. Hundredths become units, so the box (0,0,0)–(100,200,100) with face
        // {1,1} gives (0.5, 2, 0.5).
        centre[i] = a == face.axis ? (face.side > 0 ? box.max[i] : box.min[i]) / 100.0
                                   : (box.min[i] + box.max[i]) / 200.0;
    }
    return centre;
}

bool selected(const link::Selection& selection, int piece) {
    // The current piece counts as selected even when the list leaves it out.
    return piece == selection.current || selection.pieces.contains(piece);
}

const Box* boxOf(const PointedScene& scene, int piece) {
    // Piece numbers count from 1 into boxes; a number out of range, or a piece without a box,
    // gives nullptr.
    if (piece < 1 || std::size_t(piece) > scene.boxes.size() ||
        !scene.boxes[std::size_t(piece - 1)])
        return nullptr;
    return &*scene.boxes[std::size_t(piece - 1)];
}

// Hundredths for `pixels` on the screen where a unit takes `perUnit` pixels.
double hundredthsFor(double pixels, double perUnit) {
    // 5 pixels at 50 pixels a unit is 10 hundredths. A scale that is not positive gives 1e9
    // hundredths.
    return perUnit > 0 ? pixels * 100 / perUnit : 1e9;
}

std::optional<link::Message> believedMove(const Claim& claim, const PointedScene& scene,
                                          QPointF pressed, QPointF released) {
    // A move must start on an arrow, not a size handle, of the claimed piece and along the claimed
    // axis, as the editor finds the handles under the press.
    const auto handle = handleUnder(claim.camera, scene, claim.at);
    const int axis = claim.face.axis;
    if (!handle || handle->size || handle->piece != claim.piece || handle->face.axis != axis)
        return std::nullopt;
    // An arrow moves along one axis only, so any other component of the move refuses the claim.
    for (int a = 0; a < 3; ++a)
        if (a != axis && claim.move[std::size_t(a)] != 0)
            return std::nullopt;
    // The pointer's travel projected onto the arrow's screen direction. With perUnit (30,40),
    // which is 50 pixels a unit, and a motion of (60,80), this is 2 units or 200 hundredths. The
    // slack is then 26 + 5·100/50 = 36, so a claimed move of 2.3 passes and 2.4 does not.
    const double travel = unitsAlong(*handle, released - pressed) * 100;
    const double slack = SnapSlack + hundredthsFor(PointerSlack, std::hypot(handle->perUnit.x(),
                                                                            handle->perUnit.y()));
    // Written as a negated ≤ so that a NaN difference also refuses the claim.
    if (!(std::abs(claim.move[std::size_t(axis)] * 100 - travel) <= slack))
        return std::nullopt;
    return link::Drag{claim.piece, claim.move, claim.exact};
}

std::optional<link::Message> believedResize(const Claim& claim, const PointedScene& scene,
                                            QPointF pressed, QPointF released) {
    const auto handle = handleUnder(claim.camera, scene, claim.at);
    const Box* box = boxOf(scene, claim.piece);
    // A resize must start on a size handle of the same piece and the very same face, and the piece
    // must still have a box.
    if (!box || !handle || !handle->size || handle->piece != claim.piece ||
        !(handle->face == claim.face))
        return std::nullopt;
    const double travel = unitsAlong(*handle, released - pressed) * 100;
    const double slack = SnapSlack + hundredthsFor(PointerSlack, std::hypot(handle->perUnit.x(),
                                                                            handle->perUnit.y()));
    const int side = claim.face.side;
    const int extent = box->extent(claim.face.axis);
    // size is what the claimed drag leaves, and wanted is what the bare pointer travel would
    // leave. A drag clamped at a bound is still believed when the pointer went at least that far
    // past it. For example, extent 100, side +1, by -90 gives size 10, and a travel of -300 wants
    // -200, which is within LeastSize + slack.
    const int size = extent + side * claim.by;
    const double wanted = extent + side * travel;
    const bool near = std::abs(claim.by - travel) <= slack;
    const bool heldLeast = size == LeastSize && wanted <= LeastSize + slack;
    const bool heldMost = size == MostSize && wanted >= MostSize - slack;
    if (!near && !heldLeast && !heldMost)
        return std::nullopt;
    return link::Resize{claim.piece, claim.face, claim.by, claim.exact};
}

// A slid piece rests on the surface under the release: on top of a top face or the floor, beside
// a side face with the bottoms level, centred on the point along the axes the surface leaves free
// (within a snap or the grid).
std::optional<link::Message> believedSlide(const Claim& claim, const PointedScene& scene,
                                           QPointF released) {
    // Only a selected piece can be slid, and the press must have landed on that very piece.
    const Box* from = boxOf(scene, claim.piece);
    if (!from || !selected(scene.selection, claim.piece) ||
        pieceUnder(claim.camera, scene, claim.at) != claim.piece)
        return std::nullopt;
    const auto ray = rayThrough(claim.camera, released);
    if (!ray)
        return std::nullopt;
    const QSet<int> hidden(scene.hidden.cbegin(), scene.hidden.cend());
    // The slid piece itself and hidden pieces are skipped, so the release finds what the piece was
    // put on. The floor is tried only when no box is hit.
    const auto hit = firstHit(
        *ray, scene.boxes, [&](int i) { return i == claim.piece - 1 || hidden.contains(i + 1); });
    const auto floor = hit ? std::nullopt : floorHit(*ray);
    if (!hit && !floor)
        return std::nullopt;
    const std::array<int, 3> point = hit ? hit->point : *floor;
    Box box = *from;
    // The piece's box is moved by the claimed move, rounded to hundredths as the view rounds it.
    for (int a = 0; a < 3; ++a)
        box.move(a, jsRound(claim.move[std::size_t(a)] * 100));
    // The axes along which the piece must be centred on the release point: both horizontal ones on
    // a top face or the floor.
    std::vector<int> free{0, 2};
    bool rests = hit ? false : box.min[1] == 0;
    if (hit) {
        const Box& on = *scene.boxes[std::size_t(hit->index)];
        const BoxFace face = faceAt(on, point);
        const std::size_t a = std::size_t(face.axis);
        if (face.axis == 1) {
            // On a top face the piece's bottom must lie exactly on that top. On a side face the
            // bottoms must be level and the piece must touch the face from outside. Only the other
            // horizontal axis then stays free: 2 - 0 = 2 for an x face and 2 - 2 = 0 for a z face.
            rests = box.min[1] == on.max[1];
        } else {
            rests = box.min[1] == on.min[1] &&
                    (face.side > 0 ? box.min[a] == on.max[a] : box.max[a] == on.min[a]);
            free = {2 - face.axis};
        }
    }
    const double depth =
        -toCamera(claim.camera, {point[0] / 100.0, point[1] / 100.0, point[2] / 100.0})[2];
    const double slack =
        SnapSlack + hundredthsFor(PointerSlack, pixelsPerUnit(claim.camera, depth).value_or(0));
    for (int a : free) {
        const std::size_t i = std::size_t(a);
        if (!(std::abs((box.min[i] + box.max[i]) / 2.0 - point[i]) <= slack))
            rests = false;
    }
    if (!rests)
        return std::nullopt;
    return link::Drag{claim.piece, claim.move, claim.exact};
}

// The surface a press lands on: the top or a side of the first box the ray enters, or the floor;
// the point in hundredths and the face, its plane at `at` hundredths along face.axis.
struct Surface {
    // The hit point in hundredths.
    std::array<int, 3> point{};
    // Defaults to the top face, which is also the face the floor is taken as.
    BoxFace face{1, 1};
    // The coordinate of the face's plane along face.axis, in hundredths.
    int at = 0;
};
std::optional<Surface> surfaceUnder(const Camera& camera, const PointedScene& scene, QPointF at) {
    const auto ray = rayThrough(camera, at);
    if (!ray)
        return std::nullopt;
    const QSet<int> hidden(scene.hidden.cbegin(), scene.hidden.cend());
    // Unlike a slide, no piece is skipped here besides the hidden ones: a drawn piece stands on
    // whatever was visible under the press.
    if (const auto hit =
            firstHit(*ray, scene.boxes, [&](int i) { return hidden.contains(i + 1); })) {
        const Box& box = *scene.boxes[std::size_t(hit->index)];
        const BoxFace face = faceAt(box, hit->point);
        const std::size_t a = std::size_t(face.axis);
        return Surface{hit->point, face, face.side > 0 ? box.max[a] : box.min[a]};
    }
    if (const auto floor = floorHit(*ray))
        return Surface{*floor, {1, 1}, 0};
    return std::nullopt;
}

// Where the ray through `at` meets the face's plane ahead of the camera, in hundredths.
std::optional<std::array<int, 3>> onPlane(const Camera& camera, const Surface& surface,
                                          QPointF at) {
    const auto ray = rayThrough(camera, at);
    const std::size_t a = std::size_t(surface.face.axis);
    // A ray parallel to the plane never meets it.
    if (!ray || ray->along[a] == 0)
        return std::nullopt;
    // t is measured in lengths of the unnormalised direction; only its sign and finiteness matter
    // here. A plane behind the camera gives t ≤ 0 and is refused.
    const double t = (surface.at / 100.0 - ray->from[a]) / ray->along[a];
    if (!(t > 0) || !std::isfinite(t))
        return std::nullopt;
    return hundredths({ray->from[0] + t * ray->along[0], ray->from[1] + t * ray->along[1],
                       ray->from[2] + t * ray->along[2]});
}

// A drawn piece stands on the surface under the press (against it, on a side), one corner of its
// footprint where the press was and the opposite one where the release was, each within a snap or
// the grid; a cube's footprint is square, its side the larger of the drag's two; no side is longer
// than the longest a piece has.
std::optional<link::Message> believedDraw(const Claim& claim, const PointedScene& scene,
                                          QPointF released) {
    // The drawing surface is found from the press point, and the release is carried onto that
    // surface's plane.
    const auto surface = surfaceUnder(claim.camera, scene, claim.at);
    const auto to = surface ? onPlane(claim.camera, *surface, released) : std::nullopt;
    if (!to)
        return std::nullopt;
    const Box& box = claim.drawn;
    const BoxFace face = surface->face;
    const std::size_t normal = std::size_t(face.axis);
    // The drawn box must stand on the surface. For a top face or the floor its bottom is at the
    // plane. faceAt never answers the bottom face, so the max branch is taken only on the -x and
    // -z sides, where the box ends at the plane.
    if ((face.side > 0 ? box.min[normal] : box.max[normal]) != surface->at)
        return std::nullopt;
    const std::array<int, 3>& from = surface->point;
    const double depth =
        -toCamera(claim.camera, {from[0] / 100.0, from[1] / 100.0, from[2] / 100.0})[2];
    const double perUnit = pixelsPerUnit(claim.camera, depth).value_or(0);
    const double slack = SnapSlack + hundredthsFor(PointerSlack, perUnit);
    double widest = 0, longestDrag = 0;
    // Checks each of the two axes lying in the surface's plane. The press must be within slack of
    // one end of the box along that axis. Unless drawing a cube, the opposite end must be within
    // slack of the release, or the side must be held at MostSize by a drag at least that long.
    for (std::size_t a = 0; a < 3; ++a) {
        if (a == normal)
            continue;
        const int extent = box.max[a] - box.min[a];
        // For example, a press at x = 0 with box x from 0 to 200 is fromLow; a release at x = 205
        // leaves the far end 5 away, within the slack.
        const bool fromLow = std::abs(box.min[a] - from[a]) <= slack;
        if (extent > MostSize || (!fromLow && !(std::abs(box.max[a] - from[a]) <= slack)))
            return std::nullopt;
        const double drag = std::abs((*to)[a] - from[a]);
        const double farEnd = std::abs((fromLow ? box.max[a] : box.min[a]) - (*to)[a]);
        if (!claim.cube && !(farEnd <= slack) && !(extent == MostSize && drag >= MostSize - slack))
            return std::nullopt;
        widest = std::max<double>(widest, extent);
        // The drag is capped at MostSize, so a cube drawn by an overlong drag still matches its
        // clamped side.
        longestDrag = std::max(longestDrag, std::min<double>(drag, MostSize));
    }
    // A cube's side is the larger of the two drags. Its widest extent must therefore match the
    // longest drag within the slack of both corners.
    if (claim.cube && !(std::abs(widest - longestDrag) <= 2 * slack))
        return std::nullopt;
    std::array<int, 3> size{};
    for (std::size_t a = 0; a < 3; ++a)
        size[a] = box.max[a] - box.min[a];
    return link::Add{box.min, size};
}

// Three whole hundredths within the bounds.
std::optional<std::array<int, 3>> hundredthsOf(const QJsonValue& value, int least, int most) {
    // Missing or non-integral elements, or elements outside [least, most], refuse the whole array,
    // as does a length other than three.
    const QJsonArray a = value.toArray();
    std::array<int, 3> out{};
    for (int i = 0; i < 3; ++i) {
        const auto v = finiteNumber(a.at(i));
        if (!v || *v != std::floor(*v) || *v < least || *v > most)
            return std::nullopt;
        out[std::size_t(i)] = int(*v);
    }
    return a.size() == 3 ? std::optional(out) : std::nullopt;
}

} // namespace

std::optional<Camera> cameraOf(const QJsonValue& value) {
    const QJsonObject o = value.toObject();
    const QJsonArray view = o[QStringLiteral("view")].toArray();
    const auto fieldOfView = finiteNumber(o[QStringLiteral("fieldOfView")]);
    const auto width = finiteNumber(o[QStringLiteral("width")]);
    const auto height = finiteNumber(o[QStringLiteral("height")]);
    // The field of view must lie strictly between 0 and π, so that its tangent at half angle is
    // positive and finite. The width and height must lie between 1 and LargestView pixels.
    if (view.size() != 16 || !fieldOfView || !width || !height || !(*fieldOfView > 0) ||
        !(*fieldOfView < std::numbers::pi) || !(*width >= 1) || !(*height >= 1) ||
        *width > LargestView || *height > LargestView)
        return std::nullopt;
    Camera camera{{}, *fieldOfView, *width, *height};
    for (int i = 0; i < 16; ++i) {
        const auto v = finiteNumber(view[i]);
        if (!v)
            return std::nullopt;
        camera.view[std::size_t(i)] = *v;
    }
    return camera;
}

std::optional<double> pixelsPerUnit(const Camera& camera, double depth) {
    // Scale falls with depth: 300 pixels a unit at depth 1 is 100 at depth 3. A depth of zero or
    // less gives an infinite or negative scale, which is refused.
    const double scale = pixelsAtUnitDepth(camera) / depth;
    if (!std::isfinite(scale) || !(scale > 0))
        return std::nullopt;
    return scale;
}

std::optional<ScreenPoint> project(const Camera& camera, const Vec& point) {
    const Vec p = toCamera(camera, point);
    const auto scale = pixelsPerUnit(camera, -p[2]);
    // Only points in front of the camera (negative camera z) project. Screen y grows downward,
    // hence the minus sign.
    if (!(p[2] < 0) || !scale)
        return std::nullopt;
    return ScreenPoint{camera.width / 2 + p[0] * *scale, camera.height / 2 - p[1] * *scale, -p[2],
                       *scale};
}

std::optional<Ray> rayThrough(const Camera& camera, QPointF at) {
    const auto& m = camera.view;
    // The matrix's rotation part, rows as X3D holds them, inverted through its adjugate.
    const double a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9],
                 k = m[10];
    const double det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
    const double perUnit = pixelsAtUnitDepth(camera);
    // A nearly singular rotation, or a degenerate focal length, gives no ray.
    if (!(std::abs(det) > 1e-12) || !std::isfinite(perUnit) || !(perUnit > 0))
        return std::nullopt;
    const std::array<double, 9> inverse{
        (e * k - f * h) / det, (c * h - b * k) / det, (b * f - c * e) / det,
        (f * g - d * k) / det, (a * k - c * g) / det, (c * d - a * f) / det,
        (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det};
    // Multiplies a row vector by the inverse, in the same convention toCamera uses with the matrix
    // itself.
    const auto times = [&](const Vec& v) {
        Vec out{};
        for (std::size_t j = 0; j < 3; ++j)
            out[j] = v[0] * inverse[j] + v[1] * inverse[3 + j] + v[2] * inverse[6 + j];
        return out;
    };
    // Undoing the translation through the inverse rotation gives the camera's position in the
    // scene.
    const Vec origin = times({-m[12], -m[13], -m[14]});
    // The direction through the pixel at depth 1 in camera space, with its y flipped as project
    // flips it, turned into scene axes. It is left unnormalised.
    const Vec along =
        times({(at.x() - camera.width / 2) / perUnit, -(at.y() - camera.height / 2) / perUnit, -1});
    return Ray{origin, along};
}

std::optional<Hit> firstHit(const Ray& ray, const Boxes& boxes,
                            const std::function<bool(int)>& skip) {
    std::optional<Hit> best;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t n = 0; n < boxes.size(); ++n) {
        // skip receives the 0-based index, which is why callers compare it with piece - 1 or add
        // 1.
        if (!boxes[n] || (skip && skip(int(n))))
            continue;
        double enter = -std::numeric_limits<double>::infinity();
        double exit = std::numeric_limits<double>::infinity();
        for (std::size_t a = 0; a < 3 && enter <= exit; ++a) {
            const double low = boxes[n]->min[a] / 100.0, high = boxes[n]->max[a] / 100.0;
            // A ray parallel to a slab and outside it sets exit to -1, so no entry at t ≥ 0 can
            // pass the final test.
            if (ray.along[a] == 0) {
                if (ray.from[a] < low || ray.from[a] > high)
                    exit = -1;
                continue;
            }
            const double t1 = (low - ray.from[a]) / ray.along[a];
            const double t2 = (high - ray.from[a]) / ray.along[a];
            enter = std::max(enter, std::min(t1, t2));
            exit = std::min(exit, std::max(t1, t2));
        }
        // A box the camera stands in is not seen from outside.
        if (enter <= exit && enter >= 0 && enter < nearest) {
            nearest = enter;
            const Vec p{ray.from[0] + enter * ray.along[0], ray.from[1] + enter * ray.along[1],
                        ray.from[2] + enter * ray.along[2]};
            best = Hit{int(n), hundredths(p)};
        }
    }
    return best;
}

std::optional<std::array<int, 3>> floorHit(const Ray& ray) {
    // Only a ray that starts above the floor (y = 0) and heads down meets it in front of the
    // camera.
    if (!(ray.along[1] < 0 && ray.from[1] > 0))
        return std::nullopt;
    const double t = -ray.from[1] / ray.along[1];
    return hundredths({ray.from[0] + t * ray.along[0], 0, ray.from[2] + t * ray.along[2]});
}

BoxFace faceAt(const Box& box, const std::array<int, 3>& point) {
    // Picks the face whose plane lies nearest the point, from the top and the four sides; the
    // bottom is never answered. Ties go to the earlier face: top, then -x, +x, -z, +z. For a box
    // (0,0,0)–(100,100,100) and the point (100,50,30), the top is 50 away and +x is 0 away, so the
    // answer is {0,1}.
    BoxFace face{1, 1};
    int distance = std::abs(point[1] - box.max[1]);
    for (const int axis : {0, 2})
        for (const int side : {-1, 1}) {
            const std::size_t a = std::size_t(axis);
            const int d = std::abs(point[a] - (side > 0 ? box.max[a] : box.min[a]));
            if (d < distance) {
                face = {axis, side};
                distance = d;
            }
        }
    return face;
}

std::vector<Handle> handlesOf(const Camera& camera, const Box& box, int piece) {
    // Five faces, no bottom.
    static constexpr BoxFace Faces[] = {{0, 1}, {0, -1}, {1, 1}, {2, 1}, {2, -1}};
    std::vector<Handle> handles;
    for (const BoxFace& face : Faces) {
        const Vec point = faceCentre(box, face);
        Vec step = point;
        // A point 0.01 units out along the face's axis. The screen offset to it, times 100, gives
        // the pixels a unit along that axis spans.
        step[std::size_t(face.axis)] += 0.01;
        const auto at = project(camera, point), to = project(camera, step);
        if (!at || !to)
            continue;
        const QPointF perUnit((to->x - at->x) * 100, (to->y - at->y) * 100);
        const double length = std::hypot(perUnit.x(), perUnit.y());
        // A face whose axis points almost straight at the viewer spans too few pixels to drag
        // along, and gets no handle.
        if (length < EndOn * at->scale)
            continue;
        const QPointF middle(at->x, at->y);
        // Every face kept gets a size handle at its centre. Only the +x, +y and +z faces also get
        // an arrow, from ArrowGap to ArrowGap + ArrowLength pixels out along the axis's screen
        // direction.
        handles.push_back({true, piece, face, middle, {}, {}, perUnit});
        if (face.side < 0)
            continue;
        const QPointF unit = perUnit / length;
        handles.push_back({false, piece, face, middle, middle + unit * ArrowGap,
                           middle + unit * (ArrowGap + ArrowLength), perUnit});
    }
    return handles;
}

std::optional<Handle> handleAt(const std::vector<Handle>& handles, QPointF at) {
    std::optional<Handle> best;
    double nearest = std::numeric_limits<double>::infinity();
    // Size handles are searched first. Arrows are tried only when no size handle lies within
    // HandleRadius, so a size handle wins even where an arrow is nearer.
    for (const bool size : {true, false}) {
        for (const Handle& handle : handles) {
            if (handle.size != size)
                continue;
            const QPointF off = at - handle.at;
            const double d =
                size ? std::hypot(off.x(), off.y()) : distanceToSegment(at, handle.from, handle.to);
            if (d <= (size ? HandleRadius : ArrowReach) && d < nearest) {
                best = handle;
                nearest = d;
            }
        }
        if (best)
            break;
    }
    return best;
}

double unitsAlong(const Handle& handle, QPointF by) {
    const QPointF& u = handle.perUnit;
    // Projects the pixel motion onto the axis's screen direction and divides by pixels per unit
    // squared, giving units. handlesOf keeps only handles with a non-zero perUnit, so this never
    // divides by zero.
    return QPointF::dotProduct(by, u) / QPointF::dotProduct(u, u);
}

std::optional<Claim> claimOf(const QJsonObject& answer) {
    using enum Claim::Kind;
    static const std::pair<const char*, Claim::Kind> Kinds[] = {
        {"picked", Pick},    {"sky", Sky},    {"dragged", Move},
        {"resized", Resize}, {"slid", Slide}, {"drawn", Draw}};
    const QString kind = answer[QStringLiteral("kind")].toString();
    const auto* named =
        std::ranges::find_if(Kinds, [&](const auto& k) { return kind == QLatin1String(k.first); });
    const auto at = pointOf(answer[QStringLiteral("at")]);
    const auto camera = cameraOf(answer[QStringLiteral("camera")]);
    // Every kind needs a known name, the press point and a valid camera. exact is false when
    // absent.
    if (named == std::end(Kinds) || !at || !camera)
        return std::nullopt;
    Claim claim;
    claim.kind = named->second;
    claim.at = *at;
    claim.camera = *camera;
    claim.exact = answer[QStringLiteral("exact")].toBool();
    if (claim.kind == Sky)
        return claim;
    if (claim.kind == Draw) {
        // The drawn box comes as its lowest corner and its extents. Each extent is from 1 to
        // MostSize hundredths.
        const auto min =
            hundredthsOf(answer[QStringLiteral("min")], -10 * PositionLimit, 10 * PositionLimit);
        const auto size = hundredthsOf(answer[QStringLiteral("size")], 1, MostSize);
        if (!min || !size)
            return std::nullopt;
        claim.drawn.min = *min;
        for (std::size_t a = 0; a < 3; ++a)
            claim.drawn.max[a] = (*min)[a] + (*size)[a];
        claim.cube = answer[QStringLiteral("cube")].toBool();
        return claim;
    }
    const auto piece = pieceNumber(answer[QStringLiteral("piece")]);
    if (!piece)
        return std::nullopt;
    claim.piece = *piece;
    switch (claim.kind) {
    case Pick:
        claim.ctrl = answer[QStringLiteral("ctrl")].toBool();
        // Shift counts only without Ctrl, matching link::Pick.
        claim.shift = answer[QStringLiteral("shift")].toBool() && !claim.ctrl;
        return claim;
    case Move:
    case Slide: {
        const auto move = moveOf(answer[QStringLiteral("move")]);
        const double axis = finiteNumber(answer[QStringLiteral("axis")]).value_or(-1);
        if (!move || (claim.kind == Move && !(axis == 0 || axis == 1 || axis == 2)))
            return std::nullopt;
        claim.move = *move;
        // Move needs an axis of 0, 1 or 2, which becomes the face its arrow lies on. A slide has
        // no axis, so its face is set to {0,1}.
        claim.face = {claim.kind == Move ? int(axis) : 0, 1};
        return claim;
    }
    case Resize: {
        const auto face = boxFaceNamed(answer[QStringLiteral("face")].toString());
        const auto by = finiteNumber(answer[QStringLiteral("by")]);
        // by is in whole hundredths, at most twice PositionLimit either way.
        if (!face || !by || *by != std::floor(*by) || std::abs(*by) > 2 * PositionLimit)
            return std::nullopt;
        claim.face = *face;
        claim.by = int(*by);
        return claim;
    }
    // Sky and Draw have returned above; these cases only complete the switch.
    case Sky:
    case Draw:
        break;
    }
    return std::nullopt;
}

int pieceUnder(const Camera& camera, const PointedScene& scene, QPointF at) {
    const auto ray = rayThrough(camera, at);
    if (!ray)
        return 0;
    const QSet<int> hidden(scene.hidden.cbegin(), scene.hidden.cend());
    const auto hit = firstHit(*ray, scene.boxes, [&](int i) { return hidden.contains(i + 1); });
    // 0 when nothing visible lies under the point, else the 1-based piece number.
    return hit ? hit->index + 1 : 0;
}

std::optional<Handle> handleUnder(const Camera& camera, const PointedScene& scene, QPointF at) {
    const link::Selection& selection = scene.selection;
    // The current piece comes first, so its handles win ties in handleAt. With more than
    // ManyPieces selected, only the current piece has handles. A current of 0 has no box and adds
    // none.
    QList<int> pieces{selection.current};
    if (selection.pieces.size() <= ManyPieces)
        pieces += selection.pieces;
    std::vector<Handle> handles;
    QSet<int> seen;
    for (int piece : std::as_const(pieces)) {
        const Box* box = boxOf(scene, piece);
        // A piece that is both current and in the list gets its handles only once.
        if (!box || scene.hidden.contains(piece) || seen.contains(piece))
            continue;
        seen.insert(piece);
        const std::vector<Handle> its = handlesOf(camera, *box, piece);
        handles.insert(handles.end(), its.begin(), its.end());
    }
    return handleAt(handles, at);
}

std::optional<link::Message> believed(const Claim& claim, const PointedScene& scene,
                                      QPointF pressed, QPointF released) {
    using enum Claim::Kind;
    switch (claim.kind) {
    case Pick:
        // A pick is believed only when the editor's own hit test finds the same piece under the
        // press.
        if (claim.piece != pieceUnder(claim.camera, scene, claim.at))
            return std::nullopt;
        return link::Pick{claim.piece, claim.ctrl, claim.shift};
    case Sky:
        // Sky is believed only when no visible piece lies under the press.
        if (pieceUnder(claim.camera, scene, claim.at) != 0)
            return std::nullopt;
        return link::Sky{};
    case Move:
        return believedMove(claim, scene, pressed, released);
    case Resize:
        return believedResize(claim, scene, pressed, released);
    case Slide:
        return believedSlide(claim, scene, released);
    case Draw:
        return believedDraw(claim, scene, released);
    }
    return std::nullopt;
}

} // namespace modulino::pointing
