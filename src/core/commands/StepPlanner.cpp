#include "commands/StepPlanner.h"

#include "scene/PieceTable.h"
#include "vrml/SceneRelations.h"
#include "vrml/StepViews.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <climits>
#include <numeric>
#include <tuple>

namespace modulino {

namespace {

constexpr int MostPerStep = 100000;
// Pieces this close along every axis (hundredths) are at one place: touching, or a gap a finger
// fits in.
constexpr int Near = 100;
// Places this close are one area, whose pieces a step may gather.
constexpr int Around = 400;
// A piece that shows less than this share of itself from every corner, its stage built around it,
// is walled in.
constexpr double WalledIn = 0.25;

std::optional<int> countOf(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 1 && n <= MostPerStep ? std::optional(n) : std::nullopt;
}

void dealInto(std::vector<Step>& steps, const std::vector<int>& rows, int perStep) {
    for (std::size_t first = 0; first < rows.size(); first += std::size_t(perStep)) {
        const std::size_t end = std::min(rows.size(), first + std::size_t(perStep));
        steps.emplace_back(rows.begin() + std::ptrdiff_t(first),
                           rows.begin() + std::ptrdiff_t(end));
    }
}

// A piece with a readable place.
struct Piece {
    int row = 0;
    Box box;
    QString alike; // the same for pieces that are the same block: shape, sizes in any order, colour
    bool rests = true; // on the floor or on another piece
};

int gapBetween(const Box& a, const Box& b) {
    int gap = INT_MIN;
    for (std::size_t i = 0; i < 3; ++i)
        gap = std::max({gap, a.min[i] - b.max[i], b.min[i] - a.max[i]});
    return gap;
}

Box aroundAll(const std::vector<Piece>& pieces) {
    Box around = pieces.front().box;
    for (const Piece& p : pieces)
        for (std::size_t i = 0; i < 3; ++i) {
            around.min[i] = std::min(around.min[i], p.box.min[i]);
            around.max[i] = std::max(around.max[i], p.box.max[i]);
        }
    return around;
}

// The stage of each piece: one after every piece it rests on; a piece on the floor, or below it,
// in the first; a piece that rests on nothing (in the air, or only in other pieces) in the latest
// stage of the pieces that start no higher than it.
std::vector<int> stagesOf(std::vector<Piece>& pieces) {
    std::vector<RelatedPiece> related;
    QHash<int, int> indexOf;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        related.push_back({pieces[i].row, pieces[i].box, {}});
        indexOf.insert(pieces[i].row, int(i));
    }
    const std::vector<PieceRelations> relations = sceneRelations(related);
    std::vector<int> order(pieces.size());
    std::iota(order.begin(), order.end(), 0);
    const auto key = [&](int i) {
        const Box& b = pieces[std::size_t(i)].box;
        return std::tuple(b.min[SceneY], b.max[SceneY], i);
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
    std::vector<int> stages(pieces.size(), 0);
    int latest = 0; // of the pieces staged so far, which start no higher
    for (int i : order) {
        const PieceRelations& r = relations[std::size_t(i)];
        int after = -1;
        for (int row : r.standsOn)
            after = std::max(after, stages[std::size_t(indexOf.value(row))]);
        const int stage = after >= 0 ? after + 1 : r.onFloor || r.belowFloor ? 0 : latest;
        stages[std::size_t(i)] = stage;
        pieces[std::size_t(i)].rests = after >= 0 || r.onFloor;
        latest = std::max(latest, stage);
    }
    return stages;
}

// Pieces (indices into `pieces`) put into steps of a stage.
using Group = std::vector<int>;

class StagePlanner {
public:
    StagePlanner(const std::vector<Piece>& pieces, int perStep)
        : pieces(pieces)
        , perStep(perStep)
        , frame(aroundAll(pieces)) {}

    // The stage's steps: the pieces the others would wall in first, then those that rest on
    // something, then those in the air or only in other pieces; each lot from the back of the
    // home view to its front.
    std::vector<Group> plan(const std::vector<int>& stage) const {
        std::vector<Box> boxes;
        for (int i : stage)
            boxes.push_back(pieces[std::size_t(i)].box);
        const std::vector<double> shown = bestShownShares(boxes, frame);
        std::array<Group, 3> lots; // walled in, resting, loose
        for (std::size_t k = 0; k < stage.size(); ++k)
            lots[shown[k] < WalledIn                   ? 0
                 : pieces[std::size_t(stage[k])].rests ? 1
                                                       : 2]
                .push_back(stage[k]);
        std::vector<Group> groups;
        for (const Group& lot : lots)
            for (Group& g : backToFront(groupsOf(lot)))
                groups.push_back(std::move(g));
        return groups;
    }

private:
    const Box& box(int i) const { return pieces[std::size_t(i)].box; }

    int gapBetween(const Group& a, const Group& b) const {
        int gap = INT_MAX;
        for (int i : a)
            for (int j : b)
                gap = std::min(gap, modulino::gapBetween(box(i), box(j)));
        return gap;
    }

    // Alike pieces together when a step takes them all; the others by place.
    std::vector<Group> groupsOf(const std::vector<int>& chosen) const {
        QHash<QString, int> bucketOf;
        std::vector<Group> buckets;
        for (int i : chosen) {
            const auto found = bucketOf.constFind(pieces[std::size_t(i)].alike);
            if (found != bucketOf.cend()) {
                buckets[std::size_t(*found)].push_back(i);
                continue;
            }
            bucketOf.insert(pieces[std::size_t(i)].alike, int(buckets.size()));
            buckets.push_back({i});
        }
        std::vector<Group> units;
        Group loose;
        for (Group& bucket : buckets)
            if (int(bucket.size()) <= perStep)
                units.push_back(std::move(bucket));
            else
                loose.insert(loose.end(), bucket.begin(), bucket.end());
        for (const Group& place : placesOf(loose))
            for (Group& chunk : chunksOf(place))
                units.push_back(std::move(chunk));
        return merged(std::move(units));
    }

    // The pieces parted into places: pieces near each other, and pieces near those, are at one.
    std::vector<Group> placesOf(const Group& chosen) const {
        std::vector<Box> grown;
        for (int i : chosen) {
            Box b = box(i);
            for (std::size_t a = 0; a < 3; ++a) {
                b.min[a] -= Near / 2 + OverlapTolerance;
                b.max[a] += Near / 2 + OverlapTolerance;
            }
            grown.push_back(b);
        }
        std::vector<int> root(chosen.size());
        std::iota(root.begin(), root.end(), 0);
        const auto find = [&](int k) {
            while (root[std::size_t(k)] != k)
                k = root[std::size_t(k)] = root[std::size_t(root[std::size_t(k)])];
            return k;
        };
        const BoxGrid grid(grown, {true, true, true});
        for (std::size_t k = 0; k < grown.size(); ++k)
            grid.forEachCell(grown[k], [&](std::size_t cell) {
                for (int other : grid.boxesIn(cell))
                    if (std::size_t(other) > k && overlap(grown[k], grown[std::size_t(other)]))
                        root[std::size_t(find(other))] = find(int(k));
            });
        QHash<int, int> placeOf;
        std::vector<Group> places;
        for (std::size_t k = 0; k < chosen.size(); ++k) {
            const int r = find(int(k));
            if (!placeOf.contains(r)) {
                placeOf.insert(r, int(places.size()));
                places.emplace_back();
            }
            places[std::size_t(placeOf.value(r))].push_back(chosen[k]);
        }
        return places;
    }

    // A place of more pieces than a step takes, in as few steps as even as may be, each grown
    // from a piece to its nearest neighbours: a wall in lengths, a ring in arcs.
    std::vector<Group> chunksOf(const Group& place) const {
        const std::size_t n = place.size(),
                          count = (n + std::size_t(perStep) - 1) / std::size_t(perStep);
        std::vector<bool> taken(n, false);
        std::vector<int> gapTo(n, INT_MAX);
        std::vector<Group> chunks;
        // The first piece farthest from the middle: the end of a wall.
        double middle[3] = {};
        for (int i : place)
            for (std::size_t a = 0; a < 3; ++a)
                middle[a] += (box(i).min[a] + box(i).max[a]) / 2.0 / double(n);
        const auto farFromMiddle = [&](std::size_t k) {
            double d = 0;
            for (std::size_t a = 0; a < 3; ++a) {
                const double c = (box(place[k]).min[a] + box(place[k]).max[a]) / 2.0 - middle[a];
                d += c * c;
            }
            return d;
        };
        for (std::size_t c = 0; c < count; ++c) {
            const std::size_t size = n / count + (c < n % count ? 1 : 0);
            Group chunk;
            for (std::size_t added = 0; added < size; ++added) {
                std::size_t next = n;
                for (std::size_t k = 0; k < n; ++k) {
                    if (taken[k])
                        continue;
                    if (next == n || gapTo[k] < gapTo[next] ||
                        (gapTo[k] == gapTo[next] && chunks.empty() && chunk.empty() &&
                         farFromMiddle(k) > farFromMiddle(next)))
                        next = k;
                }
                taken[next] = true;
                chunk.push_back(place[next]);
                if (added == 0) // the gaps are to this chunk from now on
                    std::fill(gapTo.begin(), gapTo.end(), INT_MAX);
                for (std::size_t k = 0; k < n; ++k)
                    if (!taken[k])
                        gapTo[k] = std::min(gapTo[k],
                                            modulino::gapBetween(box(place[k]), box(place[next])));
            }
            chunks.push_back(std::move(chunk));
        }
        return chunks;
    }

    // Whether the pieces are all at one place.
    bool atOnePlace(const Group& group) const { return placesOf(group).size() == 1; }

    // Units at one place near each other share a step while it has room; alike pieces at several
    // places (four tower bases) keep a step to themselves.
    std::vector<Group> merged(std::vector<Group> units) const {
        std::vector<Group> steps;
        std::vector<bool> open; // whether a step may take more
        for (Group& unit : units) {
            std::size_t best = steps.size();
            int bestGap = Near + 1;
            const bool compact = atOnePlace(unit);
            for (std::size_t s = 0; compact && s < steps.size(); ++s)
                if (open[s] && int(steps[s].size() + unit.size()) <= perStep)
                    if (const int gap = gapBetween(steps[s], unit); gap < bestGap) {
                        bestGap = gap;
                        best = s;
                    }
            if (best < steps.size()) {
                steps[best].insert(steps[best].end(), unit.begin(), unit.end());
                continue;
            }
            steps.push_back(std::move(unit));
            open.push_back(compact);
        }
        return gathered(std::move(steps), open);
    }

    // Steps at one place that fit into one together share it; a piece or two at a place of their
    // own join the nearest step with room, however far: pieces strewn about are built a few at a
    // time, not one a step.
    std::vector<Group> gathered(std::vector<Group> steps, const std::vector<bool>& open) const {
        const std::size_t few = std::size_t(std::max(1, perStep / 4));
        std::vector<std::size_t> order(steps.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return steps[a].size() < steps[b].size();
        });
        for (std::size_t s : order) {
            if (!open[s] || steps[s].empty())
                continue;
            const int reach = steps[s].size() <= few ? INT_MAX : Around;
            std::size_t best = steps.size();
            int bestGap = INT_MAX;
            for (std::size_t t = 0; t < steps.size(); ++t)
                if (t != s && open[t] && !steps[t].empty() &&
                    int(steps[t].size() + steps[s].size()) <= perStep)
                    if (const int gap = gapBetween(steps[t], steps[s]);
                        gap <= reach && gap < bestGap) {
                        bestGap = gap;
                        best = t;
                    }
            if (best == steps.size())
                continue;
            steps[best].insert(steps[best].end(), steps[s].begin(), steps[s].end());
            steps[s].clear();
        }
        std::erase_if(steps, [](const Group& g) { return g.empty(); });
        return steps;
    }

    // The steps in the order the home view sees them, farthest first, so that what is built
    // first is not hidden by what was built before.
    std::vector<Group> backToFront(std::vector<Group> groups) const {
        constexpr double Azimuth = cornerAzimuth(0) * 3.14159265358979 / 180;
        const auto depth = [&](const Group& g) {
            double sum = 0;
            for (int i : g)
                sum += (box(i).min[SceneX] + box(i).max[SceneX]) * std::sin(Azimuth) +
                       (box(i).min[SceneZ] + box(i).max[SceneZ]) * std::cos(Azimuth);
            return sum / double(g.size());
        };
        std::stable_sort(groups.begin(), groups.end(),
                         [&](const Group& a, const Group& b) { return depth(a) < depth(b); });
        return groups;
    }

    const std::vector<Piece>& pieces;
    int perStep;
    Box frame;
};

QString alikeKey(const PieceRow& row, const Box& box) {
    std::array<int, 3> sizes{box.extent(0), box.extent(1), box.extent(2)};
    std::sort(sizes.begin(), sizes.end());
    return QStringList{row[PieceTable::ShapeColumn], QString::number(sizes[0]),
                       QString::number(sizes[1]), QString::number(sizes[2]),
                       row[PieceTable::ColourColumn]}
        .join(QLatin1Char('\t'));
}

// The rows of the groups in turn, each step the first group (in their order) that keeps the model
// standing when `stands` says so.
void takeInTurn(std::vector<Step>& steps, std::vector<int>& built, std::vector<Group> groups,
                const std::vector<Piece>& pieces, const StageCheck& stands) {
    while (!groups.empty()) {
        std::size_t pick = 0;
        for (std::size_t g = 0; stands && g < groups.size(); ++g) {
            std::vector<int> trial = built;
            for (int i : groups[g])
                trial.push_back(pieces[std::size_t(i)].row);
            if (stands(trial)) {
                pick = g;
                break;
            }
        }
        Step step;
        for (int i : groups[pick])
            step.push_back(pieces[std::size_t(i)].row);
        std::sort(step.begin(), step.end());
        built.insert(built.end(), step.begin(), step.end());
        steps.push_back(std::move(step));
        groups.erase(groups.begin() + std::ptrdiff_t(pick));
    }
}

} // namespace

std::optional<StepRule> stepRuleOf(const QString& steps, const QString& perStep) {
    StepRule rule;
    if (!perStep.isEmpty()) {
        const auto count = countOf(perStep);
        if (!count)
            return std::nullopt;
        rule.perStep = *count;
    }
    if (steps.isEmpty() || steps == QLatin1String("layers"))
        return rule;
    const auto count = countOf(steps);
    if (!count)
        return std::nullopt;
    return StepRule{false, *count};
}

std::vector<Step> planSteps(const PieceTable& table, int axisOrder, bool backCorner, StepRule rule,
                            const StageCheck& stands) {
    std::vector<Step> steps;
    std::vector<int> unplaced;
    if (!rule.layers) {
        for (int row = 1; row < table.rowCount(); ++row)
            unplaced.push_back(row);
        dealInto(steps, unplaced, rule.perStep);
        return steps;
    }
    std::vector<Piece> pieces;
    for (int row = 1; row < table.rowCount(); ++row) {
        if (const auto place = piecePlace(table.row(row), axisOrder, backCorner))
            pieces.push_back({row, place->box, alikeKey(table.row(row), place->box)});
        else
            unplaced.push_back(row);
    }
    if (!pieces.empty()) {
        const std::vector<int> stages = stagesOf(pieces);
        std::vector<std::vector<int>> byStage(
            std::size_t(*std::max_element(stages.begin(), stages.end()) + 1));
        for (std::size_t i = 0; i < pieces.size(); ++i)
            byStage[std::size_t(stages[i])].push_back(int(i));
        const StagePlanner planner(pieces, rule.perStep);
        std::vector<int> built;
        for (const std::vector<int>& stage : byStage)
            if (!stage.empty())
                takeInTurn(steps, built, planner.plan(stage), pieces, stands);
    }
    dealInto(steps, unplaced, rule.perStep);
    return steps;
}

} // namespace modulino
