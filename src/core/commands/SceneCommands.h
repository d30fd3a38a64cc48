#pragma once

#include "base/FileIdentity.h"

#include <QString>
#include <functional>
#include <optional>

namespace modulino {

struct EditorState;
class UserDialogs;
struct SceneDiskFile;
struct Session;

// Preview, save, save as and show saved.
class SceneCommands {
public:
    SceneCommands(EditorState& state, UserDialogs& dialogs, SceneDiskFile& disk, Session& session);

    void NahledClick();
    void Uloit1Click();
    void Uloitjako1Click();
    void Zobrazituloenou1Click();

    // The save steps shared with the close query; each works on the composed Final.
    // Asks the save dialog and writes there; true once written.
    bool saveThroughDialog();
    // Writes Final to the current file name once the user agrees: the changed-file question when
    // another program changed the file, else `overwrite` (asking the overwrite question). Refuses
    // a "proto" path; true once written.
    bool saveToCurrentFile(const std::function<bool()>& overwrite);
    // "Chcete nahradit existující soubor", a line break, the current file name and " ?".
    QString overwriteQuestion() const;

private:
    bool refusedAsPrototypeFile(const QString& path);
    bool writeToCurrentFile(const std::optional<FileIdentity>& agreed);
    bool writeScene(const QString& path, const std::optional<FileIdentity>& agreed);
    bool write(const QString& path);

    EditorState& s;
    UserDialogs& dialogs;
    SceneDiskFile& disk;
    Session& session;
};

} // namespace modulino
