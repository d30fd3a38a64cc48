#pragma once

#include "commands/StandingCheck.h"
#include "commands/StepPlanner.h"
#include "statics/Standing.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace modulino {

class PieceTable;
struct StepMark;
struct TextTables;

// Whether each stage of a building stands (the scene with some of its pieces built). The blocks
// and their contacts are found once for the whole scene; a stage costs only the structures it has
// not met before.
class StageStanding {
public:
    StageStanding(const PieceTable& table, int axisOrder, bool backCorner, const TextTables& texts,
                  double friction = DefaultFriction);

    // The pieces that would move with only these rows built, by ascending row.
    std::vector<PieceMovement> movements(const std::vector<int>& builtRows) const;
    // Their rows.
    std::vector<int> moving(const std::vector<int>& builtRows) const;
    // The check the step planner asks of each step it may take next.
    StageCheck check() const;

private:
    struct Judged;
    std::shared_ptr<Judged> judged;
};

// A piece that moves in some stage: from the step where it first needs holding; until the step
// after which it stands, or 0 when it stands not even in the finished scene.
struct HeldPiece {
    int row = 0;
    int fromStep = 0, untilStep = 0; // steps count from 1
    bool operator==(const HeldPiece&) const = default;
};
// The pieces that would move after each step.
using StageMovements = std::vector<std::vector<PieceMovement>>;
StageMovements stageMovements(const StageStanding& standing, const std::vector<Step>& steps);
std::vector<HeldPiece> heldPieces(const StageMovements& stages);
std::vector<HeldPiece> heldPieces(const StageStanding& standing, const std::vector<Step>& steps);

// The pieces to hold in each step's picture, numbered from 1 as the step's scene holds them
// (fillStepScene), each with the way it would go: those that would move after that step.
std::vector<link::Falling> pictureHolds(const StageMovements& stages,
                                        const std::vector<Step>& steps);

// Each step's marks for what must be held: "Přidržte dílek 7 až do kroku 9", or to be glued.
void addHoldMarks(std::vector<std::vector<StepMark>>& marks, const std::vector<HeldPiece>& held,
                  const TextTables& texts);
// The line for the warnings page: the pieces that stand not even in the finished scene (the
// parts to glue); nothing when there are none.
QStringList glueWarnings(const std::vector<HeldPiece>& held, const TextTables& texts);

} // namespace modulino
