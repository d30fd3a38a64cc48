#pragma once

#include "base/FileIdentity.h"

#include <QByteArray>
#include <QString>
#include <memory>

struct stat;

namespace modulino::view {

// A file a scene may have read is at most this big, and all the files of one scene together at
// most SceneBytesLimit: a scene of 100,000 pieces is 10 MB, and nothing bigger is read whole.
constexpr qint64 FileBytesLimit = qint64(64) << 20;
constexpr qint64 SceneBytesLimit = qint64(128) << 20;

// An open file of the user's or root's, or why it is not to be read (in the window's words).
struct BeneathFile {
    int descriptor = -1; // owned by whoever takes it; -1 when refused
    qint64 size = 0;
    FileIdentity identity;
    QString refusal;
};

// A folder opened once: files are opened below it by name, and whatever is renamed or linked
// into its path afterwards changes nothing. Links, "..", magic links and mount crossings out of
// it are refused by the kernel (openat2), or where that is missing by a walk a name at a time.
// Copies share the one descriptor.
class BeneathFolder {
public:
    BeneathFolder() = default;
    // The folder at path, links on the way followed as they stand now.
    static BeneathFolder open(const QString& path);

    bool valid() const { return fd != nullptr; }
    // Opens relative (names parted by '/') below the folder without waiting for a writer: a
    // regular file of the user or root within limit bytes, else a refusal and no descriptor.
    BeneathFile openFile(const QString& relative, qint64 limit = FileBytesLimit) const;

private:
    std::shared_ptr<const int> fd;
};

// Why the file that status describes is not to be read; empty when it may be.
QString refusalOf(const struct stat& status, qint64 limit);

// The whole of an open file, read from its descriptor and closed, at most limit bytes: whatever
// grows past the size fstat gave is not read. Empty with a reason when reading failed. A text
// holds no NUL byte and no line of more than 4 MiB: one found ends the reading there (a file of
// NUL bytes, or one line of megabytes, is no scene).
QByteArray readAndClose(int descriptor, qint64 limit, QString* error, bool text = false);

} // namespace modulino::view
