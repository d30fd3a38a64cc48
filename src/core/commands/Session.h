#pragma once

#include "base/FileIdentity.h"
#include "base/Leftovers.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <optional>

namespace modulino {

// The file this editor writes for the viewer, and the record that lets the next editor remove it
// if this one is killed.
struct PreviewFile {
    QString PreviewFileName;
    std::optional<FileIdentity> file; // the file the preview wrote there last
    LeftoverRecord leftovers;
    QString failure; // why the last write failed; empty once one is written

    // The preview's own file, unchanged since it was written, still stands at its name.
    bool ownFileStillThere() const { return file && regularFileAt(PreviewFileName) == file; }
    // The preview was just written, its content hashed to `hash` (previewHash).
    void written(const QByteArray& hash) {
        failure.clear();
        file = regularFileAt(PreviewFileName);
        if (file)
            leftovers.previewWritten(PreviewFileName, *file, hash);
    }
};

// What this run of the program keeps beside the scene, set at start-up.
struct Session {
    PreviewFile preview;
    QString dialogFolder;          // where the open and save dialogs start
    QLocale SavedDecimalSeparator; // the default locale at start, restored at close
};

} // namespace modulino
