#pragma once

#include "vrml/SceneWriter.h"

namespace modulino {

struct EditorState;

// The scene as the editor holds it, as the writer takes it: the one place its parts are gathered.
SceneParts sceneParts(const EditorState& state);
// The same with other pieces: those not hidden in the view, for the instructions.
SceneParts sceneParts(const EditorState& state, const QList<PieceRow>& pieces);

// Fills Final with the scene as the editor holds it.
void ComposeScene(EditorState& state);

} // namespace modulino
