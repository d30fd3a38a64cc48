/*
 * Passes the editor's state, session and dialogs to the start-up sequence.
 */
#include "Editor.h"

#include "app/Startup.h"

namespace modulino {

void Editor::FormCreate(const QString& workingDirectory) {
    modulino::FormCreate(state, session, dialogs, workingDirectory);
}

} // namespace modulino
