#pragma once

#include "SceneSource.h"
#include "base/FileIdentity.h"
#include "commands/ViewLink.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QMainWindow>
#include <QTimer>

class QComboBox;
class QLabel;
class QStackedWidget;
class QToolBar;
class QWebEngineView;

namespace modulino::view {

class EditorLink;
class ScenePage;
class UserPointer;

// One window showing one scene file; it reloads the file whenever it changes on disk and keeps
// the camera where the user left it. The preview of a running editor is shown only as that editor
// wrote it, and the window closes when the editor does.
class ViewerWindow : public QMainWindow {
    Q_OBJECT

public:
    ViewerWindow(const QString& path, const QString& xiteDir);

    const QString& path() const { return filePath; }
    // Reads the file again and shows it; a closed window starts following the file again.
    void reload();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolBar();
    void followFile();
    void watch();
    void linkToEditor();
    void addEditKeys();
    void placeBesideEditor(const link::Place& place);
    void reportPlace();
    void previewWritten(const FileIdentity& file, const QString& sceneName);
    void editorGone();
    void sourceRead();
    void pageEnded(const QString& why, bool byWatchdog);
    void showMessage(const QString& text);
    static void report(const QStringList& cells);
    void sceneShown(const QStringList& viewpoints, int bound, const QList<int>& milliseconds);
    void showSizing(int piece, const std::array<int, 3>& size);
    void showMoving(int piece, const std::array<int, 3>& position, const QList<int>& touches,
                    bool onFloor);

    QString filePath;
    ScenePage* page = nullptr;
    EditorLink* editor = nullptr;
    UserPointer* pointer = nullptr;
    // The preview as the linked editor last wrote it, and the file last handed to the page.
    std::optional<FileIdentity> written;
    std::optional<FileIdentity> shownFile;
    std::optional<FileIdentity> endedFile;  // the file whose page last ended, not for its doing
    QString endedNote;                      // why the page before this one ended
    std::optional<FileIdentity> frozenFile; // whose drawing froze the viewer before it started anew
    bool frozenTold = false;
    QFutureWatcher<SceneSource> reading;
    bool readAgain = false;
    QWebEngineView* view = nullptr;
    QLabel* message = nullptr;
    QStackedWidget* stack = nullptr;
    QComboBox* viewpoints = nullptr;
    QToolBar* options = nullptr; // the viewpoints and the window's options
    QFileSystemWatcher watcher;
    QTimer reloadDelay;
    QTimer placeReport; // a move or resize is told to the editor once it has ended
    QRect placedAt;     // where the editor's word put the window, or where it was last told
    QDateTime lastSeen;
    link::DragStatus dragStatus;
    QElapsedTimer addAsked; // Ins pressed over the view, the page not yet answered
    bool everShown = false;
    int shownPieces = 0;
    int scenesUnanswered = 0; // versions of the file given to the page since its last answer
};

} // namespace modulino::view
