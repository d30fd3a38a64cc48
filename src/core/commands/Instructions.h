#pragma once

#include "base/TextTables.h"
#include "commands/PartsList.h"
#include "vrml/PieceBox.h"
#include "vrml/SceneRelations.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace modulino {

class PieceTable;

// How the pieces are dealt into steps: by layers, bottom-up by the height of each piece's bottom,
// a layer of more than perStep pieces split in table order; or in table order, perStep a step.
struct StepRule {
    bool layers = true;
    int perStep = 8;
};
// "layers" or a count of pieces a step, as a command line gives it; nothing for another text.
std::optional<StepRule> stepRuleOf(const QString& steps, const QString& perStep);

// A step: the table rows of the pieces it places, in table order.
using Step = std::vector<int>;

// The steps that build the table's scene. A piece whose place cannot be read comes in the last
// layer.
std::vector<Step> planSteps(const PieceTable& table, int axisOrder, bool backCorner, StepRule rule);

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

// What the instructions show: the cover and each step with its picture (PNG or JPEG), a close-up
// of its new pieces where they are small in the picture, and its parts, then the parts list of
// the whole scene, each kind with a small picture of its own.
struct InstructionsPage {
    QByteArray picture;
    QByteArray closeUp;
    std::vector<PartKind> parts;
    int pieces = 0;
};
struct Instructions {
    QString sceneName;
    QStringList warnings; // as buildingWarnings() gives them, a page of their own before the rest
    InstructionsPage cover;
    std::vector<InstructionsPage> steps;
    std::vector<QByteArray> kindPictures; // one for each kind of the cover's parts, in its order

    // The picture of the kind that holds a piece of the table's `row`; empty for none.
    QByteArray kindPicture(int row) const;
};

// One self-contained HTML page holding the whole instructions, pictures included.
QByteArray instructionsHtml(const Instructions& instructions, const InstructionsTexts& texts);

} // namespace modulino
