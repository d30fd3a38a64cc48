#pragma once

#include "vrml/SceneRelations.h"

#include <QString>
#include <vector>

namespace modulino {

struct EditorState;
struct PieceRow;
struct SpokenTexts;
struct TextTables;

// The relations of every piece row: element i is row i + 1, empty (row 0) where the row's values
// cannot be read.
std::vector<PieceRelations> relationsByRow(const EditorState& s);

// "stojí na dílku 1", "stojí na podlaze"… for one piece's relations.
QString groundInWords(const EditorState& s, const PieceRelations& relations);
// "Dílek 3" as the language file says it.
QString pieceName(const EditorState& s, int row);
// Its position cells as "x 1.5 y 0.2 z -1.5", under the table's own headers.
QString positionInWords(const EditorState& s, int row);
QString sizesInWords(const EditorState& s, int row);
// The same of a row that is not in the table (yet).
QString positionInWords(const SpokenTexts& t, const PieceRow& row);
QString sizesInWords(const SpokenTexts& t, const PieceRow& row);
QString colourCellInWords(const EditorState& s, int row);

// The scene in words: a line for the whole and one a piece in row order, with its shape, sizes,
// colour, position, what it stands on, what it touches on which side, and what is wrong.
QString describeScene(const EditorState& s);
// The same for the text of a scene file, read as Open reads it with the xyz convention and the
// front-corner library; empty when it is not a scene of the editor's form.
QString describeSceneText(QStringView text, const TextTables& texts);

} // namespace modulino
