/*
 * Judges which pieces would move at each stage of a building and turns the result into held
 * pieces, pictures and warnings for the instructions. StageStanding maps table rows to blocks once
 * and keeps the judge, row map, friction and memo behind a shared pointer, so copies such as the
 * one check() captures share them. stageMovements judges each growing prefix of the steps.
 * heldPieces follows each moving piece from the step where it first moves until the step where it
 * stands, and the remaining functions render those results.
 */
#include "StageStanding.h"

#include "commands/Instructions.h"
#include "scene/PieceTable.h"
#include "statics/Blocks.h"

#include <algorithm>
#include <map>

namespace modulino {

// memo is mutable so the const movements can fill it across calls.
struct StageStanding::Judged {
    StandingJudge judge;
    std::map<int, int> blockOfRow;
    double friction;
    mutable StandingMemo memo;
};

StageStanding::StageStanding(const PieceTable& table, int axisOrder, bool backCorner,
                             const TextTables& texts, double friction) {
    auto blocks = blocksOf(table.pieceRows(), axisOrder, backCorner, texts);
    std::map<int, int> blockOfRow;
    // A row with no block is absent from the map, and movements then skips it.
    for (std::size_t b = 0; b < blocks.size(); ++b)
        blockOfRow[blocks[b].row] = int(b);
    judged = std::make_shared<Judged>(
        Judged{StandingJudge(std::move(blocks)), std::move(blockOfRow), friction, {}});
}

std::vector<PieceMovement> StageStanding::movements(const std::vector<int>& builtRows) const {
    std::vector<int> members;
    for (int row : builtRows)
        if (const auto found = judged->blockOfRow.find(row); found != judged->blockOfRow.end())
            members.push_back(found->second);
    std::sort(members.begin(), members.end());
    // Contact::Floor becomes row 0; any other block gives its table row.
    const auto rowOf = [this](int block) {
        return block == Contact::Floor ? 0 : judged->judge.blocks()[std::size_t(block)].row;
    };
    std::vector<PieceMovement> out;
    for (const Movement& m : judged->judge.judge(members, judged->friction, &judged->memo))
        out.push_back({rowOf(m.block), m.why, rowOf(m.other), m.way});
    // Sorting by row lets heldPieces binary-search each stage by row.
    std::sort(out.begin(), out.end(),
              [](const PieceMovement& a, const PieceMovement& b) { return a.row < b.row; });
    return out;
}

std::vector<int> StageStanding::moving(const std::vector<int>& builtRows) const {
    std::vector<int> rows;
    for (const PieceMovement& m : movements(builtRows))
        rows.push_back(m.row);
    return rows;
}

StageCheck StageStanding::check() const {
    // The lambda holds a copy that shares Judged, so calls through the check reuse the same memo.
    return [self = *this](const std::vector<int>& built) {
        return self.moving(built).empty();
    };
}

StageMovements stageMovements(const StageStanding& standing, const std::vector<Step>& steps) {
    StageMovements stages;
    std::vector<int> built;
    for (const Step& step : steps) {
        // Each stage judges every piece built so far, not only the step's own pieces.
        built.insert(built.end(), step.begin(), step.end());
        stages.push_back(standing.movements(built));
    }
    return stages;
}

std::vector<HeldPiece> heldPieces(const StageMovements& stages) {
    std::vector<HeldPiece> held;
    std::map<int, std::size_t> holding; // row → its entry in `held` while it moves
    // Steps count from 1. A piece that stops moving at step k gets untilStep k, and one still
    // moving after the last stage keeps 0, which means glue. E.g. moving in stages 2 and 3 and
    // standing in 4 gives {row, 2, 4}.
    for (std::size_t k = 0; k < stages.size(); ++k) {
        const int step = int(k) + 1;
        const auto moves = [&stages, k](int row) {
            return std::ranges::binary_search(stages[k], row, {}, &PieceMovement::row);
        };
        // erase returns the next iterator, so the iterator advances only for a kept entry.
        for (auto it = holding.begin(); it != holding.end();)
            if (moves(it->first))
                ++it;
            else {
                held[it->second].untilStep = step;
                it = holding.erase(it);
            }
        for (const PieceMovement& m : stages[k])
            if (!holding.contains(m.row)) {
                holding[m.row] = held.size();
                held.push_back({m.row, step, 0});
            }
    }
    return held;
}

std::vector<HeldPiece> heldPieces(const StageStanding& standing, const std::vector<Step>& steps) {
    return heldPieces(stageMovements(standing, steps));
}

std::vector<link::Falling> pictureHolds(const StageMovements& stages,
                                        const std::vector<Step>& steps) {
    std::map<int, int> shownAs; // row → its number in the steps' scene
    int shown = 0;
    // Rows are numbered 1, 2, … in the order of the steps; e.g. steps {5, 2} and {7} give 5→1,
    // 2→2, 7→3.
    for (const Step& step : steps)
        for (int row : step)
            shownAs[row] = ++shown;
    std::vector<link::Falling> holds;
    for (const std::vector<PieceMovement>& stage : stages) {
        // Every stage gets an entry, even one with no movement, so holds line up with steps.
        link::Falling& hold = holds.emplace_back();
        for (const PieceMovement& m : stage) {
            if (const auto found = shownAs.find(m.row); found != shownAs.end()) {
                hold.pieces << found->second;
                hold.ways << arrowOf(m);
            }
        }
    }
    return holds;
}

void addHoldMarks(std::vector<std::vector<StepMark>>& marks, const std::vector<HeldPiece>& held,
                  const TextTables& texts) {
    const StandingTexts& t = texts.standing;
    for (const HeldPiece& h : held) {
        // A fromStep outside 1..marks.size() has no step to mark and is skipped.
        if (h.fromStep < 1 || std::size_t(h.fromStep) > marks.size())
            continue;
        const QString text =
            h.untilStep ? t.HoldUntil.arg(h.row).arg(h.untilStep) : t.GlueOne.arg(h.row);
        marks[std::size_t(h.fromStep - 1)].push_back({StepMark::Kind::Hold, text});
    }
}

// Only pieces with untilStep 0 are listed, joined into a single warning line.
QStringList glueWarnings(const std::vector<HeldPiece>& held, const TextTables& texts) {
    QStringList rows;
    for (const HeldPiece& h : held)
        if (!h.untilStep)
            rows << QString::number(h.row);
    if (rows.isEmpty())
        return {};
    return {texts.standing.GlueList.arg(rows.join(QStringLiteral(", ")))};
}

} // namespace modulino
