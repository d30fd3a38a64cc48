#pragma once

#include "vrml/PieceBox.h"

#include <optional>
#include <vector>

namespace modulino {

// The four corners a step's picture may be taken from, each looking down at the scene from above
// at a quarter-turn from the last: the home view's front right first, then back right, back left
// and front left. Each corner's turn about the vertical, in degrees, as the view frames a box.
constexpr int CornerCount = 4;
constexpr double cornerAzimuth(int corner) {
    return 35.0 + 90.0 * corner;
}
constexpr double CornerElevation = 30.0;

// The quarter-turns of the model that bring the view from one corner to another: 1 turns its right
// side to the front, 2 its back, 3 its left side.
constexpr int quarterTurns(int from, int to) {
    return ((to - from) % CornerCount + CornerCount) % CornerCount;
}

// How a step's picture is taken.
struct StepView {
    int corner = 0; // the step before's corner while it shows the new pieces, else the best one
    std::vector<int> seeThrough; // earlier pieces truly between the camera and the new ones
    std::optional<Box> closeUp;  // the new pieces' box when they cover little of the picture
    bool operator==(const StepView&) const = default;
};

// The new pieces cover less than this share of the picture: a close-up goes beside it.
constexpr double CloseUpShare = 0.03;

// The view of each step. `boxes` are the pieces in the order of the steps (nothing for a piece
// whose place cannot be read), numbered from 0 as the pictures' scenes hold them; `stepEnds` the
// number of pieces built after each step; `frame` the box every picture frames.
std::vector<StepView> stepViews(const std::vector<std::optional<Box>>& boxes,
                                const std::vector<int>& stepEnds, const Box& frame);

// The scene units across the shorter side of a picture framing `frame` from a corner, in the
// plane through the frame's middle.
double framedSpan(const Box& frame);

// For each of `boxes`, the largest share of its outside that shows from any corner, framing
// `frame`, with all the others standing: next to none for a piece the others wall in.
std::vector<double> bestShownShares(const std::vector<Box>& boxes, const Box& frame);

} // namespace modulino
