#pragma once

#include "BeneathFolder.h"
#include "base/FileIdentity.h"

#include <QString>

namespace modulino::view {

// A scene file as the viewer hands it to X_ITE: its bytes decoded once from Windows-1250, and the
// folder it was read from, which the page's requests for the scene's files go to.
struct SceneSource {
    QString text;
    int pieces = 0;    // the piece lines the editor writes ("Dilek { ...")
    FileIdentity file; // the file the text was read from
    BeneathFolder folder;
    QString name;  // the file's name in folder
    QString error; // why the file could not be read; empty when it was

    bool readable() const { return error.isEmpty(); }
};

// Reads the file at path: its folder is opened once (links up to it followed as they stand),
// and the file below it by name, never a link, without waiting for a writer, and only a regular
// file of the user or root within the size limit. Blocks on a slow disk: the window calls it on
// a thread of its own.
SceneSource readSceneSource(const QString& path);

} // namespace modulino::view
