/*
 * Gathers the parts of the editor's scene, with all of its piece rows or the given ones, for the
 * writer, and stores the composed text in Final.
 */
#include "commands/SceneComposing.h"

#include "scene/EditorState.h"

namespace modulino {

SceneParts sceneParts(const EditorState& s) {
    return sceneParts(s, s.SGDilky.pieceRows());
}

SceneParts sceneParts(const EditorState& s, const QList<PieceRow>& pieces) {
    return {s.prototyp, s.Shape2, pieces, s.texts, s.AxisOrder, s.CBSkryt};
}

void ComposeScene(EditorState& s) {
    s.Final = composeScene(sceneParts(s));
}

} // namespace modulino
