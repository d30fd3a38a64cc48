#include "commands/PreviewFollowing.h"

#include "commands/BackgroundWriting.h"
#include "commands/SceneCommands.h"
#include "commands/Session.h"
#include "scene/EditorState.h"

namespace modulino {

PreviewFollowing::PreviewFollowing(EditorState& state, SceneCommands& commands,
                                   ComposedLines& lines, BackgroundWriter& writer,
                                   PreviewFile& preview)
    : s(state)
    , commands(commands)
    , lines(lines)
    , writer(writer)
    , preview(preview) {
    delay.setSingleShot(true);
    connect(&delay, &QTimer::timeout, this, &PreviewFollowing::startComposing);
    slice.setInterval(0);
    connect(&slice, &QTimer::timeout, this, &PreviewFollowing::composeSlice);
}

PreviewFollowing::~PreviewFollowing() {
    stop();
}

void PreviewFollowing::NahledSleduje1Click(bool ticked) {
    on = ticked;
    if (on)
        afterHandler();
}

void PreviewFollowing::NahledClick() {
    stop();
    commands.NahledClick();
    started = preview.ownFileStillThere();
    dirty = false;
    tableSeen = lines.tableChanges();
    fieldsSeen = sceneFields(s);
}

void PreviewFollowing::afterHandler() {
    if (tableSeen != lines.tableChanges()) {
        tableSeen = lines.tableChanges();
        dirty = true;
    }
    if (SceneFields now = sceneFields(s); now != fieldsSeen) {
        fieldsSeen = std::move(now);
        dirty = true;
    }
    schedule();
}

// A drag ends with its release: there are no quick edits to wait for.
void PreviewFollowing::rewrite() {
    dirty = true;
    atOnce = true;
    if (delay.isActive())
        delay.start(0);
    schedule();
}

// At most one write is under way or waiting: later changes ride along with it.
void PreviewFollowing::schedule() {
    if (following() && dirty && !delay.isActive() && !composing && !writing)
        delay.start(atOnce ? 0 : WriteDelayMs);
}

void PreviewFollowing::startComposing() {
    if (!following())
        return;
    dirty = false;
    atOnce = false;
    composing = true;
    slice.start();
}

// A change meanwhile is taken up by the composed lines; the file never holds a row twice or
// misses one.
void PreviewFollowing::composeSlice() {
    if (!lines.composeSlice())
        return;
    slice.stop();
    composing = false;
    startWriting();
}

void PreviewFollowing::startWriting() {
    if (!preview.ownFileStillThere()) {
        started = false; // another program's file stands there now: leave it alone
        return;
    }
    writing = true;
    const QString path = preview.PreviewFileName;
    writer.write({{path, lines.head(), lines.pieces(), true}},
                 [this, path](const BackgroundWriter::Result& result) {
                     writingDone(path, result.error, result.hash);
                 });
}

void PreviewFollowing::writingDone(const QString& path, const QString& error,
                                   const QByteArray& hash) {
    writing = false;
    if (!error.isEmpty()) {
        const bool firstFailure = preview.failure.isEmpty();
        preview.failure = error;
        if (firstFailure)
            emit failed();
        schedule(); // a change that came meanwhile is the next try
        return;
    }
    preview.failure.clear();
    if (path == preview.PreviewFileName)
        preview.written(hash);
    ++writes;
    emit written();
    schedule();
}

void PreviewFollowing::finish() {
    if (writing)
        writer.finish();
    if (!following() || !(dirty || composing || delay.isActive()))
        return;
    delay.stop();
    slice.stop();
    dirty = false;
    atOnce = false;
    composing = false;
    lines.composeAll();
    startWriting();
    writer.finish();
}

void PreviewFollowing::stop() {
    started = false;
    atOnce = false;
    delay.stop();
    slice.stop();
    composing = false;
    if (writing)
        writer.finish();
}

} // namespace modulino
