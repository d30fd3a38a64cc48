#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <climits>
#include <functional>
#include <utility>
#include <vector>

namespace modulino {

struct EditorState;

// The piece lines of the scene as the editor holds it, composed a slice at a time on the window's
// thread and kept: the next composition starts again from the first row changed since, or from the
// first row when the axis convention or the hide-controls tick changed. With 100,000 pieces the
// window never waits for more than a slice. Everything that writes the scene in the background
// composes it here.
class ComposedLines : public QObject {
public:
    static constexpr qint64 SliceNs = 1'000'000;

    explicit ComposedLines(const EditorState& state);

    // Composes rows for about SliceNs; true once every row is composed.
    bool composeSlice() { return compose(SliceNs); }
    void composeAll() { compose(std::numeric_limits<qint64>::max()); }
    // The library lines and the background line, each with its CR LF.
    QByteArray head() const;
    // The piece lines composed so far, in chunks of rows: all of them right after a composition
    // ended.
    const QByteArrayList& pieces() const { return chunks; }
    // Counts the changes to the piece rows, so that each user of the lines can tell whether the
    // table changed since it last looked.
    quint64 tableChanges() const { return changes; }

private:
    static constexpr int ChunkRows = 4096;

    bool compose(qint64 budgetNs);
    void rowsChanged(int firstRow);
    void dropChangedLines();

    const EditorState& s;
    QByteArrayList chunks;
    std::vector<qsizetype> lineEnds;  // where each composed row's line ends in its chunk
    int changedFrom = INT_MAX;        // the first row changed since it was composed
    std::pair<int, bool> composedFor; // the axis convention and hide-controls they were made for
    quint64 changes = 0;
};

// The one thread on which the editor writes files in the background (the recovery copy and its
// record, the followed preview). A job's files are written in their order, each whole or not at
// all, the first failure ending the job. The window's thread hears of each job's end, in the order
// the jobs were started.
class BackgroundWriter : public QObject {
public:
    struct File {
        QString path;
        QByteArray head;
        QByteArrayList body; // written after the head
        bool hashed = false; // the result holds the hash of what was written
    };
    struct Result {
        QString error;   // the general error report text; empty when every file was written
        QByteArray hash; // previewHash of the bytes of the hashed file, once it is written
    };

    BackgroundWriter();
    ~BackgroundWriter() override;

    void write(std::vector<File> files, std::function<void(const Result&)> done);
    // Waits for every job started and hands out their results.
    void finish();

private:
    QThreadPool thread;
};

} // namespace modulino
