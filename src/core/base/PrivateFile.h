#pragma once

#include "base/SceneFile.h"

namespace modulino {

// A settings file of a folder others may share ("lang.txt", "proto.wrl" in the working folder),
// read as ssh reads its configuration: only while it belongs to the user or root and nobody else
// may write it. Another's file gives foreignText (%1 the path) as the error, and nothing is read.
// A link, whatever it leads to, is left aside, and so is a file in a folder where others may
// put or replace files, unless it is a sticky folder of the user or root (as /tmp) and the file
// has no other name. What is checked is the file read: one descriptor from the check to the last
// byte, opened below the folder checked.
FileRead readPrivateFile(const QString& path, qint64 sizeLimit, const QString& foreignText);

} // namespace modulino
