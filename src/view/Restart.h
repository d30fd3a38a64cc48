#pragma once

#include "base/FileIdentity.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace modulino::view {

// Starting the viewer anew in its own process when its window's thread froze (FreezeWatch): the
// same program with the environment it was started with, told which files its windows showed and
// which version of which file was handed to a page last, the one whose drawing froze. The new
// process shows that version as ended and every other file as before.
namespace restart {

// Keeps the program's start; first thing in main, before the environment is changed.
void begin(int argc, char** argv);
// The files of the open windows, and the version of a file handed to a page last.
void setOpenFiles(const QStringList& paths);
void setDrawing(const QString& path, const FileIdentity& version);
// Starts anew, from the watching thread: no lock the frozen thread could hold is taken.
[[noreturn]] void now();

// In the new process: the files to open again (none after an ordinary start) and the version
// whose drawing froze; read once.
QStringList filesToReopen();
std::optional<std::pair<QString, FileIdentity>> frozenVersion();

} // namespace restart

} // namespace modulino::view
