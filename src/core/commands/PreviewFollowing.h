#pragma once

#include "scene/History.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

namespace modulino {

struct EditorState;
class SceneCommands;
class ComposedLines;
class BackgroundWriter;
struct PreviewFile;

// Once F3 has written the preview, every later change to the scene rewrites it, so the viewer
// that follows the file shows each edit. Changes in quick succession are written once, at most
// one write every WriteDelayMs. The piece lines come from the editor's composed lines, the file is
// written by its background writer, so that editing never waits for it. A write that fails (a
// full disk) is tried again with the next change; the preview's `failure` says why meanwhile.
class PreviewFollowing : public QObject {
    Q_OBJECT
public:
    static constexpr int WriteDelayMs = 100;

    PreviewFollowing(EditorState& state, SceneCommands& commands, ComposedLines& lines,
                     BackgroundWriter& writer, PreviewFile& preview);
    ~PreviewFollowing() override;

    // "Náhled sleduje úpravy", on by default; off leaves the preview to F3 alone.
    bool isOn() const { return on; }
    void NahledSleduje1Click(bool ticked);
    // F3: waits for a write under way, then previews as always; from then on edits are followed.
    void NahledClick();
    // Edits are followed: on, F3 pressed, and the preview file is still the one written last.
    bool following() const { return on && started; }
    // F3 has written the preview and it is still the file written last, followed or not.
    bool previewed() const { return started; }

    // After every handler: a changed scene is written soon.
    void afterHandler();
    // Writes the scene without the pause, even when it did not change (after a drag the view must
    // show the file).
    void rewrite();
    // Milliseconds until the next write starts, -1 when none is waiting.
    int msUntilWrite() const { return delay.isActive() ? delay.remainingTime() : -1; }
    // Writes at once what is due and waits until it is on disk.
    void finish();
    // Stops following and waits for a write under way; before the preview file is deleted.
    void stop();

    int writeCount() const { return writes; }

signals:
    void written();
    // A write failed after the last one written: the preview's `failure` says why. Told once until
    // a write succeeds again.
    void failed();

private:
    void schedule();
    void startComposing();
    void composeSlice();
    void startWriting();
    void writingDone(const QString& path, const QString& error, const QByteArray& hash);

    EditorState& s;
    SceneCommands& commands;
    ComposedLines& lines;
    BackgroundWriter& writer;
    PreviewFile& preview;
    bool on = true;
    bool started = false;
    bool dirty = false;
    bool atOnce = false;
    quint64 tableSeen = 0; // the table's changes when the scene was last looked at
    SceneFields fieldsSeen;

    QTimer delay;
    QTimer slice;
    bool composing = false;
    bool writing = false;
    int writes = 0;
};

} // namespace modulino
