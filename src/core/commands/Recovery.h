#pragma once

#include "base/Colours.h"
#include "base/FileIdentity.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QElapsedTimer>
#include <QLockFile>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

namespace modulino {

struct EditorState;
class UserDialogs;
class SceneOpening;
class ComposedLines;
class BackgroundWriter;
struct SceneDiskFile;

// Where recovery copies live: the state folder, $XDG_STATE_HOME/modulino.
QString recoveryFolder();

// While the scene has unsaved changes, keeps a copy of what Save would write in the recovery
// folder, with a record of the file name, the axis convention and the owning process, so that a
// crash, a kill or a power cut loses at most the last half second. A lock file beside the copy
// tells a later editor whether its owner still runs; no copy is written before its lock holds.
// While no copy can be written (a full disk) the user is told once, and the copy is tried again
// every IntervalMs until it is written, without waiting for another change.
//
// The piece lines come from the editor's composed lines, the files are written by its background
// writer: with 100,000 pieces the window never waits for more than a slice.
class RecoveryCopy : public QObject {
public:
    static constexpr int IntervalMs = 500;

    RecoveryCopy(EditorState& state, UserDialogs& dialogs, ComposedLines& lines,
                 BackgroundWriter& writer, SceneDiskFile& disk, QString folder = recoveryFolder());
    ~RecoveryCopy() override; // a normal end: the copy goes
    RecoveryCopy(const RecoveryCopy&) = delete;
    RecoveryCopy& operator=(const RecoveryCopy&) = delete;

    // After every handler: a changed unsaved scene is written within IntervalMs, never more often;
    // a scene that is saved (or was undone to its saved state) has no copy.
    void update();
    // Composes and writes at once and waits for the write (tests, benchmarks).
    void writeNow();
    // At start-up: for each copy left by an editor that no longer runs, asks whether to restore
    // it. Yes reads it and keeps it as this editor's copy; No deletes it. True once one is
    // restored; later ones then wait for the next start. A lock left without a copy by an editor
    // that no longer runs goes.
    bool offerLeftCopies(UserDialogs& dialogs, SceneOpening& opening);

    QString scenePath() const;
    bool copyKept() const { return owner && owner->isLocked(); }
    // A copy is due, being composed or being written.
    bool busy() const { return due.isActive() || composing || writing; }
    // The most processor time the window's thread has spent on a copy at a time (the benchmark's
    // figure).
    qint64 longestStretchNs() const { return longest; }

private:
    // What the copy holds besides the piece lines.
    struct Fields {
        QByteArrayList library;
        Colour background = 0;
        int axisOrder = 0;
        bool hideControls = false;
        QString fileName;
        std::optional<FileIdentity> diskFile;
        bool operator==(const Fields&) const = default;
    };
    Fields fieldsNow() const;

    void schedule();
    void startWrite();
    void writeDone(int generation, const QString& error);
    // Keeps the copy due, to be tried again, and tells the user of the first failure in a row.
    void writeFailed(const QString& error);
    void discard();
    // Holds the owner lock, taking it when not yet held. False when it cannot be taken.
    bool takeOwnership();
    void removeLeftLocks();
    bool restore(const QString& copy, const QString& record, UserDialogs& dialogs,
                 SceneOpening& opening);

    QString pathOf(const QString& id, const char* suffix) const;

    EditorState& s;
    UserDialogs& dialogs;
    ComposedLines& lines;
    BackgroundWriter& writer;
    SceneDiskFile& disk;
    QString folder;
    QString id; // the copy's name: process and a random part

    quint64 tableSeen = 0; // the table's changes when the copy was last begun
    Fields written;

    bool pending = false; // the scene changed since the copy was last begun
    bool composing = false;
    bool writing = false;
    bool failureTold = false; // since the last copy written
    int generation = 0;
    qint64 longest = 0;
    QTimer due;
    QTimer slices;
    QElapsedTimer sinceWrite;
    std::unique_ptr<QLockFile> owner; // held while this editor has a copy
};

} // namespace modulino
