/*
 * ComposedLines keeps the scene's piece lines composed in chunks of ChunkRows rows, and lineEnds
 * holds where each row's line ends within its chunk. Table signals lower changedFrom. Each compose
 * first cuts the kept lines back to the first changed row, then composes onward until every row is
 * done or the time budget is spent. BackgroundWriter runs write jobs one at a time on a single
 * pool thread. It posts each result back to its own thread as a queued call, and finish waits for
 * the jobs and delivers the results still posted.
 */
#include "commands/BackgroundWriting.h"

#include "base/Leftovers.h"
#include "base/SceneFile.h"
#include "commands/SceneComposing.h"
#include "scene/EditorState.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace modulino {

ComposedLines::ComposedLines(const EditorState& state)
    : s(state) {
    const PieceTable& table = s.SGDilky;
    // Each signal is reduced to the first row it touched. A bulk removal or a reset starts again
    // from row 1.
    connect(&table, &PieceTable::rowChanged, this, [this](int row) { rowsChanged(row); });
    connect(&table, &PieceTable::rowsChanged, this, [this](int first, int) { rowsChanged(first); });
    connect(&table, &PieceTable::rowInserted, this, [this](int row) { rowsChanged(row); });
    connect(&table, &PieceTable::rowRemoved, this, [this](int row) { rowsChanged(row); });
    connect(&table, &PieceTable::rowsAppended, this,
            [this](int first, int) { rowsChanged(first); });
    connect(&table, &PieceTable::piecesRemoved, this, [this] { rowsChanged(1); });
    connect(&table, &PieceTable::reset, this, [this] { rowsChanged(1); });
}

void ComposedLines::rowsChanged(int firstRow) {
    ++changes;
    // The change count goes up even for the header row, so users of the lines still notice.
    if (firstRow >= 1) // the header row is not written
        changedFrom = std::min(changedFrom, firstRow);
}

QByteArray ComposedLines::head() const {
    return composeHead(s.prototyp, s.Shape2);
}

// Lines made for another axis convention or hide-controls tick, or of rows changed since, go.
void ComposedLines::dropChangedLines() {
    const std::pair<int, bool> now{s.AxisOrder, s.CBSkryt};
    if (composedFor != now) {
        composedFor = now;
        changedFrom = 1;
    }
    // For example, with 10,000 lines and changedFrom 5000, keep is 4999. That leaves two chunks,
    // and the second is cut at lineEnds[4998]. With changedFrom INT_MAX, keep equals the size and
    // nothing goes.
    const auto keep = std::min(lineEnds.size(), std::size_t(changedFrom - 1));
    // Cleared before the early return, so the next compose sees only the changes made after this
    // one.
    changedFrom = INT_MAX;
    if (keep == lineEnds.size())
        return;
    lineEnds.resize(keep);
    chunks.resize((qsizetype(keep) + ChunkRows - 1) / ChunkRows);
    if (keep % ChunkRows != 0)
        chunks.back().truncate(lineEnds.back());
}

bool ComposedLines::compose(qint64 budgetNs) {
    QElapsedTimer clock;
    clock.start();
    dropChangedLines();
    const SceneParts parts = sceneParts(s);
    const int end = s.SGDilky.rowCount();
    // Rows count from 1, so row r's end is lineEnds[r - 1]; composing resumes just past the last
    // kept line.
    int row = int(lineEnds.size()) + 1;
    while (row < end) {
        // A new chunk starts at rows 1, 4097, 8193 and so on.
        if ((row - 1) % ChunkRows == 0)
            chunks.append(QByteArray());
        QByteArray& chunk = chunks.back();
        WritePieces(parts, chunk, row, row + 1);
        lineEnds.push_back(chunk.size());
        // The clock is read only every 64 rows to keep timing cheap. On false, the next call
        // resumes where this one stopped.
        if (++row % 64 == 0 && clock.nsecsElapsed() > budgetNs)
            return false;
    }
    return true;
}

namespace {

BackgroundWriter::Result writeFiles(std::vector<BackgroundWriter::File>& files) {
    BackgroundWriter::Result result;
    for (BackgroundWriter::File& file : files) {
        // Head and body are moved out, so each file's bytes are let go as soon as it is written.
        QByteArray bytes = std::exchange(file.head, {}) + std::exchange(file.body, {}).join();
        result.error = writeWholeFile(file.path, bytes);
        if (!result.error.isEmpty())
            break;
        if (file.hashed)
            result.hash = previewHash(bytes);
    }
    return result;
}

} // namespace

BackgroundWriter::BackgroundWriter() {
    thread.setMaxThreadCount(1);
    // The one pool thread never expires, so the jobs run in the order they were started.
    thread.setExpiryTimeout(-1); // one thread for the editor's life, not one started per write
}

BackgroundWriter::~BackgroundWriter() {
    finish();
}

void BackgroundWriter::write(std::vector<File> files, std::function<void(const Result&)> done) {
    // The worker lets go of the lines before the window's thread hears that it is done.
    thread.start([this, files = std::move(files), done = std::move(done)]() mutable {
        const Result result = writeFiles(files);
        files.clear();
        // The result reaches done on this object's thread through a queued call, so done never
        // runs on the worker.
        QMetaObject::invokeMethod(
            this, [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
    });
}

void BackgroundWriter::finish() {
    thread.waitForDone();
    // Delivers the results already posted, so every done has run before the destructor ends.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

} // namespace modulino
