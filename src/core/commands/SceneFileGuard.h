#pragma once

#include "base/FileIdentity.h"
#include "base/FileLock.h"

#include <QString>
#include <optional>

namespace modulino {

struct EditorState;
class UserDialogs;
class SceneOpening;

// The file last read or written at the current name, to tell a change by another program, and the
// lock that marks it as open here.
struct SceneDiskFile {
    QString path;
    std::optional<FileIdentity> file;
    std::optional<FileIdentity> reloadDeclined; // a change the user chose not to read again
    FileLock lock;
};

// The editor read or wrote the scene at `path`: remembers which file stands there and marks it as
// open here, telling the user when another editor has it open too.
void rememberSceneFile(const EditorState& state, SceneDiskFile& disk, UserDialogs& dialogs,
                       const QString& path);
// A new scene: no file is remembered or marked any more.
void forgetSceneFile(SceneDiskFile& disk);
// Whether `path` holds another file than the one last read or written there (a missing file or a
// path never read or written is not changed).
bool changedOnDisk(const SceneDiskFile& disk, const QString& path);
// Whether the file last read or written at `path` has gone from there (moved or deleted) and
// nothing else stands in its place.
bool goneFromDisk(const SceneDiskFile& disk, const QString& path);
// The changed-file question for the file now at `path`: nothing when it is unchanged since it was
// read or written, or is the one in `agreed`; else the answer, whose default is No. A Yes puts the
// file the question was about in `agreed`.
std::optional<bool> replaceChangedFile(const EditorState& state, const SceneDiskFile& disk,
                                       UserDialogs& dialogs, const QString& path,
                                       std::optional<FileIdentity>& agreed);
// Right before `path` is written, whatever was asked before: whether it may be replaced. Asks the
// changed-file question again for every change made while a question stood.
bool mayReplaceNow(const EditorState& state, const SceneDiskFile& disk, UserDialogs& dialogs,
                   const QString& path, std::optional<FileIdentity> agreed);
// The window became active: once for each change on disk to the current file, offers to read it
// again; the question says when unsaved changes would be lost, and then defaults to No. Only a
// regular file is offered: a FIFO or a device put there cannot be read.
void FormActivate(const EditorState& state, SceneDiskFile& disk, UserDialogs& dialogs,
                  SceneOpening& opening);

} // namespace modulino
