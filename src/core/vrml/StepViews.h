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

// How a step's picture is taken.
struct StepView {
    int corner = 0;              // the corner that sees most of the step's new pieces
    std::vector<int> seeThrough; // earlier pieces that still hide them from there, by number
    std::optional<Box> closeUp;  // the new pieces' box when they cover little of the picture
    bool operator==(const StepView&) const = default;
};

// The new pieces cover less than this share of the picture: a close-up goes beside it.
constexpr double CloseUpShare = 0.06;

// The view of each step. `boxes` are the pieces in the order of the steps (nothing for a piece
// whose place cannot be read), numbered from 0 as the pictures' scenes hold them; `stepEnds` the
// number of pieces built after each step; `frame` the box every picture frames.
std::vector<StepView> stepViews(const std::vector<std::optional<Box>>& boxes,
                                const std::vector<int>& stepEnds, const Box& frame);

} // namespace modulino
