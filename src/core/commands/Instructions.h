#pragma once

#include "base/TextTables.h"
#include "commands/PartsList.h"
#include "commands/StepPlanner.h"
#include "vrml/PieceBox.h"
#include "vrml/SceneRelations.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace modulino {

class PieceTable;

// Fills `scene` with every piece in the order of the steps, for the picture after step `last`:
// that step's pieces as they are, earlier steps' pieces paler, later ones as they are. The number
// of pieces built by then, the first ones of `scene`; the picture leaves the others out.
int fillStepScene(PieceTable& scene, const PieceTable& table, const std::vector<Step>& steps,
                  std::size_t last);

// The box around the pieces of the rows that have a readable place; nothing when none has.
std::optional<Box> boxAround(const PieceTable& table, const std::vector<int>& rows, int axisOrder,
                             bool backCorner);

// A piece placed in an earlier step than a piece it rests on; steps count from 1.
struct EarlyPiece {
    int step = 0, row = 0, restsOn = 0, restsOnStep = 0;
    bool operator==(const EarlyPiece&) const = default;
};
std::vector<EarlyPiece> earlyPieces(const std::vector<Step>& steps,
                                    const std::vector<PieceRelations>& relations);

// What keeps the table's scene from being built as it stands, for the user to read before the
// instructions are made: the title, then a line for each kind of fault with its rows, and a line
// for each piece that comes before what it rests on. Empty when the scene can be built.
QStringList buildingWarnings(const PieceTable& table, int axisOrder, bool backCorner,
                             const std::vector<Step>& steps, const BuildingTexts& texts);

// The texts of the instructions' pages.
struct InstructionsTexts {
    QString title;      // the document's title
    QString pieceCount; // %1 the number of pieces of the scene
    QString step;       // %1 the step's number, %2 the number of steps
    QString stepPieces; // %1 the number of pieces the step places
    PartsListTexts parts;
    BuildingTexts building;
};
InstructionsTexts instructionsTexts(const TextTables& texts);

// A kind in words for the pages: "2 × kvádr 2 × 1 × 1, šedá".
QString kindInWords(const PartKind& kind, int count, const InstructionsTexts& texts);

// What a step's page tells in words beside its picture: a warning about a new piece that cannot
// be built as it stands, or (to come) where to hold a piece until a later step.
struct StepMark {
    enum class Kind { Warning, Hold };
    Kind kind = Kind::Warning;
    QString text;
    bool operator==(const StepMark&) const = default;
};

// The warnings of each step: each new piece in the air, below the floor, in another piece, in
// the place of its twin, or on a piece of a later step, told by its kind (`kinds`, the scene's
// parts list), never by its row; alike pieces with the same fault in one mark.
std::vector<std::vector<StepMark>> stepWarnings(const PieceTable& table, int axisOrder,
                                                bool backCorner, const std::vector<Step>& steps,
                                                const std::vector<PartKind>& kinds,
                                                const InstructionsTexts& texts);

// What the instructions show: first the whole scene's picture and its inventory, each kind with a
// picture of its own; then each step with its picture (PNG or JPEG), a close-up of its new pieces
// where they are small in the picture, its parts, the turn of the model since the step before and
// its marks.
struct InstructionsPage {
    QByteArray picture;
    QByteArray closeUp;
    std::vector<PartKind> parts;
    int pieces = 0;
    int turn = 0; // quarter-turns of the model since the picture before, as quarterTurns() counts
    std::vector<StepMark> marks;
};
struct Instructions {
    QString sceneName;
    InstructionsPage cover;
    std::vector<InstructionsPage> steps;
    std::vector<QByteArray> kindPictures; // one for each kind of the cover's parts, in its order
    std::vector<double> kindSpans; // the scene units across each kind's picture, at the piece

    // The number of the cover's kind that holds a piece of the table's `row`; -1 for none.
    int kindOf(int row) const;
    // The picture of the kind that holds a piece of the table's `row`; empty for none.
    QByteArray kindPicture(int row) const;
    // The share of its picture's width that one scene unit takes at the piece of that kind; 0 when
    // not known.
    double unitShare(int row) const;
};

// The kinds of the scene's parts list that the rows of a step make, each with the step's rows.
std::vector<PartKind> stepParts(const std::vector<PartKind>& kinds, const Step& step);

// One self-contained HTML page holding the whole instructions, pictures included.
QByteArray instructionsHtml(const Instructions& instructions, const InstructionsTexts& texts);

} // namespace modulino
