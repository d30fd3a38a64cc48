#include "StageStanding.h"

#include "commands/Instructions.h"
#include "scene/PieceTable.h"
#include "statics/Blocks.h"

#include <algorithm>
#include <map>

namespace modulino {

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
    for (std::size_t b = 0; b < blocks.size(); ++b)
        blockOfRow[blocks[b].row] = int(b);
    judged = std::make_shared<Judged>(
        Judged{StandingJudge(std::move(blocks)), std::move(blockOfRow), friction, {}});
}

std::vector<int> StageStanding::moving(const std::vector<int>& builtRows) const {
    std::vector<int> members;
    for (int row : builtRows)
        if (const auto found = judged->blockOfRow.find(row); found != judged->blockOfRow.end())
            members.push_back(found->second);
    std::sort(members.begin(), members.end());
    std::vector<int> rows;
    for (const Movement& m : judged->judge.judge(members, judged->friction, &judged->memo))
        rows.push_back(judged->judge.blocks()[std::size_t(m.block)].row);
    std::sort(rows.begin(), rows.end());
    return rows;
}

StageCheck StageStanding::check() const {
    return [self = *this](const std::vector<int>& built) {
        return self.moving(built).empty();
    };
}

std::vector<HeldPiece> heldPieces(const StageStanding& standing, const std::vector<Step>& steps) {
    std::vector<HeldPiece> held;
    std::map<int, std::size_t> holding; // row → its entry in `held` while it moves
    std::vector<int> built;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const int step = int(k) + 1;
        built.insert(built.end(), steps[k].begin(), steps[k].end());
        const std::vector<int> moving = standing.moving(built);
        for (auto it = holding.begin(); it != holding.end();)
            if (std::binary_search(moving.begin(), moving.end(), it->first))
                ++it;
            else {
                held[it->second].untilStep = step;
                it = holding.erase(it);
            }
        for (int row : moving)
            if (!holding.contains(row)) {
                holding[row] = held.size();
                held.push_back({row, step, 0});
            }
    }
    return held;
}

void addHoldMarks(std::vector<std::vector<StepMark>>& marks, const std::vector<HeldPiece>& held,
                  const TextTables& texts) {
    const StandingTexts& t = texts.standing;
    for (const HeldPiece& h : held) {
        if (h.fromStep < 1 || std::size_t(h.fromStep) > marks.size())
            continue;
        const QString text =
            h.untilStep ? t.HoldUntil.arg(h.row).arg(h.untilStep) : t.GlueOne.arg(h.row);
        marks[std::size_t(h.fromStep - 1)].push_back({StepMark::Kind::Hold, text});
    }
}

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
