#pragma once

#include "base/FileIdentity.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

class QLockFile;

namespace modulino {

// What an editor leaves behind when it is killed: its preview file in the working folder and its
// link socket in the runtime folder. Each editor keeps a record of them in the user's state folder,
// under a lock held for its life, so that the next editor of the same user can remove them once
// this one is gone, and only what it wrote.
class LeftoverRecord {
public:
    LeftoverRecord();
    // A normal end: the editor removes its own preview, so the record goes too.
    ~LeftoverRecord();
    LeftoverRecord(const LeftoverRecord&) = delete;
    LeftoverRecord& operator=(const LeftoverRecord&) = delete;

    // The preview file `path` was just written: `file` stands there, and its content has the hash
    // `hash` (previewHash of the bytes written).
    void previewWritten(const QString& path, const FileIdentity& file, const QByteArray& hash);
    // Where this editor's record lies; empty before its first preview.
    QString recordPath() const { return record; }

private:
    bool start();

    std::unique_ptr<QLockFile> lock;
    QString record;
};

// The hash a record keeps of a preview's content.
QByteArray previewHash(QByteArrayView bytes);
// The folder of the records: "editors" in the user's state folder.
QString leftoverFolder();
// At start-up: for each record of an editor that no longer runs, removes its preview file while it
// is still exactly what that editor wrote, its socket while it is this user's and nobody listens
// there, and the record. Never touches what a running editor owns.
void clearLeftovers(const QString& folder = leftoverFolder());
// Removes the lock files of recovery copies in `folder` that have no copy beside them and whose
// editor no longer runs, left when no copy could be written.
void clearStaleCopyLocks(const QString& folder);

} // namespace modulino
