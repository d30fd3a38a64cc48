#pragma once

#include <QString>

namespace modulino {

// Whether a file can be written at `path` before long work that ends by writing it, for every
// reason the writer would meet: a name too long, a folder, another user's link on the way, a
// read-only file or folder, a missing folder, a full disk. A temporary file is made beside it and
// given room, then removed; the target itself is not touched. A FIFO or a device there, or a file
// written in place because its folder takes no new file, is left to the writer.
// Returns the reason for a failure in the interface's words, or an empty string.
QString targetProblem(const QString& path);

} // namespace modulino
