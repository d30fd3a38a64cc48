#pragma once

#include "commands/ViewLink.h"
#include "vrml/FaceDrag.h"
#include "vrml/PieceBox.h"

#include <QJsonObject>
#include <QPointF>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace modulino::pointing {

// What a press in the view lands on and how far a drag went, reckoned by the viewer's own process
// from the pieces' boxes as the editor wrote them and the user's own press and release: the page,
// where a scene's scripts run, only names the camera it drew with and what it made of the press,
// and is believed when the host finds the same. The view's page (page/rays.js,
// page/handleGeometry.js) reckons by the same rules.

using Vec = std::array<double, 3>;

// The view's camera: scene points to the viewpoint's space (a row vector times `view`, as X3D's
// Matrix4 holds it; the camera looks along -z), its field of view across the smaller side, and
// the view's size in CSS pixels.
struct Camera {
    std::array<double, 16> view{};
    double fieldOfView = 0;
    double width = 0, height = 0;
};
// A camera as the page writes it: { view: [16 numbers], fieldOfView, width, height }; nothing for
// anything else (a number missing or not finite, a field of view outside 0..π, a size beyond
// any screen).
std::optional<Camera> cameraOf(const QJsonValue& value);

struct ScreenPoint {
    double x = 0, y = 0, depth = 0, scale = 0;
};
// Pixels a scene unit takes on the screen at `depth` units in front of the camera.
std::optional<double> pixelsPerUnit(const Camera& camera, double depth);
// The screen point of a scene point (scene units), with its depth; nothing behind the camera.
std::optional<ScreenPoint> project(const Camera& camera, const Vec& point);

struct Ray {
    Vec from, along; // scene units
};
// The ray from the camera through a point of the view.
std::optional<Ray> rayThrough(const Camera& camera, QPointF at);

// Boxes are in hundredths along the scene's axes; a piece without a box (a line whose numbers no
// box can hold) is none.
using Boxes = std::vector<std::optional<Box>>;
// The first box the ray enters ahead of the camera, among those not skipped, and where it enters
// it (in hundredths); nothing when it enters none.
struct Hit {
    int index = -1;
    std::array<int, 3> point{};
};
std::optional<Hit> firstHit(const Ray& ray, const Boxes& boxes,
                            const std::function<bool(int)>& skip = {});
// Where a ray that points down meets the floor (y = 0), in hundredths.
std::optional<std::array<int, 3>> floorHit(const Ray& ray);
// The face of a box a point on its surface lies on: the top, or a side; the bottom counts as its
// nearest side.
BoxFace faceAt(const Box& box, const std::array<int, 3>& point);

// A selected piece's handles as the view draws them: a size square on each face it grows from and
// a move arrow along each axis, of one size on the screen; none along an axis that points at the
// viewer.
struct Handle {
    bool size = false; // a size square, else a move arrow
    int piece = 0;
    BoxFace face;     // the square's face; an arrow's axis is face.axis
    QPointF at;       // the square's middle
    QPointF from, to; // the arrow's line
    QPointF perUnit;  // the screen's pixels for a unit along the axis
};
constexpr double ArrowLength = 70;
constexpr double ArrowGap = 14;
constexpr double HandleRadius = 8;
constexpr double ArrowReach = 7;
std::vector<Handle> handlesOf(const Camera& camera, const Box& box, int piece);
// The handle under a point: the nearest square within HandleRadius, else the nearest arrow
// within ArrowReach.
std::optional<Handle> handleAt(const std::vector<Handle>& handles, QPointF at);
// How far the pointer went along the handle's axis, in scene units, for a move of `by` pixels.
double unitsAlong(const Handle& handle, QPointF by);

// What the page says the user's press did: a click on a piece or where none is, a drag of a move
// arrow or a size square, a selected piece slid over the surfaces, or a new piece drawn.
struct Claim {
    enum class Kind { Pick, Sky, Move, Resize, Slide, Draw } kind = Kind::Sky;
    int piece = 0;
    bool ctrl = false, shift = false;
    std::array<double, 3> move{}; // Move, Slide: scene units along the scene's axes
    BoxFace face;                 // Move: face.axis the arrow's; Resize: the face
    int by = 0;                   // Resize: hundredths
    Box drawn;                    // Draw: the new piece's box
    bool cube = false;            // Draw: its footprint square
    bool exact = false;
    QPointF at; // where the page saw the press
    Camera camera;
};
// The claim of a page's answer ("picked", "sky", "dragged", "resized", "slid", "drawn"); nothing
// for any other answer or one that lacks what its kind needs.
std::optional<Claim> claimOf(const QJsonObject& answer);

// What the host knows of the view: the shown pieces' boxes, the pieces the editor hides and the
// editor's selection.
struct PointedScene {
    Boxes boxes;
    QList<int> hidden;
    link::Selection selection;
};
// The piece (from 1) whose box a press at `at` lands on first, 0 for none.
int pieceUnder(const Camera& camera, const PointedScene& scene, QPointF at);
// The handle a press at `at` takes, among the handles the view draws: those of the selected
// pieces, or of the current one alone when more than 20 are selected.
std::optional<Handle> handleUnder(const Camera& camera, const PointedScene& scene, QPointF at);

// The message a claim becomes when the host finds the same from its own reckoning: the piece or
// sky under the press, the handle under it and a move or size within snapping of the pointer's
// travel from `pressed` to `released` (the window's own), a slide to rest on the surface under the
// release, a drawn piece on the surface under the press, its footprint from the press to the
// release within snapping (a cube's sides the larger of the two); nothing when it finds otherwise.
std::optional<link::Message> believed(const Claim& claim, const PointedScene& scene,
                                      QPointF pressed, QPointF released);

} // namespace modulino::pointing
