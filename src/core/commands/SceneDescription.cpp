/*
 * Builds a spoken description of a scene: a first line with its number of pieces and its
 * background colour, then one line per piece with its shape, sizes, colour and position, and what
 * it stands on, touches, goes into or twins with, and why it would move. The relations come from
 * the piece rows and are stored by row; the movements come from movementsOf. describeSceneText
 * parses text into a fresh EditorState and follows the same path.
 */
#include "commands/SceneDescription.h"

#include "base/ColourNames.h"
#include "base/Numbers.h"
#include "base/SpokenNumbers.h"
#include "commands/StandingCheck.h"
#include "scene/EditorState.h"
#include "vrml/SceneReader.h"
#include "vrml/TextLines.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace modulino {

namespace {

// The sides as the description names them, in the order it says them.
constexpr std::pair<Side, const char*> SaidSides[] = {{Side::PlusX, "+x"},
                                                      {Side::MinusX, "-x"},
                                                      {Side::PlusZ, "+z"},
                                                      {Side::MinusZ, "-z"},
                                                      {Side::PlusY, "+y"}};

// For example, {2, 5} gives "2, 5" and an empty list gives an empty string.
QString rowList(const std::vector<int>& rows) {
    QStringList numbers;
    for (int row : rows)
        numbers << QString::number(row);
    return numbers.join(QStringLiteral(", "));
}

} // namespace

std::vector<PieceRelations> relationsByRow(const EditorState& s) {
    // Piece rows are numbered from 1, so the relations for row r sit at index r - 1; a row with no
    // relations returned keeps a default entry.
    const int pieces = s.SGDilky.rowCount() - 1;
    std::vector<PieceRelations> byRow(std::size_t(std::max(0, pieces)));
    for (PieceRelations& relations :
         sceneRelations(relatedPieces(s.SGDilky.pieceRows(), s.AxisOrder, s.BackCornerMode)))
        byRow[std::size_t(relations.row - 1)] = std::move(relations);
    return byRow;
}

QString pieceName(const EditorState& s, int row) {
    return s.texts.spoken.Piece.arg(row);
}

QString groundInWords(const EditorState& s, const PieceRelations& relations) {
    const SpokenTexts& t = s.texts.spoken;
    // The first matching case wins, so a piece below the floor is never also said to stand on it;
    // with no case, the empty text is later removed by describeScene.
    if (relations.row == 0)
        return t.Unreadable;
    if (relations.belowFloor)
        return t.BelowFloor;
    if (relations.onFloor)
        return t.StandsOnFloor;
    if (!relations.standsOn.empty())
        return t.StandsOn.arg(rowList(relations.standsOn));
    return relations.floating ? t.Floating : QString();
}

QString positionInWords(const EditorState& s, int row) {
    return positionInWords(s.texts.spoken, s.SGDilky.row(row));
}

QString sizesInWords(const EditorState& s, int row) {
    return sizesInWords(s.texts.spoken, s.SGDilky.row(row));
}

QString positionInWords(const SpokenTexts& t, const PieceRow& row) {
    return t.Position.arg(spokenNumber(row[PieceTable::XColumn], t),
                          spokenNumber(row[PieceTable::YColumn], t),
                          spokenNumber(row[PieceTable::ZColumn], t));
}

QString sizesInWords(const SpokenTexts& t, const PieceRow& row) {
    return t.Sizes.arg(spokenNumber(row[PieceTable::RxColumn], t),
                       spokenNumber(row[PieceTable::RyColumn], t),
                       spokenNumber(row[PieceTable::RzColumn], t));
}

QString colourCellInWords(const EditorState& s, int row) {
    const QString text = s.SGDilky.cell(PieceTable::ColourColumn, row);
    const auto value = parseInteger(text);
    // A number is named as a colour from its low 24 bits; text that is not a number is said as it
    // stands.
    return value ? colourInWords(Colour(*value) & 0xffffff, s.texts.spoken) : text;
}

QString describeScene(const EditorState& s) {
    const SpokenTexts& t = s.texts.spoken;
    const int pieces = s.SGDilky.rowCount() - 1;
    QStringList lines{t.DescribedScene.arg(pieces).arg(colourInWords(s.Shape2, t))};
    const std::vector<PieceRelations> relations = relationsByRow(s);
    // Filled in both directions: if row 4 is a twin of row 2, twins[3] gets 2 and twins[1] gets 4,
    // so each piece names the other.
    std::vector<std::vector<int>> twins(relations.size()); // both ways
    for (const PieceRelations& r : relations)
        if (r.twinOf > 0) {
            twins[std::size_t(r.row - 1)].push_back(r.twinOf);
            twins[std::size_t(r.twinOf - 1)].push_back(r.row);
        }
    // Indexed by row itself, so index 0 stays null; the pointers refer to `movements`, which lives
    // until the function returns.
    std::vector<const PieceMovement*> moving(std::size_t(std::max(0, pieces)) + 1);
    const std::vector<PieceMovement> movements = movementsOf(s);
    for (const PieceMovement& m : movements)
        moving[std::size_t(m.row)] = &m;
    for (int row = 1; row <= pieces; ++row) {
        const PieceRelations& r = relations[std::size_t(row - 1)];
        QStringList said{groundInWords(s, r)};
        for (const auto& [side, name] : SaidSides) {
            std::vector<int> rows;
            for (const Touch& touch : r.touches)
                if (touch.side == side)
                    rows.push_back(touch.row);
            if (!rows.empty())
                said << t.Touches.arg(spokenSide(QString::fromLatin1(name), t), rowList(rows));
        }
        std::vector<int>& same = twins[std::size_t(row - 1)];
        // set_difference needs sorted ranges; a twin is left out of "goes into": overlaps {2, 4}
        // with twins {4} give {2}.
        std::ranges::sort(same);
        std::vector<int> into;
        std::ranges::set_difference(r.overlaps, same, std::back_inserter(into));
        if (!into.empty())
            said << t.GoesInto.arg(rowList(into));
        if (!same.empty())
            said << t.TwinOf.arg(rowList(same));
        if (const PieceMovement* m = moving[std::size_t(row)]) {
            // A floating piece already says so, so its nothing-under reason is not repeated.
            if (!(m->why == Why::NothingUnder && r.floating))
                said << reasonInWords(s.texts, *m);
        } else if (r.row > 0) {
            said << s.texts.standing.StandsFirm;
        }
        said.removeAll(QString());
        lines << t.DescribedPiece.arg(
            pieceName(s, row), s.SGDilky.cell(PieceTable::ShapeColumn, row), sizesInWords(s, row),
            colourCellInWords(s, row), positionInWords(s, row), said.join(QStringLiteral("; ")));
    }
    return lines.join(QLatin1Char('\n'));
}

QString describeSceneText(QStringView text, const TextTables& texts) {
    // Text that does not parse gives an empty description; the background is set only when the
    // text has one.
    const auto scene = parseScene(encode1250(text), texts, 0);
    if (!scene)
        return {};
    EditorState s;
    s.texts = texts;
    s.SGDilky.appendRows(scene->rows);
    if (scene->background)
        s.Shape2 = *scene->background;
    return describeScene(s);
}

} // namespace modulino
