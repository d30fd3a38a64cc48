#pragma once

#include "base/FileIdentity.h"

#include <QString>

namespace modulino::view {

// A scene file as the viewer hands it to X_ITE: its bytes decoded once from Windows-1250.
struct SceneSource {
    QString text;
    int pieces = 0;    // the piece lines the editor writes ("Dilek { ...")
    FileIdentity file; // the file the text was read from
    QString error;     // why the file could not be read; empty when it was

    bool readable() const { return error.isEmpty(); }
};

// Reads the regular file at path through one descriptor, and only while the file belongs to the
// user or to root: another user's file, planted in a folder others may write, is never shown.
SceneSource readSceneSource(const QString& path);

} // namespace modulino::view
