/*
 * Tracks which file the editor last read or wrote at the scene's name, so a later change or
 * removal by another program is noticed before saving or when the window is activated.
 * rememberSceneFile and forgetSceneFile set and clear the shared SceneDiskFile, including its
 * lock. The checks compare the file now at the path with the remembered identity. The question
 * functions record the user's answers so the same change is not asked about twice.
 */
#include "commands/SceneFileGuard.h"

#include "base/UserDialogs.h"
#include "commands/SceneOpening.h"
#include "scene/EditorState.h"

#include <QFileInfo>

namespace modulino {

namespace {

// An empty remembered path never matches, so an unnamed scene is never seen as changed or gone.
bool samePath(const QString& a, const QString& b) {
    return !a.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

void rememberSceneFile(const EditorState& s, SceneDiskFile& disk, UserDialogs& dialogs,
                       const QString& path) {
    disk.path = path;
    disk.file = fileAt(path);
    // A new file clears any reload declined for the previous one.
    disk.reloadDeclined.reset();
    QStringList holders;
    // take yields the other holders of the lock. Each gets a line with user, host and process id,
    // and all lines go into one message.
    for (const FileLock::Holder& holder : disk.lock.take(path))
        holders << s.texts.notices.OpenElsewhere.arg(path, holder.user, holder.host,
                                                     QString::number(holder.pid));
    if (!holders.isEmpty())
        dialogs.message(holders.join(QStringLiteral("\r\n")));
}

void forgetSceneFile(SceneDiskFile& disk) {
    disk.path.clear();
    disk.file.reset();
    disk.reloadDeclined.reset();
    disk.lock.release();
}

bool changedOnDisk(const SceneDiskFile& disk, const QString& path) {
    // A file missing now is not counted as changed; goneFromDisk covers that case.
    if (!disk.file || !samePath(disk.path, path))
        return false;
    const auto now = fileAt(path);
    return now && *now != *disk.file;
}

bool goneFromDisk(const SceneDiskFile& disk, const QString& path) {
    return disk.file && samePath(disk.path, path) && !fileAt(path);
}

std::optional<bool> replaceChangedFile(const EditorState& s, const SceneDiskFile& disk,
                                       UserDialogs& dialogs, const QString& path,
                                       std::optional<FileIdentity>& agreed) {
    if (!changedOnDisk(disk, path))
        return std::nullopt;
    const auto now = fileAt(path);
    // The optional comparison also holds when both are empty.
    if (now == agreed)
        return std::nullopt;
    const bool replace = dialogs.confirmWithDefault(s.texts.notices.ChangedOnDisk.arg(path),
                                                    UserDialogs::Answer::No);
    if (replace)
        agreed = now;
    return replace;
}

bool mayReplaceNow(const EditorState& s, const SceneDiskFile& disk, UserDialogs& dialogs,
                   const QString& path, std::optional<FileIdentity> agreed) {
    // agreed is a copy, so a Yes only lasts for this loop. After each Yes the question is asked
    // again, and the loop ends with true once the file is unchanged or is the agreed one. Any No
    // ends with false.
    for (;;)
        if (const auto replace = replaceChangedFile(s, disk, dialogs, path, agreed); !replace)
            return true;
        else if (!*replace)
            return false;
}

void FormActivate(const EditorState& s, SceneDiskFile& disk, UserDialogs& dialogs,
                  SceneOpening& opening) {
    if (!s.sceneNamed() || !changedOnDisk(disk, s.fileName) || !QFileInfo(s.fileName).isFile())
        return;
    const auto now = fileAt(s.fileName);
    // reloadDeclined takes the current file whatever the answer, so each change is offered only
    // once.
    if (disk.reloadDeclined == now)
        return;
    disk.reloadDeclined = now; // before asking: the box itself activates the window again
    const Notices& notices = s.texts.notices;
    const bool read = s.SceneSaved
                          ? dialogs.confirmWithDefault(notices.ReloadChanged.arg(s.fileName),
                                                       UserDialogs::Answer::Yes)
                          : dialogs.confirmWithDefault(notices.ReloadLosing.arg(s.fileName),
                                                       UserDialogs::Answer::No);
    if (read)
        opening.openFile(s.fileName);
}

} // namespace modulino
