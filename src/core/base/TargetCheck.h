#pragma once

#include <QString>

namespace modulino {

// Whether a file can be written at `path` before long work that ends by writing it: a temporary
// file is made beside it and given room, then removed. A target that exists and is no regular
// file, or one written in place because its folder takes no new file, is left to the writer.
// Returns the reason for a failure in the interface's words, or an empty string.
QString targetProblem(const QString& path);

} // namespace modulino
