/*
 * Builds the data behind the building instructions from the piece table: the scene for each step's
 * picture, the box around a set of rows, the faults that stop the scene from being built as it
 * stands, and the warning marks for each step. A step is a vector of table rows, and earlyPieces
 * numbers steps from 1. Both buildingWarnings and stepWarnings recompute relations and faults from
 * the table, then pass the relations to earlyPieces. Rows are looked up in the parts list's kinds
 * by binary search, so each kind's rows must be in ascending order, as partsList leaves them.
 */
#include "commands/Instructions.h"

#include "scene/PieceTable.h"

#include <QHash>
#include <algorithm>
#include <tuple>

namespace modulino {

namespace {

// The colour halfway and more to white, so the pieces already built stay in the picture without
// drawing the eye.
Colour paler(Colour colour) {
    // Each channel keeps two fifths of its distance from 255. A channel of 0 becomes 255 - 510/5 =
    // 153, a channel of 100 becomes 255 - 310/5 = 193, and 255 stays 255.
    const auto pale = [colour](Channel channel) {
        return 255 - (255 - channelByte(colour, channel)) * 2 / 5;
    };
    return rgb(pale(Channel::Red), pale(Channel::Green), pale(Channel::Blue));
}

void makePaler(PieceRow& row) {
    // The shown colour: a fraction outside 0 to 1 is held at the nearer end.
    const Colour colour = paler(row[PieceTable::ColourColumn].toUInt());
    row[PieceTable::ColourColumn] = colourText(colour);
    row[PieceTable::RedColumn] = ColorComponentText(colour, Channel::Red);
    row[PieceTable::GreenColumn] = ColorComponentText(colour, Channel::Green);
    row[PieceTable::BlueColumn] = ColorComponentText(colour, Channel::Blue);
}

} // namespace

// Rows are copied in step order, and only rows of steps before `last` are paled. With steps of 3,
// 2 and 4 rows and last 1, the first 3 rows are paled and 5 is returned out of 9 rows. A `last`
// past the final step returns the count of all rows.
int fillStepScene(PieceTable& scene, const PieceTable& table, const std::vector<Step>& steps,
                  std::size_t last) {
    std::vector<PieceRow> rows;
    int built = 0;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        for (int r : steps[s]) {
            rows.push_back(table.row(r));
            if (s < last)
                makePaler(rows.back());
        }
        if (s <= last)
            built = int(rows.size());
    }
    // The old pieces are removed before the rows are appended, so the scene holds only these rows,
    // in this order.
    scene.removePieces();
    scene.appendRows(std::move(rows));
    return built;
}

// Rows that piecePlace cannot place are skipped. The first placed piece seeds the box, and each
// later one widens min and max on every axis. An empty list, or a list with no placed piece, gives
// nullopt.
std::optional<Box> boxAround(const PieceTable& table, const std::vector<int>& rows, int axisOrder,
                             bool backCorner) {
    std::optional<Box> around;
    for (int r : rows) {
        const auto place = piecePlace(table.row(r), axisOrder, backCorner);
        if (!place)
            continue;
        if (!around) {
            around = place->box;
            continue;
        }
        for (std::size_t axis = 0; axis < 3; ++axis) {
            around->min[axis] = std::min(around->min[axis], place->box.min[axis]);
            around->max[axis] = std::max(around->max[axis], place->box.max[axis]);
        }
    }
    return around;
}

InstructionsTexts instructionsTexts(const TextTables& texts) {
    const Notices& n = texts.notices;
    return {n.InstructionsTitle,      n.InstructionsPieces,  n.InstructionsStep,
            n.InstructionsStepPieces, partsListTexts(texts), texts.building};
}

// A row listed in several steps keeps the last of them. A row in no step reads as 0 from value(),
// so any piece it stands on that is in a step counts as later. The result is sorted by step, then
// row, then the piece rested on.
std::vector<EarlyPiece> earlyPieces(const std::vector<Step>& steps,
                                    const std::vector<PieceRelations>& relations) {
    QHash<int, int> stepOf;
    for (std::size_t s = 0; s < steps.size(); ++s)
        for (int row : steps[s])
            stepOf.insert(row, int(s) + 1);
    std::vector<EarlyPiece> early;
    for (const PieceRelations& r : relations) {
        const int step = stepOf.value(r.row);
        for (int below : r.standsOn)
            if (const int later = stepOf.value(below); later > step)
                early.push_back({step, r.row, below, later});
    }
    std::sort(early.begin(), early.end(), [](const EarlyPiece& a, const EarlyPiece& b) {
        return std::tie(a.step, a.row, a.restsOn) < std::tie(b.step, b.row, b.restsOn);
    });
    return early;
}

namespace {

// These cap how much buildingWarnings names: 20 rows per fault line and 10 early-piece lines. A
// list that is cut ends with More.
constexpr qsizetype MostRowsNamed = 20;
constexpr std::size_t MostEarlyPiecesNamed = 10;
const QString More = QStringLiteral("…");

// 25 rows give the first 20 numbers and then "…". Exactly 20 rows give all 20 without it.
QString rowsText(const std::vector<int>& rows) {
    QStringList named;
    for (std::size_t i = 0; i < rows.size() && named.size() < MostRowsNamed; ++i)
        named << QString::number(rows[i]);
    if (rows.size() > std::size_t(MostRowsNamed))
        named << More;
    return named.join(QStringLiteral(", "));
}

} // namespace

// There is one line per non-empty fault list, using the singular text when exactly one row has the
// fault. After those come early-piece lines filling %1 to %4 with step, row, the piece under it
// and that piece's step. The title is prepended only when some line exists.
QStringList buildingWarnings(const PieceTable& table, int axisOrder, bool backCorner,
                             const std::vector<Step>& steps, const BuildingTexts& texts) {
    const auto relations =
        sceneRelations(relatedPieces(table.pieceRows(), axisOrder, backCorner, 1));
    const SceneFaults faults = sceneFaults(relations);
    QStringList lines;
    const std::tuple<const std::vector<int>*, const QString*, const QString*> kinds[] = {
        {&faults.floating, &texts.Floating, &texts.FloatingOne},
        {&faults.belowFloor, &texts.BelowFloor, &texts.BelowFloorOne},
        {&faults.overlapping, &texts.Overlapping, &texts.OverlappingOne},
        {&faults.twins, &texts.Twins, &texts.TwinsOne}};
    for (const auto& [rows, many, one] : kinds)
        if (!rows->empty())
            lines << (rows->size() == 1 ? one : many)->arg(rowsText(*rows));
    const std::vector<EarlyPiece> early = earlyPieces(steps, relations);
    for (std::size_t i = 0; i < early.size() && i < MostEarlyPiecesNamed; ++i)
        lines << texts.RestsOnLater.arg(early[i].step)
                     .arg(early[i].row)
                     .arg(early[i].restsOn)
                     .arg(early[i].restsOnStep);
    if (early.size() > MostEarlyPiecesNamed)
        lines << More;
    if (!lines.isEmpty())
        lines.prepend(texts.FaultsTitle);
    return lines;
}

QString kindInWords(const PartKind& kind, int count, const InstructionsTexts& texts) {
    const QString sizes =
        QStringLiteral("%1 × %2 × %3").arg(kind.sizes[0], kind.sizes[1], kind.sizes[2]);
    return texts.building.PartPicture.arg(QString::number(count), kind.shape, sizes,
                                          colourName(kind.colour, texts.parts.colourNames));
}

// Each kind is copied with only this step's rows, in the step's order, and kinds left with no rows
// are dropped. The kinds keep their parts-list order.
std::vector<PartKind> stepParts(const std::vector<PartKind>& kinds, const Step& step) {
    std::vector<PartKind> parts;
    for (const PartKind& kind : kinds) {
        PartKind part = kind;
        part.rows.clear();
        for (int row : step)
            if (std::binary_search(kind.rows.begin(), kind.rows.end(), row))
                part.rows.push_back(row);
        if (!part.rows.empty())
            parts.push_back(std::move(part));
    }
    return parts;
}

namespace {

// The marks of one step: a mark for each fault and kind (and later step), its pieces counted.
class MarkCollector {
public:
    MarkCollector(const std::vector<PartKind>& kinds, const InstructionsTexts& texts)
        : kinds(kinds)
        , texts(texts) {}

    // Rows belonging to no kind are dropped. Marks are keyed by the fault text's address, the kind
    // and the later step, so only the same QString object merges. A repeated key adds to its
    // count, and a new key is appended, which keeps first-seen order.
    void add(const QString& fault, int row, int laterStep = 0) {
        int kind = -1;
        for (std::size_t k = 0; k < kinds.size() && kind < 0; ++k)
            if (std::binary_search(kinds[k].rows.begin(), kinds[k].rows.end(), row))
                kind = int(k);
        if (kind < 0)
            return;
        const auto key = std::tuple(&fault, kind, laterStep);
        const auto found = std::find(keys.begin(), keys.end(), key);
        if (found != keys.end()) {
            ++counts[std::size_t(found - keys.begin())];
            return;
        }
        keys.push_back(key);
        counts.push_back(1);
    }

    std::vector<StepMark> marks() const {
        std::vector<StepMark> out;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto& [fault, kind, later] = keys[i];
            // %1 gets the kind in words with this mark's count. A non-zero later step then fills
            // the text's next placeholder.
            QString text = fault->arg(kindInWords(kinds[std::size_t(kind)], counts[i], texts));
            if (later)
                text = text.arg(later);
            out.push_back({StepMark::Kind::Warning, text});
        }
        return out;
    }

private:
    const std::vector<PartKind>& kinds;
    const InstructionsTexts& texts;
    std::vector<std::tuple<const QString*, int, int>> keys;
    std::vector<int> counts;
};

} // namespace

// Each row gathers the mark texts of its faults, and each early row gathers the distinct steps of
// the pieces it rests on. Each step then gets its own collector, giving one mark list per step,
// which is empty for a step with no fault.
std::vector<std::vector<StepMark>> stepWarnings(const PieceTable& table, int axisOrder,
                                                bool backCorner, const std::vector<Step>& steps,
                                                const std::vector<PartKind>& kinds,
                                                const InstructionsTexts& texts) {
    const auto relations =
        sceneRelations(relatedPieces(table.pieceRows(), axisOrder, backCorner, 1));
    const SceneFaults faults = sceneFaults(relations);
    const BuildingTexts& b = texts.building;
    QHash<int, std::vector<const QString*>> faultsOf;
    const std::pair<const std::vector<int>*, const QString*> lists[] = {
        {&faults.floating, &b.MarkFloating},
        {&faults.belowFloor, &b.MarkBelowFloor},
        {&faults.overlapping, &b.MarkOverlapping},
        {&faults.twins, &b.MarkTwin}};
    for (const auto& [rows, text] : lists)
        for (int row : *rows)
            faultsOf[row].push_back(text);
    QHash<int, std::vector<int>> laterSteps;
    // operator[] creates a row's list on first use. The find keeps each later step only once per
    // row, so a piece resting on two pieces of step 5 gets one mark for step 5.
    for (const EarlyPiece& early : earlyPieces(steps, relations))
        if (auto& later = laterSteps[early.row];
            std::find(later.begin(), later.end(), early.restsOnStep) == later.end())
            later.push_back(early.restsOnStep);
    std::vector<std::vector<StepMark>> marks;
    for (const Step& step : steps) {
        MarkCollector collector(kinds, texts);
        for (int row : step) {
            for (const QString* fault : faultsOf.value(row))
                collector.add(*fault, row);
            for (int later : laterSteps.value(row))
                collector.add(b.MarkEarly, row, later);
        }
        marks.push_back(collector.marks());
    }
    return marks;
}

int Instructions::kindOf(int row) const {
    for (std::size_t k = 0; k < cover.parts.size(); ++k) {
        const std::vector<int>& rows = cover.parts[k].rows;
        if (std::binary_search(rows.begin(), rows.end(), row))
            return int(k);
    }
    return -1;
}

QByteArray Instructions::kindPicture(int row) const {
    const int k = kindOf(row);
    // A row of no kind, or a kind past the end of kindPictures, gives an empty picture.
    return k >= 0 && std::size_t(k) < kindPictures.size() ? kindPictures[std::size_t(k)]
                                                          : QByteArray();
}

double Instructions::unitShare(int row) const {
    const int k = kindOf(row);
    // The result is the reciprocal of the kind's span, so a picture 4 units across gives 0.25. An
    // unknown kind or a span of 0 or less gives 0.
    return k >= 0 && std::size_t(k) < kindSpans.size() && kindSpans[std::size_t(k)] > 0
               ? 1 / kindSpans[std::size_t(k)]
               : 0;
}

} // namespace modulino
