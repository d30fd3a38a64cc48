#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace modulino {

class PieceTable;

// How the pieces are dealt into steps: by stages, bottom-up (each piece after what it rests on),
// each stage in steps of at most perStep pieces grouped by place; or in table order, perStep a
// step.
struct StepRule {
    bool layers = true;
    int perStep = 8;
};
// "layers" or a count of pieces a step, as a command line gives it; nothing for another text.
std::optional<StepRule> stepRuleOf(const QString& steps, const QString& perStep);

// A step: the table rows of the pieces it places, in table order.
using Step = std::vector<int>;

// Whether the scene stands with the pieces of these table rows built. The planner asks it of each
// step it may take next, and takes the first that keeps the model standing (the first of all when
// none does).
using StageCheck = std::function<bool(const std::vector<int>& built)>;

// The steps that build the table's scene. By stages: a piece on the floor in the first stage, a
// piece after every piece it rests on, a piece that rests on nothing in the stage of what starts
// below it. Within a stage a piece that the others would wall in comes first, in a step of its
// own; then alike pieces together, the others by place (what touches or nearly touches goes
// together; a piece or two alone join the nearest step), from the back of the home view to its
// front. A piece whose place cannot be read comes last.
std::vector<Step> planSteps(const PieceTable& table, int axisOrder, bool backCorner, StepRule rule,
                            const StageCheck& stands = {});

} // namespace modulino
