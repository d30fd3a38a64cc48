#include "commands/SceneComposing.h"

#include "scene/EditorState.h"

namespace modulino {

SceneParts sceneParts(const EditorState& s) {
    return {s.prototyp, s.Shape2, s.SGDilky.pieceRows(), s.texts, s.AxisOrder, s.CBSkryt};
}

void ComposeScene(EditorState& s) {
    s.Final = composeScene(sceneParts(s));
}

} // namespace modulino
